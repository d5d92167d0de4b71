#include "dsp/voice/UnisonStack.h"

#include "dsp/voice/NoteRandom.h"

#include <numbers>

namespace
{
// Render spread in cents per unit of detune position and constant-Hz detune factor, by mode;
// any mode outside 1..6 uses the Classic values.
constexpr std::array<float, 7> kRenderSpreadCents{40.0f, 110.0f, 70.0f, 60.0f, 130.0f, 25.0f, 30.0f};
constexpr std::array<float, 7> kHzFactor{2.5f, 4.5f, 3.5f, 3.0f, 6.0f, 1.5f, 1.8f};

constexpr float kDriftRangeCents = 20.0f;
constexpr float kDriftOffsetCents = 6.0f;
constexpr float kHzBlendFloor = 5.0f; // below this the detune is pure cents
} // namespace

UnisonStack::UnisonStack()
{
    layout.reserve (kMaxVoices);
    layout.resize (1);
}

void UnisonStack::noteOn (uint32_t seed)
{
    const uint32_t c = seed != 0 ? seed : 0x6D2B79F5u;
    sharedDriftRng = NoteRandom::seedState (c ^ 0xc1f651c6u);

    const int count = std::clamp (core.voiceCount, 1, kMaxVoices);
    const bool drifting = core.drift > 1.0e-6f;
    sharedDrift = drifting ? NoteRandom::nextBipolar (sharedDriftRng) : 0.0f;
    for (int v = 0; v < count; ++v)
    {
        UnisonDriftState& d = voiceDrift[(size_t)v];
        d.rngState = NoteRandom::seedState (c + (uint32_t)(v + 1) * 0x9e3779b9u);
        d.current = drifting ? NoteRandom::nextBipolar (d.rngState) : 0.0f;
        d.offsetCents = drifting ? NoteRandom::nextBipolar (d.rngState) * kDriftOffsetCents * core.drift : 0.0f;
        d.index = 0;
    }
    sharedDriftIndex = UnisonDriftState::kBlockSize;

    const bool layoutDraws = core.phaseRandom > 1.0e-6f || std::clamp (core.mode, 0, 6) == UnisonCoreParams::kChaosMode;
    if (layoutDraws)
    {
        layoutEngine.reseed (NoteRandom::seedState (c ^ 0xa3c59ac3u));
        layoutEngine.computeLayout (core, layout);
    }
    else if (layoutDirty)
    {
        layoutEngine.computeLayout (core, layout);
    }
    layoutDirty = false;
}

void UnisonStack::refreshDriftNoiseBlock (double sampleRate) noexcept
{
    if (sampleRate <= 0.0 || core.drift <= 1.0e-6f)
    {
        sharedDriftIndex = UnisonDriftState::kBlockSize;
        for (auto& d : voiceDrift)
            d.index = 0;
        return;
    }

    if (core.drift != cachedDrift || sampleRate != cachedSampleRate)
    {
        const double cutoffHz = 5.2 * core.drift + 0.8;
        driftSmoothing = (float)(1.0 - std::exp (-2.0 * std::numbers::pi * cutoffHz / sampleRate));
        sharedDriftWeight = 0.15f + 0.15f * core.drift;
        cachedDrift = core.drift;
        cachedSampleRate = sampleRate;
    }

    for (float& x : sharedDriftBlock)
        x = NoteRandom::nextBipolar (sharedDriftRng);
    for (auto& d : voiceDrift)
    {
        for (float& x : d.block)
            x = NoteRandom::nextBipolar (d.rngState);
        d.index = 0;
    }
    sharedDriftIndex = 0;
}

void UnisonStack::updateLayoutIfDirty()
{
    if (!layoutDirty)
        return;
    layoutEngine.computeLayout (core, layout);
    layoutDirty = false;
}

float UnisonStack::voiceFrequency (int v, float frequency, bool driftActive) noexcept
{
    const UnisonVoiceDSPState& r = layout[(size_t)v];
    const bool knownMode = core.mode >= 1 && core.mode <= 6;
    const auto modeIndex = (size_t)(knownMode ? core.mode : 0);

    float f = frequency * r.intervalRatio;
    float d = std::clamp (r.detuneNorm, -1.5f, 1.5f);
    const float ratioCents = exp2Poly (kRenderSpreadCents[modeIndex] * d * core.detune / 1200.0f);

    float ratio = ratioCents;
    if (f >= kHzBlendFloor)
    {
        if (core.mode == UnisonCoreParams::kChaosMode)
            d = std::clamp (d, -1.0f, 1.0f);
        const float maxHz = kHzFactor[modeIndex] * detuneShape;
        const float fs = std::max (f, 0.001f);
        const float offHz = std::clamp (std::clamp (d * maxHz, -maxHz, maxHz), -0.2f * fs, 0.2f * fs);
        const float ratioHz = std::max (fs + offHz, 0.01f) / fs;
        const float w = std::clamp ((core.detune - 0.2f) / 0.55f, 0.0f, 1.0f);
        const float s = w * w * (3.0f - 2.0f * w);
        ratio = ratioHz + (ratioCents - ratioHz) * s;
    }
    f *= ratio;

    if (driftActive)
    {
        if (sharedDriftIndex >= UnisonDriftState::kBlockSize && cachedSampleRate > 0.0)
            refreshDriftNoiseBlock (cachedSampleRate);

        UnisonDriftState& drift = voiceDrift[(size_t)v];
        drift.current += (drift.block[(size_t)drift.index] - drift.current) * driftSmoothing;
        drift.index = (drift.index + 1) & (UnisonDriftState::kBlockSize - 1);
        const float w = sharedDriftWeight;
        const float cents =
            ((1.0f - w) * drift.current + w * sharedDrift) * (kDriftRangeCents * core.drift) + drift.offsetCents;
        f *= exp2Poly (cents / 1200.0f);
    }
    return f;
}
