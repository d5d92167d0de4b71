#pragma once

#include "dsp/fx/DynamicsGainComputer.h"
#include "dsp/fx/DynamicsParams.h"
#include "dsp/fx/DynamicsTelemetry.h"
#include "dsp/fx/FXModule.h"
#include "dsp/fx/FXSnapshotRing.h"

#include <array>
#include <complex>
#include <memory>

// The rack's dynamics processor (type "Dynamics"): input drive, a compressor/expander gain
// computer with five modes ("Clean", "Punch", "Glue", "Up/Down MB", "Limit") fed by a peak,
// RMS or hybrid detector behind a side-chain high-pass, full-band or two- or three-band
// processing on fourth-order Linkwitz-Riley crossovers, a clip stage (optionally at twice
// the rate), output gain, dry/wet mix and a final output ceiling.
//
// Reads the lane rows ProcessorParams::fxLanes.dyn and the lane's "Mx Dyn" offsets; the
// continuous settings glide over 15 ms. Every processed block it publishes one telemetry
// frame with 96-band spectra of the driven input and the output for its panel.
//
// Settings and preparation live in Dynamics.cpp, the signal paths in
// DynamicsProcessing.cpp.
class alignas (64) Dynamics : public FXModule
{
public:
    static constexpr int kFftOrder = 9;
    static constexpr int kFftSize = 1 << kFftOrder;
    static constexpr int kNumSpectrumBands = DynamicsTelemetry::kNumSpectrumBands;
    // Samples between spectrum updates: "Eco" and the other qualities.
    static constexpr int kEcoHopLength = 2048;
    static constexpr int kHopLength = 256;

    using TelemetryRing = FXSnapshotRing<DynamicsTelemetry>;

    Dynamics();
    ~Dynamics() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParams (const ProcessorParams& params) override;
    void applyModulation (const ModTargets& targets) override;

    // Message thread: the panel's frames, one reader.
    TelemetryRing& getTelemetry() noexcept { return telemetry; }

    // Audio thread (or any thread while no block runs): the values processing uses now.
    const DynamicsParams& getEffectiveParams() const noexcept { return effective; }
    float getAutomaticMakeupDb() const noexcept { return automaticMakeupDb; }

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    // One biquad, transposed direct form II, with a state per channel.
    struct Section
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        std::array<float, 2> s1 {}, s2 {};

