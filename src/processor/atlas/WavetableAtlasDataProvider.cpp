/*
 * Serves one oscillator's atlas with full previews, light snapshots and telemetry. Previews and
 * snapshots both resolve the table and refresh the processor's cache under the wavetable-set lock,
 * then finish on the caller's copy after the lock is released. A full preview also gets a
 * structure profile, which is kept by revision and size; a light snapshot only borrows that kept
 * profile. Telemetry depends on the previous call, because velocities and the event envelope are
 * worked out from the values and time stored then. Requests for the other oscillator go through a
 * temporary provider.
 */
#include "processor/atlas/AtlasPreviews.h"
#include "processor/atlas/WavetableAtlasDataProvider.h"

#include "processor/PluginProcessor.h"
#include "processor/atlas/AtlasPreviewCache.h"
#include "processor/atlas/WavetableStructureClassifier.h"
#include "processor/feeds/VisualizerFeeds.h"
#include "processor/feeds/VisualizerTelemetry.h"

#include <algorithm>
#include <cmath>

namespace orlune::ui
{
namespace
{
using namespace ORLUNE::Visualization::Atlas;

// The greatest age, in milliseconds, at which a preview still counts as fresh; a staler one gets
// no structure analysis.
constexpr double kFreshPreviewMs = 160.0;

// NaN fails both comparisons and comes back as NaN, so a value that may not be finite has to be
// tested first or go through clampUnitOrZero.
float c01 (float x) noexcept
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

float clampUnitOrZero (float x) noexcept
{
    return std::isfinite (x) ? std::clamp (x, 0.0f, 1.0f) : 0.0f;
}

// The default preview, keeping the sample storage of `out` so that the next copy into it
// does not allocate again.
void resetKeepingStorage (WavetableAtlasPreview& out)
{
    // The vectors are moved out before the assignment, which would otherwise replace them. clear()
    // then drops the elements but keeps the capacity.
    auto samples = std::move (out.samples);
    auto rms = std::move (out.frameRms);
    auto slope = std::move (out.frameSlope);
    auto centroid = std::move (out.frameCentroid);
    out = WavetableAtlasPreview();
    for (auto* series : {&samples, &rms, &slope, &centroid})
        series->clear();
    out.samples = std::move (samples);
    out.frameRms = std::move (rms);
    out.frameSlope = std::move (slope);
    out.frameCentroid = std::move (centroid);
}

// The one form of a failed pull: no samples, not fresh, not valid, and a profile that carries the
// reason. The sample storage survives, so a caller polling with the same object can reuse it.
void markEmptyPreview (WavetableAtlasPreview& out, int osc)
{
    resetKeepingStorage (out);
    out.truth = WavetableAtlasPreviewTruth::Empty;
    out.truthConfidence = 0.0f;
    out.oscIndex = osc;
    out.sourceLabel = "No Preview Data";
    out.fresh = false;
    out.sourceValid = false;
    out.scanSource = WavetableAtlasScanSource::None;
    out.statusCode = "noPreviewData";
    out.structureProfile =
        makeUnavailableStructureProfile (WavetableAtlasAnalysisFailureReason::notRealPreview, "noPreviewData");
}
} // namespace

// The parameter is looked up through the member because the argument has already been moved from,
// so positionParameterId has to be declared before positionParameter. An unknown id gives a null
// pointer, which readParameterPosition handles. An empty clock is replaced by the high-resolution
// one.
WavetableAtlasDataProvider::WavetableAtlasDataProvider (MirewhelpAudioProcessor& p,
                                                        juce::AudioProcessorValueTreeState& tree, int osc,
                                                        juce::String positionId, AtlasMillisecondClock c)
    : processor (p)
    , valueTreeState (tree)
    , oscIndex (std::clamp (osc, 1, 2))
    , positionParameterId (std::move (positionId))
    , positionParameter (tree.getRawParameterValue (positionParameterId))
    , clock (c ? std::move (c) : makeHighResolutionAtlasClock())
{
}

// Each oscillator's cache counts its own revisions, so equal numbers can belong to different
// tables. Using a separate provider for the other oscillator keeps its profile from being mistaken
// for this one's. That provider lasts for one call, so a profile it works out is not kept here.
bool WavetableAtlasDataProvider::getAtlasPreviewForOsc (int osc, Preview& out) const
{
    if (osc == oscIndex)
        return pullPreview (out);
    return WavetableAtlasDataProvider (processor, valueTreeState, osc, positionParameterId, clock).pullPreview (out);
}

bool WavetableAtlasDataProvider::getAtlasTelemetryForOsc (int osc, Telemetry& out) const
{
    const auto source = processor.getVisualizerFeeds().readTelemetry (osc == 1 ? 1 : 2);
    if (osc == oscIndex)
        out = makeAtlasTelemetry (source);
    else
        out = WavetableAtlasDataProvider (processor, valueTreeState, osc, positionParameterId, clock)
                  .makeAtlasTelemetry (source);
    return out.isValid();
}

// The cheaper companion of getAtlasPreviewForOsc: it starts no classification and takes its scores
// from an earlier full pull.
bool WavetableAtlasDataProvider::getAtlasPreviewLightSnapshotForOsc (int osc, LightSnapshot& out) const
{
    if (osc != oscIndex)
        return WavetableAtlasDataProvider (processor, valueTreeState, osc, positionParameterId, clock)
            .takeLightSnapshot (out);
    return takeLightSnapshot (out);
}

bool WavetableAtlasDataProvider::takeLightSnapshot (LightSnapshot& out) const
{
    out = LightSnapshot();
    bool refreshed = false;
    {
        // The lock covers resolving the table, refreshing the cache and reading its header, since
        // another thread could otherwise swap the table or rebuild the cache in between. Profile
        // and scan position are added after it is released.
        const juce::ScopedLock lock (processor.getWavetableSetsMutex());
        const auto table = processor.resolveVisualizerWavetableSetForOsc_NoLock (oscIndex);
        refreshed = processor.rebuildAtlasPreviewCache_NoLock (oscIndex, table);
        if (refreshed)
            out.fromPreviewHeader (processor.atlasPreviews().getAtlasPreviewCache_NoLock (oscIndex).getPreview());
    }
    if (!refreshed || !out.hasUsableHeader())
    {
        // Cleared again so that a caller who ignores the result does not see a half-filled header.
        out = LightSnapshot();
        return false;
    }

    out.oscIndex = oscIndex;
    // The profile goes first and the live position second; both do nothing on an unusable header.
    applyCachedStructureProfile (out);
    applyLiveScanState (out);
    return out.hasUsableHeader();
}

bool WavetableAtlasDataProvider::pullPreview (Preview& out) const
{
    markEmptyPreview (out, oscIndex);
    bool copied = false;
    {
        const juce::ScopedLock lock (processor.getWavetableSetsMutex());
        resetKeepingStorage (out);
        // Asked also without a table, so that the cache forgets the last one.
        const auto table = processor.resolveVisualizerWavetableSetForOsc_NoLock (oscIndex);
        if (processor.rebuildAtlasPreviewCache_NoLock (oscIndex, table))
        {
            // The samples are copied while the lock is held. Measuring and classifying then run on
            // the caller's copy, so neither holds up other users of the tables.
            out = processor.atlasPreviews().getAtlasPreviewCache_NoLock (oscIndex).getPreview();
            copied = out.isStructurallyValid();
        }
    }
    if (!copied)
    {
        markEmptyPreview (out, oscIndex);
        return false;
    }

    normaliseRealPreview (out);

    const double now = clock();
    // A preview without a positive, finite creation time counts as created now, which makes its
    // age 0 and therefore fresh.
    if (!(std::isfinite (out.createdAtMs) && out.createdAtMs > 0.0))
        out.createdAtMs = now;
    out.sampledAtMs = now;
    out.ageMs = std::max (0.0, now - out.createdAtMs);

    applyRevisionDefaults (out);
    if (out.baseFrameIndex < 0)
        out.baseFrameIndex = 0;
    out.oscIndex = oscIndex;

    out.sourceValid = out.truth != WavetableAtlasPreviewTruth::Empty && out.frameCount > 0 && out.samplesPerFrame > 0;
    // Replaces the provisional true set by normaliseRealPreview with the real age test: 160 ms is
    // still fresh, 161 ms is not.
    out.fresh = out.sourceValid && std::isfinite (out.ageMs) && out.ageMs <= kFreshPreviewMs;

    // Has to follow the freshness test, which it relies on. A refused or failed analysis still
    // leaves a usable preview, so the pull returns true either way.
    enrichWithStructureProfile (out);
    return true;
}

// Forces the flags of a real preview and measures the frames anew. The slope changes meaning here:
// the cache stores the change from the previous frame, while this one is the mean step between
// neighbouring samples within a frame.
void WavetableAtlasDataProvider::normaliseRealPreview (Preview& p) const
{
    p.truth = WavetableAtlasPreviewTruth::RealPreview;
    // A confidence that is zero, negative or NaN becomes 1, and one above 1 is cut to 1.
    p.truthConfidence = std::min (p.truthConfidence > 0.0f ? p.truthConfidence : 1.0f, 1.0f);
    p.hasRealSamples = true;
    p.isEstimated = false;
    p.oscIndex = oscIndex;
    p.realFrameStack = true;
    p.provisional = false;
    p.fresh = true;
    p.sourceValid = true;
    p.multiFrameSource = p.multiFrameSource || p.frameCount >= 2;

    // An active frame outside 0..frameCount - 1 is dropped. The cache delivers -1, so its previews
    // arrive here without one.
    p.hasActiveFrame = p.activeFrameIndex >= 0 && p.activeFrameIndex < p.frameCount;
    if (p.hasActiveFrame)
        p.scanSource = WavetableAtlasScanSource::PreviewFrame;
    else
    {
        p.activeFrameIndex = -1;
        p.scanSource = WavetableAtlasScanSource::None;
    }
    if (p.sourceLabel.isEmpty())
        p.sourceLabel = "Processor Real Wavetable Preview";
    applyRevisionDefaults (p);

    // The loops below index the samples by frame count and frame length, so they run only when the
    // structure check passes.
    if (!p.isStructurallyValid())
        return;

    const auto frames = (size_t)p.frameCount;
    p.frameRms.resize (frames, 0.0f);
    p.frameSlope.resize (frames, 0.0f);
    p.frameCentroid.resize (frames, 0.5f);
    const int N = p.samplesPerFrame;
    for (size_t f = 0; f < frames; ++f)
    {
        const float* x = p.samples.data() + f * (size_t)N;
        float squares = 0.0f, magnitude = 0.0f, weighted = 0.0f, slope = 0.0f;
        for (int j = 0; j < N; ++j)
        {
            const float m = std::abs (x[j]);
            squares += x[j] * x[j];
            magnitude += m;
            weighted += (float)j * m;
            if (j > 0)
                slope += std::abs (x[j] - x[j - 1]);
        }
        // At least 1, so a one-sample frame does not divide by zero. For the five samples -1, -1,
        // 1, 1, 1 the steps add up to 2 and the span is 4, giving a slope of 0.5.
        const float span = (float)(std::max (N, 2) - 1);
        p.frameRms[f] = std::min (1.0f, std::sqrt (squares / (float)std::max (N, 1)));
        p.frameSlope[f] = c01 (slope / span);
        p.frameCentroid[f] = magnitude > 0.000001f ? c01 (weighted / (span * magnitude)) : 0.5f;
    }
}

// The tests run from the general to the particular, and the first that fails names the reason; a
// status code already present takes precedence over the default text for the first two. Refusals
// leave the kept profile alone, so it can serve again once a preview with the same identity
// passes.
void WavetableAtlasDataProvider::enrichWithStructureProfile (Preview& p) const
{
    if (p.truth != WavetableAtlasPreviewTruth::RealPreview)
        return invalidateStructureProfile (p, FailureReason::notRealPreview,
                                           p.statusCode.isNotEmpty() ? p.statusCode : "nonRealPreview");
    if (!p.fresh)
        return invalidateStructureProfile (p, FailureReason::analysisStale,
                                           p.statusCode.isNotEmpty() ? p.statusCode : "stalePreview");
    if (p.frameCount < 2)
        return invalidateStructureProfile (p, FailureReason::insufficientFrames, "frameCount<2");
    if (p.samplesPerFrame < 32)
        return invalidateStructureProfile (p, FailureReason::insufficientSamples, "samplesPerFrame<32");

    if (isCachedIdentity (p.previewRevision, p.sourceRevision, p.tableRevision, p.frameCount, p.samplesPerFrame))
    {
        p.structureProfile = cachedProfile;
        return;
    }

    // Classification runs once per identity. Its result is kept even when it is not usable, which
    // spares repeating a failed analysis; applyCachedStructureProfile therefore tests isUsable
    // itself.
    p.structureProfile = WavetableStructureClassifier::classify (p, analysisCounter, clock);
    cachedPreviewRevision = p.previewRevision;
    cachedSourceRevision = p.sourceRevision;
    cachedTableRevision = p.tableRevision;
    cachedFrameCount = p.frameCount;
    cachedSamplesPerFrame = p.samplesPerFrame;
    cachedProfile = p.structureProfile;
}

void WavetableAtlasDataProvider::invalidateStructureProfile (Preview& p, FailureReason reason,
                                                             const juce::String& text) const
{
    p.structureProfile = WavetableStructureClassifier::makeFailureProfile (p, reason, text, clock());
}

void WavetableAtlasDataProvider::applyCachedStructureProfile (LightSnapshot& s) const
{
    if (!s.hasUsableHeader())
        return;
    // Scores are copied only when they belong to exactly this build of the preview. After a table
    // change the snapshot goes without them until a full preview has been pulled.
    if (isCachedIdentity (s.previewRevision, s.sourceRevision, s.tableRevision, s.frameCount, s.samplesPerFrame) &&
        cachedProfile.isUsable())
        s.copyProfileScores (cachedProfile);
    s.updateShellEligibility();
}

void WavetableAtlasDataProvider::applyLiveScanState (LightSnapshot& s) const
{
    if (!s.hasUsableHeader())
        return;
    // The modulated position is preferred; when it is not finite, the plain parameter stands in.
    float position = readLivePosition();
    if (!std::isfinite (position))
        position = readParameterPosition();
    else
        position = std::clamp (position, 0.0f, 1.0f);

    s.hasActiveFrame = true;
    s.activeFramePosition = position;
    // Rounds to the nearest frame: with 5 frames, position 0.4 gives 1.6 and so frame 2. Under the
    // default rounding mode halves go to the even frame, so 0.5 across 2 frames gives frame 0.
    const double index = std::nearbyint ((double)position * (double)std::max (s.frameCount - 1, 0));
    s.activeFrameIndex = (int32_t)std::clamp (index, 0.0, (double)(s.frameCount - 1));
    // A preview that owns its active frame keeps its scan source, although position and index
    // above already follow the live scan.
    if (!s.previewOwnsActiveFrame)
        s.scanSource = (int32_t)WavetableAtlasScanSource::LiveScan;
}

bool WavetableAtlasDataProvider::isCachedIdentity (uint64_t previewRevision, uint64_t sourceRevision,
                                                   uint64_t tableRevision, int32_t frameCount,
                                                   int32_t samplesPerFrame) const noexcept
{
    return previewRevision == cachedPreviewRevision && sourceRevision == cachedSourceRevision &&
           tableRevision == cachedTableRevision && frameCount == cachedFrameCount &&
           samplesPerFrame == cachedSamplesPerFrame;
}

// Returned as it comes, without clamping; callers have to handle a value that is not finite.
float WavetableAtlasDataProvider::readLivePosition() const noexcept
{
    return processor.getGlobalModulation().getModulatedWavetablePosition (oscIndex);
}

// Gives 0 when the tree has no such parameter or its value is not finite.
float WavetableAtlasDataProvider::readParameterPosition() const noexcept
{
    return positionParameter != nullptr ? clampUnitOrZero (positionParameter->load()) : 0.0f;
}

WavetableAtlasDataProvider::Telemetry
WavetableAtlasDataProvider::makeAtlasTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& source) const
{
    return makeAtlasTelemetry (source, readLivePosition());
}

