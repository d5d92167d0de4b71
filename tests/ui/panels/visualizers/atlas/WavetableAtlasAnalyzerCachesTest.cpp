/*
 * Checks when the atlas rebuilds the cached pictures of its analyzer aids and what those pictures
 * hold. Some tests paint the whole atlas; others set a rectangle and a dirty flag through the test
 * access and call a single rebuild function, which isolates one cache. Reuse is detected by image
 * identity or by a marker pixel that a rebuild would wipe out. Timing is tested with a clock the
 * test sets by hand and with direct timer calls, so no test waits for real time.
 */
#include "AtlasTestFixtures.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using orlune::test::atlas::Class;
using orlune::test::atlas::makeRealPreview;
using orlune::test::atlas::Preview;
using orlune::test::atlas::Scan;
using orlune::test::atlas::ShownAtlas;
using orlune::test::atlas::SteppingClock;
using orlune::ui::WavetableAtlasVisualizer;

// A 300 x 300 rectangular atlas with its aids on, showing a Dense table (pane, ribbon, density
// field and micro spectrum all shown), painted once.
void showDenseTableWithAids (WavetableAtlasVisualizer& atlas, const Preview& preview)
{
    // Size, aids and preview are all in place before the paint, so the layout and the caches are
    // worked out from the final state.
    atlas.setSize (300, 300);
    atlas.setAnalyzerAidsEnabled (true);
    atlas.setAtlasPreview (preview);
    orlune::test::ui::paintToImage (atlas);
}

// More than one frame and a high shell worthiness; the tests that need other content change the
// returned copy.
Preview analyzerDenseTable (int frames = 24, int samples = 64)
{
    return makeRealPreview (Class::Dense, 0.8f, 0.8f, frames, samples);
}

TEST (WavetableAtlasAnalyzerCaches, ImagesKeepTheirLeastSizesAndAreReusedAtTheSameSize)
{
    WavetableAtlasVisualizer atlas;
    showDenseTableWithAids (atlas, analyzerDenseTable());
    // A reference into the atlas, so switching the flags off further down acts on the atlas
    // itself.
    auto& an = WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas);
    ASSERT_TRUE (an.showMicroSpectrum && an.showFrameRibbon);

    WavetableAtlasVisualizerTestAccess::microRect (atlas) = {10.2f, 10.0f, 5.0f, 2.0f};
    // The rectangle is changed behind the atlas's back, so the cache has to be marked as out of
    // date by hand.
    WavetableAtlasVisualizerTestAccess::microSpectrumDirty (atlas) = true;
    atlas.rebuildMicroSpectrumCacheIfNeeded();
    ASSERT_TRUE (WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas).isValid());
    // A 5 by 2 rectangle would give a tiny image; it is raised to the least size of 12 by 3.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas).getBounds(),
               juce::Rectangle<int> (0, 0, 12, 3));
    // Copying a juce::Image shares its pixels, and == asks whether two images share them. The
    // comparisons below therefore test for the same image, not for equal content.
    const auto micro = WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas);

    // A rectangle without a whole pixel keeps the image; one of the same size reuses it.
    WavetableAtlasVisualizerTestAccess::microRect (atlas) = {10.0f, 10.0f, 0.4f, 2.0f};
    WavetableAtlasVisualizerTestAccess::microSpectrumDirty (atlas) = true;
    atlas.rebuildMicroSpectrumCacheIfNeeded();
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas) == micro);
    WavetableAtlasVisualizerTestAccess::microRect (atlas) = {10.0f, 10.0f, 5.0f, 2.0f};
    // This call redraws into the existing image and clears the dirty flag.
    atlas.rebuildMicroSpectrumCacheIfNeeded();
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas) == micro);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::microSpectrumDirty (atlas));

    WavetableAtlasVisualizerTestAccess::ribbonRect (atlas) = {0.0f, 0.0f, 5.0f, 2.0f};
    WavetableAtlasVisualizerTestAccess::frameRibbonDirty (atlas) = true;
    atlas.rebuildFrameRibbonCacheIfNeeded();
    // The ribbon has its own least size: 5 by 2 becomes 8 by 4.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::frameRibbonImage (atlas).getBounds(),
               juce::Rectangle<int> (0, 0, 8, 4));

    // Switched off, or without a usable preview, the aids let go of their images.
    an.showMicroSpectrum = an.showFrameRibbon = false;
    atlas.rebuildMicroSpectrumCacheIfNeeded();
    atlas.rebuildFrameRibbonCacheIfNeeded();
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas).isValid());
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::frameRibbonImage (atlas).isValid());
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::frameRibbonStats (atlas).empty());
    // A default preview has no frames; after the paint the density field and the pane's path are
    // gone as well.
    atlas.setAtlasPreview (Preview{});
    orlune::test::ui::paintToImage (atlas);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas).isValid());
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::activeFramePath (atlas).isEmpty());
}

