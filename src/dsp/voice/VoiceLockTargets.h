#pragma once

#include "keyseal/TargetDefinition.h"

#include <array>

// The Key Seal target of every parameter the voice resolves through a per-note lock, looked
// up once by parameter ID. A parameter that cannot be locked has kNone.
struct VoiceLockTargets
{
    using TargetId = ORLUNE::KeySeal::TargetId;
    static constexpr TargetId kNone = 0xFFFF;

    struct Oscillator
    {
        TargetId wave, semitone, fine, pulseWidth, level;
        TargetId unisonVoices, unisonDetune, unisonSpread, unisonBlend, unisonPhaseRand, unisonDrift, unisonMode;
        TargetId wtPosition, warpMode, warpAmount, zozFluxAmount;
        TargetId sampleMode, sampleRootNote, sampleReverse;
        TargetId sampleStart, sampleEnd, sampleLoopStart, sampleLoopEnd, sampleCrossfade, sampleStartRandom;
        TargetId sampleGain;
        TargetId grainfieldEnable, grainSeed;
        // Position, scan rate, size, density, spray, pitch spread, coherence, stereo field, anchor.
        std::array<TargetId, 9> grainSettings;
        TargetId grainDirection, grainWindow, grainFreeze;
    };

    struct Envelope
    {
        TargetId delay, attack, hold, decay, sustain, release, curve;
        TargetId modeSwitch, msegTime, msegReleaseTime, msegLoopEnable, msegRateSync;
    };

    struct Filter
    {
        TargetId cutoff, resonance, envAmount, drive, character;
    };

    std::array<Oscillator, 2> oscillators;
    std::array<Envelope, 4> envelopes; // amp, filter, mod 1, mod 2
    std::array<Filter, 2> filters;
    TargetId mix, pan, subWave, subLevel, noiseLevel, noiseColor;
    TargetId msegTimeScale, filterRouting, filterBalance, filterLink, keytrack, glideTime;
    std::array<TargetId, 8> macros;
    TargetId deltaWave, deltaRatio, deltaLevel, deltaFeedback, deltaAmount;
    TargetId fmDepthAToB, fmDepthDToA, fmDepthDToB, fmDepthBToA;
    TargetId syncMode, syncAmount;
    TargetId firstRouteDepth; // MOD1_DEPTH; route i adds i

    // The table, built on first use. Call it once off the audio thread (the voice's
    // constructor does) so the audio thread only reads it.
    static const VoiceLockTargets& get();
};
