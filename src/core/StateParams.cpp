/*
 * Reads and repairs trees of parameter state. One function flattens a whole tree into a map by
 * recursion, the other edits the direct children in place.
 */
#include "core/StateParams.h"

#include <cmath>

namespace orlune
{
namespace
{
const juce::Identifier lowerIdProperty{"id"};
const juce::Identifier upperIdProperty{"ID"};
const juce::Identifier lowerValueProperty{"value"};
const juce::Identifier upperValueProperty{"Value"};
const juce::Identifier parameterType{"PARAM"};
} // namespace

void collectStateParams (const juce::ValueTree& tree, StateParamMap& map)
{
    for (const auto& child : tree)
    {
        auto id = child.getProperty (lowerIdProperty).toString();
        if (id.isEmpty())
            id = child.getProperty (upperIdProperty).toString();

        if (id.isNotEmpty())
        {
            // Presence decides, not content: an empty "value" still wins over "Value" and stores
            // 0.
            if (const auto* value = child.getPropertyPointer (lowerValueProperty))
                map[id] = static_cast<double> (*value);
            else if (const auto* upperValue = child.getPropertyPointer (upperValueProperty))
                map[id] = static_cast<double> (*upperValue);
        }

        // Runs after the node's own value is stored, so a descendant with the same id overwrites
        // it.
        collectStateParams (child, map);
    }
}

void dropNonFiniteParameterValues (juce::ValueTree& state)
{
    // The float cast matters: 1e39 is finite as a double but infinite as a float.
    for (auto child : state)
        if (const auto* value = child.hasType (parameterType) ? child.getPropertyPointer (lowerValueProperty) : nullptr;
            value != nullptr && !std::isfinite ((float)(double)*value))
            child.removeProperty (lowerValueProperty, nullptr);
}
} // namespace orlune
