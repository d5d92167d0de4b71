#pragma once

#include <array>
#include <cstdint>

// One block of the dynamics module as its panel shows it: the modes in force, levels and
// reductions of the block, the band gains and levels, and the 96-band spectra of the
// driven input and of the output. A default record is what the panel sees before the
// first block.
struct DynamicsTelemetry
{
    static constexpr int kNumSpectrumBands = 96;

    int32_t mode = 0;
    int32_t detector = 2;
    bool reserved = false; // always false
    bool ceilingHit = false;
    bool multiband = false;
    float inputPeakDb = -120.0f;
    float outputPeakDb = -120.0f;
    float envelopeDb = -120.0f;        // the detector envelope (band modes: the largest)
    float maxGainReductionDb = 0.0f;   // most negative gain-computer gain, <= 0
    float ceilingReductionDb = 0.0f;   // most negative ceiling gain, <= 0
    float thresholdDb = -18.0f;
    float ceilingDb = -1.0f;
    float mix = 1.0f;
    float amount = 0.5f;
    std::array<float, 3> bandGainDb {};  // low, mid, high
    std::array<float, 3> bandLevel {};   // low, mid, high, 0..1
    std::array<float, kNumSpectrumBands> inputSpectrum {};  // dB
    std::array<float, kNumSpectrumBands> outputSpectrum {}; // dB
    int32_t blockCounter = 0;
};
