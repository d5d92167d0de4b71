/*
 * Checks the genome view without a GL context, from camera matrices to the pick frames that the
 * engine hands out. The renderer tests set the renderer's fields directly and read back matrices,
 * semantic arrays or projected rung positions. The rule that the pivot lands straight ahead at the
 * given distance is checked first and then used to put the camera in awkward places. The engine
 * tests cover the choice of detail level, whose state the caller keeps, and the publishing,
 * refusing and clearing of pick frames.
 */
#include "ui/performance/PerformanceRenderEngine.h"
#include "ui/performance/R52GenomeCorrectRendererGL.h"

#include <gtest/gtest.h>

namespace
{
namespace perfHelix = orlune::performance;

// A window of `count` rungs with region colours, named P0, P1, ...
std::vector<perfHelix::GenomeWindowEntry> fixtureWindowEntries (int count)
{
    std::vector<perfHelix::GenomeWindowEntry> entries;
    for (int i = 0; i < count; ++i)
    {
        perfHelix::GenomeWindowEntry e;
        e.id = "P" + juce::String (i);
        e.handle = juce::Identifier (e.id);
        e.controlKind = i % 4;
        e.value01 = (float)i / (float)std::max (1, count - 1);
        e.r = i < count / 2 ? 0.95f : 0.2f;
        e.g = 0.35f;
        e.b = i < count / 2 ? 0.2f : 0.95f;
        entries.push_back (e);
    }
    return entries;
}

// A renderer with a tier-0 mesh and `count` semantic rungs, without GL.
void prepareSemanticRenderer (perfHelix::R52GenomeCorrectRendererGL& renderer, int count)
{
    renderer.semanticCount = count;
    renderer.windowEntries = fixtureWindowEntries (count);
    renderer.semanticActive = count > 0;
    renderer.snapshotIdentity = 42;
    renderer.viewportWidth = 960;
    renderer.viewportHeight = 540;
    juce::String error;
    // A fatal assertion leaves just this helper, which has to return void for it; the calling test
    // goes on.
    ASSERT_TRUE (renderer.buildGeometry (0, 1337, 1.0f, error)) << error;
}
} // namespace

