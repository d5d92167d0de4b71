#include "ui/foundation/text/OrluneFonts.h"
#include "ui/header/HeaderTestHost.h"
#include "ui/support/PopupMenuPicture.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace headerMenuLookTest
{
namespace ui = orlune::test::ui;

// The header's menu look in a theme, and the colours it was given.
class HeaderMenuLookTest : public ::testing::Test
{
protected:
    void SetUp() override { host = std::make_unique<ui::HeaderTestHost>(); }

    HeaderPanel::OrluneMenuLookAndFeel& look() { return host->header.menuLookAndFeel; }
    juce::Colour colour (int id) { return look().findColour (id); }
    juce::Colour background() { return colour (juce::PopupMenu::backgroundColourId); }
    juce::Colour accent() { return colour (juce::PopupMenu::headerTextColourId); }

    // One item drawn into a 200 x height picture filled with the menu background, at a scale.
    juce::Image item (int height, const juce::String& text, bool active, bool highlighted, bool ticked, bool subMenu,
                      const juce::Colour* textColour = nullptr, const juce::String& shortcut = {},
                      const juce::Drawable* icon = nullptr, float scale = 1.0f)
    {
        auto image = ui::blankImage (juce::roundToInt (200.0f * scale), juce::roundToInt ((float)height * scale));
        juce::Graphics g (image);
        g.fillAll (background());
        g.addTransform (juce::AffineTransform::scale (scale));
        look().drawPopupMenuItem (g, {0, 0, 200, height}, false, active, highlighted, ticked, subMenu, text, shortcut,
                                  icon, textColour);
        return image;
    }

    std::unique_ptr<ui::HeaderTestHost> host;
};

// The pixels of `image` (or of its `area`) that are not `colour` (within 2), as their
// bounding box.
juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area = {})
{
    if (area.isEmpty())
        area = image.getBounds();
    juce::Rectangle<int> box;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (ui::colourDistance (image.getPixelAt (x, y), colour) > 2)
                box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                    : box.getUnion (juce::Rectangle<int> (x, y, 1, 1));
    return box;
}
} // namespace headerMenuLookTest

using headerMenuLookTest::HeaderMenuLookTest;

// The panel: the background, a 1 px 0x1FFFFFFF frame inside its edges and a 2 px accent
// stripe down the left; separators 0x1AFFFFFF along their row's top, 5 px in.
TEST_F (HeaderMenuLookTest, PanelAndSeparatorsDrawInTheMenusColours)
{
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        host->applyTheme (key);
        auto image = orlune::test::ui::blankImage (200, 100);
        {
            juce::Graphics g (image);
            look().drawPopupMenuBackground (g, 200, 100);
        }
        const auto frame = background().overlaidWith (juce::Colour (0x1FFFFFFFu));
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 100, 50, background()));
        for (const auto& p : {juce::Point<int> (100, 0), juce::Point<int> (100, 99), juce::Point<int> (199, 50)})
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, p.x, p.y, frame, 1)) << p.toString();
        for (const int x : {0, 1})
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, x, 50, accent())) << x;
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 2, 50, background()));

        image = orlune::test::ui::blankImage (200, 10);
        {
            juce::Graphics g (image);
            g.fillAll (background());
            look().drawPopupMenuItem (g, {0, 2, 200, 8}, true, true, true, true, true, "Hidden", {}, nullptr, nullptr);
        }
        const auto line = background().overlaidWith (juce::Colour (0x1AFFFFFFu));
        if (juce::String (key) == "orlune.ember_night") // white at 0x1A hardly shows on the light panel
        {
            EXPECT_EQ (headerMenuLookTest::inkBounds (image, background()), juce::Rectangle<int> (5, 2, 190, 1));
        }
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 5, 2, line, 1));
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 194, 2, line, 1));
    }
}

