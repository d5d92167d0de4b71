#include "ui/panels/visualizers/WavetableAtlasOscillatorAdapter.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "processor/PluginProcessor.h"
#include "processor/feeds/VisualizerTelemetry.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include <cmath>
#include <iostream>
#include <limits>

namespace orlune::ui
{
namespace
{
using ORLUNE::Visualization::Atlas::makeUnavailableStructureProfile;
using ORLUNE::Visualization::Atlas::WavetableAtlasScanSource;
using FailureReason = ORLUNE::Visualization::Atlas::WavetableAtlasAnalysisFailureReason;
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;

// Inclusive: an age of exactly 160 ms still counts as fresh.
constexpr double freshLimitMs = 160.0;
constexpr uint64_t fnvPrime = 0x100000001b3ull;

// 64-bit FNV-1a over the eight little-endian bytes of a value.
void mixWord (uint64_t& hash, uint64_t value) noexcept
{
    for (int i = 0; i < 8; ++i)
    {
        // Shifting, rather than reading memory, gives the same byte order on every machine: 0x0102
        // mixes 0x02, 0x01 and then six zeros, and each zero byte still multiplies the hash.
        hash ^= (value >> (8 * i)) & 0xffu;
        hash *= fnvPrime;
    }
}

// Zero, negative and non-finite times all mean "not stamped yet"; restampTimes replaces such a
// creation time with the current one.
bool isSetTime (double t) noexcept
{
    return std::isfinite (t) && t > 0.0;
}

// Whether the preview may be drawn as a real stack and fresh: valid samples per frame and
// younger than the limit (an unknown creation time counts as infinitely old).
void judgeFreshness (WavetableAtlasOscillatorAdapter::Preview& p) noexcept
{
    if (p.truth == Truth::Empty || p.frameCount <= 0)
    {
        p.fresh = p.sourceValid = false;
        return;
    }
    // Reads ageMs, so restampTimes has to run first, as both callers see to. The infinite age
    // fails the comparison below without a branch of its own.
    const double age = std::isfinite (p.createdAtMs) ? p.ageMs : std::numeric_limits<double>::infinity();
    p.sourceValid = p.samplesPerFrame > 0;
    p.fresh = p.sourceValid && age <= freshLimitMs;
}
} // namespace

// The raw values are looked up through the id members because the id parameters have been moved
// from by then. The clock member is declared before the provider, so it is ready when the provider
// receives it.
WavetableAtlasOscillatorAdapter::WavetableAtlasOscillatorAdapter (MirewhelpAudioProcessor& processor,
                                                                  juce::AudioProcessorValueTreeState& parameters,
                                                                  int oscillator, juce::String positionParameterId,
                                                                  juce::String engineTypeParameterId,
                                                                  juce::String forgeModeParameterId,
                                                                  AtlasMillisecondClock clockToUse)
    : oscillatorIndex (juce::jlimit (1, 2, oscillator))
    , positionId (std::move (positionParameterId))
    , engineTypeId (std::move (engineTypeParameterId))
    , forgeModeId (std::move (forgeModeParameterId))
    , engineTypeValue (parameters.getRawParameterValue (engineTypeId))
    , forgeModeValue (parameters.getRawParameterValue (forgeModeId))
    , clock (clockToUse ? std::move (clockToUse) : makeHighResolutionAtlasClock())
    , provider (processor, parameters, oscillatorIndex, positionId, clock)
{
    // The processor is captured by reference and has to outlive the adapter. The pull below
    // captures this, so a copied adapter would go on pulling through the provider of the one it
    // was copied from.
    fetchWaveform = [&processor, osc = oscillatorIndex] (juce::AudioBuffer<float>& buffer)
    { processor.getVisualizerWaveformForOsc (osc, buffer); };
    pullPreview = [this] (Preview& out) { return provider.pullPreview (out); };
}

// ---- Settings ----------------------------------------------------------------------------

void WavetableAtlasOscillatorAdapter::attachPrismHost (PrismOrreryHybrid* host)
{
    jassert (host != nullptr);
    prismHost = host;
    auto& atlas = host->getWavetableAtlas();
    // Setters called before a host was attached have only stored their values, so they are
    // replayed here. The on/off switch is not among them: syncModeState passes it on at its next
    // run.
    atlas.setQuality (quality);
    atlas.setGuardMode (guardMode);
    atlas.setRequestedProfile (requestedProfile);
    atlas.setCameraOverride (cameraOverride);
    atlas.setAnalyzerAidsEnabled (analyzerAidsEnabled);
    host->setWavetableAtlasPresentationMode (presentationMode);
}

void WavetableAtlasOscillatorAdapter::setQuality (WavetableAtlasQuality value)
{
    quality = value;
    if (prismHost != nullptr)
        prismHost->getWavetableAtlas().setQuality (value);
}

void WavetableAtlasOscillatorAdapter::setGuardMode (bool on)
{
    guardMode = on;
    if (prismHost != nullptr)
        prismHost->getWavetableAtlas().setGuardMode (on);
}

void WavetableAtlasOscillatorAdapter::setRequestedProfile (WavetableAtlasRenderProfile profile)
{
    requestedProfile = profile;
    if (prismHost != nullptr)
        prismHost->getWavetableAtlas().setRequestedProfile (profile);
}

void WavetableAtlasOscillatorAdapter::setCameraOverride (WavetableAtlasCameraOverride value)
{
    cameraOverride = value;
    if (prismHost != nullptr)
        prismHost->getWavetableAtlas().setCameraOverride (value);
}

void WavetableAtlasOscillatorAdapter::setAnalyzerAidsEnabled (bool on)
{
    analyzerAidsEnabled = on;
    if (prismHost != nullptr)
        prismHost->getWavetableAtlas().setAnalyzerAidsEnabled (on);
}

void WavetableAtlasOscillatorAdapter::setPresentationMode (WavetableAtlasPresentationMode mode)
{
    presentationMode = mode;
    fallbackFlags = makePresentationFlags (mode);
    // 0 means "none" for both: the counter starts at 1 and makeAnalyticFallback turns a hash of 0
    // into 1. After a return to a stable mode, even an unchanged waveform therefore gets a new
    // revision.
    if (!fallbackFlags.stableFallback)
        lastFallbackContentHash = lastFallbackRevision = 0;
    if (prismHost != nullptr)
        prismHost->setWavetableAtlasPresentationMode (mode);
}

void WavetableAtlasOscillatorAdapter::setPrototypeEnabled (bool on)
{
    prototypeEnabled = on;
    // Off applies at once, without waiting for a tick. On also depends on what the oscillator
    // plays, so it is left to syncModeState.
    if (!on && prismHost != nullptr)
        prismHost->setWavetableAtlasEnabled (false);
}

float WavetableAtlasOscillatorAdapter::rawValue (const std::atomic<float>* value) noexcept
{
    // A parameter that was not found reads as 0, which oscillatorShowsTable takes as no table, so
    // the atlas stays off.
    return value != nullptr ? value->load() : 0.0f;
}

bool WavetableAtlasOscillatorAdapter::oscillatorShowsTable() const noexcept
{
    // The cast truncates: an engine type of 1.0 up to just under 2 matches, 0.99 does not.
    return rawValue (forgeModeValue) > 0.5f || (int)rawValue (engineTypeValue) == 1;
}

void WavetableAtlasOscillatorAdapter::syncModeState()
{
    // The host's switch runs its visibility and runtime passes even for the value it has, and
    // this runs on every tick: it is given only a change.
    if (prismHost == nullptr)
        return;
    const bool enabled = prototypeEnabled && oscillatorShowsTable();
    if (enabled != prismHost->isWavetableAtlasEnabled())
        prismHost->setWavetableAtlasEnabled (enabled);
}

bool WavetableAtlasOscillatorAdapter::isRuntimeActive() const
{
    if (!prototypeEnabled || !oscillatorShowsTable() || prismHost == nullptr)
        return false;
    const auto& atlas = prismHost->getWavetableAtlas();
    // The host's own switch is tested besides prototypeEnabled because the two differ between
    // setPrototypeEnabled (true) and the next syncModeState.
    return prismHost->isRuntimeEnabled() && OrluneUI::isShowingOnScreen (*prismHost) &&
           prismHost->getHostMode() == PrismOrreryHybrid::HostMode::Wavetable && prismHost->isWavetableAtlasEnabled() &&
           atlas.isVisible() && atlas.isTimerActive();
}

// ---- One tick ----------------------------------------------------------------------------

void WavetableAtlasOscillatorAdapter::pushFrame (const ORLUNE::Visualization::VisualizerTelemetry& telemetry)
{
    if (!isRuntimeActive())
        return;

    const double t0 = clock();
    Preview p;
    p.structureProfile = makeUnavailableStructureProfile (FailureReason::notRealPreview, "noPreviewData");
    auto atlasTelemetry = provider.makeAtlasTelemetry (telemetry);

    // Drops last tick's samples but keeps the allocation. A fetch that writes nothing then leaves
    // zero samples, and hasWave is false instead of an old waveform being shown again.
    waveformBuffer.setSize (1, 0, false, false, true);
    fetchWaveform (waveformBuffer);
    const bool hasWave = waveformBuffer.getNumChannels() >= 1 && waveformBuffer.getNumSamples() >= 2;

    bool ok = false;
    if (pullPreview (p))
    {
        restamp (p);
        ok = true;
    }
    else if (hasWave)
    {
        makeAnalyticFallback (waveformBuffer, p);
        restamp (p);
        ok = p.isStructurallyValid() && std::isfinite (p.ageMs);
    }
    else
    {
        atlasTelemetry = provider.makeAtlasTelemetry (telemetry);
    }
    p.acquisitionMs = clock() - t0;

    if (ok)
        finalise (p);
    else
        p = makeEmptyPreview();

    // Has to come before the move below, which gives p's contents away.
    logIfChanged (p);

    if (prismHost != nullptr)
    {
        auto& atlas = prismHost->getWavetableAtlas();
        atlas.setAtlasTelemetry (atlasTelemetry);
        atlas.setAtlasPreview (std::move (p));
    }
}

// Repeats the one waveform in 32 equal frames, so that the atlas has a stack to draw, and marks
// the result as estimated. Needs a channel and at least two samples, which pushFrame checks.
// Advances the revision state, so it is not a call to make just for a look.
void WavetableAtlasOscillatorAdapter::makeAnalyticFallback (const juce::AudioBuffer<float>& waveform, Preview& out)
{
    constexpr int frames = 32;
    const double t = clock();
    const int n = waveform.getNumSamples();
    const float* x = waveform.getReadPointer (0);

    // Each oscillator has a seed of its own, so the same waveform hashes differently for the two.
    uint64_t hash = oscillatorIndex == 1 ? 0x29034675a49f07c2ull : 0x0a087f6c99afbda1ull;
    // Channel count and length go in as well, so that silent buffers of different lengths still
    // differ.
    mixWord (hash, (uint64_t)std::max (0, waveform.getNumChannels()));
    mixWord (hash, (uint64_t)std::max (0, n));
    double sumSquares = 0.0, sumMagnitude = 0.0, sumWeighted = 0.0;
    for (int i = 0; i < n; ++i)
    {
        // A NaN must not reach the integer conversion below, nor the sums, where one would spoil
        // the whole result.
        const float v = std::isfinite (x[i]) ? x[i] : 0.0f;
        // Quantising lets differences much smaller than a step of 1/4095 usually leave the hash,
        // and so the revision, alone. Adding 4096 keeps the mixed value positive: -1 gives 1, 0
        // gives 4096 and +1 gives 8191.
        const auto q = (int64_t)std::nearbyint ((double)juce::jlimit (-1.0f, 1.0f, v) * 4095.0);
        mixWord (hash, (uint64_t)(q + 4096));
        sumSquares += (double)v * v;
        sumMagnitude += std::abs ((double)v);
        sumWeighted += (double)i * std::abs ((double)v);
    }
    if (hash == 0)
        hash = 1;

    Preview p;
    p.frameCount = frames;
    p.sourceSamplesPerFrame = p.samplesPerFrame = n;
    p.samples.resize ((size_t)frames * (size_t)n);
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < n; ++i)
            p.samples[(size_t)f * (size_t)n + (size_t)i] = x[i];

