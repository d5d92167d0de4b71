/*
 * Paints the atlas into images and checks the pixels, the metrics and the wave paths behind them,
 * from the empty state up to a scene with a wavetable. Several tests paint once to settle the
 * surface or build the caches, and the scene test then overwrites those caches with marker colours
 * to see where they land. Messages are judged by the bounds of their ink against the same text
 * drawn by referenceText. The tests that depend on timing pass in a SteppingClock, so their
 * durations do not vary with the machine.
 */
#include "AtlasPictureProbes.h"
#include "AtlasTestFixtures.h"

#include "ui/support/UiTestSupport.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::test::atlas;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::nearestDistance;
using orlune::test::ui::paintToImage;
using orlune::test::ui::pixelMatches;

// The escaped bytes go through CharPointer_UTF8 because juce::String's plain char constructor
// expects ASCII.
const juce::String emptyMessage =
    juce::String (juce::CharPointer_UTF8 ("WT NO DATA \xe2\x80\x94 awaiting atlas preview"));
const juce::Colour ink = juce::Colour (0xFFF4F7FCu).withAlpha ((juce::uint8)0xa8);

// Where the empty-state message goes: the content reduced by 12, below its mid line.
juce::Rectangle<int> messageArea (const WavetableAtlasVisualizer& atlas)
{
    const auto inner = WavetableAtlasVisualizerTestAccess::makeViewport (atlas).content.reduced (12.0f);
    // The cast drops the fraction of the mid line before 8 is added: a centre of 150 or 150.5
    // gives a top of 158 either way.
    const float top = (float)(int)inner.getCentreY() + 8.0f;
    return juce::Rectangle<float> (inner.getX(), top, inner.getWidth(), inner.getBottom() - top).toNearestInt();
}

TEST (WavetableAtlasPaint, AnEmptyAtlasDrawsItsBackdropMidLineAndMessage)
{
    WavetableAtlasVisualizer atlas;
    atlas.setSize (300, 300);
    paintToImage (atlas); // the first paint after a change blends the surface; the steady picture follows
    const auto image = paintToImage (atlas);

    // Outside the inset backdrop nothing; inside the panel margin the base colour, the default
    // shell background moved 3 % towards steel.
    EXPECT_TRUE (pixelMatches (image, 5, 5, juce::Colours::transparentBlack));
    const juce::Colour base (0xFF16181Fu);
    EXPECT_TRUE (pixelMatches (image, 16, 150, base));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::continuityState (atlas).paletteBase, base);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::continuityState (atlas).badgeText, "WT NO DATA");

    // The mid line lies across the content 12 inside its sides, at half the height: on a
    // 301-pixel atlas exactly on row 150 (at 300 it straddles two rows and all but vanishes).
    {
        WavetableAtlasVisualizer odd;
        odd.setSize (300, 301);
        // This atlas is a separate object, so it needs its own settling paint before the one that
        // is measured.
        paintToImage (odd);
        const auto lined = paintToImage (odd);
        int lineColumns = 0;
        // Row 150 is compared with row 140 in the same column, so a backdrop that changes from
        // left to right does not count as line. The loop visits 212 columns, and more than 200 of
        // them must differ.
        for (int x = 44; x < 256; ++x)
            lineColumns += lined.getPixelAt (x, 150) != lined.getPixelAt (x, 140) ? 1 : 0;
        EXPECT_GT (lineColumns, 200);
        // These columns lie just beyond the two ends of the line, so both rows must show the same
        // backdrop.
        for (const int x : {30, 42, 258, 270})
            EXPECT_EQ (lined.getPixelAt (x, 150), lined.getPixelAt (x, 140)) << x;
        // The line is the muted palette colour moved 24 % towards the primary one, laid on at
        // alpha 0x1a, about a tenth. The distance of 1 allows for rounding in the blend.
        const auto lineColour =
            WavetableAtlasVisualizerTestAccess::continuityState (odd).paletteMuted.interpolatedWith (
                WavetableAtlasVisualizerTestAccess::continuityState (odd).palettePrimary, 0.24f);
        EXPECT_LE (orlune::test::ui::colourDistance (
                       lined.getPixelAt (150, 150),
                       lined.getPixelAt (150, 140).overlaidWith (lineColour.withAlpha ((juce::uint8)0x1a))),
                   1);
    }

    // The message: F4F7FC at alpha A8 in a plain font of height 11, top-centred below the line.
    const auto area = messageArea (atlas);
    EXPECT_EQ (area, juce::Rectangle<int> (43, 158, 213, 99));
    // Antialiased strokes are mostly mixtures, so it is enough that some pixel comes within 3 of
    // the full ink colour over the base.
    EXPECT_LE (nearestDistance (image, area, base.overlaidWith (ink)), 3);
    const auto drawn = inkBounds (image, area, base);
    ASSERT_FALSE (drawn.isEmpty());
    // Equal ink bounds pin the font height, the centring and the wording together, without asking
    // for identical pixels.
    EXPECT_EQ (drawn, inkBounds (referenceText (image.getBounds(), emptyMessage, 11.0f, area, base, ink), area, base));
    // The area is 99 high, so ink ending within its first 12 rows shows that the text sits at the
    // top and is not centred vertically.
    EXPECT_LE (drawn.getBottom(), 158 + 12);
    // The searched rows end at 147, short of the mid line, which would otherwise count as ink.
    EXPECT_EQ (inkBounds (image, {44, 44, 212, 104}, base), juce::Rectangle<int>()); // no text above the line
}

