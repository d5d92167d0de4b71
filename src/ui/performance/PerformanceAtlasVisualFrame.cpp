/*
 * Builds the renderer's frame from one of two sources: a whole preview, with samples and metrics,
 * or a light snapshot, which gives scalars only. Both paths fill the same scalar fields, so that a
 * cached full frame and a later scalar update can be compared and merged. In both, the source's
 * own active frame is written first and a valid live telemetry then overrides it. Floats pass
 * through a limiter on the way in or are computed within range, so readers need not test for NaN.
 */
#include "ui/performance/PerformanceAtlasVisualFrame.h"

#include "core/WavetableAtlasPreview.h"
#include "processor/atlas/WavetableAtlasPreviewLightSnapshot.h"
#include "processor/atlas/WavetableVizTelemetry.h"

#include <algorithm>
#include <cmath>

namespace
{
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;

// The finite test comes first because clamping does not remove NaN. 1.7 becomes 1, but positive
// infinity becomes 0, as a broken value rather than a large one.
float limitUnit (float x) noexcept
{
    return std::isfinite (x) ? std::clamp (x, 0.0f, 1.0f) : 0.0f;
}

// The samples' counterpart of limitUnit, which would cut off the negative half of a waveform.
float limitSigned (float x) noexcept
{
    return std::isfinite (x) ? std::clamp (x, -1.0f, 1.0f) : 0.0f;
}

// A real stack of at least two frames that its producer did not mark as broken.
bool stackUsable (std::int32_t truth, std::int32_t frameCount, std::int32_t samplesPerFrame, bool realFrameStack,
                  bool invalidStack) noexcept
{
    // Both callers pass their provisional flag as invalidStack, so a provisional stack never gives
    // a trusted active frame.
    return truth == (std::int32_t)Truth::RealPreview && frameCount >= 2 && samplesPerFrame > 0 && realFrameStack
           && ! invalidStack;
}

// The table's structure measures, from a preview's profile or a light snapshot (both name them alike).
template <typename Measures>
void copyStructureMeasures (PerformanceAtlasVisualFrame& frame, const Measures& m) noexcept
{
    // Mind the two confidences: the measures' own confidence goes to classConfidence, while the
    // frame's confidence comes from truthConfidence and is set by the callers.
    frame.continuity = limitUnit (m.continuity);
    frame.roughness = limitUnit (m.roughness);
    frame.flatness = limitUnit (m.flatness);
    frame.frameDelta = limitUnit (m.frameDelta);
    frame.centroidJitter = limitUnit (m.centroidJitter);
    frame.volatility = limitUnit (m.volatility);
    frame.shellWorthiness = limitUnit (m.shellWorthiness);
    frame.classConfidence = limitUnit (m.confidence);
}

// The live table position, when there is a valid telemetry, places the active frame.
void applyTelemetry (PerformanceAtlasVisualFrame& frame,
                     const ORLUNE::Visualization::Atlas::WavetableVizTelemetry* telemetry) noexcept
{
    // The caller must have set frameCount and activeFrameTrusted beforehand, since both are read
    // here.
    if (telemetry == nullptr || frame.frameCount <= 0 || ! telemetry->isValid())
        return;
    frame.hasActiveFrame = true;
    frame.activeFrame01 = limitUnit (telemetry->scanPosition);
    const auto last = frame.frameCount - 1;
    // With 64 frames and a scan position of 0.5, 63 * 0.5 = 31.5 rounds to the even index 32. The
    // position itself stays 0.5, so it can glide between frames while the index steps.
    frame.activeFrameIndex = std::clamp ((std::int32_t)std::nearbyint ((float)last * frame.activeFrame01), 0, last);
    // A trusted frame keeps its level of 2 even though its position now comes from the telemetry.
    // Any other frame gets 1, including one whose level was 2 but whose stack was not usable.
    if (! frame.activeFrameTrusted)
        frame.activeFrameTrust = 1;
}
} // namespace

