#pragma once

#include "intent/VelmiraCandidatePlan.h"

#include <array>

// The filter-model tokens and the canonical form of a dual-filter plan that every reader of a
// plan brings it into first. Pure functions; message thread.
namespace orlune::intent
{
// Position = value of a filter slot's type parameter.
inline constexpr std::array<const char*, 13> kFilterModelTokens{
    "lp24_ladder", "lp12", "hp12", "bp12", "notch", "peak", "formant",
    "comb",        "morph", "vowel", "phase", "sem", "varislope_lpf"};

// Index of the trimmed token, compared ignoring case; -1 when it is none of the table.
int filterModelIndexForToken (const juce::String& token);

// The table's token for 0..12; "lp12" for any other index.
juce::String canonicalFilterModelTokenForIndex (int index);

// True for an enabled, linked plan with both stages active, filter A a low-pass ("lp24_ladder"
// or "lp12") and filter B "hp12": B then sets the window's width, not its own colour.
bool isLinkedBandWindowTopology (const VelmiraFilterCorePlan& plan);

// Brings the plan into its canonical form in place: table tokens, finite and clamped values,
// neutral inactive stages, and the cutoff semantics the link implies.
void canonicalizeFilterCorePlan (VelmiraFilterCorePlan& plan);
} // namespace orlune::intent
