#pragma once

#include <juce_core/juce_core.h>

namespace ORLUNE::Generators
{
// Describes one recipe parameter to editors and to the snapshot restore.
struct ParameterInfo
{
    // The id the recipe's by-id operations understand; repeats inside combinators.
    int id = 0;
    // Stable key; empty for parameters addressed by id only. Combinators scope their
    // children's keys as scope + "." + key.
    juce::String key;
    juce::String name;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float defaultValue = 0.0f;
};
} // namespace ORLUNE::Generators
