#pragma once

#include "dsp/generators/IdParameterRecipe.h"

#include <memory>

namespace ORLUNE::Generators
{
// "Granular Hybrid": cuts grains out of a one-cycle sine and scatters every sample of every grain
// to a random position of the frame; the morph moves the grains' centre through the source. Each
// frame draws from a freshly seeded generator, so two frames with equal parameters differ: the
// one recipe that is not deterministic.
//
// Parameters by id only (empty keys), 1 .. 4: Seed Wave (stored rounded; it selects nothing, the
// source is always the sine), Grain Size (source samples, stored rounded), Density, Texture.
// Rounded values are limited to +-2^24 first; other finite values are stored as given (rendering
// reads Texture within its range); writes that are not finite are ignored.
class GranularHybrid : public IdParameterRecipe<4>
{
public:
    enum ParameterId : int
    {
        kSeedWave = 1,
        kGrainSize,
        kDensity,
        kTexture,
    };
    static constexpr int kParameterCount = 4;
    static constexpr int kSourceLength = 2048;

    GranularHybrid();

    // Zeroes every channel, writes channel 0 and scales every channel towards a peak of 0.8 (by
    // a gain limited to 0.1 .. 1). A grain size of 0 or less, or of the source length or more,
    // leaves the frame silent.
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Random walk of Density.
    void mutate (float amount) override;

private:
    // Seed Wave and Grain Size are rounded, halves away from zero.
    void store (int id, float newValue) override;

    juce::AudioBuffer<float> source{1, kSourceLength};
};

// A Granular Hybrid with its construction values.
std::unique_ptr<IGenerator> createGranularHybrid();
} // namespace ORLUNE::Generators
