#pragma once

#include "intent/OrluneIntentTypes.h"

#include <juce_core/juce_core.h>

// What the prompt-to-patch surfaces show in words for the engine's tokens, codes and
// developer notes: candidate names, seed sources, outcomes, tags and notes. The reports and
// the data log keep the engine's own texts. Pure functions; any thread.
namespace orlune::intent
{
// A candidate's preset name in words: "Safe Core / generic_reverb reverb Pad Intent
// Candidate" reads "Safe Core: reverb pad", "Richer Body / granular_spectral_texture Texture
// Intent Candidate" "Richer Body: granular spectral texture". A name of another form keeps its
// words, each "_" a space.
juce::String plainCandidateName (const juce::String& presetName);

// A plain candidate name as the name of its sound, the preset name the header shows and a save
// offers: "Safe Core: hall reverb pad" reads "Safe Core hall reverb pad". Without "/" and "\",
// which a preset name cannot hold.
juce::String soundNameOf (const juce::String& plainName);

// What a Transform of the sound named `baseName` by `prompt` is called: the base and the change,
// "Safe Core hall reverb pad, shorter release". The change is the prompt without its filler
// ("please", "make it") and end punctuation, at most 40 characters; a name that would pass 64
// characters keeps the base's first part and this change.
juce::String transformedSoundName (const juce::String& baseName, const juce::String& prompt);

// Where a generation started: "Init sound", "Current sound", "Library preset 'Name'".
juce::String plainSeedSource (const juce::String& source);

// A tag or token as words: "warm_analog_pad" reads "warm analog pad".
juce::String plainTerm (const juce::String& term);
juce::StringArray plainTerms (const juce::StringArray& terms);

// An engine note (a fallback, a routing, a seed warning) in words, without its rule codes and
// the names of the engine's parts.
juce::String plainNote (const juce::String& note);

const char* plainOutcomeName (VelmiraUserOutcomeKind kind) noexcept;
const char* plainTransformTaskName (OrluneTransformTaskType type) noexcept;
} // namespace orlune::intent
