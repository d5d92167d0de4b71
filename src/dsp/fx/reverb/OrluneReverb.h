#pragma once

#include "dsp/fx/FXModule.h"
#include "dsp/fx/FXSnapshotRing.h"
#include "dsp/fx/FractionalDelayLine.h"
#include "dsp/fx/reverb/ReverbEngine.h"
#include "dsp/fx/reverb/ReverbSnapshot.h"

#include <array>
#include <memory>
#include <vector>

// The rack's reverb (type "Reverb"). It hosts four algorithms behind Zuzorudiv::IEngine
// (0 Legacy, 1 Event Horizon, 2 Prism, 3 Singularity), all built with the module so that
// switching never allocates, and wraps the selected one with what they share: smoothing
// and modulation of the settings, a pre-delay, an 80 ms cross-fade when the algorithm
// changes, ducking of the wet signal by the input level, stereo width, dry/wet mix,
// bypass and a snapshot feed for the reverb panel.
//
// Reads the lane rows ProcessorParams::fxLanes.reverb and the modulation "ReverbSize",
// "ReverbMix", "ReverbTone", "ReverbPreDelay", "ReverbWidth", "ReverbLowDecay",
// "ReverbCharacter" plus the lane's "Mx Reverb" offsets.
//
// Bypass: the Legacy engine keeps its tail through it; the other engines are cleared on
// the first bypassed block and restart from silence.
class OrluneReverb : public FXModule
{
public:
    enum Algorithm
    {
        legacy = 0,
        eventHorizon,
        prism,
        singularity,
        numAlgorithms
    };

    static constexpr int kCaptureLength = 1024;
    using SnapshotRing = FXSnapshotRing<Zuzorudiv::ReverbSnapshot>;

    OrluneReverb();
    ~OrluneReverb() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParams (const ProcessorParams& params) override;
    void applyModulation (const ModTargets& targets) override;

    // Message thread: the reverb panel's feed, one reader.
    SnapshotRing& getSnapshotRing() noexcept { return snapshotRing; }

    //==============================================================================
    // Audio thread, or tests: the algorithm state.
    int getAlgorithm() const noexcept { return algorithm; }
    Zuzorudiv::IEngine& getEngine (int index) const noexcept { return *engines[(size_t) index]; }
    const Zuzorudiv::IEngine* getActiveEngine() const noexcept { return activeEngine; }
    const Zuzorudiv::IEngine* getFadingEngine() const noexcept { return fadingEngine; }
    int getFadeSamplesRemaining() const noexcept { return fadeSamplesRemaining; }
    int getFadeSamplesTotal() const noexcept { return fadeSamplesTotal; }
    const Zuzorudiv::ReverbEngineParameters& getEngineParameters() const noexcept { return engineParams; }

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using Block = juce::dsp::AudioBlock<float>;

    void selectAlgorithm() noexcept;
    void handleBypassRisingEdge() noexcept;
    void setBlockParameters (int numSamples) noexcept;
    void updateDecayProfile() noexcept;
    void runLegacyPreDelay (int numChannels, int numSamples) noexcept;
    void runEnginePreDelay (int numChannels, int numSamples) noexcept;
    void runEngines (int numChannels, int numSamples) noexcept;
    float nextDuckingGain (float detector, float coefficientUp, float coefficientDown) noexcept;
    void runLegacyOutputStage (int numChannels, int numSamples) noexcept;
    void runEngineOutputStage (int numChannels, int numSamples) noexcept;
    void captureTelemetry (const float* dry, const float* wet, int numSamples) noexcept;
    void publishSnapshot() noexcept;

    int algorithm = legacy;
    Zuzorudiv::ReverbEngineParameters engineParams;
    std::array<std::unique_ptr<Zuzorudiv::IEngine>, numAlgorithms> engines;
    Zuzorudiv::IEngine* activeEngine = nullptr;
    Zuzorudiv::IEngine* fadingEngine = nullptr;
    int fadeSamplesRemaining = 0;
    int fadeSamplesTotal = 0;
    float crossfadeSeconds = 0.08f;

    double sampleRate = 44100.0;
    int numChannels = 0;
    int maxBlockSize = 0;
    bool bypassCleared = false;

    // One line per channel: the engines' pre-delay and the Legacy path's own.
    std::vector<FractionalDelayLine> preDelayLines, legacyPreDelayLines;
    juce::AudioBuffer<float> dryBuffer, wetBuffer, fadeBuffer;

    float duckEnvelope = 0.0f;
    float duckAttackSeconds = 0.005f;
    float duckReleaseSeconds = 0.1f;

    Smoother preDelaySmoother, mixSmoother, widthSmoother;
    Smoother legacySizeSmoother, legacyToneSmoother, legacyPreDelaySmoother, legacyMixSmoother, legacyWidthSmoother;

    float baseSize = 0.5f, baseTone = 0.5f, basePreDelayMs = 0.0f, baseMix = 0.5f, baseWidth = 1.0f,
          baseLowDecay = 0.5f, baseCharacter = 0.0f;
    float modSize = 0.0f, modMix = 0.0f, modTone = 0.0f, modPreDelay = 0.0f, modWidth = 0.0f, modLowDecay = 0.0f,
          modCharacter = 0.0f;

    std::array<Zuzorudiv::ReverbSnapshot::ProfilePoint, Zuzorudiv::ReverbSnapshot::kNumProfilePoints> stagingProfile {};
    SnapshotRing snapshotRing;
    std::array<float, kCaptureLength> dryCapture {}, wetCapture {};
    int captureFill = 0;
    int32_t lane = 0;
};
