#pragma once

#include "core/WavetableAtlasStructureProfile.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The records the wavetable atlas draws from: an oscillator's wavetable as a stack of frames
// with per-frame measures, its revisions, provenance and freshness, and the table-structure
// profile. Plain values: no pointers to other objects; any thread may hold a copy.
namespace ORLUNE::Visualization::Atlas
{
// Where a preview's samples come from.
enum class WavetableAtlasPreviewTruth : int32_t
{
    Empty = 0,
    RealPreview = 1,
    AnalyticFallback = 2
};

// Where the highlighted frame comes from.
enum class WavetableAtlasScanSource : int32_t
{
    None = 0,
    LiveScan = 1,
    PreviewFrame = 2
};

// One frame stack. An empty preview (the default) has no frames, no samples, no label and
// frame indices of -1.
struct WavetableAtlasPreview
{
    uint64_t previewRevision = 0;  // never 0 for a real preview
    uint64_t sourceRevision = 0;   // 0: the same as previewRevision
    uint64_t sourceGeneration = 0; // 0 means 1
    uint64_t tableRevision = 0;    // 0: the same as sourceRevision
    int32_t frameCount = 0;
    int32_t sourceSamplesPerFrame = 0; // frame length of the source table
    int32_t samplesPerFrame = 0;       // frame length of the stored samples
    int32_t baseFrameIndex = -1;       // a small tag of the source; -1 unset
    int32_t activeFrameIndex = -1;     // frame to highlight; -1 none
    double createdAtMs = 0.0;
    double sourceTimestampMs = 0.0;
    double acquisitionMs = 0.0;
    double sampledAtMs = 0.0;
    double ageMs = 0.0;
    std::vector<float> samples;       // frameCount x samplesPerFrame, each within -1..1
    std::vector<float> frameRms;      // per frame, at most 1
    std::vector<float> frameSlope;    // per frame, a difference measure 0..1
    std::vector<float> frameCentroid; // per frame, where the magnitude sits 0..1; 0.5 silent
    WavetableAtlasPreviewTruth truth = WavetableAtlasPreviewTruth::Empty;
    float truthConfidence = 0.0f; // 0..1
    bool hasRealSamples = false;
    bool isEstimated = false;
    int32_t oscIndex = 0; // 1 or 2; -1 for no oscillator
    juce::String sourceLabel;
    bool realFrameStack = false;
    bool hasActiveFrame = false;
    bool provisional = false;
    bool multiFrameSource = false;
    bool fresh = false;
    bool sourceValid = false;
    WavetableAtlasScanSource scanSource = WavetableAtlasScanSource::None;
    juce::String statusCode;
    WavetableAtlasStructureProfile structureProfile;

    // True when it has frames, samples for exactly all of them, per-frame vectors that are
    // empty or one value per frame, a confidence within 0..1 and finite times.
    bool isStructurallyValid() const noexcept;
};

// The preview's structure profile may steer how it is presented: a real, fresh preview from a
// valid source whose profile is usable and was analysed for this very preview revision.
bool canUseStructureProfile (const WavetableAtlasPreview& preview) noexcept;
// Fills the revisions a producer left at 0: the source's from the preview's, the table's from
// the source's, and generation 1.
inline void applyRevisionDefaults (WavetableAtlasPreview& p) noexcept
{
    if (p.sourceRevision == 0)
        p.sourceRevision = p.previewRevision;
    if (p.tableRevision == 0)
        p.tableRevision = p.sourceRevision;
    if (p.sourceGeneration == 0)
        p.sourceGeneration = 1;
}
} // namespace ORLUNE::Visualization::Atlas
