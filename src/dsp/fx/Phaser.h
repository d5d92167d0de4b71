#pragma once

#include "dsp/fx/FXModule.h"
#include "dsp/fx/FXSnapshotPublisher.h"

// The rack's phaser (type "Phaser"): JUCE's dsp phaser driven by the lane rows
// ProcessorParams::fxLanes.phaser and the modulation "PhaserRate", "PhaserDepth",
// "PhaserMix" plus the lane's "Mx Phaser" offsets; publishes its output and settings
// for the phaser panel.
class Phaser : public FXModule
{
public:
    Phaser();
    ~Phaser() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParams (const ProcessorParams& params) override;
    void applyModulation (const ModTargets& targets) override;

    // Message thread: the panel's feed.
    FXSnapshotPublisher& getSnapshots() noexcept { return snapshots; }

private:
    FXSnapshotPublisher snapshots;
    juce::dsp::Phaser<float> phaser;
    juce::uint32 preparedChannels = 0;

    float rateBase = 1.0f, depthBase = 0.5f, feedbackBase = 0.0f, centreFrequencyBase = 1000.0f, mixBase = 0.0f;
    float rateMod = 0.0f, depthMod = 0.0f, feedbackMod = 0.0f, centreFrequencyMod = 0.0f, mixMod = 0.0f;
    int32_t laneIndex = 0;
};
