#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// The one-line JSON text of every log line, report, hashed text, upload batch and state
// file: JUCE's single-line layout ({"a": 1, "b": [1, 2]}, object members in insertion
// order) and JUCE's number text (a double 2 as 2.0, 0.7f as 0.699999988079071, a
// non-finite double as null; integers plain, bools true/false, void and undefined null),
// with strings that strict readers accept: UTF-8 kept as it is, the quote and the
// backslash escaped, control characters as \b \f \n \r \t or \u00XX. JUCE's own writer
// escapes everything from 127 up as \uXXXX and BEL as the invalid \a. Values JSON cannot
// hold (methods, binary data, non-dynamic objects) are written as null. Any thread.
juce::String toOneLineJson (const juce::var& value);
void writeOneLineJson (juce::OutputStream& out, const juce::var& value);
} // namespace orlune
