/*
 * Holds the word lists and the ordered intensity steps that the text matching reads. Negation and
 * reduction words are tested in front of a term, and filler words may stand between for some of
 * them. The intensity steps reuse the reduction list and are tried in order, the first match
 * giving the multiplier. The typo corrector takes the technical words as targets and leaves the
 * rule and function words as typed.
 */
#include "intent/lexicon/LexiconWordLists.h"

namespace orlune::intent::lexicon
{
const std::array<std::string_view, 13> kNegationPrefixes{"no",       "without", "not",       "not too",  "remove",
                                                         "turn off", "disable", "delete",    "take out", "kill",
                                                         "cut",      "strip",   "switch off"};

// Shared by hasReducedTerm and an intensity step, so a word added here changes both.
const std::array<std::string_view, 5> kReductionWords{"less", "fewer", "reduce", "lower", "not so"};

// Compared one word at a time and skipped repeatedly: "remove all of the reverb" passes "all",
// "of" and "the" before it reaches the term.
const std::array<std::string_view, 10> kFillerWords{"the", "a", "an", "some", "any", "all", "my", "that", "this", "of"};

// An entry negates or reduces nothing by itself; it only lets that word reach past fillers. It
// must be spelled exactly as in the list that supplies it. "not" is absent, so "not the reverb" is
// no negation.
const std::array<std::string_view, 24> kWordsOverFillers{
    "without",  "remove",   "disable",  "delete",    "kill",      "cut",      "strip",   "less",
    "fewer",    "reduce",   "lower",    "decrease",  "drop",      "minus",    "turn off", "take out",
    "switch off", "too much", "turn down", "tone down", "dial back", "dial down", "back off", "tame"};

const std::array<std::string_view, 8> kCloseNotDry{"close echo",       "close delay",           "close space",
                                                   "close reverb",     "close the filter",      "close filter",
                                                   "close the cutoff", "close down the filter"};

namespace
{
constexpr std::array<std::string_view, 3> kNegators{"no", "without", "not"};
// "not so bright" asks for less of it, before "so" can amplify it.
constexpr std::array<std::string_view, 1> kNegatedAmplifier{"not so"};
// Multipliers do not compound: in "really very bright" only "very" stands directly before the
// term, giving 1.6.
constexpr std::array<std::string_view, 8> kAmplifiers{"very",  "extremely", "super",    "really",
                                                      "ultra", "hyper",     "insanely", "so"};
constexpr std::array<std::string_view, 4> kModerateAmplifiers{"more", "quite", "pretty", "fairly"};
// Needs a step ahead of kExcess, because "too" also stands before the term in "not too bright" and
// would give 1.3 instead of 0.4.
constexpr std::array<std::string_view, 1> kSofteningNegation{"not too"};
constexpr std::array<std::string_view, 1> kExcess{"too"};
// "hint of" carries its own "of", since softeners do not reach past fillers.
constexpr std::array<std::string_view, 9> kSofteners{"slightly", "subtle",  "a bit",    "a touch", "mild",
                                                     "barely",   "hint of", "somewhat", "kinda"};

// The step only views the words, so the array passed in must outlive it; those used below have
// static storage.
constexpr IntensityStep step (std::span<const std::string_view> words, float multiplier)
{
    return {words, multiplier};
}
} // namespace

const std::array<IntensityStep, 8> kIntensitySteps{step (kNegators, 0.0f),
                                                   step (kNegatedAmplifier, kReducingIntensity),
                                                   step (kAmplifiers, 1.6f),
                                                   step (kModerateAmplifiers, 1.3f),
                                                   step (kSofteningNegation, 0.4f),
                                                   step (kExcess, 1.3f),
                                                   step (kReductionWords, kReducingIntensity),
                                                   step (kSofteners, 0.4f)};

// These follow the table terms in the typo vocabulary, so a table term wins at equal distance. The
// distance rows limit each word to 31 characters.
const std::array<std::string_view, 18> kTechnicalWords{
    "delay",   "reverb",  "echo",   "chorus", "filter",     "cutoff", "resonance", "attack",   "decay",
    "sustain", "release", "detune", "glide",  "distortion", "phaser", "space",     "movement", "noise"};

const std::array<std::string_view, 18> kAnalysisRuleWords{
    "delay", "echo",    "reverb", "space", "chorus",  "ensemble", "phaser",   "arp",   "wet",
    "fx",    "effects", "dry",    "dryer", "minimal", "upfront",  "intimate", "close", "chord"};
// clang-format off
const std::array<std::string_view, 64> kFunctionWords{
    "could", "couldn", "couldnt", "would", "wouldn", "wouldnt", "should", "shouldn", "shouldnt", "might",
    "shall", "there", "their", "theirs", "these", "those", "where", "which", "while", "whose",
    "about", "above", "after", "again", "below", "under", "every", "never", "other", "others",
    "really", "please", "maybe", "thanks", "thank", "since", "until", "rather", "quite", "whole",
    "still", "being", "having", "doing", "going", "gonna", "wanna", "think", "actually", "something",
    "anything", "everything", "nothing", "through", "though", "because", "before", "around", "against",
    "between", "doesn", "doesnt", "making", "giving"};
// clang-format on
} // namespace orlune::intent::lexicon
