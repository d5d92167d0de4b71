/*
 * Steps a compass picture by hand and checks what it draws. Tests push a telemetry record and a
 * waveform, fire the animation timer's callback a set number of times, then read the render state,
 * the painted pixels or the recorded fills. Fills are told apart by exact colour and alpha, so the
 * colours repeated here must match those the picture paints with. The expected counts belong to
 * exact tick numbers, since the picture eases and fades by tick.
 */
#include "ui/panels/visualizers/AlienCompassViz.h"

#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/panels/visualizers/ClassicVisualizerFixture.h"

#include <gtest/gtest.h>

namespace
{
// The compass is declared before the window that shows it, so it exists when the window takes a
// reference to it and is destroyed after the window.
struct ShownCompass
{
    AlienCompassViz compass;
    orlune::test::classicviz::ShownPicture shown{compass};

    // The record is pushed once, before the first tick, so a run of several ticks works from a
    // single push. Consecutive runs continue from the state the last one left.
    void run (const ORLUNE::Visualization::VisualizerTelemetry& t, int ticks,
              const juce::AudioBuffer<float>& wave = orlune::test::classicviz::sawCycle())
    {
        compass.pushTelemetry (t, wave);
        for (int i = 0; i < ticks; ++i)
            compass.getAnimationTimer().timerCallback();
    }

    std::vector<orlune::test::ui::RecordedFill> fills() { return orlune::test::classicviz::recordPaint (compass); }

    int fillsInColour (juce::Colour colour) { return orlune::test::classicviz::fillsInColour (fills(), colour); }
};

TEST (AlienCompassViz, NothingUntilAWaveformThenTheWholePictureInItsHexagon)
{
    ShownCompass s;
    // A buffer of one sample does not count as a waveform: even 20 ticks with a busy record leave
    // the picture absent.
    s.run (orlune::test::classicviz::busyRecord(), 20, juce::AudioBuffer<float> (1, 1));
    EXPECT_EQ (s.compass.getRenderState().presence, 0.0f);
    EXPECT_EQ (orlune::test::classicviz::inkPixels (orlune::test::ui::paintToImage (s.compass)), 0);

    s.run (orlune::test::classicviz::busyRecord(), 1);
    // Presence eases in from 0, and the first tick with a real waveform brings it to 0.15.
    EXPECT_FLOAT_EQ (s.compass.getRenderState().presence, 0.15f);
    const auto image = orlune::test::ui::paintToImage (s.compass);
    EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 85, 30, juce::Colour (0xFF050607u), 40)); // the screen fill
    EXPECT_GT (orlune::test::classicviz::inkPixels (image), 15000);
    EXPECT_EQ (orlune::test::classicviz::inkOutsideHexagon (image, 81.6f, true), 0);
}

TEST (AlienCompassViz, TheTickRingThickensWithFm)
{
    ShownCompass s;
    const auto tick = juce::Colour (0xFF00E5FFu).withAlpha ((juce::uint8)0x66);
    s.run ({}, 3);
    EXPECT_EQ (s.fillsInColour (tick), 12);
    auto t = ORLUNE::Visualization::VisualizerTelemetry{};
    t.fmAmount = -1.0f;
    // The amount is negative, so its size must be what counts. After 200 ticks the smoothed value
    // is still just under 1, and a sum just under 60 is cut down to 59.
    s.run (t, 200);
    EXPECT_EQ (s.fillsInColour (tick), 59); // 12 + 48 x fmSmooth, which nears 1
}

TEST (AlienCompassViz, ATransientSwingsTheNeedleWhichFadesOverTicks)
{
    ShownCompass s;
    const auto A = juce::Colour (0xFF00E5FFu);
    const auto B = juce::Colour (0xFFFF0055u);
    const auto needleParts = [&]
    {
        int square = 0, needle = 0;
        for (const auto& fill : s.fills())
        {
            // The tip square is matched as the opaque first colour. The needle fades, so it is
            // matched by red, green and blue whatever its alpha.
            square += fill.isColour (A) ? 1 : 0;
            // The needle and the cutoff circle's ghost (alpha 0x66) are the second colour's.
            needle += orlune::test::classicviz::hasRgbOf (fill, B) && fill.fill.colour.getAlpha() != 0x66;
        }
        return std::pair (square, needle);
    };
    s.run ({}, 1);
    EXPECT_EQ (needleParts(), std::pair (0, 0));

    auto t = ORLUNE::Visualization::VisualizerTelemetry{};
    t.transient = 1.0f;
    s.run (t, 1);
    EXPECT_EQ (s.compass.getRenderState().tension, 1.0f);
    EXPECT_EQ (needleParts(), std::pair (4, 1)); // the tip square's four sides and the needle

    // Counted from the transient's tick, the square is still there 8 ticks later and gone at the
    // 9th. The needle lasts through tick 9 + 33 = 42 and is gone at the 43rd.
    s.run ({}, 8);
    EXPECT_EQ (needleParts().first, 4);
    s.run ({}, 1);
    EXPECT_EQ (needleParts(), std::pair (0, 1));
    s.run ({}, 33);
    EXPECT_EQ (needleParts().second, 1);
    s.run ({}, 1);
    EXPECT_EQ (needleParts(), std::pair (0, 0));
}