// Rows: Rajdhani 16 in (x + 10, y + 2, w - 20, h - 4); a rounded highlight 2 px inside for an
// active row only; inactive text at 0x99; no shortcut text or icon.
TEST_F (HeaderMenuLookTest, RowsHighlightOnlyWhenActiveAndDrawTheirTextOnly)
{
    host->applyTheme ("orlune.ember_night");
    const auto font = look().getPopupMenuFont();
    EXPECT_EQ (font.getTypefaceName(), OrluneFonts::typefaceName);
    EXPECT_FALSE (font.isBold());
    EXPECT_FLOAT_EQ (font.getHeight(), 16.0f);

    const auto text = colour (juce::PopupMenu::textColourId);
    const auto highlightText = colour (juce::PopupMenu::highlightedTextColourId);
    const auto highlight = colour (juce::PopupMenu::highlightedBackgroundColourId);
    const juce::Colour own (0xFF40C060u);

    // Text only inside its area, in the colour the row's state gives it.
    struct Case
    {
        const char* name;
        bool active, highlighted;
        const juce::Colour* ownColour;
        juce::Colour ink;
        bool plate;
    };
    for (const auto& c : {Case{"plain", true, false, nullptr, text, false},
                          Case{"own colour", true, false, &own, own, false},
                          Case{"highlighted", true, true, nullptr, highlightText, true},
                          Case{"highlighted with its own colour", true, true, &own, highlightText, true},
                          Case{"inactive", false, false, nullptr, text.withAlpha ((juce::uint8)0x99), false},
                          Case{"inactive under the pointer", false, true, nullptr, text.withAlpha ((juce::uint8)0x99),
                               false}})
    {
        SCOPED_TRACE (c.name);
        const auto image = item (24, "Interface Scale", c.active, c.highlighted, false, false, c.ownColour);
        const auto under = c.plate ? highlight : background();
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 4, 12, under, 1)) << "the highlight fills the row 2 px inside";
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 1, 12, background(), 1));
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 100, 1, background(), 1));
        if (c.plate)
        {
            EXPECT_FALSE (orlune::test::ui::pixelMatches (image, 2, 2, under, 8)) << "rounded corners";
        }
        const auto textArea = juce::Rectangle<int> (10, 2, 180, 20);
        // The ink itself shows where strokes cover whole pixels: at three times the size.
        const auto large = item (24, "Interface Scale", c.active, c.highlighted, false, false, c.ownColour, {}, nullptr,
                                 3.0f);
        EXPECT_LE (orlune::test::ui::nearestDistance (large, textArea * 3, under.overlaidWith (c.ink)), 2);
        // Inside the highlight's straight part, ink only where the text goes.
        const auto ink = headerMenuLookTest::inkBounds (image, under, {4, 4, 192, 16});
        EXPECT_FALSE (ink.isEmpty());
        EXPECT_TRUE (textArea.contains (ink)) << ink.toString();
    }

    // A shortcut or an icon changes nothing.
    const auto plain = item (24, "Save Changes", true, false, false, false);
    juce::DrawableRectangle icon;
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0, 0, 16, 16)));
    icon.setFill (juce::Colours::red);
    EXPECT_TRUE (orlune::test::ui::sameImages (item (24, "Save Changes", true, false, false, false, nullptr, "Ctrl+S", &icon), plain));
}

// A tick is a 3 px accent bar at (x + 2, y + 6), none in a 12 px row, never a check mark; a
// sub-menu's arrow is 7 x 8 px in the row's text colour; a ticked row with a sub-menu shows
// both.
TEST_F (HeaderMenuLookTest, TicksAreAccentBarsAndSubMenusShowAnArrow)
{
    host->applyTheme ("orlune.ember_night");
    const auto text = colour (juce::PopupMenu::textColourId);
    const auto highlightText = colour (juce::PopupMenu::highlightedTextColourId);
    const auto highlight = colour (juce::PopupMenu::highlightedBackgroundColourId);

    EXPECT_EQ (headerMenuLookTest::inkBounds (item (24, {}, true, false, true, false), background()),
               juce::Rectangle<int> (2, 6, 3, 12));
    EXPECT_TRUE (orlune::test::ui::pixelMatches (item (24, {}, true, false, true, false), 3, 10, accent()));
    EXPECT_TRUE (headerMenuLookTest::inkBounds (item (12, {}, true, false, true, false), background()).isEmpty());

    // The arrow sits in the rightmost 18 px of the row's inner rectangle.
    const auto arrow = item (24, {}, true, false, false, true);
    const auto arrowBox = headerMenuLookTest::inkBounds (arrow, background());
    EXPECT_NEAR (arrowBox.getWidth(), 7, 1);
    EXPECT_NEAR (arrowBox.getHeight(), 8, 1);
    EXPECT_NEAR (arrowBox.getCentreX(), 189, 1);
    EXPECT_NEAR (arrowBox.getCentreY(), 12, 1);
    EXPECT_LE (orlune::test::ui::nearestDistance (arrow, arrowBox, background().overlaidWith (text)), 2);
    const auto lit = item (24, {}, true, true, false, true);
    EXPECT_LE (orlune::test::ui::nearestDistance (lit, arrowBox, highlightText), 2);
    EXPECT_GT (orlune::test::ui::nearestDistance (lit, arrowBox, highlight.overlaidWith (text)), 2);

    const auto both = item (24, {}, true, false, true, true);
    EXPECT_EQ (headerMenuLookTest::inkBounds (both, background()).getX(), 2);
    EXPECT_TRUE (orlune::test::ui::pixelMatches (both, 3, 10, accent()));
    EXPECT_EQ (headerMenuLookTest::inkBounds (both, background()).getRight(), arrowBox.getRight());
}

