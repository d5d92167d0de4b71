/*
 * Checks the waveform display at three levels: the geometry of its static path helpers, the pixels
 * painted for known and unknown wave numbers, and the palette left after theme materials are
 * applied. The geometry needs no component, while the other tests set a display's state and read
 * back an image or its palette.
 */
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/widgets/VaWaveformDisplay.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::paintToImage;
using orlune::test::ui::pixelMatches;

// Wider than tall on purpose for the radius check: the shorter side gives 24.3, while the width
// would give 100 x 0.5 x 0.81 = 40.5.
const juce::Rectangle<float> display100x60 (0.0f, 0.0f, 100.0f, 60.0f);

TEST (VaWaveformDisplay, GlyphSitsInsideTheHexagonAtAThirdOfItsRadius)
{
    // r = 60 x 0.5 x 0.81 = 24.3, a = 0.35 r = 8.505.
    const auto hexagon = VaWaveformDisplay::hexagonFor (display100x60).getBounds();
    EXPECT_NEAR (hexagon.getX(), 50.0f - 24.3f, 1e-4f);
    EXPECT_NEAR (hexagon.getRight(), 50.0f + 24.3f, 1e-4f);

    const auto square = VaWaveformDisplay::glyphFor (1, display100x60).getBounds();
    EXPECT_NEAR (square.getX(), 41.495f, 1e-4f);
    EXPECT_NEAR (square.getRight(), 58.505f, 1e-4f);
    EXPECT_NEAR (square.getY(), 30.0f - 8.505f, 1e-4f);
    EXPECT_NEAR (square.getBottom(), 30.0f + 8.505f, 1e-4f);

    const auto saw = VaWaveformDisplay::glyphFor (0, display100x60).getBounds(); // points right
    EXPECT_NEAR (saw.getRight(), 58.505f, 1e-4f);
    // Not symmetrical about the centre: the left edge is only half of a away, at 50 - 4.2525 =
    // 45.7475.
    EXPECT_NEAR (saw.getX(), 50.0f - 0.5f * 8.505f, 1e-4f);

    // 4 is just past the last glyph and -1 just before the first; such numbers must give an empty
    // path, neither wrapped nor clamped.
    for (const int wave : {4, -1, 1000})
        EXPECT_TRUE (VaWaveformDisplay::glyphFor (wave, display100x60).isEmpty()) << wave;
}

TEST (VaWaveformDisplay, UnknownWavesShowOnlyTheScreenAndItsOutline)
{
    VaWaveformDisplay display;
    display.setSize (100, 60);
    const auto screen = display.palette.screen;
    // Lies within the hexagon yet encloses the glyph's 41.495 to 58.505 by 21.495 to 38.505, so
    // any pixel here that is not the screen colour belongs to a glyph.
    const juce::Rectangle<int> middle (36, 18, 28, 24);
    for (const int wave : {0, 1, 2, 3, 4, -1})
    {
        SCOPED_TRACE (wave);
        display.wave = wave;
        const auto image = paintToImage (display);
        const bool hasGlyph = wave >= 0 && wave <= 3;
        EXPECT_EQ (countPixelsDifferingFrom (image, middle, screen, 0) > 0, hasGlyph);
        EXPECT_TRUE (pixelMatches (image, 30, 30, screen));                        // inside the hexagon
        EXPECT_TRUE (pixelMatches (image, 5, 5, juce::Colours::transparentBlack)); // outside it
        EXPECT_GT (image.getPixelAt (26, 30).getAlpha(), 0);                       // the outline at the left corner
    }
}

TEST (VaWaveformDisplay, OnlyTheLightThemeRecoloursAndAnyOtherRestoresTheDarkPalette)
{
    const auto dark = VaWaveformDisplay::legacyDarkPalette();
    // Literal values pin the palette itself; the later comparisons with dark only show that two
    // palettes agree.
    EXPECT_EQ (dark.waveHighlight, Colour (0xCCE4A471u));
    EXPECT_EQ (dark.screen, Colour (0xFF1B1D34u));
    EXPECT_EQ (dark.waveGlow, Colour (0x8020A0E0u));

    VaWaveformDisplay display;
    EXPECT_EQ (display.palette, dark);

    const auto light = buildMaterialsForDescriptor (registry().at (8));
    // Stops the test if this row is not a light theme, since the expected colours below apply only
    // to one.
    ASSERT_EQ (light.shell.tone, 1);
    display.applyThemeMaterials (light);
    const auto& visuals = light.oscillatorVisuals;
    EXPECT_EQ (display.palette.waveCore, visuals.analogTrace);
    EXPECT_EQ (display.palette.waveHighlight, visuals.analogTrace.brighter (0.34f).withAlpha ((juce::uint8)0xD6));
    EXPECT_EQ (display.palette.waveGlow, visuals.analogTraceAlt.withAlpha ((juce::uint8)0x80));
    EXPECT_EQ (display.palette.screen, light.display.screen);
    EXPECT_EQ (display.palette.frame, light.display.screenRim.interpolatedWith (visuals.analogTrace, 0.38f));

    for (const size_t row : {0u, 4u})
    {
        // The light palette goes on first in each round, so a match afterwards shows that dark was
        // restored and not merely left in place.
        display.applyThemeMaterials (light);
        display.applyThemeMaterials (buildMaterialsForDescriptor (registry().at (row)));
        EXPECT_EQ (display.palette, dark) << row;
    }
}
} // namespace