    uint64_t revision = 0;
    if (fallbackFlags.stableFallback)
    {
        // The same content keeps its revision. From a counter of 1, a first waveform gets 1, the
        // same one on the next tick gets 1 again, and a changed one gets 2.
        if (hash == lastFallbackContentHash && lastFallbackRevision != 0)
        {
            revision = lastFallbackRevision;
        }
        else
        {
            lastFallbackContentHash = hash;
            revision = fallbackRevisionCounter++;
            lastFallbackRevision = revision;
        }
        p.previewRevision = revision;
        p.sourceRevision = p.tableRevision = hash;
    }
    else
    {
        // Without the stable fallback each call counts as new content: three ticks of one waveform
        // starting at 5 get 5, 6 and 7. logIfChanged compares previewRevision, so the log follows
        // these steps too.
        revision = fallbackRevisionCounter++;
        lastFallbackContentHash = lastFallbackRevision = 0;
        p.previewRevision = p.sourceRevision = p.tableRevision = revision;
    }
    p.sourceGeneration = 1;

    p.truth = Truth::AnalyticFallback;
    p.truthConfidence = 0.2f;
    p.hasRealSamples = false;
    p.isEstimated = true;
    p.oscIndex = oscillatorIndex;
    p.sourceLabel = "Analytic Legacy Waveform";
    p.realFrameStack = p.hasActiveFrame = p.multiFrameSource = false;
    p.provisional = p.fresh = p.sourceValid = true;
    p.scanSource = WavetableAtlasScanSource::None;
    p.statusCode = "noRealFrameStack";
    p.createdAtMs = p.sampledAtMs = t;
    p.ageMs = 0.0;
    p.sourceTimestampMs = 0.0;

