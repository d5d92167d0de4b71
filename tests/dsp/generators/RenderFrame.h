#pragma once

#include "dsp/generators/IGenerator.h"

#include <vector>

namespace orlune::test
{
// Renders one frame of a recipe into a fresh one-channel buffer and returns channel 0.
inline std::vector<float> renderFrame (ORLUNE::Generators::IGenerator& recipe, float morph, int numSamples = 2048)
{
    juce::AudioBuffer<float> buffer (1, numSamples);
    recipe.generateFrame (morph, buffer);
    return {buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples};
}
} // namespace orlune::test
