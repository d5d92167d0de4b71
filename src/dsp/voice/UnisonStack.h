#pragma once

#include "dsp/voice/FastMath.h"
#include "dsp/voice/UnisonCoreParams.h"
#include "dsp/voice/UnisonDriftState.h"
#include "dsp/voice/UnisonLayoutEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

// The layout, detune and drift machinery of a stack of up to 16 unison voices, shared by the
// analytic and the wavetable unison oscillators. Per sample the owner asks for the frequencies
// of all voices of the layout at once.
//
// Audio thread only; the voice's parameter update writes the settings between samples.
class UnisonStack
{
public:
    static constexpr int kMaxVoices = UnisonLayoutEngine::kMaxVoices;

    UnisonStack();

    // New unison settings; the layout is recomputed before the next sample. A recomputed
    // layout draws the same random numbers as the note's first one (see noteOn).
    void setCore (const UnisonCoreParams& params) noexcept
    {
        core = params;
        layoutDirty = true;
        ++revision;
    }
    const UnisonCoreParams& getCore() const noexcept { return core; }
    // Changes whenever the settings or the layout do: equal revisions give equal layouts and
    // equal drift-free voice frequencies for equal oscillator frequencies.
    uint32_t getRevision() const noexcept { return revision; }

    // Prepares a note from its seed: restarts the drift streams and, when the layout draws
    // random numbers (phase randomisation or Chaos mode), reseeds the layout generator from
    // the seed and lays out again, so equal seeds give equal notes. Every later layout of the
    // note draws from the same seed.
    void noteOn (uint32_t seed);

    // Refills all drift noise blocks (recomputing the drift filter when drift or rate changed).
    void refreshDriftNoiseBlock (double sampleRate) noexcept;

    void updateLayoutIfDirty();

    const std::vector<UnisonVoiceDSPState>& getLayout() const noexcept { return layout; }
    // True when drift moves the voices' frequencies from sample to sample.
    bool drifts (double sampleRate) const noexcept { return core.drift > 1.0e-6f && sampleRate > 0.0; }
    int voiceCount() const noexcept { return (int)layout.size(); }

    using Frequencies = std::array<float, kMaxVoices>;

    // Renders one stereo sample of all voices of the layout: renderVoice (v, frequency) gives
    // voice v's output at its frequency, which is then panned and levelled.
    template <typename RenderVoice>
    void renderVoices (float frequency, double sampleRate, float& outL, float& outR, RenderVoice&& renderVoice) noexcept
    {
        Frequencies frequencies;
        voiceFrequencies (frequency, sampleRate, frequencies);
        for (size_t v = 0; v < layout.size(); ++v)
        {
            const float y = renderVoice (v, frequencies[v]);
            outL += layout[v].gainL * layout[v].level * y;
            outR += layout[v].gainR * layout[v].level * y;
        }
    }

    // Frequencies of the voices of the layout for one sample at an oscillator frequency in Hz:
    // each voice's interval, its detune (constant beating in Hz for small amounts, cents for
    // large ones, with a smoothstep between detune 0.2 and 0.75) and its drift. Advances the
    // drift streams by one sample.
    void voiceFrequencies (float frequency, double sampleRate, Frequencies& out) noexcept
    {
        const bool driftActive = drifts (sampleRate);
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
            detuneCacheValid = false;
        }
        if (!detuneCacheValid)
            refreshDetuneCache();

        const auto n = layout.size();
        for (size_t v = 0; v < n; ++v)
        {
            const float f = frequency * intervalRatio[v];
            const float fs = std::max (f, 0.001f);
            const float offHz = std::clamp (hzOffset[v], -0.2f * fs, 0.2f * fs);
            const float ratioHz = std::max (fs + offHz, 0.01f) / fs;
            const float blended = ratioHz + (centsRatio[v] - ratioHz) * centsWeight;
            out[v] = f * (f >= kHzBlendFloor ? blended : centsRatio[v]);
        }

        if (!driftActive)
            return;

        const float w = sharedDriftWeight;
        const float depth = kDriftRangeCents * core.drift;
        for (size_t v = 0; v < n; ++v)
        {
            UnisonDriftState& drift = voiceDrift[v];
            drift.current += (drift.block[(size_t)drift.index] - drift.current) * driftSmoothing;
            drift.index = (drift.index + 1) & (UnisonDriftState::kBlockSize - 1);
            const float cents = ((1.0f - w) * drift.current + w * sharedDrift) * depth + drift.offsetCents;
            out[v] *= FastMath::exp2Poly (cents / 1200.0f);
        }
        if (++sharedDriftIndex >= UnisonDriftState::kBlockSize)
            refreshDriftNoiseBlock (sampleRate);
    }

private:
    static constexpr float kDriftRangeCents = 20.0f;
    static constexpr float kHzBlendFloor = 5.0f; // below this the detune is pure cents

    // Works out the parts of each voice's detune that depend only on the layout and the amount.
    void refreshDetuneCache() noexcept;
    void computeLayout();

    UnisonCoreParams core;
    std::vector<UnisonVoiceDSPState> layout;
    UnisonLayoutEngine layoutEngine;
    bool layoutDirty = true;
    uint32_t revision = 0;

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

    // Per voice: the interval, the detune ratio in cents and the constant-Hz offset before the
    // frequency limit; for all voices the weight of the cents ratio.
    bool detuneCacheValid = false;
    std::array<float, kMaxVoices> intervalRatio{};
    std::array<float, kMaxVoices> centsRatio{};
    std::array<float, kMaxVoices> hzOffset{};
    float centsWeight = 0.0f;
};
