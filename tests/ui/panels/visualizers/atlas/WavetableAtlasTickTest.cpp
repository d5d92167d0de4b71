/*
 * Drives the atlas's timer callback by hand on a clock the tests control, and checks what each
 * tick does with time, telemetry and cached geometry. A tick measures its time step from the last
 * one, smooths the telemetry toward its target, rebuilds geometry that is marked or due, and
 * repaints if something changed. Slow paints are counted between ticks and make the next tick
 * switch to guard mode instead of doing this work. Tests advance the clock before a tick, and
 * usually run one tick first to use up the work a new preview leaves pending.
 */
#include "AtlasTestFixtures.h"
#include "ui/support/UiTestSupport.h"

#include "ui/support/UiTestSupport.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using orlune::test::atlas::Class;
using orlune::test::atlas::makeRealPreview;
using orlune::test::atlas::ShownAtlas;
using orlune::test::atlas::SteppingClock;

// Ticks the atlas every `stepMs` for `seconds` while `move` changes the telemetry; returns
// the number of projection rebuilds.
int projectionRebuildsDuring (ShownAtlas& shown, SteppingClock& clock, double seconds, double stepMs,
                              const std::function<void (orlune::ui::WavetableAtlasVisualizer&, int)>& move)
{
    auto& atlas = shown.atlas;
    const int before = WavetableAtlasVisualizerTestAccess::metrics (atlas).projectionRebuilds;
    // Rounded to the nearest whole tick: 3 s at 33 ms gives 90.9, so 91 ticks, and 1/60 s at
    // 1000/60 ms gives exactly one despite floating-point error.
    const int ticks = (int)std::lround (seconds * 1000.0 / stepMs);
    for (int i = 0; i < ticks; ++i)
    {
        // Time and telemetry both change before the callback, so the tick sees a full step and the
        // new target together.
        clock.nowMs += stepMs;
        move (atlas, i);
        atlas.timerCallback();
    }
    // The counter runs on over the atlas's life, so the result is the difference from its value at
    // the start.
    return WavetableAtlasVisualizerTestAccess::metrics (atlas).projectionRebuilds - before;
}

TEST (WavetableAtlasTick, FourSlowPaintsSwitchTheNextTickIntoGuardModeAndNothingElse)
{
    // The clock comes first because the atlas goes on reading it after construction: later changes
    // to nowMs and stepMs reach it. Locals are destroyed in reverse order, so the clock outlives
    // the atlas.
    SteppingClock clock;
    ShownAtlas shown (clock.make());
    auto& atlas = shown.atlas;
    atlas.setAtlasPreview (makeRealPreview());
    atlas.timerCallback();
    // The first tick has resampled the preview. Without this check the dirty flag found later
    // could be left over from setAtlasPreview and would prove nothing about the switch.
    ASSERT_FALSE (WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas));
    const auto cadenceBefore = WavetableAtlasVisualizerTestAccess::cadence (atlas);
    const auto smoothedBefore = WavetableAtlasVisualizerTestAccess::smoothedTelemetry (atlas);

    // Each paint takes 40 ms by the clock, so its average climbs over the 14 ms limit.
    clock.stepMs = 40.0;
    // The streak counts paints whose average is over the limit, and the average needs some paints
    // to get there, so up to eight are allowed for a streak of four.
    for (int i = 0; i < 8 && WavetableAtlasVisualizerTestAccess::slowPaintStreak (atlas) < 4; ++i)
        orlune::test::ui::paintToImage (atlas);
    // Freezes the clock again, so that reading it during the tick does not move time forward.
    clock.stepMs = 0.0;
    ASSERT_GE (WavetableAtlasVisualizerTestAccess::slowPaintStreak (atlas), 4);
    auto t = WavetableAtlasVisualizerTestAccess::targetTelemetry (atlas);
    // Gives the tick something to do: outside guard mode a working tick would move the level 0.14
    // of the way toward 0.8. The unchanged smoothed level below shows that this tick was spent on
    // the switch.
    t.level = 0.8f;
    t.scanPosition = 0.9f;
    atlas.setAtlasTelemetry (t);

    const int repaints = shown.repaintsDuring ([&] { atlas.timerCallback(); });
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::guardMode (atlas));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::slowPaintStreak (atlas), 0);
    EXPECT_EQ (atlas.getTimerInterval(), 33);
    EXPECT_EQ (repaints, 1);
    // A change of mode makes the cached geometry stale as a whole, from the resampled preview to
    // the paths and layers built on it, so each stage has to be marked.
    for (bool dirty : {WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas),
                       WavetableAtlasVisualizerTestAccess::projectedPathsDirty (atlas),
                       WavetableAtlasVisualizerTestAccess::shellMeshDirty (atlas),
                       WavetableAtlasVisualizerTestAccess::activeFramePaneDirty (atlas),
                       WavetableAtlasVisualizerTestAccess::frameRibbonDirty (atlas),
                       WavetableAtlasVisualizerTestAccess::densityFieldDirty (atlas),
                       WavetableAtlasVisualizerTestAccess::microSpectrumDirty (atlas)})
        EXPECT_TRUE (dirty);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::smoothedTelemetry (atlas).level, smoothedBefore.level);
    // An unchanged last tick time means the next tick measures its step from the tick before the
    // switch, so no time is lost beyond the usual clamp.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::cadence (atlas).lastTickTime, cadenceBefore.lastTickTime);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::cadence (atlas).scanCursor, cadenceBefore.scanCursor);

    // The next tick works again, in guard mode, and rebuilds what was marked.
    clock.nowMs += 33.0;
    atlas.timerCallback();
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).frameCount, 16);
}

