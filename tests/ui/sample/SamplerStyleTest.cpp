/*
 * Checks the sampler drawing helpers in three ways: by the palette values they hold, by comparing
 * painted images, and by inspecting recorded fills. The palette is shared static state:
 * syncFromComponent fills it, and material() and lightShell() read it until the next sync. So a
 * test that depends on palette colours syncs from a component first, rather than inheriting what
 * an earlier test left. The texture test passes its own colour and compares whole images instead.
 */
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/sample/SamplerStyle.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace sampler_style_test
{
// The palette follows the nearest themed look-and-feel up the parents; without one it is the
// first registry row's dark set.
TEST (SamplerStyle, SyncCopiesThePaletteOfTheNearestThemedLookAndFeel)
{
    juce::Component parent, child;
    parent.addChildComponent (child);

    // Neither component has a look-and-feel of its own yet, so this sync takes the fallback
    // palette.
    SamplerStyle::syncFromComponent (child);
    {
        const auto& m = SamplerStyle::material();
        EXPECT_FALSE (SamplerStyle::lightShell());
        EXPECT_EQ (m.warmAccent, juce::Colour (0xFFD16D14u));
        EXPECT_EQ (m.coolAccent, juce::Colour (0xFF23B8E3u));
        EXPECT_EQ (m.warning, juce::Colour (0xFFFFB547u));
        EXPECT_EQ (m.danger, juce::Colour (0xFFD65B66u));
        EXPECT_EQ (m.lightBackdropTop, juce::Colour (0xFF010204u));
        EXPECT_FLOAT_EQ (m.hexTextureStrength, 1.0f);
    }

    CustomLookAndFeel themed;
    struct Case
    {
        std::size_t row;
        bool light;
        juce::uint32 backdropTop, waveStroke;
        float hexStrength;
    };
    // The light row sits between two dark ones, so the shell flag and the 0.45 texture strength
    // must be set and then set back. Row 0 expects the same values as the fallback above.
    for (const auto& c : {Case{4, false, 0xFF03060Au, 0xFF23B8E3u, 1.0f}, Case{8, true, 0xFFEEE7DDu, 0xFFC8102Eu, 0.45f},
                          Case{0, false, 0xFF010204u, 0xFF23B8E3u, 1.0f}})
    {
        SCOPED_TRACE (registry()[c.row].key);
        themed.loadTheme (registry()[c.row]);
        parent.setLookAndFeel (&themed);
        // The theme is set on the parent but synced from the child, so the lookup has to climb.
        // Loading a theme is followed by a sync each time, before the palette is read.
        SamplerStyle::syncFromComponent (child);
        const auto& m = SamplerStyle::material();
        EXPECT_EQ (SamplerStyle::lightShell(), c.light);
        EXPECT_EQ (m.lightBackdropTop, juce::Colour (c.backdropTop));
        EXPECT_EQ (m.waveStroke, juce::Colour (c.waveStroke));
        EXPECT_FLOAT_EQ (m.hexTextureStrength, c.hexStrength);
    }

    // Taking the look-and-feel away falls back to the first row again.
    themed.loadTheme (registry()[8]);
    // Goes to the light row first: the loop ended on row 0, whose values equal the fallback, so
    // falling back from there would prove nothing.
    SamplerStyle::syncFromComponent (child);
    ASSERT_TRUE (SamplerStyle::lightShell());
    // This also detaches the look-and-feel before it is destroyed; being declared after the
    // components, it goes first.
    parent.setLookAndFeel (nullptr);
    SamplerStyle::syncFromComponent (child);
    EXPECT_FALSE (SamplerStyle::lightShell());
    EXPECT_EQ (SamplerStyle::material().waveStroke, juce::Colour (0xFF23B8E3u));
}

TEST (SamplerStyle, HexTextureClampsItsCellAndStrengthAndSkipsEmptyAreas)
{
    // The cell stays within 8 to 24: 2 rises to 8, 100 drops to 24, and 16 passes unchanged.
    EXPECT_FLOAT_EQ (SamplerStyle::hexCellSize (2.0f), 8.0f);
    EXPECT_FLOAT_EQ (SamplerStyle::hexCellSize (100.0f), 24.0f);
    EXPECT_FLOAT_EQ (SamplerStyle::hexCellSize (16.0f), 16.0f);

    const auto paint = [] (juce::Rectangle<float> area, float strength, float cell)
    {
        auto image = orlune::test::ui::blankImage (120, 80);
        juce::Graphics g (image);
        SamplerStyle::drawSilkGrainHexTexture (g, area, juce::Colours::red, strength, cell);
        return image;
    };
    const juce::Rectangle<float> area (10.0f, 10.0f, 100.0f, 60.0f);
    EXPECT_TRUE (orlune::test::ui::sameImages (paint (area, 3.0f, 16.0f), paint (area, 1.0f, 16.0f)));
    EXPECT_TRUE (orlune::test::ui::sameImages (paint (area, 1.0f, 2.0f), paint (area, 1.0f, 8.0f)));
    // Without this, the two equalities above would also hold for a texture that ignored its
    // strength.
    EXPECT_FALSE (orlune::test::ui::sameImages (paint (area, 0.5f, 16.0f), paint (area, 1.0f, 16.0f)));

    const auto blank = orlune::test::ui::blankImage (120, 80);
    for (const auto& empty : {juce::Rectangle<float> (10.0f, 10.0f, 0.0f, 60.0f),
                              juce::Rectangle<float> (10.0f, 10.0f, 100.0f, -4.0f)})
        EXPECT_TRUE (orlune::test::ui::sameImages (paint (empty, 1.0f, 16.0f), blank));
    EXPECT_TRUE (orlune::test::ui::sameImages (paint (area, 0.0f, 16.0f), blank));

    // Nothing lands outside the area.
    const auto drawn = paint (area, 1.0f, 16.0f);
    // Looks at rows 0 to 8 above the area, which starts at row 10. The count below then makes sure
    // that something was drawn at all.
    EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (drawn, {0, 0, 120, 9}, juce::Colours::transparentBlack, 0), 0);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (drawn, {10, 10, 100, 60}, juce::Colours::transparentBlack, 0),
               500);
}

