#pragma once

#include "intent/IntentLexiconResult.h"

#include <juce_core/juce_core.h>

#include <optional>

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

    // True when the word (lower-case words joined by single spaces) stands before the term in
    // the text: directly, or with only articles and determiners between when it is a removal
    // or reduction word that takes an object ("remove the reverb", "less of the movement"; not
    // "no" or "not", nor "turn off the delay"). The text holds its words between single spaces
    // and is padded with one at each end: normalised text, or lower-case text as typed.
    static bool wordGovernsTerm (const juce::String& spacedText, const juce::String& word, const juce::String& term);

    // Reads the prompt as typed: its sound type, polyphony, the fourteen targets, what it
    // recognised and which effects it asks to leave out. Words are read from the first
    // kMaxMatchedPromptCodePoints code points of the trimmed prompt (never splitting a word).
    // Cannot fail; a blank prompt gives the fixed "empty prompt" result.
    IntentLexiconResult analyse (const juce::String& prompt) const;

    // True when the prompt names a kind of sound as analyse reads it (a term of the sound
    // tables, typos corrected and synonyms applied) or an instrument ("piano", "choir").
    bool recognisesSoundWord (const juce::String& prompt) const;

    // How the prompt's phrasing suggests generating: 0 Create, 1 Transform, 2 Library Seed,
    // or no value when nothing in it decides. Reads the same bounded head as analyse.
    static std::optional<int> suggestSeedMode (const juce::String& prompt);
};
} // namespace orlune::intent
