/*
 * Renders each frame as a sum of sine partials computed afresh from a flat array of parameter
 * values, plus a seeded table holding each partial's sign, gain and phase. A render first makes
 * sure that table is drawn, then turns the morph into frame-wide settings, adds the partials one
 * by one into channel 0 and removes the mean. Setters and the mutation walk write the same value
 * array, and they redraw the table whenever the partial count may have changed, so slots and
 * partials stay matched. The id doubles as the index into the values and into the constant table
 * of ranges.
 */
#include "dsp/generators/HarmonicManifoldEngine.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/IdParameterTable.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr uint32_t kTableSeed = 84675356u; // 0x50c0b1c

using Engine = HarmonicManifoldEngine;

// Name, minimum, maximum and default per row. The row order must follow ParameterId, because the
// enum value indexes this table and the values alike.
constexpr IdParameter kParameters[Engine::kParameterCount] = {
    {"HME Fundamental", 20.0f, 400.0f, 110.0f}, {"HME Density", 8.0f, 64.0f, 32.0f},
    {"HME Base Curvature", -0.6f, 0.6f, 0.0f},  {"HME Curvature Motion", -0.8f, 0.8f, 0.25f},
    {"HME Spread Base", 0.0f, 0.3f, 0.05f},     {"HME Spread Motion", -0.3f, 0.3f, 0.15f},
    {"HME Spread Curve", 0.5f, 2.0f, 1.0f},     {"HME Cluster Base", 0.0f, 1.0f, 0.0f},
    {"HME Cluster Motion", -1.0f, 1.0f, 0.6f},  {"HME Body", 0.5f, 3.0f, 1.3f},
    {"HME Brightness", 0.0f, 1.0f, 0.5f},       {"HME Odd/Even", -1.0f, 1.0f, 0.0f},
    {"HME Envelope Shape", 0.0f, 1.0f, 0.4f},   {"HME Norm Mode", 0.0f, 1.0f, 0.0f},
};

// Scales of the mutation walk, in the order of the draws (ids 1 to 12).
constexpr float kMutationScales[12] = {8.0f, 0.15f, 0.2f, 0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.25f, 0.25f, 0.4f, 0.25f};

// Number of partial slots for a density: nearest integer (halves away from zero), 8 .. 128.
int partialCount (float density) noexcept
{
    return Bounded::roundHalfAway (density, 8, 128);
}
} // namespace

HarmonicManifoldEngine::HarmonicManifoldEngine()
{
    // The partial table stays empty here; ready is still false, so the first frame draws it.
    for (int id = 0; id < kParameterCount; ++id)
        values[(size_t)id] = kParameters[id].defaultValue;
}

// Equal values of the four hashed parameters give the same table again, which keeps renders
// repeatable between instances.
void HarmonicManifoldEngine::rebuildRandomTables()
{
    // The hash runs over the raw float bits, so even a tiny change of value gives another seed.
    // Each step feeds the previous h back in, which makes the order of the ids part of the result.
    uint32_t h = 0;
    for (const int id : {kFundamental, kDensity, kBaseCurvature, kSpreadCurve})
    {
        const auto bits = std::bit_cast<uint32_t> (values[(size_t)id]);
        h ^= bits + 0x9e3779b9u + (h << 6) + (h >> 2);
    }

    juce::Random random ((juce::int64) (uint64_t)(kTableSeed ^ h));
    partials.resize ((size_t)partialCount (values[kDensity]));
    // Three draws per slot in a fixed order: adding or moving one would change every later slot
    // and so the sound of saved settings.
    for (auto& partial : partials)
    {
        partial.sign = random.nextBool() ? 1.0f : -1.0f;
        partial.gain = 1.0f + 0.02f * (2.0f * random.nextFloat() - 1.0f);
        partial.phase = kTwoPi * random.nextFloat();
    }
}

