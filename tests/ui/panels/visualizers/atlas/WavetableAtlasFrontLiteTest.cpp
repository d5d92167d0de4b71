#include "AtlasTestFixtures.h"

#include "ui/support/FillRecorder.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::atlas::Class;
using orlune::test::atlas::makeRealPreview;
using orlune::test::atlas::ShownAtlas;
using orlune::test::atlas::SteppingClock;
using orlune::ui::WavetableAtlasCameraOverride;
using orlune::ui::WavetableAtlasPresentationMode;

// A shown 300 x 300 atlas with a Structured table too plain for a showcase (so its policy is
// front-readable) in the given mode, ticked once at 5 s.
struct FrontLiteBench
{
    explicit FrontLiteBench (WavetableAtlasPresentationMode mode,
                             WavetableAtlasCameraOverride camera = WavetableAtlasCameraOverride::Auto)
        : shown (clock.make())
    {
        auto& atlas = shown.atlas;
        atlas.setPresentationMode (mode);
        atlas.setCameraOverride (camera);
        atlas.setAtlasPreview (makeRealPreview (Class::Structured, 0.6f, 0.3f, 24, 128));
        tickAt (5000.0);
    }

    void tickAt (double ms)
    {
        clock.nowMs = ms;
        shown.atlas.timerCallback();
    }

    // The fills of one paint, and how many of them are scan plates (a live layer: their
    // gradient runs across the content at its middle).
    size_t fillsPainted (int* scanPlates = nullptr)
    {
        auto& atlas = shown.atlas;
        const auto fills = orlune::test::ui::recordFills (300, 300, [&] (juce::Graphics& g) { atlas.paint (g); });
        const auto area = WavetableAtlasVisualizerTestAccess::contentRect (atlas);
        if (scanPlates != nullptr)
        {
            *scanPlates = 0;
            for (const auto& f : fills)
                *scanPlates += f.fill.isGradient() &&
                               f.fill.gradient->point1 == juce::Point<float> (area.getX(), area.getCentreY());
        }
        return fills.size();
    }

    SteppingClock clock;
    ShownAtlas shown;
};

TEST (WavetableAtlasFrontLite, OnlyModeEightWithTheAutoCameraBakesTheScene)
{
    FrontLiteBench baked (WavetableAtlasPresentationMode::FullPresentationV2);
    auto& atlas = baked.shown.atlas;
    ASSERT_EQ (WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).profile,
               orlune::ui::WavetableAtlasRenderProfile::FrontReadable);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::frontLiteBuildCount (atlas), 1);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::frontLiteSize (atlas), juce::Point<int> (300, 300));
    const auto& image = WavetableAtlasVisualizerTestAccess::frontLiteImage (atlas);
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0); // outside the viewport outline
    const auto content = WavetableAtlasVisualizerTestAccess::contentRect (atlas).toNearestInt();
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, content, juce::Colours::transparentBlack, 8), 500);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).materialSlices,
               (int)WavetableAtlasVisualizerTestAccess::projectedSlices (atlas).size()); // 24 slices: every one

    // Paint draws the baked image and the live layers over it: far fewer fills than drawing
    // the slices again, as it does while the scene waits for a rebuild.
    int plates = 0;
    const auto blit = baked.fillsPainted (&plates);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::metrics (atlas).frontLiteHit);
    EXPECT_EQ (plates, 2); // the scan plane and its echo over the baked image
    WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas) = false;
    const auto live = baked.fillsPainted();
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::metrics (atlas).frontLiteHit);
    EXPECT_GE (live, blit + WavetableAtlasVisualizerTestAccess::projectedSlices (atlas).size());

    // A still tick keeps the scene.
    baked.tickAt (5200.0);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::frontLiteBuildCount (atlas), 2); // the one invalidated above
    baked.tickAt (5400.0);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::frontLiteBuildCount (atlas), 2);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::frontLiteUsed (atlas));

    // The oscillator panel's mode and the true-isometric camera never bake it.
    struct Case
    {
        WavetableAtlasPresentationMode mode;
        WavetableAtlasCameraOverride camera;
    };
    for (const auto& c : {Case{WavetableAtlasPresentationMode::CameraV2MaterialV2SculptedFallbackRuntimeOwnership,
                               WavetableAtlasCameraOverride::Auto},
                          Case{WavetableAtlasPresentationMode::FullPresentationV2,
                               WavetableAtlasCameraOverride::TrueIsometric}})
    {
        SCOPED_TRACE ((int)c.mode);
        FrontLiteBench other (c.mode, c.camera);
        other.tickAt (5200.0);
        other.fillsPainted();
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::frontLiteBuildCount (other.shown.atlas), 0);
        EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::metrics (other.shown.atlas).frontLiteHit);
        EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::frontLiteImage (other.shown.atlas).isValid());
    }
}

