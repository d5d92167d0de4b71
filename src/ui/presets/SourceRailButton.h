#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune
{
// One entry of the source rail: an icon for its source and a label, with the browser's
// warm highlight and indicator bar while it is on. Message thread.
class SourceRailButton : public juce::TextButton
{
public:
    // Icon kinds: 0 library box, 1 person, 2 heart, 3 clock, 4 tray, 5 globe, 7 and 8 the
    // pack glyph; others draw no icon.
    SourceRailButton (const juce::String& buttonText, int iconKind);

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    int iconKind = 0;
    juce::String displayText; // shown instead of the button text when not empty
    bool compact = false;

private:
    void paintIcon (juce::Graphics&, juce::Rectangle<float> box, juce::Colour colour) const;
};
} // namespace orlune
