#pragma once

#include "dsp/fx/FXModule.h"
#include "dsp/fx/FXSnapshotRing.h"
#include "dsp/fx/FractionalDelayLine.h"
#include "dsp/fx/ParallaxTelemetry.h"

#include <array>

// The rack's stereo-field processor (type "Parallax"). It splits the input into mid and
// side, widens the side above an anchor frequency while keeping the low side narrow
// (center lock), diffuses each channel through two first-order all-passes, adds short
// cross-fed delay taps for depth and a Haas-style lead (precedence), leans the image
// (skew), lifts the top band (air), soft-clips and mixes with the dry signal. All nine
// settings glide over 35 ms, per sample.
//
// Reads the lane rows ProcessorParams::fxLanes.parallax and the lane's "Mx Parallax"
// offsets. Every 512 output samples it publishes the output and a telemetry record
// (stereo correlation, mid and side energy shares, normalised settings) for the panel.
class Parallax : public FXModule
{
public:
    static constexpr int kSnapshotLength = 512;

    using AudioRing = FXSnapshotRing<juce::AudioBuffer<float>>;
    using TelemetryRing = FXSnapshotRing<ORLUNE::Visualization::ParallaxTelemetry>;

    Parallax();
    ~Parallax() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParams (const ProcessorParams& params) override;
    void applyModulation (const ModTargets& targets) override;

    // Message thread: the panel's feeds, one reader each.
    AudioRing& getAudioSnapshots() noexcept { return audioSnapshots; }
    TelemetryRing& getTelemetrySnapshots() noexcept { return telemetrySnapshots; }

private:
    enum Setting
    {
        width,
        depth,
        bloom,
        centerLock,
        skew,
        precedence,
        air,
        anchor,
        mix,
        numSettings
    };

    struct Channel
    {
        FractionalDelayLine precedenceLine, spaceLine;
        float airLow = 0.0f;
        std::array<float, 2> diffuser {}; // states of the two all-pass stages
    };

    // Window sums of the output: L^2, R^2, L x R, mid^2, side^2.
    struct Sums
    {
        double ll = 0.0, rr = 0.0, lr = 0.0, mid = 0.0, side = 0.0;
    };

    void processRange (float* left, float* right, int numSamples) noexcept;
    void publishTelemetry() noexcept;

    double sampleRate = 44100.0;
    int32_t channelCount = 2;
    int32_t laneIndex = 0;

    AudioRing audioSnapshots;
    TelemetryRing telemetrySnapshots;
    int32_t snapshotPosition = 0;
    int32_t audioSlot = -1;
    int32_t telemetrySlot = -1;

    // The left and right paths; a one-channel block runs both with the same input.
    std::array<Channel, 2> channels;

    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, numSettings> smoothers;
    std::array<float, numSettings> bases {};
    std::array<float, numSettings> offsets {};

    float anchorLowSide = 0.0f;
    float anchorCoefficientHz = -1.0f; // anchor the coefficient below was computed for
    float anchorCoefficient = 0.0f;
    float airCoefficient = 0.0f;

    Sums sums;
    std::array<float, numSettings> latestSettings {};
};
