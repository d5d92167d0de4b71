#pragma once

#include <cstdint>

// The settings of the dynamics module, one record per role: the base values copied from
// the module's lane, the signed modulation amounts of the block (only the thirteen
// modulatable fields carry meaning there) and the effective values processing uses.
struct DynamicsParams
{
    enum Mode : int32_t
    {
        clean = 0,
        punch = 1,
        glue = 2,
        upDownMultiband = 3,
        limit = 4,
    };

    enum Detector : int32_t
    {
        peak = 0,
        rms = 1,
        hybrid = 2,
    };

    enum Clip : int32_t
    {
        clipOff = 0,
        clipSoft = 1,
        clipHard = 2,
    };

    enum BandMode : int32_t
    {
        fullBand = 0,
        twoBand = 1,
        threeBand = 2,
    };

    enum Quality : int32_t
    {
        eco = 0,
        high = 1,
        oversampled = 2,
    };

    int32_t mode = clean;
    int32_t detector = hybrid;
    int32_t clip = clipSoft;
    bool autoMakeup = true;
    float drive = 0.0f;       // dB
    float threshold = -18.0f; // dB
    float ratio = 4.0f;
    float amount = 0.5f;      // 0..1
    float attack = 10.0f;     // ms
    float release = 120.0f;   // ms
    float knee = 6.0f;        // dB
    float makeup = 0.0f;      // dB
    float output = 0.0f;      // dB
    float ceiling = -1.0f;    // dBFS
    float mix = 1.0f;         // 0..1
    float scHpf = 80.0f;      // Hz
    int32_t bandMode = fullBand;
    float lowXover = 120.0f;  // Hz
    float highXover = 2500.0f; // Hz
    float lowTrim = 0.0f;     // dB
    float midTrim = 0.0f;     // dB
    float highTrim = 0.0f;    // dB
    float updownBalance = 0.0f; // -1 all downward .. 1 all upward
    int32_t quality = high;
};