TEST (WavetableAtlasAnalyzerCaches, RibbonColumnsShowTheirFrameBetweenLevelAndSlopeMarks)
{
    WavetableAtlasVisualizer atlas;
    showDenseTableWithAids (atlas, analyzerDenseTable (1, 64));
    // One frame shown as it is.
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).resampleFrames = 1;
    WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas) = true;
    // The stack is resampled before the ribbon is rebuilt, so that the ribbon's statistics
    // describe the one frame asserted here.
    atlas.rebuildResampledPreviewIfNeeded();
    ASSERT_EQ (WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).frameCount, 1);
    WavetableAtlasVisualizerTestAccess::ribbonRect (atlas) = {20.0f, 20.0f, 40.0f, 8.0f};
    WavetableAtlasVisualizerTestAccess::frameRibbonDirty (atlas) = true;
    atlas.rebuildFrameRibbonCacheIfNeeded();
    ASSERT_EQ (WavetableAtlasVisualizerTestAccess::frameRibbonStats (atlas).size(), 1u);
    const auto& stat = WavetableAtlasVisualizerTestAccess::frameRibbonStats (atlas).front();
    // Level and slope come through unchanged from the fixture's frame values of 0.7 and 0.1.
    EXPECT_NEAR (stat.ribbonLevel, 0.7f, 1e-5f);
    EXPECT_NEAR (stat.ribbonSlope, 0.1f, 1e-5f);
    // The centroid is centred first, 2 * 0.3 - 1 = -0.4, then squeezed by tanh and moved into
    // 0..1, which gives about 0.277.
    EXPECT_NEAR (stat.ribbonTilt, 0.5f * std::tanh (1.2f * -0.4f) + 0.5f, 1e-5f); // centroid 0.3
    EXPECT_NEAR (stat.ribbonMotion, 0.055f, 1e-5f);                             // no volatility

    // Level 0.7 leaves the top row of 8 empty, slope 0.1 the bottom one; every column alike.
    const auto& image = WavetableAtlasVisualizerTestAccess::frameRibbonImage (atlas);
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 40, 8));
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 8; ++y)
        {
            SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
            // With one frame the whole width shows the same column, so the first column stands for
            // the rest.
            EXPECT_EQ (image.getPixelAt (x, y), image.getPixelAt (0, y));
            // Rows 1 to 6 carry ink; rows 0 and 7 must be fully transparent.
            EXPECT_EQ (image.getPixelAt (x, y).getAlpha() == 0, y == 0 || y == 7);
        }
}

