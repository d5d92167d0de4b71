#pragma once

#include <cstdint>

class WavetableSet;

// Reads one wavetable at a phase that one of seven warp modes can bend first. Warps and phase
// modulation raise the frequency used to choose the table's band-limited level, so bent reads
// stay free of aliasing. One of these runs per unison voice of a wavetable engine.
//
// Audio thread only.
class WavetableOscillator
{
public:
    enum WarpMode : int32_t
    {
        Off = 0,
        Bend,
        Sync,
        Mirror,
        FM,
        Quantize,
        FormantShift,
        SoftSync,
    };

    bool wrapped = false; // the phase passed 1 during the last call
    float phase = 0.0f;   // cycles, 0..1
    float lastPhaseOffset = 0.0f;
    bool hasLastPhaseOffset = false; // false until the first call after a note start

    // Restarts at a phase and forgets the phase-modulation history.
    void reset (float startPhase) noexcept;

    // One sample of table (silence for a null table). position 0..1 scans the frames;
    // phaseOffset in cycles; warpAmount -1..1; interpolation 1 cubic, otherwise linear.
    void process (const WavetableSet* table, float frequency, float position, float phaseOffset, int warpMode,
                  float warpAmount, int interpolation, float& out, double sampleRate) noexcept;

    // The same read from two tables at the same point, cross-faded by blend (clamped to 0..1;
    // up to 1e-5 reads table A alone).
    void processBlended (const WavetableSet* tableA, const WavetableSet* tableB, float blend, float frequency,
                         float position, float phaseOffset, int warpMode, float warpAmount, int interpolation,
                         float& out, double sampleRate) noexcept;

    // The warps: a phase 0..1 and an amount -1..1 give a bent phase; amount 0 changes nothing.
    static float warpBend (float phase, float amount) noexcept;
    static float warpSync (float phase, float amount) noexcept;
    static float warpMirror (float phase, float amount) noexcept;
    static float warpFM (float phase, float amount) noexcept;
    static float warpQuantize (float phase, float amount) noexcept;
    static float warpFormantShift (float phase, float amount) noexcept;
    static float warpSoftSync (float phase, float amount) noexcept;

    // How much a warp widens the spectrum: the factor applied to the level-choosing frequency.
    static float bandwidthFactor (int warpMode, float warpAmount) noexcept;

private:
    struct Read
    {
        float phase;     // warped read phase
        float frequency; // frequency that chooses the band-limited level
        float sampleRate;
        float increment; // phase advance after the read
    };

    Read beginRead (float frequency, float phaseOffset, int warpMode, float warpAmount, double sampleRate) noexcept;
    void endRead (float increment) noexcept;
};
