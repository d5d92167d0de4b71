/*
 * Cuts the parameter id and the new value out of change lines with plain text searches, keeping no
 * state.
 */
#include "intent/compiler/ParameterChangeLine.h"

namespace orlune::intent
{
juce::String changeLineParamId (const juce::String& line)
{
    const int colon = line.indexOfChar (':');
    // An absent colon gives -1, so one test covers both empty cases.
    return colon > 0 ? line.substring (0, colon).trim() : juce::String();
}

juce::String finalValueFromChange (const juce::String& line)
{
    const int arrow = line.indexOf ("->");
    return arrow >= 0 ? line.substring (arrow + 2).trim() : juce::String();
}

bool changeStartsWithParam (const juce::String& line, const juce::String& id)
{
    return line.startsWith (id) && line.substring (id.length()).startsWithChar (':');
}
} // namespace orlune::intent
