#pragma once

#include "dsp/generators/WavetableSet.h"
#include "dsp/voice/FastMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

    // What all reads of one sample share, whichever voice makes them: worked out once per sample
    // by the unison engines, per call by process.
    struct SampleSettings
    {
        float phaseOffset = 0.0f; // cycles, as given
        float phaseModulation = 0.0f; // the offset, 0 when not finite
        int warpMode = Off;
        float warpAmount = 0.0f;
        float bandwidth = 1.0f;  // bandwidthFactor (warpMode, warpAmount)
        float sampleRate = 0.0f; // positive and normal
        float maxLevelFrequency = 1.0f;

        SampleSettings (float offset, int mode, float amount, double rate) noexcept
            : phaseOffset (offset)
            , phaseModulation (std::isfinite (offset) ? offset : 0.0f)
            , warpMode (mode)
            , warpAmount (amount)
            , bandwidth (bandwidthFactor (mode, amount))
            , sampleRate (std::isnormal ((float)rate) && (float)rate > 0.0f ? (float)rate : kFallbackSampleRate)
            , maxLevelFrequency (std::max (0.49f * sampleRate, 1.0f))
        {
        }
    };

    // One read, between beginRead and endRead.
    struct Read
    {
        float phase;     // warped read phase in [0, 1)
        float frequency; // the frequency that chooses the table's levels
        float increment; // phase advance after the read
    };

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

    // The two halves of process: beginRead works out where and at which level to read and
    // remembers the phase offset; endRead advances the phase.
    Read beginRead (float frequency, const SampleSettings& settings) noexcept
    {
        wrapped = false;
        Read r{};
        r.phase = WavetableSet::Reader::wrapPhase (warpedPhase (offsetPhase (phase, settings), settings));
        const float pmStep = phaseModulationStep (settings, lastPhaseOffset, hasLastPhaseOffset);
        r.increment = frequency / settings.sampleRate;
        r.frequency = levelFrequency (frequency, r.increment, pmStep, settings);
        return r;
    }

    void endRead (float increment) noexcept { wrapped = FastMath::advancePhase (phase, increment); }

    // The steps of a read, one voice at a time; the unison engines run each step over all their
    // voices before the next.

    // The phase moved by the sample's offset: in [0, 1], or NaN for a non-finite offset.
    static float offsetPhase (float voicePhase, const SampleSettings& settings) noexcept
    {
        return FastMath::fractionalPart (voicePhase + settings.phaseOffset);
    }

    // The offset phase bent by the sample's warp (unchanged while the warp is off); the read
    // phase is WavetableSet::Reader::wrapPhase of it.
    static float warpedPhase (float p, const SampleSettings& settings) noexcept
    {
        return warpedPhase (p, settings.warpMode, settings.warpAmount);
    }

    static float warpedPhase (float p, int warpMode, float warpAmount) noexcept
    {
        if (!(warpMode >= Bend && warpMode <= SoftSync))
            return p;
        const float bent = FastMath::fractionalPart (warp (warpMode, p, warpAmount));
        return bent == 1.0f ? 0.0f : bent;
    }

    // How far the phase modulation moved since the voice's previous read (0 on its first read
    // after a reset); remembers this sample's offset.
    static float phaseModulationStep (const SampleSettings& settings, float& lastOffset, bool& hasLast) noexcept
    {
        const float pm = settings.phaseModulation;
        const float moved = pm - lastOffset;
        const float step = hasLast ? moved : 0.0f;
        hasLast = true;
        lastOffset = pm;
        return step;
    }

    // The frequency that chooses the table's levels: the faster of the voice's frequency and the
    // read point's speed under phase modulation, raised by the warp's bandwidth, in
    // [1, 0.49 x sample rate]. Warps and fast phase modulation thus read poorer levels and stay
    // free of aliasing.
    static float levelFrequency (float frequency, float increment, float pmStep,
                                 const SampleSettings& settings) noexcept
    {
        constexpr float maxFinite = 3.40282347e38f; // |x| <= maxFinite: x is finite
        const float speed = std::abs (pmStep + increment) * settings.sampleRate;
        const float instantaneous = speed <= maxFinite ? speed : 0.0f;
        const float effective = std::max (instantaneous, std::abs (frequency)) * settings.bandwidth;
        const float limited = std::min (std::max (effective, 1.0f), settings.maxLevelFrequency);
        return std::abs (effective) <= maxFinite ? limited : 1.0f;
    }

    // The warps: a phase 0..1 and an amount -1..1 give a bent phase; amount 0 changes nothing.
    static float warpBend (float phase, float amount) noexcept;
    static float warpSync (float phase, float amount) noexcept;
    static float warpMirror (float phase, float amount) noexcept;
    static float warpFM (float phase, float amount) noexcept;
    static float warpQuantize (float phase, float amount) noexcept;
    static float warpFormantShift (float phase, float amount) noexcept;
    static float warpSoftSync (float phase, float amount) noexcept;
    // The warp of a mode 1..7 (Off and unknown modes: the phase unchanged).
    static float warp (int warpMode, float phase, float amount) noexcept;

    // How much a warp widens the spectrum: the factor applied to the level-choosing frequency.
    // Inline, so that every voice path that sets up a table read folds it in.
    static float bandwidthFactor (int warpMode, float warpAmount) noexcept
    {
        const float c = std::isfinite (warpAmount) ? std::min (std::abs (warpAmount), 1.0f) : 0.0f;
        switch (warpMode)
        {
        case Bend:
            return 1.0f + 3.0f * c;
        case Sync:
            return 1.0f + 8.0f * c;
        case Mirror:
            return 1.0f + 2.0f * c;
        case FM:
            return 1.0f + 1.6f * c;
        case Quantize:
            return 1.0f + 4.0f * c;
        case FormantShift:
            return 1.0f + 1.55f * c;
        case SoftSync:
            return 1.0f + 17.0f * c * c * (3.0f - 2.0f * c);
        default:
            return 1.0f;
        }
    }

private:
    static constexpr float kFallbackSampleRate = 44100.0f;
};
