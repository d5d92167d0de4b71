#pragma once

#include "dsp/voice/UnisonCoreParams.h"
#include "dsp/voice/UnisonDriftState.h"
#include "dsp/voice/UnisonLayoutEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

// The layout, detune and drift machinery of a stack of up to 16 unison voices, shared by the
// analytic and the wavetable unison oscillators. Per sample the owner calls beginSample, then
// voiceFrequency for each voice of the layout, then endSample.
//
// Audio thread only; the voice's parameter update writes the settings between samples.
class UnisonStack
{
public:
    static constexpr int kMaxVoices = UnisonLayoutEngine::kMaxVoices;

    UnisonStack();

    // New unison settings; the layout is recomputed before the next sample.
    void setCore (const UnisonCoreParams& params) noexcept
    {
        core = params;
        layoutDirty = true;
    }
    const UnisonCoreParams& getCore() const noexcept { return core; }

    // Prepares a note from its seed: restarts the drift streams and, when the layout draws
    // random numbers (phase randomisation or Chaos mode), reseeds the layout generator from
    // the seed and lays out again, so equal seeds give equal notes.
    void noteOn (uint32_t seed);

    // Refills all drift noise blocks (recomputing the drift filter when drift or rate changed).
    void refreshDriftNoiseBlock (double sampleRate) noexcept;

    void updateLayoutIfDirty();

    const std::vector<UnisonVoiceDSPState>& getLayout() const noexcept { return layout; }
    int voiceCount() const noexcept { return (int)layout.size(); }

    // Starts a sample: steps the shared drift and refreshes the detune shape. Returns whether
    // drift is active for this sample.
    bool beginSample (double sampleRate) noexcept
    {
        const bool driftActive = core.drift > 1.0e-6f && sampleRate > 0.0;
        if (driftActive)
        {
            if (sharedDriftIndex >= UnisonDriftState::kBlockSize)
                refreshDriftNoiseBlock (sampleRate);
            sharedDrift += (sharedDriftBlock[(size_t)sharedDriftIndex] - sharedDrift) * driftSmoothing;
        }
        if (!(core.detune == cachedDetune))
        {
            detuneShape = std::pow (core.detune, 0.65f);
            cachedDetune = core.detune;
        }
        return driftActive;
    }

    // Frequency of unison voice v for an oscillator frequency in Hz: its interval, its detune
    // (constant beating in Hz for small amounts, cents for large ones) and its drift.
    float voiceFrequency (int v, float frequency, bool driftActive) noexcept;

    // Ends a sample: advances the shared drift block.
    void endSample (bool driftActive, double sampleRate) noexcept
    {
        if (driftActive && ++sharedDriftIndex >= UnisonDriftState::kBlockSize)
            refreshDriftNoiseBlock (sampleRate);
    }

    // 2^x as 2^n times a fifth-order Taylor polynomial of e^(r ln 2), n the nearest integer.
    static float exp2Poly (float x) noexcept
    {
        const float n = std::floor (x + 0.5f);
        const float y = (x - n) * 0.69314718f;
        const float e = 1.0f + y * (1.0f + y * (0.5f + y * (1.0f / 6.0f + y * (1.0f / 24.0f + y * (1.0f / 120.0f)))));
        return std::ldexp (e, (int)n);
    }

private:
    UnisonCoreParams core;
    std::vector<UnisonVoiceDSPState> layout;
    UnisonLayoutEngine layoutEngine;
    bool layoutDirty = true;

    std::array<UnisonDriftState, kMaxVoices> voiceDrift{};
    uint32_t sharedDriftRng = 1;
    float sharedDrift = 0.0f;
    std::array<float, UnisonDriftState::kBlockSize> sharedDriftBlock{};
    int32_t sharedDriftIndex = UnisonDriftState::kBlockSize; // the blocks are refilled before use
    float driftSmoothing = 0.0f;
    float sharedDriftWeight = 0.0f;
    float cachedDrift = -1.0f;
    double cachedSampleRate = -1.0;
    float detuneShape = 1.0f;
    float cachedDetune = std::numeric_limits<float>::quiet_NaN();
};
