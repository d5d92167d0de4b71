#pragma once

#include <juce_core/juce_core.h>

namespace orlune::intent
{
// The prompt lexicon: reads typed prompts through compiled-in term tables. Its operations
// read no instance data and are safe from any thread.
class IntentLexicon
{
public:
    // Lower-case words of "a"-"z" and "0"-"9" joined by single spaces, with one space before
    // the first word and one after the last ("  " when the text has no word). Every other
    // character, accented letters included, separates words.
    static juce::String normalizeForMatching (const juce::String& text);

    // True when the normalised text holds the term, normalised the same way, as whole words;
    // false for a term without any word.
    static bool containsTerm (const juce::String& normalisedText, const juce::String& term);
};
} // namespace orlune::intent
