/*
 * Paints one sheet per theme, holding a sample popup menu, six hexagonal toggles and an icon
 * button, then writes the image to the gallery and checks chosen pixels in it. MenuRows and
 * MenuSheet publish their layout as static rectangles, and the test uses the same rectangles to
 * find the rows and buttons in the image. The menu draws with the shared menu look while the page
 * and buttons use looks owned by the sheet, so the theme must be set in both places before
 * painting.
 */
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/lookandfeel/HexagonalToggleLookAndFeel.h"
#include "ui/foundation/lookandfeel/IconicHexLookAndFeel.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::pixelMatches;

// A popup menu as a menu window draws it, in the shared menu look.
class MenuRows : public juce::Component
{
public:
    static constexpr int width = 220;
    // Rows stack without gaps, each starting where the one above ends: header 4 + 24 = 28, plain
    // 28 + 26 = 54, and so on to subMenu, which ends at 166, 4 px above the component's bottom.
    // Changing one height means moving the rows after it.
    static inline const juce::Rectangle<int> header{0, 4, width, 24};
    static inline const juce::Rectangle<int> plain{0, 28, width, 26};
    static inline const juce::Rectangle<int> ticked{0, 54, width, 26};
    static inline const juce::Rectangle<int> highlighted{0, 80, width, 26};
    static inline const juce::Rectangle<int> inactive{0, 106, width, 26};
    static inline const juce::Rectangle<int> separator{0, 132, width, 8};
    static inline const juce::Rectangle<int> subMenu{0, 140, width, 26};
    static constexpr int height = 170;

    void paint (juce::Graphics& g) override
    {
        auto& look = OrluneUI::canonicalMenuLnF();
        look.drawPopupMenuBackground (g, getWidth(), getHeight());
        look.drawPopupMenuSectionHeader (g, header, "Oscillator");
        look.drawPopupMenuItem (g, plain, false, true, false, false, false, "Init", {}, nullptr, nullptr);
        look.drawPopupMenuItem (g, ticked, false, true, false, true, false, "Saw", {}, nullptr, nullptr);
        look.drawPopupMenuItem (g, highlighted, false, true, true, false, false, "Square", {}, nullptr, nullptr);
        look.drawPopupMenuItem (g, inactive, false, false, false, false, false, "Unavailable", {}, nullptr, nullptr);
        look.drawPopupMenuItem (g, separator, true, true, false, false, false, {}, {}, nullptr, nullptr);
        look.drawPopupMenuItem (g, subMenu, false, true, false, false, true, "More shapes", {}, nullptr, nullptr);
    }
};

// The menu, the engine toggles on (top) and off (below) and the icon button, on a page in
// the themed look the buttons take their accent from.
class MenuSheet : public juce::Component
{
public:
    static inline const juce::Rectangle<int> menu{16, 16, MenuRows::width, MenuRows::height};
    static constexpr int toggleSide = 44;
    // Columns are 64 px apart, leaving 20 px between 44 px toggles: index 2 in the lower row gives
    // {398, 88, 44, 44}.
    static juce::Rectangle<int> toggleArea (int index, bool on)
    {
        return {270 + index * 64, on ? 24 : 88, toggleSide, toggleSide};
    }
    static inline const juce::Rectangle<int> iconButtonArea{270, 148, 56, 56};

    explicit MenuSheet (const ThemeDescriptor& descriptor)
    {
        lnf.loadTheme (descriptor);
        setLookAndFeel (&lnf);
        setSize (480, 202 + 16);

        addAndMakeVisible (menuRows);
        menuRows.setBounds (menu);
        const char* texts[] = {"VA", "WT", "FORGE"};
        // The first three toggles are on and fill the upper row, the last three are off in the
        // lower one, and the texts repeat: i = 4 is "WT", off, in column 1.
        for (int i = 0; i < 6; ++i)
        {
            auto& toggle = toggles[(size_t)i];
            toggle.setButtonText (texts[i % 3]);
            toggle.setToggleState (i < 3, juce::dontSendNotification);
            toggle.setLookAndFeel (&hexToggleLook);
            toggle.setBounds (toggleArea (i % 3, i < 3));
            addAndMakeVisible (toggle);
        }
        iconButton.setLookAndFeel (&iconLook);
        iconButton.setBounds (iconButtonArea);
        addAndMakeVisible (iconButton);
    }

    // Looks are detached before the members go. The Component base outlives the member lnf, so the
    // sheet itself would otherwise end up pointing at a destroyed look.
    ~MenuSheet() override
    {
        for (auto& toggle : toggles)
            toggle.setLookAndFeel (nullptr);
        iconButton.setLookAndFeel (nullptr);
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (lnf.theme.background); }

    CustomLookAndFeel lnf;
    HexagonalToggleLookAndFeel hexToggleLook;
    IconicHexLookAndFeel iconLook;
    MenuRows menuRows;
    std::array<juce::ToggleButton, 6> toggles;
    juce::TextButton iconButton;
};

class MenusGallery : public ::testing::TestWithParam<int>
{
};