TEST (WavetableAtlasPaint, TheHexagonDrawsTheMessageLargerInsideItsOutline)
{
    WavetableAtlasVisualizer atlas;
    atlas.setViewportShape (1);
    atlas.setSize (300, 300);
    paintToImage (atlas);
    const auto image = paintToImage (atlas);

    EXPECT_TRUE (pixelMatches (image, 5, 150, juce::Colours::transparentBlack)); // outside the outline
    EXPECT_TRUE (pixelMatches (image, 150, 5, juce::Colours::transparentBlack));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::continuityState (atlas).labelFontSize, 10.4f);

    // Inside the darkened inner hexagon: the base under black at alpha 38.
    const auto base = WavetableAtlasVisualizerTestAccess::continuityState (atlas).paletteBase;
    // Alpha 0x38 is 56 of 255, so the black takes about 22 % off the base. The ink search needs
    // this darker colour as its background, or the whole area would count as drawn.
    const auto innerBase = base.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8)0x38));
    const auto area = messageArea (atlas);
    const auto drawn = inkBounds (image, area, innerBase);
    ASSERT_FALSE (drawn.isEmpty());
    EXPECT_LE (nearestDistance (image, area, innerBase.overlaidWith (ink)), 3);

    // At 11.4 pixels the message is wider than the hexagon's content: it keeps its height and
    // is narrowed to fit instead of losing its last letters.
    const auto wide = referenceText ({0, 0, 600, 300}, emptyMessage, 11.4f, {0, 155, 600, 60}, innerBase, ink);
    const auto fullWidth = inkBounds (wide, {0, 155, 600, 60}, innerBase);
    // Without this the narrowing would not be exercised, and the checks below would say nothing
    // about it.
    ASSERT_GT (fullWidth.getWidth(), area.getWidth());
    EXPECT_EQ (drawn, inkBounds (referenceText (image.getBounds(), emptyMessage, 11.4f, area, innerBase, ink, true),
                                 area, innerBase));
    // The same top row and height as the unsqueezed text show that the width alone was scaled.
    EXPECT_EQ (drawn.getY(), fullWidth.getY());
    EXPECT_EQ (drawn.getHeight(), fullWidth.getHeight());
    EXPECT_GE (drawn.getX(), area.getX());
    EXPECT_LE (drawn.getRight(), area.getRight());
    // The lower limit catches text narrowed further than it has to be: the ink must fill the area
    // to within 8 pixels.
    EXPECT_GT (drawn.getWidth(), area.getWidth() - 8);
}

