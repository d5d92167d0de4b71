/*
 * Builds atlases in memory and checks the geometry that lies between a preview and the painted
 * picture. Control runs through a fixed chain: the render policy is resolved, the preview is
 * resampled to the policy's frames and points, slices are projected from that, and the shell mesh
 * joins slices with triangles. The tests reach internal state through
 * WavetableAtlasVisualizerTestAccess, write a value there, mark the stage dirty and call its
 * rebuild. That order matters, since a later stage reads what the earlier one left in the atlas.
 */
#include "AtlasTestFixtures.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
using orlune::test::atlas::Class;
using orlune::test::atlas::makeRealPreview;
using orlune::ui::WavetableAtlasCameraOverride;
using orlune::ui::WavetableAtlasShowcaseLevel;
using orlune::ui::WavetableAtlasVisualizer;

// Takes `frames` x `points` as the policy's resample budget (0: the quality's) and rebuilds the
// resampled preview and the slices.
void rebuildGeometryWith (WavetableAtlasVisualizer& atlas, int frames, int points)
{
    // The policy is resolved before the budget goes in, so that a resolve still pending cannot
    // replace these two numbers afterwards.
    WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).resampleFrames = frames;
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).resamplePoints = points;
    // Writing the policy's fields directly goes past the setters, so the stage is marked dirty by
    // hand; otherwise the rebuild below could keep the stack of the previous budget.
    WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas) = true;
    atlas.rebuildResampledPreviewIfNeeded();
    // Comes second because the slices are made from the resampled frames: 5 resampled frames give
    // 5 slices.
    atlas.rebuildProjectedPathsIfNeeded();
}

// True when no coordinate in the path is NaN or infinite. An empty path passes, so a caller that
// needs geometry must check for it separately.
bool pathIsFinite (const juce::Path& path)
{
    // All six numbers are read whatever the element is, although a move or a line uses just the
    // first pair.
    for (juce::Path::Iterator it (path); it.next();)
        for (float v : {it.x1, it.y1, it.x2, it.y2, it.x3, it.y3})
            if (!std::isfinite (v))
                return false;
    return true;
}

TEST (WavetableAtlasGeometry, ResamplingOneFrameAndSliceDepths)
{
    // The source has one frame of 32 points, so there is nothing to blend between frames and the 5
    // resampled rows must be exact copies of row 0.
    WavetableAtlasVisualizer atlas;
    atlas.setSize (300, 300);
    atlas.setAtlasPreview (makeRealPreview (Class::Structured, 0.6f, 0.7f, 1, 32));
    rebuildGeometryWith (atlas, 5, 48);
    const auto& r = WavetableAtlasVisualizerTestAccess::resampledPreview (atlas);
    // The shape is asserted first because the loops index the samples by it: row f starts at f *
    // 48, so the last read is at 239.
    ASSERT_EQ (r.frameCount, 5);
    ASSERT_EQ (r.samplesPerFrame, 48);
    ASSERT_TRUE (r.isStructurallyValid());
    for (int f = 1; f < 5; ++f)
        for (int j = 0; j < 48; ++j)
            ASSERT_EQ (r.samples[(size_t)(f * 48 + j)], r.samples[(size_t)j]);
    // The first and last points keep the source's first and last samples.
    EXPECT_FLOAT_EQ (r.samples.front(), WavetableAtlasVisualizerTestAccess::preview (atlas).samples.front());
    // 47 is the last of the first row's 48 points and 31 the last of the source's 32, so the
    // stretching must not stop short of the end.
    EXPECT_FLOAT_EQ (r.samples[47], WavetableAtlasVisualizerTestAccess::preview (atlas).samples[31]);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).resampledFrames, 5);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).projectedSliceCount, 5);

    // Depth runs from 0 at the first slice to 1 at the last. A stack of one has no span to divide
    // by and must give 0, not NaN.
    rebuildGeometryWith (atlas, 2, 16);
    ASSERT_EQ (WavetableAtlasVisualizerTestAccess::projectedSlices (atlas).size(), 2u);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::projectedSlices (atlas)[0].depthPosition, 0.0f);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::projectedSlices (atlas)[1].depthPosition, 1.0f);
    rebuildGeometryWith (atlas, 1, 16);
    ASSERT_EQ (WavetableAtlasVisualizerTestAccess::projectedSlices (atlas).size(), 1u);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::projectedSlices (atlas)[0].depthPosition, 0.0f);

    // The first frame lies farther and higher than the last.
    rebuildGeometryWith (atlas, 8, 16);
    const auto& s = WavetableAtlasVisualizerTestAccess::projectedSlices (atlas);
    // Nearness grows towards the viewer while y grows downwards, so the farther and higher slice
    // has the smaller value in both comparisons.
    EXPECT_LT (s.front().meanNearness, s.back().meanNearness);
    EXPECT_LT (s.front().wavePath.getBounds().getCentreY(), s.back().wavePath.getBounds().getCentreY());
    EXPECT_EQ (s.front().points.size(), 16u);
    EXPECT_GT (s.front().bodyPath.getBounds().getHeight(), 0.0f);
}

