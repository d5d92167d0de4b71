#pragma once

#include "dsp/fx/FXModule.h"

#include <array>
#include <limits>

// The rack's waveshaper (type "Distortion"): drive gain, one of seven shaping
// algorithms, a +-3 dB high-shelf tone control at 1 kHz and a dry/wet blend, at the
// host rate. Reads the lane rows ProcessorParams::fxLanes.dist and the modulation
// "DistDrive", "DistMix", "DistTone" plus the lane's "Mx Dist" offsets.
class Distortion : public FXModule
{
public:
    enum Algorithm : int32_t
    {
        tape = 0,
        tube,
        diode,
        hardClip,
        bitCrush,
        rateReduce,
        wavefold,
        numAlgorithms
    };

    Distortion();
    ~Distortion() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParams (const ProcessorParams& params) override;
    void applyModulation (const ModTargets& targets) override;

    // The shaping curves of the stateless algorithms and the wavefold, per sample.
    static float shapeTape (float x) noexcept;
    static float shapeTube (float x) noexcept;
    static float shapeDiode (float x) noexcept;
    static float shapeHardClip (float x) noexcept;
    static float shapeWavefold (float x) noexcept;

private:
    static constexpr int kMaxChannels = 2;

    void holdAndQuantise (juce::dsp::AudioBlock<float>& block, float period, float levels) noexcept;
    void updateTone (float toneDb) noexcept;

    double sampleRate = 44100.0;
    juce::uint32 preparedChannels = 0;
    juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>> toneFilter;
    juce::dsp::DryWetMixer<float> mixer;

    float baseDrive = 0.0f, baseMix = 0.0f, baseTone = 0.5f;
    float modDrive = 0.0f, modMix = 0.0f, modTone = 0.0f;
    float lastToneDb = std::numeric_limits<float>::quiet_NaN();
    int32_t algorithm = tape;
    float bitDepth = 16.0f;
    float rateReduceAmount = 0.0f;
    float downsampleAmount = 0.0f;
    std::array<float, kMaxChannels> holdCounters {};
    std::array<float, kMaxChannels> heldValues {};
    int32_t lane = 0;
};
