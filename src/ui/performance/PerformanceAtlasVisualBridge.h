#pragma once

#include "ui/performance/PerformanceAtlasVisualFrame.h"

#include "processor/atlas/WavetableAtlasPreviewLightSnapshot.h"

#include <array>
#include <cstdint>
#include <memory>

class MirewhelpAudioProcessor;

// Where the bridge reads an oscillator's atlas (1 or 2): the light snapshot, the live
// telemetry and the whole preview. Each call overwrites its argument and says whether it
// holds something.
class PerformanceAtlasSource
{
public:
    virtual ~PerformanceAtlasSource() = default;
    virtual bool lightSnapshot (int oscillator, ORLUNE::Visualization::Atlas::WavetableAtlasPreviewLightSnapshot&) = 0;
    virtual bool telemetry (int oscillator, ORLUNE::Visualization::Atlas::WavetableVizTelemetry&) = 0;
    virtual bool preview (int oscillator, ORLUNE::Visualization::Atlas::WavetableAtlasPreview&) = 0;
};

// Picks the oscillator whose wavetable atlas is the most trustworthy and decides, once per
// tick, what the performance renderer needs of it: a whole new frame (only when the table
// itself changed or nothing is cached), its scalar values alone (when they moved far enough),
// or nothing. Message thread.
class PerformanceAtlasVisualBridge
{
public:
    enum CaptureResult
    {
        nothingChanged = 0,
        newFrame = 1,   // full or scalars only
        atlasGone = 2,  // the output is the empty frame
    };

    // Reads the processor's two oscillators through wavetable atlas data providers.
    explicit PerformanceAtlasVisualBridge (MirewhelpAudioProcessor&);
    explicit PerformanceAtlasVisualBridge (std::unique_ptr<PerformanceAtlasSource>);
    ~PerformanceAtlasVisualBridge();

    // Resets `out` to the empty frame, then fills it when the result is newFrame.
    CaptureResult capture (PerformanceAtlasVisualFrame& out);

    // Whether `frame` is worth handing over after the last publication: always after none or
    // an invalid one, on any change of identity, size, flags or class, a move of a quarter of
    // a frame step or more, or a change of 0.0025 or more in the confidence or a feature.
    bool differsFromLastPublishedEnough (const PerformanceAtlasVisualFrame& frame) const;

    // How much an oscillator's snapshot is trusted (a real frame stack from a valid, fresh
    // source scores highest); -1 when it is no candidate at all.
    static int score (const ORLUNE::Visualization::Atlas::WavetableAtlasPreviewLightSnapshot&) noexcept;

private:
    struct CacheEntry
    {
        bool valid = false;
        PerformanceAtlasVisualFrame frame;
    };

    CaptureResult clearAll();
    void recordPublication (const PerformanceAtlasVisualFrame&);

    std::unique_ptr<PerformanceAtlasSource> source;
    std::array<CacheEntry, 2> cache;
    bool hasPublished = false;
    PerformanceAtlasVisualFrame published; // its scalar fields only
};
