#pragma once

#include "dsp/fx/reverb/ReverbNetwork.h"

#include <array>

namespace Zuzorudiv
{
// Reverb algorithm 1: a true-stereo eight-line feedback delay network for large spaces.
// The left input feeds lines 0-3 and the right lines 4-7 after a short all-pass
// diffusion; the lines are slowly modulated, mixed by a normalised 8x8 Hadamard matrix
// and two rotation stages set by the character, then pass a per-line all-pass, a
// three-band decay filter and a soft saturator on their way back. Freeze makes the
// network lossless and mutes its input.
class EventHorizonEngine : public IEngine
{
public:
    static constexpr int kNumLines = 8;

    EventHorizonEngine();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParameters (const ReverbEngineParameters& parameters) override;

    // Base delay targets of the size: 0.5 to 2 times each line's base delay.
    void setDelayTargets (float size) noexcept;

    // Decay gains, split frequencies, rotations, line all-passes and LFO rates of the
    // settings; runs every 16 samples while not frozen.
    void updateControlState (float size, float tone, float lowDecay, float character) noexcept;

    // State of the last control update, for tests and displays.
    float getLineTargetDelay (int line) const noexcept { return lines[(size_t) line].targetDelay; }
    float getDecaySeconds() const noexcept { return decaySeconds; }
    ReverbNetwork::SplitFrequencies getSplitFrequencies() const noexcept { return splits; }
    const ReverbNetwork::BandDamping& getDamping (int line) const noexcept { return lineDamping[(size_t) line]; }

private:
    void applyFeedbackMatrix (const float* in, float* out) const noexcept;

    double sampleRate = 44100.0;
    std::array<ReverbNetwork::ModulatedLine, kNumLines> lines;
    std::array<ReverbNetwork::AllpassBiquad, kNumLines> lineAllpass;
    std::array<ReverbNetwork::BandDamping, kNumLines> lineDamping;
    ReverbNetwork::NetworkInput<4> input;
    float rotation1Cos = 1.0f, rotation1Sin = 0.0f, rotation2Cos = 1.0f, rotation2Sin = 0.0f;

    float designedCharacter = -1.0f; // the character the all-passes were designed for
    float decaySeconds = 0.0f;
    ReverbNetwork::SplitFrequencies splits { 0.0f, 0.0f };
};
} // namespace Zuzorudiv
