/*
 * Gathers the visualizer's current state into the metrics record that the overlay text is made
 * from. Values flow one way, from the render policy, the analyzer and showcase surfaces, the two
 * previews, the debug settings and the host record. The overlay section timings must be in the
 * record before the snapshot runs, because it sums them. Each run also moves the running averages
 * one step, so calling it twice for one paint would count that paint's samples twice.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/panels/visualizers/atlas/WavetableAtlasLabels.h"

#include <cmath>

namespace orlune::ui
{
namespace
{
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
using Scan = ORLUNE::Visualization::Atlas::WavetableAtlasScanSource;

// Moving average that gives the new sample a tenth of the weight: an average of 2.0 with a sample
// of 4.0 becomes 2.2. Starting at zero, a steady sample takes about 22 calls to reach 90% of its
// value. Samples must be finite, since a NaN would stay in the average from then on.
void smooth (double& average, double sample) noexcept
{
    average = 0.9 * average + 0.1 * sample;
}

// Built once and returned by reference, so assigning it shares the existing text instead of making
// a new string on each snapshot.
const juce::String& noneText()
{
    static const juce::String text{"none"};
    return text;
}

const juce::String& disabledByDebugText()
{
    static const juce::String text{"disabledByDebug"};
    return text;
}
} // namespace

// Zero, negative, infinite and NaN confidences count as not given and take a default from the
// truth kind. So 1.7 becomes 1.0, while 0 becomes 1.0 for a real preview, 0.2 for an analytic
// fallback and 0 otherwise.
float WavetableAtlasVisualizer::getShownConfidence (float confidence, PreviewTruth truth) noexcept
{
    if (std::isfinite (confidence) && confidence > 0.0f)
        return std::min (confidence, 1.0f);
    return truth == PreviewTruth::RealPreview ? 1.0f : truth == PreviewTruth::AnalyticFallback ? 0.2f : 0.0f;
}

void WavetableAtlasVisualizer::writeMetricsSnapshot()
{
    auto& m = metrics;
    const auto& policy = renderPolicy;
    const auto& a = analyzerSurface;
    const auto& s = showcaseSurface;
    const auto& r = resampledPreview;
    // Profile, label and status come from this one reference, so they describe the same preview.
    const auto& inUse = getPreviewInUse();
    const auto& d = diagnostics;

    // Timings.
    m.acquireMs = preview.acquisitionMs;
    smooth (m.acquireMsAvg, m.acquireMs);
    m.overlayMs = m.paneMs + m.ribbonMs + m.fieldMs + m.spectrumMs;
    smooth (m.overlayMsAvg, m.overlayMs);
    m.cameraFitMs = fitDiagnostics.fitCostMs;
    smooth (m.cameraFitMsAvg, m.cameraFitMs);
    // The resampled preview wins when it has a value, and an age of zero counts as none. The scan
    // source and the revisions below follow the same pattern.
    m.previewAgeMs = r.ageMs > 0.0 ? r.ageMs : preview.ageMs;

    // Counters.
    m.hiddenOrreryFrames = hostRecord.hiddenOrreryFrames;
    m.hiddenMandalaFrames = hostRecord.hiddenMandalaFrames;
    m.hostSkipCount = hostRecord.hostSkipCount;

    // Geometry and truth.
    m.fitOccupancyX = fitDiagnostics.fitOccupancy.x;
    m.fitOccupancyY = fitDiagnostics.fitOccupancy.y;
    m.fitScaleX = fitDiagnostics.fitScale.x;
    m.fitScaleY = fitDiagnostics.fitScale.y;
    // Must be set before the confidence and the analytic flag, which both read it.
    m.truthKind = getEffectiveTruth();
    m.scanSource = r.scanSource != Scan::None ? r.scanSource : preview.scanSource;
    m.truthConfidence = getShownConfidence (preview.truthConfidence, m.truthKind);
    m.truthAnalytic = m.truthKind == Truth::AnalyticFallback;
    m.displayPreviewValid = r.isStructurallyValid();

    // Flags.
    m.shellActive = s.showcaseActive && s.showcaseShell && !d.forcesTruth() && (policy.shell || policy.partialShell);
    // Copied on its own as well, because the shell flag above is also true for a partial shell and
    // can't tell the two apart.
    m.partialShell = policy.partialShell;
    m.premiumCamera = policy.premiumCamera;
    m.analyticGuard = policy.analyticGuard;
    m.hero = policy.hero;
    m.occupancy = policy.occupancy;
    m.previewSourceValid = r.sourceValid || preview.sourceValid;
    m.previewFresh = r.fresh || preview.fresh;
    m.liveFrameEmphasis =
        !d.forcesTruth() && policy.emphasis != WavetableAtlasEmphasis::Minimal && hasLiveActiveFrame (inUse);
    m.liveLayers = policy.liveLayers && !d.forceEmpty;
    // Decides whether the overlay names the class or prints a failure reason. A usable profile
    // still doesn't count unless its preview is real.
    m.structureProfileUsable =
        !d.structureProfileDisabled && inUse.structureProfile.isUsable() && inUse.truth == Truth::RealPreview;
    m.densityRequested = policy.densityRequested;
    m.ribbonRequested = policy.ribbonRequested;
    m.microRequested = policy.microRequested;
    m.analyzerActive = a.analyzerSurfaceActive;
    m.showcaseActive = s.showcaseActive;
    // Requested, legal and active are kept apart so that a reader can see at which stage the
    // showcase stopped.
    m.showcaseRequested = wantsShowcaseSurface();
    m.showcaseLegal = policy.showcaseLegal;
    m.densityFieldShown = a.showDensityField;
    m.frameRibbonShown = a.showFrameRibbon;
    m.microSpectrumShown = a.showMicroSpectrum;
    m.activeFramePaneShown = a.showActiveFramePane;
    m.densityAllowed = policy.densityAllowed;
    m.ribbonAllowed = policy.ribbonAllowed;
    m.microAllowed = policy.microAllowed;
    m.cameraV2 = presentation.cameraV2;
    m.stableFallback = presentation.stableFallback;
    m.cameraFit = presentation.cameraFit;
    m.materialV2 = presentation.materialV2;
    m.sculptedFallback = presentation.sculptedFallback;
    m.frontLite = presentation.frontLite;
    m.runtimeOwnership = presentation.runtimeOwnership;
    m.hostOwnsAtlas = hostRecord.hostOwnsAtlas;
    m.hostRuntimeActive = hostRecord.hostRuntimeActive;
    m.atlasRuntimeActive = hostRecord.atlasRuntimeActive;
    m.hostSkipped = hostRecord.hostSkipped;

    // Runs after the flags are written and before the profile fields, so any text it made from the
    // latter would be one snapshot behind.
    updatePerformanceStateStrings();

    // The structure profile of the preview in use.
    const auto& f = inUse.structureProfile;
    // The raw class survives a forced one: raw 3 with forced 5 stores 3 in rawClass and 5 in
    // shownClass.
    m.classForced = d.forceClass;
    m.rawClass = (int32_t)f.structureClass;
    m.shownClass = d.forceClass ? d.forcedClass : m.rawClass;
    m.failureReason = (int32_t)f.failureReason;
    // Zero means unset, and each number falls back separately. With a resampled revision of 0 and
    // a preview revision of 12, 12 is stored, even if the next number comes from the resampled
    // preview.
    m.previewRevision = r.previewRevision != 0 ? r.previewRevision : preview.previewRevision;
    m.sourceRevision = r.sourceRevision != 0 ? r.sourceRevision : preview.sourceRevision;
    m.sourceGeneration = r.sourceGeneration != 0 ? r.sourceGeneration : preview.sourceGeneration;
    m.tableRevision = r.tableRevision != 0 ? r.tableRevision : preview.tableRevision;
    m.analysisRevision = (uint64_t)f.analysisRevision;
    m.sourcePreviewRevision = (uint64_t)f.sourcePreviewRevision;
    m.confidence = f.confidence;
    m.shellWorthiness = f.shellWorthiness;
    m.continuity = f.continuity;
    m.roughness = f.roughness;
    m.flatness = f.flatness;
    m.frameDelta = f.frameDelta;
    m.zeroCrossDensity = f.zeroCrossDensity;
    m.centroidJitter = f.centroidJitter;
    m.outlierEnergy = f.outlierEnergy;
    m.correlationMean = f.correlationMean;
    m.correlationMin = f.correlationMin;
    m.derivativeEnergy = f.derivativeEnergy;
    m.crestFactor = f.crestFactor;
    m.entropy = f.entropy;
    m.volatility = f.volatility;
    m.analysisCostMs = f.analysisCostMs;

    // Labels and texts: copies of strings made elsewhere, so nothing here allocates.
    m.renderProfileLabel = getRenderProfileLabel();
    m.projectionLabel = getProjectionLabel (policy.projection);
    m.presentationLabel = getPresentationLabel (presentationMode);
    m.showcaseTierLabel = getShowcaseLevelLabel (s.showcaseLevel);
    m.showcaseShellOpacity = s.showcaseShellOpacity;
    m.showcaseMotion = s.showcaseMotion;
    m.showcaseWhy = s.showcaseReason;
    m.showcaseLegality = getShowcaseLegalityLabel (policy.showcaseLegal);
    m.policyFamilyLabel = getFamilyLabel (policy.family);
    m.policyTemplate = policy.templateName;
    m.policyBlock = policy.blockReason;
    m.emphasisLabel = getEmphasisLabel (policy.emphasis);
    m.bodyLabel = getBodyLabel (policy.body);
    m.hostLabel = getHostLabel (policy.host);
    // Assigns only the host modifier part of the record, in one step, and leaves the other metrics
    // alone. A field added to that type is carried over with no change here.
    static_cast<WavetableAtlasHostModifiers&> (m) = policy;
    m.backdropActive = isBackdropHazeRaised();
    m.qualityLabel = getBudgetTierLabel (policy.budgetTier);
    m.policySignature = policy.policyRevision;
    m.previewNote = inUse.sourceLabel.isNotEmpty() ? inUse.sourceLabel : noneText();
    // With no downgrade reason, the status code of the preview in use stands in.
    m.downgradeNote = policy.downgradeReason.isNotEmpty() ? policy.downgradeReason : inUse.statusCode;
    m.paneRebuildPath = analyzerRebuildReason;
    // The fixed text isn't empty, so the overlay prints its reason line whenever the profile is
    // switched off for debugging.
    m.analysisReason = d.structureProfileDisabled ? disabledByDebugText() : f.reason;
    m.failureDetail = f.failureDetail;
    m.csvHeader = f.csvHeader;
    m.csvRow = f.csvRow;
}
} // namespace orlune::ui
