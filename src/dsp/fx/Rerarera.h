#pragma once

#include "dsp/fx/FXModule.h"
#include "dsp/fx/FXSnapshotRing.h"
#include "dsp/fx/RerareraTelemetry.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

// The rack's rhythmic fragment repeater (type "Rerarera"). It records its input into a
// capture ring of about a second. At every step of its clock (its own free-running clock,
// or the host's song position while sync is on and the host plays) it decides by chance
// whether the step fires; a firing step cuts a short slice out of the audio already
// captured (just before a fresh transient when there is one, refined to a zero crossing,
// optionally reversed, the channels offset against each other), rates its quality and
// plays it one to eight times for the gated part of the step, mixed over the dry signal.
// Later passes continue from the end of the loop cross-fade, so passes join without a
// step. Settings glide over 20 ms, per sample.
//
// Reads the lane rows ProcessorParams::fxLanes.rerarera, the host transport and the
// lane's "Mx Rerarera" offsets. Publishes one telemetry record per block for the panel.
class Rerarera : public FXModule
{
public:
    using TelemetryRing = FXSnapshotRing<ORLUNE::Visualization::RerareraTelemetry>;

    // Draws the seed of its step decisions whenever it is prepared, from the process-wide
    // generator a voice draws its note's seed from: every instance and every playback decides
    // its own steps, and a process that seeds that generator hears them again.
    Rerarera();
    // Seeds the step decisions with a fixed value whenever it is prepared: the same input,
    // settings and seed repeat the same steps.
    explicit Rerarera (juce::int64 seed);
    ~Rerarera() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParams (const ProcessorParams& params) override;
    void applyModulation (const ModTargets& targets) override;

    // Message thread: the panel's feed, one reader (the processor's telemetry getter).
    TelemetryRing& getTelemetrySnapshots() noexcept { return telemetrySnapshots; }

    // Audio thread, or a test between blocks: the slice the current or last firing step
    // plays (two channels, mean removed, ends faded) and its length in samples.
    const juce::AudioBuffer<float>& getSliceBuffer() const noexcept { return sliceBuffer; }
    int getSliceLength() const noexcept { return sliceLength; }

private:
    enum Setting
    {
        rate,
        swing,
        slice,
        gate,
        chance,
        jitter,
        reverse,
        spread,
        mix,
        numSettings
    };

    static constexpr int64_t kNoStep = std::numeric_limits<int64_t>::min();

    // Starts a step of stepSamples samples, startOffset samples in; called by process.
    void beginStepEvent (int stepSamples, int startOffset, bool hostLocked) noexcept;
    // Chooses where the slice of a firing step starts in the capture ring (unwrapped,
    // relative to the ring's indices) and returns it.
    int chooseSliceStart (bool transientLed, int spreadOffset, int jitterOffset) const noexcept;
    // Rates the slice that starts at start; sets captureQuality and weakCapture.
    void rateSlice (int start, bool transientLed) noexcept;
    void captureSlice (int start, int spreadOffset) noexcept;
    void pushHistory (bool fired, float gateFraction, float intensity) noexcept;
    void publishTelemetry() noexcept;

    // Samples of the wet playback of one step: the first pass plays the whole slice,
    // every later pass starts where the loop cross-fade ended.
    int loopStart() const noexcept;
    int playbackSpan() const noexcept;
    // The slice index a playback position reads, and that sample of a slice channel with
    // the loop cross-fade applied.
    int sliceIndexAt (int position) const noexcept;
    float loopSample (const float* channel, int j) const noexcept;
    int wrap (int index) const noexcept;
    float monoCapture (int index) const noexcept;

    double sampleRate = 44100.0;
    int32_t channelCount = 2;
    int32_t laneIndex = 0;
    double tempo = 120.0;

    juce::AudioBuffer<float> captureBuffer;
    juce::AudioBuffer<float> sliceBuffer;
    int32_t captureLength = 0;
    int32_t captureWritePos = 0;
    int32_t sliceCapacity = 32;
    int32_t maxSpreadOffset = 1;
    int32_t maxLoopFade = 24;
    int32_t maxEdgeFade = 18;
    int32_t loopFade = 12;
    int32_t edgeFade = 12;

    int32_t stepCountdown = 0;
    int32_t stepPos = 0;
    int32_t stepLength = 1;
    int32_t gateLength = 1;
    int32_t sliceLength = 8;
    int32_t repeats = 3;
    int32_t readPos = 0;
    bool hostLockedStep = true;
    bool eventActive = false;
    bool eventReversed = false;
    int64_t lastStepIndex = kNoStep;
    bool swingPhase = false;

    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, numSettings> smoothers;
    std::array<float, numSettings> current {};
    std::array<float, numSettings> targets {};
    std::array<float, numSettings> offsets {};
    bool syncEnabled = true;
    int32_t repeatCount = 3;

    double hostPpqAtBlockStart = 0.0;
    double beatsPerSample = 0.0;
    bool hostRunning = false;
    bool hostRestarted = false;
    bool hostRunningWithTempo = false;

    float fastEnv = 0.0f;
    float slowEnv = 0.0f;
    int32_t transientHoldoff = 0;
    int64_t sampleCounter = 0;
    int64_t lastTransientSample = -1; // sampleCounter at the last transient
    float captureQuality = 0.0f;
    bool weakCapture = false;

    TelemetryRing telemetrySnapshots;
    std::array<ORLUNE::Visualization::RerareraHistoryEntry, ORLUNE::Visualization::RerareraTelemetry::kHistoryLength> history {};
    std::array<float, ORLUNE::Visualization::RerareraTelemetry::kPictureLength> slicePicture {};
    int32_t captureCount = 0;

    std::optional<juce::int64> fixedSeed;
    juce::Random random;
};
