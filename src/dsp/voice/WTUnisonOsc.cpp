#include "dsp/voice/WTUnisonOsc.h"

void WTUnisonOsc::noteOn (unsigned int seed, bool)
{
    stack.noteOn (seed);
    const auto& layout = stack.getLayout();
    for (size_t v = 0; v < layout.size(); ++v)
        oscillators[v].reset (layout[v].phaseOffset);
}

void WTUnisonOsc::hardSync() noexcept
{
    for (int v = 0; v < stack.voiceCount(); ++v)
        oscillators[(size_t)v].reset (0.0f);
}

void WTUnisonOsc::softSync (float amount) noexcept
{
    for (int v = 0; v < stack.voiceCount(); ++v)
    {
        auto& osc = oscillators[(size_t)v];
        osc.reset (FastMath::fractionalPart (osc.phase * (1.0f - amount)));
    }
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

void WTUnisonOsc::Chunk::process (float frequency, float position, float phaseOffset, float warpAmount, float& outL,
                                  float& outR) noexcept
{
    outL = 0.0f;
    outR = 0.0f;
    osc.wrapped = false;
    if (!table.has_value())
        return;

    const WavetableOscillator::SampleSettings settings (phaseOffset, warpMode, warpAmount, sampleRate);
    const auto frames = table->locate (position);
    const bool blending = osc.fluxActive && osc.fluxBlend > 1.0e-5f && flux.has_value();
    const float blend = std::clamp (osc.fluxBlend, 0.0f, 1.0f);
    const auto fluxFrames = blending ? flux->locate (position) : WavetableSet::Reader::FramePair{};

    UnisonStack::Frequencies frequencies;
    osc.stack.voiceFrequencies (frequency, sampleRate, frequencies);
    const auto& layout = osc.stack.getLayout();
    for (size_t v = 0; v < layout.size(); ++v)
    {
        auto& voice = osc.oscillators[v];
        const auto r = voice.beginRead (frequencies[v], settings);
        float y = table->read (r.phase, frames, table->chooseLevels (r.frequency, settings.sampleRate), interpolation);
        if (blending)
        {
            const float b =
                flux->read (r.phase, fluxFrames, flux->chooseLevels (r.frequency, settings.sampleRate), interpolation);
            y = y + (b - y) * blend;
        }
        voice.endRead (r.increment);

        outL += layout[v].gainL * layout[v].level * y;
        outR += layout[v].gainR * layout[v].level * y;
    }
    osc.wrapped = osc.oscillators[0].wrapped;
}
