#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small round handle of one modulation source on the page that owns it (an LFO module, an
// envelope page). Pressing it with any button drags the source's id, as an int var, to a
// drop target that publishes a route: a modulatable knob, a destination orb, the matrix page.
// Drawn as a ring and a dot in the look-and-feel's slider thumb colour at alpha 0.8.
// Message thread.
class ModSourceComponent : public juce::Component, public juce::SettableTooltipClient
{
public:
    ModSourceComponent() = default;

    // The id a drag carries; also names the chip "ModSourceComponent id=<id>". Draws nothing
    // differently, so nothing is repainted.
    void setModSourceId (int id);
    int getModSourceId() const noexcept { return modSourceId; }

    void paint (juce::Graphics& g) override;
    // Starts the drag in the nearest drag-and-drop container above the chip; without one the
    // press does nothing.
    void mouseDown (const juce::MouseEvent& e) override;

private:
    int modSourceId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSourceComponent)
};
