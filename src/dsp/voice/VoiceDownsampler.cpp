/*
 * Halves the rate of an oversampled voice block once or twice until it reaches the host rate.
 * prepare designs the filters and sizes every buffer, so it must run before the other calls. For
 * each block the voice writes into the block renderBlock gives it, then processDown runs the
 * highest-rate stage first, each stage filling the input buffer of the one below and the last
 * filling the caller's output. Section states and delays carry over from block to block, so blocks
 * have to be processed in order.
 */
#include "dsp/voice/VoiceDownsampler.h"

#include "dsp/voice/HalfBandKernel.h"
#include "dsp/voice/SimdTargets.h"

#include <algorithm>

namespace
{
// The voice's stages going down: first 2x to the host rate, then 4x to 2x.
struct StageDesign
{
    float transitionWidth, stopbandDb;
};
constexpr StageDesign kStageDesigns[] = {{0.06f, -75.0f}, {0.12f, -65.0f}};
} // namespace

void VoiceDownsampler::prepareStage (Stage& stage, float transitionWidth, float stopbandDb, int numChannels,
                                     int maxInput)
{
    const auto design =
        juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);
    // stages.resize keeps stages from an earlier prepare, so old coefficients must go before the
    // new ones are appended.
    stage.coefficients.clear();
    for (int i = 0; i < design.directPath.size(); ++i)
        stage.coefficients.push_back (design.directPath.getObjectPointer (i)->coefficients[0]);
    // The delayed path's first section is the delay itself.
    for (int i = 1; i < design.delayedPath.size(); ++i)
        stage.coefficients.push_back (design.delayedPath.getObjectPointer (i)->coefficients[0]);
    jassert (stage.coefficients.size() <= 2 * HalfBandKernel::kMaxPathSections);

    stage.input.setSize (numChannels, maxInput);
    stage.input.clear();
    // Sized from the coefficients, so this has to follow the loops that collect them.
    stage.state.assign ((size_t)numChannels, std::vector<float> (stage.coefficients.size(), 0.0f));
    stage.delay.assign ((size_t)numChannels, 0.0f);
}

void VoiceDownsampler::prepare (int numChannels, int numStages, int maxBlockSize)
{
    numStages = std::clamp (numStages, 1, 2);
    stages.resize ((size_t)numStages);
    factor = 1;
    for (int n = 0; n < numStages; ++n)
    {
        // Doubled before use, because a stage's input runs at twice its output rate: with
        // maxBlockSize 512 and two stages the inputs hold 1024 and 2048 samples.
        factor *= 2;
        prepareStage (stages[(size_t)n], kStageDesigns[n].transitionWidth, kStageDesigns[n].stopbandDb, numChannels,
                      maxBlockSize * factor);
    }
}

juce::dsp::AudioBlock<float> VoiceDownsampler::renderBlock (size_t hostSamples) noexcept
{
    // The last stage has the highest input rate. hostSamples must not exceed the prepared
    // maxBlockSize.
    return juce::dsp::AudioBlock<float> (stages.back().input).getSubBlock (0, hostSamples * (size_t)factor);
}

void VoiceDownsampler::processDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    // From the render rate down, each stage into the input of the one below it.
    size_t samples = output.getNumSamples() * (size_t)factor / 2;
    // With 64 host samples at factor 4, samples starts at 128: stage 1 fills 128 samples of stage
    // 0's input, and stage 0 then writes the 64 output samples. With a single stage the loop does
    // not run.
    for (size_t n = stages.size() - 1; n > 0; --n, samples /= 2)
    {
        auto block = juce::dsp::AudioBlock<float> (stages[n - 1].input).getSubBlock (0, samples);
        processStage (stages[n], block);
    }
    processStage (stages.front(), output);
}

void VoiceDownsampler::processStage (Stage& stage, juce::dsp::AudioBlock<float>& output) noexcept
{
    const size_t numSamples = output.getNumSamples();
    const size_t numChannels = output.getNumChannels();
    const size_t sections = stage.coefficients.size();
    size_t ch = 0;
    if (numChannels == 2 && SimdTargets::enabled())
    {
        HalfBandKernel::Job job{};
        job.inputLeft = stage.input.getReadPointer (0);
        job.inputRight = stage.input.getReadPointer (1);
        job.outputLeft = output.getChannelPointer (0);
        job.outputRight = output.getChannelPointer (1);
        job.numSamples = numSamples;
        job.coefficients = stage.coefficients.data();
        job.numSections = sections;
        job.stateLeft = stage.state[0].data();
        job.stateRight = stage.state[1].data();
        job.delayLeft = &stage.delay[0];
        job.delayRight = &stage.delay[1];
        HalfBandKernel::run (job);
        // Both channels are done, so the plain loop below finds nothing left to do.
        ch = 2;
    }
    for (; ch < numChannels; ++ch)
        HalfBandKernel::runChannel (stage.input.getReadPointer ((int)ch), output.getChannelPointer (ch), numSamples,
                                    stage.coefficients.data(), sections, stage.state[ch].data(), stage.delay[ch]);

    // Sections whose state has decayed to almost nothing rest at zero.
    for (auto& channelState : stage.state)
        for (auto& s : channelState)
            juce::dsp::util::snapToZero (s);
}