TEST (R52GenomeRenderer, CameraProjectionAndDistanceCues)
{
    perfHelix::R52GenomeCorrectRendererGL renderer;
    renderer.viewportWidth = 0;
    renderer.viewportHeight = 0;
    perfHelix::R52GenomeUniforms u;
    const auto m = renderer.computeCameraMatrices (u);
    // This is 1 / tan (18 degrees), taken from half the vertical angle.
    const float f = 3.0776835f;
    EXPECT_NEAR (m.projection[5], f, 1e-5f) << "36 degrees of vertical view";
    EXPECT_NEAR (m.projection[0], f / 1.6f, 1e-5f) << "aspect 1.6 without a size";
    // Both numbers follow from a near plane at 0.05 and a far plane at 16: -(16 + 0.05) / (16 -
    // 0.05) here and -2 * 16 * 0.05 / 15.95 below.
    EXPECT_NEAR (m.projection[10], -16.05f / 15.95f, 1e-6f);
    EXPECT_NEAR (m.projection[14], -1.6f / 15.95f, 1e-6f);
    EXPECT_EQ (m.projection[11], -1.0f);

    renderer.viewportWidth = 960;
    renderer.viewportHeight = 480;
    EXPECT_NEAR (renderer.computeCameraMatrices (u).projection[0], f / 2.0f, 1e-5f);

    // No rotation, no sway, scale 1.05: the pivot lands straight ahead at the distance.
    u.swayDisabled = 1;
    u.distance = 2.0f;
    u.pivotX = 0.4f;
    u.pivotWeight = 1.0f;
    const auto ahead = renderer.computeCameraMatrices (u).modelView;
    // Elements run column by column, with the translation in 12 to 14. The pivot's x is scaled to
    // 0.4 * 1.05 = 0.42, so element 12 has to be -0.42 to cancel it.
    EXPECT_NEAR (ahead[12] + ahead[0] * 0.4f, 0.0f, 1e-6f);
    EXPECT_NEAR (ahead[14], -2.0f, 1e-6f);
    EXPECT_NEAR (ahead[0], 1.05f, 1e-6f);

    // A yaw of 90 degrees turns +z toward +x.
    u.yawDegrees = 90.0f;
    u.pivotWeight = 0.0f;
    const auto turned = renderer.computeCameraMatrices (u).modelView;
    EXPECT_NEAR (turned[8], 1.05f, 1e-5f);

    const auto cues = perfHelix::R52DistanceCues::from (3.15f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ (cues.cameraDistance, 3.15f);
    EXPECT_EQ (cues.near, 0.0f);
    EXPECT_EQ (cues.inspection, 0.0f);
    EXPECT_EQ (cues.far, 0.0f);
    EXPECT_FLOAT_EQ (cues.genomeLod, 0.36f);
    EXPECT_FLOAT_EQ (cues.detailAmount, 0.34f + 0.34f * 0.5f);
    EXPECT_FLOAT_EQ (cues.macroSurfaceScale, 1.0f);
    EXPECT_FLOAT_EQ (perfHelix::R52DistanceCues::from (-2.0f, 0.0f, 0.0f).cameraDistance, 0.05f);
}

TEST (R52GenomeRenderer, SemanticArraysAreEmptyWhileTheSurfaceIsOff)
{
    perfHelix::R52GenomeCorrectRendererGL renderer;
    renderer.windowEntries = fixtureWindowEntries (80);
    // Declared without initial values, so the zeros checked below have to be written by the call
    // itself, in all 64 places, even though it returns 0.
    std::array<std::array<float, 4>, 64> data;
    std::array<float, 64> types;
    renderer.semanticActive = false;
    EXPECT_EQ (renderer.semanticArrays (data, types), 0);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (data[(size_t)i], (std::array<float, 4>{})) << i;
        EXPECT_EQ (types[(size_t)i], 0.0f) << i;
    }
    renderer.semanticActive = true;
    // Eighty entries are cut to the 64 that the arrays hold, and entry 3 keeps the value the
    // fixture gave it, 3 / 79.
    EXPECT_EQ (renderer.semanticArrays (data, types), 64);
    EXPECT_FLOAT_EQ (data[3][0], 0.95f);
    EXPECT_FLOAT_EQ (data[3][3], 3.0f / 79.0f);
    EXPECT_EQ (types[3], 3.0f);
}

TEST (R52GenomeRenderer, PickFramesPlaceTheSemanticRungsInFrontOfTheCamera)
{
    perfHelix::R52GenomeCorrectRendererGL renderer;
    prepareSemanticRenderer (renderer, 10);
    perfHelix::R52GenomeUniforms u;
    u.yawDegrees = -24.0f;
    u.pitchDegrees = 8.0f;
    u.rollDegrees = -11.5f;
    u.viewOffsetY = -0.03f;

    const auto frame = renderer.makePickFrame (u);
    ASSERT_NE (frame, nullptr);
    EXPECT_EQ (frame->version, 1);
    EXPECT_EQ (frame->snapshotIdentity, 42u);
    EXPECT_EQ (frame->sequence, 1u);
    EXPECT_EQ (frame->viewportWidth, 960);
    ASSERT_EQ (frame->entries.size(), 10u);
    const float rR = renderer.settings.rungRadius;
    for (size_t i = 0; i < 10; ++i)
    {
        const auto& e = frame->entries[i];
        EXPECT_EQ (e.parameterId, "P" + juce::String ((int)i));
        const auto pose = perfHelix::r52_detail::rungPoseForIndex (renderer.mesh, renderer.settings, 21 + (int)i);
        EXPECT_EQ (e.centre[0], pose.center.x);
        EXPECT_FLOAT_EQ (e.pickRadius, 5.85f * rR);
        EXPECT_FLOAT_EQ (e.haloRadius, 4.15f * rR);
        EXPECT_GT (e.screenX, 0.0f);
        EXPECT_LT (e.screenX, 960.0f);
        EXPECT_GT (e.screenY, 0.0f);
        EXPECT_LT (e.screenY, 540.0f);
        EXPECT_GE (e.screenRadius, 10.0f);
        EXPECT_LE (e.screenRadius, 72.0f);
        EXPECT_NEAR (e.depth, 3.15f, 0.5f);
    }
    EXPECT_EQ (renderer.makePickFrame (u)->sequence, 2u);

    // The camera sits on the first semantic rung: it gets no entry, the others keep theirs.
    const auto first = perfHelix::r52_detail::rungPoseForIndex (renderer.mesh, renderer.settings, 21);
    // With distance 0 and full pivot weight the pivot itself becomes the eye point, whatever yaw,
    // pitch and roll still hold from above, because the pivot is the fixed point of the rotation.
    // Sway and view offset would move it away and are switched off. The rung's depth is then 0 and
    // cannot be divided by.
    u.distance = 0.0f;
    u.swayDisabled = 1;
    u.viewOffsetY = 0.0f;
    u.pivotWeight = 1.0f;
    u.pivotX = first.center.x;
    u.pivotY = first.center.y;
    u.pivotZ = first.center.z;
    const auto onPlane = renderer.makePickFrame (u);
    ASSERT_NE (onPlane, nullptr);
    ASSERT_EQ (onPlane->entries.size(), 9u);
    EXPECT_EQ (onPlane->entries[0].parameterId, "P1");

    // The camera sits on the first rung's side point: that entry cannot size its disc.
    const auto side = first.center + first.u * (5.85f * renderer.settings.rungRadius);
    u.pivotX = side.x;
    u.pivotY = side.y;
    u.pivotZ = side.z;
    const auto degenerate = renderer.makePickFrame (u);
    ASSERT_NE (degenerate, nullptr);
    ASSERT_EQ (degenerate->entries.size(), 10u);
    EXPECT_EQ (degenerate->entries[0].screenRadius, 16.0f);

    renderer.semanticCount = 0;
    EXPECT_EQ (renderer.makePickFrame (u), nullptr) << "no rung, no frame";
}

