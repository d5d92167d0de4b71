#pragma once

#include "dsp/generators/IdParameterRecipe.h"

#include <memory>

namespace ORLUNE::Generators
{
// "Phase Scatter": two to six Gaussian events placed along the frame bend its time axis; a body
// of up to 48 harmonics, whose phases and levels the events bend further, is saturated and mixed
// with a plain harmonic layer. Each frame depends only on the parameters and the morph.
//
// Parameters by id only (empty keys), 1 .. 3: Scatter, Spread, Mix. Finite values are stored as
// given; writes that are not finite are ignored.
class PhaseScatter : public IdParameterRecipe<3>
{
public:
    enum ParameterId : int
    {
        kScatter = 1,
        kSpread,
        kMix,
    };
    static constexpr int kParameterCount = 3;
    static constexpr int kMaxHarmonics = 48;
    static constexpr int kMaxEvents = 6;

    // The highest harmonic of the body (12 .. 48) and the number of events (2 .. 6) for a spread.
    static int harmonicCount (float spread) noexcept;
    static int eventCount (float spread) noexcept;

    PhaseScatter();

    // Zeroes every channel and writes channel 0, with its mean removed and its peak brought
    // down to 0.96 when it is louder.
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Random walk of all three parameters, each kept in 0 .. 1.
    void mutate (float amount) override;

};

// A Phase Scatter with its construction values.
std::unique_ptr<IGenerator> createPhaseScatter();
} // namespace ORLUNE::Generators