// Section headers: upper case, Rajdhani 13 bold with kerning 0.08, in the accent, over a
// 1 px underline 6 px in from either side.
TEST_F (HeaderMenuLookTest, SectionHeadersAreUpperCaseAccentTitlesWithAnUnderline)
{
    host->applyTheme ("orlune.ember_night");
    const auto header = [this] (const juce::String& text)
    {
        auto image = orlune::test::ui::blankImage (200, 24);
        juce::Graphics g (image);
        g.fillAll (background());
        look().drawPopupMenuSectionHeader (g, {0, 0, 200, 24}, text);
        return image;
    };
    const auto drawn = header ("Help & Community");

    auto expected = orlune::test::ui::blankImage (200, 24);
    {
        juce::Graphics g (expected);
        g.fillAll (background());
        g.setColour (accent());
        g.setFont (OrluneFonts::bold (13.0f, 0.08f));
        g.drawFittedText ("HELP & COMMUNITY", 8, 0, 184, 24, juce::Justification::centredLeft, 1);
        g.fillRect (6, 23, 188, 1);
    }
    EXPECT_TRUE (orlune::test::ui::sameImages (drawn, expected));
    EXPECT_TRUE (orlune::test::ui::sameImages (header ("HELP & COMMUNITY"), drawn));
    EXPECT_TRUE (orlune::test::ui::pixelMatches (drawn, 6, 23, accent()));
    EXPECT_TRUE (orlune::test::ui::pixelMatches (drawn, 193, 23, accent()));
    EXPECT_TRUE (orlune::test::ui::pixelMatches (drawn, 5, 23, background()));
    EXPECT_TRUE (orlune::test::ui::pixelMatches (drawn, 194, 23, background()));
}

// The page and utility buttons show no framework background in any state: only their
// captions, drawn by their looks, and what the bar paints under them.
TEST_F (HeaderMenuLookTest, HeaderButtonsDrawNoBackgroundOfTheirOwn)
{
    host->applyTheme ("orlune.ember_night");
    auto& h = host->header;
    for (auto* button : {&h.synthButton, &h.fxButton, &h.previousPresetButton, &h.savePresetButton, &h.undoButton,
                         &h.helpButton, &h.mainMenuButton, &h.genomeButton, &h.presetNameButton})
        for (const auto state : {juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown})
            for (const bool toggled : {false, true})
            {
                SCOPED_TRACE (button->getButtonText() + " " + juce::String ((int)state) + (toggled ? " on" : ""));
                auto& look = button->getLookAndFeel();
                auto image = orlune::test::ui::blankImage (button->getWidth(), button->getHeight());
                {
                    juce::Graphics g (image);
                    look.drawButtonBackground (g, *button, juce::Colours::red, state != juce::Button::buttonNormal,
                                               state == juce::Button::buttonDown);
                }
                EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack, 0),
                           0);

                const bool wasOn = button->getToggleState();
                button->setToggleState (toggled, juce::dontSendNotification);
                button->setState (state);
                const auto painted = orlune::test::ui::paintToImage (*button);
                button->setToggleState (wasOn, juce::dontSendNotification);
                button->setState (juce::Button::buttonNormal);
                const auto b = painted.getBounds();
                for (const auto& corner : {b.getTopLeft(), b.getBottomRight() - juce::Point<int> (1, 1)})
                    EXPECT_EQ (painted.getPixelAt (corner.x, corner.y), juce::Colours::transparentBlack);
            }
}

