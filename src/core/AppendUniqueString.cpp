/*
 * Adds trimmed text once: " Pad " is skipped when the list holds "pad".
 */
#include "core/AppendUniqueString.h"

namespace orlune
{
void appendUniqueString (juce::StringArray& list, const juce::String& value)
{
    const auto trimmed = value.trim();
    if (trimmed.isNotEmpty() && ! list.contains (trimmed, true))
        list.add (trimmed);
}
} // namespace orlune
