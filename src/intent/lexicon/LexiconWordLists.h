#pragma once

#include <array>
#include <span>
#include <string_view>

// The small word lists of the lexicon's text matching. Constant data, any thread.
namespace orlune::intent::lexicon
{
// A negation prefix before a term negates it: "no reverb" removes the reverb. It stands
// directly before the term, or across filler words when it is one of kWordsOverFillers
// ("remove the reverb").
extern const std::array<std::string_view, 13> kNegationPrefixes;

// A reduction word before a term asks for less of it: "less reverb" keeps the reverb and turns
// it down, "less bright" and "not so bright" darken. Each one-word reduction reaches across
// filler words ("less of the movement").
extern const std::array<std::string_view, 5> kReductionWords;

// Articles and determiners that may stand between a removal or reduction word and its term:
// "remove the reverb", "lower my delay", "less of the movement".
extern const std::array<std::string_view, 10> kFillerWords;

// The removal and reduction words that take an object and so govern a term across filler
// words: "turn off the delay" removes the delay, "tone down the brightness" darkens. "no" and
// "not" are not among them: after them a filler starts a new thought ("no, the reverb stays").
extern const std::array<std::string_view, 24> kWordsOverFillers;

// "close" that qualifies an effect or the filter rather than a microphone near the source:
// these do not make a prompt dry-leaning ("close the filter" keeps the reverb).
extern const std::array<std::string_view, 8> kCloseNotDry;

// Modifiers that scale a descriptor when they stand directly before its term, in the order
// they are tried; the first hit decides. "not too" is tried before "too" so that it softens,
// "not so" before "so" so that it reduces.
struct IntensityStep
{
    std::span<const std::string_view> modifiers;
    float multiplier;
};
extern const std::array<IntensityStep, 8> kIntensitySteps;
// The multiplier of a term without any modifier before it.
inline constexpr float kUnmodifiedIntensity = 1.0f;
// The multiplier of a reduced term: a softened move the other way.
inline constexpr float kReducingIntensity = -0.4f;

// Technical words the typo corrector knows besides the single-word table terms.
extern const std::array<std::string_view, 18> kTechnicalWords;

// Words the lexicon analysis tests on its own (effect negations, dry requests, chords).
extern const std::array<std::string_view, 18> kAnalysisRuleWords;

// Common English words of five letters or more that carry no sound ("could you", "would it",
// "there", "something"): the typo corrector never rewrites them into a lexicon word ("could"
// is no misspelt "cold").
extern const std::array<std::string_view, 64> kFunctionWords;
} // namespace orlune::intent::lexicon
