/*
 * Condenses a preview into a plain value that can be polled without touching its samples. Filling
 * starts from the defaults, copies and checks the header, takes over the profile's scores and
 * finally derives the shell flags. Those flags are stored results: code that changes a field they
 * depend on has to call updateShellEligibility again, or they describe the earlier state.
 */
#include "processor/atlas/WavetableAtlasPreviewLightSnapshot.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::Visualization::Atlas
{
namespace
{
float clampUnit (float x) noexcept
{
    return std::isfinite (x) ? std::clamp (x, 0.0f, 1.0f) : 0.0f;
}

bool isUnit (float x) noexcept
{
    return std::isfinite (x) && x >= 0.0f && x <= 1.0f;
}
} // namespace

// The reset comes first because later steps write some fields conditionally; without it, scores or
// an active position from the previous preview would survive.
void WavetableAtlasPreviewLightSnapshot::fromPreviewHeader (const WavetableAtlasPreview& preview) noexcept
{
    *this = WavetableAtlasPreviewLightSnapshot();

    available =
        preview.frameCount > 0 && preview.samplesPerFrame > 0 && preview.truth != WavetableAtlasPreviewTruth::Empty;
    hasFrames = available;
    isRealPreview = preview.truth == WavetableAtlasPreviewTruth::RealPreview;
    isAnalyticFallback = preview.truth == WavetableAtlasPreviewTruth::AnalyticFallback;
    sourceValid = preview.sourceValid;
    fresh = preview.fresh;
    realFrameStack = preview.realFrameStack;
    multiFrameSource = preview.multiFrameSource;
    provisional = preview.provisional;
    previewRevision = preview.previewRevision;
    // A zero revision falls back to the one before it, so the order of these three lines matters:
    // previewRevision 7 with the other two at 0 yields 7 for all three.
    sourceRevision = preview.sourceRevision != 0 ? preview.sourceRevision : previewRevision;
    tableRevision = preview.tableRevision != 0 ? preview.tableRevision : sourceRevision;
    sourceGeneration = preview.sourceGeneration;
    oscIndex = preview.oscIndex;
    frameCount = preview.frameCount;
    samplesPerFrame = preview.samplesPerFrame;
    truth = (int32_t)preview.truth;

    hasActiveFrame =
        preview.hasActiveFrame && preview.activeFrameIndex >= 0 && preview.activeFrameIndex < preview.frameCount;
    activeFrameIndex = hasActiveFrame ? preview.activeFrameIndex : -1;
    scanSource = (int32_t)preview.scanSource;
    // The divisor needs at least two frames; index 3 of 5 frames gives 3 / 4 = 0.75, and a single
    // frame leaves the position at 0.
    if (hasActiveFrame && frameCount >= 2)
        activeFramePosition = (float)activeFrameIndex / (float)(frameCount - 1);

    truthConfidence = clampUnit (preview.truthConfidence);
    copyProfileScores (preview.structureProfile);

    previewOwnsActiveFrame = available && preview.truth == WavetableAtlasPreviewTruth::RealPreview && frameCount != 1 &&
                             realFrameStack && !provisional &&
                             preview.scanSource == WavetableAtlasScanSource::PreviewFrame;
    updateShellEligibility();
}

void WavetableAtlasPreviewLightSnapshot::copyProfileScores (const WavetableAtlasStructureProfile& profile) noexcept
{
    structureClass = (int32_t)profile.structureClass;
    // The class above is taken even from an unusable profile, while the scores then keep the
    // values they had.
    if (!profile.isUsable())
        return;
    continuity = clampUnit (profile.continuity);
    roughness = clampUnit (profile.roughness);
    flatness = clampUnit (profile.flatness);
    frameDelta = clampUnit (profile.frameDelta);
    centroidJitter = clampUnit (profile.centroidJitter);
    volatility = clampUnit (profile.volatility);
    shellWorthiness = clampUnit (profile.shellWorthiness);
    confidence = clampUnit (profile.confidence);
}

void WavetableAtlasPreviewLightSnapshot::updateShellEligibility() noexcept
{
    // NaN fails isUnit and so cannot yield an eligible shell; as available already demands frames,
    // frameCount != 1 here means two or more.
    shellEligible = available && isUnit (truthConfidence) && isUnit (activeFramePosition) &&
                    truth == (int32_t)WavetableAtlasPreviewTruth::RealPreview && frameCount != 1 && realFrameStack &&
                    !provisional && sourceValid && fresh && truthConfidence >= 0.6f;
    multiFrameShellEligible = shellEligible && multiFrameSource;
}

bool WavetableAtlasPreviewLightSnapshot::hasUsableHeader() const noexcept
{
    return available && hasFrames && frameCount > 0 && samplesPerFrame > 0 && isUnit (truthConfidence) &&
           isUnit (activeFramePosition);
}
} // namespace ORLUNE::Visualization::Atlas
