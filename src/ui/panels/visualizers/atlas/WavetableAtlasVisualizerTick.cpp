/*
 * Drives the visualizer from a timer: each tick eases the telemetry towards its targets, advances
 * the animation, refreshes the policy and surface states, marks stale caches, rebuilds them and
 * asks for a repaint if the picture differs. Dirty flags and stamps carry the need for work from
 * the checks to the rebuilds, so the checks must come first. A snapshot of the moving values paces
 * the slices, and a signature of what is drawn decides on the repaint. Guard mode lowers the
 * animation speeds and lengthens the intervals throughout.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/foundation/drawing/UnitClamp.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSignature.h"

#include <algorithm>
#include <cmath>

namespace orlune::ui
{
namespace
{
// The rates are per call and not per second, so the easing time stretches with the timer interval.
// At 0.14 a step from 0 to 1 reads 0.14, then 0.26, and passes one half on the fifth call.
void smoothTelemetry (ORLUNE::Visualization::Atlas::WavetableVizTelemetry& x,
                      const ORLUNE::Visualization::Atlas::WavetableVizTelemetry& target) noexcept
{
    const auto follow = [] (float& v, float to, float rate) { v += (to - v) * rate; };
    // Each pair holds the address of a field in x, so the loop writes through to the smoothed
    // telemetry.
    for (auto [v, to] : {std::pair{&x.scanPosition, target.scanPosition}, {&x.level, target.level},
                         {&x.warp, target.warp}, {&x.mutate, target.mutate}, {&x.cutoffNorm, target.cutoffNorm},
                         {&x.resonance, target.resonance}, {&x.unisonSpread, target.unisonSpread},
                         {&x.swarmDrive, target.swarmDrive}, {&x.swarmSpread, target.swarmSpread},
                         {&x.pitchOffsetNorm, target.pitchOffsetNorm}})
        follow (*v, to, 0.14f);
    follow (x.warpMagnitude, target.warpMagnitude, 0.16f);
    follow (x.mutateMagnitude, target.mutateMagnitude, 0.16f);
    follow (x.scanAcceleration, target.scanAcceleration, 0.16f);
    follow (x.scanVelocity, target.scanVelocity, 0.18f);
    follow (x.warpVelocity, target.warpVelocity, 0.18f);
    follow (x.mutateVelocity, target.mutateVelocity, 0.18f);
    follow (x.lfoPhase1, target.lfoPhase1, 0.18f);
    follow (x.lfoPhase2, target.lfoPhase2, 0.18f);
    // These three jump up at once and fall slowly, so a short event between paints still shows.
    // With the target back at 0, a cutoff motion of 1.0 reads 0.90, then 0.81.
    x.cutoffMotion = std::max (x.cutoffMotion * 0.90f, target.cutoffMotion);
    x.transient = std::max (x.transient * 0.86f, target.transient);
    x.eventEnvelope = std::max (x.eventEnvelope * 0.84f, target.eventEnvelope);
    // Counts, sequence numbers and flags have no meaningful halfway value, so they are copied as
    // they are.
    x.voiceCount = target.voiceCount;
    x.sequence = target.sequence;
    x.hasMotion = target.hasMotion;
}
} // namespace

// The order matters: telemetry feeds the animation, the animation moves the scan cursor that picks
// the active frame, and the surface states decide which caches are wanted before any is marked or
// rebuilt.
void WavetableAtlasVisualizer::timerCallback()
{
    if (!timerActive)
        return;

    // A machine that cannot keep up drops to the cheaper guard mode; that tick does nothing else.
    if (!guardMode && slowPaintStreak >= 4)
    {
        guardMode = true;
        slowPaintStreak = 0;
        // Everything is marked at once because the caches were built for the normal mode; the
        // density grid, for one, is chosen by guardMode.
        resampledPreviewDirty = projectedPathsDirty = shellMeshDirty = true;
        activeFramePaneDirty = frameRibbonDirty = densityFieldDirty = microSpectrumDirty = true;
        startTimer (33);
        repaint();
        return;
    }

    const double now = nowMs() * 0.001;
    // A stall of three seconds counts as 0.1 s, so the phases do not leap, and a clock that steps
    // back counts as 0. After a reset lastTickTime is 0 and a nominal frame time is used instead.
    const float dt = cadence.lastTickTime > 0.0 ? (float)juce::jlimit (0.0, 0.1, now - cadence.lastTickTime)
                                                : (guardMode ? 1.0f / 30.0f : 1.0f / 60.0f);
    cadence.lastTickTime = now;

    smoothTelemetry (smoothedTelemetry, targetTelemetry);

    // Animation.
    const auto& t = smoothedTelemetry;
    auto& c = cadence;
    const float g = guardMode ? 0.45f : 1.0f, h = guardMode ? 0.5f : 1.0f, w = guardMode ? 0.2f : 1.0f;
    // The weights add up to 1.12, so several strong inputs together can pass 1 and need the clamp.
    const float activity = clamp01 (0.42f * t.eventEnvelope + 0.22f * t.transient + 0.16f * t.cutoffMotion +
                                    0.12f * t.scanVelocity + 0.10f * t.warpVelocity + 0.10f * t.mutateVelocity);
    // The decay leaves a fifth of the pulse after one second however many ticks that takes, and
    // fresh activity lifts it at once.
    c.pulseLevel = std::max (c.pulseLevel * std::pow (0.2f, dt), activity);
    // Clamping the step prevents overshoot: at the longest dt of 0.1 the factor would be 1.05, and
    // the cursor lands on the target instead. At 1/60 s it covers 17.5% of the distance.
    c.scanCursor += (t.scanPosition - c.scanCursor) * clamp01 (10.5f * dt);
    c.scanWake += (clamp01 (0.7f * t.scanVelocity + 0.2f + 0.45f * c.pulseLevel) - c.scanWake) * clamp01 (4.0f * dt);
    c.motionLevel += (g * clamp01 (0.2f * c.pulseLevel + 0.18f * t.level + 0.12f * t.resonance) - c.motionLevel) *
                     clamp01 (4.0f * dt);
    // The constant terms keep all three phases advancing in silence; guard mode halves the first
    // two and cuts the sway to a fifth.
    c.breathPhase += (0.8f * std::max (t.warpMagnitude, t.warp) + 0.18f) * h * dt;
    c.driftPhase += (0.65f * std::max (t.mutateMagnitude, t.mutate) + 0.15f) * h * dt;
    c.swayPhase += (0.24f * t.level + 0.10f) * w * dt;

    // The policy has to be resolved before the surfaces that read it, and the showcase pass must
    // follow the analyzer pass because it rescales the opacity computed there.
    resolveRenderPolicyIfNeeded();
    updateAnalyzerSurfaceState();
    updateShowcaseSurfaceState();
    updateContinuityState();

    // Where the caches stand against the current preview, policy, layout and active frame.
    const auto content = roundedToEvenInts (makeViewport().content);
    const int active = getActiveFrameIndex();
    const bool shellOn = renderPolicy.shell || renderPolicy.partialShell;
    const auto grid = densityGridFor (content.toFloat(), guardMode);
    const bool densityOn = analyzerSurface.showDensityField;
    // A negative stamped frame cannot count as a jump. If the field was built at frame 5, moving
    // to 6 waits for the normal interval and moving to 7 is due at once.
    const bool frameJump = densityOn && densityStamp.activeFrame >= 0 && std::abs (densityStamp.activeFrame - active) >= 2;
    const uint64_t revision = preview.previewRevision, policy = renderPolicy.policyRevision;

    // Returns the first mismatch in the order preview, policy, area, or null when the stamp is
    // current. The texts are literals, so the pointers stay valid.
    const auto reason = [&] (const WavetableAtlasCacheStamp& stamp, bool areaDiffers) -> const char*
    {
        if (stamp.previewRevision != revision)
            return "previewRevision";
        if (stamp.policyRevision != policy)
            return "policyRevision";
        return areaDiffers ? "layoutRevision" : nullptr;
    };
    const char* geometry = reason (geometryStamp, geometryStamp.area != content);
    // These texts record the state before the cadence checks below run, and no dirty flag is set
    // from them here.
    geometryRebuildReason = geometry != nullptr ? geometry : (projectedPathsDirty ? "motionCadence" : "cacheValid");
    const char* shell = reason (shellStamp, shellStamp.area != content);
    shellRebuildReason = shell != nullptr                  ? shell
                         : (shellMeshDirty && shellOn)     ? "shellCadence"
                         : shellOn                         ? "cacheValid"
                                                           : "shellDisabled";
    const char* density = reason (densityStamp, densityStamp.area != grid);
    densityRebuildReason = density != nullptr                 ? density
                           : frameJump                        ? "activeFrameJump"
                           : (densityOn && densityFieldDirty) ? "densityCadence"
                           : densityOn                        ? "cacheValid"
                                                              : "densityDisabled";
    analyzerRebuildReason = activeFramePaneDirty ? "activeFramePane"
                            : frameRibbonDirty   ? "frameRibbon"
                            : densityFieldDirty  ? "densityField"
                            : microSpectrumDirty ? "microSpectrum"
                                                 : "cacheValid";

    // Cadences.
    if (densityOn && !densityFieldDirty &&
        (frameJump || now - densityStamp.timeSeconds >= (guardMode ? 0.18 : 0.10)))
        densityFieldDirty = true;
    // The timed shell refresh waits while the geometry stamp is out of date, so it does not run
    // against an old preview, policy or area.
    const bool geometryCurrent = geometryStamp.previewRevision == revision &&
                                 geometryStamp.policyRevision == policy && geometryStamp.area == content;
    // Only a shell that can be built is due again: one left empty by its gate keeps no stamp and
    // would otherwise force a rebuild on every tick.
    if (shellOn && canBuildShell() && geometryCurrent &&
        now - shellStamp.timeSeconds >= (double)getShellCadenceSeconds())
        shellMeshDirty = true;
    // The pane and the micro spectrum show one frame, so a change of active frame makes them stale
    // even when the preview is the same.
    if (analyzerSurface.showActiveFramePane && active != activeFramePaneKey.frame)
        activeFramePaneDirty = true;
    if (analyzerSurface.showMicroSpectrum && active != microSpectrumKey.frame)
        microSpectrumDirty = true;

    updatePerformanceStateStrings();

    // Motion: the slices follow the animation at a paced rate, and only while something moves.
    const bool pending = resampledPreviewDirty || projectedPathsDirty || shellMeshDirty;
    // A policy without live layers counts as still whatever the telemetry says. Otherwise every
    // listed value must be near zero, since the phases alone would never come to rest.
    const bool still = !renderPolicy.liveLayers ||
                       (t.level <= 0.01f && t.pitchOffsetNorm <= 0.01f && t.warpMagnitude <= 0.01f &&
                        t.mutateMagnitude <= 0.01f && t.warpVelocity <= 0.008f && t.mutateVelocity <= 0.008f &&
                        c.pulseLevel <= 0.012f);
    const float* s = c.motionSnapshot;
    // Compares with the last snapshot and not the last tick, so slow drift adds up until it
    // counts. At its idle speed of 0.18 per second the breath phase needs about 0.3 s to pass
    // 0.055.
    const bool unchanged = std::abs (c.breathPhase - s[0]) <= 0.055f && std::abs (c.driftPhase - s[1]) <= 0.055f &&
                           std::abs (c.motionLevel - s[2]) <= 0.02f && std::abs (t.pitchOffsetNorm - s[3]) <= 0.02f &&
                           std::abs (t.level - s[4]) <= 0.025f && std::abs (c.swayPhase - s[5]) <= 0.18f;
    // Pending work skips the pacing. Otherwise updates come at most 18 times a second, or 10 in
    // guard mode; with ticks 1/60 s apart that means every fourth tick.
    if (pending || (!still && !unchanged && now - c.lastMotionTime >= (guardMode ? 0.1 : 1.0 / 18.0)))
    {
        projectedPathsDirty = shellMeshDirty = true;
        // Taken together with the dirty flags so that the next comparison measures from the values
        // this rebuild uses.
        takeMotionSnapshot();
        c.lastMotionTime = now;
    }

    updateAnalyzerLayout (makeViewport());
    rebuildResampledPreviewIfNeeded();
    rebuildSceneCaches();

    // The baked front scene is rebuilt here for the presentations that use it; every other tick
    // leaves it unused.
    if (wantsFrontLiteScene())
        rebuildFrontLiteSceneCacheIfNeeded (contentRect);
    else
        frontLiteUsed = false;

    // At rest the picture stands still: a repaint only when something it shows moved.
    if (const auto shown = makeShownSignature(); shown != shownSignature)
    {
        shownSignature = shown;
        repaint();
    }
}

// A value that paint reads and the tick changes has to be added here, or a change in it alone
// would not cause a repaint. The values are folded into one number, so the caller compares a
// single result.
uint64_t WavetableAtlasVisualizer::makeShownSignature() const
{
    // What the tick moves that paint reads: the caches it rebuilt, the layout, and the values
    // the backdrop, the slices' lighting and the live layers are drawn from, in steps far
    // finer than a pixel or a colour step.
    const auto step = [] (float v) { return (int32_t)juce::jlimit (-2.0e9f, 2.0e9f, std::round (v * 4096.0f)); };
    WavetableAtlasSignature s (0x6a09e667f3bcc909ULL);
    s.add ((int32_t)getWidth()).add ((int32_t)getHeight()).add (guardMode);
    s.add (preview.previewRevision).add (resampledPreview.previewRevision).add (renderPolicy.policyRevision);
    s.add (geometryGeneration).add (continuitySignature).add (performanceTextsSignature);
    s.add ((int64_t)projectedSlices.size()).add ((int64_t)shellTriangles.size()).add (getActiveFrameIndex());
    s.add ((float)shellStamp.timeSeconds).add ((float)densityStamp.timeSeconds); // rebuilt then
    for (const auto* key : {&activeFramePaneKey, &frameRibbonKey, &densityFieldKey, &microSpectrumKey})
        s.add (key->previewRevision).add (key->frame);
    s.add (frontLiteBuildCount).add (frontLiteUsed).add (frontLiteValid);

    const auto& t = smoothedTelemetry;
    // Eased values creep towards their targets for a long time. Rounding them to steps of 1/4096
    // lets the signature settle, and the repaints stop, while the floats still change slightly.
    for (float v : {t.scanPosition, t.level, t.warp, t.mutate, t.warpMagnitude, t.mutateMagnitude, t.cutoffNorm,
                    t.resonance, t.cutoffMotion, t.transient, t.unisonSpread, t.swarmDrive, t.swarmSpread,
                    t.pitchOffsetNorm, t.eventEnvelope, t.scanVelocity, t.scanAcceleration, t.warpVelocity,
                    t.mutateVelocity, t.lfoPhase1, t.lfoPhase2, t.lfoPhase3, t.lfoPhase4})
        s.add (step (v));
    s.add (t.voiceCount).add (t.hasMotion);

    const auto& c = cadence;
    for (float v : {c.pulseLevel, c.scanCursor, c.scanWake, c.motionLevel})
        s.add (step (v));
    // The phases run on for ever; only the echo ghost (a live frame) and the sculpted ribs
    // (an estimated table) draw them.
    const auto terms = makeSceneTerms();
    const int active = getActiveFrameIndex();
    // The range test must stand before the subscript, because the active frame comes from the
    // resampled preview and the slices may be fewer or absent.
    const bool echoGhost = terms.liveFrame && cameraOverride != WavetableAtlasCameraOverride::TrueIsometric &&
                           getEchoAlphaScale() > 0.0f && active >= 0 && active < (int)projectedSlices.size() &&
                           !projectedSlices[(size_t)active].points.empty();
    // Added only while it is drawn; a phase that always advances would otherwise keep a resting
    // picture repainting.
    if (echoGhost)
        s.add (step (c.breathPhase));
    if (presentation.sculptedFallback && terms.estimated)
        s.add (step (c.swayPhase));
    // The metrics overlay shows the paint's own times: it repaints on every tick.
    if (diagnostics.metricsOverlay)
        s.add ((float)c.lastTickTime);
    return s.get();
}

// Called after the cadence checks have raised their flags and the resampled preview has been
// brought up to date, so a cache marked in a tick is handled in that same tick.
void WavetableAtlasVisualizer::rebuildSceneCaches()
{
    rebuildProjectedPathsIfNeeded();
    rebuildShellMeshIfNeeded();
    rebuildActiveFramePaneCacheIfNeeded();
    rebuildFrameRibbonCacheIfNeeded();
    rebuildDensityFieldCacheIfNeeded();
    rebuildMicroSpectrumCacheIfNeeded();
}

// The slot order is a contract with the comparison in timerCallback, which reads the same six
// values by index; change both together.
void WavetableAtlasVisualizer::takeMotionSnapshot() noexcept
{
    cadence.motionSnapshot[0] = cadence.breathPhase;
    cadence.motionSnapshot[1] = cadence.driftPhase;
    cadence.motionSnapshot[2] = cadence.motionLevel;
    cadence.motionSnapshot[3] = smoothedTelemetry.pitchOffsetNorm;
    cadence.motionSnapshot[4] = smoothedTelemetry.level;
    cadence.motionSnapshot[5] = cadence.swayPhase;
}

// Zero times make the next tick use its nominal dt and treat the motion interval as long past. The
// phases keep their values, and the fresh snapshot makes the change test start from them.
void WavetableAtlasVisualizer::resetCadence()
{
    cadence.lastTickTime = 0.0;
    cadence.lastMotionTime = 0.0;
    takeMotionSnapshot();
}

// Gives the shortest time between timed shell refreshes, with guard mode taking precedence over
// the rest. A full hero refreshes more often than other levels, and the isometric camera less
// often than the normal one: 0.12 s becomes 0.18 s, or 0.24 s on the prism shape.
float WavetableAtlasVisualizer::getShellCadenceSeconds() const
{
    if (guardMode)
        return 0.25f;
    const bool fullHero = showcaseSurface.showcaseLevel == WavetableAtlasShowcaseLevel::FullHero;
    if (cameraOverride == WavetableAtlasCameraOverride::TrueIsometric)
    {
        const bool prism = viewportShape == 1;
        if (fullHero)
            return prism ? 0.24f : 0.18f;
        return prism ? 0.30f : 0.24f;
    }
    return fullHero ? 0.12f : 0.18f;
}
} // namespace orlune::ui
