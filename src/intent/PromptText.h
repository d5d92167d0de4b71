#pragma once

#include <juce_core/juce_core.h>

// Preparing a typed prompt for the word tests. Pure functions, any thread.
namespace orlune::intent
{
// The most code points of a trimmed prompt that the analysis and the seed-mode suggestion
// read. The prompt editor accepts any length, while one analysis runs over a thousand
// whole-word searches and the typo corrector, and the suggestion runs on every edit.
inline constexpr int kMaxMatchedPromptCodePoints = 4096;

// The prompt with every byte sequence that is not well-formed UTF-8 replaced by U+FFFD; the
// prompt itself when it is well-formed. A string filled from raw bytes may hold anything,
// and JUCE's character walkers step over malformed sequences by their lead byte alone, past
// the end of the text; every walk over a prompt starts from this copy.
juce::String toValidUtf8 (const juce::String& prompt);

// The well-formed prompt without the spaces and control characters 9 to 13 at either end.
juce::String cleanPrompt (const juce::String& prompt);

// The clean prompt without the words the prompt's redaction replaces (links, e-mail-like words
// and numbers of 4 or more digits; see TextRedaction), so the words of an address never count
// as sound words. The remaining words are joined with single spaces.
juce::String withoutSensitiveWords (const juce::String& cleanedPrompt);

// The head of a clean prompt that the word tests read: the whole text when it has at most
// kMaxMatchedPromptCodePoints code points; otherwise cut at the last separator (anything that
// is not an ASCII letter or digit once lower-cased) at or before that cap, so no word is
// split, or at the cap itself when there is none.
juce::String boundForMatching (const juce::String& cleanedPrompt);
} // namespace orlune::intent