PerformanceAtlasVisualFrame PerformanceAtlasVisualFrame::fromPreview (
    const ORLUNE::Visualization::Atlas::WavetableAtlasPreview& preview,
    const ORLUNE::Visualization::Atlas::WavetableVizTelemetry* telemetry)
{
    PerformanceAtlasVisualFrame frame;
    // The caller recognises this case by valid being false, with both lists empty.
    if (! preview.isStructurallyValid())
        return frame;

    const auto truth = (std::int32_t)preview.truth;
    frame.valid = true;
    frame.realPreview = truth == (std::int32_t)Truth::RealPreview;
    frame.analyticFallback = truth == (std::int32_t)Truth::AnalyticFallback;
    frame.sourceValid = preview.sourceValid;
    frame.fresh = preview.fresh;
    frame.realFrameStack = preview.realFrameStack;
    frame.multiFrame = preview.multiFrameSource;

    const bool activeIndexInRange = preview.activeFrameIndex >= 0 && preview.activeFrameIndex < preview.frameCount;
    // Looks at the index as the preview gave it, before it is limited further down: an index past
    // the end earns no trust even though it would be shown as the last frame.
    const std::int32_t previewTrust = preview.hasActiveFrame && activeIndexInRange ? 2 : 0;
    const bool usable = stackUsable (truth, preview.frameCount, preview.samplesPerFrame, preview.realFrameStack,
                                     preview.provisional);
    // The shell needs a usable stack from a valid, fresh source and a truthConfidence of at least
    // 0.6; the depth showcase also needs several source frames. A NaN confidence fails the
    // comparison and so rules out both.
    frame.canUseShell = usable && preview.sourceValid && preview.fresh && preview.truthConfidence >= 0.6f;
    frame.canUseDepthShowcase = frame.canUseShell && frame.multiFrame;
    frame.activeFrameTrusted = usable && preview.hasActiveFrame && previewTrust == 2;

    // Revisions left at 0 mean "the same as the one before", as in the light snapshot, so that
    // a frame and a snapshot of one preview carry the same identity.
    frame.previewRevision = preview.previewRevision;
    frame.contentRevision = preview.sourceRevision != 0 ? preview.sourceRevision : preview.previewRevision;
    // Falls back to the content revision already resolved above, so the order matters. Preview
    // revision 7 with source 0 and table 0 gives 7 for all three; with source 5 and table 0,
    // content and table are both 5.
    frame.tableRevision = preview.tableRevision != 0 ? preview.tableRevision : frame.contentRevision;
    frame.oscillator = preview.oscIndex;
    frame.frameCount = preview.frameCount;
    frame.samplesPerFrame = preview.samplesPerFrame;
    frame.activeFrameIndex = preview.activeFrameIndex;
    frame.truthMode = truth;
    frame.activeFrameTrust = previewTrust;
    frame.structureClass = (std::int32_t)preview.structureProfile.structureClass;
    frame.confidence = limitUnit (preview.truthConfidence);

    if (preview.frameCount > 0 && preview.activeFrameIndex >= 0 && preview.hasActiveFrame)
    {
        frame.hasActiveFrame = true;
        frame.activeFrameIndex = std::min (preview.activeFrameIndex, preview.frameCount - 1);
        // Index 16 of 65 frames gives 16 / 64 = 0.25. A single frame sits at 0, which avoids
        // dividing by zero.
        frame.activeFrame01 =
            preview.frameCount > 1 ? (float)frame.activeFrameIndex / (float)(preview.frameCount - 1) : 0.0f;
    }
    // Must follow the block above, which would otherwise overwrite the live position with the
    // preview's own.
    applyTelemetry (frame, telemetry);

    // Without a usable profile the eight measures stay at 0, though structureClass has already
    // been taken from it.
    if (const auto& profile = preview.structureProfile; profile.isUsable())
        copyStructureMeasures (frame, profile);

    frame.samples.resize (preview.samples.size());
    std::transform (preview.samples.begin(), preview.samples.end(), frame.samples.begin(), limitSigned);

    const auto frames = (size_t)preview.frameCount;
    const auto entry = [] (const std::vector<float>& list, size_t i, float missing)
    { return i < list.size() ? limitUnit (list[i]) : missing; };
    // Four values per frame, interleaved: frame 2 occupies entries 8 to 11. hasUploadableSamples
    // checks for exactly this length.
    frame.frameMetrics.resize (4 * frames);
    for (size_t i = 0; i < frames; ++i)
    {
        frame.frameMetrics[4 * i] = entry (preview.frameRms, i, 0.0f);
        frame.frameMetrics[4 * i + 1] = entry (preview.frameSlope, i, 0.0f);
        // A missing centroid becomes 0.5, the middle of its range, whereas missing RMS and slope
        // values become 0.
        frame.frameMetrics[4 * i + 2] = entry (preview.frameCentroid, i, 0.5f);
        frame.frameMetrics[4 * i + 3] = 0.0f;
    }
    return frame;
}

