/*
 * Keeps the layout, the drift noise and the cached detune terms from which voiceFrequencies
 * computes each sample. Changed settings only mark the layout dirty; laying out again then
 * invalidates the detune cache, which is rebuilt at the next sample. Drift noise is produced a
 * block at a time, with the shared stream and the voice streams refilled together.
 */
#include "dsp/voice/UnisonStack.h"

#include "dsp/voice/NoteRandom.h"

#include <numbers>

namespace
{
// Render spread in cents per unit of detune position and constant-Hz detune factor, by mode;
// any mode outside 1..6 uses the Classic values.
constexpr std::array<float, 7> kRenderSpreadCents{40.0f, 110.0f, 70.0f, 60.0f, 130.0f, 25.0f, 30.0f};
constexpr std::array<float, 7> kHzFactor{2.5f, 4.5f, 3.5f, 3.0f, 6.0f, 1.5f, 1.8f};

constexpr float kDriftOffsetCents = 6.0f;
} // namespace

UnisonStack::UnisonStack()
{
    // Reserving the maximum here keeps later layouts from allocating, and the one initial record
    // means there is always a voice 0.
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
        // Starts the filter at a random value, so drift is present from the first sample instead
        // of building up from zero.
        d.current = drifting ? NoteRandom::nextBipolar (d.rngState) : 0.0f;
        d.offsetCents = drifting ? NoteRandom::nextBipolar (d.rngState) * kDriftOffsetCents * core.drift : 0.0f;
        d.index = 0;
    }
    // The blocks still hold noise from the earlier streams; a full index forces a refill before
    // the first read.
    sharedDriftIndex = UnisonDriftState::kBlockSize;

    const bool layoutDraws = core.phaseRandom > 1.0e-6f || std::clamp (core.mode, 0, 6) == UnisonCoreParams::kChaosMode;
    // A drawn layout depends on the seed and is redone for every note; otherwise only changed
    // settings require it.
    if (layoutDraws)
    {
        layoutEngine.reseed (NoteRandom::seedState (c ^ 0xa3c59ac3u));
        computeLayout();
    }
    else if (layoutDirty)
    {
        computeLayout();
    }
}

void UnisonStack::refreshDriftNoiseBlock (double sampleRate) noexcept
{
    // With drift off, the shared index is left at the block end so that blocks are refilled when
    // drift returns. voiceFrequencies tests only this index, so the voice indexes must restart
    // with it.
    if (sampleRate <= 0.0 || core.drift <= 1.0e-6f)
    {
        sharedDriftIndex = UnisonDriftState::kBlockSize;
        for (auto& d : voiceDrift)
            d.index = 0;
        return;
    }

    if (core.drift != cachedDrift || sampleRate != cachedSampleRate)
    {
        // The cutoff runs from 0.8 Hz up to 6 Hz at full drift, where the smoothing factor at 48
        // kHz is about 0.00079.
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
    if (layoutDirty)
        computeLayout();
}

void UnisonStack::computeLayout()
{
    // Random jitter and start phases are drawn from the note's seed every time, so a Chaos
    // layout laid out again for new settings keeps its voices where they were.
    layoutEngine.computeLayoutFromSeed (core, layout);
    layoutDirty = false;
    // The cached ratios and offsets come from the old layout records.
    detuneCacheValid = false;
    ++revision;
}

void UnisonStack::refreshDetuneCache() noexcept
{
    const bool knownMode = core.mode >= 1 && core.mode <= 6;
    const auto modeIndex = (size_t)(knownMode ? core.mode : 0);
    // Relies on detuneShape, which voiceFrequencies updates from the detune amount before calling
    // this.
    const float maxHz = kHzFactor[modeIndex] * detuneShape;

    for (size_t v = 0; v < layout.size(); ++v)
    {
        intervalRatio[v] = layout[v].intervalRatio;
        const float d = std::clamp (layout[v].detuneNorm, -1.5f, 1.5f);
        centsRatio[v] = FastMath::exp2Poly (kRenderSpreadCents[modeIndex] * d * core.detune / 1200.0f);
        // Chaos limits the constant-Hz part to the inner positions.
        const float dHz = core.mode == UnisonCoreParams::kChaosMode ? std::clamp (d, -1.0f, 1.0f) : d;
        // Positions beyond 1 gain no further Hz, while their cents ratio keeps growing up to 1.5.
        hzOffset[v] = std::clamp (dHz * maxHz, -maxHz, maxHz);
    }

    // The weight is 0 up to detune 0.2 and 1 from 0.75; at 0.3375, w is 0.25 and the weight about
    // 0.16.
    const float w = std::clamp ((core.detune - 0.2f) / 0.55f, 0.0f, 1.0f);
    centsWeight = w * w * (3.0f - 2.0f * w);
    detuneCacheValid = true;
}
