/*
 * Paints the overlay layer off screen and probes the pictures for ink at chosen radii and angles,
 * next to direct checks of its dot count and onset values. Tests set the layer's public fields and
 * paint again, since a picture shows only the values of its own paint. The onset flash also lives
 * in the layer and moves on with each paint, so there the number and order of paints matter.
 */
#include "ui/panels/AdvancedOverlayLayer.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A 170 x 170 layer with every switch off; tests turn on what they look at.
struct OverlayRig
{
    OverlayRig()
    {
        layer.setSize (170, 170);
        layer.ringEnabled = false;
        layer.activity = 1.0f;
    }
    juce::Image paint() { return orlune::test::ui::paintToImage (layer); }
    // R1 in pixels as drawn: 0.46 x S x 0.88, scaled by 0.82 about the centre.
    float drawnR1() const { return 0.46f * (170.0f - 0.04f * 170.0f) * 0.88f * 0.82f; }
    // Angles run clockwise from three o'clock because y grows downwards: 90 is six o'clock, 270
    // twelve. The 3 x 3 box absorbs rounding to whole pixels.
    bool inkAt (const juce::Image& image, float radius, float degrees) const
    {
        const float a = juce::degreesToRadians (degrees);
        const auto centre = juce::Rectangle<int> (juce::roundToInt (85.0f + radius * std::cos (a)) - 1,
                                                  juce::roundToInt (85.0f + radius * std::sin (a)) - 1, 3, 3);
        return orlune::test::ui::countPixelsDifferingFrom (image, centre, juce::Colours::transparentBlack, 8) > 0;
    }
    AdvancedOverlayLayer layer;
};

// The telemetry a gallery picture shows: a playing note with FM, warp, mutate and unison.
void fillOverlayFixture (AdvancedOverlayLayer& layer, bool clockwork)
{
    layer.ringEnabled = layer.coreEnabled = layer.spiralEnabled = layer.cutoffArcEnabled = true;
    layer.constellationEnabled = layer.warpRingEnabled = layer.mutateRingEnabled = true;
    layer.swarmEnabled = layer.lfoTrailsEnabled = true;
    layer.level = 0.7f;
    layer.signedOffset = 900.0f;
    layer.cutoffHz = 2400.0f;
    layer.resonance = 0.4f;
    layer.fmAmount = 0.45f;
    layer.warpAmount = 0.6f;
    layer.mutateAmount = 0.3f;
    layer.unisonSpread = 0.8f;
    layer.unisonVoices = 7;
    layer.lfoPhases = {0.15f, 0.4f, 0.65f, 0.9f};
    layer.phase = 0.3f;
    layer.wavetablePosition = 0.35f;
    layer.activity = 1.0f;
    layer.accentColour = juce::Colour (0xFFFF8C00u).withRotatedHue (0.12f);
    layer.clockworkStyle = clockwork;
}
} // namespace

TEST (AdvancedOverlayLayerTest, ActivityGatesTheDrawingAndTooSmallLayersDrawNothing)
{
    OverlayRig rig;
    fillOverlayFixture (rig.layer, false);
    const auto whole = juce::Rectangle<int> (0, 0, 170, 170);
    // The gate lies at 0.001 itself: that value draws nothing, 0.0011 already does. The tolerance
    // of 0 lets even the faintest pixel count.
    rig.layer.activity = 0.001f;
    EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (rig.paint(), whole, juce::Colours::transparentBlack, 0), 0);
    rig.layer.activity = 0.0011f;
    const auto faint = rig.paint();
    rig.layer.activity = 1.0f;
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (rig.paint(), whole, juce::Colours::transparentBlack, 0), 0);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (faint, whole, juce::Colours::transparentBlack, 0), 0)
        << "just above the gate, at that opacity";
    for (auto [w, h] : {std::pair{100, 4}, std::pair{0, 100}})
    {
        rig.layer.setSize (w, h);
        // A layer of no width has no picture to inspect, so that size only goes through setSize.
        if (w > 0)
        {
            EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (rig.paint(), {0, 0, w, h}, juce::Colours::transparentBlack, 0), 0);
        }
    }
}

