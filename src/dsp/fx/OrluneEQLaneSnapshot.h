#pragma once

#include <array>
#include <cstdint>

namespace ORLUNE::DSP
{
// The settings of one six-band dynamic EQ lane: 56 fields of 32 bits in the order of the
// lane's parameters (nine per band, then mode and output). Switches are 0 or 1 in a 32-bit
// field. A default record holds the built-in settings, which are also the parameters'
// defaults. The parameter push fills one per lane for every audio block.
struct OrluneEQLaneSnapshot
{
    static constexpr int kNumBands = 6;

    enum BandType : std::uint32_t
    {
        LowPass = 0,
        HighPass = 1,
        LowShelf = 2,
        HighShelf = 3,
        Peak = 4,
        Notch = 5,
        BandPass = 6,
    };

    enum Mode : std::uint32_t
    {
        Stereo = 0,
        MidOnly = 1,
        SideOnly = 2,
    };

    struct Band
    {
        std::uint32_t type = Peak;
        float freq = 1000.0f;     // Hz
        float q = 1.0f;
        float gain = 0.0f;        // dB, shelf and peak shapes
        std::uint32_t on = 1;
        std::uint32_t slope = 1;  // 0..3: 12, 24, 36, 48 dB per octave (LowPass, HighPass)
        std::uint32_t dynOn = 0;
        float dynThresh = -12.0f; // dBFS
        float dynAmt = 0.0f;      // -1..1
    };

    // Band 1 a low shelf at 80 Hz … band 6 a notch at 50 Hz, switched off.
    static constexpr std::array<Band, kNumBands> kBuiltInBands{{
        {LowShelf, 80.0f, 0.707f, 0.0f, 1, 1, 0, -12.0f, 0.0f},
        {Peak, 250.0f, 1.0f, 0.0f, 1, 1, 0, -12.0f, 0.0f},
        {Peak, 1000.0f, 1.0f, 0.0f, 1, 1, 0, -12.0f, 0.0f},
        {Peak, 4000.0f, 1.0f, 0.0f, 1, 1, 0, -12.0f, 0.0f},
        {HighShelf, 8000.0f, 0.707f, 0.0f, 1, 1, 0, -12.0f, 0.0f},
        {Notch, 50.0f, 4.0f, 0.0f, 0, 1, 0, -12.0f, 0.0f},
    }};

    std::array<Band, kNumBands> bands = kBuiltInBands;
    std::uint32_t mode = Stereo;
    float output = 0.0f; // dB
};

static_assert (sizeof (OrluneEQLaneSnapshot) == 56 * 4);
} // namespace ORLUNE::DSP
