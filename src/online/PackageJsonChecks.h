#pragma once

#include <juce_core/juce_core.h>

namespace orlune::online
{
// The two single-pass checks a share package's JSON entry must pass before it is parsed.
// Any thread.

// Outside double-quoted strings (where a backslash makes the next character inert), "["
// and "{" raise one shared depth and "]" and "}" lower it. True when the depth never goes
// above `maxDepth` or below 0, ends at 0, and no string is left open.
bool jsonNestingWithin (const juce::String& text, int maxDepth);

// True when every object names each key once (exact comparison; the same key in two
// objects is fine), every string ends, no container closes that was not opened, and every
// key reads as a JSON string.
bool jsonKeysUnique (const char* bytes, size_t numBytes);
} // namespace orlune::online
