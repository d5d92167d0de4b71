#pragma once

#include "intent/OrluneIntentTypes.h"

namespace orlune::intent
{
// What the lexicon read in one prompt: the kind of sound, how polyphonic it should be,
// fourteen target amounts kept within 0..1, and ordered lists of what it recognised. A plain
// value, copied freely; the prompt parser turns it into an OrluneIntentSpec.
struct IntentLexiconResult
{
    bool emptyPrompt = false; // the trimmed prompt was empty
    SoundType soundType = SoundType::texture;
    std::int32_t polyphony = 0; // an IntentPolyphony value: 0 mono, 1 poly, 2 chordal

    // The targets in the lexicon's order, which is also the column order of the descriptor
    // deltas.
    float brightness = 0.5f;
    float movement = 0.0f;
    float bassEnergy = 0.0f;
    float noisiness = 0.0f;
    float aggression = 0.0f;
    float warmth = 0.5f;
    float width = 0.5f;
    float wetness = 0.2f;
    float pluckiness = 0.0f;
    float sustain = 0.5f;
    float analog = 0.0f;
    float digital = 0.0f;
    float metallic = 0.0f;
    float formant = 0.0f;

    juce::StringArray descriptors;            // canonical intents of the applied rows, then status words
    juce::StringArray genreContext;           // genre tags of the applied rows
    juce::StringArray performanceDescriptors; // performance tags, "remove-arp", "chordal"
    juce::StringArray fxDescriptors;          // FX tags and the effect status tags
    juce::StringArray fallbackNotes;          // why a default or a re-routing was taken
    juce::StringArray canonicalIntents;       // "suppress.delay", "remove.arp", "reduce.reverb", ...
    juce::String promptExcerpt;               // the trimmed prompt's first 160 characters, or "empty prompt"
};
} // namespace orlune::intent
