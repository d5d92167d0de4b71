#pragma once

#include <juce_core/juce_core.h>

// Readers of the compile report's parameter-change lines: the parameter id, ": ", the old
// value (or "(absent in seed)"), " -> " and the new value with six decimals. Pure functions;
// any thread.
namespace orlune::intent
{
// The trimmed text before the line's first ":"; empty when the line has no ":" or starts with one.
juce::String changeLineParamId (const juce::String& line);

// The trimmed text after the line's first "->"; empty when it has none.
juce::String finalValueFromChange (const juce::String& line);

// The line starts with the id directly followed by ":" (case-sensitive), so a DELAY_MIX line
// does not start with DELAY_MI.
bool changeStartsWithParam (const juce::String& line, const juce::String& id);
} // namespace orlune::intent
