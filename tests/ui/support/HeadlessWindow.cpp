#include "ui/support/HeadlessWindow.h"

namespace orlune::test::ui
{
namespace
{
// Keeps the bounds it is given and answers coordinate questions from them; everything that
// would touch a native window does nothing.
class HeadlessPeer final : public juce::ComponentPeer
{
public:
    HeadlessPeer (juce::Component& owner, int windowStyle, int& repaintCounter, juce::RectangleList<int>& repaintedArea,
                  const std::optional<juce::BorderSize<int>>& frameSize)
        : juce::ComponentPeer (owner, windowStyle)
        , bounds (owner.getBounds())
        , repaints (repaintCounter)
        , repainted (repaintedArea)
        , frame (frameSize)
    {
    }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override
    {
        bounds = newBounds;
        handleMovedOrResized();
    }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    void setMinimised (bool shouldBeMinimised) override { minimised = shouldBeMinimised; }
    bool isMinimised() const override { return minimised; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> localPos, bool) const override
    {
        return bounds.withZeroOrigin().contains (localPos);
    }
    OptionalBorderSize getFrameSizeIfPresent() const override
    {
        return frame.has_value() ? OptionalBorderSize (*frame) : OptionalBorderSize();
    }
    juce::BorderSize<int> getFrameSize() const override { return frame.value_or (juce::BorderSize<int>()); }
    bool setAlwaysOnTop (bool) override { return true; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    // The window takes keyboard focus when asked, so focus moves between its components as
    // on screen.
    bool isFocused() const override { return focused; }
    void grabFocus() override { focused = true; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    void repaint (const juce::Rectangle<int>& area) override
    {
        ++repaints;
        repainted.add (area);
    }
    void performAnyPendingRepaintsNow() override {}
    // A frame of the display, as a window's vertical blank tells its listeners.
    void showFrame()
    {
        vBlankListeners.call ([] (juce::ComponentPeer::VBlankListener& l) { l.onVBlank(); });
    }
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {"Software Renderer"}; }

private:
    juce::Rectangle<int> bounds;
    bool focused = false;
    bool minimised = false;
    int& repaints;
    juce::RectangleList<int>& repainted;
    const std::optional<juce::BorderSize<int>>& frame;
};
} // namespace

HeadlessWindow::~HeadlessWindow()
{
    // A window that moved the pointer takes it away again, out of the window and to the
    // screen's far corner: the framework remembers where the pointer last was, and the window
    // of a test after this one, whose first move went to that place, would see no move.
    if (auto* peer = getPeer(); peer != nullptr && movedThePointer)
    {
        const auto corner = juce::Desktop::getInstance().getDisplays().getTotalBounds (true).getBottomRight() - juce::Point<int> (1, 1);
        juce::Desktop::setMousePosition (corner);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, getLocalPoint (nullptr, corner).toFloat(),
                                juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }
    removeFromDesktop();
}

void HeadlessWindow::movePointerTo (juce::Point<float> position)
{
    movedThePointer = true;
    // Hover tests ask where the system pointer is, so it moves there too.
    juce::Desktop::setMousePosition (localPointToGlobal (position).roundToInt());
    if (auto* peer = getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}

void HeadlessWindow::clickAt (juce::Point<float> position)
{
    movedThePointer = true;
    juce::Desktop::setMousePosition (localPointToGlobal (position).roundToInt());
    auto* peer = getPeer();
    if (peer == nullptr)
        return;
    const auto now = juce::Time::currentTimeMillis();
    for (const auto& mods : {juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys()})
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                now);
}

void HeadlessWindow::showFrame()
{
    if (auto* peer = dynamic_cast<HeadlessPeer*> (getPeer()))
        peer->showFrame();
}

void HeadlessWindow::paintRepaintedAreaInto (juce::Image& image)
{
    for (const auto& r : repaintedArea)
        image.clear (r);
    juce::Graphics g (image);
    g.reduceClipRegion (repaintedArea);
    paintEntireComponent (g, true);
}

juce::ComponentPeer* HeadlessWindow::createNewPeer (int windowStyle, void*)
{
    return new HeadlessPeer (*this, windowStyle, repaintRequests, repaintedArea, frame);
}
} // namespace orlune::test::ui
