/*
 * Runs one oscillator per unison voice, with UnisonStack supplying the frequencies, gains and
 * levels. Oscillator v always belongs to layout record v, so process brings the layout up to date
 * before rendering.
 */
#include "dsp/voice/UnisonOsc.h"

void UnisonOsc::setWaveform (int waveform) noexcept
{
    for (auto& osc : oscillators)
        osc.waveform = waveform;
}

void UnisonOsc::noteOn (unsigned int seed, bool)
{
    stack.noteOn (seed);
    const auto& layout = stack.getLayout();
    // Only voices in the layout get a start phase; one added by a later voice count carries on
    // from its old phase.
    for (size_t v = 0; v < layout.size(); ++v)
        oscillators[v].phase = FastMath::fractionalPart (layout[v].phaseOffset);
}

void UnisonOsc::hardSync() noexcept
{
    for (int v = 0; v < stack.voiceCount(); ++v)
        oscillators[(size_t)v].phase = 0.0f;
}

void UnisonOsc::softSync (float amount) noexcept
{
    for (int v = 0; v < stack.voiceCount(); ++v)
    {
        auto& osc = oscillators[(size_t)v];
        // With amount 0.25, phase 0.8 becomes 0.6.
        osc.phase = FastMath::fractionalPart (osc.phase * (1.0f - amount));
    }
}

void UnisonOsc::process (float frequency, float pulseWidth, float phaseOffset, float& outL, float& outR,
                         double sampleRate)
{
    stack.updateLayoutIfDirty();
    // renderVoices adds to the outputs, so they must start at zero.
    outL = 0.0f;
    outR = 0.0f;

    stack.renderVoices (frequency, sampleRate, outL, outR,
                        [&] (size_t v, float f)
                        {
                            float y = 0.0f;
                            oscillators[v].process (f, pulseWidth, phaseOffset, y, sampleRate);
                            return y;
                        });
    wrapped = oscillators[0].wrapped;
}
