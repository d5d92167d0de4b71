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
    for (size_t v = 0; v < layout.size(); ++v)
        oscillators[v].phase = Oscillator::fractionalPart (layout[v].phaseOffset);
}

void UnisonOsc::process (float frequency, float pulseWidth, float phaseOffset, float& outL, float& outR,
                         double sampleRate)
{
    stack.updateLayoutIfDirty();
    outL = 0.0f;
    outR = 0.0f;
    wrapped = false;

    const bool driftActive = stack.beginSample (sampleRate);
    const auto& layout = stack.getLayout();
    for (int v = 0; v < (int)layout.size(); ++v)
    {
        const float f = stack.voiceFrequency (v, frequency, driftActive);
        Oscillator& osc = oscillators[(size_t)v];
        float y = 0.0f;
        osc.process (f, pulseWidth, phaseOffset, y, sampleRate);
        if (v == 0 && osc.wrapped)
            wrapped = true;

        const UnisonVoiceDSPState& r = layout[(size_t)v];
        outL += r.gainL * r.level * y;
        outR += r.gainR * r.level * y;
    }
    stack.endSample (driftActive, sampleRate);
}
