#pragma once

#include <juce_core/juce_core.h>

// Plain text in and out of a clipboard. Components that copy and paste take one by reference,
// so tests can hand them a fake; the app uses the system clipboard. Message thread only.
class PlainTextClipboard
{
public:
    virtual ~PlainTextClipboard() = default;

    // Replaces what the clipboard holds with the text.
    virtual void copyText (const juce::String& text) = 0;
    // The clipboard's text, empty when it holds none.
    virtual juce::String getText() = 0;

    // The system clipboard (juce::SystemClipboard).
    static PlainTextClipboard& system();
};
