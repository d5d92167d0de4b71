#pragma once

#include <cstdint>

// The unison settings of one oscillator slot, written by the voice's parameter update. The
// layout clamps what it reads; drift is read only by the oscillators.
struct UnisonCoreParams
{
    int32_t voiceCount = 1;   // 1..16
    float detune = 0.0f;      // 0..1
    float spread = 0.0f;      // stereo width 0..1
    float blend = 0.0f;       // mode character 0..1; side-voice level in Shadow mode
    float phaseRandom = 0.0f; // start-phase randomisation 0..1
    float drift = 0.0f;       // analogue drift depth 0..1
    int32_t mode = 0;         // 0 Classic, 1 Hyper, 2 Diffused, 3 Binaural, 4 Chaos, 5 Shadow, 6 Fifth

    static constexpr int32_t kChaosMode = 4;

    // Takes a new unison shape (all but the voice count); true when any value changed.
    bool assignShape (float newDetune, float newSpread, float newBlend, float newPhaseRandom, float newDrift,
                      int32_t newMode) noexcept
    {
        const bool changed = detune != newDetune || spread != newSpread || blend != newBlend ||
                             phaseRandom != newPhaseRandom || drift != newDrift || mode != newMode;
        detune = newDetune;
        spread = newSpread;
        blend = newBlend;
        phaseRandom = newPhaseRandom;
        drift = newDrift;
        mode = newMode;
        return changed;
    }
};
