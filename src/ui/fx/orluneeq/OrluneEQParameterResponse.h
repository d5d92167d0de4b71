#pragma once

#include "dsp/fx/OrluneEQResponseSnapshot.h"

#include <array>

namespace Zuzorudiv
{
// What the dynamic EQ panel read of one band's parameters (the stated values when a
// parameter is missing).
struct OrluneEQBandReading
{
    int type = 4; // 0 LowPass .. 6 BandPass
    bool on = false;
    int slope = 1; // 0..3: 12 to 48 dB/oct
    float frequency = 1000.0f;
    float q = 1.0f;
    float gain = 0.0f;
    float threshold = -12.0f;
    float amount = 0.0f;
};

struct OrluneEQLaneReading
{
    std::array<OrluneEQBandReading, 6> bands{};
    int mode = 0;
    float outputGain = 0.0f;
};

// The response the parameters ask for, as a snapshot the graph draws beside the analyzer's:
// at the live rate (48 kHz without one or for a rate that is not positive and finite), no
// frequency above 0.45 of it (nor 20 kHz), unusable values replaced by the lane's defaults,
// each band's filter stages in both topology banks (cut bands one stage per 12 dB/oct, a
// band that is off none).
ORLUNE::DSP::OrluneEQResponseSnapshot buildOrluneEQParameterResponse (const OrluneEQLaneReading& reading,
                                                                      double liveSampleRate);
} // namespace Zuzorudiv