TEST (WavetableAtlasPaint, AZeroSizedAtlasDrawsNothingButKeepsItsMetrics)
{
    SteppingClock clock;
    // A clock that moves on by itself gives the paint a duration above 0 although there is next to
    // nothing to do.
    clock.stepMs = 0.5;
    for (const int shape : {0, 1})
    {
        WavetableAtlasVisualizer atlas (clock.make());
        atlas.setViewportShape (shape);
        atlas.setSize (0, 0);
        // The image is larger than the atlas and paint is called directly, so the component's
        // empty bounds do not clip anything. Stray drawing would show up in these 40 x 40 pixels.
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        {
            juce::Graphics g (image);
            atlas.paint (g);
        }
        EXPECT_EQ (countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack, 0), 0);
        // The metrics must be filled in even though there is no area to draw, so a paint cannot
        // simply leave at the top when the size is zero.
        EXPECT_GT (WavetableAtlasVisualizerTestAccess::metrics (atlas).paintMs, 0.0);
        EXPECT_NE (WavetableAtlasVisualizerTestAccess::metrics (atlas).policySignature, 0u);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).presentationLabel, "Full First Milestone");
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).policyFamilyLabel, "EmptyState");
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).truthKind, Truth::Empty);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).previewNote, "none");
        EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::contentRect (atlas).isEmpty());
    }
}

TEST (WavetableAtlasPaint, SlowPaintsAreCountedInARowOutsideGuardMode)
{
    SteppingClock clock;
    WavetableAtlasVisualizer atlas (clock.make());
    atlas.setSize (100, 100);
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);

    clock.stepMs = 100.0; // every paint takes hundreds of milliseconds
    atlas.paint (g);
    // The very first paint already lifts the average above the 14 ms limit, so the streak starts
    // at 1 without a warm-up.
    EXPECT_GT (WavetableAtlasVisualizerTestAccess::metrics (atlas).paintMsAvg, 14.0);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::slowPaintStreak (atlas), 1);
    atlas.paint (g);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::slowPaintStreak (atlas), 2);

    // Guard mode resets the count and does not count.
    atlas.setGuardMode (true);
    // The reset comes from setGuardMode itself, before another paint has run.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::slowPaintStreak (atlas), 0);
    atlas.paint (g);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::slowPaintStreak (atlas), 0);
    atlas.setGuardMode (false);

    // Fast paints: the count goes on while the average stays above 14 ms and ends with the
    // first paint at or below it.
    clock.stepMs = 0.0;
    // The streak stands at 0 after guard mode, and the model starts from the same value.
    int expected = 0;
    for (int i = 0; i < 100; ++i)
    {
        atlas.paint (g);
        // The expected count is worked out from the average that the paint has just updated, so
        // the test fixes the rule and not the number of paints the average takes to fall.
        expected = WavetableAtlasVisualizerTestAccess::metrics (atlas).paintMsAvg > 14.0 ? expected + 1 : 0;
        ASSERT_EQ (WavetableAtlasVisualizerTestAccess::slowPaintStreak (atlas), expected);
        if (expected == 0)
            break;
    }
    // These two checks also fail if the average has not come down to 14 ms within the 100 paints.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::slowPaintStreak (atlas), 0);
    EXPECT_LE (WavetableAtlasVisualizerTestAccess::metrics (atlas).paintMsAvg, 14.0);
}

// Collects the corner points of a path in order. Curves and closing elements are passed over,
// which suits wave paths made of straight lines.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    return points;
}

