#pragma once

#include "core/WavetableAtlasPreview.h"

#include <cstdint>

namespace ORLUNE::Visualization::Atlas
{
// A preview's header without its samples, per-frame series or strings: what a consumer that
// polls at frame rate needs (availability, provenance, revisions, the active frame and the
// structure scores). A plain value.
struct WavetableAtlasPreviewLightSnapshot
{
    bool available = false; // frames, samples per frame and a truth other than Empty
    bool hasFrames = false; // the same as available
    bool isRealPreview = false;
    bool isAnalyticFallback = false;
    bool sourceValid = false;
    bool fresh = false;
    bool realFrameStack = false;
    bool multiFrameSource = false;
    bool provisional = false;
    uint64_t previewRevision = 0;
    uint64_t sourceRevision = 0; // never 0 when previewRevision is not
    uint64_t tableRevision = 0;  // never 0 when sourceRevision is not
    uint64_t sourceGeneration = 0;
    int32_t oscIndex = 0;
    int32_t frameCount = 0;
    int32_t samplesPerFrame = 0;
    int32_t truth = 0; // a WavetableAtlasPreviewTruth
    bool hasActiveFrame = false;
    bool previewOwnsActiveFrame = false; // the preview's producer, not the live scan, picks the frame
    int32_t activeFrameIndex = -1;
    int32_t scanSource = 0;           // a WavetableAtlasScanSource
    float activeFramePosition = 0.0f; // the active frame as 0..1 along the stack
    int32_t structureClass = 1;       // a WavetableAtlasStructureClass; Structured unless analysed
    float truthConfidence = 0.0f;
    // The profile's scores, each 0..1; 0 unless the profile is usable.
    float continuity = 0.0f;
    float roughness = 0.0f;
    float flatness = 0.0f;
    float frameDelta = 0.0f;
    float centroidJitter = 0.0f;
    float volatility = 0.0f;
    float shellWorthiness = 0.0f;
    float confidence = 0.0f;
    bool shellEligible = false; // a fresh, trusted, real multi-frame stack fit for a solid shell
    bool multiFrameShellEligible = false;

    // Fills this snapshot from the preview's header and profile.
    void fromPreviewHeader (const WavetableAtlasPreview& preview) noexcept;
    // Copies the profile's class and its eight scores, each clamped to 0..1 (0 when not
    // finite); the scores only when the profile is usable.
    void copyProfileScores (const WavetableAtlasStructureProfile& profile) noexcept;
    // Recomputes shellEligible and multiFrameShellEligible from the fields above.
    void updateShellEligibility() noexcept;
    // Available with frames, a trusted confidence within 0..1 and an active-frame position
    // within 0..1.
    bool hasUsableHeader() const noexcept;
};
} // namespace ORLUNE::Visualization::Atlas