TEST (AlienCompassViz, TheCutoffCircleSpansATenthToNineTenthsOfTheRadius)
{
    // This is 95.2 px, so the circle runs from 9.52 to 85.68 px. The largest one is wider than the
    // 170 px picture, which is why its size is read from the recorded bounds and not from pixels.
    const float R = 0.56f * 170.0f;
    struct Case
    {
        float cutoffHz, radius;
    };
    // Zero lands on the same radius as 20 Hz, and 96 kHz and infinity on the same radius as 20
    // kHz: values beyond the range are held at its ends.
    for (const auto c : {Case{0.0f, 0.1f * R}, Case{20.0f, 0.1f * R}, Case{20000.0f, 0.9f * R},
                         Case{96000.0f, 0.9f * R}, Case{std::numeric_limits<float>::infinity(), 0.9f * R}})
    {
        // A new compass for each case, so no radius carries over from the one before.
        ShownCompass s;
        auto t = ORLUNE::Visualization::VisualizerTelemetry{};
        t.cutoffHz = c.cutoffHz;
        s.run (t, 1);
        juce::Rectangle<float> circle;
        for (const auto& fill : s.fills())
            if (fill.isColour (juce::Colour (0xFF00E5FFu).withAlpha ((juce::uint8)0x99)))
                circle = fill.bounds;
        EXPECT_NEAR (circle.getWidth() / 2.0f, c.radius + 0.75f, 0.2f) << c.cutoffHz; // half the 1.5 px stroke
    }
}

TEST (AlienCompassViz, GlyphRowsKeepTheirBlocksFromFrameToFrame)
{
    ShownCompass s;
    const float R = 0.56f * 170.0f;
    // The corner of the first block, at about (46.92, 13.6).
    const juce::Point<float> rowStart (85.0f - 0.4f * R, 85.0f - 0.75f * R);
    for (int frame = 0; frame < 3; ++frame)
    {
        // Seven ticks between looks move the animation on, while the block must keep its place and
        // size.
        s.run ({}, 7);
        bool found = false;
        for (const auto& fill : s.fills())
            if (fill.bounds.getPosition().getDistanceFrom (rowStart) < 1e-3f)
            {
                found = true;
                EXPECT_NEAR (fill.bounds.getWidth(), 13.2962f, 1e-3f);
                EXPECT_NEAR (fill.bounds.getHeight(), 6.5606f, 1e-3f);
                // Only the first fill that starts at this corner is measured.
                break;
            }
        EXPECT_TRUE (found) << frame;
    }
}

TEST (AlienCompassViz, ThemesColourItAndTheDefaultLookComesBack)
{
    AlienCompassViz compass;
    EXPECT_EQ (compass.getBackground(), juce::Colour::fromString ("#ff050607"));
    EXPECT_EQ (compass.getColourA(), juce::Colour::fromString ("#ff00E5FF"));
    EXPECT_EQ (compass.getColourB(), juce::Colour::fromString ("#ffFF0055"));

    const auto light = buildMaterialsForDescriptor (*ThemeManager::findThemeByKey ("orlune.paper_lantern"));
    ASSERT_EQ (light.shell.tone, 1);
    compass.applyThemeMaterials (light);
    EXPECT_EQ (compass.getColourA(), light.fxDisplays.signalBlue);
    EXPECT_EQ (compass.getColourB(), light.fxDisplays.signalBlueBright);
    const auto& d = light.display;
    // The bottom tint moved 38% towards the top one, then 3.5% towards the trace colour.
    EXPECT_EQ (compass.getBackground(),
               d.screenTintBottom.interpolatedWith (d.screenTintTop, 0.38f).interpolatedWith (d.trace, 0.035f));

    // Materials as constructed stand for the default look, so applying them must undo the light
    // theme.
    compass.applyThemeMaterials (OrluneUI::ThemeMaterials{});
    EXPECT_EQ (compass.getColourA(), juce::Colour::fromString ("#ff00E5FF"));
    EXPECT_EQ (compass.getBackground(), juce::Colour::fromString ("#ff050607"));
}
TEST (AlienCompassViz, HiddenItFreezes)
{
    ShownCompass s;
    s.run ({}, 2);
    const auto before = s.compass.getRenderState();
    s.compass.setVisible (false);
    // The callback is called directly, so the compass itself has to ignore ticks while hidden. The
    // busy record carries a transient of 1, which would raise the tension if a tick got through.
    s.run (orlune::test::classicviz::busyRecord(), 5);
    const auto after = s.compass.getRenderState();
    EXPECT_EQ (after.time, before.time);
    EXPECT_EQ (after.phase, before.phase);
    EXPECT_EQ (after.tension, before.tension);
}
} // namespace
