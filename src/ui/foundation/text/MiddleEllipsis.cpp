#include "ui/foundation/text/MiddleEllipsis.h"

namespace orlune::ui
{
namespace
{
const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar)0x2026);

// The start of a name before the ellipsis: no space or comma, colon or dash left dangling.
juce::String headOf (const juce::String& start)
{
    return start.trimEnd().trimCharactersAtEnd (",;:-").trimEnd();
}

juce::String joined (const juce::String& head, const juce::String& tail)
{
    return headOf (head) + ellipsis + tail.trimStart();
}

// The most characters of `text` that fit around the ellipsis, split between its two ends (the
// start keeps the odd one): widths grow with the count, so a binary search finds it.
juce::String cutInCharacters (const juce::String& text, const juce::Font& font, float width)
{
    const auto cut = [&text] (int count)
    { return joined (text.substring (0, count - count / 2), text.substring (text.length() - count / 2)); };
    int low = 0, high = text.length() - 1;
    while (low < high)
    {
        const int count = (low + high + 1) / 2;
        if (font.getStringWidthFloat (cut (count)) <= width)
            low = count;
        else
            high = count - 1;
    }
    return cut (low);
}
} // namespace

juce::String withMiddleEllipsis (const juce::String& text, const juce::Font& font, float width)
{
    if (font.getStringWidthFloat (text) <= width)
        return text;

    // Whole words from both ends, a word at a time from each in turn while they fit: the first
    // and the last word at least, else characters.
    juce::StringArray words;
    words.addTokens (text, " ", {});
    words.removeEmptyStrings();
    if (words.size() < 2)
        return cutInCharacters (text, font, width);
    const auto shown = [&words] (int first, int last)
    {
        return joined (words.joinIntoString (" ", 0, first), words.joinIntoString (" ", words.size() - last, last));
    };
    if (font.getStringWidthFloat (shown (1, 1)) > width)
        return cutInCharacters (text, font, width);

    int first = 1, last = 1;
    for (bool grew = true; grew && first + last < words.size();)
    {
        grew = false;
        if (first + last < words.size() && font.getStringWidthFloat (shown (first + 1, last)) <= width)
        {
            ++first;
            grew = true;
        }
        if (first + last < words.size() && font.getStringWidthFloat (shown (first, last + 1)) <= width)
        {
            ++last;
            grew = true;
        }
    }
    return shown (first, last);
}
} // namespace orlune::ui
