#pragma once

#include <array>
#include <span>
#include <string_view>

// The small word lists of the lexicon's text matching. Constant data, any thread.
namespace orlune::intent::lexicon
{
// A negation prefix directly before a term negates it: "no reverb" removes the reverb. Each
// ends in its separating space.
extern const std::array<std::string_view, 12> kNegationPrefixes;

// A reduction word directly before a term asks for less of it: "less reverb" keeps the reverb
// and turns it down, "less bright" darkens.
extern const std::array<std::string_view, 4> kReductionWords;

// Modifiers that scale a descriptor when they stand directly before its term, in the order
// they are tried; the first hit decides. "not too" is tried before "too" so that it softens.
struct IntensityStep
{
    std::span<const std::string_view> modifiers;
    float multiplier;
};
extern const std::array<IntensityStep, 7> kIntensitySteps;
// The multiplier of a term without any modifier before it.
inline constexpr float kUnmodifiedIntensity = 1.0f;
// The multiplier of a reduced term: a softened move the other way.
inline constexpr float kReducingIntensity = -0.4f;

// Technical words the typo corrector knows besides the single-word table terms.
extern const std::array<std::string_view, 18> kTechnicalWords;

// Words the lexicon analysis tests on its own (effect negations, dry requests, chords).
extern const std::array<std::string_view, 18> kAnalysisRuleWords;
} // namespace orlune::intent::lexicon
