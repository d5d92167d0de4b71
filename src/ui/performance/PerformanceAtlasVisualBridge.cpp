/*
 * Chooses between the atlases of two oscillators and passes on as little as the change calls for.
 * Each capture scores both light snapshots and compares the winner with the frame cached for that
 * oscillator. A match refreshes the scalar values only, while a mismatch reads the whole preview
 * and replaces the cached frame. What was last handed out is remembered apart from the cache, and
 * later scalar changes are measured against it. When no usable atlas is left, cache and
 * publication are dropped together.
 */
#include "ui/performance/PerformanceAtlasVisualBridge.h"

#include "core/WavetableAtlasPreview.h"
#include "processor/PluginProcessor.h"
#include "processor/atlas/WavetableAtlasDataProvider.h"
#include "processor/atlas/WavetableVizTelemetry.h"

#include <cmath>

namespace
{
using LightSnapshot = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewLightSnapshot;
using Preview = ORLUNE::Visualization::Atlas::WavetableAtlasPreview;
using Telemetry = ORLUNE::Visualization::Atlas::WavetableVizTelemetry;

// The processor's two oscillators, each through a provider of its own (which keeps its
// classification cache and telemetry history).
class ProviderAtlasSource final : public PerformanceAtlasSource
{
public:
    explicit ProviderAtlasSource (MirewhelpAudioProcessor& processor)
        : providers{{{processor, processor.getValueTreeState(), 1, "OSC1_WT_POSITION"},
                     {processor, processor.getValueTreeState(), 2, "OSC2_WT_POSITION"}}}
    {
    }

    bool lightSnapshot (int osc, LightSnapshot& out) override
    {
        return provider (osc).getAtlasPreviewLightSnapshotForOsc (osc, out);
    }
    bool telemetry (int osc, Telemetry& out) override { return provider (osc).getAtlasTelemetryForOsc (osc, out); }
    bool preview (int osc, Preview& out) override { return provider (osc).getAtlasPreviewForOsc (osc, out); }

private:
    orlune::ui::WavetableAtlasDataProvider& provider (int osc) { return providers[osc == 2 ? 1 : 0]; }

    std::array<orlune::ui::WavetableAtlasDataProvider, 2> providers;
};

// Rejects NaN, infinities and anything outside 0 to 1 instead of limiting it, so one bad value
// disqualifies the whole snapshot or preview.
bool isUnit (float x) noexcept
{
    return std::isfinite (x) && x >= 0.0f && x <= 1.0f;
}

// What a scalar frame needs of a snapshot.
bool snapshotUsable (const LightSnapshot& s) noexcept
{
    return s.available && s.hasFrames && s.frameCount >= 1 && s.samplesPerFrame >= 1 && isUnit (s.truthConfidence)
           && isUnit (s.activeFramePosition);
}

// Goes further than sameIdentity: a table that keeps its revisions but grows from 64 to 128 frames
// counts as another atlas, since lists of the old size would no longer fit.
bool sameKey (const PerformanceAtlasVisualFrame& a, const PerformanceAtlasVisualFrame& b) noexcept
{
    return a.sameIdentity (b) && a.truthMode == b.truthMode && a.frameCount == b.frameCount
           && a.samplesPerFrame == b.samplesPerFrame;
}

// Compares the same fields as sameKey, here against a snapshot. It relies on fromPreview resolving
// revisions as the snapshot does; if they differed, every capture would read the whole preview
// again.
bool keyMatchesSnapshot (const PerformanceAtlasVisualFrame& f, const LightSnapshot& s) noexcept
{
    return f.previewRevision == s.previewRevision && f.contentRevision == s.sourceRevision
           && f.tableRevision == s.tableRevision && f.oscillator == s.oscIndex && f.truthMode == s.truth
           && f.frameCount == s.frameCount && f.samplesPerFrame == s.samplesPerFrame;
}

bool previewAccepted (const Preview& p) noexcept
{
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    const auto frames = (size_t)std::max (p.frameCount, 0);
    // An empty metric list is accepted because fromPreview fills in defaults for it; a list of any
    // other wrong length is refused.
    const auto listFits = [frames] (const std::vector<float>& list) { return list.empty() || list.size() == frames; };
    return p.frameCount > 0 && p.samplesPerFrame > 0 && p.samples.size() == frames * (size_t)p.samplesPerFrame
           && listFits (p.frameRms) && listFits (p.frameSlope) && listFits (p.frameCentroid)
           && isUnit (p.truthConfidence) && std::isfinite (p.createdAtMs) && std::isfinite (p.sourceTimestampMs)
           && std::isfinite (p.acquisitionMs) && std::isfinite (p.sampledAtMs) && std::isfinite (p.ageMs);
}
} // namespace