TEST (WavetableAtlasGeometry, TrueIsometricRealPreviewsGetTheirFrameAndPointFloors)
{
    struct Case
    {
        int shape;
        orlune::ui::WavetableAtlasQuality quality;
        bool guard;
        int frames, points;
        int wantFrames, wantPoints;
    };
    using Q = orlune::ui::WavetableAtlasQuality;
    // Shape 0 at Performance lifts 24 frames to 34 and keeps 128 points, but brings 60 x 300 down
    // to 40 x 160, so the result is held from above as well. Shape 1 at HighDPI turns 60 x 100
    // into 36 x 144, one number lowered and the other raised. Guard mode leaves 24 x 128 as asked.
    const Case cases[] = {
        {0, Q::Performance, false, 24, 128, 34, 128}, {1, Q::Performance, false, 24, 128, 28, 128},
        {0, Q::Performance, false, 60, 300, 40, 160}, {1, Q::HighDPI, false, 60, 100, 36, 144},
        {0, Q::HighDPI, false, 48, 192, 44, 192},     {0, Q::Performance, true, 24, 128, 24, 128},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.shape) + " " + juce::String ((int)c.quality) + " " + juce::String (c.frames));
        // A new atlas per case, so that no policy or stack from the case before can meet the
        // expectation.
        WavetableAtlasVisualizer atlas;
        atlas.setSize (300, 300);
        atlas.setViewportShape (c.shape);
        atlas.setQuality (c.quality);
        atlas.setGuardMode (c.guard);
        atlas.setCameraOverride (WavetableAtlasCameraOverride::TrueIsometric);
        atlas.setAtlasPreview (makeRealPreview (Class::Structured, 0.6f, 0.7f, 64, 64));
        rebuildGeometryWith (atlas, c.frames, c.points);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).frameCount, c.wantFrames);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).samplesPerFrame, c.wantPoints);
    }

    // An estimated table keeps the policy's budget.
    WavetableAtlasVisualizer atlas;
    atlas.setSize (300, 300);
    atlas.setCameraOverride (WavetableAtlasCameraOverride::TrueIsometric);
    auto estimated = makeRealPreview (Class::Structured, 0.6f, 0.7f, 64, 64);
    // Both marks of an estimate are set, so the preview does not contradict itself. The same
    // request for 24 frames grows to 34 or 28 in the real cases above without guard mode.
    estimated.truth = orlune::test::atlas::Truth::AnalyticFallback;
    estimated.isEstimated = true;
    atlas.setAtlasPreview (estimated);
    rebuildGeometryWith (atlas, 24, 128);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).frameCount, 24);
}

TEST (WavetableAtlasGeometry, TheHighlightFollowsTheSourceFrameThroughTheResampling)
{
    WavetableAtlasVisualizer atlas;
    atlas.setSize (300, 300);
    // Indices are scaled by last over last, 23 / 63, and not by the counts, 24 / 64, so that the
    // ends 0 and 63 land exactly on 0 and 23.
    auto p = makeRealPreview (Class::Structured, 0.6f, 0.7f, 64, 32);
    p.activeFrameIndex = 32;
    atlas.setAtlasPreview (p);
    rebuildGeometryWith (atlas, 24, 32);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).activeFrameIndex,
               12); // 32 of 0..63 is 11.68 of 0..23
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::getActiveFrameIndex (atlas), 12);

    // Only the active frame moves: the resampled stack is kept and its active frame follows.
    p.activeFrameIndex = 63;
    atlas.setAtlasPreview (p);
    // A dirty flag here would mean a full resample for a mere move of the highlight. The index
    // checked next must be right although the test calls no rebuild in between.
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::getActiveFrameIndex (atlas), 23);
    p.activeFrameIndex = 0;
    atlas.setAtlasPreview (p);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::getActiveFrameIndex (atlas), 0);
    p.activeFrameIndex = 64; // outside the table: the scan cursor decides
    atlas.setAtlasPreview (p);
    // 64 is one past the last source frame, 63. It must become -1, which stands for no source
    // frame, rather than be clamped to 23.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).activeFrameIndex, -1);
}

