#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace orlune
{
// Compiles the Key Seal subtree of a whole sound state into a scratch runtime that is
// thrown away, as the preset validator's last check. False with the compiler's messages
// when the subtree does not compile; a state without the subtree passes. Any thread.
bool compileKeySealForCheck (const juce::ValueTree& state, juce::StringArray& messages);
} // namespace orlune
