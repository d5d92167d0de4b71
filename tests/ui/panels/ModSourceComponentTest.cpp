#include "ui/panels/ModSourceComponent.h"

#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using orlune::test::ui::paintToImage;
using orlune::test::ui::pixelMatches;

// A chip in a look whose thumb colour is a fully transparent red, painted 10 times larger:
// the ring and the dot still draw in that red at alpha 0xCC.
TEST (ModSourceComponent, DrawsARingAndADotInTheThumbColour)
{
    juce::LookAndFeel_V4 look;
    look.setColour (juce::Slider::thumbColourId, juce::Colour (0x00ff2010));
    const auto ink = juce::Colour (0xccff2010);

    struct Case
    {
        int width, height;
        juce::Rectangle<float> ring, dot;
    };
    const Case cases[] = {
        {18, 18, {2.0f, 2.0f, 14.0f, 14.0f}, {5.4f, 5.4f, 7.2f, 7.2f}},
        {10, 30, {2.0f, 2.0f, 6.0f, 26.0f}, {3.0f, 3.0f, 4.0f, 24.0f}}, // the dot's inset comes from the width
    };
    constexpr float scale = 10.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        ModSourceComponent chip;
        chip.setLookAndFeel (&look);
        chip.setSize (c.width, c.height);
        const auto image = paintToImage (chip, scale);
        chip.setLookAndFeel (nullptr);

        const auto at = [&] (float x, float y) { return juce::Point<int> ((int)(x * scale), (int)(y * scale)); };
        // The ring's top and left edges, the dot's centre and a point just inside its top.
        for (const auto p : {at (c.ring.getCentreX(), c.ring.getY()), at (c.ring.getX(), c.ring.getCentreY()),
                             at (c.dot.getCentreX(), c.dot.getCentreY()),
                             at (c.dot.getCentreX(), c.dot.getY() + 0.3f)})
            EXPECT_TRUE (pixelMatches (image, p.x, p.y, ink, 2)) << p.toString();
        // Outside the ring, and between the dot and the ring's 2 px stroke where they part,
        // nothing.
        std::vector<juce::Point<int>> empty{at (0.5f, 0.5f), at (c.ring.getCentreX(), c.ring.getY() - 1.5f)};
        if (const auto gapTop = c.ring.getY() + 1.0f; c.dot.getY() - gapTop > 1.0f)
            empty.push_back (at (c.dot.getCentreX(), (gapTop + c.dot.getY()) * 0.5f));
        for (const auto p : empty)
            EXPECT_TRUE (pixelMatches (image, p.x, p.y, juce::Colours::transparentBlack)) << p.toString();
    }
}

TEST (ModSourceComponent, IsNamedAfterItsSource)
{
    ModSourceComponent chip;
    EXPECT_EQ (chip.getModSourceId(), 0);
    EXPECT_TRUE (chip.getName().isEmpty());
    EXPECT_TRUE (chip.getTooltip().isEmpty());
    for (const auto& [id, name] : {std::pair (12, "ModSourceComponent id=12"), std::pair (-3, "ModSourceComponent id=-3")})
    {
        chip.setModSourceId (id);
        EXPECT_EQ (chip.getModSourceId(), id);
        EXPECT_EQ (chip.getName(), name);
    }
}

// A desktop window that is a drag-and-drop container, as the editor's is. A real window:
// the drag sets the mouse cursor on it.
class DragWindow final : public juce::Component, public juce::DragAndDropContainer
{
public:
    DragWindow()
    {
        orlune::test::ui::ignoreXErrorsOnABareServer();
        setBounds (0, 0, 120, 120);
        addToDesktop (0);
        setVisible (true);
    }
    ~DragWindow() override { removeFromDesktop(); }
};

// Any button starts a drag of the id as an int; without a container a press does nothing.
TEST (ModSourceComponent, PressingItDragsTheSourceIdFromTheNearestContainer)
{
    for (const auto button : {juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::rightButtonModifier})
    {
        DragWindow window;
        juce::Component holder;
        holder.setBounds (10, 10, 60, 60);
        window.addAndMakeVisible (holder);
        ModSourceComponent chip;
        chip.setModSourceId (9);
        chip.setBounds (20, 20, 18, 18);
        holder.addAndMakeVisible (chip);

        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        const juce::Point<float> onChip{39.0f, 39.0f};
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onChip, juce::ModifierKeys (button),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        ASSERT_TRUE (window.isDragAndDropActive()) << button;
        const auto description = window.getCurrentDragDescription();
        EXPECT_TRUE (description.isInt());
        EXPECT_EQ ((int)description, 9);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onChip, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        holder.removeChildComponent (&chip);
    }

    orlune::test::ui::HeadlessWindow plain;
    plain.setBounds (0, 0, 60, 60);
    plain.addToDesktop (0);
    plain.setVisible (true);
    ModSourceComponent loose;
    loose.setBounds (10, 10, 18, 18);
    plain.addAndMakeVisible (loose);
    plain.clickAt ({19.0f, 19.0f}); // nothing to drag into: no effect, no assertion
    plain.removeChildComponent (&loose);
}
} // namespace
