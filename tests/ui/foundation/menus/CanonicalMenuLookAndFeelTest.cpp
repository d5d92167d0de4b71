/*
 * Checks the shared popup-menu look through its colour ids and the pixels it draws. One test reads
 * the colours directly, swaps the theme inside a scope and expects the first row's colours back
 * afterwards. The fixture paints single rows over the menu background, and its tests compare
 * chosen pixels, counts of ink or whole images. The look is shared state and the fixed colours
 * here are the first registry row's, so a theme left in place by another test would make these
 * fail.
 */
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;
using orlune::test::ui::blankImage;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::pixelMatches;
using orlune::test::ui::sameImages;
using orlune::test::ui::ScopedCanonicalMenuTheme;

const ThemeDescriptor& row (int number)
{
    // Row numbers count from 1, so row (5) reads registry()[4]. The index is not checked: number
    // must lie between 1 and the registry's size.
    return registry()[(size_t)number - 1];
}

std::array<Colour, 4> popupColourIds()
{
    const auto& look = OrluneUI::canonicalMenuLnF();
    return {look.findColour (juce::PopupMenu::backgroundColourId),
            look.findColour (juce::PopupMenu::highlightedBackgroundColourId),
            look.findColour (juce::PopupMenu::textColourId),
            look.findColour (juce::PopupMenu::highlightedTextColourId)};
}

TEST (CanonicalMenuLook, OneInstanceThemedWithTheFirstRowAndRethemedInPlace)
{
    auto& look = OrluneUI::canonicalMenuLnF();
    EXPECT_EQ (&look, &OrluneUI::canonicalMenuLnF());

    const std::array<Colour, 4> row1{Colour (0xFF111317), Colour (0xFF145077), Colour (0xFFD3D3D3),
                                     Colour (0xFFFFFFFF)};
    EXPECT_EQ (popupColourIds(), row1);
    EXPECT_EQ (look.getPopupMenuFont().getTypefacePtr(), OrluneFonts::getRegularTypeface());
    EXPECT_EQ (look.getPopupMenuFont().getHeight(), 16.0f);

    {
        // The theme lasts as long as this object; the row1 check after the block depends on its
        // destructor putting the first row back.
        ScopedCanonicalMenuTheme glacier (row (5));
        const std::array<Colour, 4> row5{Colour (0xFF1A2530), Colour (0x2E38C7E6), Colour (0xFFEAF2F6),
                                         Colour (0xFF38C7E6)};
        EXPECT_EQ (popupColourIds(), row5);

        // The stripe follows the new palette's accent.
        auto image = blankImage (60, 40);
        {
            juce::Graphics g (image);
            look.drawPopupMenuBackground (g, 60, 40);
        }
        EXPECT_TRUE (pixelMatches (image, 1, 20, row (5).theme.accent));
        EXPECT_TRUE (pixelMatches (image, 30, 20, Colour (0xFF1A2530)));
    }
    EXPECT_EQ (popupColourIds(), row1);
}

//==============================================================================
// One row, drawn as a menu window draws it: over the menu background.
class CanonicalMenuRows : public ::testing::Test
{
protected:
    static constexpr int width = 200, height = 26;
    // Members are initialised in declaration order, and tickedText reads background and accent, so
    // both must stay above it.
    const Colour background{0xFF111317};
    const Colour accent = row (1).theme.accent;
    // A ticked row's text: the accent made to read on the background.
    const Colour tickedText = OrluneUI::inkReaching (accent, background, OrluneUI::inkContrastFor (11.0f, false));
    const Colour text{0xFFD3D3D3};
    const Colour highlightedText{0xFFFFFFFF};
    const juce::Rectangle<int> textArea{12, 4, 80, 18};

    juce::Image drawRow (bool active, bool highlighted, bool ticked, const Colour* textColour = nullptr,
                         int scale = 1) const
    {
        auto image = blankImage (width * scale, height * scale);
        juce::Graphics g (image);
        // The scale enlarges the drawing itself, not a finished bitmap: the row keeps its 200 by
        // 26 coordinates and at scale 4 fills an 800 by 104 image.
        g.addTransform (juce::AffineTransform::scale ((float)scale));
        g.fillAll (background);
        OrluneUI::canonicalMenuLnF().drawPopupMenuItem (g, {0, 0, width, height}, false, active, highlighted, ticked,
                                                        false, "Sawtooth", {}, nullptr, textColour);
        return image;
    }