TEST (SamplerStyle, CommandTileChamfersAndDimsWhenDisabled)
{
    const juce::Rectangle<float> tile (0.0f, 0.0f, 200.0f, 20.0f);
    EXPECT_FLOAT_EQ (SamplerStyle::commandTileChamfer (tile, 5.0f), 5.0f);
    // The cap depends on which side is short: a height of 20 gives 9, a width of 20 gives 5.
    EXPECT_FLOAT_EQ (SamplerStyle::commandTileChamfer (tile, 30.0f), 9.0f);
    EXPECT_FLOAT_EQ (SamplerStyle::commandTileChamfer ({0.0f, 0.0f, 20.0f, 200.0f}, 30.0f), 5.0f);

    juce::Component plain;
    SamplerStyle::syncFromComponent (plain);
    const auto fillsOf = [] (bool enabled)
    {
        return orlune::test::ui::recordFills (220, 40, [enabled] (juce::Graphics& g)
        {
            SamplerStyle::drawCommandTile (g, {10.0f, 10.0f, 200.0f, 20.0f}, juce::Colour (0xFFD16D14u), true, true,
                                           false, enabled, 5.0f);
        });
    };
    const auto enabled = fillsOf (true);
    const auto disabled = fillsOf (false);
    // The fills are compared by index, so unequal counts must stop the test before the loop reads
    // past the shorter list.
    ASSERT_EQ (enabled.size(), disabled.size());
    ASSERT_GE (enabled.size(), 7u);
    for (std::size_t i = 0; i < enabled.size(); ++i)
    {
        SCOPED_TRACE (i);
        // Expects a solid or gradient fill; an image fill has no gradient to read.
        const auto alphaOf = [] (const orlune::test::ui::RecordedFill& fill, int stop)
        {
            return fill.fill.isColour() ? (float)fill.fill.colour.getAlpha()
                                        : (float)fill.fill.gradient->getColour (stop).getAlpha();
        };
        const int stops = enabled[i].fill.isColour() ? 1 : enabled[i].fill.gradient->getNumColours();
        // Alphas are whole steps of 255, hence the tolerance of one: 255 becomes 86.7, and 86 or
        // 87 both pass.
        for (int stop = 0; stop < stops; ++stop)
            EXPECT_NEAR (alphaOf (disabled[i], stop), 0.34f * alphaOf (enabled[i], stop), 1.0f);
    }
}

// An inactive chip keeps its accent strip, at 0.62 x 0.48.
TEST (SamplerStyle, InactiveStatusChipKeepsADimAccentStrip)
{
    juce::Component plain;
    SamplerStyle::syncFromComponent (plain);
    const juce::Colour accent (0xFF23B8E3u);
    const auto fills = orlune::test::ui::recordFills (100, 30, [accent] (juce::Graphics& g)
    { SamplerStyle::drawStatusChip (g, {5.0f, 5.0f, 80.0f, 16.0f}, "loaded", accent, false); });
    const auto strip = OrluneUI::withAlphaAmount (accent, 0.62f * 0.48f);
    bool sawStrip = false;
    // One matching fill is enough, so the chip's other fills may change in number or order.
    for (const auto& fill : fills)
        sawStrip = sawStrip || fill.isColour (strip);
    EXPECT_TRUE (sawStrip);
}
} // namespace sampler_style_test
