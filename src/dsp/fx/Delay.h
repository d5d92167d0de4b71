#pragma once

#include "dsp/fx/FXModule.h"
#include "dsp/fx/FractionalDelayLine.h"
#include "dsp/voice/filters/TptSvf.h"

#include <array>
#include <span>

// The live state of one of the delay's eight taps.
struct DelayTap
{
    float delaySamples = 1.0f;  // 1 .. the line's maximum - 2
    float delaySeconds = 0.01f; // delaySamples / sample rate
    float level = 0.0f;         // 0..1
    float pan = 0.0f;           // -1..1
    float feedback = 1.0f;      // 0..1
    float meter = 0.0f;         // smoothed absolute tap output
};

// What the tap display shows of one tap.
struct DelayTapTelemetry
{
    float timeSeconds = 0.0f;
    float level = 0.0f; // 0..1
    float pan = 0.0f;   // -1..1
};

// The rack's echo (type "Delay"): the stereo input summed to mono feeds one modulated
// delay line read once per sample at the base time; the echo passes a tone tilt (a
// Butterworth low-pass and high-pass in series, as trapezoidal state-variable filters) and a
// character saturator, then splits
// into eight taps with their own level, pan and feedback weight. The taps' times follow
// one of five rhythm patterns and are shown by the tap display; the audio reads the line
// at the base time only. An input envelope follower counts onsets for the panel.
//
// Reads the lane rows ProcessorParams::fxLanes.delay, the host tempo, the modulation
// "DelayTime", "DelayFdbk", "DelayMix", "DelayTone", "DelayModRate", "DelayModDepth"
// plus the lane's "Mx Delay" offsets. Settings change at block boundaries; only the tone
// glides, over one control interval, so a stepped tone (sample-and-hold modulation) can never
// pump energy into the feedback loop. Only prepare clears the echo.
class Delay : public FXModule
{
public:
    static constexpr int kNumTaps = 8;
    // The line holds at least this many samples, and always 2 s plus the modulation swing.
    static constexpr int kMinimumLineSamples = 262144;

    Delay();
    ~Delay() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParams (const ProcessorParams& params) override;
    void applyModulation (const ModTargets& targets) override;

    // Recomputes the taps from the pattern, levels, pans, feedbacks and base time.
    void rebuildTapPattern() noexcept;

    //==============================================================================
    // Read on the audio thread right after the rack pass.

    // The eight taps as of the last processed block; empty before the first block.
    std::span<const DelayTapTelemetry> getTapTelemetry() const noexcept
    {
        return { tapTelemetry.data(), tapTelemetryCount };
    }

    // Rising crossings of the onset threshold by the input envelope since prepare.
    int32_t getOnsetCount() const noexcept { return onsetCount; }

    // The longest echo the line holds, in samples, and the module's rate.
    int getMaximumDelaySamples() const noexcept { return delayLine.getMaximumDelayInSamples(); }
    double getSampleRate() const noexcept { return sampleRate; }

    //==============================================================================
    // Settings as of the last updateParams, for tests and displays.
    float getBaseDelaySamples() const noexcept { return baseDelaySamples; }
    float getFeedbackNormaliser() const noexcept { return feedbackNormaliser; }
    const std::array<DelayTap, kNumTaps>& getTaps() const noexcept { return taps; }
    const std::array<float, kNumTaps>& getTapTimeMultiples() const noexcept { return tapTimeMult; }

private:
    // Per-sample saturation of the echo with first-order antiderivative anti-aliasing.
    struct Saturator
    {
        float smoothed = 0.0f;
        float previousInput = 0.0f;
        float previousCharacter = 0.0f;
        bool primed = false;
    };

    float saturate (float y, float c, float lin, float cub, float peak, float smear, float blend) noexcept;
    void redesignTone (float tone) noexcept;
    void advanceToneGlide() noexcept;
    void writeTapDefaults() noexcept;

    double sampleRate = 44100.0;
    FractionalDelayLine delayLine;
    float baseDelaySamples = 4410.0f;
    bool pingPong = false;

    // The tone pair (low-pass first). The filters' coefficients glide from where they were
    // to the new design over controlInterval samples; the state-variable form keeps every
    // step of the way a stable filter whose states carry on smoothly.
    using SvfCoefficients = ORLUNEFilters::TptSvfCoefficients;
    struct ToneFilter
    {
        SvfCoefficients from, to, now;
        ORLUNEFilters::TptSvfState state;
    };
    ToneFilter toneLowPass, toneHighPass;
    int32_t toneGlideRemaining = 0;

    int32_t controlInterval = 64;
    int32_t controlCountdown = 0;
    float lfoPhase = 0.0f;
    float heldLfoValue = 0.0f;
    float lastTone = 0.0f;
    bool toneDesigned = false;

    float feedbackBase = 0.0f, mixBase = 0.0f, toneBase = 0.5f, modRateBase = 0.0f, modDepthBase = 0.0f;
    float rhythm = 0.0f, spread = 0.0f, character = 0.0f;
    float timeMod = 0.0f, feedbackMod = 0.0f, mixMod = 0.0f, toneMod = 0.0f, modRateMod = 0.0f,
          modDepthMod = 0.0f, rhythmMod = 0.0f, spreadMod = 0.0f, characterMod = 0.0f;

    std::array<float, kNumTaps> tapTimeMult {};
    std::array<float, kNumTaps> tapLevel {};
    std::array<float, kNumTaps> tapPan {};
    std::array<float, kNumTaps> tapFeedback {};
    std::array<float, kNumTaps> tapFeedbackEffective {};
    std::array<DelayTap, kNumTaps> taps {};
    float feedbackNormaliser = 1.0f;

    Saturator saturator;

    std::array<DelayTapTelemetry, kNumTaps> tapTelemetry {};
    size_t tapTelemetryCount = 0;

    float onsetEnvelope = 0.0f;
    float onsetAttack = 0.0f, onsetRelease = 0.0f; // follower coefficients for the rate
    bool aboveThreshold = false;
    int32_t onsetCount = 0;
    float onsetThreshold = 0.1f;
    int32_t laneIndex = 0;
};
