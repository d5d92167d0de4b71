/*
 * Appends 60 parameters for the two oscillators, driven by tables. The field tables hold names and
 * specs once for both oscillators, while kOsc1 and kOsc2 hold the IDs in the same order; addFields
 * joins the two by position. addOscillatorParameters goes through the groups one at a time,
 * oscillator 1 before oscillator 2 in each.
 */
#include "core/ParamIDs.h"
#include "processor/PluginProcessor.h"
#include "processor/layout/ChoiceLists.h"
#include "processor/layout/ParameterFamilies.h"

#include <array>

namespace orlune::layout
{
namespace
{
// A table row without its ID, since the ID differs per oscillator; it stands at the same position
// in Oscillator's arrays.
struct Field
{
    const char* name; // after "Osc<n> "
    ParamSpec spec;
};

// The oscillator waveforms have an order of their own (not that of the LFO shapes).
constexpr const char* kWaveforms[] = {"Saw", "Square", "Sine", "Triangle"};

// Row order is both the parameter order and the link to coreIds, so moving a row alone would give
// its spec to another ID.
constexpr std::array<Field, 20> kCoreFields{{
    {"Engine", ParamSpec::choice (choices::engines, 1)},
    {"Dedav Mode", ParamSpec::toggle (false)},
    {"Wavetable", ParamSpec::integer (1, MirewhelpAudioProcessor::kMaxWavetableSlots, 1)},
    {"WT Position", ParamSpec::shortFloat (0.0f, 1.0f, 0.5f)},
    {"Wave", ParamSpec::choice (kWaveforms, 0)},
    {"Semitone", ParamSpec::range (-48.0f, 48.0f, 1.0f, 1.0f, 0.0f)},
    {"Fine", ParamSpec::shortFloat (-100.0f, 100.0f, 0.0f)}, // cents; default set per oscillator
    {"Level", ParamSpec::shortFloat (0.0f, 1.0f, 1.0f)},
    {"PW", ParamSpec::shortFloat (0.05f, 0.95f, 0.5f)},
    {"Unison", ParamSpec::integer (1, 16, 1)},
    {"Unison Blend", ParamSpec::range (0.0f, 1.0f, 0.0f, 1.0f, 0.0f)},
    {"Phase Rand", ParamSpec::range (0.0f, 1.0f, 0.0f, 1.0f, 0.0f)},
    {"Drift", ParamSpec::range (0.0f, 1.0f, 0.0f, 1.0f, 0.0f)},
    {"Unison Mode", ParamSpec::integer (0, 6, 0)}, // seven modes by number, no labels
    {"Detune", ParamSpec::shortFloat (0.0f, 1.0f, 0.2f)},
    {"Spread", ParamSpec::shortFloat (0.0f, 1.0f, 0.5f)},
    {"Warp Mode", ParamSpec::choice (choices::warpModes, 0)},
    {"Warp Amount", ParamSpec::shortFloat (-1.0f, 1.0f, 0.0f)},
    {"Mutate Mode", ParamSpec::choice (choices::mutateModes, 2)},
    {"Mutate Amount", ParamSpec::shortFloat (0.0f, 1.0f, 0.0f)},
}};
// Counted from 0: Engine 0, Dedav Mode 1, Wavetable 2, WT Position 3, Wave 4, Semitone 5, Fine 6.
// A row inserted before Fine must raise this, or the per-oscillator default lands on the wrong
// field.
constexpr size_t kFineField = 6;

constexpr ParamSpec smfFactor (float def)
{
    return ParamSpec::range (0.5f, 2.0f, 0.01f, 1.0f, def);
}

constexpr std::array<Field, 3> kMutationSmfFields{{
    {"SMF Density", smfFactor (1.4f)},
    {"SMF Decay", smfFactor (1.3f)},
    {"SMF Gain", smfFactor (1.5f)},
}};

constexpr std::array<Field, 7> kFluxFields{{
    {"ZOZ Flux Enable", ParamSpec::toggle (false)},
    {"ZOZ Flux Mode", ParamSpec::choice (choices::mutateModes, 2)},
    {"ZOZ Flux Amount", ParamSpec::shortFloat (0.0f, 1.0f, 0.0f)},
    {"ZOZ Flux Source Dedav", ParamSpec::toggle (false)},
    {"ZOZ Flux SMF Density", smfFactor (1.0f)},
    {"ZOZ Flux SMF Decay", smfFactor (1.0f)},
    {"ZOZ Flux SMF Gain", smfFactor (1.0f)},
}};

struct Oscillator
{
    int number;
    float fineDefault;
    // Sized from the field table: an ID too many fails to compile, but one too few compiles and
    // leaves a null pointer at the end, so a new row needs its ID in both oscillators.
    std::array<const char*, kCoreFields.size()> coreIds;
    std::array<const char*, kMutationSmfFields.size()> smfIds;
    std::array<const char*, kFluxFields.size()> fluxIds;
};

constexpr Oscillator kOsc1{
    1,
    0.0f,
    {ParamIDs::OSC1_ENGINE_TYPE,
     ParamIDs::OSC1_FORGE_MODE,
     ParamIDs::OSC1_WT_TABLE,
     ParamIDs::OSC1_WT_POSITION,
     ParamIDs::OSC1_WAVE,
     ParamIDs::OSC1_SEMITONE,
     ParamIDs::OSC1_FINE,
     ParamIDs::OSC1_LEVEL,
     ParamIDs::OSC1_PW,
     ParamIDs::OSC1_UNISON_VOICES,
     ParamIDs::OSC1_UNISON_BLEND,
     "OSC1_UNISON_PHASE_RAND",
     "OSC1_UNISON_DRIFT",
     "OSC1_UNISON_MODE",
     ParamIDs::OSC1_UNISON_DETUNE,
     ParamIDs::OSC1_UNISON_SPREAD,
     "OSC1_WARP_MODE",
     "OSC1_WARP_AMOUNT",
     "OSC1_MUTATE_MODE",
     "OSC1_MUTATE_AMOUNT"},
    {"OSC1_MUTATE_SMF_DENSITY", "OSC1_MUTATE_SMF_DECAY", "OSC1_MUTATE_SMF_GAIN"},
    {"OSC1_DNAFLUX_ENABLE", "OSC1_DNAFLUX_MODE", "OSC1_DNAFLUX_AMOUNT", "OSC1_DNAFLUX_SOURCE_FORGE",
     "OSC1_DNAFLUX_SMF_DENSITY", "OSC1_DNAFLUX_SMF_DECAY", "OSC1_DNAFLUX_SMF_GAIN"},
};

constexpr Oscillator kOsc2{
    2,
    7.0f,
    {ParamIDs::OSC2_ENGINE_TYPE,
     ParamIDs::OSC2_FORGE_MODE,
     ParamIDs::OSC2_WT_TABLE,
     ParamIDs::OSC2_WT_POSITION,
     ParamIDs::OSC2_WAVE,
     ParamIDs::OSC2_SEMITONE,
     ParamIDs::OSC2_FINE,
     ParamIDs::OSC2_LEVEL,
     ParamIDs::OSC2_PW,
     ParamIDs::OSC2_UNISON_VOICES,
     ParamIDs::OSC2_UNISON_BLEND,
     "OSC2_UNISON_PHASE_RAND",
     "OSC2_UNISON_DRIFT",
     "OSC2_UNISON_MODE",
     ParamIDs::OSC2_UNISON_DETUNE,
     ParamIDs::OSC2_UNISON_SPREAD,
     "OSC2_WARP_MODE",
     "OSC2_WARP_AMOUNT",
     "OSC2_MUTATE_MODE",
     "OSC2_MUTATE_AMOUNT"},
    {"OSC2_MUTATE_SMF_DENSITY", "OSC2_MUTATE_SMF_DECAY", "OSC2_MUTATE_SMF_GAIN"},
    {"OSC2_DNAFLUX_ENABLE", "OSC2_DNAFLUX_MODE", "OSC2_DNAFLUX_AMOUNT", "OSC2_DNAFLUX_SOURCE_FORGE",
     "OSC2_DNAFLUX_SMF_DENSITY", "OSC2_DNAFLUX_SMF_DECAY", "OSC2_DNAFLUX_SMF_GAIN"},
};

// N is deduced from both arrays, so an ID list and a field table of different lengths do not
// compile. Their order is not checked.
template <size_t N>
void addFields (LayoutBuilder& builder, int oscillator, const std::array<const char*, N>& ids,
                const std::array<Field, N>& fields)
{
    const auto namePrefix = "Osc" + juce::String (oscillator) + " ";
    for (size_t i = 0; i < N; ++i)
        builder.add (ids[i], namePrefix + fields[i].name, fields[i].spec);
}
} // namespace

void addOscillatorParameters (LayoutBuilder& builder)
{
    for (const auto* osc : {&kOsc1, &kOsc2})
    {
        // The shared table is constexpr, so the default is changed in a copy made afresh for each
        // oscillator: Fine starts at 0 cents for oscillator 1 and at 7 for oscillator 2.
        auto core = kCoreFields;
        core[kFineField].spec = core[kFineField].spec.withDefault (osc->fineDefault);
        addFields (builder, osc->number, osc->coreIds, core);
    }

    // Separate loops keep the groups apart in the index order: core takes 0 to 39, the SMF factors
    // 40 to 45 and the flux fields 46 to 59. Merging the loops would shift the indices.
    for (const auto* osc : {&kOsc1, &kOsc2})
        addFields (builder, osc->number, osc->smfIds, kMutationSmfFields);

    for (const auto* osc : {&kOsc1, &kOsc2})
        addFields (builder, osc->number, osc->fluxIds, kFluxFields);
}
} // namespace orlune::layout
