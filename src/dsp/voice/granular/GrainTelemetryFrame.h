#pragma once

#include <array>
#include <cstdint>

namespace ORLUNE::Granular
{
// What the grain view shows of one granular engine, published every 128 samples.
struct GrainTelemetryFrame
{
    static constexpr int kMaxGrains = 32;

    // The grain's start in the sample (0..1), its progress (0..1), its length relative to half
    // a second and its pan (-1..1).
    struct Grain
    {
        float start = 0.0f;
        float progress = 0.0f;
        float relativeLength = 0.0f;
        float pan = 0.0f;
    };

    uint64_t publication = 0; // 1, 2, 3 ... per engine
    uint64_t sampleCounter = 0;
    uint64_t spawnedCount = 0;
    uint64_t droppedCount = 0;
    float scanPosition = 0.0f; // 0..1 of the sample
    float fill = 0.0f;         // active grains / pool size
    float anchor = 0.0f;
    int32_t activeCount = 0;
    int32_t grainCount = 0; // entries of grains in use
    uint8_t freeze = 0;
    uint8_t hasOnsets = 0;
    std::array<uint8_t, 3> status{}; // requested, effective, reason code (the voice's)
    uint8_t reserved[3] = {};
    std::array<Grain, kMaxGrains> grains{};
};
} // namespace ORLUNE::Granular