// A showcase with a shell, as the showcase state would make it, without waiting for it.
void forceShell (WavetableAtlasVisualizer& atlas, WavetableAtlasShowcaseLevel level)
{
    // Resolved first for the same reason as the budget, since the shell flag is written into the
    // policy by hand. The slices must already be projected, because the mesh is built from their
    // points.
    WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).shell = true;
    WavetableAtlasVisualizerTestAccess::showcaseSurface (atlas).showcaseActive =
        WavetableAtlasVisualizerTestAccess::showcaseSurface (atlas).showcaseShell = true;
    WavetableAtlasVisualizerTestAccess::showcaseSurface (atlas).showcaseLevel = level;
    WavetableAtlasVisualizerTestAccess::showcaseSurface (atlas).showcaseShellOpacity = 0.8f;
    WavetableAtlasVisualizerTestAccess::showcaseSurface (atlas).showcaseShellSpecular = 1.0f;
    // Marked dirty so that the mesh follows the state just set and is not kept from an earlier
    // build.
    WavetableAtlasVisualizerTestAccess::shellMeshDirty (atlas) = true;
    atlas.rebuildShellMeshIfNeeded();
}

TEST (WavetableAtlasGeometry, ShellMeshNeedsTwoSlicesOfSeveralPointsAndARestrainedOneStaysNearTheActiveFrame)
{
    const struct
    {
        int frames, points;
        bool shell;
    } sizes[] = {{1, 64, false}, {8, 1, false}, {2, 64, true}, {24, 128, true}};
    // One slice has no partner and slices of one point have no segment, so neither can span a
    // triangle; 2 x 64 is the smallest stack here that yields a shell.
    for (const auto& s : sizes)
    {
        SCOPED_TRACE (juce::String (s.frames) + " x " + juce::String (s.points));
        WavetableAtlasVisualizer atlas;
        atlas.setSize (300, 300);
        atlas.setAtlasPreview (makeRealPreview (Class::Structured, 0.6f, 0.7f, 8, 64));
        rebuildGeometryWith (atlas, s.frames, s.points);
        forceShell (atlas, WavetableAtlasShowcaseLevel::FullHero);
        EXPECT_EQ (!WavetableAtlasVisualizerTestAccess::shellTriangles (atlas).empty(), s.shell);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).shellTriangleCount,
                   (int)WavetableAtlasVisualizerTestAccess::shellTriangles (atlas).size());
        // The flag must be cleared even when no triangle came out, or an empty mesh would stay due
        // for a rebuild.
        EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::shellMeshDirty (atlas));
        // Neighbouring keys may be equal but must not fall. Starting at 1 keeps an empty list from
        // being read.
        for (size_t i = 1; i < WavetableAtlasVisualizerTestAccess::shellTriangles (atlas).size(); ++i)
            ASSERT_LE (WavetableAtlasVisualizerTestAccess::shellTriangles (atlas)[i - 1].depthKey,
                       WavetableAtlasVisualizerTestAccess::shellTriangles (atlas)[i].depthKey);
    }

    // Restrained under the Auto camera: pairs start within 3 slices of the active frame. Each
    // triangle's corners are points of its pair's slices; the lower index is the pair's start.
    WavetableAtlasVisualizer atlas;
    atlas.setSize (300, 300);
    auto p = makeRealPreview (Class::Structured, 0.6f, 0.7f, 24, 64);
    p.activeFrameIndex = 12;
    atlas.setAtlasPreview (p);
    rebuildGeometryWith (atlas, 24, 64);
    forceShell (atlas, WavetableAtlasShowcaseLevel::Restrained);
    ASSERT_FALSE (WavetableAtlasVisualizerTestAccess::shellTriangles (atlas).empty());
    // Gathers the first slice of every pair in the mesh; a set, because many triangles share one
    // pair.
    std::set<int> starts;
    for (const auto& tri : WavetableAtlasVisualizerTestAccess::shellTriangles (atlas))
    {
        // Larger than any slice index, so it is still there afterwards if no corner was matched.
        int lowest = INT_MAX;
        for (juce::Path::Iterator it (tri.path); it.next();)
        {
            // A close element brings no corner of its own.
            if (it.elementType == juce::Path::Iterator::closePath)
                continue;
            // Corners are compared with exact float equality, which works as long as the mesh
            // takes the slice points over unchanged. An offset or a scale would leave lowest at
            // INT_MAX and stop the test below.
            for (int s = 0; s < (int)WavetableAtlasVisualizerTestAccess::projectedSlices (atlas).size(); ++s)
                for (const auto& pt : WavetableAtlasVisualizerTestAccess::projectedSlices (atlas)[(size_t)s].points)
                    if (pt.x == it.x1 && pt.y == it.y1)
                        lowest = std::min (lowest, s);
        }
        ASSERT_NE (lowest, INT_MAX);
        starts.insert (lowest);
    }
    // The nearest other starts, 8 and 16, are 4 slices away and so just out of reach.
    EXPECT_EQ (starts, (std::set<int>{12})); // pairs start every 4 slices: only 12 lies within 3 of 12

    // Without a showcase there is no shell.
    WavetableAtlasVisualizerTestAccess::showcaseSurface (atlas).showcaseActive = false;
    // showcaseShell and the policy's shell flag stay true, so clearing showcaseActive must be
    // enough to empty the mesh. Without the dirty flag the old triangles could remain.
    WavetableAtlasVisualizerTestAccess::shellMeshDirty (atlas) = true;
    atlas.rebuildShellMeshIfNeeded();
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::shellTriangles (atlas).empty());
}