TEST (WavetableAtlasAnalyzerCaches, TheDensityGridFollowsTheContentAndAFlatTableLightsOneRow)
{
    struct Case
    {
        float width, height;
        bool guard;
        int columns, rows;
    };
    // The grid does not scale evenly with the content: 267 pixels give 112 columns, 100 still give
    // 72 and 600 give no more than 200. With the guard on, the first size drops from 112 by 51 to
    // 81 by 37.
    const Case cases[] = {{267.0f, 213.0f, false, 112, 51},
                          {267.0f, 213.0f, true, 81, 37},
                          {100.0f, 100.0f, false, 72, 32},
                          {600.0f, 500.0f, false, 200, 96}};
    for (const auto& c : cases)
        EXPECT_EQ (orlune::ui::densityGridFor ({10.0f, 20.0f, c.width, c.height}, c.guard),
                   juce::Rectangle<int> (0, 0, c.columns, c.rows));

    auto flat = analyzerDenseTable();
    // With all samples at 0 every frame crosses the same height, so all the density gathers in one
    // row.
    std::fill (flat.samples.begin(), flat.samples.end(), 0.0f);
    WavetableAtlasVisualizer atlas;
    showDenseTableWithAids (atlas, flat);
    const auto& image = WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getBounds(),
               orlune::ui::densityGridFor (WavetableAtlasVisualizerTestAccess::contentRect (atlas), false));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).densityColumns, image.getWidth());
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).densityRows, image.getHeight());

    // A value of 0 lies halfway down: with 51 rows that is 0.5 * 50 = row 25.
    const int middle = juce::roundToInt (0.5f * (float)(image.getHeight() - 1));
    int brightest = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const int alpha = image.getPixelAt (x, y).getAlpha();
            // Checks both directions: the middle row is lit in every column, and no other row has
            // any ink.
            EXPECT_EQ (alpha > 0, y == middle) << x << ", " << y;
            brightest = std::max (brightest, alpha);
        }
    // The fullest cell at the full density opacity, in the row's blend of the two accents.
    EXPECT_EQ (
        brightest,
        juce::roundToInt (255.0f * WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas).densityOpacity * 0.46f));
    // The blend runs from 0.2 in the top row to 1.0 in the bottom one; row 25 of 51 gets 0.8 * 0.5
    // + 0.2 = 0.6.
    const auto ink = WavetableAtlasVisualizerTestAccess::accentPrimary (atlas).interpolatedWith (
        WavetableAtlasVisualizerTestAccess::accentSecondary (atlas),
        0.8f * (float)middle / (float)(image.getHeight() - 1) + 0.2f);
    // The pixel is made opaque to compare its colour alone. The image stores colours premultiplied
    // by a low alpha, which costs precision, hence the tolerance of 6.
    EXPECT_LE (orlune::test::ui::colourDistance (image.getPixelAt (0, middle).withAlpha ((juce::uint8)255), ink), 6);
}

// Without a live active frame the atlas follows its scan cursor; the density field follows a
// jump of two frames at once and a step of one at its cadence.
TEST (WavetableAtlasAnalyzerCaches, TheDensityFieldFollowsFrameJumpsAtOnceAndStepsAtItsCadence)
{
    // The step stays at 0, so time stands still until a tick sets it.
    SteppingClock clock;
    ShownAtlas shown (clock.make());
    auto& atlas = shown.atlas;
    atlas.setAnalyzerAidsEnabled (true);
    auto p = analyzerDenseTable();
    // Both are cleared so that the preview's own active frame does not override the scan cursor.
    p.scanSource = Scan::None;
    p.hasActiveFrame = false;
    atlas.setAtlasPreview (p);
    atlas.timerCallback();
    const int last = WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).frameCount - 1;
    // The ticks below go up to frame 12, which must exist after resampling.
    ASSERT_GE (last, 12);
    ASSERT_TRUE (WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas).showDensityField);

    const auto tickAtFrame = [&] (double ms, int frame)
    {
        // Frames map to 0..1 over the last index: with 23 as the last, frame 12 lies at about
        // 0.522.
        const float cursor = (float)frame / (float)last;
        auto t = WavetableAtlasVisualizerTestAccess::targetTelemetry (atlas);
        t.scanPosition = cursor;
        atlas.setAtlasTelemetry (t);
        // The smoothed position and the cursor are set along with the target, so the frame is
        // reached in this tick instead of being approached over several.
        WavetableAtlasVisualizerTestAccess::smoothedTelemetry (atlas).scanPosition =
            WavetableAtlasVisualizerTestAccess::cadence (atlas).scanCursor = cursor;
        clock.nowMs = ms;
        atlas.timerCallback();
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::getActiveFrameIndex (atlas), frame);
    };
    tickAtFrame (2000.0, 10);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::densityStamp (atlas).activeFrame, 10);
    tickAtFrame (2020.0, 12);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::densityStamp (atlas).activeFrame, 12);
    // The recorded path tells that the jump caused the rebuild, not the 20 ms that passed.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).densityRebuildPath, "activeFrameJump");

    // Another jump of two, back to frame 10, which makes 2200 the start of the wait measured
    // below.
    tickAtFrame (2200.0, 10);
    ASSERT_EQ (WavetableAtlasVisualizerTestAccess::densityStamp (atlas).activeFrame, 10);
    tickAtFrame (2220.0, 11);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::densityStamp (atlas).activeFrame, 10);
    // 90 ms after the last rebuild a single step is still held back; at 105 ms it is taken over.
    tickAtFrame (2290.0, 11);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::densityStamp (atlas).activeFrame, 10);
    tickAtFrame (2305.0, 11);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::densityStamp (atlas).activeFrame, 11);
}

