#pragma once

#include "intent/OrluneIntentTypes.h"

// How one Generate request is read before any attempt runs: how many candidates it gets and
// how many attempts it may spend, whether it asks for a clean-up ("no reverb", "turn off arp")
// or a release change, and for a Transform which kind of change it asks for. Pure functions
// of the request and its parsed prompt; message thread like the rest of the engine.
namespace orlune::intent
{
struct GenerationClassification
{
    bool transform = false;
    // The clean-up or release token of the prompt ("remove_reverb", "release_shorter", ...),
    // empty when it names none; found for Creates too, acted on only by Transforms.
    juce::String semanticContractType;
    OrluneTransformTaskType transformTaskType = OrluneTransformTaskType::None;
    bool atomicTransformIntent = false; // a Transform that only removes one named effect
    int minimumPublicCandidateCount = 0;
    juce::String intentClass; // "create", "atomic_transform" or "transform"
};

// The requested count limited to 1..4 (0 or less asks for one).
int targetCandidateCountFor (int requestedCount) noexcept;
// Attempts a generation may spend: three per candidate, at most 12, and 8 for one or two.
int attemptBudgetFor (int targetCount) noexcept;

// The first clean-up or release row whose phrase the prompt holds as whole words (a removal
// row also needs its canonical intent in the spec); empty when none matches.
juce::String semanticContractTypeFor (const OrluneIntentSpec& spec);

// Classifies a request. `prompt` is the raw text, which the lexicon reads to tell whether a
// Transform prompt really describes a new sound.
GenerationClassification classifyRequest (bool transform, int targetCount, const juce::String& prompt,
                                          const OrluneIntentSpec& spec);

// The spec holds what the lexicon recognised beyond a sound word: a descriptor other than the
// "generated" filler, a performance or FX tag, a canonical intent or a genre.
bool hasDescriptiveContent (const OrluneIntentSpec& spec);

// The prompt asks for an arpeggio or a sequence itself (or the sound is an arp).
bool explicitlyRequestsArpOrSequence (const OrluneIntentSpec& spec);
} // namespace orlune::intent