TEST (WavetableAtlasPaint, WavePathsLimitTheFrameAndTheSamples)
{
    WavetableAtlasVisualizer atlas;
    Preview p = makeRealPreview (Class::Structured, 0.6f, 0.7f, 3, 3);
    // Nine samples fill three frames of three, one frame after the other: frame 0 is 0, 1, -1,
    // frame 1 is 0.5, 2, -2 and frame 2 is -0.5, 0.25, 0.
    p.samples = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -2.0f, -0.5f, 0.25f, 0.0f};
    const juce::Rectangle<float> area (10.0f, 20.0f, 100.0f, 50.0f); // centre 45, amplitude 21

    using Points = std::vector<juce::Point<float>>;
    // A point lies at y = 45 - 21 * sample, and the samples spread evenly from the left edge to
    // the right: 1 gives 24, -1 gives 66, -0.5 gives 55.5 and 0.25 gives 39.75.
    const Points first{{10.0f, 45.0f}, {60.0f, 24.0f}, {110.0f, 66.0f}};
    const Points last{{10.0f, 55.5f}, {60.0f, 39.75f}, {110.0f, 45.0f}};
    // Frame numbers out of range are limited to the nearest frame: -5 must draw frame 0, and 7,
    // further down, must draw frame 2.
    EXPECT_EQ (pointsOf (WavetableAtlasVisualizerTestAccess::makeWavePathForFrame (atlas, p, -5, area, 1.0f)), first);
    EXPECT_EQ (pointsOf (WavetableAtlasVisualizerTestAccess::makeWavePathForFrame (atlas, p, 0, area, 1.0f)), first);
    EXPECT_EQ (pointsOf (WavetableAtlasVisualizerTestAccess::makeWavePathForFrame (atlas, p, 1, area, 1.0f)),
               (Points{{10.0f, 34.5f}, {60.0f, 24.0f}, {110.0f, 66.0f}})); // 2 and -2 limited to 1 and -1
    EXPECT_EQ (pointsOf (WavetableAtlasVisualizerTestAccess::makeWavePathForFrame (atlas, p, 7, area, 1.0f)), last);
    // The last argument scales the amplitude: sample -0.5 at scale 0.5 gives 45 + 21 * 0.5 * 0.5 =
    // 50.25.
    EXPECT_EQ (pointsOf (WavetableAtlasVisualizerTestAccess::makeWavePathForFrame (atlas, p, 2, area, 0.5f)).front(),
               juce::Point<float> (10.0f, 50.25f));
    EXPECT_TRUE (
        WavetableAtlasVisualizerTestAccess::makeWavePathForFrame (atlas, p, 0, area, 1.0f).isUsingNonZeroWinding());

    // One sample per frame: one point.
    Preview single = makeRealPreview (Class::Structured, 0.6f, 0.7f, 2, 1);
    single.samples = {0.5f, -0.5f};
    // With one sample there is no gap to divide the width by, so the point stays on the left edge
    // instead of getting an undefined x.
    EXPECT_EQ (pointsOf (WavetableAtlasVisualizerTestAccess::makeWavePathForFrame (atlas, single, 1, area, 1.0f)),
               (Points{{10.0f, 55.5f}}));

    // Nothing for an invalid preview or an empty area.
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::makeWavePathForFrame (atlas, Preview{}, 0, area, 1.0f).isEmpty());
    // A width of 0 and, below, a height of -1 both count as empty.
    EXPECT_TRUE (pointsOf (WavetableAtlasVisualizerTestAccess::makeWavePathForFrame (atlas, p, 0,
                                                                                     {10.0f, 20.0f, 0.0f, 50.0f}, 1.0f))
                     .empty());
    EXPECT_TRUE (pointsOf (WavetableAtlasVisualizerTestAccess::makeWavePathForFrame (
                               atlas, p, 0, {10.0f, 20.0f, 100.0f, -1.0f}, 1.0f))
                     .empty());
}

