/*
 * Collects the atlas's measurements and decisions in one plain record without methods of its own;
 * the host modifiers are a base class, so their fields read as members of the same record. Each
 * member declared here starts at a value that stands for "nothing has happened yet", which makes a
 * fresh record readable at once. The averages are built from their own previous value, so the same
 * object has to live on from one paint to the next: replacing it with a new one restarts them from
 * 0.
 */
#pragma once

#include "core/WavetableAtlasPreview.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasRenderPolicy.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace orlune::ui
{
// The atlas's diagnostics: what each stage cost (milliseconds, with a smoothed average
// avg = 0.9 avg + 0.1 new in every *Avg member), what it rebuilt, what the render policy and
// the structure classifier decided, which presentation features are on and what the host
// reported. Kept current whether or not anything shows it; paint reads back shownClass,
// previewSourceValid and paintMsAvg. Message thread.
struct WavetableAtlasMetrics : WavetableAtlasHostModifiers
{
    // Timings.
    double paintMs = 0.0, paintMsAvg = 0.0;
    // An average starts at 0 and so reads low at first: a steady 10 ms gives 1.0 after one sample,
    // 1.9 after two and about 6.5 after ten.
    double acquireMs = 0.0, acquireMsAvg = 0.0;
    double policyMs = 0.0, policyMsAvg = 0.0;
    double continuityMs = 0.0, continuityMsAvg = 0.0;
    double overlayMs = 0.0, overlayMsAvg = 0.0;
    double resampleMs = 0.0, resampleMsAvg = 0.0;
    double projectionMs = 0.0, projectionMsAvg = 0.0;
    double shellMeshMs = 0.0, shellMeshMsAvg = 0.0;
    double cameraFitMs = 0.0, cameraFitMsAvg = 0.0;
    double materialDrawMs = 0.0, materialDrawMsAvg = 0.0;
    double sculptedDrawMs = 0.0, sculptedDrawMsAvg = 0.0;
    double frontLiteBuildMs = 0.0, frontLiteBuildMsAvg = 0.0;
    // This and the next four members have no averaged partner, so a single unusual value shows in
    // full and is gone with the next write.
    double paneMs = 0.0;
    double ribbonMs = 0.0;
    double fieldMs = 0.0;
    double spectrumMs = 0.0;
    double previewAgeMs = 0.0;

    // Counters and sizes.
    int32_t resampleRebuilds = 0;
    int32_t projectionRebuilds = 0;
    int32_t activeSliceIndex = 0;
    int32_t resampledFrames = 0;
    int32_t resampledPoints = 0;
    int32_t projectedSliceCount = 0;
    int32_t materialSlices = 0;
    int32_t sculptedRibs = 0;
    int32_t frontLiteBuilds = 0;
    // These three match fields of WavetableAtlasHostRecord in name and type, as do the four host
    // flags further down; a change to one side needs the same change on the other.
    int32_t hiddenOrreryFrames = 0;
    int32_t hiddenMandalaFrames = 0;
    int32_t hostSkipCount = 0;
    int32_t shellQuads = 0;
    int32_t shellTriangleCount = 0;
    int32_t ribbonFrames = 0;
    int32_t densityColumns = 0;
    int32_t densityRows = 0;
    int32_t paneSamples = 0;

    // Geometry and truth.
    float projectedDepth = 0.0f;
    // The point pairs of WavetableAtlasCameraFitDiagnostics, split into x and y. Occupancy starts
    // at 0, while scale starts at 1, the factor that changes nothing, so a record without a fit
    // does not read as a picture shrunk to nothing.
    float fitOccupancyX = 0.0f, fitOccupancyY = 0.0f;
    float fitScaleX = 1.0f, fitScaleY = 1.0f;
    ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth truthKind =
        ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth::Empty;
    ORLUNE::Visualization::Atlas::WavetableAtlasScanSource scanSource =
        ORLUNE::Visualization::Atlas::WavetableAtlasScanSource::None;
    float truthConfidence = 0.0f;
    bool truthAnalytic = false;
    bool displayPreviewValid = false;

    // Flags.
    bool shellActive = false;
    bool partialShell = false;
    bool premiumCamera = false;
    bool analyticGuard = false;
    bool hero = true;
    bool occupancy = true;
    bool previewSourceValid = false;
    bool previewFresh = false;
    bool liveFrameEmphasis = false;
    bool liveLayers = false;
    bool structureProfileUsable = false;
    // Density, ribbon and micro each have a requested, a shown and an allowed flag. They are
    // separate so that a layer that was asked for but is not drawn can be told from one that was
    // never asked for.
    bool densityRequested = false;
    bool ribbonRequested = false;
    bool microRequested = false;
    bool analyzerActive = false;
    bool showcaseActive = false;
    bool showcaseRequested = false;
    bool showcaseLegal = false;
    bool densityFieldShown = false;
    bool frameRibbonShown = false;
    bool microSpectrumShown = false;
    bool activeFramePaneShown = false;
    bool densityAllowed = false;
    bool ribbonAllowed = false;
    bool microAllowed = false;
    // These three start true, as hero and occupancy do above; every other flag declared in this
    // record starts false. A feature in this group therefore reads as on until something clears
    // it.
    bool cameraV2 = true;
    bool stableFallback = true;
    bool cameraFit = true;
    bool materialV2 = false;
    bool sculptedFallback = false;
    bool frontLite = false;
    bool runtimeOwnership = false;
    bool frontLiteHit = false;
    bool frontLiteDeferred = false;
    bool hostOwnsAtlas = false;
    bool hostRuntimeActive = false;
    bool atlasRuntimeActive = false;
    bool hostSkipped = false;

    // The structure profile of the preview in use.
    bool classForced = false;
    // Plain integers, so the compiler does not catch a number outside the enum. Forcing class 3
    // over a raw class of 1 leaves rawClass at 1 and shownClass at 3, which keeps the classifier's
    // own result readable.
    int32_t rawClass = 1;   // Structured
    int32_t shownClass = 1; // the forced class when classForced, else rawClass
    int32_t failureReason = 0;
    // The revisions are unsigned: test them for equality, since subtracting a newer one from an
    // older one wraps to a huge number instead of going negative.
    uint64_t previewRevision = 0;
    uint64_t sourceRevision = 0;
    uint64_t sourceGeneration = 0;
    uint64_t tableRevision = 0;
    uint64_t analysisRevision = 0;
    uint64_t sourcePreviewRevision = 0;
    float confidence = 0.0f;
    float shellWorthiness = 0.0f;
    float continuity = 0.0f;
    float roughness = 0.0f;
    float flatness = 0.0f;
    float frameDelta = 0.0f;
    float zeroCrossDensity = 0.0f;
    float centroidJitter = 0.0f;
    float outlierEnergy = 0.0f;
    float correlationMean = 0.0f;
    float correlationMin = 0.0f;
    float derivativeEnergy = 0.0f;
    float crestFactor = 0.0f;
    float entropy = 0.0f;
    float volatility = 0.0f;
    double analysisCostMs = 0.0;

    // Labels and texts.
    juce::String renderProfileLabel;
    juce::String projectionLabel;
    juce::String presentationLabel;
    juce::String showcaseTierLabel;
    float showcaseShellOpacity = 0.0f;
    float showcaseMotion = 0.0f;
    juce::String showcaseWhy;
    juce::String showcaseLegality; // "legal" or "blocked"
    juce::String policyFamilyLabel;
    juce::String policyTemplate;
    juce::String policyBlock;
    juce::String emphasisLabel;
    juce::String bodyLabel;
    juce::String hostLabel;
    bool backdropActive = false;
    // This text is separate from the inherited modifier fields: writing those does not update it,
    // so both have to be set when the modifiers change.
    juce::String hostModifiers;
    juce::String qualityLabel;
    double hostBackdropMs = 0.0, hostBackdropMsAvg = 0.0;
    uint64_t policySignature = 0;
    juce::String previewNote;
    juce::String downgradeNote;
    juce::String guardState;
    juce::String degradeReasons;
    juce::String heavyFeatures;
    juce::String cadenceState;
    juce::String rebuildPath;
    juce::String shellRebuildPath;
    juce::String densityRebuildPath;
    juce::String paneRebuildPath;
    juce::String analysisReason;
    juce::String failureDetail;
    juce::String csvHeader;
    juce::String csvRow;
};
} // namespace orlune::ui
