#pragma once

#include "dsp/fx/OrluneEQLaneSnapshot.h"
#include "dsp/voice/GranularParams.h"
#include "dsp/voice/ModMatrix.h"
#include "dsp/voice/ModRoute.h"
#include "dsp/voice/PlaybackParams.h"

#include <array>
#include <cstdint>

// The processor's per-block record of parameter values. The parameter push refills it from
// the parameter tree at the start of every audio block (raw values: floats as they are,
// choices and integers truncated to int32, switches true above 0.5); the voices read it
// through a pointer and the FX modules through FXModule::updateParams. Written by the
// audio thread's parameter push only; read on the audio thread.
struct ProcessorParams
{
    static constexpr int kNumOscillators = 2;
    static constexpr int kNumEnvelopes = 4;
    static constexpr int kNumMacros = 8;
    static constexpr int kNumFxLanes = 8;

    // One value per FX lane: element l holds lane l's value.
    template <typename T>
    using LaneRow = std::array<T, kNumFxLanes>;

    // Envelope roles, the index into `envelopes`.
    static constexpr int kAmpEnvelope = 0;
    static constexpr int kFilterEnvelope = 1;
    static constexpr int kMod1Envelope = 2;
    static constexpr int kMod2Envelope = 3;

    // Engine types of OSCn_ENGINE_TYPE.
    static constexpr int kEngineVirtualAnalog = 0;
    static constexpr int kEngineWavetable = 1;
    static constexpr int kEngineSample = 2;

    // One oscillator slot (OSC1_ or OSC2_ parameters).
    struct Oscillator
    {
        int32_t wave = 0; // Saw, Square, Sine, Triangle
        float semitone = 0.0f;
        float fine = 0.0f;
        float pulseWidth = 0.5f;
        float level = 1.0f;
        int32_t unisonVoices = 1; // at most 16
        float unisonDetune = 0.0f;
        float unisonSpread = 0.0f;
        float unisonBlend = 0.0f;
        float unisonPhaseRand = 0.0f;
        float unisonDrift = 0.0f;
        int32_t unisonMode = 0;
        int32_t engineType = kEngineWavetable;
        bool grainfieldRequested = false; // the grainfield switch
        bool grainfieldActive = false;    // the switch is on and the engine is Sample
        float wtPosition = 0.5f;
        bool forgeMode = false; // Dedav table; only with a wavetable engine
        ORLUNE::Sampling::PlaybackParams sample;
        ORLUNE::Granular::Params grain;
        int32_t warpMode = 0;
        float warpAmount = 0.0f;
        float mutateAmount = 0.0f;
        bool zozFluxEnable = false;
        int32_t zozFluxMode = 0;
        float zozFluxAmount = 0.0f;
        bool zozFluxSourceForge = false;
        float zozFluxSmfDensity = 1.0f;
        float zozFluxSmfDecay = 1.0f;
        float zozFluxSmfGain = 1.0f;
    };

    // One envelope (AMP_, FILTER_, MOD1_, MOD2_ parameters); times in seconds.
    struct Envelope
    {
        float delay = 0.0f;
        float attack = 0.0005f;
        float hold = 0.0f;
        float decay = 0.0005f;
        float sustain = 1.0f;
        float release = 0.0005f;
        float curve = 0.0f;
        int32_t modeSwitch = 0;   // 0 DAHDSR, 1 MSEG
        int32_t msegPlayMode = 0; // 0 Envelope, 1 LFO Retrigger, 2 LFO Sync
        bool msegLoopEnable = false;
        int32_t msegRateSync = 6; // index into BeatSync::kDurations
        float msegTime = 1.0f;
        float msegReleaseTime = 0.05f;
    };

    struct Filter
    {
        int32_t type = 0;
        float cutoff = 20000.0f;
        float resonance = 0.0f;
        float envAmount = 0.0f;
        float drive = 0.0f;
        int32_t character = 0;
    };

