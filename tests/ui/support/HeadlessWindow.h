#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace orlune::test::ui
{
// A desktop window that exists only inside the test: addToDesktop gives it a window peer
// without a native window, which draws nothing. Pointer events fed to its peer's
// handleMouseEvent reach the components below the pointer as from a real mouse, so code
// that asks isMouseOver (a slider's hover bubble, for one) sees the pointer. Message thread.
class HeadlessWindow : public juce::Component
{
public:
    ~HeadlessWindow() override;

    // Moves the pointer to `position` (window coordinates) with no button held.
    void movePointerTo (juce::Point<float> position);
    // A left-button click at `position` (window coordinates): press, then release.
    void clickAt (juce::Point<float> position);
    // A frame of the display: what listens to the window's frames hears one.
    void showFrame();
    // How often a component of the window asked the window to repaint an area.
    int getRepaintRequests() const noexcept { return repaintRequests; }
    // Every area asked for since the last clear, in window coordinates.
    const juce::RectangleList<int>& getRepaintedArea() const noexcept { return repaintedArea; }
    void clearRepaintedArea() { repaintedArea.clear(); }
    // Paints the area asked for since the last clear into `image` (window coordinates), from the
    // window down, as the screen's repaint does: each rectangle cleared, then painted through
    // the area as the clip.
    void paintRepaintedAreaInto (juce::Image& image);
    // The frame a window manager would draw around the window (title bar and borders); none
    // unless set.
    void setFrameSize (juce::BorderSize<int> frameSize) noexcept { frame = frameSize; }

protected:
    juce::ComponentPeer* createNewPeer (int windowStyle, void* nativeWindowToAttachTo) override;

private:
    bool movedThePointer = false;
    int repaintRequests = 0;
    juce::RectangleList<int> repaintedArea;
    std::optional<juce::BorderSize<int>> frame;
};
} // namespace orlune::test::ui
