#pragma once

#include "dsp/generators/IGenerator.h"

#include <memory>

namespace ORLUNE::Generators
{
// Builds a new recipe for a request name (exact, case-sensitive), such as "Classic Saw",
// "Metallic Bell" or "Chaos Core". Any other name, the empty one included, builds "Classic Saw".
// Shares no state between calls: any thread. Never returns null.
std::unique_ptr<IGenerator> createGeneratorByName_ThreadSafe (const juce::String& recipeName);
} // namespace ORLUNE::Generators