TEST_P (MenusGallery, MenuRowsAndHexagonalButtonsDrawInTheRowsColours)
{
    const auto& descriptor = registry().at ((size_t)GetParam() - 1);
    // MenuRows reads the shared look while it paints, so this theme has to stay in force until
    // paintToImage returns.
    orlune::test::ui::ScopedCanonicalMenuTheme menuTheme (descriptor);
    MenuSheet sheet (descriptor);
    const auto image = orlune::test::ui::paintToImage (sheet);
    orlune::test::ui::writeToGallery (image, "menus-" + descriptor.key + ".png");

    const auto menu = buildMaterialsForDescriptor (descriptor).menu;
    const auto accent = descriptor.theme.accent;
    // Turns an offset inside a row into sheet coordinates: plain with (200, 13) becomes (16 + 0 +
    // 200, 16 + 28 + 13) = (216, 57).
    const auto at = [] (juce::Rectangle<int> row, int dx, int dy)
    { return MenuSheet::menu.getPosition() + row.getPosition().translated (dx, dy); };

    // The panel, its stripe, the tick bar, the highlight, the separator, the header underline.
    const auto inside = at (MenuRows::plain, 200, 13);
    EXPECT_TRUE (pixelMatches (image, inside.x, inside.y, menu.popupBackground));
    for (const int column : {0, 1})
    {
        const auto stripe = at (MenuRows::plain, column, 13);
        EXPECT_TRUE (pixelMatches (image, stripe.x, stripe.y, accent)) << "stripe column " << column;
    }
    const auto bar = at (MenuRows::ticked, 3, 13);
    EXPECT_TRUE (pixelMatches (image, bar.x, bar.y, accent));
    // Column 200 lies clear of the row's text, so the pixel shows the highlight alone, blended
    // over the panel.
    const auto highlight = at (MenuRows::highlighted, 200, 13);
    EXPECT_TRUE (
        pixelMatches (image, highlight.x, highlight.y, menu.popupBackground.overlaidWith (menu.popupHighlight), 1));
    const auto line = at (MenuRows::separator, 100, 0);
    EXPECT_TRUE (pixelMatches (image, line.x, line.y, menu.popupBackground.overlaidWith (menu.separator), 1));
    const auto underline = at (MenuRows::header, 100, MenuRows::header.getHeight() - 1);
    EXPECT_TRUE (pixelMatches (image, underline.x, underline.y, accent));

    struct TextRow
    {
        const char* name;
        juce::Rectangle<int> row;
        Colour under;
    };
    const TextRow texts[] = {
        {"header", MenuRows::header, menu.popupBackground},
        {"plain", MenuRows::plain, menu.popupBackground},
        {"ticked", MenuRows::ticked, menu.popupBackground},
        {"highlighted", MenuRows::highlighted, menu.popupBackground.overlaidWith (menu.popupHighlight)},
        {"inactive", MenuRows::inactive, menu.popupBackground},
        {"sub-menu", MenuRows::subMenu, menu.popupBackground}};
    for (const auto& t : texts)
    {
        // Cuts the row to x 10 to 69 and drops 5 px above and below, which keeps the stripe, the
        // tick bar and the header's underline out of the count. For plain this is {26, 49, 60, 16}
        // in the sheet.
        const auto area = t.row.withWidth (70).withTrimmedLeft (10).reduced (0, 5) + MenuSheet::menu.getPosition();
        EXPECT_GT (countPixelsDifferingFrom (image, area, t.under), 20) << t.name << " text";
    }
    const auto arrow =
        MenuRows::subMenu.withTrimmedLeft (MenuRows::width - 20).reduced (0, 6) + MenuSheet::menu.getPosition();
    EXPECT_GT (countPixelsDifferingFrom (image, arrow, menu.popupBackground), 10) << "sub-menu arrow";

    // Toggles: on, the fill in the page look's thumb colour just under the top edge; off, the
    // grey outline on the top edge (y 4.68 for a 44 px toggle).
    const auto thumb = sheet.lnf.findColour (juce::Slider::thumbColourId);
    const auto page = descriptor.theme.background;
    for (int i = 0; i < 3; ++i)
    {
        const auto on = MenuSheet::toggleArea (i, true), off = MenuSheet::toggleArea (i, false);
        // The fill is translucent: alpha 0xB2 is 178 of 255, about 70 per cent, so the expected
        // colour is the thumb colour blended over the page.
        EXPECT_TRUE (pixelMatches (image, on.getCentreX(), on.getY() + 7,
                                   page.overlaidWith (thumb.withAlpha ((juce::uint8)0xB2)), 2))
            << "on " << i;
        EXPECT_TRUE (pixelMatches (image, off.getCentreX(), off.getY() + 4, juce::Colours::grey, 2)) << "off " << i;
        // Takes the toggle's own fill pixel as reference, so what counts in the middle 20 by 20 px
        // is the icon, whatever the theme.
        EXPECT_GT (countPixelsDifferingFrom (image, on.reduced (12), image.getPixelAt (on.getCentreX(), on.getY() + 7)),
                   10)
            << "icon " << i;
    }

    // Icon button: the arch's top at (28, 21.5), the outline's outer half on row 4.
    const auto button = MenuSheet::iconButtonArea.getPosition();
    EXPECT_TRUE (pixelMatches (image, button.x + 28, button.y + 21, Colour (IconicHexLookAndFeel::archColour), 2));
    EXPECT_TRUE (
        pixelMatches (image, button.x + 28, button.y + 4, page.overlaidWith (thumb.withAlpha ((juce::uint8)0xB2)), 2));

    // The expectations above come from the descriptor that themed the sheet, so they would follow
    // a change in it. These fixed colours pin the first row's panel and accent.
    if (GetParam() == 1)
    {
        EXPECT_TRUE (pixelMatches (image, inside.x, inside.y, Colour (0xFF111317)));
        EXPECT_TRUE (pixelMatches (image, bar.x, bar.y, Colour (0xFFD86A00)));
    }
}

INSTANTIATE_TEST_SUITE_P (Rows, MenusGallery, ::testing::Values (1, 5, 9));
} // namespace
