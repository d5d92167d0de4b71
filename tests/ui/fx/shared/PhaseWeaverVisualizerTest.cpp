/*
 * Checks the picture that turns stereo blocks into fading trails, first as data and then as
 * pixels. Generated sines go through the static conversion or are pushed into the ring, and the
 * resulting paths, counts and activity are compared with known values. For painting, a plain
 * reference draws the same trails stroke by stroke, and the two images may differ only by
 * rounding. The fade moves only when a test calls it, so the light level at the time of painting
 * is known.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/shared/PhaseWeaverVisualizer.h"
#include "ui/fx/shared/RackColours.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Left and right sines of `cycles` over the block, the right a quarter turn on; `leftGain` 0
// silences the left.
juce::AudioBuffer<float> weaverBlock (int channels, int samples, float leftGain = 0.8f, float cycles = 3.0f)
{
    juce::AudioBuffer<float> block (channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        // A whole number of cycles closes the figure; the drawing test also passes fractions so
        // that its trails differ in shape.
        const float t = juce::MathConstants<float>::twoPi * cycles * (float)i / (float)samples;
        block.setSample (0, i, leftGain * std::sin (t));
        if (channels > 1)
            block.setSample (1, i, 0.5f * std::cos (t));
    }
    return block;
}

std::vector<juce::Point<float>> weaverPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        points.emplace_back (it.x1, it.y1);
    return points;
}
} // namespace

TEST (PhaseWeaverVisualizer, BlocksBecomeTrailsOfBoundedLength)
{
    using W = Zuzorudiv::PhaseWeaverVisualizer;
    struct Case
    {
        int channels, samples, pointsPerTrail;
        size_t points;
    };
    // The step between samples is a whole number rounded down: 1024 samples at the fine setting
    // use a step of 2 and give 512 points, but 1023 use a step of 1 and keep 1023. A trail can
    // therefore hold almost twice the nominal number of points.
    for (const auto& c : {Case{2, 1024, W::finePointsPerTrail, 512}, Case{2, 100, W::finePointsPerTrail, 100},
                          Case{2, 1023, W::finePointsPerTrail, 1023}, Case{2, 1024, W::coarsePointsPerTrail, 256},
                          Case{1, 300, W::finePointsPerTrail, 300}, Case{2, 2, W::finePointsPerTrail, 2}})
    {
        SCOPED_TRACE (juce::String (c.channels) + " x " + juce::String (c.samples));
        const auto points = weaverPoints (W::trailFromBlock (weaverBlock (c.channels, c.samples), c.pointsPerTrail));
        ASSERT_EQ (points.size(), c.points);
        float largest = 0.0f;
        for (const auto& p : points)
        {
            largest = juce::jmax (largest, std::abs (p.x), std::abs (p.y));
            if (c.channels == 1)
            {
                EXPECT_EQ (p.x, p.y) << "one channel lies on the diagonal";
            }
        }
        EXPECT_NEAR (largest, 1.0f, 1.0e-4f) << "scaled by the peak";
    }

    // A silent left gives a vertical line at x = 0 from the bottom to the top.
    const auto vertical = weaverPoints (W::trailFromBlock (weaverBlock (2, 512, 0.0f, 1.0f), W::finePointsPerTrail));
    // The limits start at the opposite ends, so the first point replaces them both if it lies
    // between.
    float lowest = 1.0f, highest = -1.0f;
    for (const auto& p : vertical)
    {
        EXPECT_EQ (p.x, 0.0f);
        lowest = juce::jmin (lowest, p.y);
        highest = juce::jmax (highest, p.y);
    }
    EXPECT_NEAR (lowest, -1.0f, 1.0e-3f);
    // The right channel begins at its peak, cos 0, so the first point is exactly 1 after scaling.
    EXPECT_FLOAT_EQ (highest, 1.0f);

    // Silence, one sample and no samples add nothing.
    W weaver;
    weaver.setSize (120, 100);
    juce::AudioBuffer<float> silence (2, 512);
    // A new buffer's samples are undefined, so silence has to be written explicitly.
    silence.clear();
    // The one-sample block is not silent, its right channel holds 0.5, but a single point makes no
    // line. Two samples are enough, as the last case above shows.
    for (const auto& block : {silence, weaverBlock (2, 1), juce::AudioBuffer<float> (2, 0)})
        weaver.pushSnapshot (block);
    EXPECT_EQ (weaver.getTrailCount(), 0);
}

// The ring keeps the newest 32; the light fades per tick and the 64th tick after the last
// trail empties the ring.
TEST (PhaseWeaverVisualizer, RingKeepsTheNewestAndFadesOut)
{
    Zuzorudiv::PhaseWeaverVisualizer weaver;
    weaver.setSize (200, 120);
    // The blocks have 1 to 33 cycles, so the last push drops the trail with 1 cycle and the newest
    // must have 33.
    for (int i = 0; i < 33; ++i)
        weaver.pushSnapshot (weaverBlock (2, 512, 0.8f, 1.0f + (float)i));
    EXPECT_EQ (weaver.getTrailCount(), 32);
    const auto newest = weaverPoints (weaver.getNewestTrail());
    const auto expected = weaverPoints (Zuzorudiv::PhaseWeaverVisualizer::trailFromBlock (
        weaverBlock (2, 512, 0.8f, 33.0f), Zuzorudiv::PhaseWeaverVisualizer::finePointsPerTrail));
    ASSERT_EQ (newest.size(), expected.size());
    // Point 0 would prove little, because the left starts at 0 whatever the number of cycles. By
    // sample 5 the phase depends on the cycles.
    EXPECT_EQ (newest[5], expected[5]);
    EXPECT_EQ (weaver.getActivity(), 1.0f);

    for (int tick = 1; tick <= 64; ++tick)
    {
        weaver.advanceFade();
        if (tick == 1)
        {
            EXPECT_FLOAT_EQ (weaver.getActivity(), 0.94f);
        }
        // 0.94 to the 63rd power is about 0.0203 and to the 64th about 0.0191, so the limit is
        // crossed on the last tick. Until then no trail is dropped; afterwards they all go at once
        // and the activity becomes exactly 0.
        if (tick == 63)
        {
            ASSERT_EQ (weaver.getTrailCount(), 32) << "0.94^63 is still above 0.02";
        }
    }
    EXPECT_EQ (weaver.getTrailCount(), 0);
    EXPECT_EQ (weaver.getActivity(), 0.0f);

    // A new trail lights the picture again.
    weaver.pushSnapshot (weaverBlock (2, 512));
    EXPECT_EQ (weaver.getTrailCount(), 1);
    EXPECT_EQ (weaver.getActivity(), 1.0f);
}

namespace
{
// The picture as the graphics context would draw it stroke by stroke: the same backdrop, then
// each trail stroked three times, newest first, inside the hexagon.
juce::Image weaverReference (int width, int height, const std::vector<juce::Path>& newestFirst, juce::Colour colour,
                             float activity, int scale = 1)
{
    juce::Image image (juce::Image::ARGB, width * scale, height * scale, true);
    juce::Graphics g (image);
    // Everything below stays in logical units; at a scale of 2 the same drawing covers twice as
    // many device pixels each way.
    g.addTransform (juce::AffineTransform::scale ((float)scale));
    juce::Path hexagon;
    hexagon.addPolygon ({width / 2.0f, height / 2.0f}, 6, juce::jmin (width, height) * 0.48f,
                        juce::MathConstants<float>::pi / 6.0f);
    // The clip comes before the backdrop and the strokes, which keeps pixels outside the hexagon
    // transparent.
    g.reduceClipRegion (hexagon);
    const juce::Rectangle<float> plot (8.0f, 8.0f, width - 16.0f, height - 16.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8)0xF2), plot.getCentre(),
                                             juce::Colours::transparentBlack, plot.getBottomLeft(), true));
    g.fillRect (plot);
    // Maps -1..1 onto the plot, with the negative height turning +1 to the top. At 270 x 130 the
    // point (1, 1) lands on (262, 8).
    const auto toPlot = juce::AffineTransform::scale (plot.getWidth() / 2.0f, -plot.getHeight() / 2.0f)
                            .translated (plot.getCentreX(), plot.getCentreY());
    const int count = (int)newestFirst.size();
    for (int i = 0; i < count; ++i)
    {
        // Runs from 1 for the newest trail to 0 for the oldest. A lone trail takes 1, which also
        // avoids dividing by zero.
        const float t = count > 1 ? 1.0f - (float)i / (float)(count - 1) : 1.0f;
        // At full activity the newest trail gets 0.9 and the oldest 0.09. The square makes the
        // light drop quickly behind the newest: of five trails, the second gets about 0.55.
        const float base = (0.9f * t * t + 0.1f) * 0.9f * activity;
        // The wide, faint strokes go down first, so the narrow one at full share ends up on top of
        // its own glow.
        for (const auto& [strokeWidth, share] : {std::pair{4.0f, 0.25f}, {2.0f, 0.5f}, {1.0f, 1.0f}})
        {
            g.setColour (colour.withAlpha ((juce::uint8)juce::roundToInt (base * share * 255.0f)));
            // The transform moves the points before they are stroked, so line widths are not
            // stretched along with the plot.
            g.strokePath (newestFirst[(size_t)i],
                          juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                          toPlot);
        }
    }
    return image;
}

// Returns the worst pixel, not an average, so one misplaced stroke is enough to fail. The colour
// distance is weighted by the smaller alpha, since the colour of a nearly transparent pixel is
// coarse: a distance of 100 at alpha 5 counts as 1.
int weaverLargestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest =
                juce::jmax (largest, std::abs ((int)p.getAlpha() - (int)q.getAlpha()),
                            orlune::test::ui::colourDistance (p, q) * juce::jmin (p.getAlpha(), q.getAlpha()) / 255);
        }
    return largest;
}
} // namespace

// The cached strokes cover what stroking each trail at paint time covers; with one trail it
// shows at the full base alpha. Idle, the faint ellipse shows.
TEST (PhaseWeaverVisualizer, PaintsTheTrailsAsStrokedInsideTheHexagon)
{
    using W = Zuzorudiv::PhaseWeaverVisualizer;
    W weaver;
    weaver.setSize (270, 130);
    weaver.traceColour = juce::Colour (0xffD05C00u);

    // Painted before the first push, while the ring is still empty.
    const auto idle = orlune::test::ui::paintToImage (weaver);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (idle, {8, 60, 3, 10}, juce::Colours::black, 8), 0)
        << "the ellipse's left edge";

    std::vector<juce::Path> newestFirst;
    for (int i = 0; i < 5; ++i)
    {
        const auto block = weaverBlock (2, 512, 0.8f, 1.0f + 0.37f * (float)i);
        weaver.pushSnapshot (block);
        // Inserted at the front because the reference expects the newest trail first.
        newestFirst.insert (newestFirst.begin(), W::trailFromBlock (block, W::finePointsPerTrail));
    }
    // One tick lowers the activity to 0.94, so the comparison also covers the fade; the reference
    // is given the same value.
    weaver.advanceFade();
    const auto drawn = orlune::test::ui::paintToImage (weaver);
    const auto reference = weaverReference (270, 130, newestFirst, weaver.traceColour, weaver.getActivity());
    EXPECT_LE (weaverLargestDifference (drawn, reference), 6) << "layer rounding only";
    EXPECT_LT (orlune::test::ui::nearestDistance (drawn, drawn.getBounds(), weaver.traceColour), 40);
    // The hexagon's corners stay clear.
    EXPECT_EQ (drawn.getPixelAt (2, 2).getAlpha(), 0);

    // One trail: full base alpha.
    W single;
    single.setSize (270, 130);
    single.traceColour = weaver.traceColour;
    const auto block = weaverBlock (2, 512);
    single.pushSnapshot (block);
    // No tick has passed since the push, so the reference uses an activity of 1.
    EXPECT_LE (weaverLargestDifference (
                   orlune::test::ui::paintToImage (single),
                   weaverReference (270, 130, {W::trailFromBlock (block, 512)}, single.traceColour, 1.0f)),
               6);

    // At twice the density the strokes are rasterised for the device pixels.
    EXPECT_LE (weaverLargestDifference (orlune::test::ui::paintToImage (single, 2.0f),
                                        weaverReference (270, 130, {W::trailFromBlock (block, 512)},
                                                         single.traceColour, 1.0f, 2)),
               6);
}

// In the light theme the trails take the display's trace colour over its light backdrop.
TEST (PhaseWeaverVisualizer, LightThemeUsesTheDisplayColours)
{
    CustomLookAndFeel look;
    look.loadTheme (registry()[8]);
    // The colour checks below mean nothing unless this theme counts as a light one.
    ASSERT_TRUE (Zuzorudiv::isLightRack (look.materials));
    Zuzorudiv::PhaseWeaverVisualizer weaver;
    weaver.setLookAndFeel (&look);
    weaver.setSize (270, 130);
    weaver.traceColour = juce::Colour (0xffD05C00u);
    weaver.pushSnapshot (weaverBlock (2, 512));
    const auto image = orlune::test::ui::paintToImage (weaver);
    EXPECT_LT (orlune::test::ui::nearestDistance (image, image.getBounds(), look.materials.display.trace), 30);
    // The picture's own trace colour was set as well, so its absence shows that the theme's colour
    // replaced it and was not merely added.
    EXPECT_GT (orlune::test::ui::nearestDistance (image, image.getBounds(), weaver.traceColour), 30);
    weaver.setLookAndFeel (nullptr);
}
