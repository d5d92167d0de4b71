#include "presets/PresetManager.h"
#include "support/TempFolder.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/header/HeaderHeroPainting.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/MissingGlyphBox.h"
#include "ui/support/SmallParameterTree.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using orlune::test::ui::mostContrasting;
using orlune::test::ui::paintToImage;
using OrluneUI::contrastRatio;

class HeaderPaintingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        presets = std::make_unique<PresetManager> (tree.parameters, root.get());
        header = std::make_unique<HeaderPanel> (*presets);
        header->setBounds (0, 0, 1235, 40);
    }

    orlune::test::ui::SmallParameterTree tree;
    orlune::test::TempFolder root;
    std::unique_ptr<PresetManager> presets;
    std::unique_ptr<HeaderPanel> header;
};
} // namespace

// Every theme the menu offers: the page captions, lit on the lit cell and unlit on the rail,
// stand out by at least 4.5:1, and they are drawn in those colours. The dark and the light bar
// go to the gallery as header-bar.png.
TEST_F (HeaderPaintingTest, PageCaptionsReadOnTheBarInEveryListedTheme)
{
    const auto rows = ThemeManager::getVisibleThemeDescriptors();
    juce::Image gallery (juce::Image::ARGB, 1235, 40 * (int)rows.size(), true);
    juce::Graphics galleryGraphics (gallery);
    int row = 0;
    for (const auto& theme : rows)
    {
        SCOPED_TRACE (theme.key);
        header->applyThemeDescriptor (theme);
        const auto picture = paintToImage (*header);
        galleryGraphics.drawImageAt (picture, 0, 40 * row++);

        const auto lit = header->synthButton.getBounds();
        const auto unlit = header->forgeButton.getBounds();
        // Beside each caption: the lit cell and the rail, which differ.
        const auto cell = picture.getPixelAt (lit.getX() + 6, lit.getCentreY());
        const auto rail = picture.getPixelAt (unlit.getX() + 6, unlit.getCentreY());
        EXPECT_NE (cell, rail);
        const auto on = cell.overlaidWith (header->colours.navTextOn);
        const auto off = rail.overlaidWith (header->colours.navTextOff);
        EXPECT_GE (contrastRatio (on, cell), 4.5f) << "lit caption";
        EXPECT_GE (contrastRatio (off, rail), 4.5f) << "unlit caption";

        // As drawn (thin strokes never reach the full ink on a light bar), each caption
        // still stands out by 3:1, the lit one more than the others.
        const auto caption = [] (juce::Rectangle<int> button) { return button.reduced (6, 7).withTrimmedBottom (3); };
        const auto litInk = mostContrasting (picture, caption (lit), cell);
        const auto unlitInk = mostContrasting (picture, caption (unlit), rail);
        EXPECT_GE (contrastRatio (unlitInk, rail), 3.0f);
        EXPECT_GT (contrastRatio (litInk, cell), contrastRatio (unlitInk, rail));
    }
    orlune::test::ui::writeToGallery (gallery, "header-bar-themes.png");

    juce::Image pair (juce::Image::ARGB, 1235, 80, true);
    juce::Graphics pairGraphics (pair);
    for (const auto& [key, y] : {std::pair ("orlune.ember_night", 0), std::pair ("orlune.paper_lantern", 40)})
    {
        header->applyThemeDescriptor (*ThemeManager::findThemeByKey (key));
        pairGraphics.drawImageAt (paintToImage (*header), 0, y);
    }
    orlune::test::ui::writeToGallery (pair, "header-bar.png");
}

TEST_F (HeaderPaintingTest, OnlyTheActivePageIsUnderlinedAndNoButtonPaintsABackground)
{
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        header->applyThemeDescriptor (*ThemeManager::findThemeByKey (key));
        const bool light = header->materials.shell.tone == 1;
        EXPECT_EQ (light, juce::String (key) == "orlune.paper_lantern");
        const auto line = light ? header->colours.signalAccent : header->colours.navAccent;

        header->setActivePage (4);
        const auto picture = paintToImage (*header);
        for (const auto& entry : header->navigationEntries)
        {
            const auto bounds = entry.button->getBounds();
            // Left of the underline the rail shows.
            const auto rail = picture.getPixelAt (bounds.getX() + 2, bounds.getBottom() - 2);
            if (entry.button == &header->globalButton)
                EXPECT_TRUE (orlune::test::ui::pixelMatches (picture, bounds.getCentreX(), bounds.getBottom() - 2,
                                                             rail.overlaidWith (line.withAlpha ((juce::uint8)0xB2)), 3));
            else
                EXPECT_EQ (picture.getPixelAt (bounds.getCentreX(), bounds.getBottom() - 2), rail)
                    << entry.button->getButtonText();
        }
        // The preset buttons stand on the bar itself: their corners show its background.
        for (auto* button : {&header->previousPresetButton, &header->nextPresetButton, &header->savePresetButton,
                             &header->deletePresetButton})
            for (const auto& corner :
                 {button->getBounds().getTopLeft(), button->getBounds().getBottomRight() - juce::Point<int> (1, 1)})
                EXPECT_EQ (picture.getPixelAt (corner.x, corner.y), picture.getPixelAt (10, corner.y))
                    << button->getButtonText();

        // The preset captions are drawn, in ink that reads on the bar, and the name on its display.
        for (auto* button : {&header->previousPresetButton, &header->savePresetButton, &header->deletePresetButton,
                             &header->presetNameButton})
        {
            const auto area = button->getBounds();
            const auto plate = picture.getPixelAt (area.getX() + 4, area.getCentreY());
            EXPECT_GE (contrastRatio (mostContrasting (picture, area.reduced (6, 4), plate), plate), 3.0f)
                << button->getButtonText();
        }
    }
}