void HarmonicManifoldEngine::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    // A new buffer length redraws the table too, although with unchanged values the same seed
    // brings back the same slots.
    if (!ready || n != frameLength)
    {
        renderRate = renderRate > 1.0f ? renderRate : 44100.0f;
        frameLength = n > 0 ? n : 2048;
        ready = true;
        rebuildRandomTables();
    }

    // Clearing comes before the early exit, so a call that can't render still leaves silence.
    buffer.clear();
    const float fundamental = values[kFundamental];
    if (!(fundamental > 0.0f) || n <= 0 || buffer.getNumChannels() < 1)
        return;

    const float m = std::isfinite (morph) ? morph : 0.0f;
    const float limit = 0.45f * renderRate;
    const float fadeStart = 0.35f * renderRate;
    const int count = partialCount (values[kDensity]);
    // Exponent 1 gives a plain harmonic series, above 1 stretches it and below 1 squeezes it. With
    // the defaults at morph 1 it is 1.25, so partial 2 sits at 2^1.25 = 2.38 times the fundamental
    // before spread and pull.
    const float exponent = 1.0f + values[kBaseCurvature] + values[kCurvatureMotion] * m;
    const float spread = Bounded::clamp (values[kSpreadBase] + values[kSpreadMotion] * m, 0.0f, 0.5f);
    const float pull = Bounded::clamp (values[kClusterBase] + values[kClusterMotion] * m, 0.0f, 1.0f);

    const float centres[3] = {2.0f * (1.0f + 0.1f * m), 3.0f * (1.0f - 0.05f * m), 5.0f * (1.0f + 0.15f * m)};
    const float widths[3] = {0.6f + 0.2f * m, 0.9f + 0.3f * m, 1.2f + 0.4f * m};

    // v falls from 1 at morph 0 to 0 at morph 1 and can't go negative, which keeps the power below
    // defined. The envelope thus runs from 1 down to 0.02; with the default shape 0.4 the exponent
    // is 1.3, and morph 0.5 gives about 0.42.
    const float v = m < 0.0f ? 1.0f : 1.0f - std::min (1.0f, m);
    const float envelope = 0.02f + 0.98f * std::pow (v, 0.5f + 2.0f * values[kEnvelopeShape]);
    // Odd/Even at 1 leaves only odd partials, at -1 only even ones; at 0 both get weight 0.5.
    const float oddWeight = 0.5f + 0.5f * values[kOddEven];
    const float rateDivisor = std::max (renderRate, 1.0f);

    float* out = buffer.getWritePointer (0);
    const auto tableSize = (int)partials.size();
    for (int i = 1; i <= count; ++i)
    {
        const auto k = (float)i;
        const float w = std::pow (std::max (k, 0.001f), exponent);

        float spreadFactor = 1.0f;
        if (spread > 0.00001f)
        {
            const int slot = std::min (count - 1, i - 1);
            const float sign = slot < tableSize ? partials[(size_t)slot].sign : 1.0f;
            // The deviation grows with the partial's place in the series. With spread 0.2, curve 1
            // and 32 partials, partial 16 moves by 10 percent and partial 32 by 20, up or down by
            // the slot's sign.
            spreadFactor = 1.0f + spread * std::pow (std::min (1.0f, k / (float)count), values[kSpreadCurve]) * sign;
        }

        float attraction = 0.0f;
        if (pull > 0.00001f)
        {
            // Gaussian closeness of the warped position to the three centres, all measured in
            // multiples of the fundamental.
            float g[3];
            for (int j = 0; j < 3; ++j)
            {
                const float d = w - centres[j];
                g[j] = std::exp (-(d * d) / (2.0f * widths[j] * widths[j]));
            }
            const float total = g[0] + g[1] + g[2];
            // Dividing by the total makes this a weighted average, so the shift stays between -0.4
            // and 0.6 times pull. Far from all centres the total nears zero, and the check avoids
            // dividing by it.
            if (total > 0.000001f)
                attraction = pull * (0.25f * g[0] - 0.4f * g[1] + 0.6f * g[2]) / total;
        }

        const float f = (w * spreadFactor + attraction) * fundamental;
        // The partial loop ends at the first partial at or above the limit, even when later
        // partials would lie below it.
        if (f >= limit)
            break;

        // A slot beyond the table falls back to gain 1 and phase 0 instead of reading past its
        // end.
        const bool inTable = i - 1 < tableSize;
        const float jitter = inTable ? partials[(size_t)(i - 1)].gain : 1.0f;
        const float phase = inTable ? partials[(size_t)(i - 1)].phase : 0.0f;
        // A low exponent with a downward shift can bring a partial to zero or below; it is
        // skipped, and the loop goes on.
        if (f <= 0.0f)
            continue;

        const float weight = (i % 2 == 1) ? oddWeight : 1.0f - oddWeight;
        // At 44100 Hz the fade runs from 15435 to 19845 Hz, so a partial at 17640 Hz gets 0.5.
        // Partials therefore don't switch off abruptly as the morph moves them over the limit.
        const float fade = f <= fadeStart ? 1.0f : 1.0f - (f - fadeStart) / (limit - fadeStart);
        const float a = std::pow (k, -values[kBody]) *
                        std::pow (std::max (f / fundamental, 0.001f), -(1.5f - values[kBrightness])) * weight *
                        envelope * fade * jitter;
        // Leaving out a partial this faint saves a sine per sample.
        if (a <= 0.000001f)
            continue;

        const float omega = kTwoPi * f;
        for (int t = 0; t < n; ++t)
            out[t] += a * std::sin (omega * (float)t / rateDivisor + phase);
    }

    // Partials need not complete whole cycles within the frame, so their sum can have an offset.
    // It is added up in double to limit rounding over long frames.
    double sum = 0.0;
    for (int t = 0; t < n; ++t)
        sum += out[t];
    const auto mean = (float)(sum / (double)n);
    for (int t = 0; t < n; ++t)
        out[t] -= mean;
}