    // Pixels of the text area drawn in this ink: the fully covered insides of the strokes,
    // drawn four times enlarged so the thin face has some.
    int inkPixels (bool highlighted, bool ticked, const Colour* textColour, Colour ink) const
    {
        const auto image = drawRow (true, highlighted, ticked, textColour, 4);
        const auto area = textArea * 4;
        // Counts matches by subtraction: at scale 4 the 80 by 18 text area becomes 320 by 72, or
        // 23040 pixels, less those that differ from the ink.
        return area.getWidth() * area.getHeight() - countPixelsDifferingFrom (image, area, ink, 2);
    }
};

TEST_F (CanonicalMenuRows, TickedRowsDrawTheirTextAndBarInTheAccentUntilHighlighted)
{
    const Colour given (0xFF00FF00);
    struct Case
    {
        const char* name;
        bool highlighted, ticked;
        const Colour* textColour;
        Colour expectedInk;
        bool bar;
    };
    // Highlighting overrides both a given colour and the ticked accent for the text, while the bar
    // depends on the tick alone. A given colour in turn replaces the accent ink of a ticked row,
    // but the bar keeps the theme's accent.
    const Case cases[] = {
        {"plain", false, false, nullptr, text, false},
        {"ticked", false, true, nullptr, tickedText, true},
        {"ticked, highlighted", true, true, nullptr, highlightedText, true},
        {"given colour", false, false, &given, given, false},
        {"given colour, ticked", false, true, &given, given, true},
        {"given colour, highlighted", true, false, &given, highlightedText, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_GT (inkPixels (c.highlighted, c.ticked, c.textColour, c.expectedInk), 40);
        const auto image = drawRow (true, c.highlighted, c.ticked, c.textColour);

        // The 3 px bar at x 2..4 from y 6 to h - 6; column 5 is past it.
        const auto besideBar = c.highlighted ? background.overlaidWith (Colour (0xFF145077)) : background;
        // 2 and 4 are the bar's first and last columns, so a bar that is too narrow or shifted
        // fails here, and one that is too wide fails at column 5.
        for (const int x : {2, 4})
            EXPECT_TRUE (pixelMatches (image, x, 13, c.bar ? accent : besideBar, 1)) << "x " << x;
        EXPECT_TRUE (pixelMatches (image, 5, 13, besideBar, 1));
        if (c.bar)
        {
            EXPECT_TRUE (pixelMatches (image, 3, 5, c.highlighted ? besideBar : background, 1)) << "bar starts at y 6";
        }
    }
}

// How far an inactive row is dimmed is tested over every menu look (PopupMenuLooksTest).
TEST_F (CanonicalMenuRows, InactiveRowsAreDimmedAndNeverHighlighted)
{
    const auto inactive = drawRow (false, false, false);
    EXPECT_FALSE (sameImages (inactive, drawRow (true, false, false)));
    EXPECT_TRUE (sameImages (drawRow (false, true, false), inactive));
    EXPECT_TRUE (sameImages (drawRow (false, true, true), drawRow (false, false, true)));
}

TEST_F (CanonicalMenuRows, SectionHeadersAreUpperCaseAndUnderlinedInTheAccent)
{
    const auto header = [&] (const juce::String& name)
    {
        auto image = blankImage (width, height);
        juce::Graphics g (image);
        g.fillAll (background);
        OrluneUI::canonicalMenuLnF().drawPopupMenuSectionHeader (g, {0, 0, width, height}, name);
        return image;
    };

    const auto lower = header ("readouts");
    EXPECT_TRUE (sameImages (lower, header ("READOUTS")));
    // A header drawn without any text would pass the upper-case check, so a different name must
    // give a different image.
    EXPECT_FALSE (sameImages (lower, header ("Readouts!")));
    // The area stops two rows above the bottom edge, so the accent underline cannot count as text.
    EXPECT_GT (countPixelsDifferingFrom (lower, {8, 0, 90, height - 2}, background), 30);

    // Underline from x 6 to w - 6 on the bottom row.
    for (const int x : {6, 100, width - 7})
        EXPECT_TRUE (pixelMatches (lower, x, height - 1, accent)) << "x " << x;
    // With width 200 the underline covers x 6 to 193, so 5 and 194 are the first columns outside
    // it.
    for (const int x : {5, width - 6})
        EXPECT_TRUE (pixelMatches (lower, x, height - 1, background)) << "x " << x;
}
} // namespace
