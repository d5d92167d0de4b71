#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace orlune::intent
{
// One parameter that a generated patch may write, with the range its values are clamped
// into and the value assumed when a seed state lacks it (not necessarily the layout default).
struct IntentApprovedParameter
{
    juce::String id;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float defaultValue = 0.0f;
    bool discrete = false; // a whole number (selector, count or slot): writes are rounded
    bool toggle = false;   // a switch: requests of 0.5 or more become 1, all else 0
    juce::String description;
};

// The closed list of the 186 parameters prompt-to-patch may change: the clamp table of the
// compiler's write path, the range table of the candidate validator and the set the live
// preview copies. Immutable once built; each user builds its own. Message thread.
class IntentParameterCatalog
{
public:
    IntentParameterCatalog();
    // A catalogue of exactly these rows, in this order (a narrowed catalogue for tests).
    explicit IntentParameterCatalog (std::vector<IntentApprovedParameter> rows);

    // The row whose id equals the trimmed id exactly (case-sensitive); empty on a miss.
    std::optional<IntentApprovedParameter> find (const juce::String& id) const;

    // All rows in table order.
    const std::vector<IntentApprovedParameter>& rows() const noexcept { return rowList; }

private:
    void add (juce::String id, float minValue, float maxValue, float defaultValue, bool discrete, bool toggle,
              juce::String description);

    std::vector<IntentApprovedParameter> rowList;
};
} // namespace orlune::intent
