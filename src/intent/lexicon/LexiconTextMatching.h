#pragma once

#include "intent/lexicon/LexiconTables.h"

#include <string>
#include <string_view>
#include <vector>

// The lexicon's text primitives behind IntentLexicon. Internal to the lexicon; tests and the
// analysis include this header.
//
// Normalised text (what IntentLexicon::normalizeForMatching returns): lower-case words of
// "a"-"z" and "0"-"9" joined by single spaces, with one space before the first word and one
// after the last; two spaces when there is no word. Terms given to these functions are
// lower-case words joined by single spaces, as every table term is; they match whole words.
//
// All functions are pure and callable from any thread. The typo vocabulary and the synonym
// order are built once, on first use, with thread-safe initialisation, and only read after.
namespace orlune::intent::lexicon
{
// True when the text holds the term's words as whole words; false for an empty term.
bool containsWords (std::string_view normalisedText, std::string_view term) noexcept;

// True when the word (one or more words) stands before the term: directly, or with only
// filler words between when it is one of kWordsOverFillers ("remove the reverb", "less of the
// movement"). The text need only hold its words between single spaces, padded at both ends, so
// lower-case text as typed works too (a word with punctuation attached is another word).
bool governsTerm (std::string_view spacedText, std::string_view word, std::string_view term) noexcept;

// True when a negation prefix governs the term ("no reverb", "remove the reverb").
bool hasNegatedTerm (std::string_view normalisedText, std::string_view term);

// True when a reduction word governs the term ("less reverb", "reduce the reverb").
bool hasReducedTerm (std::string_view normalisedText, std::string_view term);

// Replaces each word of 5 or more characters that the vocabulary lacks by the nearest
// vocabulary word within edit distance 1 (2 from 8 characters on); the earliest entry wins
// among equals. Words that phrases, synonym rules, modifiers or the analysis rely on are
// left as typed. Returns the text unchanged when nothing was replaced.
std::string fuzzyCorrectTypos (std::string_view normalisedText);

// Applies every synonym rule once, longest source first; later rules see earlier output.
std::string applySynonyms (std::string normalisedText);

// The multiplier the modifier governing the term (see governsTerm) puts on it: 0 when negated,
// 1.6, 1.3 or 0.4 for an amplifier or softener, kReducingIntensity (below 0) when reduced,
// else 1.
float intensityMultiplierFor (std::string_view normalisedText, std::string_view term);

// The typo corrector's vocabulary in order: the single-word terms of at least 3 characters
// of the sound, secondary sound and descriptor tables, then the technical words. Duplicates
// are kept.
const std::vector<std::string_view>& typoVocabulary();

// True for a word the typo corrector never rewrites (see fuzzyCorrectTypos).
bool isSparedFromTypoCorrection (std::string_view word);

// The synonym rules in the order they apply: a stable sort of the table by source length,
// longest first.
const std::vector<const Syn*>& orderedSynonyms();
} // namespace orlune::intent::lexicon
