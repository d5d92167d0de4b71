/*
 * Prepares a typed prompt for word tests in stages that build on each other. Bytes are first
 * repaired into well-formed UTF-8, because the later stages walk the text by character; the outer
 * whitespace is then trimmed, and the cleaned text can have its sensitive words dropped or be cut
 * to a bounded head. Nothing is shared between calls: each stage takes a string and returns a new
 * one, or the one it was given when nothing had to change.
 */
#include "intent/PromptText.h"

#include "intent/TextRedaction.h"

#include <cstring>
#include <string>

namespace orlune::intent
{
namespace
{
bool isWordCharacter (juce::juce_wchar c) noexcept
{
    const auto lower = juce::CharacterFunctions::toLowerCase (c);
    return (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9');
}

bool isContinuation (unsigned char byte) noexcept
{
    // Continuation bytes have 10 as their top two bits, so 0x80 to 0xbf pass and the ending zero
    // byte does not.
    return (byte & 0xc0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `p` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when there is none. `p` ends with a zero byte.
std::size_t wellFormedSequenceLength (const unsigned char* p) noexcept
{
    const auto lead = p[0];
    if (lead < 0x80)
        return 1;
    unsigned char low = 0x80, high = 0xbf;
    std::size_t length = 0;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        // The second byte carries the limits that the lead byte cannot: after 0xe0 anything below
        // 0xa0 would be overlong, and after 0xed anything above 0x9f would be a surrogate. For
        // example, ed a0 80 would be U+D800 and fails here.
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    }
    else
        return 0;

    // A zero byte is never a continuation, so these reads stop at the end of the text.
    if (p[1] < low || p[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation (p[i]))
            return 0;
    return length;
}
juce::String trimPromptWhitespace (const juce::String& prompt)
{
    static constexpr const char* whitespace = " \t\n\v\f\r";
    return prompt.trimCharactersAtStart (whitespace).trimCharactersAtEnd (whitespace);
}
} // namespace

juce::String toValidUtf8 (const juce::String& prompt)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (prompt.toRawUTF8());
    const auto size = std::strlen (reinterpret_cast<const char*> (bytes));

    std::string repaired;
    std::size_t copiedUpTo = 0;
    for (std::size_t i = 0; i < size;)
    {
        if (const auto length = wellFormedSequenceLength (bytes + i); length > 0)
        {
            i += length;
            continue;
        }
        if (repaired.empty())
            repaired.reserve (size + 16);
        repaired.append (reinterpret_cast<const char*> (bytes + copiedUpTo), i - copiedUpTo);
        repaired.append ("\xef\xbf\xbd"); // U+FFFD REPLACEMENT CHARACTER
        // Only one byte is given up per failure, so the next byte is tried as a new lead. A
        // cut-off e2 82 therefore becomes two replacement characters.
        copiedUpTo = ++i;
    }
    // Any repair leaves this at 1 or more, so zero means that no bad byte was found.
    if (copiedUpTo == 0)
        return prompt;
    repaired.append (reinterpret_cast<const char*> (bytes + copiedUpTo), size - copiedUpTo);
    return juce::String::fromUTF8 (repaired.data(), static_cast<int> (repaired.size()));
}

juce::String cleanPrompt (const juce::String& prompt)
{
    return trimPromptWhitespace (toValidUtf8 (prompt));
}

juce::String withoutSensitiveWords (const juce::String& cleanedPrompt)
{
    juce::StringArray words;
    // Neighbouring separators produce empty tokens, which the loop below drops; that is what makes
    // the joined spaces single.
    words.addTokens (cleanedPrompt, " \t\r\n", {});
    juce::StringArray kept;
    for (const auto& word : words)
        if (word.isNotEmpty() && !holdsSensitiveWord (word))
            kept.add (word);
    return kept.joinIntoString (" ");
}

juce::String boundForMatching (const juce::String& cleanedPrompt)
{
    const auto start = cleanedPrompt.getCharPointer();
    auto p = start;
    auto lastSeparator = start;
    bool sawSeparator = false;
    for (int count = 0; count < kMaxMatchedPromptCodePoints; ++count, ++p)
    {
        if (p.isEmpty())
            return cleanedPrompt;
        if (!isWordCharacter (*p))
        {
            lastSeparator = p;
            sawSeparator = true;
        }
    }
    // Here `p` stands just past the last permitted code point. If it is at the end or on a
    // separator, the cut already falls between words. Otherwise a word crosses the cap: one that
    // begins at index 4090 after a space at 4089 leaves a head of 4089 code points.
    if (p.isEmpty() || !isWordCharacter (*p) || !sawSeparator)
        return juce::String (start, p);
    return juce::String (start, lastSeparator);
}
} // namespace orlune::intent
