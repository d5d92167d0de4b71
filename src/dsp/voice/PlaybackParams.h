#pragma once

#include <cstdint>

namespace ORLUNE::Sampling
{
// The sample-playback settings of one oscillator slot, as the parameter push fills them.
struct PlaybackParams
{
    int32_t loopMode = 1; // 0 One-Shot, 1 Gate, 2 Loop
    float start = 0.0f;
    float end = 1.0f;
    float loopStart = 0.0f;
    float loopEnd = 1.0f;
    float crossfadeMs = 5.0f;
    int32_t rootNote = 60; // 0..127
    bool reverse = false;
    float startRandom = 0.0f;
    float gain = 1.0f;
};
} // namespace ORLUNE::Sampling