TEST (WavetableAtlasTick, TimeStepsAreClampedAndStartAtOneFrameAfterAReset)
{
    // With still telemetry the breath phase grows by 0.18 per second (0.09 in guard mode).
    struct Case
    {
        bool guard;
        double firstGapMs;  // before the second tick
        float firstStep;    // dt of the first tick
        float secondStep;
    };
    // The second step is the gap limited to 0..0.1 s: 10 ms gives 0.01, 5000 ms gives 0.1, and a
    // clock that went back 200 ms gives 0, so the phase never runs backwards. The first step has
    // no earlier tick to measure from and takes one nominal frame, 1/60 s or 1/30 s in guard mode.
    const Case cases[] = {{false, 10.0, 1.0f / 60.0f, 0.01f},
                          {false, 5000.0, 1.0f / 60.0f, 0.1f},
                          {false, -200.0, 1.0f / 60.0f, 0.0f},
                          {true, 20.0, 1.0f / 30.0f, 0.02f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.firstGapMs) + (c.guard ? " guard" : ""));
        SteppingClock clock;
        ShownAtlas shown (clock.make());
        auto& atlas = shown.atlas;
        atlas.setGuardMode (c.guard);
        const float rate = c.guard ? 0.09f : 0.18f;
        atlas.timerCallback();
        // Both modes come to the same first growth: 0.18 / 60 = 0.003 and 0.09 / 30 = 0.003.
        EXPECT_NEAR (WavetableAtlasVisualizerTestAccess::cadence (atlas).breathPhase, rate * c.firstStep, 1e-6f);
        EXPECT_DOUBLE_EQ (WavetableAtlasVisualizerTestAccess::cadence (atlas).lastTickTime, clock.nowMs * 0.001);
        const float after = WavetableAtlasVisualizerTestAccess::cadence (atlas).breathPhase;
        clock.nowMs += c.firstGapMs;
        atlas.timerCallback();
        // After the 5 s gap the phase grows by 0.18 x 0.1 = 0.018; unclamped it would jump by 0.9.
        EXPECT_NEAR (WavetableAtlasVisualizerTestAccess::cadence (atlas).breathPhase - after, rate * c.secondStep,
                     1e-6f);
    }

    // Stopping the timer resets the cadence: the next first tick is one frame again.
    SteppingClock clock;
    ShownAtlas shown (clock.make());
    auto& atlas = shown.atlas;
    atlas.timerCallback();
    // A pause long enough to tell the cases apart: measured from the old tick it would be clamped
    // to 0.1 s and add 0.018, while after the reset the tick adds 0.003.
    clock.nowMs += 4000.0;
    atlas.setRuntimeEnabled (false);
    atlas.setRuntimeEnabled (true);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::cadence (atlas).lastTickTime, 0.0);
    const float before = WavetableAtlasVisualizerTestAccess::cadence (atlas).breathPhase;
    atlas.timerCallback();
    EXPECT_NEAR (WavetableAtlasVisualizerTestAccess::cadence (atlas).breathPhase - before, 0.18f / 60.0f, 1e-6f);
}