        float process (float in, int channel) noexcept
        {
            const auto out = b0 * in + s1[(size_t) channel];
            s1[(size_t) channel] = b1 * in - a1 * out + s2[(size_t) channel];
            s2[(size_t) channel] = b2 * in - a2 * out;
            return out;
        }
    };

    enum SectionIndex
    {
        lowLowPass1,
        lowLowPass2,
        lowHighPass1,
        lowHighPass2,
        highLowPass1,
        highLowPass2,
        highHighPass1,
        highHighPass2,
        // The low band of three passes this one all-pass of the high crossover, so that it
        // carries the same phase as the mid and high bands' sum and the three sum flat.
        highAllPass,
        numSections
    };

    // The level detector of the full band or of one band, with its side-chain high-pass.
    struct Detector
    {
        float envelope = -120.0f; // dB
        float meanSquare = 0.0f;
        std::array<float, 2> highPassOut {}, previousInput {};
        float lastGainDb = 0.0f; // band paths: for the telemetry
        float lastPeak = 0.0f;   // band paths: linear
    };

    enum Band
    {
        lowBand,
        midBand,
        highBand,
        numBands
    };

    // Values that stay constant during one block.
    struct BlockSettings
    {
        DynamicsGainComputer::Settings computer;
        bool sideChainOn = false;
        float sideChainAlpha = 0.0f;
        std::array<float, numBands> trimGains {};
        float limitPushDb = 0.0f;
    };

    // The smoothed values of one sample.
    struct SampleValues
    {
        float driveGain = 1.0f, outputGain = 1.0f, mix = 1.0f, ceilingGain = 1.0f, makeupGain = 1.0f, amount = 0.0f;
    };

    // The dry input and what the back end needs of it.
    struct Frame
    {
        float dryLeft, dryRight, ringValue;
    };

    void updateEffectiveFromBaseAndMod() noexcept;
    void refreshSmoothedCrossovers() noexcept;
    void designCrossovers (float low, float high, int32_t bandMode) noexcept;
    void runFftAndPublishSpectrum() noexcept;
    void publishTelemetry() noexcept;
    void resetSignalState() noexcept;

    // DynamicsProcessing.cpp
    BlockSettings makeBlockSettings() const noexcept;
    SampleValues advanceSmoothers (BlockSettings& settings) noexcept;
    Frame readInput (const float* left, const float* right, int index, float driveGain, float& xL, float& xR) noexcept;
    float followLevel (Detector& detector, float left, float right, const BlockSettings& settings) noexcept;
    float applyGainComputer (Detector& detector, float& left, float& right, const BlockSettings& settings) noexcept;
    // The full-band path up to its clip stage: front end, gain computer, make-up and the
    // "Limit" push.
    Frame runFullBandGain (const float* left, const float* right, int index, BlockSettings& settings,
                           SampleValues& values, float& xL, float& xR) noexcept;
    void applyClip (float& left, float& right) const noexcept;
    void writeOutput (float* left, float* right, int index, const Frame& frame, float outL, float outR, float mix,
                      float ceilingGain) noexcept;
    void processFullBand (float* left, float* right, int numSamples, BlockSettings& settings) noexcept;
    void processFullBandOversampled (float* left, float* right, int numSamples, BlockSettings& settings) noexcept;
    void processMultiband (float* left, float* right, int numSamples, BlockSettings& settings, bool threeBands) noexcept;
    void storeBlockTelemetry() noexcept;

    DynamicsParams base, modulation, effective;
    int32_t laneIndex = 0;

    Smoother driveGain, outputGain, mixAmount, threshold, ratio, knee, amount, ceilingGain, makeupGain;
    Smoother lowCrossover, highCrossover;
    float automaticMakeupDb = 0.0f;

    float currentLowCrossover = 120.0f, currentHighCrossover = 2500.0f;
    float designedLowCrossover = -1.0f, designedHighCrossover = -1.0f;
    int32_t designedBandMode = -1;
    std::array<Section, numSections> sections {};

    Detector fullBand;
    std::array<Detector, numBands> bands {};

    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
    float attackMs = -1.0f, releaseMs = -1.0f;

    // Block accumulators and their telemetry values.
    float inputPeak = 0.0f, outputPeak = 0.0f;
    float maxGainReductionDb = 0.0f, ceilingReductionDb = 0.0f;
    std::array<float, numBands> bandBlockPeaks {};
    std::array<float, numBands> bandGainsDb {}, bandLevels {};
    bool ceilingHit = false;
    int32_t blockCounter = 0;

    // Spectrum analyser.
    std::unique_ptr<juce::dsp::FFT> fft;
    std::array<float, kFftSize> window {};
    // Both windowed rings go through one complex transform (driven input as the real part,
    // output as the imaginary part); the magnitudes of the two spectra are separated after.
    std::array<std::complex<float>, kFftSize> transformIn {}, transformOut {};
    std::array<float, kFftSize / 2 + 1> magnitudesA {}, magnitudesB {};
    std::array<float, kFftSize> ringA {}, ringB {};
    int32_t ringWrite = 0, hopCounter = 0, hopLength = kHopLength;
    std::array<int32_t, kNumSpectrumBands> bandStartBins {}, bandEndBins {};
    std::array<float, kNumSpectrumBands> spectrumA {}, spectrumB {};

    TelemetryRing telemetry;

    // Twice-the-rate clip stage.
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    juce::AudioBuffer<float> working, scratch;
    bool prepared = false;
    int32_t maximumBlock = 0, channelCount = 0;
    int32_t previousQuality = -1;

    double sampleRate = 44100.0;
};