    p.structureProfile = makeUnavailableStructureProfile (FailureReason::notRealPreview, "analyticFallback");
    p.structureProfile.sourcePreviewRevision = (int64_t)p.previewRevision;
    p.structureProfile.analysedAtMs = t;

    // The samples are copied as they are: the atlas makes non-finite ones 0 when it takes them.
    const float rms = (float)std::min (1.0, std::sqrt (sumSquares / n));
    // The magnitude-weighted mean position, 0 at the first sample and 1 at the last. With n = 5
    // and only sample 4 non-zero it is 4m / (4 · m) = 1. Near silence there is nothing to weigh,
    // so the middle is used and a division by zero avoided.
    const float centroid =
        sumMagnitude <= 1.0e-6 ? 0.5f : (float)juce::jlimit (0.0, 1.0, sumWeighted / ((double)(n - 1) * sumMagnitude));
    p.frameRms.assign ((size_t)frames, rms);
    // The frames are identical, so nothing changes from one to the next.
    p.frameSlope.assign ((size_t)frames, 0.0f);
    p.frameCentroid.assign ((size_t)frames, centroid);
    out = std::move (p);
}

void WavetableAtlasOscillatorAdapter::restampTimes (Preview& p, double now) const
{
    // A creation time that is already set stays, so a preview that is pulled again keeps ageing:
    // created at 1000 and read at 1200, it is 200 ms old and no longer fresh. One that lies in the
    // future gives age 0.
    if (!isSetTime (p.createdAtMs))
        p.createdAtMs = now;
    p.sampledAtMs = now;
    p.ageMs = std::max (0.0, now - p.createdAtMs);
}

