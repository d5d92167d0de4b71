#include "dsp/voice/WTUnisonOsc.h"

#include "dsp/generators/WavetableSet.h"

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

void WTUnisonOsc::process (float frequency, float position, float phaseOffset, int warpMode, float warpAmount,
                           int interpolation, float& outL, float& outR, double sampleRate)
{
    stack.updateLayoutIfDirty();
    outL = 0.0f;
    outR = 0.0f;
    wrapped = false;

    const auto tableRead = wavetable.read();
    const WavetableSet* table = tableRead.get();
    if (table == nullptr)
        return;

    const auto fluxRead = fluxWavetable.read();
    const WavetableSet* flux = fluxActive && fluxBlend > 1.0e-5f ? fluxRead.get() : nullptr;

    stack.renderVoices (frequency, sampleRate, outL, outR,
                        [&] (size_t v, float f)
                        {
                            float y = 0.0f;
                            if (flux != nullptr)
                                oscillators[v].processBlended (table, flux, fluxBlend, f, position, phaseOffset,
                                                               warpMode, warpAmount, interpolation, y, sampleRate);
                            else
                                oscillators[v].process (table, f, position, phaseOffset, warpMode, warpAmount,
                                                        interpolation, y, sampleRate);
                            return y;
                        });
    wrapped = oscillators[0].wrapped;
}
