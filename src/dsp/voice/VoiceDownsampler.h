#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// The voice's way from its render rate down to the host rate: one half-band polyphase IIR
// stage (2x) or two (4x). These are the filters, state and arithmetic of
// juce::dsp::Oversampling's half-band polyphase IIR stages at the same settings, going down
// only: the voice renders every sample of the oversampled block itself, straight into
// renderBlock. A stereo pair runs through HalfBandKernel (both channels and both paths of a
// stage side by side) while SimdTargets is on, any other channel count through the plain loop.
//
// prepare allocates; everything else is audio thread only and allocates nothing.
class VoiceDownsampler
{
public:
    // stages: 1 (2x) or 2 (4x). Clears the state and the render buffer.
    void prepare (int numChannels, int stages, int maxBlockSize);

    int getFactor() const noexcept { return factor; }

    // Where the voice renders the samples of `hostSamples` host samples.
    juce::dsp::AudioBlock<float> renderBlock (size_t hostSamples) noexcept;

    // Takes the render block's samples of output.getNumSamples() host samples down into output.
    void processDown (juce::dsp::AudioBlock<float>& output) noexcept;

private:
    struct Stage
    {
        std::vector<float> coefficients; // the direct path's sections, then the delayed path's
        juce::AudioBuffer<float> input;  // at this stage's input rate
        std::vector<std::vector<float>> state; // per channel, one per section
        std::vector<float> delay;              // per channel: the delayed path's last output
    };

    static void prepareStage (Stage& stage, float transitionWidth, float stopbandDb, int numChannels, int maxInput);
    static void processStage (Stage& stage, juce::dsp::AudioBlock<float>& output) noexcept;

    std::vector<Stage> stages; // the first takes 2x down to the host rate
    int factor = 1;
};