TEST (WavetableAtlasTick, SmoothingFollowsTheTargetPerTickWithPeakHolds)
{
    SteppingClock clock;
    ShownAtlas shown (clock.make());
    auto& atlas = shown.atlas;
    auto t = WavetableAtlasVisualizerTestAccess::targetTelemetry (atlas);
    t.level = 1.0f;
    t.warpMagnitude = 1.0f;
    t.scanVelocity = 1.0f;
    t.transient = 1.0f;
    t.voiceCount = 5;
    t.lfoPhase3 = 0.7f;
    atlas.setAtlasTelemetry (t);
    atlas.timerCallback();
    // A reference, so the checks after the second tick read the updated values.
    const auto& s = WavetableAtlasVisualizerTestAccess::smoothedTelemetry (atlas);
    // Each value moves a fixed share of the remaining distance per tick: from 0 toward 1 the level
    // gets 0.14, the warp 0.16 and the scan velocity 0.18.
    EXPECT_FLOAT_EQ (s.level, 0.14f);
    EXPECT_FLOAT_EQ (s.warpMagnitude, 0.16f);
    EXPECT_FLOAT_EQ (s.scanVelocity, 0.18f);
    // A transient rises to its peak at once and only its fall is smoothed, so a short hit is not
    // lost between ticks. The voice count is copied, as a part of a voice has no meaning, and
    // lfoPhase3 is not carried over at all.
    EXPECT_FLOAT_EQ (s.transient, 1.0f);
    EXPECT_EQ (s.voiceCount, 5);
    EXPECT_EQ (s.lfoPhase3, 0.0f);

    t.transient = 0.0f;
    atlas.setAtlasTelemetry (t);
    clock.nowMs += 16.0;
    atlas.timerCallback();
    // With the target back at 0 the peak falls to 0.86 after one tick. The level adds 0.14 of the
    // remaining 0.86 and reaches 0.2604.
    EXPECT_FLOAT_EQ (s.transient, 0.86f);
    EXPECT_FLOAT_EQ (s.level, 0.14f + 0.86f * 0.14f);
}

TEST (WavetableAtlasTick, MotionRebuildsArePacedAndOnlyWhileSomethingMoves)
{
    const auto moving = [] (orlune::ui::WavetableAtlasVisualizer& atlas, int i)
    {
        auto t = WavetableAtlasVisualizerTestAccess::targetTelemetry (atlas);
        // Level and warp swing within 0..1 at different speeds, so the telemetry differs clearly
        // from tick to tick and the pacing alone holds back rebuilds.
        t.level = 0.5f + 0.5f * std::sin (0.7f * (float)i);
        t.warpMagnitude = 0.5f + 0.5f * std::cos (0.9f * (float)i);
        t.pitchOffsetNorm = 0.3f;
        atlas.setAtlasTelemetry (t);
    };
    const auto still = [] (orlune::ui::WavetableAtlasVisualizer&, int) {};

    for (bool guard : {false, true})
    {
        SCOPED_TRACE (guard ? "guard" : "normal");
        SteppingClock clock;
        ShownAtlas shown (clock.make());
        auto& atlas = shown.atlas;
        atlas.setGuardMode (guard);
        atlas.setAtlasPreview (makeRealPreview (Class::Structured, 0.6f, 0.7f, 16, 64));
        // Uses up the rebuild the new preview asks for, so the count below holds motion rebuilds.
        // The policy is changed after this tick, since resolving it would overwrite the flag.
        atlas.timerCallback();
        WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).liveLayers =
            true; // guard mode's policy switches them off
        const int rebuilds = projectionRebuildsDuring (shown, clock, 3.0, guard ? 33.0 : 1000.0 / 60.0, moving);
        // Over 3 s this allows about 13 to 18 rebuilds a second out of 60 ticks, and in guard mode
        // about 7 to 10 out of 30. The lower bounds catch pacing that starves the motion.
        EXPECT_LE (rebuilds, guard ? 30 : 54);
        EXPECT_GE (rebuilds, guard ? 20 : 40);
    }

    // Live layers off: nothing pending rebuilds nothing, however the telemetry moves; a
    // pending flag still rebuilds at once.
    SteppingClock clock;
    ShownAtlas shown (clock.make());
    auto& atlas = shown.atlas;
    atlas.setAtlasPreview (makeRealPreview (Class::Structured, 0.6f, 0.7f, 16, 64));
    atlas.timerCallback();
    // Any pending policy is resolved now, because a resolve during the later ticks would replace
    // the liveLayers value set next.
    WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).liveLayers = false;
    EXPECT_EQ (projectionRebuildsDuring (shown, clock, 1.0, 1000.0 / 60.0, moving), 0);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::geometryRebuildReason (atlas), "cacheValid");
    WavetableAtlasVisualizerTestAccess::projectedPathsDirty (atlas) = true;
    // One tick with still telemetry, so the single rebuild can come only from the flag set above.
    EXPECT_EQ (projectionRebuildsDuring (shown, clock, 1.0 / 60.0, 1000.0 / 60.0, still), 1);

    // Still telemetry with live layers on rebuilds nothing either (without a shell, which
    // keeps its own cadence).
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).liveLayers = true;
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).shell =
        WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).partialShell = false;
    // The level keeps 0.86 of its distance per tick, so after 200 ticks practically nothing is
    // left that could count as motion.
    for (int i = 0; i < 200; ++i) // let the smoothing settle
    {
        clock.nowMs += 16.0;
        atlas.setAtlasTelemetry ({});
        atlas.timerCallback();
    }
    EXPECT_EQ (projectionRebuildsDuring (shown, clock, 1.0, 1000.0 / 60.0, still), 0);
}

