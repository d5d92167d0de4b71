#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace OrluneUI
{
// The framework's desktop asks the window system where the pointer is ten times a second (a
// timer, and a round trip to the X server each time) while anything listens to every mouse
// event of the app, and each text field does. It asks in order to tell those listeners of a
// move of the pointer over a window of the app that the window did not report itself; with the
// pointer outside every window of the app there is no window under it, and each asking finds
// nothing to tell. A resting app whose pointer was elsewhere woke twenty times a second for it.
// This pauses the asking from the pointer's leaving the app's windows until it comes back (the
// framework starts it again with the first mouse event then). The framework also starts it
// whenever such a listener comes or goes: while the pointer is away, each frame of `window`
// pauses it again. A window of the app under another program's window gets no events from the
// pointer there, and while paused no made-up moves either. Message thread.
class DesktopPointerPoll final : private juce::MouseListener
{
public:
    // `window`: a window of the app whose frames to pause the asking on (the main window).
    explicit DesktopPointerPoll (juce::Component& window);
    ~DesktopPointerPoll() override;

    // Whether the framework's asking where the pointer is runs now.
    static bool isFrameworkPollRunning();

private:
    void mouseEnter (const juce::MouseEvent&) override { pointerCameBack(); }
    void mouseMove (const juce::MouseEvent&) override { pointerCameBack(); }
    void mouseDown (const juce::MouseEvent&) override { pointerCameBack(); }
    void mouseDrag (const juce::MouseEvent&) override { pointerCameBack(); }
    void mouseExit (const juce::MouseEvent&) override;

    void pointerCameBack() { framesWhileAway.reset(); }
    static void pauseFrameworkPoll();

    juce::Component& window;
    std::unique_ptr<juce::VBlankAttachment> framesWhileAway;

    JUCE_DECLARE_NON_COPYABLE (DesktopPointerPoll)
};
} // namespace OrluneUI
