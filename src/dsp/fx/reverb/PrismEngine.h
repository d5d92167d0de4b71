#pragma once

#include "dsp/fx/reverb/ReverbNetwork.h"

#include <array>
#include <vector>

namespace Zuzorudiv
{
// Reverb algorithm 2: a shimmer reverb. A six-line feedback delay network with a
// Householder feedback matrix carries two pitch shifters inside its loop, a fifth and an
// octave up, so every pass climbs in pitch; the character decides how much of each
// shifted signal re-enters the loop.
class PrismEngine : public IEngine
{
public:
    static constexpr int kNumLines = 6;

    // Two-head delay-line pitch shifter: the read heads sweep a 10-80 ms window at
    // |1 - ratio| samples per sample, cross-faded by a raised cosine half a window apart.
    class ShimmerPitchShifter
    {
    public:
        ShimmerPitchShifter (float targetRatio, float initialPhase) noexcept;

        // Message thread: sizes the recording for the rate and restarts the ratio's
        // 50 ms glide up from unison.
        void prepare (double rate);

        // Silence; heads back at their initial phase.
        void reset() noexcept;

        float process (float x) noexcept;

    private:
        double sampleRate = 44100.0;
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ratioSmoother;
        std::vector<float> buffer;
        int bufferSize = 0;
        int writePos = 0;
        float phase = 0.0f;
        float initialPhase = 0.0f;
        float targetRatio = 1.0f;
        float minDelay = 0.0f, maxDelay = 0.0f;
    };

    // How much of the fifth and of the octave re-enters the loop at a character and a
    // freeze amount.
    struct ShimmerAmounts
    {
        float fifth, octave;
    };
    static ShimmerAmounts shimmerAmounts (float character, float freeze) noexcept;

    PrismEngine();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParameters (const ReverbEngineParameters& parameters) override;

    // Base delay targets of the size: 0.6 to 2 times each line's base delay.
    void setDelayTargets (float size) noexcept;

    // Decay gains and split frequencies of the settings; every 16 samples while not
    // frozen. The character acts through the shimmer amounts instead.
    void updateControlState (float size, float tone, float lowDecay) noexcept;

    // State of the last control update, for tests and displays.
    float getLineTargetDelay (int line) const noexcept { return lines[(size_t) line].targetDelay; }
    float getDecaySeconds() const noexcept { return decaySeconds; }

private:
    ShimmerPitchShifter shifterFifth { 1.4983071f, 0.125f };
    ShimmerPitchShifter shifterOctave { 2.0f, 0.625f };
    double sampleRate = 44100.0;
    std::array<ReverbNetwork::ModulatedLine, kNumLines> lines;
    std::array<ReverbNetwork::AllpassBiquad, kNumLines> lineAllpass;
    std::array<ReverbNetwork::BandDamping, kNumLines> lineDamping;
    ReverbNetwork::NetworkInput<2> input;

    // The shimmer amounts of the last character and freeze amount seen.
    float shimmerCharacter = 0.0f, shimmerFreeze = 0.0f;
    ShimmerAmounts shimmer { 0.0f, 0.0f };
    float decaySeconds = 0.0f;
};
} // namespace Zuzorudiv