// A still atlas rebuilds none of its aids; a new active frame rebuilds those that follow it.
TEST (WavetableAtlasAnalyzerCaches, OnlyTheAidsThatFollowTheActiveFrameRebuildWhenItMoves)
{
    WavetableAtlasVisualizer atlas;
    auto p = analyzerDenseTable();
    p.activeFrameIndex = 4;
    showDenseTableWithAids (atlas, p);
    for (const auto* image : {&WavetableAtlasVisualizerTestAccess::frameRibbonImage (atlas),
                              &WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas),
                              &WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas)})
        ASSERT_TRUE (image->isValid());
    ASSERT_FALSE (WavetableAtlasVisualizerTestAccess::activeFramePath (atlas).isEmpty());
    // The pane's path uses all samples of a resampled frame, without thinning them out.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).paneSamples,
               WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).samplesPerFrame);
    EXPECT_FLOAT_EQ (WavetableAtlasVisualizerTestAccess::activeFrameAmplitude (atlas), 0.88f); // over the density field
    // The stroke follows the pane's height within limits: 30 pixels give 2.16, 20 would give 1.44
    // and are raised to 1.8, 60 would give 4.32 and are held at 3.4.
    EXPECT_FLOAT_EQ (
        WavetableAtlasVisualizerTestAccess::activeFrameStroke (atlas),
        juce::jlimit (1.8f, 3.4f, 0.072f * WavetableAtlasVisualizerTestAccess::paneRect (atlas).getHeight()));

    // An opaque colour written into a corner pixel survives while a cache is reused and disappears
    // when the picture is drawn again.
    const auto mark = juce::Colours::magenta;
    const auto marked = [&] (const juce::Image& image) { return image.getPixelAt (0, 0) == mark; };
    const auto markAll = [&]
    {
        for (auto* image : {&WavetableAtlasVisualizerTestAccess::frameRibbonImage (atlas),
                            &WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas),
                            &WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas)})
            image->setPixelAt (0, 0, mark);
    };
    markAll();
    // A copy of the path, so it can be compared with the atlas's path after later paints.
    const auto pane = WavetableAtlasVisualizerTestAccess::activeFramePath (atlas);
    orlune::test::ui::paintToImage (atlas);
    EXPECT_TRUE (marked (WavetableAtlasVisualizerTestAccess::frameRibbonImage (atlas)));
    EXPECT_TRUE (marked (WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas)));
    EXPECT_TRUE (marked (WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas)));
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::activeFramePath (atlas) == pane);

    // The preview keeps its revision and samples, so the active frame is the one thing that
    // differs.
    p.activeFrameIndex = 20;
    atlas.setAtlasPreview (p);
    orlune::test::ui::paintToImage (atlas);
    // The ribbon shows all frames at once and does not depend on which one is active.
    EXPECT_TRUE (marked (WavetableAtlasVisualizerTestAccess::frameRibbonImage (atlas)));
    EXPECT_FALSE (marked (WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas)));
    EXPECT_FALSE (marked (WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas)));
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::activeFramePath (atlas) == pane);
}
} // namespace