TEST (R52GenomeRenderer, DetailLevelsFollowTheDistanceWithHysteresisAndTwoFrameConfirmation)
{
    // The caller holds the level, the level waiting for confirmation (-1 for none) and its frame
    // count; run asks for a level at distance d, feeds it in and returns whether the level
    // changed.
    int level = 0, pending = -1, frames = 0;
    const auto run = [&] (float d) {
        const int wanted = PerformanceRenderEngine::genomeDetailLevelFor (d, level);
        return PerformanceRenderEngine::confirmGenomeDetailLevel (wanted, level, pending, frames);
    };
    run (2.0f);
    run (2.0f);
    ASSERT_EQ (level, 1);

    // In: each level asked at its threshold is taken on the next frame.
    std::vector<std::pair<int, float>> entered;
    for (int step = 0; step <= 1000; ++step)
    {
        const float d = 2.0f - 0.001f * (float)step;
        const int before = level;
        run (d);
        // The change comes one frame after the threshold was crossed, so the distance noted is
        // that of the step before.
        if (level != before)
            entered.emplace_back (level, d + 0.001f);
    }
    ASSERT_EQ (entered.size(), 3u);
    const std::pair<int, float> in[] = {{2, 1.80f}, {3, 1.42f}, {4, 1.18f}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (entered[i].first, in[i].first);
        EXPECT_NEAR (entered[i].second, in[i].second, 0.0015f) << in[i].first;
    }

    std::vector<std::pair<int, float>> left;
    for (int step = 0; step <= 1100; ++step)
    {
        const float d = 1.0f + 0.001f * (float)step;
        const int before = level;
        run (d);
        if (level != before)
            left.emplace_back (before, d - 0.001f);
    }
    ASSERT_GE (left.size(), 3u);
    // Each level is left farther out than it was entered: level 3 comes in at 1.42 and goes at
    // 1.64. At 1.5 the view is therefore at level 2 on the way in and at level 3 on the way out,
    // and small movements there change nothing.
    const std::pair<int, float> out[] = {{4, 1.345f}, {3, 1.64f}, {2, 2.02f}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (left[i].first, out[i].first);
        EXPECT_NEAR (left[i].second, out[i].second, 0.0015f) << out[i].first;
    }

    // Alternating between levels 2 and 3 never confirms a change.
    level = 2;
    pending = -1;
    frames = 0;
    // At 1.3 level 3 is wanted and at 1.5 level 2 again, so the run of equal requests ends after
    // one frame each time, short of the two needed.
    for (int frame = 0; frame < 40; ++frame)
        EXPECT_FALSE (run (frame % 2 == 0 ? 1.5f : 1.3f)) << frame;
    EXPECT_EQ (level, 2);
}

