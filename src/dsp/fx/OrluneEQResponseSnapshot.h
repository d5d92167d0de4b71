#pragma once

#include <array>
#include <cstdint>

namespace ORLUNE::DSP
{
// The filters a six-band dynamic EQ has in force after a control tick, published for its
// panel's response curve. A default record is the empty one the analyzer starts with.
struct OrluneEQResponseSnapshot
{
    static constexpr int kBands = 6;
    static constexpr int kMaxStages = 4;

    // One biquad section; non-finite coefficients are stored as this pass-through.
    struct Stage
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    // One topology bank's filter of a band.
    struct Section
    {
        bool on = false;
        int32_t type = 4;
        int32_t slope = 1;
        int32_t stageCount = 0; // 0..4
        std::array<Stage, kMaxStages> stages{};
    };

    // A band's effective values of the tick and its filter in both banks.
    struct Band
    {
        bool on = false;
        int32_t type = 4;
        int32_t slope = 1;
        float frequency = 1000.0f;
        float q = 1.0f;
        float staticGain = 0.0f;
        float dynamicGain = 0.0f;
        float totalGain = 0.0f;
        float threshold = -12.0f;
        float amount = 0.0f;
        Section bankA, bankB;
    };

    int32_t lane = -1; // telemetry lane 0..7
    uint64_t ownerKey = 0;
    uint64_t instanceKey = 0;
    double sampleRate = 44100.0;
    uint64_t sequence = 0; // 1, 2, 3 ... per module
    int32_t mode = 0;      // bank A: 0 Stereo, 1 MidOnly, 2 SideOnly
    int32_t previousMode = 0; // bank B
    float outputGain = 0.0f;  // dB
    bool transitioning = false;
    float progress = 1.0f;
    std::array<Band, kBands> bands{};
};
} // namespace ORLUNE::DSP
