/*
 * Checks the colours, fonts and button drawing of the browser's look-and-feel without opening a
 * browser. Theme materials are turned into a palette, applying them to a look makes that palette
 * the active one, and drawing code reads the active palette. That palette is shared state: it
 * depends on which looks are alive and which was themed last, so the tests keep their looks in
 * tight scopes. Button roles are stored in the button's properties, and the look picks font and
 * drawing from them. Drawing is tested on small blank images, where a pixel's alpha shows exactly
 * what was painted.
 */
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/presets/BrowserButtonRole.h"
#include "ui/presets/BrowserLookAndFeel.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Flattens a palette into sixteen ARGB values in a fixed order, so that two palettes compare with
// a single ==. The isMaterialTheme flag is not among them and has to be checked separately.
std::vector<juce::uint32> browserLookColoursOf (const orlune::BrowserPalette& p)
{
    return { p.backdrop.getARGB(),    p.panelFill.getARGB(),    p.panelOutline.getARGB(), p.accent.getARGB(),
             p.accentSoft.getARGB(),  p.textPrimary.getARGB(),  p.textSecondary.getARGB(), p.fieldOutline.getARGB(),
             p.shadow.getARGB(),      p.cardFill.getARGB(),     p.cardOutline.getARGB(),  p.inputFill.getARGB(),
             p.hairline.getARGB(),    p.highlight.getARGB(),    p.highlightSoft.getARGB(), p.textMuted.getARGB() };
}

// The largest alpha in the image.
int browserLookMaxAlpha (const juce::Image& image)
{
    // Starting from 0 means a blank image gives 0, so a single painted pixel anywhere is enough to
    // raise the result.
    int most = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            most = juce::jmax (most, (int) image.getPixelAt (x, y).getAlpha());
    return most;
}
} // namespace

// The palette a browser was themed with is active while that browser lives and goes with it:
// the browser themed last among the live ones paints, and once every one has gone the legacy
// palette stands again, whatever a closed browser wore.
TEST (BrowserLook, ThePaletteOfAClosedBrowserGoesWithIt)
{
    // Colours are kept as plain values, so later changes to the active palette cannot alter what
    // is compared against.
    const auto legacy = browserLookColoursOf (orlune::makeLegacyDarkBrowserPalette());
    OrluneUI::ThemeMaterials toned, other;
    // Both need a tone of 1, as materials without it yield the legacy palette; the different
    // accent then tells the two apart.
    toned.shell.tone = 1;
    other.shell.tone = 1;
    other.control.accent = juce::Colour (0xff00ff80);
    const auto tonedColours = browserLookColoursOf (orlune::makeBrowserPalette (toned));
    const auto otherColours = browserLookColoursOf (orlune::makeBrowserPalette (other));
    {
        // Held by pointer so that it can be closed before the second look, which the order of
        // scopes alone would not allow.
        auto first = std::make_unique<orlune::BrowserLookAndFeel>();
        first->applyMaterials (toned);
        EXPECT_EQ (browserLookColoursOf (orlune::activeBrowserPalette()), tonedColours);
        {
            orlune::BrowserLookAndFeel second;
            second.applyMaterials (other);
            EXPECT_EQ (browserLookColoursOf (orlune::activeBrowserPalette()), otherColours);
            // Theming the first look again moves it back to the front although the second was
            // created later.
            first->applyMaterials (toned);
            EXPECT_EQ (browserLookColoursOf (orlune::activeBrowserPalette()), tonedColours) << "themed last";
            // Closing the look in front must uncover the second one's palette, not the legacy one,
            // because the second is still alive.
            first.reset();
            EXPECT_EQ (browserLookColoursOf (orlune::activeBrowserPalette()), otherColours) << "the one left";
        }
        EXPECT_EQ (browserLookColoursOf (orlune::activeBrowserPalette()), legacy) << "no browser left";
    }

    // A palette written with no browser open goes with the next browser to close.
    orlune::activeBrowserPalette() = orlune::makeBrowserPalette (toned);
    {
        // Creating and destroying a look that is never themed by the test is enough to bring the
        // legacy palette back.
        orlune::BrowserLookAndFeel look;
    }
    EXPECT_EQ (browserLookColoursOf (orlune::activeBrowserPalette()), legacy);
}

