#pragma once

#include <juce_core/juce_core.h>

namespace orlune::tagvocab
{
// The label a tag is shown with: a fixed spelling for the known abbreviations and genre words
// ("fx" FX, "hiphop" Hip-Hop, "darkpsy" Dark Psy ...), else each space-separated word with
// its first letter in upper case. Message thread.
juce::String displayLabel (const juce::String& tag);

// The words the tag menu offers, lower case, in menu order; built once for the process.
const juce::StringArray& types();
const juce::StringArray& genres();
const juce::StringArray& characters();
} // namespace orlune::tagvocab
