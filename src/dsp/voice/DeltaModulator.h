#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// The voice's Delta modulator: a band-limited oscillator at a ratio of slot A's frequency
// (Sine, Triangle, Saw, Square) whose last two outputs bend its own read phase, or a
// sample-and-hold noise (white or pink) whose hold time the feedback sets. Its output feeds
// the FM inputs of both oscillator slots and can be mixed into the voice.
//
// Audio thread only.
class DeltaModulator
{
public:
    enum Wave : int32_t
    {
        Sine = 0,
        Triangle,
        Saw,
        Square,
        WhiteNoise,
        PinkNoise,
    };

    DeltaModulator();

    // Runs at a new rate (not above 1 counts as 44100) and starts from rest.
    void setRate (double newRate) noexcept;
    double getRate() const noexcept { return rate; }

    // Selects the wave (clamped to 0..5). Switching to or from Triangle clears the Triangle
    // wave's integrator.
    void setWave (int newWave) noexcept;
    int getWave() const noexcept { return wave; }

    // Phase, output memories, integrator and held noise back to rest (sync and rate changes).
    void resetState() noexcept;

    // One output sample: ratio times frequency for the oscillator waves; feedback 0..1.
    float process (float slotAFrequency, float ratio, float feedback) noexcept;

    // Seeds the noise wave's draws (randomly seeded when made).
    void reseed (juce::int64 seed) noexcept { random.setSeed (seed); }

    float getPhase() const noexcept { return phase; }
    float getIntegrator() const noexcept { return integrator; }
    int32_t getHoldCountdown() const noexcept { return holdCountdown; }

private:
    float oscillatorSample (float slotAFrequency, float ratio, float feedback) noexcept;
    float noiseSample (float feedback) noexcept;

    double rate = 44100.0;
    float phase = 0.0f;
    float lastOutput = 0.0f;
    float prevOutput = 0.0f;
    float integrator = 0.0f;
    float heldValue = 0.0f;
    int32_t holdCountdown = 0;
    int32_t wave = Sine;
    juce::Random random;
    std::array<float, 6> pinkState{};
    float pinkMean = 0.0f;
};