TEST (R52GenomeRenderer, TheEngineHandsOutOnlyUsablePickFramesAndDropsThemOnClear)
{
    PerformanceRenderEngine engine;
    perfHelix::GenomePickFrame out;
    EXPECT_FALSE (engine.copySemanticPickFrame (out));

    auto frame = std::make_shared<perfHelix::GenomePickFrame>();
    frame->snapshotIdentity = 9;
    frame->viewportWidth = 320;
    frame->viewportHeight = 180;
    engine.publishSemanticPickFrameForTesting (frame);
    EXPECT_FALSE (engine.copySemanticPickFrame (out)) << "a frame without entries";

    perfHelix::GenomePickEntry entry;
    entry.parameterId = "FILTER1_CUTOFF";
    entry.screenX = 40.0f;
    // A new copy gets the entries, so the frame already handed to the engine is not altered after
    // publishing.
    frame = std::make_shared<perfHelix::GenomePickFrame> (*frame);
    frame->entries = {entry, entry};
    engine.publishSemanticPickFrameForTesting (frame);
    ASSERT_TRUE (engine.copySemanticPickFrame (out));
    EXPECT_EQ (out.snapshotIdentity, 9u);
    EXPECT_EQ (out.viewportHeight, 180);
    ASSERT_EQ (out.entries.size(), 2u);
    EXPECT_EQ (out.entries[1].parameterId, "FILTER1_CUTOFF");

    for (const auto& change : std::vector<std::function<void (perfHelix::GenomePickFrame&)>>{
             [] (perfHelix::GenomePickFrame& f) { f.version = 2; }, [] (perfHelix::GenomePickFrame& f) { f.viewportWidth = 0; },
             [] (perfHelix::GenomePickFrame& f) { f.viewportHeight = -1; }})
    {
        auto broken = std::make_shared<perfHelix::GenomePickFrame> (*frame);
        change (*broken);
        engine.publishSemanticPickFrameForTesting (broken);
        // A fresh target for each case: out still holds two entries, which would hide whether a
        // refused copy wrote anything.
        perfHelix::GenomePickFrame untouched;
        EXPECT_FALSE (engine.copySemanticPickFrame (untouched));
        EXPECT_TRUE (untouched.entries.empty());
    }

    // A usable frame goes back in first; otherwise the copy below would fail because of the broken
    // one and prove nothing about clearing.
    engine.publishSemanticPickFrameForTesting (frame);
    engine.focusS01 = 0.4f;
    engine.semanticSelectedSlot = 3;
    engine.clearSemanticGenomeSnapshot();
    EXPECT_FALSE (engine.copySemanticPickFrame (out)) << "dropped before the GL thread draws";
    EXPECT_EQ (engine.focusS01.load(), -1.0f);
    EXPECT_EQ (engine.semanticSelectedSlot.load(), -1);

    const auto semantic = PerformanceRenderEngine::compositeGrade (true);
    const auto plain = PerformanceRenderEngine::compositeGrade (false);
    EXPECT_FLOAT_EQ (semantic.mediumThreshold, 1.03f);
    EXPECT_FLOAT_EQ (semantic.wideThreshold, 1.08f);
    EXPECT_FLOAT_EQ (semantic.wideStrength, 0.42f);
    EXPECT_FLOAT_EQ (semantic.depthFog, 0.405f);
    EXPECT_FLOAT_EQ (plain.mediumThreshold, 1.08f);
    EXPECT_FLOAT_EQ (plain.wideThreshold, 1.12f);
    EXPECT_FLOAT_EQ (plain.wideStrength, 0.36f);
    EXPECT_FLOAT_EQ (plain.depthFog, 0.48f);

    EXPECT_EQ (engine.camera.yawDegrees.load(), -24.0f);
    EXPECT_EQ (engine.camera.distance.load(), 3.15f);
    EXPECT_FALSE (engine.camera.manual.load());
}