// Const, yet each call advances the stored history and the sequence number. Two readers sharing
// one provider would therefore shorten each other's time step and split the motion between them.
WavetableAtlasDataProvider::Telemetry
WavetableAtlasDataProvider::makeAtlasTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& source,
                                                float livePosition) const
{
    Telemetry t;
    const float parameterPosition = readParameterPosition();
    t.scanPosition = std::isfinite (livePosition) ? c01 (livePosition) : parameterPosition;
    t.level = c01 (source.level);
    t.warp = c01 (source.warpAmount);
    t.mutate = c01 (source.mutateAmount);
    t.warpMagnitude = c01 (source.warpMagnitude);
    t.mutateMagnitude = c01 (source.mutateMagnitude);
    t.resonance = c01 (source.resonance);
    t.cutoffMotion = c01 (source.cutoffMotion);
    t.transient = c01 (source.transient);
    t.unisonSpread = c01 (source.unisonSpread);
    t.swarmDrive = c01 (source.swarmDrive);
    t.swarmSpread = c01 (source.swarmSpread);
    t.lfoPhase1 = c01 (source.lfoPhase1);
    t.lfoPhase2 = c01 (source.lfoPhase2);
    t.lfoPhase3 = c01 (source.lfoPhase3);
    t.lfoPhase4 = c01 (source.lfoPhase4);

    // Clamped: at 20 Hz the log scale lands a hair below 0 in floating point.
    const double cutoff = std::clamp ((double)source.cutoffHz, 20.0, 20000.0);
    // 1.30103 is log10 of 20, and 20 Hz to 20 kHz spans three decades: 200 Hz gives about 0.33 and
    // 2 kHz about 0.67.
    t.cutoffNorm = (float)std::clamp ((std::log10 (cutoff) - 1.30103) / 3.0, 0.0, 1.0);
    t.voiceCount = std::clamp (source.unisonVoices, 1, 16);
    // The exponent below 1 spreads out small offsets: 300 of 1200 is 0.25 and becomes about 0.47.
    // Offsets beyond 1200 either way give 1.
    t.pitchOffsetNorm = c01 (std::pow (std::min (std::abs (source.pitchOffset), 1200.0f) / 1200.0f, 0.55f));

    const double now = clock() * 0.001;
    // In seconds. Without an earlier time stamp the step is 0; after a long pause it counts as
    // 0.25 at most.
    const double dt = std::isfinite (lastTelemetryTimeSec) && lastTelemetryTimeSec > 0.0
                          ? std::clamp (now - lastTelemetryTimeSec, 0.0, 0.25)
                          : 0.0;
    // The scale is the change per second that yields 1: a warp change of 0.03 in 0.04 s at scale
    // 1.5 gives 0.5.
    const auto rate = [dt] (float difference, double scale)
    {
        const double r = std::abs ((double)difference) / (scale * dt);
        return std::isfinite (r) ? (float)std::clamp (r, 0.0, 1.0) : 0.0f;
    };
    // Steps of 0.1 ms or less would blow tiny differences up into full velocity, so the rates keep
    // their initial values.
    if (std::isfinite (dt) && dt > 0.0001)
    {
        t.scanVelocity = rate (t.scanPosition - lastScanPosition, 1.0);
        // Needs the scan velocity from the line above and the one stored by the previous call.
        t.scanAcceleration = rate (t.scanVelocity - lastScanVelocity, 4.0);
        t.warpVelocity = rate (t.warp - lastWarp, 1.5);
        t.mutateVelocity = rate (t.mutate - lastMutate, 1.5);
    }
    // The previous envelope halves every 0.11 s, so 0.8 falls to 0.4 in that time.
    const float decay = std::isfinite (dt) && dt > 0.0 && std::isfinite (lastEventEnvelope) && lastEventEnvelope > 0.0f
                            ? c01 ((float)(lastEventEnvelope * std::exp2 (-dt / 0.11)))
                            : 0.0f;
    // The strongest contribution wins, so a new event lifts the envelope at once and the decay
    // only shows when nothing louder is present. A scan velocity of 0.5 contributes 0.36.
    t.eventEnvelope =
        c01 (std::max ({t.warpMagnitude, t.mutateMagnitude, t.cutoffMotion, t.transient, 0.78f * t.warpVelocity,
                        0.78f * t.mutateVelocity, 0.55f * t.scanAcceleration, 0.72f * t.scanVelocity, decay}));

    t.sequence = ++telemetrySequence;
    // Through the envelope, motion outlasts its cause: from 1 it takes about 0.62 s to decay to
    // 0.02. The last term also reports a modulated position that stands still but differs from the
    // parameter.
    t.hasMotion = t.transient > 0.02f || t.cutoffMotion > 0.02f || t.warpMagnitude > 0.02f ||
                  t.mutateMagnitude > 0.02f || t.scanVelocity > 0.02f || t.eventEnvelope > 0.02f ||
                  std::abs (t.scanPosition - parameterPosition) > 0.001f;

    // Stored last, because every rate and the decay above compare with the previous call's values.
    lastScanPosition = t.scanPosition;
    lastScanVelocity = t.scanVelocity;
    lastWarp = t.warp;
    lastMutate = t.mutate;
    lastEventEnvelope = t.eventEnvelope;
    lastTelemetryTimeSec = now;
    return t;
}
} // namespace orlune::ui
