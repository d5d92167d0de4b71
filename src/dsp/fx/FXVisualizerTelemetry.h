#pragma once

#include <atomic>

namespace ORLUNE::Visualization
{
// The effective settings a modulation effect publishes with each audio snapshot:
// rate in Hz, depth, feedback and mix. Written by the audio thread with atomic stores,
// read by the module's panel on the message thread.
struct FXVisualizerTelemetry
{
    std::atomic<float> rateHz { 0.0f };
    std::atomic<float> depth { 0.0f };
    std::atomic<float> feedback { 0.0f };
    std::atomic<float> mix { 0.0f };
};
} // namespace ORLUNE::Visualization
