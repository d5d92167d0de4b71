/*
 * Builds a noisy frame from random pieces of a sine cycle that the constructor fills once and
 * generateFrame only reads. Morph, Grain Size and Density decide which samples are taken and how
 * many; Texture lowers their level and, above 0.6, smooths the result. Samples add up where they
 * land, so the level step must come last. The random generators are local, so calls share no
 * random state.
 */
#include "dsp/generators/GranularHybrid.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/FramePeak.h"
#include "dsp/generators/IdParameterTable.h"

#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
constexpr float kTwoPi = 6.2831855f;
// Rounded parameters and grain positions are kept within +-2^24, where every integer is exact
// in float and no sum of them can overflow an int.
constexpr int kIntegerLimit = 1 << 24;

constexpr IdParameter kParameters[GranularHybrid::kParameterCount] = {
    {"Seed Wave", 0.0f, 3.0f, 0.0f},
    {"Grain Size", 8.0f, 512.0f, 64.0f},
    {"Density", 0.01f, 1.0f, 0.5f},
    {"Texture", 0.0f, 1.0f, 0.5f},
};
} // namespace

GranularHybrid::GranularHybrid()
    : IdParameterRecipe (kParameters, kSeedWave)
{
    float* cycle = source.getWritePointer (0);
    for (int i = 0; i < kSourceLength; ++i)
        cycle[i] = std::sin ((float)i * kTwoPi / (float)kSourceLength);
}

void GranularHybrid::store (int id, float newValue)
{
    if (id == kSeedWave || id == kGrainSize)
        newValue = (float)Bounded::roundHalfAway (newValue, -kIntegerLimit, kIntegerLimit);
    value (id) = newValue;
}

void GranularHybrid::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    buffer.clear();
    const int n = buffer.getNumSamples();
    if (n <= 0 || buffer.getNumChannels() < 1)
        return;

    juce::Random random;
    random.setSeedRandomly();

    const int L = kSourceLength;
    const auto G = (int)value (kGrainSize);
    // The last start that keeps a grain inside the source: size 64 gives 1983, so its last sample
    // is at most 2046.
    const int maxStart = std::max (L - G - 1, 0);
    // Texture sets the grains' level, which the level step (a gain of at least 0.1) cannot take
    // back from far outside its range.
    const float texture = valueInRange (kTexture);
    float* out = buffer.getWritePointer (0);
    const float* cycle = source.getReadPointer (0);

    if (L > G)
    {
        const int centre = Bounded::truncate ((float)maxStart * morph * 0.9f, -kIntegerLimit, kIntegerLimit);
        const int R = std::max (maxStart / 10, 1);
        // Density 0.5 gives 64 grains. The limits matter because Density may be stored outside its
        // range.
        const int count = Bounded::truncate (value (kDensity) * 128.0f, 1, 256);
        const int length = std::max (G, 1);

        for (int grain = 0; grain < count; ++grain)
        {
            const auto A = (uint32_t)random.nextInt();
            const float b = random.nextFloat();
            const float amp = (b * 0.5f + 0.5f) * (1.0f - 0.8f * texture);
            if (G <= 0)
                continue;

            // The draw below R built from A, as juce::Random::nextInt (R) would make it.
            const auto j = (int)(((uint64_t)A * (uint64_t)R) >> 32);
            // j - j / 2 is half of j rounded up, so grains start at the centre or a little after
            // it: with size 64, R is 198 and the offset 0 .. 99.
            const int start = std::clamp (centre + j - j / 2, 0, maxStart);
            for (int k = 0; k < length; ++k)
            {
                const int s = start + k;
                if (s < L)
                    out[random.nextInt (n)] += cycle[s] * amp;
            }
        }
    }

    if (texture > 0.6f && n >= 2)
    {
        float e = out[0];
        for (int i = 1; i < n; ++i)
        {
            // A running average that halves the share of older samples at each step: 1, 0, 0
            // becomes 1, 0.5, 0.25.
            e = (e + out[i]) * 0.5f;
            out[i] = e;
        }
    }

    FramePeak::finishChannels (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n, 0.8f, 0.1f);
}

juce::String GranularHybrid::getRecipeName() const
{
    return "Granular Hybrid";
}

void GranularHybrid::mutate (float amount)
{
    if (!std::isfinite (amount))
        amount = 0.0f;

    juce::Random random;
    random.setSeedRandomly();
    // An amount of 1 moves Density by at most 0.1; an amount of 0 still brings a value outside the
    // range back into it.
    value (kDensity) = Bounded::clamp (value (kDensity) + (random.nextFloat() - 0.5f) * 0.2f * amount, 0.01f, 1.0f);
}

std::unique_ptr<IGenerator> createGranularHybrid()
{
    return std::make_unique<GranularHybrid>();
}
} // namespace ORLUNE::Generators
