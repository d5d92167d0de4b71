#pragma once

#include "dsp/generators/IGenerator.h"

#include <memory>

namespace ORLUNE::Generators
{
// Builds a new recipe in its initial state; every call builds a generator of its own.
using RecipeFactory = std::unique_ptr<IGenerator> (*)();

// The factory of a recipe name (exact, case-sensitive); any other name, the empty one included,
// gives the "Classic Saw" factory. Any thread. Never null.
RecipeFactory recipeFactoryForName (const juce::String& recipeName);

// Builds a new recipe for a request name (exact, case-sensitive), such as "Classic Saw",
// "Metallic Bell" or "Chaos Core". Any other name, the empty one included, builds "Classic Saw".
// Shares no state between calls: any thread. Never returns null.
std::unique_ptr<IGenerator> createGeneratorByName_ThreadSafe (const juce::String& recipeName);
} // namespace ORLUNE::Generators
