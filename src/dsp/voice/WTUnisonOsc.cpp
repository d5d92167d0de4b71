#include "dsp/voice/WTUnisonOsc.h"

#include <limits>

void WTUnisonOsc::Voices::reset (size_t v, float startPhase) noexcept
{
    phase[v] = FastMath::fractionalPart (startPhase);
    hasLastPhaseOffset[v] = false;
    lastPhaseOffset[v] = 0.0f;
}

void WTUnisonOsc::noteOn (unsigned int seed, bool)
{
    stack.noteOn (seed);
    const auto& layout = stack.getLayout();
    for (size_t v = 0; v < layout.size(); ++v)
        voices.reset (v, layout[v].phaseOffset);
}

void WTUnisonOsc::hardSync() noexcept
{
    for (size_t v = 0; v < (size_t)stack.voiceCount(); ++v)
        voices.reset (v, 0.0f);
}

void WTUnisonOsc::softSync (float amount) noexcept
{
    for (size_t v = 0; v < (size_t)stack.voiceCount(); ++v)
        voices.reset (v, FastMath::fractionalPart (voices.phase[v] * (1.0f - amount)));
}

WTUnisonOsc::Chunk::Chunk (WTUnisonOsc& engine, int mode, int interpolationMode, double rate) noexcept
    : osc (engine)
    , tableScope (engine.wavetable.read())
    , fluxScope (engine.fluxWavetable.read())
    , warpMode (mode)
    , interpolation (interpolationMode)
    , sampleRate (rate)
{
    osc.stack.updateLayoutIfDirty();
    if (tableScope.get() != nullptr)
        table.emplace (*tableScope.get());
    if (fluxScope.get() != nullptr)
        flux.emplace (*fluxScope.get());
}

// Each voice runs the steps of WavetableOscillator::beginRead, the table read and endRead, one
// step for all voices at a time. A voice chooses its table levels again only when its
// level-choosing frequency changed; with steady pitch and no phase modulation it keeps them.
void WTUnisonOsc::Chunk::process (float frequency, float position, float phaseOffset, float warpAmount, float& outL,
                                  float& outR) noexcept
{
    outL = 0.0f;
    outR = 0.0f;
    osc.wrapped = false;
    if (!table.has_value())
        return;

    using Reader = WavetableSet::Reader;
    const WavetableOscillator::SampleSettings settings (phaseOffset, warpMode, warpAmount, sampleRate);
    auto& state = osc.voices;
    const auto& layout = osc.stack.getLayout();
    const size_t n = layout.size();

    UnisonStack::Frequencies frequencies;
    osc.stack.voiceFrequencies (frequency, sampleRate, frequencies);

    if (!(settings.sampleRate == state.levelRate))
    {
        state.levelRate = settings.sampleRate;
        state.levelFrequency.fill (std::numeric_limits<float>::quiet_NaN());
    }

    std::array<float, kMaxVoices> phases;
    std::array<bool, kMaxVoices> wrapped;
    for (size_t v = 0; v < n; ++v)
    {
        phases[v] = WavetableOscillator::offsetPhase (state.phase[v], settings);
        const float pmStep = WavetableOscillator::phaseModulationStep (settings, state.lastPhaseOffset[v],
                                                                       state.hasLastPhaseOffset[v]);
        const float increment = frequencies[v] / settings.sampleRate;
        const float levelFrequency = WavetableOscillator::levelFrequency (frequencies[v], increment, pmStep, settings);
        if (!(levelFrequency == state.levelFrequency[v]))
        {
            state.levelFrequency[v] = levelFrequency;
            state.levels[v] = Reader::levelsFor (levelFrequency, settings.sampleRate);
        }
        wrapped[v] = FastMath::advancePhase (state.phase[v], increment);
    }

    if (settings.warpMode != WavetableOscillator::Off)
        for (size_t v = 0; v < n; ++v)
            phases[v] = WavetableOscillator::warpedPhase (phases[v], settings);
    for (size_t v = 0; v < n; ++v)
        phases[v] = Reader::wrapPhase (phases[v]);

    const auto frames = table->locate (position);
    const bool blending = osc.fluxActive && osc.fluxBlend > 1.0e-5f && flux.has_value();
    const float blend = std::clamp (osc.fluxBlend, 0.0f, 1.0f);
    const auto fluxFrames = blending ? flux->locate (position) : Reader::FramePair{};
    for (size_t v = 0; v < n; ++v)
    {
        const auto& levels = state.levels[v];
        float y = table->read (phases[v], frames, table->resolve (levels), interpolation);
        if (blending)
        {
            const float b = flux->read (phases[v], fluxFrames, flux->resolve (levels), interpolation);
            y = y + (b - y) * blend;
        }
        outL += layout[v].gainL * layout[v].level * y;
        outR += layout[v].gainR * layout[v].level * y;
    }
    osc.wrapped = n > 0 && wrapped[0];
}
