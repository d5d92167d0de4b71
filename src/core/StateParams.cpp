#include "core/StateParams.h"

namespace orlune
{
namespace
{
const juce::Identifier lowerIdProperty{"id"};
const juce::Identifier upperIdProperty{"ID"};
const juce::Identifier lowerValueProperty{"value"};
const juce::Identifier upperValueProperty{"Value"};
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
            if (const auto* value = child.getPropertyPointer (lowerValueProperty))
                map[id] = static_cast<double> (*value);
            else if (const auto* upperValue = child.getPropertyPointer (upperValueProperty))
                map[id] = static_cast<double> (*upperValue);
        }

        collectStateParams (child, map);
    }
}
} // namespace orlune
