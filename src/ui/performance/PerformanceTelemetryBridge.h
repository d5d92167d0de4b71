#pragma once

#include "ui/performance/PerformanceVisualTelemetryFrame.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class MirewhelpAudioProcessor;

namespace ORLUNE::Visualization
{
struct VisualizerTelemetry;
} // namespace ORLUNE::Visualization

// Samples the processor into a PerformanceVisualTelemetryFrame and publishes each frame to the
// performance page's GL thread as a shared, never-changed frame. Capture and publication run
// on the message thread; `latestFrame` may be called from any thread.
class PerformanceTelemetryBridge
{
public:
    explicit PerformanceTelemetryBridge (MirewhelpAudioProcessor&);

    // Fills a frame from the processor (and consumes the Parallax and Rerarera snapshots that
    // wait), publishes a copy and returns it. Message thread.
    PerformanceVisualTelemetryFrame captureNow();

    // Publishes a copy of `frame` as the newest one (one allocation). Message thread.
    void publish (const PerformanceVisualTelemetryFrame& frame);

    // The newest published frame; empty before the first. Any thread.
    std::shared_ptr<const PerformanceVisualTelemetryFrame> latestFrame() const;

    // The dB to 0..1 mapping of the levels: -72 dB and below 0, 0 dB and above 1; a
    // non-finite value 0.
    static float levelFromDecibels (float decibels) noexcept;

    // One oscillator's picture from the processor's record (limits, the log cutoff, the
    // voice count as 0..1, wrapped LFO phases).
    static PerformanceVisualTelemetryFrame::OscFrame oscFrameFrom (const ORLUNE::Visualization::VisualizerTelemetry&);

    // Fills energy, spread, motion, drive and active from the frame's other fields.
    static void deriveActivity (PerformanceVisualTelemetryFrame& frame) noexcept;

private:
    MirewhelpAudioProcessor& processor;
    // The raw values of "MACRO1".."MACRO8", looked up once; null where a macro is missing.
    std::array<const std::atomic<float>*, 8> macroValues{};
    std::uint64_t nextSequence = 0;
    std::shared_ptr<const PerformanceVisualTelemetryFrame> latest;
};
