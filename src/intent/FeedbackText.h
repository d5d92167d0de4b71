#pragma once

#include <juce_core/juce_core.h>

namespace orlune::intent
{
// The clean-up of what the user types into the prompt-to-patch feedback form before it goes
// to the data log. Any thread.

// True for one of the 19 tags the feedback form offers, written exactly as listed
// (lower case, no spaces around it).
bool isAllowedFeedbackTag (const juce::String& tag);

// The chosen tags trimmed and lower-cased, keeping those on the allowed list, each once, in
// the order given, at most 6.
juce::StringArray takeFeedbackTags (const juce::StringArray& chosen);

// The free text trimmed and cut to 2048 characters, with every word that looks like a link,
// an address or a number replaced by "[redacted]" (redactSensitiveWords).
juce::String redactFeedbackText (const juce::String& text);
} // namespace orlune::intent
