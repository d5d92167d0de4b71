#pragma once

#include "dsp/generators/IdParameterRecipe.h"

#include <memory>

namespace ORLUNE::Generators
{
// "Fractal FM": a chain of one to eight phase-modulation stages whose frequency ratios come from
// one of six ratio families; each stage modulates the next, the last drives a sine carrier with
// two rounds of feedback, and side voices built from the same stages are mixed in. Each frame
// depends only on the parameters and the morph.
//
// Parameters by id only (empty keys), 1 .. 6: Ratio (selects the family), Index, Feedback,
// Recursion Depth (stored as a whole number of stages, 1 .. 8), Instability, Level. The other
// finite values are stored as given; writes that are not finite are ignored.
class FractalFM : public IdParameterRecipe<6>
{
public:
    enum ParameterId : int
    {
        kRatio = 1,
        kIndex,
        kFeedback,
        kRecursionDepth,
        kInstability,
        kLevel,
    };
    static constexpr int kParameterCount = 6;
    static constexpr int kMaxStages = 8;

    FractalFM();

    // Writes channel 0 with its mean removed; a frame louder than 0.88 is brought down to it
    // (every channel is scaled).
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Random walk of every parameter; the depth moves by whole stages.
    void mutate (float amount) override;

private:
    // The depth is rounded to whole stages, 1 .. 8.
    void store (int id, float newValue) override;
};

// A Fractal FM with its construction values.
std::unique_ptr<IGenerator> createFractalFM();
} // namespace ORLUNE::Generators