PerformanceAtlasVisualBridge::PerformanceAtlasVisualBridge (MirewhelpAudioProcessor& processor)
    : PerformanceAtlasVisualBridge (std::make_unique<ProviderAtlasSource> (processor))
{
}

PerformanceAtlasVisualBridge::PerformanceAtlasVisualBridge (std::unique_ptr<PerformanceAtlasSource> s)
    : source (std::move (s))
{
}

PerformanceAtlasVisualBridge::~PerformanceAtlasVisualBridge() = default;

// A real, valid, fresh stack of 64 frames with positive confidence and truthConfidence 0.9 scores
// 1001 + 400 + 120 + 200 + 64 + 90 = 1875. A snapshot that is neither flagged real nor has truth 1
// reaches at most 1 + 120 + 120 + 256 + 100 = 597, so it cannot beat a real one.
int PerformanceAtlasVisualBridge::score (const LightSnapshot& s) noexcept
{
    if (! snapshotUsable (s))
        return -1;
    const bool realTruth = s.truth == 1;
    int base = s.isRealPreview ? 1001 : 1;
    if (realTruth && s.frameCount != 1 && s.realFrameStack && ! s.provisional)
        base += 400;
    const int t = s.sourceValid ? base + 120 : base;
    int total = t;
    if (realTruth && s.sourceValid && s.fresh)
        total = t + (std::isfinite (s.confidence) && s.confidence > 0.0f ? 200 : 120);
    else if (! (realTruth && s.sourceValid) && s.fresh)
        total = t + 120;
    return total + std::min (s.frameCount, 256) + (int)std::nearbyint (s.truthConfidence * 100.0f);
}

// Reports atlasGone only for the first call after a valid publication; further calls find nothing
// published and return nothingChanged. Both cache entries become invalid, so the next usable
// snapshot leads to a full preview read.
PerformanceAtlasVisualBridge::CaptureResult PerformanceAtlasVisualBridge::clearAll()
{
    const bool hadFrame = hasPublished && published.valid;
    for (auto& entry : cache)
        entry.valid = false;
    hasPublished = false;
    published = {};
    return hadFrame ? atlasGone : nothingChanged;
}

// Only scalars are stored, which is enough for the comparisons and avoids a second copy of the
// samples.
void PerformanceAtlasVisualBridge::recordPublication (const PerformanceAtlasVisualFrame& frame)
{
    hasPublished = true;
    published.copyScalarFieldsFrom (frame);
}

