#pragma once

#include <array>

namespace Zuzorudiv
{
// One frame of the reverb panel's display, published every 1024 samples.
struct ReverbSnapshot
{
    static constexpr int kNumLevels = 512;
    static constexpr int kNumProfilePoints = 5;

    struct ProfilePoint
    {
        float position = 0.0f;
        float value = 0.0f;
    };

    // Level curves of channel 0: the mean absolute value of each pair of samples of the
    // input and of the module's final output.
    std::array<float, kNumLevels> dryLevel {};
    std::array<float, kNumLevels> wetLevel {};
    double sampleRate = 0.0;
    int algorithm = 0;
    // Decay time against frequency: 0.5 is neutral, higher decays more slowly.
    std::array<ProfilePoint, kNumProfilePoints> decayProfile {};
};
} // namespace Zuzorudiv