TEST_F (HeaderPaintingTest, CaptionsAndMenuItemsUsePlainRajdhani)
{
    for (auto* look : {static_cast<juce::LookAndFeel*> (&header->navButtonLookAndFeel),
                       static_cast<juce::LookAndFeel*> (&header->menuLookAndFeel)})
        for (const auto& [height, fontHeight] : {std::pair (28, 16.0f), std::pair (20, 12.0f), std::pair (30, 16.0f)})
        {
            juce::TextButton button ("X");
            const auto font = look->getTextButtonFont (button, height);
            EXPECT_EQ (font.getTypefaceName(), OrluneFonts::typefaceName);
            EXPECT_FALSE (font.isBold());
            EXPECT_FLOAT_EQ (font.getHeight(), fontHeight) << height;
        }
    const auto menuFont = header->menuLookAndFeel.getPopupMenuFont();
    EXPECT_EQ (menuFont.getTypefaceName(), OrluneFonts::typefaceName);
    EXPECT_FALSE (menuFont.isBold());
    EXPECT_FLOAT_EQ (menuFont.getHeight(), 16.0f);

    // The menu takes the header's colours for the theme; the light row its own ink.
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        const auto& row = *ThemeManager::findThemeByKey (key);
        header->applyThemeDescriptor (row);
        const auto& look = header->menuLookAndFeel;
        const auto& materials = header->materials;
        EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), materials.menu.popupBackground);
        EXPECT_EQ (look.findColour (juce::PopupMenu::headerTextColourId), row.theme.accent);
        EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedTextColourId), materials.menu.popupHighlightedText);
        const bool light = materials.shell.tone == 1;
        EXPECT_EQ (look.findColour (juce::PopupMenu::textColourId),
                   light ? materials.menu.popupText : juce::Colour (0xFFD3D3D3u));
        EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId),
                   light ? materials.menu.popupHighlight : juce::Colour (0xFF145077u));
        EXPECT_EQ (header->colours.navTextOn, light ? juce::Colour (0xFF1A1216u) : juce::Colour (0xF2F5F7FAu));
        EXPECT_EQ (header->colours.navTextOff, light ? juce::Colour (0xFF1A1216u) : juce::Colour (0xE6B4B9C4u));
        EXPECT_EQ (header->colours.signalAccent, light ? juce::Colour (0xFFC8102Eu) : juce::Colour (0xFF20A0E0u));
    }
}

// Undo, redo and help at rest, in every theme the menu offers: each glyph's ink, as it lands on
// its housing (alpha and all), stands out from the housing's face by at least 3:1. In the light
// theme the housing takes the display's dark colours, where the deep red indicator did not.
TEST (HeaderGlyphs, UndoRedoAndHelpReadOnTheirHousingInEveryListedTheme)
{
    const HeaderHeroPainting::ButtonLook resting{{0.0f, 0.0f, 34.0f, 34.0f}, false, false, true};
    for (const auto& row : registry())
    {
        if (!row.listedInThemeMenu)
            continue;
        SCOPED_TRACE (row.key);
        const auto materials = buildMaterialsForDescriptor (row);
        juce::Image housing = orlune::test::ui::blankImage (34, 34);
        juce::Rectangle<float> inner;
        {
            juce::Graphics g (housing);
            inner = HeaderHeroPainting::drawHeroSystemHousing (g, resting, materials, juce::Colours::cyan, false, false);
        }
        ASSERT_FALSE (inner.isEmpty());
        const auto face = housing.getPixelAt (juce::roundToInt (inner.getCentreX()), juce::roundToInt (inner.getCentreY()));

        const std::pair<const char*, std::function<void (juce::Graphics&)>> glyphs[] = {
            {"undo", [&] (juce::Graphics& g) { HeaderHeroPainting::drawUndoRedoGlyph (g, inner, resting, false, materials); }},
            {"redo", [&] (juce::Graphics& g) { HeaderHeroPainting::drawUndoRedoGlyph (g, inner, resting, true, materials); }},
            {"help",
             [&] (juce::Graphics& g)
             { HeaderHeroPainting::drawHelpGlyph (g, inner, resting, false, juce::Colours::cyan, materials); }},
        };
        for (const auto& [name, draw] : glyphs)
        {
            SCOPED_TRACE (name);
            // The glyph is a dark under-stroke, then its ink on top: the last fill.
            const auto fills = orlune::test::ui::recordFills (34, 34, draw);
            ASSERT_FALSE (fills.empty());
            const auto ink = fills.back().fill.colour;
            EXPECT_GE (contrastRatio (face.overlaidWith (ink), face), 3.0f) << ink.toDisplayString (true) << " on "
                                                                             << face.toDisplayString (false);
        }
    }
}

