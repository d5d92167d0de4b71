#pragma once

#include <cstdint>

namespace ORLUNE::Visualization::Atlas
{
// One oscillator's live values as the atlas animates them: each float 0..1, with rates of
// change and a decaying event envelope. Made by the atlas data provider from the processor's
// telemetry record; a plain value.
struct WavetableVizTelemetry
{
    float scanPosition = 0.0f; // the live wavetable position
    float level = 0.0f;
    float warp = 0.0f;
    float mutate = 0.0f;
    float warpMagnitude = 0.0f;
    float mutateMagnitude = 0.0f;
    float cutoffNorm = 1.0f; // cutoff on a log scale, 20 Hz (0) .. 20 kHz (1)
    float resonance = 0.0f;
    float cutoffMotion = 0.0f;
    float transient = 0.0f;
    float unisonSpread = 0.0f;
    float swarmDrive = 0.0f;
    float swarmSpread = 0.0f;
    float pitchOffsetNorm = 0.0f; // |pitch offset| on a 1200-cent scale, curved
    int32_t voiceCount = 1;       // unison voices, 1..16
    float scanVelocity = 0.0f;
    float scanAcceleration = 0.0f;
    float warpVelocity = 0.0f;
    float mutateVelocity = 0.0f;
    float eventEnvelope = 0.0f; // decaying maximum of the event sources
    float lfoPhase1 = 0.0f;
    float lfoPhase2 = 0.0f;
    float lfoPhase3 = 0.0f;
    float lfoPhase4 = 0.0f;
    uint64_t sequence = 0; // the making provider's count of records
    bool hasMotion = false;

    // Every value but the LFO phases, the sequence and hasMotion is a finite number within
    // 0..1, and voiceCount is at least 1.
    bool isValid() const noexcept;
};
} // namespace ORLUNE::Visualization::Atlas
