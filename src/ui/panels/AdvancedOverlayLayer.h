#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The overlay drawn over an oscillator's engine display in the head-up and clockwork
// visualization modes. It keeps its style and activity; its drawing comes with the overlay's
// own work. Message thread.
class AdvancedOverlayLayer : public juce::Component
{
public:
    // Clockwork style on or off (head-up); a change repaints.
    void setClockworkMode (bool clockwork)
    {
        if (clockwork == clockworkMode)
            return;
        clockworkMode = clockwork;
        repaint();
    }
    bool isClockworkMode() const noexcept { return clockworkMode; }

    // 0 idle, 1 animating.
    void setActivity (float amount) noexcept { activity = amount; }
    float getActivity() const noexcept { return activity; }

private:
    bool clockworkMode = false;
    float activity = 0.0f;
};
