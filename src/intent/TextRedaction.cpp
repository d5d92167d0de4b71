#include "intent/TextRedaction.h"

#include <algorithm>
#include <vector>

namespace orlune::intent
{
namespace
{
constexpr int kRedactionDigitCount = 4;
// Digits a run of number groups holds when it is a phone number written with spaces.
constexpr int kSplitNumberDigitCount = 7;

bool isWordBreak (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isAsciiLetter (juce::juce_wchar c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Top-level domains that mark a bare host name ("mysite.com") as an address.
bool isCommonTopLevelDomain (const juce::String& lowerLabel)
{
    static const juce::StringArray domains{"com", "org", "net", "io",   "co",  "me",  "fm",   "app",  "dev", "info",
                                           "biz", "edu", "gov", "tv",   "us",  "uk",  "de",   "fr",   "nl",  "eu",
                                           "ca",  "au",  "jp",  "band", "art", "xyz", "site", "link", "ly",  "be"};
    return domains.contains (lowerLabel);
}

// A host name in the word: two or more dot-separated labels of letters, digits and hyphens,
// the last one of letters only, followed by a path ("soundcloud.com/me") or, for a common
// top-level domain, by nothing or punctuation ("mysite.com", "(label.band)").
bool holdsHostName (const juce::String& lowerWord)
{
    const auto isLabelChar = [] (juce::juce_wchar c)
    { return juce::CharacterFunctions::isLetterOrDigit (c) || c == '-'; };
    for (int dot = lowerWord.indexOfChar ('.'); dot > 0; dot = lowerWord.indexOfChar (dot + 1, '.'))
    {
        if (!isLabelChar (lowerWord[dot - 1]))
            continue;
        int end = dot + 1;
        while (end < lowerWord.length() && isAsciiLetter (lowerWord[end]))
            ++end;
        if (end - (dot + 1) < 2 || (end < lowerWord.length() && isLabelChar (lowerWord[end])))
            continue;
        const auto topLevel = lowerWord.substring (dot + 1, end);
        if ((end < lowerWord.length() && lowerWord[end] == '/') || isCommonTopLevelDomain (topLevel))
            return true;
    }
    return false;
}

// A link anywhere in the word, also behind punctuation ("see:https://x", "(www.x.org)",
// "<ftp://x>"): a scheme's "://" wherever it stands, "www." at the word's start or after a
// character that is no letter or digit, or a host name.
bool holdsLink (const juce::String& lowerWord)
{
    if (lowerWord.contains ("://"))
        return true;
    for (int at = lowerWord.indexOf ("www."); at >= 0; at = lowerWord.indexOf (at + 1, "www."))
        if (at == 0 || !juce::CharacterFunctions::isLetterOrDigit (lowerWord[at - 1]))
            return true;
    return holdsHostName (lowerWord);
}

int digitCount (const juce::String& word)
{
    int digits = 0;
    for (auto p = word.getCharPointer(); !p.isEmpty();)
        if (const auto c = p.getAndAdvance(); c >= '0' && c <= '9')
            ++digits;
    return digits;
}

// Links, e-mail-like words (an "@", also the full-width and the small one) and numbers of 4
// or more digits (phone numbers, years, ids).
bool mustRedact (const juce::String& word)
{
    if (holdsLink (word.toLowerCase()))
        return true;
    if (word.containsChar ('@') || word.containsChar (0xff20) || word.containsChar (0xfe6b))
        return true;
    return digitCount (word) >= kRedactionDigitCount;
}

// A group of a number written in parts: digits, with the signs a phone number is written with.
bool isNumberGroup (const juce::String& word)
{
    return word.isNotEmpty() && word.containsOnly ("0123456789+-().") && digitCount (word) > 0;
}

// The words of the text in order, including the empty words between two breaks.
std::vector<juce::String> wordsOf (const juce::String& text)
{
    std::vector<juce::String> words;
    auto wordStart = text.getCharPointer();
    for (auto p = wordStart;;)
    {
        const auto atEnd = p.isEmpty();
        if (atEnd || isWordBreak (*p))
        {
            words.emplace_back (wordStart, p);
            if (atEnd)
                return words;
            wordStart = ++p;
        }
        else
            ++p;
    }
}

// Which words are redacted: each sensitive word, and every group of a run of two or more
// number groups (breaks between them allowed) that holds 7 or more digits together, a phone
// number written with spaces.
std::vector<bool> redactedWords (const std::vector<juce::String>& words)
{
    std::vector<bool> redacted (words.size());
    for (size_t i = 0; i < words.size(); ++i)
        redacted[i] = mustRedact (words[i]);

    for (size_t start = 0; start < words.size();)
    {
        if (!isNumberGroup (words[start]))
        {
            ++start;
            continue;
        }
        size_t end = start;
        int groups = 0, digits = 0;
        for (size_t i = start; i < words.size() && (words[i].isEmpty() || isNumberGroup (words[i])); ++i)
            if (words[i].isNotEmpty())
            {
                ++groups;
                digits += digitCount (words[i]);
                end = i + 1;
            }
        if (groups >= 2 && digits >= kSplitNumberDigitCount)
            for (size_t i = start; i < end; ++i)
                redacted[i] = redacted[i] || words[i].isNotEmpty();
        start = end;
    }
    return redacted;
}
} // namespace

juce::String redactSensitiveWords (const juce::String& text)
{
    // Every break ends a word, so a run of breaks leaves empty words that join back as a run
    // of spaces.
    const auto words = wordsOf (text);
    const auto redacted = redactedWords (words);
    juce::String result;
    for (size_t i = 0; i < words.size(); ++i)
    {
        if (i > 0)
            result << ' ';
        result << (redacted[i] ? juce::String ("[redacted]") : words[i]);
    }
    return result;
}

bool holdsSensitiveWord (const juce::String& text)
{
    const auto redacted = redactedWords (wordsOf (text));
    return std::find (redacted.begin(), redacted.end(), true) != redacted.end();
}
} // namespace orlune::intent
