#pragma once

// Where one unison voice sits: its detune position, stereo gains, start phase, level and fixed
// interval. The analytic and wavetable engines turn detuneNorm into a ratio per sample; the
// sample and granular engines use pitchRatio.
struct UnisonVoiceDSPState
{
    float pitchRatio = 1.0f; // detune ratio times intervalRatio
    float gainL = 0.7071f;   // constant-power pan law
    float gainR = 0.7071f;
    float phaseOffset = 0.0f;   // start phase; its fractional part is a phase in cycles
    float level = 1.0f;         // after power normalisation
    float detuneNorm = 0.0f;    // signed normalised detune position
    float intervalRatio = 1.0f; // 1, 2^(7/12), 2 or 0.5
};