TEST (BrowserLook, TheLegacyPaletteStandsUntilAThemeCarriesBrowserColours)
{
    const auto legacy = orlune::makeLegacyDarkBrowserPalette();
    EXPECT_EQ (legacy.backdrop.getARGB(), 0xa8000000u);
    EXPECT_EQ (legacy.panelFill.getARGB(), 0xfb0a1016u);
    EXPECT_EQ (legacy.accent.getARGB(), 0xff3fc6f2u);
    EXPECT_EQ (legacy.highlight.getARGB(), 0xffff8c1au);
    EXPECT_EQ (legacy.textMuted.getARGB(), 0xff8a96a2u); // raised to read on the card
    EXPECT_FALSE (legacy.isMaterialTheme);

    // A look-and-feel starts on the fallback theme, which carries no browser colours.
    orlune::BrowserLookAndFeel look;
    EXPECT_EQ (browserLookColoursOf (orlune::activeBrowserPalette()), browserLookColoursOf (legacy));
    EXPECT_FALSE (orlune::activeBrowserPalette().isMaterialTheme);

    OrluneUI::ThemeMaterials materials;
    // Default materials have no tone set, so they give the legacy colours unchanged.
    EXPECT_EQ (browserLookColoursOf (orlune::makeBrowserPalette (materials)), browserLookColoursOf (legacy));

    // The tone alone switches to themed colours; the values below come from the materials'
    // defaults.
    materials.shell.tone = 1;
    const auto toned = orlune::makeBrowserPalette (materials);
    EXPECT_TRUE (toned.isMaterialTheme);
    EXPECT_EQ (toned.backdrop.getARGB(), 0xc212141au);
    EXPECT_EQ (toned.panelFill.getARGB(), 0xfb1b1f27u);
    EXPECT_EQ (toned.cardFill.getARGB(), 0xfb1a1e26u);
    EXPECT_EQ (toned.inputFill.getARGB(), 0xff2f333au);
    EXPECT_EQ (toned.accent.getARGB(), 0xffd86a00u);
    EXPECT_EQ (toned.highlight, toned.accent) << "a themed highlight follows the accent";
    // The soft highlight is the accent's colour with its alpha replaced by 0x1f: ffd86a00 becomes
    // 1fd86a00.
    EXPECT_EQ (toned.highlightSoft.getARGB(), 0x1fd86a00u);
    EXPECT_EQ (toned.textPrimary.getARGB(), 0xffc0c0c0u) << "the display text colour";

    // A clear display text falls back to the control's value text.
    materials.forge.groupText = juce::Colours::transparentBlack;
    // A fully transparent colour counts as not set, which prevents invisible text.
    EXPECT_EQ (orlune::makeBrowserPalette (materials).textPrimary, materials.control.valueText);

    // Both pairs flagged: the alternative pair wins.
    materials.forge.shell.tone = 1;
    // The first pair's tone is still 1 here, so this shows precedence and not just a fallback. The
    // backdrop takes the alternative background at alpha 0xc2: ff102030 becomes c2102030.
    materials.forge.shell.background = juce::Colour (0xff102030);
    materials.forge.control.accent = juce::Colour (0xff00ff80);
    const auto alternative = orlune::makeBrowserPalette (materials);
    EXPECT_EQ (alternative.backdrop.getARGB(), 0xc2102030u);
    EXPECT_EQ (alternative.accent.getARGB(), 0xff00ff80u);
    EXPECT_EQ (alternative.highlightSoft.getARGB(), 0x1f00ff80u);
}

TEST (BrowserLook, TheFallbackMaterialsAreTheFirstThemesBuiltOnce)
{
    const auto& first = orlune::browserFallbackThemeMaterials();
    // Comparing addresses proves that both calls return the same object, so the materials are not
    // rebuilt for each caller.
    EXPECT_EQ (&first, &orlune::browserFallbackThemeMaterials());
    EXPECT_TRUE (first == buildMaterialsForDescriptor (registry().front()));
}

TEST (BrowserLook, FontSizesFollowTheHeightOfComboBoxesAndButtons)
{
    orlune::BrowserLookAndFeel look;
    // At height 30 the size is 14.4, or 0.48 of the height. That ratio would give 9.6 for 20 and
    // 19.2 for 40, but 12 and 15 are expected, so the size is held between limits.
    for (const auto& [height, size] : { std::pair { 30, 14.4f }, { 20, 12.0f }, { 40, 15.0f } })
    {
        juce::ComboBox box;
        box.setSize (120, height);
        EXPECT_NEAR (look.getComboBoxFont (box).getHeight(), size, 0.001f) << height;
        EXPECT_EQ (look.getComboBoxFont (box).getTypefaceName(), "Rajdhani");
    }

    struct Case
    {
        bool role;
        int height;
        float size;
    };
    // Height 20 appears with and without a role, giving 11 and 14, so the role itself changes the
    // size.
    for (const auto& c : { Case { true, 20, 11.0f }, Case { true, 34, 14.5f }, Case { false, 20, 14.0f } })
    {
        juce::TextButton button ("LOAD");
        if (c.role)
            orlune::setBrowserButtonRole (button, orlune::buttonrole::solid, {});
        // The height is passed as an argument; the button itself is never given a size.
        const auto font = look.getTextButtonFont (button, c.height);
        EXPECT_NEAR (font.getHeight(), c.size, 0.001f) << c.role << " " << c.height;
        EXPECT_TRUE (font.isBold());
    }
}