TEST (WavetableAtlasPaint, TheSceneDrawsTheCachedImagesAndShellInsideTheOutline)
{
    // A Dense table shows the density underlay stretched over the content (the built field
    // painted red to see where it lands; a still atlas keeps it).
    WavetableAtlasVisualizer atlas;
    atlas.setSize (300, 300);
    atlas.setAtlasPreview (makeRealPreview (Class::Dense, 0.8f, 0.8f));
    paintToImage (atlas);
    // Both must hold before the image is painted over, or the red probes below would test nothing.
    ASSERT_TRUE (WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).isStructurallyValid());
    ASSERT_TRUE (WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas).isValid());
    WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas).clear (
        WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas).getBounds(), juce::Colours::red);
    auto image = paintToImage (atlas);
    // The first two probes sit near opposite corners of the content, which shows that the field is
    // stretched over all of it. The third lies just left of the content and must stay free of red.
    EXPECT_TRUE (pixelMatches (image, 34, 34, juce::Colours::red));
    EXPECT_TRUE (pixelMatches (image, 265, 265, juce::Colours::red));
    EXPECT_FALSE (pixelMatches (image, 29, 150, juce::Colours::red));

    // One shell triangle of a structured showcase (the stack taken away to see it), then the
    // front-lite image in mode 8.
    WavetableAtlasVisualizer hero;
    hero.setSize (300, 300);
    hero.setAtlasPreview (makeRealPreview (Class::HeroSmooth, 0.8f, 0.8f));
    paintToImage (hero);
    // The slices and the shell are replaced after the first paint, since that paint builds them.
    // The next one has to draw the replaced contents as they are.
    WavetableAtlasVisualizerTestAccess::projectedSlices (hero).clear();
    WavetableAtlasVisualizer::ShellTriangle triangle;
    // The probe at (150, 130) lies well inside this triangle, away from its antialiased edges.
    triangle.path.addTriangle (100.0f, 100.0f, 200.0f, 100.0f, 150.0f, 200.0f);
    triangle.fillColour = juce::Colours::lime;
    WavetableAtlasVisualizerTestAccess::shellTriangles (hero) = {triangle};
    image = paintToImage (hero);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::showcaseSurface (hero).showcaseActive);
    EXPECT_TRUE (pixelMatches (image, 150, 130, juce::Colours::lime));
    WavetableAtlasVisualizerTestAccess::shellTriangles (hero).clear();
    // Once the triangle is gone the lime must go too, which ties the colour to the shell list and
    // not to something else in the scene.
    EXPECT_FALSE (pixelMatches (paintToImage (hero), 150, 130, juce::Colours::lime));

    WavetableAtlasVisualizer lite;
    lite.setSize (300, 300);
    lite.setPresentationMode (orlune::ui::WavetableAtlasPresentationMode::FullPresentationV2);
    lite.setAtlasPreview (makeRealPreview (Class::Structured, 0.6f, 0.7f));
    paintToImage (lite);
    // One slice is kept so that the list is not empty while the front-lite image stands in for the
    // stack.
    WavetableAtlasVisualizerTestAccess::projectedSlices (lite).resize (1);
    WavetableAtlasVisualizerTestAccess::frontLiteImage (lite) = juce::Image (juce::Image::ARGB, 300, 300, true);
    WavetableAtlasVisualizerTestAccess::frontLiteImage (lite).clear ({0, 0, 300, 300}, juce::Colours::blue);
    // The flag is raised by hand so that the paint takes the blue image as a finished cache
    // instead of building its own.
    WavetableAtlasVisualizerTestAccess::frontLiteValid (lite) = true;
    image = paintToImage (lite);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::frontLiteUsed (lite));
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::metrics (lite).frontLiteHit);
    EXPECT_TRUE (pixelMatches (image, 150, 150, juce::Colours::blue));
    // The blue image covers all 300 x 300 pixels, so a transparent corner can only come from
    // clipping.
    EXPECT_TRUE (pixelMatches (image, 5, 5, juce::Colours::transparentBlack)); // clipped to the outline

    lite.setCameraOverride (orlune::ui::WavetableAtlasCameraOverride::TrueIsometric);
    // The flag is raised after the camera change, so that a cleared flag cannot be the reason why
    // the image is refused.
    WavetableAtlasVisualizerTestAccess::frontLiteValid (lite) = true; // the isometric camera never takes it
    image = paintToImage (lite);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::frontLiteUsed (lite));
    EXPECT_FALSE (pixelMatches (image, 150, 150, juce::Colours::blue));
}
} // namespace
