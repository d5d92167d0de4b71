#pragma once

#include "dsp/fx/FXModule.h"
#include "dsp/fx/OrluneEQBiquad.h"
#include "dsp/fx/OrluneEQLaneSnapshot.h"
#include "dsp/fx/OrluneEQResponseSnapshot.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace ORLUNE::DSP
{
class OrluneEQTelemetrySink;

// The rack's six-band dynamic equaliser (type "OrluneEQ"). Each band is a low-pass or
// high-pass (one to four cascaded second-order stages), a shelf, a peak, a notch or a
// band-pass; shelf and peak bands can move their gain with the level around the band.
// It works in stereo, on mid only or on side only. A change of filter structure (a band's
// shape, slope or on state, or the mode) never switches abruptly: the old and the new
// structure run side by side and cross-fade over 5 ms. Settings and modulation glide over
// 10 ms (a stepped modulation, sample-and-hold say, becomes a 10 ms glide); every 16 samples
// a control tick advances the glides and the dynamics and redesigns the filters that moved.
// The filters run in a form that stays bounded while their coefficients move
// (OrluneEQBiquad).
//
// Reads ProcessorParams::eqLaneSnapshots at its lane and the lane's ModTargets::eqLane
// offsets. While bound to an analyzer lane it sends every input/output sample pair and,
// every 16 samples, the filters in force to the telemetry sink.
//
// The module's structure and per-sample path are in OrluneEQ.cpp, the control tick in
// OrluneEQControlTick.cpp.
class OrluneEQ : public FXModule
{
public:
    static constexpr int kNumBands = OrluneEQLaneSnapshot::kNumBands;
    static constexpr int kMaxStages = 4;
    static constexpr int kControlInterval = 16; // samples between control ticks

    using LaneSnapshot = OrluneEQLaneSnapshot;

    // The part of a lane's settings that decides the filter structure.
    struct TopologySpec
    {
        std::array<std::uint32_t, kNumBands> type {};
        std::array<std::uint32_t, kNumBands> slope {};
        std::array<bool, kNumBands> on {};
        int32_t mode = 0;

        bool operator== (const TopologySpec&) const = default;
    };

    // The signal paths a stage keeps a state for.
    enum Path
    {
        leftPath,
        rightPath,
        midPath,
        sidePath,
        monoPath,
        numPaths
    };

    using Coefficients = OrluneEQBiquad::Coefficients;
    using BiquadState = OrluneEQBiquad::State;

    struct Stage
    {
        Coefficients coefficients;
        std::array<BiquadState, numPaths> states {};
        bool enabled = false;
    };

    struct BandSection
    {
        std::array<Stage, kMaxStages> stages {};
        int32_t stageCount = 0;
        int32_t type = OrluneEQLaneSnapshot::Peak;
        int32_t slope = 1;
        bool on = false;
        // What the coefficients were computed from; -1, -1, 999 before the first design.
        float cachedFrequency = -1.0f, cachedQ = -1.0f, cachedGain = 999.0f;
    };

    // One complete filter structure and the spec it was built from.
    struct TopologyBank
    {
        std::array<BandSection, kNumBands> bands {};
        TopologySpec spec {};

        void reset() noexcept;
    };

    OrluneEQ();
    ~OrluneEQ() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParams (const ProcessorParams& params) override;
    void applyModulation (const ModTargets& targets) override;

    // Message thread: binds the module to an analyzer lane (the binding is valid with a sink,
    // a lane 0..7 and two non-zero keys) or unbinds it. The audio thread takes the binding at
    // the start of each block; the sink checks lane and keys on every call, so a binding
    // read while it changes is refused there.
    void setTelemetryBinding (OrluneEQTelemetrySink* sink, int lane, uint64_t ownerKey, uint64_t instanceKey) noexcept;
    void clearTelemetryBinding() noexcept { setTelemetryBinding (nullptr, -1, 0, 0); }

    // The incoming settings made safe: unknown shapes take the band's built-in shape, unknown
    // slopes 24 dB, unknown modes Stereo; values that are not finite keep the current ones,
    // finite ones are clamped to their ranges. Any thread that owns the module.
    LaneSnapshot sanitiseSnapshot (const LaneSnapshot& incoming) const noexcept;

    // The level of a detector envelope in dBFS (at least -80; -80 for an envelope that is
    // 0, negative or not finite) and the dynamic gain a band takes at that level: the
    // amount times the level's distance above the threshold, within -24..24 dB.
    static float levelDbOf (double envelope) noexcept;
    static float dynamicGainDb (float amount, float thresholdDb, float levelDb) noexcept;

private:
    // A linear glide of a value (in log units for frequency and q), advanced per tick.
    struct Ramp
    {
        double current = 0.0, target = 0.0, step = 0.0;
        int32_t remaining = 0;

        void jumpTo (double value) noexcept;
        void retarget (double value, int32_t length) noexcept;
        void advance (int32_t samples) noexcept;
    };

    enum Field
    {
        frequencyField,
        qField,
        gainField,
        thresholdField,
        amountField,
        numFields
    };

    // What the last control tick made of a band.
    struct Effective
    {
        float frequency = 1000.0f, q = 1.0f, staticGain = 0.0f, threshold = -12.0f, amount = 0.0f;
        float dynamicGain = 0.0f, totalGain = 0.0f, level = -80.0f;
    };

    // The band-pass that measures the level around a dynamic band, per path.
    struct Detector
    {
        Coefficients coefficients;
        std::array<BiquadState, numPaths> states {};
        std::array<double, numPaths> envelopes {};
        float designedFrequency = -1.0f, designedQ = -1.0f;
        bool armed = false;

        void resetToPassThrough() noexcept;
    };

    struct TelemetryBinding
    {
        OrluneEQTelemetrySink* sink = nullptr;
        int32_t lane = -1;
        uint64_t ownerKey = 0, instanceKey = 0;

        bool isValid() const noexcept { return sink != nullptr && lane >= 0 && lane < 8 && ownerKey != 0 && instanceKey != 0; }
    };

    static TopologySpec specOf (const LaneSnapshot& snapshot) noexcept;
    void applySpecToBank (TopologyBank& bank, const TopologySpec& spec) noexcept;
    void startTopologyTransition (const TopologySpec& spec) noexcept;
    void processOneSample (float& left, float& right, bool stereo) noexcept;
    void processTopologySample (TopologyBank& bank, bool stereo, float& outLeft, float& outRight, float inLeft,
                                float inRight) noexcept;
    void feedDetectors (double left, double right, double mid, double side, bool stereo) noexcept;
    void zeroModulation() noexcept { modulation = {}; }
    TelemetryBinding loadTelemetryBinding() const noexcept;

    // OrluneEQControlTick.cpp
    void runControlTick() noexcept;
    void updateBankCoefficients (TopologyBank& bank) noexcept;
    void updateDynamics (int band) noexcept;
    void publishResponse() noexcept;

    double sampleRate = 44100.0;
    double maximumFrequency = 19845.0;
    int32_t maximumBlockSize = 1;
    int32_t channelCount = 2;
    int32_t smoothingLength = 441;
    int32_t crossfadeLength = 221;
    int32_t crossfadeRemaining = 0, crossfadePosition = 0;
    int32_t controlCountdown = 0;
    int32_t currentLane = -1;

    LaneSnapshot current;
    std::array<std::array<float, numFields>, kNumBands> modulation {};
    std::array<std::array<Ramp, numFields>, kNumBands> modulationRamps {}; // the glide to `modulation`
    std::array<std::array<Ramp, numFields>, kNumBands> ramps {};
    Ramp outputRamp;
    double outputGain = 1.0; // linear, of the output ramp's current value
    std::array<Effective, kNumBands> effective {};
    std::array<Detector, kNumBands> detectors {};

    TopologyBank bankA, bankB; // the structure in force and the one fading out
    double attackCoefficient = 0.0, releaseCoefficient = 0.0;
    bool transitioning = false;
    bool pendingPresent = false;
    TopologySpec pendingSpec {};

    std::atomic<OrluneEQTelemetrySink*> bindingSink { nullptr };
    std::atomic<int32_t> bindingLane { -1 };
    std::atomic<uint64_t> bindingOwnerKey { 0 }, bindingInstanceKey { 0 };
    TelemetryBinding blockBinding; // the binding the audio thread took for the block
    uint64_t publicationSequence = 0;
    OrluneEQResponseSnapshot response;
};
} // namespace ORLUNE::DSP
