#pragma once

#include <array>
#include <cstdint>

namespace ORLUNE::Visualization
{
// The outcome of one Rerarera step, as the panel's history strip shows it.
struct RerareraHistoryEntry
{
    uint8_t fired = 0;
    uint8_t reversed = 0;
    float gate = 0.0f;      // the gate fraction the step used
    float intensity = 0.0f; // 0..1; 0 for a step that did not fire
};

// What the Rerarera panel shows of one audio block: the clock, the current step and the
// last captured slice. Written by the audio thread into a ring slot before the slot is
// published, read by the panel's timer through the processor.
struct RerareraTelemetry
{
    static constexpr int kHistoryLength = 16;
    static constexpr int kPictureLength = 128;

    float stepProgress = 0.0f; // 0..1 through the current step
    uint8_t eventActive = 0;
    uint8_t eventReversed = 0;
    uint8_t syncEnabled = 0;
    uint8_t hostLocked = 0; // sync on and the host running with a tempo
    uint8_t hostRunning = 0;
    uint8_t weakCapture = 0;
    int32_t divisionIndex = 0; // the synced division the rate selects, 0..15
    float gate = 0.0f;         // 0..1
    float sliceMs = 0.0f;
    float captureQuality = 0.0f; // 0..1
    int32_t repeats = 0;
    float spread = 0.0f; // 0..1
    float mix = 0.0f;    // 0..1
    std::array<RerareraHistoryEntry, kHistoryLength> history {}; // newest first
    std::array<float, kPictureLength> slicePicture {};           // mono
    int32_t captureCount = 0;
};
} // namespace ORLUNE::Visualization