    // One global LFO (LFOn_ parameters).
    struct Lfo
    {
        int32_t shape = 0; // Sine, Saw, Square, Triangle, Sample & Hold, Sample & Glide
        float rate = 1.0f; // Hz, free-running
        bool sync = false;
        int32_t rateSync = 6; // index into BeatSync::kDurations
        bool bipolar = true;
        bool envelopeMode = false; // one-shot
    };

    // The arpeggiator's global settings (ARP_ parameters).
    struct Arpeggiator
    {
        bool on = false;
        int32_t mode = 0; // Up, Down, Up/Down, Random
        int32_t octaves = 1;
        int32_t rateSync = 12; // index into BeatSync::kDurations
        float gate = 0.5f;
        float swing = 0.0f;
    };

    // One of the 16 arpeggiator steps (ARP_STEP_n, ARP_VEL_n, ARP_GATE_n and the
    // arpStep*_i parameters, i = n - 1).
    struct ArpStep
    {
        bool on = true;
        float velocity = 0.8f;
        float gate = 0.5f;
        float probability = 1.0f;
        int32_t ratchet = 1;
        int32_t pitchOffset = 0; // semitones
        float humanizeTiming = 0.0f;   // fraction of a step, -0.05..0.05
        float humanizeVelocity = 0.0f; // -0.2..0.2
    };

    static constexpr int kNumLfos = 8;
    static constexpr int kNumArpSteps = 16;

    // Host transport, written once per block.
    struct Transport
    {
        double tempo = 120.0;     // BPM
        double ppqPosition = 0.0; // quarter notes at block start
        bool running = false;
        bool started = false; // the transport started in this block
        bool positionJump = false;
        bool runningWithTempo = false; // running and tempo above 0
    };

    std::array<Oscillator, kNumOscillators> oscillators;

    // Voice mix
    float mix = 0.5f;
    float pan = 0.0f;
    float fmAmount = 0.0f;
    bool oscSync = false; // SYNC_MODE is not Off
    int32_t subWave = 0;  // Sine, Square, Triangle
    float subLevel = 0.0f;
    float noiseLevel = 0.0f;
    float noiseColor = 0.0f;

    std::array<Envelope, kNumEnvelopes> envelopes;
    float msegTimeScale = 1.0f;

    std::array<Filter, 2> filters;
    int32_t filterRouting = 0; // 0 Serial, 1 Parallel
    float filterBalance = 0.5f;
    bool filterLink = false;
    float keytrack = 1.0f;

    int32_t oversampling = 0; // 0 1x, 1 2x, 2 4x
    float glideTime = 0.0f;   // ms

    std::array<Lfo, kNumLfos> lfos{};

    std::array<ModRoute, ModMatrix::kRouteCount> modRoutes{};

    Arpeggiator arp;
    std::array<ArpStep, kNumArpSteps> arpSteps{};

    int32_t globalWtQuality = 0; // 0 linear, 1 cubic
    std::array<float, kNumMacros> macros{};

    int32_t deltaWave = 0;
    float deltaRatio = 1.0f;
    float deltaLevel = 0.0f;
    float deltaFeedback = 0.0f;
    float deltaAmount = 1.0f;

    int32_t fmAlgorithm = 0;
    float fmDepthAToB = 0.0f;
    float fmDepthDToA = 0.0f;
    float fmDepthDToB = 0.0f;
    float fmDepthBToA = 0.0f;

    int32_t syncMode = 0; // Off, Legacy, Hard, Soft, Windowed
    float syncAmount = 1.0f;

    // The global matrix's macro outputs of the previous block, read by the voices.
    std::array<float, kNumMacros> macroModulation{};
    float fmAmountBase = 0.0f;
    double hostBpm = 120.0;
    Transport transport;

