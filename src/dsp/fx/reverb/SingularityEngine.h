#pragma once

#include "dsp/fx/reverb/ReverbNetwork.h"

#include <array>
#include <vector>

namespace Zuzorudiv
{
// Reverb algorithm 3: a space of two very long delay lines (up to 0.7 s and 1 s) cross-
// coupled by a slowly wobbling 2x2 reflection. Each feedback path runs through four
// Schroeder all-pass diffusers and a three-band decay filter whose gains come from the
// true loop delay, the diffusers' group delay included. The input enters as mid (line A)
// and side (line B).
class SingularityEngine : public IEngine
{
public:
    static constexpr int kNumDiffusers = 4;

    // One Schroeder all-pass diffuser: out = m - g x; m' = x + g out.
    struct SchroederAllpass
    {
        std::vector<float> memory;
        int position = 0;

        float process (float x, float g) noexcept
        {
            if (memory.empty())
                return x;
            auto& m = memory[(size_t) position];
            const auto out = m - g * x;
            m = x + g * out;
            if (++position == (int) memory.size())
                position = 0;
            return out;
        }
    };

    SingularityEngine() = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParameters (const ReverbEngineParameters& parameters) override;

    // Base delay targets of the size: 50-700 ms (A) and 100-1000 ms (B).
    void setDelayTargets (float size) noexcept;

    // Diffusion gain, reflection angle, decay filter and loop gains of the settings and
    // the current line delays in samples; every 16 samples while not frozen.
    void updateControlState (float size, float tone, float lowDecay, float character, float delayA, float delayB) noexcept;

    // State for tests and displays.
    int getDiffusionSamples (int path, int diffuser) const noexcept
    {
        return (path == 0 ? diffusionSamplesA : diffusionSamplesB)[(size_t) diffuser];
    }
    float getDelayTarget (int path) const noexcept { return path == 0 ? delayTargetA : delayTargetB; }
    float getDecaySeconds() const noexcept { return decaySeconds; }

private:
    struct Path
    {
        FractionalDelayLine line;
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> delaySmoother;
        std::array<SchroederAllpass, kNumDiffusers> diffusers;
        // cos (2 pi f n / sr) of each diffuser at 125 Hz, 1 kHz and 8 kHz.
        std::array<std::array<float, 3>, kNumDiffusers> diffusionCos {};
        ReverbNetwork::BandDamping damping;
    };

    static void preparePath (Path& path, double sampleRate, int capacity,
                             const std::array<float, kNumDiffusers>& milliseconds,
                             std::array<int, kNumDiffusers>& lengths);
    void updatePathGains (Path& path, const std::array<int, kNumDiffusers>& lengths, float delay,
                          const ReverbNetwork::DecayTimes& times) noexcept;

    double sampleRate = 44100.0;
    Path pathA, pathB;
    std::array<int, kNumDiffusers> diffusionSamplesA { 1, 1, 1, 1 }, diffusionSamplesB { 1, 1, 1, 1 };
    ReverbNetwork::NetworkInput<6> input;
    float modPhaseA = 0.0f;
    float modPhaseB = juce::MathConstants<float>::pi;
    float rotationPhase = 0.37f;
    float diffusionGain = 0.0f;
    float rotationCos = 0.0f, rotationSin = 1.0f;
    float delayTargetA = 0.0f, delayTargetB = 0.0f;
    float decaySeconds = 0.0f;
};
} // namespace Zuzorudiv
