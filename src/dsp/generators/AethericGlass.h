#pragma once

#include "dsp/generators/IdParameterRecipe.h"

#include <memory>

namespace ORLUNE::Generators
{
// "Aetheric Glass": an additive bank of 4 to 256 sine partials on a stretched (inharmonic)
// series, rolled off by a spectral tilt and damped towards the top; the morph opens the damping,
// darkens the tilt and lowers the level. Partial phases run on from frame to frame (a frame is
// n samples at 44100 Hz, not a single period), so the same position rendered twice differs and
// a table evolves continuously; a new instance starts every partial at phase 0.
//
// Parameters by id only (empty keys), 1 .. 6: Fundamental (Hz), Inharmonicity, Density,
// Spectral Tilt, Damping, Brightness. Finite values are stored as given (rendering reads Spectral
// Tilt, Damping and Brightness within their ranges); writes that are not finite are ignored.
class AethericGlass : public IdParameterRecipe<6>
{
public:
    enum ParameterId : int
    {
        kFundamental = 1,
        kInharmonicity,
        kDensity,
        kSpectralTilt,
        kDamping,
        kBrightness,
    };
    static constexpr int kParameterCount = 6;
    static constexpr int kMaxPartials = 256;

    AethericGlass();

    // Zeroes every channel, writes channel 0 and scales every channel so that the peak
    // approaches 0.95 (by a gain limited to 0.2 .. 1).
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Random walk of Inharmonicity, Density and Damping.
    void mutate (float amount) override;

    // The number of partials a density sounds: density x 255 + 1 truncated, limited to 4 .. 256.
    static int partialCount (float density) noexcept;

private:
    // Phase of each partial in cycles, kept between frames; grows with the partial count and
    // never shrinks, so a partial that returns resumes where it stopped.
    std::vector<float> phases;
};

// An Aetheric Glass with its construction values.
std::unique_ptr<IGenerator> createAethericGlass();
} // namespace ORLUNE::Generators