// For people to look at: the main menu and its Theme sub-menu (the current theme ticked,
// the empty library's Factory and User inactive) in a dark and the light theme.
TEST_F (HeaderMenuLookTest, GalleryShowsTheMainMenuAndTheThemeMenu)
{
    for (const char* key : {"orlune.ember_night", "orlune.foundry_steel", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        host->applyTheme (key);
        auto& h = host->header;
        h.onOpenGenome = [] {};
        const auto menu = h.createQuickMenu();

        const juce::PopupMenu* appearance = nullptr;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == "Appearance & Interface")
                appearance = it.getItem().subMenu.get();
        ASSERT_NE (appearance, nullptr);
        const juce::PopupMenu* themes = nullptr;
        for (juce::PopupMenu::MenuItemIterator it (*appearance); it.next();)
            if (it.getItem().text == "Theme")
                themes = it.getItem().subMenu.get();
        ASSERT_NE (themes, nullptr);

        orlune::test::ui::PopupMenuPicture main (menu, 260, &h.menuLookAndFeel);
        orlune::test::ui::PopupMenuPicture themeMenu (*themes, 220, &h.menuLookAndFeel);
        const auto mainImage = orlune::test::ui::paintToImage (main, 2.0f);
        const auto themeImage = orlune::test::ui::paintToImage (themeMenu, 2.0f);
        juce::Image sheet (juce::Image::ARGB, mainImage.getWidth() + themeImage.getWidth() + 40,
                           juce::jmax (mainImage.getHeight(), themeImage.getHeight()) + 40, true);
        {
            juce::Graphics g (sheet);
            g.fillAll (h.materials.shell.background);
            g.drawImageAt (mainImage, 10, 20);
            g.drawImageAt (themeImage, mainImage.getWidth() + 30, 20);
            // One row as it shows under the pointer.
            const auto row = main.rowArea ("Initialize Preset");
            g.addTransform (juce::AffineTransform::scale (2.0f).translated (10.0f, 20.0f));
            g.reduceClipRegion (row);
            h.menuLookAndFeel.drawPopupMenuItem (g, row, false, true, true, false, false, "Initialize Preset", {},
                                                 nullptr, nullptr);
        }
        orlune::test::ui::writeToGallery (sheet, juce::String ("header-menu-") + key + ".png");

        // Every row's text is drawn; the inactive Factory row is fainter than an active one.
        const auto bg = h.menuLookAndFeel.findColour (juce::PopupMenu::backgroundColourId);
        for (const char* row : {"Actions", "Open Genome", "Save Changes", "Factory", "Open Full Browser..."})
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (mainImage, main.rowArea (row) * 2, bg), 20) << row;
        const auto text = h.menuLookAndFeel.findColour (juce::PopupMenu::textColourId);
        const auto saveRow = main.rowArea ("Save Changes") * 2, factoryRow = main.rowArea ("Factory") * 2;
        EXPECT_LE (orlune::test::ui::nearestDistance (mainImage, saveRow, bg.overlaidWith (text)), 2);
        EXPECT_LE (orlune::test::ui::nearestDistance (mainImage, factoryRow, bg.overlaidWith (text.withAlpha ((juce::uint8)0x99))), 2);
        EXPECT_GT (orlune::test::ui::nearestDistance (mainImage, factoryRow, bg.overlaidWith (text)), 20);
        const auto current = themeMenu.rowArea (h.themeDescriptor.displayName);
        ASSERT_FALSE (current.isEmpty());
        EXPECT_TRUE (orlune::test::ui::pixelMatches (themeImage, (current.getX() + 3) * 2, (current.getY() + 8) * 2,
                                       h.menuLookAndFeel.findColour (juce::PopupMenu::headerTextColourId), 2))
            << "the ticked theme's bar";
    }
}
