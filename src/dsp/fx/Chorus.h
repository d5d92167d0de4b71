#pragma once

#include "dsp/fx/FXModule.h"
#include "dsp/fx/FXSnapshotPublisher.h"

#include <array>

// The rack's chorus (type "Chorus"): one modulated, fed-back delay line per channel
// with a dry/wet mix. Channel 0's delay is swept by a sine LFO and every other channel's
// by a cosine, so a stereo signal is swept in quadrature; each LFO steps once every 64
// samples. Reads the lane rows ProcessorParams::fxLanes.chorus and the modulation
// "ChorusRate", "ChorusDepth", "ChorusMix" plus the lane's "Mx Chorus" offsets, and
// publishes its output and settings for the chorus panel.
class Chorus : public FXModule
{
public:
    Chorus();
    ~Chorus() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParams (const ProcessorParams& params) override;
    void applyModulation (const ModTargets& targets) override;

    // Message thread: the panel's feed.
    FXSnapshotPublisher& getSnapshots() noexcept { return snapshots; }

private:
    static constexpr int kLfoStep = 64;

    float nextLfoValue (int lfoIndex) noexcept;

    FXSnapshotPublisher snapshots;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLine;
    juce::dsp::Oscillator<float> lfoL;
    juce::dsp::Oscillator<float> lfoR;
    std::array<int32_t, 2> lfoCountdown {};
    std::array<float, 2> lfoHeld {};
    double sampleRate = 44100.0;
    juce::uint32 preparedChannels = 0;

    float rateBase = 0.5f, depthBase = 0.35f, feedbackBase = 0.0f, centreDelayBase = 7.0f, mixBase = 0.0f;
    float rateMod = 0.0f, depthMod = 0.0f, feedbackMod = 0.0f, centreDelayMod = 0.0f, mixMod = 0.0f;
    int32_t laneIndex = 0;
};
