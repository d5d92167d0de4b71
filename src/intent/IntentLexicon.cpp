#include "intent/IntentLexicon.h"

namespace orlune::intent
{
juce::String IntentLexicon::normalizeForMatching (const juce::String& text)
{
    const auto lower = text.toLowerCase();
    std::string words;
    words.reserve (static_cast<std::size_t> (lower.getNumBytesAsUTF8()));

    bool afterSeparator = true;
    for (auto p = lower.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        {
            words.push_back (static_cast<char> (c));
            afterSeparator = false;
        }
        else if (!afterSeparator)
        {
            words.push_back (' ');
            afterSeparator = true;
        }
    }
    if (!words.empty() && words.back() == ' ')
        words.pop_back();

    return " " + juce::String (words.data(), words.size()) + " ";
}

bool IntentLexicon::containsTerm (const juce::String& normalisedText, const juce::String& term)
{
    const auto words = normalizeForMatching (term).trim();
    return words.isNotEmpty() && normalisedText.contains (" " + words + " ");
}
} // namespace orlune::intent