TEST (WavetableAtlasTick, RebuildReasonsDescribeTheCacheState)
{
    SteppingClock clock;
    ShownAtlas shown (clock.make());
    auto& atlas = shown.atlas;
    // No tick has run yet, so the reason still has its initial value.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::geometryRebuildReason (atlas), "startup");
    atlas.setAtlasPreview (makeRealPreview());
    atlas.timerCallback();
    // The first tick has both a first build and a new preview to report, and the preview is the
    // reason given.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::geometryRebuildReason (atlas), "previewRevision");
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).rebuildPath, "previewRevision");
    clock.nowMs += 16.0;
    atlas.timerCallback();
    // A tick with nothing to rebuild replaces the reason, so it describes the latest tick and not
    // the last rebuild.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::geometryRebuildReason (atlas), "cacheValid");

    atlas.setBounds (0, 0, 200, 260);
    clock.nowMs += 16.0;
    atlas.timerCallback();
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::geometryRebuildReason (atlas), "layoutRevision");
    // The stamp stores the content area rounded to even whole numbers, so size changes that round
    // to the same numbers leave it equal. The expected value goes through the same rounding.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::geometryStamp (atlas).area,
               orlune::ui::roundedToEvenInts (WavetableAtlasVisualizerTestAccess::makeViewport (atlas).content));
}
} // namespace

namespace
{
// An atlas left alone repaints nothing once its values settled, in both cadences: a second of
// ticks at rest; a new preview or moving telemetry repaints it at the next tick. Under the
// front camera a live frame's echo ghost breathes by itself and repaints it on every tick.
TEST (WavetableAtlasTick, AtRestATickRepaintsNothingAndAChangeRepaintsAtTheNextTick)
{
    for (const bool guard : {false, true})
    {
        SCOPED_TRACE (guard ? "guard" : "normal");
        SteppingClock clock;
        ShownAtlas shown (clock.make());
        auto& atlas = shown.atlas;
        atlas.setGuardMode (guard);
        // A camera other than the front one, so the echo ghost does not repaint by itself and rest
        // can be observed.
        atlas.setCameraOverride (orlune::ui::WavetableAtlasCameraOverride::TrueIsometric);
        atlas.setAtlasPreview (makeRealPreview (Class::Structured, 0.6f, 0.7f, 16, 64));
        const double stepMs = guard ? 33.0 : 1000.0 / 60.0;
        // The cast cuts off the fraction: at 33 ms a second has 30 ticks.
        const int ticksPerSecond = (int)(1000.0 / stepMs);
        const auto tick = [&]
        {
            clock.nowMs += stepMs;
            return shown.repaintsDuring ([&] { atlas.timerCallback(); });
        };
        const auto secondOfTicks = [&]
        {
            int repaints = 0;
            for (int i = 0; i < ticksPerSecond; ++i)
                repaints += tick();
            return repaints;
        };
        for (int i = 0; i < 20; ++i) // the smoothing, the pulse and the shell's cadence settle
            secondOfTicks();
        // 1 / 0.3 = 3.33 is cut to 3, and one more allows for where the second starts, so at most
        // 4 repaints are accepted.
        const int shellCadence = (int)(1.0f / 0.3f) + 1; // the shell's own rebuilds, if it shows one
        EXPECT_LE (secondOfTicks(),
                   WavetableAtlasVisualizerTestAccess::shellTriangles (atlas).empty() ? 0 : shellCadence);

        atlas.setAtlasPreview (makeRealPreview (Class::Structured, 0.4f, 0.2f, 16, 64));
        // Collects the repaint that setAtlasPreview asked for, so that tick() below counts the
        // tick's own repaint and not this one.
        shown.repaintsDuring ([] {}); // the preview's own repaint
        EXPECT_EQ (tick(), 1);
        for (int i = 0; i < 20; ++i)
            secondOfTicks();
        auto t = WavetableAtlasVisualizerTestAccess::targetTelemetry (atlas);
        t.level = 0.8f;
        atlas.setAtlasTelemetry (t);
        EXPECT_EQ (tick(), 1);

        // Guard mode draws no echo ghost.
        atlas.setAtlasTelemetry ({});
        // Back to the automatic camera with telemetry at its defaults. After another 20 simulated
        // seconds, what still repaints is steady behaviour and not the change of camera.
        atlas.setCameraOverride (orlune::ui::WavetableAtlasCameraOverride::Auto);
        for (int i = 0; i < 20; ++i)
            secondOfTicks();
        if (guard)
            EXPECT_LE (secondOfTicks(),
                       WavetableAtlasVisualizerTestAccess::shellTriangles (atlas).empty() ? 0 : shellCadence);
        else
            EXPECT_GE (secondOfTicks(), ticksPerSecond - 1);
    }
}
} // namespace
