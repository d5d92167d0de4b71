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
        oscillators[v].phase = FastMath::fractionalPart (layout[v].phaseOffset);
}

void UnisonOsc::process (float frequency, float pulseWidth, float phaseOffset, float& outL, float& outR,
                         double sampleRate)
{
    stack.updateLayoutIfDirty();
    outL = 0.0f;
    outR = 0.0f;

    UnisonStack::Frequencies frequencies;
    stack.voiceFrequencies (frequency, sampleRate, frequencies);
    const auto& layout = stack.getLayout();
    for (size_t v = 0; v < layout.size(); ++v)
    {
        Oscillator& osc = oscillators[v];
        float y = 0.0f;
        osc.process (frequencies[v], pulseWidth, phaseOffset, y, sampleRate);
        const UnisonVoiceDSPState& r = layout[v];
        outL += r.gainL * r.level * y;
        outR += r.gainR * r.level * y;
    }
    wrapped = oscillators[0].wrapped;
}
