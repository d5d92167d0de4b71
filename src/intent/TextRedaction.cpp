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
