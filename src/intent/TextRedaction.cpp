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

// Links, e-mail-like words and numbers of 4 or more digits (phone numbers, years, ids).
bool mustRedact (const juce::String& word)
{
    const auto lower = word.toLowerCase();
    if (lower.startsWith ("http://") || lower.startsWith ("https://") || lower.startsWith ("www."))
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
} // namespace

juce::String redactSensitiveWords (const juce::String& text)
{
    // Every break ends a word, so a run of breaks leaves empty words that join back as a run
    // of spaces.
    juce::String redacted;
    auto wordStart = text.getCharPointer();
    for (auto p = wordStart;;)
    {
        const auto atEnd = p.isEmpty();
        if (atEnd || isWordBreak (*p))
        {
            const juce::String word (wordStart, p);
            redacted << (mustRedact (word) ? juce::String ("[redacted]") : word);
            if (atEnd)
                break;
            redacted << ' ';
            wordStart = ++p;
        }
        else
            ++p;
    }
    return redacted;
}
} // namespace orlune::intent
