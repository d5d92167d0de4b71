#pragma once

#include "intent/OrluneIntentTypes.h"

namespace orlune::test
{
// A hand-built spec: the neutral targets, the given type, redacted prompt and descriptors.
inline intent::OrluneIntentSpec specFor (intent::SoundType type, const juce::String& prompt = {},
                                         const juce::StringArray& descriptors = {})
{
    intent::OrluneIntentSpec spec;
    spec.soundType = type;
    spec.redactedPrompt = prompt;
    spec.descriptors = descriptors;
    return spec;
}
} // namespace orlune::test
