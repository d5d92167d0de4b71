/*
 * Counts open brackets in one pass before JUCE's recursive parser runs, so nesting beyond
 * kMaxJsonNesting yields a void value instead of deep recursion.
 */
#include "core/JsonValue.h"

namespace orlune
{
juce::var parseJsonWithinDepth (const juce::String& text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            // An escaped quote must not end the string, or brackets in the text after it would
            // count.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > kMaxJsonNesting)
                return {};
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return juce::JSON::parse (text);
}
} // namespace orlune
