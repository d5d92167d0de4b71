#pragma once

#include <array>
#include <cstdint>

// The processor's per-block record of parameter values. The processor refills it from
// the parameter tree at the start of every audio block; the voices read it through a
// pointer and the FX modules through FXModule::updateParams. Written by the audio
// thread's parameter push only; read on the audio thread.
struct ProcessorParams
{
    static constexpr int kNumFxLanes = 8;

    // One value per FX lane: element l holds lane l's value.
    template <typename T>
    using LaneRow = std::array<T, kNumFxLanes>;

    // Per-lane parameter rows of each FX module type, one row per lane parameter
    // ("zuzorudiv_" + lane + "_" + short name + "_" + suffix). Choices are stored as
    // their index, floats as their value; a parameter the tree lacks reads as 0.
    struct DistortionLanes
    {
        LaneRow<int32_t> algo {};
        LaneRow<float> drive {}, tone {}, mix {}, bitdepth {}, ratereduce {}, downsample {};
    };

    struct EQLanes
    {
        LaneRow<float> lowGain {}, midFreq {}, midGain {}, midQ {}, highGain {};
    };

    struct ChorusLanes
    {
        LaneRow<float> rate {}, depth {}, feedback {}, centreDelay {}, mix {};
    };

    struct PhaserLanes
    {
        LaneRow<float> rate {}, depth {}, feedback {}, centreFreq {}, mix {};
    };

    struct FxLanes
    {
        DistortionLanes dist;
        EQLanes eq;
        ChorusLanes chorus;
        PhaserLanes phaser;
    };

    // Lane of the FX module whose updateParams is running: set by the rack around each
    // call, -1 otherwise. A value outside 0..7 means no lane.
    int32_t fxLane = -1;

    FxLanes fxLanes;
};
