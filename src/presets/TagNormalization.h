#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace orlune
{
// Trims every tag, drops empty ones and drops later case-insensitive duplicates,
// keeping the first form met and the order. Any thread.
void normalizeTags (std::vector<juce::String>& tags);

// Trims, drops empty entries, sorts ignoring case and keeps one entry per
// case-insensitive value: the form for lists of identifiers. Any thread.
void normalizeStringVector (std::vector<juce::String>& values);
} // namespace orlune