TEST (AdvancedOverlayLayerTest, ConstellationArcSpiralAndClockworkFollowTheirInputs)
{
    OverlayRig rig;
    auto& layer = rig.layer;
    // The counts fit 4 + 60 x the amount's size, capped at 1: 0.5 gives 34, and -3 counts as 1 and
    // gives 64.
    for (auto [fm, dots] : {std::pair{0.0f, 4}, std::pair{0.5f, 34}, std::pair{1.0f, 64}, std::pair{-3.0f, 64}})
    {
        layer.fmAmount = fm;
        EXPECT_EQ (layer.constellationDotCount(), dots) << fm;
    }

    // 632 Hz: about half a circle clockwise from nine o'clock, over twelve.
    layer.cutoffArcEnabled = true;
    // The scale is logarithmic: 632 is 31.6 times 20, half of the three decades up to 20000. The
    // arc thus ends near three o'clock, with 340 degrees inside it and 30 beyond.
    layer.cutoffHz = 632.0f;
    auto image = rig.paint();
    const float arc = 0.98f * rig.drawnR1();
    EXPECT_TRUE (rig.inkAt (image, arc, 180.0f));
    EXPECT_TRUE (rig.inkAt (image, arc, 270.0f)) << "twelve o'clock";
    EXPECT_TRUE (rig.inkAt (image, arc, 340.0f));
    EXPECT_FALSE (rig.inkAt (image, arc, 90.0f)) << "six o'clock stays dark";
    EXPECT_FALSE (rig.inkAt (image, arc, 30.0f));
    layer.cutoffHz = 20.0f;
    EXPECT_FALSE (rig.inkAt (rig.paint(), arc, 270.0f)) << "20 Hz draws nothing";
    // Off again, so that the next probes can only meet the spiral and its pointer.
    layer.cutoffArcEnabled = false;

    // An offset of 3000 turns the spiral and its pointer by 120 degrees; 5 shows no pointer.
    layer.spiralEnabled = true;
    layer.signedOffset = 3000.0f;
    image = rig.paint();
    // About 44.9 pixels from the centre, as drawnR1 is about 54.2.
    const float pointer = 0.9f * 0.92f * rig.drawnR1();
    EXPECT_TRUE (rig.inkAt (image, pointer, 120.0f));
    EXPECT_FALSE (rig.inkAt (image, pointer, 0.0f));
    layer.signedOffset = 5.0f;
    EXPECT_FALSE (rig.inkAt (rig.paint(), pointer, 1.43f)) << "no pointer";
    layer.spiralEnabled = false;

    // The clockwork style draws the ring alone when nothing else is on, and never the arc.
    layer.ringEnabled = true;
    layer.clockworkStyle = true;
    image = rig.paint();
    EXPECT_FALSE (rig.inkAt (image, 0.8f * rig.drawnR1(), 7.5f)) << "no gear";
    // The arc's switch counts as something else being on, so the gear appears even with the ring
    // off. At 20000 Hz the arc would reach six o'clock, which makes the dark probe there telling.
    layer.cutoffArcEnabled = true;
    layer.cutoffHz = 20000.0f;
    layer.ringEnabled = false;
    image = rig.paint();
    EXPECT_TRUE (rig.inkAt (image, 0.8f * rig.drawnR1(), 0.0f)) << "the gear";
    EXPECT_FALSE (rig.inkAt (image, arc, 90.0f)) << "no arc in the clockwork";
}

TEST (AdvancedOverlayLayerTest, LevelStepStartsAnOnsetRingThatFadesOverTwelvePaints)
{
    OverlayRig rig;
    auto& layer = rig.layer;
    layer.coreEnabled = true;
    layer.level = 0.2f;
    // Gives the layer a level to compare with; the step from 0.2 to 0.3 is then seen by the next
    // paint.
    rig.paint();
    layer.level = 0.3f;
    rig.paint();
    // The paint that starts the flash also takes the first 0.08 off it. The radius fits 0.4 + 0.45
    // x (1 - flash), here 0.4 + 0.036.
    EXPECT_FLOAT_EQ (layer.onsetFlash, 0.92f);
    EXPECT_NEAR (layer.onsetRingRadius(), 0.436f, 1e-5f);
    int shown = 1;
    float radius = layer.onsetRingRadius();
    // The level stays at 0.3, so no new onset starts. After twelve paints the flash is 1 - 12 x
    // 0.08 = 0.04, with radius 0.4 + 0.45 x 0.96 = 0.832; the thirteenth ends it. The spare paints
    // show that it stays out.
    for (int paint = 0; paint < 20; ++paint)
    {
        rig.paint();
        if (layer.onsetFlash > 0.001f)
        {
            ++shown;
            radius = layer.onsetRingRadius();
        }
    }
    EXPECT_EQ (shown, 12);
    EXPECT_NEAR (radius, 0.832f, 1e-4f);
}

TEST (AdvancedOverlayLayerTest, GalleryHeadUpAndClockworkStyles)
{
    for (int mode : {1, 2})
    {
        // A new layer for each style, so no onset state carries over from the other picture.
        OverlayRig rig;
        fillOverlayFixture (rig.layer, mode == 2);
        juce::Image sheet (juce::Image::ARGB, 170, 170, true);
        {
            // The inner scope ends the drawing context before the sheet is written and read.
            juce::Graphics g (sheet);
            g.fillAll (juce::Colour (0xFF0D0E12u));
            g.drawImageAt (rig.paint(), 0, 0);
        }
        orlune::test::ui::writeToGallery (sheet, "osc-overlay-" + juce::String (mode) + ".png");
        // A loose check on the middle 90 x 90 pixels: the tolerance of 30 leaves out marks that
        // barely differ from the backdrop.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (sheet, {40, 40, 90, 90}, juce::Colour (0xFF0D0E12u), 30), 100);
    }
}
