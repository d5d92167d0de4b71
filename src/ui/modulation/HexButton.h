#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The three-dot options button of a route slot row: a plain juce::Button (click, tooltip,
// hover and down states) that draws only a column of three 2 px dots in the rows' accent and
// reports a double click through its own callback. Its name is never drawn. Message thread.
class HexButton : public juce::Button
{
public:
    explicit HexButton (const juce::String& buttonName) : juce::Button (buttonName) {}

    // Called on a double click; the base class sees nothing of it.
    std::function<void()> onDoubleClick;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