TEST (WavetableAtlasGeometry, NoNonFiniteCoordinateReachesAPath)
{
    struct Case
    {
        int width, height, shape;
        float warp;
        float inset;
    };
    // Zero and one pixel sizes, huge sizes, and a non-finite warp or inset are spread over both
    // shapes. The huge sizes are checked for their coordinates but not painted, as an image of
    // 30000 x 20000 would hold 600 million pixels.
    const Case cases[] = {{0, 0, 0, 0.3f, 12.0f},      {0, 0, 1, 0.3f, 12.0f},      {300, 300, 0, NAN, 12.0f},
                          {300, 300, 1, INFINITY, 12.0f}, {30000, 20000, 0, 0.5f, 12.0f}, {30000, 20000, 1, 0.5f, 12.0f},
                          {1, 1, 0, 0.2f, 12.0f},        {300, 300, 0, 0.2f, NAN},     {300, 300, 1, 0.2f, NAN}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " shape " + juce::String (c.shape) +
                      " warp " + juce::String (c.warp) + " inset " + juce::String (c.inset));
        WavetableAtlasVisualizer atlas;
        atlas.setViewportShape (c.shape);
        atlas.setViewportMetrics (c.inset, 0.94f, 0.86f);
        atlas.setSize (c.width, c.height);
        auto p = makeRealPreview (Class::Structured, 0.6f, 0.7f, 12, 32);
        // With 32 points per frame, index 5 lies in frame 0 and index 40 is point 8 of frame 1.
        // Together with the level of frame 2, three frames carry a bad value.
        p.samples[5] = NAN;
        p.samples[40] = INFINITY;
        p.frameRms[2] = NAN;
        atlas.setAtlasPreview (p);
        auto t = WavetableAtlasVisualizerTestAccess::targetTelemetry (atlas);
        t.warp = t.warpMagnitude = c.warp;
        t.pitchOffsetNorm = c.warp;
        // Written straight into the smoothed telemetry, so that the warp reaches the geometry at
        // once and in full.
        WavetableAtlasVisualizerTestAccess::smoothedTelemetry (atlas) = t;
        WavetableAtlasVisualizerTestAccess::cadence (atlas).breathPhase = c.warp;
        rebuildGeometryWith (atlas, 0, 0);
        forceShell (atlas, WavetableAtlasShowcaseLevel::FullHero);
        // An exact count, because a stack dropped for its bad numbers would pass the loops without
        // one coordinate being checked.
        ASSERT_EQ (WavetableAtlasVisualizerTestAccess::projectedSlices (atlas).size(), 24u);
        for (const auto& slice : WavetableAtlasVisualizerTestAccess::projectedSlices (atlas))
        {
            ASSERT_TRUE (pathIsFinite (slice.wavePath));
            ASSERT_TRUE (pathIsFinite (slice.bodyPath));
            for (const auto& pt : slice.points)
                ASSERT_TRUE (std::isfinite (pt.x) && std::isfinite (pt.y) && std::isfinite (pt.nearness));
        }
        for (const auto& tri : WavetableAtlasVisualizerTestAccess::shellTriangles (atlas))
            ASSERT_TRUE (pathIsFinite (tri.path));
        // And painting it draws nothing broken.
        if (c.width > 0 && c.width < 1000)
            orlune::test::ui::paintToImage (atlas);
    }
}
} // namespace