void PerformanceAtlasVisualFrame::populateScalarFields (
    PerformanceAtlasVisualFrame& frame, const ORLUNE::Visualization::Atlas::WavetableAtlasPreviewLightSnapshot& snapshot,
    const ORLUNE::Visualization::Atlas::WavetableVizTelemetry* telemetry)
{
    // Set without looking at the snapshot, so the caller has to check first that it is usable, as
    // the bridge does through its score.
    frame.valid = true;
    frame.scalarsOnly = false;
    frame.realPreview = snapshot.isRealPreview;
    frame.analyticFallback = snapshot.isAnalyticFallback;
    frame.sourceValid = snapshot.sourceValid;
    frame.fresh = snapshot.fresh;
    frame.realFrameStack = snapshot.realFrameStack;
    frame.multiFrame = snapshot.multiFrameSource;
    frame.canUseShell = snapshot.shellEligible;
    frame.canUseDepthShowcase = snapshot.multiFrameShellEligible;

    const bool activeIndexInRange = snapshot.activeFrameIndex >= 0 && snapshot.activeFrameIndex < snapshot.frameCount;
    frame.activeFrameTrust = snapshot.hasActiveFrame && activeIndexInRange ? 2 : 0;
    // Reads activeFrameTrust, so it must come after the line that sets it, and before
    // applyTelemetry, which may lower an untrusted level to 1.
    frame.activeFrameTrusted = stackUsable (snapshot.truth, snapshot.frameCount, snapshot.samplesPerFrame,
                                            snapshot.realFrameStack, snapshot.provisional)
                               && frame.activeFrameTrust == 2;
    frame.hasActiveFrame = snapshot.hasActiveFrame;

    frame.previewRevision = snapshot.previewRevision;
    frame.contentRevision = snapshot.sourceRevision;
    frame.tableRevision = snapshot.tableRevision;
    frame.oscillator = snapshot.oscIndex;
    frame.frameCount = snapshot.frameCount;
    frame.samplesPerFrame = snapshot.samplesPerFrame;
    frame.activeFrameIndex = snapshot.activeFrameIndex;
    frame.truthMode = snapshot.truth;
    frame.structureClass = snapshot.structureClass;
    frame.activeFrame01 = limitUnit (snapshot.activeFramePosition);
    frame.confidence = limitUnit (snapshot.truthConfidence);
    copyStructureMeasures (frame, snapshot);
    applyTelemetry (frame, snapshot.frameCount > 0 ? telemetry : nullptr);
}

// Leaving the lists alone lets the bridge refresh a cached frame around its samples and lets the
// debug overlay take a copy without them. The fields are listed by hand: a new scalar field must
// be added here, or those copies keep its old value.
void PerformanceAtlasVisualFrame::copyScalarFieldsFrom (const PerformanceAtlasVisualFrame& o) noexcept
{
    valid = o.valid;
    realPreview = o.realPreview;
    analyticFallback = o.analyticFallback;
    sourceValid = o.sourceValid;
    fresh = o.fresh;
    realFrameStack = o.realFrameStack;
    multiFrame = o.multiFrame;
    canUseShell = o.canUseShell;
    canUseDepthShowcase = o.canUseDepthShowcase;
    activeFrameTrusted = o.activeFrameTrusted;
    hasActiveFrame = o.hasActiveFrame;
    previewRevision = o.previewRevision;
    contentRevision = o.contentRevision;
    tableRevision = o.tableRevision;
    oscillator = o.oscillator;
    frameCount = o.frameCount;
    samplesPerFrame = o.samplesPerFrame;
    activeFrameIndex = o.activeFrameIndex;
    activeFrame01 = o.activeFrame01;
    truthMode = o.truthMode;
    activeFrameTrust = o.activeFrameTrust;
    structureClass = o.structureClass;
    confidence = o.confidence;
    continuity = o.continuity;
    roughness = o.roughness;
    flatness = o.flatness;
    frameDelta = o.frameDelta;
    centroidJitter = o.centroidJitter;
    volatility = o.volatility;
    shellWorthiness = o.shellWorthiness;
    classConfidence = o.classConfidence;
}