    // Per-lane parameter rows of each FX module type, one row per lane parameter
    // ("zuzorudiv_" + lane + "_" + short name + "_" + suffix). Choices are stored as
    // their index, switches as true above 0.5, floats as their value; a parameter the tree
    // lacks reads as 0.
    struct DistortionLanes
    {
        LaneRow<int32_t> algo {};
        LaneRow<float> drive {}, tone {}, mix {}, bitdepth {}, ratereduce {}, downsample {};
    };

    struct EQLanes
    {
        LaneRow<float> lowGain {}, midFreq {}, midGain {}, midQ {}, highGain {};
    };

    struct DelayLanes
    {
        static constexpr int kNumTaps = 8;

        LaneRow<float> time {}, feedback {}, mix {}, tone {}, modRate {}, modDepth {};
        LaneRow<int32_t> rateSync {};
        LaneRow<bool> sync {}, pingPong {};
        LaneRow<float> rhythm {}, spread {}, character {};
        // Per tap (tap 1 first) one row of lanes: tapLevel[tap][lane].
        std::array<LaneRow<float>, kNumTaps> tapTimeMult {}, tapLevel {}, tapPan {}, tapFeedback {};
    };

    struct ReverbLanes
    {
        LaneRow<float> size {}, tone {}, preDelay {}, width {}, mix {};
        LaneRow<int32_t> algorithm {};
        LaneRow<float> lowDecay {}, character {};
        LaneRow<bool> freeze {};
        LaneRow<float> ducking {};
        LaneRow<bool> bypass {};
    };

    struct ChorusLanes
    {
        LaneRow<float> rate {}, depth {}, feedback {}, centreDelay {}, mix {};
    };

    struct PhaserLanes
    {
        LaneRow<float> rate {}, depth {}, feedback {}, centreFreq {}, mix {};
    };

    struct ParallaxLanes
    {
        LaneRow<float> width {}, depth {}, bloom {}, centerLock {}, skew {}, precedence {}, air {}, anchor {}, mix {};
    };

    struct RerareraLanes
    {
        LaneRow<float> rate {};
        LaneRow<bool> sync {};
        LaneRow<float> swing {}, slice {};
        LaneRow<int32_t> repeat {}; // choice index: 0 plays a slice once, 7 eight times
        LaneRow<float> gate {}, chance {}, jitter {}, reverse {}, spread {}, mix {};
    };

    struct PrismLanes
    {
        LaneRow<float> focus {}, span {}, warp {}, diffuse {}, memory {}, tilt {}, split {}, mix {};
    };

    struct DynamicsLanes
    {
        LaneRow<int32_t> mode {}, detector {}, clip {};
        LaneRow<bool> autoMakeup {};
        LaneRow<float> drive {}, threshold {}, ratio {}, amount {}, attack {}, release {}, knee {}, makeup {},
            output {}, ceiling {}, mix {}, scHpf {};
        LaneRow<int32_t> bandMode {};
        LaneRow<float> lowXover {}, highXover {}, lowTrim {}, midTrim {}, highTrim {}, updownBalance {};
        LaneRow<int32_t> quality {};
    };

    struct FxLanes
    {
        DistortionLanes dist;
        EQLanes eq;
        DelayLanes delay;
        ReverbLanes reverb;
        ChorusLanes chorus;
        PhaserLanes phaser;
        ParallaxLanes parallax;
        RerareraLanes rerarera;
        PrismLanes prism;
        DynamicsLanes dyn;
    };

    // Lane of the FX module whose updateParams is running: set by the rack around each
    // call, -1 otherwise. A value outside 0..7 means no lane.
    int32_t fxLane = -1;

    FxLanes fxLanes;

    // Each lane's six-band dynamic EQ settings, sanitised by the push: values clamped to
    // their ranges, choices rounded to the nearest index, switches on at 0.5 and above; a
    // value that is not finite leaves the last good one (at first the default) in place.
    std::array<ORLUNE::DSP::OrluneEQLaneSnapshot, kNumFxLanes> eqLaneSnapshots {};
};
