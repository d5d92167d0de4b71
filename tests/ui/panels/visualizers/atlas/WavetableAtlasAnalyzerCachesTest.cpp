#include "AtlasTestFixtures.h"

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
    atlas.setSize (300, 300);
    atlas.setAnalyzerAidsEnabled (true);
    atlas.setAtlasPreview (preview);
    orlune::test::ui::paintToImage (atlas);
}

Preview analyzerDenseTable (int frames = 24, int samples = 64)
{
    return makeRealPreview (Class::Dense, 0.8f, 0.8f, frames, samples);
}

TEST (WavetableAtlasAnalyzerCaches, ImagesKeepTheirLeastSizesAndAreReusedAtTheSameSize)
{
    WavetableAtlasVisualizer atlas;
    showDenseTableWithAids (atlas, analyzerDenseTable());
    auto& an = atlas.analyzerSurface;
    ASSERT_TRUE (an.showMicroSpectrum && an.showFrameRibbon);

    atlas.microRect = {10.2f, 10.0f, 5.0f, 2.0f};
    atlas.microSpectrumDirty = true;
    atlas.rebuildMicroSpectrumCacheIfNeeded();
    ASSERT_TRUE (atlas.microSpectrumImage.isValid());
    EXPECT_EQ (atlas.microSpectrumImage.getBounds(), juce::Rectangle<int> (0, 0, 12, 3));
    const auto micro = atlas.microSpectrumImage;

    // A rectangle without a whole pixel keeps the image; one of the same size reuses it.
    atlas.microRect = {10.0f, 10.0f, 0.4f, 2.0f};
    atlas.microSpectrumDirty = true;
    atlas.rebuildMicroSpectrumCacheIfNeeded();
    EXPECT_TRUE (atlas.microSpectrumImage == micro);
    atlas.microRect = {10.0f, 10.0f, 5.0f, 2.0f};
    atlas.rebuildMicroSpectrumCacheIfNeeded();
    EXPECT_TRUE (atlas.microSpectrumImage == micro);
    EXPECT_FALSE (atlas.microSpectrumDirty);

    atlas.ribbonRect = {0.0f, 0.0f, 5.0f, 2.0f};
    atlas.frameRibbonDirty = true;
    atlas.rebuildFrameRibbonCacheIfNeeded();
    EXPECT_EQ (atlas.frameRibbonImage.getBounds(), juce::Rectangle<int> (0, 0, 8, 4));

    // Switched off, or without a usable preview, the aids let go of their images.
    an.showMicroSpectrum = an.showFrameRibbon = false;
    atlas.rebuildMicroSpectrumCacheIfNeeded();
    atlas.rebuildFrameRibbonCacheIfNeeded();
    EXPECT_FALSE (atlas.microSpectrumImage.isValid());
    EXPECT_FALSE (atlas.frameRibbonImage.isValid());
    EXPECT_TRUE (atlas.frameRibbonStats.empty());
    atlas.setAtlasPreview (Preview{});
    orlune::test::ui::paintToImage (atlas);
    EXPECT_FALSE (atlas.densityFieldImage.isValid());
    EXPECT_TRUE (atlas.activeFramePath.isEmpty());
}

TEST (WavetableAtlasAnalyzerCaches, RibbonColumnsShowTheirFrameBetweenLevelAndSlopeMarks)
{
    WavetableAtlasVisualizer atlas;
    showDenseTableWithAids (atlas, analyzerDenseTable (1, 64));
    // One frame shown as it is.
    atlas.renderPolicy.resampleFrames = 1;
    atlas.resampledPreviewDirty = true;
    atlas.rebuildResampledPreviewIfNeeded();
    ASSERT_EQ (atlas.resampledPreview.frameCount, 1);
    atlas.ribbonRect = {20.0f, 20.0f, 40.0f, 8.0f};
    atlas.frameRibbonDirty = true;
    atlas.rebuildFrameRibbonCacheIfNeeded();
    ASSERT_EQ (atlas.frameRibbonStats.size(), 1u);
    const auto& stat = atlas.frameRibbonStats.front();
    EXPECT_NEAR (stat.ribbonLevel, 0.7f, 1e-5f);
    EXPECT_NEAR (stat.ribbonSlope, 0.1f, 1e-5f);
    EXPECT_NEAR (stat.ribbonTilt, 0.5f * std::tanh (1.2f * -0.4f) + 0.5f, 1e-5f); // centroid 0.3
    EXPECT_NEAR (stat.ribbonMotion, 0.055f, 1e-5f);                             // no volatility

    // Level 0.7 leaves the top row of 8 empty, slope 0.1 the bottom one; every column alike.
    const auto& image = atlas.frameRibbonImage;
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 40, 8));
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 8; ++y)
        {
            SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
            EXPECT_EQ (image.getPixelAt (x, y), image.getPixelAt (0, y));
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
    const Case cases[] = {{267.0f, 213.0f, false, 112, 51},
                          {267.0f, 213.0f, true, 81, 37},
                          {100.0f, 100.0f, false, 72, 32},
                          {600.0f, 500.0f, false, 200, 96}};
    for (const auto& c : cases)
        EXPECT_EQ (orlune::ui::densityGridFor ({10.0f, 20.0f, c.width, c.height}, c.guard),
                   juce::Rectangle<int> (0, 0, c.columns, c.rows));

    auto flat = analyzerDenseTable();
    std::fill (flat.samples.begin(), flat.samples.end(), 0.0f);
    WavetableAtlasVisualizer atlas;
    showDenseTableWithAids (atlas, flat);
    const auto& image = atlas.densityFieldImage;
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getBounds(), orlune::ui::densityGridFor (atlas.contentRect, false));
    EXPECT_EQ (atlas.metrics.densityColumns, image.getWidth());
    EXPECT_EQ (atlas.metrics.densityRows, image.getHeight());

    const int middle = juce::roundToInt (0.5f * (float)(image.getHeight() - 1));
    int brightest = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const int alpha = image.getPixelAt (x, y).getAlpha();
            EXPECT_EQ (alpha > 0, y == middle) << x << ", " << y;
            brightest = std::max (brightest, alpha);
        }
    // The fullest cell at the full density opacity, in the row's blend of the two accents.
    EXPECT_EQ (brightest, juce::roundToInt (255.0f * atlas.analyzerSurface.densityOpacity * 0.46f));
    const auto ink = atlas.accentPrimary.interpolatedWith (
        atlas.accentSecondary, 0.8f * (float)middle / (float)(image.getHeight() - 1) + 0.2f);
    EXPECT_LE (orlune::test::ui::colourDistance (image.getPixelAt (0, middle).withAlpha ((juce::uint8)255), ink), 6);
}

