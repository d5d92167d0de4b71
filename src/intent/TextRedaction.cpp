#include "intent/TextRedaction.h"

namespace orlune::intent
{
namespace
{
constexpr int kRedactionDigitCount = 4;

bool isWordBreak (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A link anywhere in the word, also behind punctuation ("see:https://x", "(www.x.org)",
// "<http://x>"): "http://" or "https://" wherever it stands, and "www." at the word's start or
// after a character that is no letter or digit.
bool holdsLink (const juce::String& lowerWord)
{
    if (lowerWord.contains ("http://") || lowerWord.contains ("https://"))
        return true;
    for (int at = lowerWord.indexOf ("www."); at >= 0; at = lowerWord.indexOf (at + 1, "www."))
        if (at == 0 || ! juce::CharacterFunctions::isLetterOrDigit (lowerWord[at - 1]))
            return true;
    return false;
}

// Links, e-mail-like words and numbers of 4 or more digits (phone numbers, years, ids).
bool mustRedact (const juce::String& word)
{
    if (holdsLink (word.toLowerCase()))
        return true;
    if (word.containsChar ('@'))
        return true;
    int digits = 0;
    for (auto p = word.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c >= '0' && c <= '9' && ++digits >= kRedactionDigitCount)
            return true;
    }
    return false;
}

// Calls visit (word) for each word in order, including the empty words between two breaks;
// stops early when visit returns false.
template <typename Visitor>
void forEachWord (const juce::String& text, Visitor&& visit)
{
    auto wordStart = text.getCharPointer();
    for (auto p = wordStart;;)
    {
        const auto atEnd = p.isEmpty();
        if (atEnd || isWordBreak (*p))
        {
            if (! visit (juce::String (wordStart, p)) || atEnd)
                return;
            wordStart = ++p;
        }
        else
            ++p;
    }
}
} // namespace

juce::String redactSensitiveWords (const juce::String& text)
{
    // Every break ends a word, so a run of breaks leaves empty words that join back as a run
    // of spaces.
    juce::String redacted;
    bool first = true;
    forEachWord (text, [&] (const juce::String& word) {
        if (! first)
            redacted << ' ';
        first = false;
        redacted << (mustRedact (word) ? juce::String ("[redacted]") : word);
        return true;
    });
    return redacted;
}

bool holdsSensitiveWord (const juce::String& text)
{
    bool found = false;
    forEachWord (text, [&] (const juce::String& word) {
        found = mustRedact (word);
        return ! found;
    });
    return found;
}
} // namespace orlune::intent
