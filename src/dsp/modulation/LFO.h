#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// One of the processor's eight global LFOs: a phase running from 0 to 1 at `rate` cycles per
// second, shaped into a sine, saw, square, triangle or a random sample-and-hold (stepped or
// gliding) value, bipolar (-1..1) or unipolar (0..1). In envelope mode the phase runs from 0
// to 1 once and stays there until the next trigger.
//
// Audio thread only; prepare runs while no audio runs.
class LFO
{
public:
    enum class Shape
    {
        Sine = 0,
        Saw,
        Square,
        Triangle,
        SampleAndHold,
        SampleAndGlide,
    };

    // Glide time of the sample-and-glide shape.
    static constexpr double kGlideSeconds = 0.05;

    LFO();

    // Takes the sample rate and resets the glide to a 0.05 s ramp at it; the phase stays.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Restarts the cycle: phase 0, glide value and target 0.
    void trigger() noexcept;

    // Shapes outside 0..5 output 0.
    void setShape (int newShape) noexcept { shape = newShape; }
    void setRate (float cyclesPerSecond) noexcept { rate = cyclesPerSecond; }
    void setBipolar (bool shouldBeBipolar) noexcept { isBipolar = shouldBeBipolar; }
    void setEnvelopeMode (bool oneShot) noexcept { isEnvelopeMode = oneShot; }

    // Seeds the sample-and-hold's draws (randomly seeded when made).
    void reseed (juce::int64 seed) noexcept { random.setSeed (seed); }

    float getRate() const noexcept { return rate; }
    float getPhase() const noexcept { return phase; }
    void setPhase (float newPhase) noexcept { phase = newPhase; }
    int getShape() const noexcept { return shape; }
    bool getBipolar() const noexcept { return isBipolar; }
    bool getEnvelopeMode() const noexcept { return isEnvelopeMode; }

    // Advances the phase by one sample and returns the output.
    float process() noexcept;

    // The outputs of `count` process() calls into out, with the phase after each into phases:
    // the phases first, then the shape over them (the random shapes sample by sample).
    void render (float* out, float* phases, int count) noexcept;

private:
    // The output at a phase, for the shapes that depend on the phase alone.
    float shapeAt (float p) const noexcept;

    bool isBipolar = true;
    bool isEnvelopeMode = false;
    juce::Random random;
    double sampleRate = 44100.0;
    float rate = 1.0f;
    int shape = (int)Shape::Sine;
    float phase = 0.0f;
    float shValue = 0.0f;
    juce::LinearSmoothedValue<float> smoothedShValue;
};
