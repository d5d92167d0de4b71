/*
 * Advances a phase accumulator and turns it into a modulation value, one sample at a time or in
 * blocks. Both routes continue from the same stored phase, so they can be mixed freely. Sine, saw,
 * square and triangle are computed from the phase alone, while the random shapes also keep a drawn
 * value or a running glide, which change when the phase wraps.
 */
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
    // Setting the ramp length also ends a glide in progress, as the smoother jumps to its target.
    // At 48000 Hz the ramp takes 2400 steps.
    smoothedShValue.reset (sampleRate, kGlideSeconds);
}

void LFO::trigger() noexcept
{
    // The drawn shValue is kept, so sample-and-hold goes on with its last value until the next
    // wrap.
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
        // The phase moves before the shape is read, so the first sample after a trigger is one
        // increment into the cycle. Subtracting 1 rather than zeroing keeps the overshoot, and
        // with it the average rate: 1.02 becomes 0.02.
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

    if (shape == (int)Shape::SampleAndHold)
        return isBipolar ? shValue : shValue / 2.0f + 0.5f;
    if (shape == (int)Shape::SampleAndGlide)
    {
        // Each call moves the ramp one step, so it is read exactly once per sample.
        const float raw = smoothedShValue.getNextValue();
        return isBipolar ? raw : raw / 2.0f + 0.5f;
    }
    return shapeAt (phase);
}

float LFO::shapeAt (float p) const noexcept
{
    float raw = 0.0f;
    switch (shape)
    {
    case (int)Shape::Sine:
        raw = std::sin (juce::MathConstants<float>::twoPi * p);
        break;
    case (int)Shape::Saw:
        raw = 2.0f * p - 1.0f;
        break;
    case (int)Shape::Square:
        raw = p < 0.5f ? 1.0f : -1.0f;
        break;
    case (int)Shape::Triangle:
        // Starts at -1, crosses 0 at p = 0.25, peaks at 1 at p = 0.5 and falls back.
        raw = 1.0f - 4.0f * std::abs (p - 0.5f);
        break;
    default:
        break;
    }

    if (isBipolar)
        return raw;
    if (shape == (int)Shape::Saw)
        return p;
    if (shape == (int)Shape::Triangle)
        return (raw + 1.0f) / 2.0f;
    return raw / 2.0f + 0.5f;
}

void LFO::render (float* out, float* phases, int count) noexcept
{
    // Draws and glide steps depend on the sample at which the phase wraps, so these shapes can't
    // be computed from a finished list of phases.
    if (shape == (int)Shape::SampleAndHold || shape == (int)Shape::SampleAndGlide)
    {
        for (int i = 0; i < count; ++i)
        {
            out[i] = process();
            phases[i] = phase;
        }
        return;
    }

    const float increment = (float)(rate / sampleRate);
    float p = phase;
    if (isEnvelopeMode)
        for (int i = 0; i < count; ++i)
        {
            if (p < 1.0f)
                p += increment;
            p = std::min (p, 1.0f);
            phases[i] = p;
        }
    else
        for (int i = 0; i < count; ++i)
        {
            p += increment;
            if (p >= 1.0f)
                p -= 1.0f;
            phases[i] = p;
        }
    // Stored so that the next block or process() call carries on from here. The loops below read
    // phases after writing out, so the two buffers must not overlap.
    phase = p;

    // The sine, the shape every LFO starts with, in loops of its own; the others through
    // shapeAt.
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    if (shape == (int)Shape::Sine && isBipolar)
        for (int i = 0; i < count; ++i)
            out[i] = std::sin (twoPi * phases[i]);
    else if (shape == (int)Shape::Sine)
        for (int i = 0; i < count; ++i)
            out[i] = std::sin (twoPi * phases[i]) / 2.0f + 0.5f;
    else
        for (int i = 0; i < count; ++i)
            out[i] = shapeAt (phases[i]);
}
