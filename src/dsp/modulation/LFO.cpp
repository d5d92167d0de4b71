#include "dsp/modulation/LFO.h"

#include <cmath>

LFO::LFO()
{
    random.setSeedRandomly();
    smoothedShValue.reset (sampleRate, kGlideSeconds);
}

void LFO::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    smoothedShValue.reset (sampleRate, kGlideSeconds);
}

void LFO::trigger() noexcept
{
    phase = 0.0f;
    smoothedShValue.setCurrentAndTargetValue (0.0f);
}

float LFO::process() noexcept
{
    const float increment = (float)(rate / sampleRate);
    if (isEnvelopeMode)
    {
        if (phase < 1.0f)
            phase += increment;
        phase = std::min (phase, 1.0f);
    }
    else
    {
        phase += increment;
        if (phase >= 1.0f)
        {
            phase -= 1.0f;
            if (shape == (int)Shape::SampleAndHold || shape == (int)Shape::SampleAndGlide)
                shValue = 2.0f * random.nextFloat() - 1.0f;
            if (shape == (int)Shape::SampleAndGlide)
                smoothedShValue.setTargetValue (shValue);
        }
    }

    float raw = 0.0f;
    switch (shape)
    {
    case (int)Shape::Sine:
        raw = std::sin (juce::MathConstants<float>::twoPi * phase);
        break;
    case (int)Shape::Saw:
        raw = 2.0f * phase - 1.0f;
        break;
    case (int)Shape::Square:
        raw = phase < 0.5f ? 1.0f : -1.0f;
        break;
    case (int)Shape::Triangle:
        raw = 1.0f - 4.0f * std::abs (phase - 0.5f);
        break;
    case (int)Shape::SampleAndHold:
        raw = shValue;
        break;
    case (int)Shape::SampleAndGlide:
        raw = smoothedShValue.getNextValue();
        break;
    default:
        break;
    }

    if (isBipolar)
        return raw;
    if (shape == (int)Shape::Saw)
        return phase;
    if (shape == (int)Shape::Triangle)
        return (raw + 1.0f) / 2.0f;
    return raw / 2.0f + 0.5f;
}