TEST (BrowserLook, RolesStoreTheirOutlineOnlyWhenItShows)
{
    juce::TextButton button;
    orlune::setBrowserButtonRole (button, orlune::buttonrole::outline, juce::Colour (0xd9ff8c1a));
    EXPECT_EQ (orlune::buttonrole::of (button), "outline");
    // Compared as 64-bit because 0xd9ff8c1a is 3657403418, more than a signed 32-bit integer can
    // hold.
    EXPECT_EQ ((juce::int64) button.getProperties()[orlune::buttonrole::outlineKey()], (juce::int64) 0xd9ff8c1a);

    // The same button is used again on purpose: a transparent outline must also remove the one
    // stored by the previous role.
    orlune::setBrowserButtonRole (button, orlune::buttonrole::ghost, juce::Colours::transparentBlack);
    EXPECT_EQ (orlune::buttonrole::of (button), "ghost");
    EXPECT_FALSE (button.getProperties().contains (orlune::buttonrole::outlineKey()));
}

TEST (BrowserLook, GhostButtonsWashInTheirTextColourAndTheCloseButtonIsACross)
{
    orlune::BrowserLookAndFeel look;
    const auto& palette = orlune::activeBrowserPalette();

    juce::TextButton ghost ("EXPORT");
    ghost.setSize (80, 24);
    orlune::styleRoleButton (ghost, juce::Colours::transparentBlack, juce::Colour (0xff20c040), orlune::buttonrole::ghost, {});
    // Hovering washes at alpha 0x12, or 18, and pressing at 0x1f, or 31; the highlighted argument
    // is true in both cases.
    for (const auto& [down, alpha] : { std::pair { false, 0x12 }, { true, 0x1f } })
    {
        auto image = orlune::test::ui::blankImage (80, 24);
        juce::Graphics g (image);
        look.drawButtonBackground (g, ghost, ghost.findColour (juce::TextButton::buttonColourId), true, down);
        const auto centre = image.getPixelAt (40, 12);
        // The image starts out transparent, so the alpha at the centre is that of the wash itself.
        EXPECT_NEAR (centre.getAlpha(), alpha, 1) << down;
        // A faint pixel keeps its colour only roughly once its alpha is taken out again.
        EXPECT_LT (orlune::test::ui::colourDistance (centre, juce::Colour (0xff20c040)), 16);
        // An outline stronger than the wash would push the maximum past this limit, wherever it
        // was drawn.
        EXPECT_LE (browserLookMaxAlpha (image), alpha + 1) << "never an outline";
    }
    {
        auto image = orlune::test::ui::blankImage (80, 24);
        juce::Graphics g (image);
        look.drawButtonBackground (g, ghost, ghost.findColour (juce::TextButton::buttonColourId), false, false);
        EXPECT_EQ (browserLookMaxAlpha (image), 0) << "a ghost at rest draws nothing";
    }

    juce::TextButton close ("X");
    close.setSize (30, 30);
    // The role, not the label, decides the drawing: the caption X gives way to two drawn lines.
    orlune::setBrowserButtonRole (close, orlune::buttonrole::close, {});
    auto image = orlune::test::ui::blankImage (30, 30);
    {
        juce::Graphics g (image);
        look.drawButtonBackground (g, close, juce::Colours::transparentBlack, false, false);
        // This has to come before the text is drawn onto the same image; it also means that later
        // pixels can only belong to the cross.
        EXPECT_EQ (browserLookMaxAlpha (image), 0) << "no background at rest";
        look.drawButtonText (g, close, false, false);
    }
    // Two 1.6-pixel diagonals through the centre, 0.22 of the side out each way, and nothing else.
    for (const auto& point : { juce::Point { 15, 15 }, { 11, 11 }, { 19, 19 }, { 11, 19 }, { 19, 11 } })
    {
        // With a side of 30 the arms reach 0.22 * 30 = 6.6 from the centre at 15, so from 8.4 to
        // 21.6. Points 4 pixels out, at 11 and 19, are well inside them.
        const auto pixel = image.getPixelAt (point.x, point.y);
        EXPECT_GT (pixel.getAlpha(), 0x80) << point.toString();
        EXPECT_LT (orlune::test::ui::colourDistance (pixel, palette.textSecondary), 6) << point.toString();
    }
    // Three points lie between the arms, straight above, left of and below the centre. The points
    // (3, 3) and (26, 26) are on a diagonal but beyond the ends at 8.4 and 21.6, so arms drawn too
    // long would show there.
    for (const auto& point : { juce::Point { 15, 10 }, { 10, 15 }, { 3, 3 }, { 26, 26 }, { 15, 22 } })
        EXPECT_EQ (image.getPixelAt (point.x, point.y).getAlpha(), 0) << point.toString();
}