void WavetableAtlasOscillatorAdapter::restamp (Preview& p) const
{
    restampTimes (p, clock());
    ORLUNE::Visualization::Atlas::applyRevisionDefaults (p);
    if (p.baseFrameIndex < 0)
        p.baseFrameIndex = 0;
    p.oscIndex = oscillatorIndex;
    judgeFreshness (p);
}

// The last word on truth, confidence and structure profile. It reads the clock again, so time
// spent since restamp counts: a preview that was just fresh there can be stale here.
void WavetableAtlasOscillatorAdapter::finalise (Preview& p) const
{
    p.baseFrameIndex = (int32_t)rawValue (engineTypeValue);
    p.oscIndex = oscillatorIndex;
    const double now = clock();
    restampTimes (p, now);
    judgeFreshness (p);

    if (p.truth == Truth::RealPreview)
    {
        juce::String failure;
        // The first failing test names the reason, so a broken stack that is also old reports
        // invalidRealFrameStack, not stalePreview.
        if (!(p.frameCount >= 2 && p.realFrameStack) || p.provisional)
            failure = "invalidRealFrameStack";
        else if (!p.sourceValid)
            failure = "invalidSourceContext";
        else if (!p.fresh)
            failure = "stalePreview";

        if (failure.isNotEmpty())
        {
            p.truth = Truth::AnalyticFallback;
            p.hasRealSamples = false;
            p.isEstimated = true;
            // Stays under the 0.6 that makeDiagnosticsLine asks for: 0.9 becomes 0.58, 0.3 stays,
            // and 0 or less becomes 0.24.
            p.truthConfidence = std::min (0.58f, p.truthConfidence > 0.0f ? p.truthConfidence : 0.24f);
            p.multiFrameSource = p.fresh = false;
            p.statusCode = failure;
            if (p.scanSource == WavetableAtlasScanSource::PreviewFrame)
                p.scanSource = p.hasActiveFrame ? WavetableAtlasScanSource::LiveScan : WavetableAtlasScanSource::None;
        }
    }

    // A separate test rather than an else, because a real preview demoted just above has to pass
    // through here too and lose its structure profile.
    if (p.truth == Truth::AnalyticFallback)
    {
        p.hasRealSamples = false;
        p.isEstimated = true;
        p.multiFrameSource = p.fresh = false;
        // Only fills a gap: a reason given by the demotion or by makeAnalyticFallback is kept and
        // also becomes the profile's reason.
        if (p.statusCode.isEmpty())
            p.statusCode = "analyticFallback";
        p.structureProfile = makeUnavailableStructureProfile (
            p.statusCode == "stalePreview" ? FailureReason::analysisStale : FailureReason::notRealPreview, p.statusCode);
        p.structureProfile.sourcePreviewRevision = (int64_t)p.previewRevision;
        p.structureProfile.analysedAtMs = now;
    }
    else if (p.truth == Truth::RealPreview && !p.structureProfile.isUsable())
    {
        // Here the samples remain a RealPreview; only the profile is replaced by one that says why
        // it is missing.
        p.structureProfile = makeUnavailableStructureProfile (FailureReason::featureExtractionFailed,
                                                              "missingStructureProfile");
        p.structureProfile.sourcePreviewRevision = (int64_t)p.previewRevision;
        p.structureProfile.analysedAtMs = now;
    }
}

