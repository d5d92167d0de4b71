/*
 * Checks the hexagon geometry as numbers, then checks two look-and-feels by the pixels they paint
 * on 24 x 24 images. The pixel positions follow from the geometry: centre (12, 12) and radius 10
 * put the side corners at x 2 and 22 and the flat top edge at y 3.34. The draw helpers call the
 * look's paint method directly with the hover and press flags as arguments, so no window or mouse
 * is involved. Their buttons have no parent, so the fallback accent applies; one toggle case adds
 * a themed parent to change it.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/lookandfeel/HexagonGeometry.h"
#include "ui/foundation/lookandfeel/HexagonalToggleLookAndFeel.h"
#include "ui/foundation/lookandfeel/IconicHexLookAndFeel.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;
using orlune::test::ui::blankImage;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::paintToImage;
using orlune::test::ui::pixelMatches;
using orlune::test::ui::sameImages;

const Colour noParentAccent (0xFFFF8C00);

TEST (HexagonGeometry, RadiusCentreAndIconBoxFollowTheButtonLessItsMargin)
{
    struct Case
    {
        // The inset is a fraction of the radius, not of the button: 0.45 x 10 = 4.5 px on top of
        // the 2 px margin puts the icon box at 6.5.
        float width, height, inset;
        float cx, cy, r;
        juce::Rectangle<float> iconBox;
    };
    // The 40 x 24 row shows that the radius follows the shorter side while the icon box keeps the
    // button's shape: 40 - 2 x 6.5 = 27 wide, 11 high. At 3 x 3 the 2 px margins leave no size, so
    // everything collapses onto (2, 2) with radius 0.
    const Case cases[] = {
        {24, 24, 0.45f, 12, 12, 10, {6.5f, 6.5f, 11, 11}},
        {24, 24, 0.5f, 12, 12, 10, {7, 7, 10, 10}},
        {40, 24, 0.45f, 20, 12, 10, {6.5f, 6.5f, 27, 11}},
        {3, 3, 0.45f, 2.0f, 2.0f, 0, {2, 2, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto g = OrluneUI::computeHexagonGeometry (c.width, c.height, c.inset);
        EXPECT_FLOAT_EQ (g.centre.x, c.cx);
        EXPECT_FLOAT_EQ (g.centre.y, c.cy);
        EXPECT_FLOAT_EQ (g.radius, c.r);
        EXPECT_EQ (g.iconBox, c.iconBox);
    }

    // Points left and right, flat edges top and bottom: 2r wide, sqrt(3) r high.
    const auto bounds = OrluneUI::makeHexagon (OrluneUI::computeHexagonGeometry (24, 24, 0.45f)).getBounds();
    EXPECT_NEAR (bounds.getX(), 2.0f, 1e-4f);
    EXPECT_NEAR (bounds.getWidth(), 20.0f, 1e-4f);
    // Half of this height, 8.66, above the centre gives the top edge at y 3.34 on which the pixel
    // checks below depend.
    EXPECT_NEAR (bounds.getHeight(), 10.0f * std::sqrt (3.0f), 1e-4f);
    EXPECT_NEAR (bounds.getCentreY(), 12.0f, 1e-4f);
}

//==============================================================================
class HexagonalToggle : public ::testing::Test
{
protected:
    HexagonalToggleLookAndFeel look;

    // Toggle state is read from the button, while hover and press come in as arguments. The button
    // needs no look-and-feel of its own because the method is called on the fixture's look.
    juce::Image draw (const juce::String& text, bool on, bool highlighted = false, bool down = false)
    {
        juce::ToggleButton button (text);
        button.setSize (24, 24);
        button.setToggleState (on, juce::dontSendNotification);
        auto image = blankImage (24, 24);
        juce::Graphics g (image);
        look.drawToggleButton (g, button, highlighted, down);
        return image;
    }
};

TEST_F (HexagonalToggle, OnFillsInTheAccentAndOffOutlinesInGrey)
{
    // Without a parent the accent is FFFF8C00; (12, 5) is inside the hexagon above the icon box.
    const auto on = draw ("XY", true);
    EXPECT_TRUE (pixelMatches (on, 12, 5, noParentAccent.withAlpha ((juce::uint8)0xB2), 2));
    EXPECT_TRUE (pixelMatches (on, 0, 12, juce::Colours::transparentBlack));

    // The 1.5 px outline covers row 3 (top edge at y 3.34); the inside stays empty.
    const auto off = draw ("XY", false);
    // A 1.5 px stroke centred on 3.34 spans y 2.59 to 4.09, so row 3 is wholly inside it.
    EXPECT_TRUE (pixelMatches (off, 12, 3, juce::Colours::grey, 40));
    EXPECT_TRUE (pixelMatches (off, 12, 8, juce::Colours::transparentBlack));

    // In a parent the accent is the parent look's thumb colour: row 1's FFD86A00.
    CustomLookAndFeel themed;
    juce::Component parent;
    parent.setLookAndFeel (&themed);
    parent.setSize (24, 24);
    juce::ToggleButton button ("XY");
    // The button keeps the hexagon look while its parent has the themed one, so the expected
    // colour can only come through the parent.
    button.setLookAndFeel (&look);
    button.setToggleState (true, juce::dontSendNotification);
    button.setBounds (parent.getLocalBounds());
    parent.addAndMakeVisible (button);
    EXPECT_TRUE (pixelMatches (paintToImage (parent), 12, 5, Colour (0xB2D86A00), 2));
    // The components refer to the looks without owning them, so both references are dropped while
    // the looks still exist.
    parent.setLookAndFeel (nullptr);
    button.setLookAndFeel (nullptr);
}

TEST_F (HexagonalToggle, OnlyTheThreeEngineTextsDrawAnIconAndHoverOrPressChangeNothing)
{
    // This box lies wholly inside the hexagon: 5 px above the centre the shape still reaches 7.1
    // px to each side. Without an icon it therefore holds one flat colour, which the
    // zero-tolerance count below confirms.
    const auto iconBox = juce::Rectangle<int> (7, 7, 10, 10);
    for (const bool on : {true, false})
    {
        const auto hexagonOnly = draw ("XY", on);
        const auto inside = hexagonOnly.getPixelAt (12, 12);
        EXPECT_EQ (countPixelsDifferingFrom (hexagonOnly, iconBox, inside, 0), 0);
        EXPECT_TRUE (sameImages (draw ("", on), hexagonOnly));
        EXPECT_TRUE (sameImages (draw ("va", on), hexagonOnly)) << "the match is exact";

        const Colour ink = on ? juce::Colours::white : juce::Colours::grey.brighter (0.8f);
        for (const char* text : {"VA", "WT", "FORGE", "XY"})
        {
            SCOPED_TRACE (juce::String (text) + (on ? " on" : " off"));
            const auto plain = draw (text, on);
            if (juce::String (text) != "XY")
            {
                EXPECT_GT (countPixelsDifferingFrom (plain, iconBox, inside, 2), 10);
                // Fewer than all 100 pixels may differ from the ink, which means at least one
                // pixel comes close to it.
                EXPECT_LT (countPixelsDifferingFrom (plain, iconBox, ink, 40), iconBox.getWidth() * iconBox.getHeight())
                    << "the icon's ink";
            }
            EXPECT_TRUE (sameImages (draw (text, on, true, false), plain));
            EXPECT_TRUE (sameImages (draw (text, on, false, true), plain));
            EXPECT_TRUE (sameImages (draw (text, on, true, true), plain));
        }
    }

    // Each icon has its own shape.
    EXPECT_FALSE (sameImages (draw ("VA", true), draw ("WT", true)));
    EXPECT_FALSE (sameImages (draw ("WT", true), draw ("FORGE", true)));
}

//==============================================================================
TEST (IconicHexButton, ArchOverAFillThatFollowsHoverAndPressInsideAFixedOutline)
{
    IconicHexLookAndFeel look;
    juce::TextButton button;
    button.setSize (24, 24);
    // Red is passed as the background colour, yet no expected colour contains it: the fill must
    // come from the accent and not from this argument.
    const auto draw = [&] (bool highlighted, bool down)
    {
        auto image = blankImage (24, 24);
        juce::Graphics g (image);
        look.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
        return image;
    };
    const auto outline = noParentAccent.withAlpha ((juce::uint8)0xB2);

    struct Case
    {
        bool highlighted, down;
        Colour fill;
    };
    // Press wins over hover: with both flags set the fill is the darker one, the same as for press
    // alone.
    const Case cases[] = {{false, false, noParentAccent},
                          {true, false, noParentAccent.brighter (0.2f)},
                          {false, true, noParentAccent.darker (0.3f)},
                          {true, true, noParentAccent.darker (0.3f)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.highlighted ? "highlighted" : "") + (c.down ? " down" : ""));
        const auto image = draw (c.highlighted, c.down);
        const auto fill = c.fill.withAlpha ((juce::uint8)0xB2);

        // The arch: u = 5, from (7, 12) over (12, 7) to (17, 12); its top at y 9.5, 2 px thick.
        EXPECT_TRUE (pixelMatches (image, 12, 9, Colour (IconicHexLookAndFeel::archColour), 2));
        // The arch's stroke spans y 8.5 to 10.5, so row 9 is fully covered and row 11 shows the
        // fill again.
        EXPECT_TRUE (pixelMatches (image, 12, 11, fill, 3)) << "below the 2 px arch";
        EXPECT_TRUE (pixelMatches (image, 12, 16, fill, 3));

        // The 4 px outline on the top edge (y 3.34) covers rows 2 and 4 fully, in the plain accent.
        EXPECT_TRUE (pixelMatches (image, 12, 2, outline, 3));
        // Centred on 3.34, the outline spans y 1.34 to 5.34. Row 2 lies outside the hexagon and
        // shows the outline alone; row 4 lies inside, where the translucent outline is blended
        // over the translucent fill. Painting them in the other order would give a different
        // colour here.
        EXPECT_TRUE (pixelMatches (image, 12, 4, fill.overlaidWith (outline), 3));
        EXPECT_TRUE (pixelMatches (image, 12, 0, juce::Colours::transparentBlack));
    }
}
} // namespace