juce::String HarmonicManifoldEngine::getRecipeName() const
{
    return "Harmonic Manifold Engine";
}

void HarmonicManifoldEngine::mutate (float amount)
{
    // Without this a NaN amount would reach every value of the walk.
    if (!std::isfinite (amount))
        amount = 0.0f;

    juce::Random random;
    random.setSeedRandomly();
    // Relies on ids 1 to 12 being consecutive, as the scale is picked by id - kDensity. At amount
    // 1 a density of 32 lands between 24 and 40, then is clamped to its range.
    for (int id = kDensity; id <= kEnvelopeShape; ++id)
    {
        const float u = random.nextFloat();
        auto& value = values[(size_t)id];
        value = clampToParameter (kParameters[id], value + (2.0f * u - 1.0f) * kMutationScales[id - kDensity] * amount);
    }

    // The draw is at least 0, so an amount of 0 never toggles the mode.
    if (0.25f * amount > random.nextFloat())
        values[kNormMode] = values[kNormMode] < 0.5f ? 1.0f : 0.0f;

    // The walk writes the values directly, past setParameter, so the table has to be redrawn here
    // to match the new density.
    rebuildRandomTables();
}

std::vector<ParameterInfo> HarmonicManifoldEngine::getParameterInfo() const
{
    return describeIdParameters (kParameters);
}

void HarmonicManifoldEngine::setParameter (int id, float value)
{
    if (id < 0 || id >= kParameterCount || !std::isfinite (value))
        return;
    values[(size_t)id] = clampToParameter (kParameters[id], value);
    // Density sets the number of slots, so the table must follow at once; the next render indexes
    // it with the new count.
    if (id == kDensity)
        rebuildRandomTables();
}

float HarmonicManifoldEngine::getParameterValue (int id)
{
    return id >= 0 && id < kParameterCount ? values[(size_t)id] : 0.0f;
}

std::vector<ParameterSnapshot> HarmonicManifoldEngine::getParameterSnapshots()
{
    return snapshotIdParameters (values);
}

std::unique_ptr<IGenerator> createHarmonicManifoldEngine()
{
    return std::make_unique<HarmonicManifoldEngine>();
}
} // namespace ORLUNE::Generators
