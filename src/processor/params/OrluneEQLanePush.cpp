/*
 * Binds the schema's lane fields to addresses inside the lane snapshots once, then copies values
 * through those addresses. The constructor walks lanes and schema indices, target() turns an index
 * into a pointer, and push() runs down the resulting flat list without looking up an ID. The
 * pointers lead into the ProcessorParams given to the constructor, so that record must outlive
 * this object and stay where it is.
 */
#include "processor/params/OrluneEQLanePush.h"

#include "core/OrluneEQSchema.h"

#include <cmath>

namespace
{
using Snapshot = ORLUNE::DSP::OrluneEQLaneSnapshot;
namespace Schema = Orlune::OrluneEQSchema;

// The schema holds nine entries per band, then mode and output. The switch in target() relies on
// that order, but the assertion checks only the total.
constexpr int kBandFields = 9;
static_assert (Schema::kNumFields == Snapshot::kNumBands * kBandFields + 2);

// Points the field at schema index `index` of a lane's snapshot.
void target (Snapshot& snapshot, int index, float*& real, std::uint32_t*& choice)
{
    // Tested before the division, because this index would give a band number one past the last.
    if (index == Schema::kNumFields - 2)
    {
        choice = &snapshot.mode;
        return;
    }
    if (index == Schema::kNumFields - 1)
    {
        real = &snapshot.output;
        return;
    }

    auto& band = snapshot.bands[(size_t) (index / kBandFields)];
    // Index 21 is band 2 (21 / 9), position 3: its gain.
    switch (index % kBandFields)
    {
        case 0: choice = &band.type; break;
        case 1: real = &band.freq; break;
        case 2: real = &band.q; break;
        case 3: real = &band.gain; break;
        case 4: choice = &band.on; break;
        case 5: choice = &band.slope; break;
        case 6: choice = &band.dynOn; break;
        case 7: real = &band.dynThresh; break;
        default: real = &band.dynAmt; break;
    }
}
} // namespace

OrluneEQLanePush::OrluneEQLanePush (juce::AudioProcessorValueTreeState& tree, ProcessorParams& params)
{
    fields.reserve ((size_t) ProcessorParams::kNumFxLanes * Schema::kNumFields);

    for (int lane = 0; lane < ProcessorParams::kNumFxLanes; ++lane)
    {
        for (int index = 0; index < Schema::kNumFields; ++index)
        {
            const auto& descriptor = Schema::kFields[(size_t) index];
            Field field;
            field.source = tree.getRawParameterValue (Schema::makeLaneParamId (lane, descriptor.field));
            field.kind = descriptor.kind;
            field.minValue = descriptor.minValue;
            field.maxValue = descriptor.maxValue;
            target (params.eqLaneSnapshots[(size_t) lane], index, field.realTarget, field.indexTarget);

            // The snapshot's own kind decides how it is stored; the table must agree with it.
            jassert ((descriptor.kind == Schema::Float) == (field.realTarget != nullptr));
            // Dropping unresolved fields here lets push() dereference the source unchecked.
            if (field.source != nullptr)
                fields.push_back (field);
        }
    }
}

void OrluneEQLanePush::push() noexcept
{
    for (const auto& field : fields)
    {
        const auto value = field.source->load (std::memory_order_relaxed);
        // A NaN would pass through the clamp, as it compares false with both limits.
        if (! std::isfinite (value))
            continue;

        const auto clamped = juce::jlimit (field.minValue, field.maxValue, value);
        switch (field.kind)
        {
            case Schema::Float: *field.realTarget = clamped; break;
            case Schema::Bool: *field.indexTarget = clamped >= 0.5f ? 1u : 0u; break;
            default: *field.indexTarget = (std::uint32_t) std::lround (clamped); break;
        }
    }
}
