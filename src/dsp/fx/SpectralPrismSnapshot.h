#pragma once

#include <array>

// One frame of the Prism panel's spectrum display: the input and output spectra in 64
// bands (each 0..1 on a compressed scale), the settings the frame ran with and how far
// the frame moved energy between input and output (-1..1).
struct SpectralPrismSnapshot
{
    static constexpr int kNumBands = 64;

    std::array<float, kNumBands> inputBands {};
    std::array<float, kNumBands> outputBands {};
    float focus = 2600.0f;
    float span = 2.0f;
    float warp = 0.1f;
    float memory = 0.2f;
    float diffuse = 0.25f;
    float split = 0.25f;
    float energyShift = 0.0f;
};
