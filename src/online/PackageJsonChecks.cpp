/*
 * Scans JSON text in one pass without building a tree, so a package entry can be refused before a
 * parser sees it. One check needs only a depth counter, while the other keeps a stack of open
 * containers with the keys met so far in each object. Both treat a string as one unit, so brackets
 * and commas inside it do not count, and both stop at the first breach.
 */
#include "online/PackageJsonChecks.h"

#include <set>
#include <vector>

namespace orlune::online
{
bool jsonNestingWithin (const juce::String& text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (inString)
        {
            if (c == '\\')
            {
                // A backslash as the last character leaves nothing to skip, and advancing would
                // step past the terminator.
                if (p.isEmpty())
                    return false;
                ++p;
            }
            else if (c == '"')
            {
                inString = false;
            }
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            // Tested before the raise, so with maxDepth 2 "[[1]]" passes and the third "[" of
            // "[[[1]]]" fails.
            if (depth >= maxDepth)
                return false;
            ++depth;
        }
        else if (c == ']' || c == '}')
        {
            if (depth == 0)
                return false;
            --depth;
        }
    }
    return depth == 0 && ! inString;
}

bool jsonKeysUnique (const char* bytes, size_t numBytes)
{
    struct Level
    {
        bool isObject = false;
        bool keyExpected = false;
        std::set<juce::String> keys;
    };
    std::vector<Level> levels;

    for (size_t i = 0; i < numBytes; ++i)
    {
        const char c = bytes[i];
        if (c == '{' || c == '[')
        {
            levels.push_back ({ c == '{', c == '{', {} });
        }
        else if (c == '}' || c == ']')
        {
            if (levels.empty())
                return false;
            levels.pop_back();
        }
        else if (c == ',')
        {
            if (! levels.empty() && levels.back().isObject)
                levels.back().keyExpected = true;
        }
        else if (c == '"')
        {
            const size_t start = i;
            for (++i;; ++i)
            {
                if (i >= numBytes)
                    return false; // the string never ends
                if (bytes[i] == '\\')
                    ++i;
                else if (bytes[i] == '"')
                    break;
            }

            // In {"a":"a"} the second string is a value: reading the key cleared keyExpected, and
            // only a comma directly in that object sets it again.
            if (levels.empty() || ! levels.back().isObject || ! levels.back().keyExpected)
                continue;

            const auto key = juce::JSON::fromString (juce::String::fromUTF8 (bytes + start, (int) (i - start + 1)));
            if (! key.isString() || ! levels.back().keys.insert (key.toString()).second)
                return false;
            levels.back().keyExpected = false;
        }
    }
    return true;
}
} // namespace orlune::online
