#pragma once

#include <cstdint>
#include <vector>

namespace ORLUNE::Visualization::Atlas
{
struct WavetableAtlasPreview;
struct WavetableAtlasPreviewLightSnapshot;
struct WavetableVizTelemetry;
} // namespace ORLUNE::Visualization::Atlas

// The wavetable atlas of the shown oscillator as the performance page hands it to its
// renderer: the preview's frames and per-frame metrics, where it comes from, and the
// structure features the scene reads.
struct PerformanceAtlasVisualFrame
{
    bool valid = false;
    bool scalarsOnly = false; // only the scalar fields changed; the two lists are empty
    bool realPreview = false;     // truthMode 1
    bool analyticFallback = false; // truthMode 2
    bool sourceValid = false;
    bool fresh = false;
    bool realFrameStack = false;
    bool multiFrame = false;
    bool canUseShell = false;
    bool canUseDepthShowcase = false;
    bool activeFrameTrusted = false;
    bool hasActiveFrame = false;
    std::uint64_t previewRevision = 0, contentRevision = 0, tableRevision = 0;
    std::int32_t oscillator = 0; // 1 or 2
    std::int32_t frameCount = 0;
    std::int32_t samplesPerFrame = 0;
    std::int32_t activeFrameIndex = -1;
    float activeFrame01 = 0.0f;
    std::int32_t truthMode = 0;        // 0 empty, 1 real preview, 2 analytic fallback
    std::int32_t activeFrameTrust = 0; // 0 none, 1 from live telemetry, 2 trusted by the preview
    std::int32_t structureClass = 1;   // 0 HeroSmooth, 1 Structured, 2 Dense, 3 Turbulent
    float confidence = 0.0f;
    float continuity = 0.0f, roughness = 0.0f, flatness = 0.0f, frameDelta = 0.0f, centroidJitter = 0.0f,
          volatility = 0.0f, shellWorthiness = 0.0f, classConfidence = 0.0f;
    std::vector<float> samples;      // frameCount x samplesPerFrame, frame after frame
    std::vector<float> frameMetrics; // four per frame

    // The frame of a whole preview, samples and per-frame metrics included, every value
    // limited to its range (a value that is not finite becomes 0). A live telemetry, when given
    // and valid, places the active frame. A preview that is not structurally valid gives the
    // empty frame.
    static PerformanceAtlasVisualFrame fromPreview (const ORLUNE::Visualization::Atlas::WavetableAtlasPreview& preview,
                                                    const ORLUNE::Visualization::Atlas::WavetableVizTelemetry* telemetry);
    // Fills the scalar fields of `frame` from a light snapshot (and the telemetry, as
    // fromPreview does); marks it valid and not scalars-only and leaves its lists alone.
    static void populateScalarFields (PerformanceAtlasVisualFrame& frame,
                                      const ORLUNE::Visualization::Atlas::WavetableAtlasPreviewLightSnapshot& snapshot,
                                      const ORLUNE::Visualization::Atlas::WavetableVizTelemetry* telemetry);
    // Every field but scalarsOnly and the two lists, copied from `other`.
    void copyScalarFieldsFrom (const PerformanceAtlasVisualFrame& other) noexcept;

    // Both describe the same atlas: the three revisions and the oscillator.
    bool sameIdentity (const PerformanceAtlasVisualFrame& other) const noexcept
    {
        return previewRevision == other.previewRevision && contentRevision == other.contentRevision
               && tableRevision == other.tableRevision && oscillator == other.oscillator;
    }

    // A whole atlas whose lists match its sizes: what the renderer can upload as textures.
    bool hasUploadableSamples() const noexcept
    {
        return valid && ! scalarsOnly && frameCount >= 1 && samplesPerFrame >= 1
               && samples.size() == (size_t)frameCount * (size_t)samplesPerFrame
               && frameMetrics.size() == 4 * (size_t)frameCount;
    }
};
