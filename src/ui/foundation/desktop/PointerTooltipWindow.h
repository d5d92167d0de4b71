#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace OrluneUI
{
// A juce::TooltipWindow that is there only while the pointer is over a window of the app.
// The framework's tooltip window asks the window system where the pointer is about eight
// times a second, two round trips to the X server each, whether or not a tooltip could show.
// With the pointer outside every window of the app none can, so the tooltip window (and its
// asking) goes when the pointer leaves and comes back when it enters one again; a tooltip
// then appears after the same delay as before.
// Message thread.
class PointerTooltipWindow final : private juce::MouseListener
{
public:
    // As juce::TooltipWindow: `parent` null puts the tips on the desktop.
    PointerTooltipWindow (juce::Component* parent, int millisecondsBeforeTipAppears);
    ~PointerTooltipWindow() override;

    // The tooltip window while the pointer is over a window of the app; null otherwise.
    juce::TooltipWindow* getWindow() const noexcept { return window.get(); }

private:
    void mouseEnter (const juce::MouseEvent&) override { appear(); }
    void mouseMove (const juce::MouseEvent&) override { appear(); }
    void mouseExit (const juce::MouseEvent&) override;

    void appear();

    juce::Component* const parent;
    const int delayMs;
    std::unique_ptr<juce::TooltipWindow> window;

    JUCE_DECLARE_NON_COPYABLE (PointerTooltipWindow)
};
} // namespace OrluneUI