PerformanceAtlasVisualBridge::CaptureResult PerformanceAtlasVisualBridge::capture (PerformanceAtlasVisualFrame& out)
{
    out = {};

    std::array<LightSnapshot, 2> snapshots;
    std::array<int, 2> scores{-1, -1};
    for (int osc = 1; osc <= 2; ++osc)
        if (source->lightSnapshot (osc, snapshots[(size_t)osc - 1]))
            scores[(size_t)osc - 1] = score (snapshots[(size_t)osc - 1]);
    if (scores[0] < 0 && scores[1] < 0)
        return clearAll();

    // A tie goes to oscillator 1. The winner is a real candidate, because at least one score is
    // not negative here.
    const int osc = scores[1] > scores[0] ? 2 : 1;
    const auto& snapshot = snapshots[(size_t)osc - 1];
    Telemetry liveValues;
    const Telemetry* telemetry = source->telemetry (osc, liveValues) ? &liveValues : nullptr;
    auto& entry = cache[(size_t)osc - 1];

    if (entry.valid && keyMatchesSnapshot (entry.frame, snapshot) && entry.frame.hasUploadableSamples())
    {
        PerformanceAtlasVisualFrame scalars;
        PerformanceAtlasVisualFrame::populateScalarFields (scalars, snapshot, telemetry);
        scalars.scalarsOnly = true;
        if (! snapshotUsable (snapshot) || ! scalars.valid)
            return clearAll();
        // Keeps the cached lists and renews the scalars around them, so that switching back to
        // this oscillator can publish a whole, current frame without reading the preview.
        entry.frame.copyScalarFieldsFrom (scalars);

        if (hasPublished && published.valid && sameKey (published, scalars))
        {
            // The unpublished values are not recorded, so slow drift adds up: a confidence rising
            // by 0.001 per capture is handed out on the third one, at 0.003.
            if (! differsFromLastPublishedEnough (scalars))
                return nothingChanged;
            recordPublication (scalars);
            out = std::move (scalars);
            return newFrame;
        }
        // Reached when the last publication was another atlas, for example after the other
        // oscillator led. The lists must go out again, and they are copied because the cache still
        // needs them.
        recordPublication (entry.frame);
        out = entry.frame;
        return newFrame;
    }

    Preview preview;
    // A failed read clears both oscillators' entries, not just this one.
    if (! source->preview (osc, preview) || ! previewAccepted (preview))
        return clearAll();
    entry.frame = PerformanceAtlasVisualFrame::fromPreview (preview, telemetry);
    entry.valid = true;
    if (! entry.frame.valid)
        return clearAll();
    recordPublication (entry.frame);
    out = entry.frame;
    return newFrame;
}

bool PerformanceAtlasVisualBridge::differsFromLastPublishedEnough (const PerformanceAtlasVisualFrame& f) const
{
    const auto& p = published;
    if (! hasPublished || ! p.valid || f.valid != p.valid || ! sameKey (f, p))
        return true;
    // With 5 frames, neighbours lie 0.25 apart and the threshold is 0.0625. A single frame has no
    // neighbour distance, so the fixed 0.25 also avoids a division by zero.
    const float step = f.frameCount >= 2 ? 0.25f / (float)(f.frameCount - 1) : 0.25f;
    if (std::abs (f.activeFrame01 - p.activeFrame01) >= step)
        return true;
    if (f.activeFrameIndex != p.activeFrameIndex || f.hasActiveFrame != p.hasActiveFrame
        || f.activeFrameTrusted != p.activeFrameTrusted || f.activeFrameTrust != p.activeFrameTrust
        || f.realPreview != p.realPreview || f.analyticFallback != p.analyticFallback || f.sourceValid != p.sourceValid
        || f.fresh != p.fresh || f.canUseShell != p.canUseShell || f.canUseDepthShowcase != p.canUseDepthShowcase
        || f.structureClass != p.structureClass)
        return true;
    constexpr float enough = 0.0025f;
    for (const auto& [a, b] : {std::pair{f.confidence, p.confidence}, std::pair{f.continuity, p.continuity},
                               std::pair{f.roughness, p.roughness}, std::pair{f.flatness, p.flatness},
                               std::pair{f.frameDelta, p.frameDelta}, std::pair{f.centroidJitter, p.centroidJitter},
                               std::pair{f.volatility, p.volatility}, std::pair{f.shellWorthiness, p.shellWorthiness},
                               std::pair{f.classConfidence, p.classConfidence}})
        if (std::abs (a - b) >= enough)
            return true;
    return false;
}
