#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

namespace ORLUNE::Granular
{
// One grain parameter that states saved before the grain engine lack, with its default.
struct GrainParameterDefault
{
    const char* id;
    float value;
};

// The 28 grain parameters of both oscillators (OSC1_ first), in the order they are added.
extern const std::array<GrainParameterDefault, 28> grainParameterDefaults;

// Adds what a state saved before the grain engine lacks: each missing grain parameter with its
// default, then each missing route grain destination "MOD1_GRAIN_DST" .. "MOD32_GRAIN_DST"
// with 0. Entries already present keep their values; an invalid tree is left alone. Without
// this, a parameter absent from a restored state would keep whatever value the live sound had.
// Any thread, on a tree no other thread uses.
void migrateHistoricalStateInPlace (juce::ValueTree& state);

// True when a direct "PARAM" child of `state` has the "id" `id` (compared case-sensitively).
bool containsParameter (const juce::ValueTree& state, const juce::String& id);

// Appends a "PARAM" child with "id" and "value" after all existing children (no undo).
void appendCanonicalParameterChild (juce::ValueTree& state, const juce::String& id, float value);
} // namespace ORLUNE::Granular
