/*
 * Cleans string lists in place; both functions trim first, so entries differing only in outer
 * whitespace count as duplicates.
 */
#include "presets/TagNormalization.h"

#include <algorithm>
#include <unordered_set>

namespace orlune
{
namespace
{
void trimAndDropEmpty (std::vector<juce::String>& values)
{
    for (auto& value : values)
        value = value.trim();
    std::erase_if (values, [] (const juce::String& value) { return value.isEmpty(); });
}
} // namespace

void normalizeTags (std::vector<juce::String>& tags)
{
    trimAndDropEmpty (tags);

    std::unordered_set<std::string> seen;
    // insert reports false for a lower-cased key already seen, so "Bass", "bass", "Pad" becomes
    // "Bass", "Pad".
    std::erase_if (tags, [&seen] (const juce::String& tag)
                   { return ! seen.insert (tag.toLowerCase().toStdString()).second; });
}

void normalizeStringVector (std::vector<juce::String>& values)
{
    trimAndDropEmpty (values);
    std::sort (values.begin(), values.end(),
               [] (const juce::String& a, const juce::String& b) { return a.compareIgnoreCase (b) < 0; });
    // unique drops only adjacent equals, so the sort must come first and ignore case too.
    values.erase (std::unique (values.begin(), values.end(),
                               [] (const juce::String& a, const juce::String& b) { return a.equalsIgnoreCase (b); }),
                  values.end());
}
} // namespace orlune