// Without a live active frame the atlas follows its scan cursor; the density field follows a
// jump of two frames at once and a step of one at its cadence.
TEST (WavetableAtlasAnalyzerCaches, TheDensityFieldFollowsFrameJumpsAtOnceAndStepsAtItsCadence)
{
    SteppingClock clock;
    ShownAtlas shown (clock.make());
    auto& atlas = shown.atlas;
    atlas.setAnalyzerAidsEnabled (true);
    auto p = analyzerDenseTable();
    p.scanSource = Scan::None;
    p.hasActiveFrame = false;
    atlas.setAtlasPreview (p);
    atlas.timerCallback();
    const int last = atlas.resampledPreview.frameCount - 1;
    ASSERT_GE (last, 12);
    ASSERT_TRUE (atlas.analyzerSurface.showDensityField);

    const auto tickAtFrame = [&] (double ms, int frame)
    {
        const float cursor = (float)frame / (float)last;
        auto t = atlas.targetTelemetry;
        t.scanPosition = cursor;
        atlas.setAtlasTelemetry (t);
        atlas.smoothedTelemetry.scanPosition = atlas.cadence.scanCursor = cursor;
        clock.nowMs = ms;
        atlas.timerCallback();
        EXPECT_EQ (atlas.getActiveFrameIndex(), frame);
    };
    tickAtFrame (2000.0, 10);
    EXPECT_EQ (atlas.densityStamp.activeFrame, 10);
    tickAtFrame (2020.0, 12);
    EXPECT_EQ (atlas.densityStamp.activeFrame, 12);
    EXPECT_EQ (atlas.metrics.densityRebuildPath, "activeFrameJump");

    tickAtFrame (2200.0, 10);
    ASSERT_EQ (atlas.densityStamp.activeFrame, 10);
    tickAtFrame (2220.0, 11);
    EXPECT_EQ (atlas.densityStamp.activeFrame, 10);
    tickAtFrame (2290.0, 11);
    EXPECT_EQ (atlas.densityStamp.activeFrame, 10);
    tickAtFrame (2305.0, 11);
    EXPECT_EQ (atlas.densityStamp.activeFrame, 11);
}

// A still atlas rebuilds none of its aids; a new active frame rebuilds those that follow it.
TEST (WavetableAtlasAnalyzerCaches, OnlyTheAidsThatFollowTheActiveFrameRebuildWhenItMoves)
{
    WavetableAtlasVisualizer atlas;
    auto p = analyzerDenseTable();
    p.activeFrameIndex = 4;
    showDenseTableWithAids (atlas, p);
    for (const auto* image : {&atlas.frameRibbonImage, &atlas.densityFieldImage, &atlas.microSpectrumImage})
        ASSERT_TRUE (image->isValid());
    ASSERT_FALSE (atlas.activeFramePath.isEmpty());
    EXPECT_EQ (atlas.metrics.paneSamples, atlas.resampledPreview.samplesPerFrame);
    EXPECT_FLOAT_EQ (atlas.activeFrameAmplitude, 0.88f); // over the density field
    EXPECT_FLOAT_EQ (atlas.activeFrameStroke, juce::jlimit (1.8f, 3.4f, 0.072f * atlas.paneRect.getHeight()));

    const auto mark = juce::Colours::magenta;
    const auto marked = [&] (const juce::Image& image) { return image.getPixelAt (0, 0) == mark; };
    const auto markAll = [&]
    {
        for (auto* image : {&atlas.frameRibbonImage, &atlas.densityFieldImage, &atlas.microSpectrumImage})
            image->setPixelAt (0, 0, mark);
    };
    markAll();
    const auto pane = atlas.activeFramePath;
    orlune::test::ui::paintToImage (atlas);
    EXPECT_TRUE (marked (atlas.frameRibbonImage));
    EXPECT_TRUE (marked (atlas.densityFieldImage));
    EXPECT_TRUE (marked (atlas.microSpectrumImage));
    EXPECT_TRUE (atlas.activeFramePath == pane);

    p.activeFrameIndex = 20;
    atlas.setAtlasPreview (p);
    orlune::test::ui::paintToImage (atlas);
    EXPECT_TRUE (marked (atlas.frameRibbonImage));
    EXPECT_FALSE (marked (atlas.densityFieldImage));
    EXPECT_FALSE (marked (atlas.microSpectrumImage));
    EXPECT_FALSE (atlas.activeFramePath == pane);
}
} // namespace