TEST (WavetableAtlasFrontLite, ChangesCloserThanAnEighteenthOfASecondWaitForTheNextTick)
{
    FrontLiteBench bench (WavetableAtlasPresentationMode::FullPresentationV2);
    auto& atlas = bench.shown.atlas;
    ASSERT_EQ (WavetableAtlasVisualizerTestAccess::frontLiteBuildCount (atlas), 1);

    // Two changes 30 ms apart: the first is baked, the second waits.
    ++WavetableAtlasVisualizerTestAccess::geometryGeneration (atlas);
    bench.tickAt (5100.0);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::frontLiteBuildCount (atlas), 2);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::frontLiteDeferred (atlas));
    ++WavetableAtlasVisualizerTestAccess::geometryGeneration (atlas);
    bench.tickAt (5130.0);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::frontLiteBuildCount (atlas), 2);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::frontLiteDeferred (atlas));
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::frontLitePendingSignature (atlas),
               WavetableAtlasVisualizerTestAccess::makeFrontLiteSceneSignature (
                   atlas, WavetableAtlasVisualizerTestAccess::contentRect (atlas)));
    bench.fillsPainted();
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::metrics (atlas).frontLiteHit);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::metrics (atlas).frontLiteDeferred);

    // 60 ms after the last build the waiting change is baked.
    bench.tickAt (5160.0);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::frontLiteBuildCount (atlas), 3);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::frontLiteDeferred (atlas));
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas));

    // A scene that changes on every tick for two seconds is baked at most 18 times a second.
    const int before = WavetableAtlasVisualizerTestAccess::frontLiteBuildCount (atlas);
    double ms = 6000.0;
    for (int i = 0; i < 120; ++i)
    {
        ++WavetableAtlasVisualizerTestAccess::geometryGeneration (atlas);
        ms += 1000.0 / 60.0;
        bench.tickAt (ms);
    }
    const int builds = WavetableAtlasVisualizerTestAccess::frontLiteBuildCount (atlas) - before;
    EXPECT_LE (builds, 36);
    EXPECT_GE (builds, 24);
}
// The bake lays each waveform's passes in one walk over its pixels instead of stroking the
// waveform once per pass: the scene looks the same, within a few steps of the anti-aliasing
// at the lines' edges and of the strokes' rounding down at every blend.
TEST (WavetableAtlasFrontLite, TheBakedWaveformsLookAsTheirStrokes)
{
    FrontLiteBench baked (WavetableAtlasPresentationMode::FullPresentationV2);
    auto& atlas = baked.shown.atlas;
    const auto bake = [&] (bool walk)
    {
        WavetableAtlasVisualizerTestAccess::softBakedStrokes (atlas) = walk;
        WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas) = false;
        WavetableAtlasVisualizerTestAccess::frontLiteBuiltAt (atlas) = 0.0;
        atlas.rebuildFrontLiteSceneCacheIfNeeded (WavetableAtlasVisualizerTestAccess::contentRect (atlas));
        return WavetableAtlasVisualizerTestAccess::frontLiteImage (atlas).createCopy();
    };
    const auto walked = bake (true), stroked = bake (false);
    ASSERT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).materialSlices, 24);

    // Per pixel the largest difference of a premultiplied channel, as the pixels are kept.
    const auto content = WavetableAtlasVisualizerTestAccess::contentRect (atlas).toNearestInt();
    int ink = 0, apart = 0, largest = 0;
    double sum = 0.0, alpha[2] = {};
    for (int y = content.getY(); y < content.getBottom(); ++y)
        for (int x = content.getX(); x < content.getRight(); ++x)
        {
            const auto a = walked.getPixelAt (x, y).getPixelARGB(), b = stroked.getPixelAt (x, y).getPixelARGB();
            const int d = juce::jmax (std::abs ((int)a.getRed() - (int)b.getRed()),
                                      std::abs ((int)a.getGreen() - (int)b.getGreen()),
                                      std::abs ((int)a.getBlue() - (int)b.getBlue()),
                                      std::abs ((int)a.getAlpha() - (int)b.getAlpha()));
            ink += b.getAlpha() > 8;
            apart += d > 6;
            largest = juce::jmax (largest, d);
            sum += d;
            alpha[0] += a.getAlpha();
            alpha[1] += b.getAlpha();
        }
    EXPECT_GT (ink, 2000);
    EXPECT_LT (sum / ((double)content.getWidth() * content.getHeight()), 1.0);
    EXPECT_LT (apart, ink / 5);
    EXPECT_LE (largest, 32);
    EXPECT_NEAR (alpha[0] / alpha[1], 1.0, 0.05);
}
} // namespace
