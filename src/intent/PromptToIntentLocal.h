#pragma once

#include "intent/OrluneIntentTypes.h"

namespace orlune::intent
{
// Turns a typed prompt into an intent spec, locally and synchronously: a privacy-safe copy
// of the prompt (trimmed, capped at 512 characters, with links, e-mail-like words and long
// numbers redacted), a SHA-256 fingerprint of the raw prompt, and the lexicon's reading of it.
// Holds no data; any thread.
class PromptToIntentLocal
{
public:
    // Cannot fail: every prompt, blank or huge, gives a complete spec.
    OrluneIntentSpec parse (const juce::String& prompt, const OrluneIntentConstraints& constraints) const;

    // The macro names the spec's targets suggest: "Tone", then "Motion" above 0.45 movement or
    // else "Shape", then "Drive", "Width" and "Space" when aggression, width and wetness are
    // above 0.35, 0.58 and 0.4.
    static juce::StringArray macroLabelsFor (const OrluneIntentSpec& spec);
};
} // namespace orlune::intent