// Skips finalise, so it sets its own flags and reason. Its revisions stay at their defaults, so a
// run of empty previews compares equal in logIfChanged and is written once.
WavetableAtlasOscillatorAdapter::Preview WavetableAtlasOscillatorAdapter::makeEmptyPreview() const
{
    Preview p;
    p.truth = Truth::Empty;
    p.truthConfidence = 0.0f;
    p.oscIndex = oscillatorIndex;
    p.sourceLabel = "No Preview Data";
    p.fresh = p.sourceValid = false;
    p.scanSource = WavetableAtlasScanSource::None;
    p.statusCode = "noPreviewData";
    p.structureProfile = makeUnavailableStructureProfile (FailureReason::notRealPreview, "noPreviewData");
    return p;
}

// ---- Diagnostics -------------------------------------------------------------------------

juce::String WavetableAtlasOscillatorAdapter::makeDiagnosticsLine (const Preview& p)
{
    const auto& profile = p.structureProfile;
    // Worked out for the line only; nothing here acts on it.
    const bool shellEligible = p.isStructurallyValid() && p.truth == Truth::RealPreview && p.frameCount >= 2 &&
                               p.realFrameStack && !p.provisional && p.sourceValid && p.fresh &&
                               p.truthConfidence >= 0.6f;
    const char* truth = p.truth == Truth::RealPreview        ? "RealPreview"
                        : p.truth == Truth::AnalyticFallback ? "AnalyticFallback"
                                                             : "Empty";
    const auto flag = [] (bool b) { return b ? "1" : "0"; };

    juce::String line;
    // Revisions print as signed 64-bit numbers. In the stable mode tableRev is a content hash, so
    // it can show as negative.
    line << "[ATLAS][osc=" << p.oscIndex << "] truth=" << truth
         << " source=" << (p.sourceLabel.isNotEmpty() ? p.sourceLabel : juce::String ("unknown"))
         << " previewRev=" << (juce::int64)p.previewRevision << " tableRev=" << (juce::int64)p.tableRevision
         << " fresh=" << flag (p.fresh) << " sourceValid=" << flag (p.sourceValid)
         << " shellEligible=" << flag (shellEligible) << " class=" << profile.getClassText()
         << " classConf=" << juce::String (profile.confidence, 2)
         << " shellWorth=" << juce::String (profile.shellWorthiness, 2)
         << " analysisFail=" << ORLUNE::Visualization::Atlas::toDisplayText (profile.failureReason)
         << " analysisCostMs=" << juce::String (profile.analysisCostMs, 3);
    // The preview's own status wins over the profile's reason; with neither, the field is left
    // out.
    if (p.statusCode.isNotEmpty())
        line << " reason=" << p.statusCode;
    else if (profile.reason.isNotEmpty())
        line << " reason=" << profile.reason;
    return line;
}

void WavetableAtlasOscillatorAdapter::logIfChanged (const Preview& p)
{
    // A change of age or confidence alone writes nothing. The first empty preview is still logged,
    // since its status code differs from the initial empty string.
    if (p.truth == lastLoggedTruth && p.previewRevision == lastLoggedPreviewRevision &&
        p.tableRevision == lastLoggedTableRevision && p.statusCode == lastLoggedStatusCode)
        return;
    std::cerr << makeDiagnosticsLine (p) << "\n";
    std::cerr.flush();
    lastLoggedTruth = p.truth;
    lastLoggedPreviewRevision = p.previewRevision;
    lastLoggedTableRevision = p.tableRevision;
    lastLoggedStatusCode = p.statusCode;
}
} // namespace orlune::ui