// A preset name in letters Rajdhani lacks draws its letters, not the missing-glyph box the
// name's face draws for a character no face has, on the dark and the light bar.
TEST_F (HeaderPaintingTest, ANameInOtherLettersIsDrawnNotBoxed)
{
    if (orlune::test::ui::charactersNoInstalledFaceHas (juce::String::fromUTF8 ("\xe5\xa4\x9c")).isNotEmpty())
        GTEST_SKIP() << "no installed face has \xe5\xa4\x9c (make deps installs one)";
    using orlune::test::ui::inkBetween;
    juce::Image gallery (juce::Image::ARGB, 1235, 80, true);
    int row = 0;
    for (const auto* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        const auto* theme = ThemeManager::findThemeByKey (key);
        ASSERT_NE (theme, nullptr);
        header->applyThemeDescriptor (*theme);
        const auto paintNamed = [this] (const juce::String& name)
        {
            header->presetNameButton.setButtonText (name);
            return paintToImage (*header);
        };
        const auto area = header->presetNameButton.getBounds();
        const auto blank = paintNamed ({});
        const auto drawn = inkBetween (paintNamed (juce::String::fromUTF8 ("\xe5\xa4\x9c")), blank, area);
        const auto boxed =
            inkBetween (paintNamed (juce::String::charToString (orlune::test::ui::characterNoFaceHas)), blank, area);
        EXPECT_GT (drawn.pixels, 12);
        EXPECT_GT (boxed.pixels, 0);
        EXPECT_FALSE (orlune::test::ui::sameShape (drawn, boxed))
            << "drawn " << drawn.bounds.toString() << ", box " << boxed.bounds.toString();
        juce::Graphics (gallery).drawImageAt (
            paintNamed (juce::String::fromUTF8 ("Glas S\xc3\xa4ule \xe2\x80\x93 \xe5\xa4\x9c pad \xe2\x9c\xa6")), 0, 40 * row++);
    }
    orlune::test::ui::writeToGallery (gallery, "header-name-other-letters.png");
}

// A name too long for the display (a Transform preview's, which ends with what the change did)
// keeps its start and its end: two names that differ only in their last words are drawn apart,
// the ink spanning the display from near its left to near its right edge.
// A short name is drawn whole, centred. Dark and light bar (header-long-name.png).
TEST_F (HeaderPaintingTest, ALongNameKeepsItsStartAndItsEnd)
{
    using orlune::test::ui::inkBetween;
    juce::Image gallery (juce::Image::ARGB, 1235, 160, true);
    int row = 0;
    for (const auto* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        header->applyThemeDescriptor (*ThemeManager::findThemeByKey (key));
        const auto paintNamed = [this] (const juce::String& name)
        {
            header->presetNameButton.setButtonText (name);
            return paintToImage (*header);
        };
        const auto area = header->presetNameButton.getBounds();
        const auto blank = paintNamed ({});
        const juce::String start ("Safe Core hall reverb pad with a slow bloom and a long");
        const auto colder = paintNamed (start + " tail, colder");
        const auto brighter = paintNamed (start + " tail, brighter");
        const auto colderInk = inkBetween (colder, blank, area);
        const auto brighterInk = inkBetween (brighter, blank, area);
        ASSERT_GT (colderInk.pixels, 40);
        // The ends differ where the names do.
        const auto rightEnd = area.withTrimmedLeft (area.getWidth() * 3 / 4);
        EXPECT_FALSE (orlune::test::ui::sameShape (inkBetween (colder, blank, rightEnd), inkBetween (brighter, blank, rightEnd)))
            << "the names' ends are drawn";
        for (const auto* ink : {&colderInk, &brighterInk})
        {
            EXPECT_LT (ink->bounds.getX() - area.getX(), 20) << ink->bounds.toString() << " in " << area.toString();
            EXPECT_LT (area.getRight() - ink->bounds.getRight(), 20) << ink->bounds.toString() << " in " << area.toString();
        }

        const auto shortInk = inkBetween (paintNamed ("Safe Core"), blank, area);
        EXPECT_NEAR (shortInk.bounds.getCentreX(), area.getCentreX(), 2) << "a short name, centred";

        juce::Graphics g (gallery);
        g.drawImageAt (colder, 0, 80 * row);
        g.drawImageAt (brighter, 0, 80 * row + 40);
        ++row;
    }
    orlune::test::ui::writeToGallery (gallery, "header-long-name.png");
}
