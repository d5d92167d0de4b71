#include <gtest/gtest.h>

#include "dsp/voice/filters/FilterDesign.h"
#include "dsp/voice/filters/LadderFilterModel.h"
#include "dsp/voice/SimdTargets.h"

#include <juce_dsp/juce_dsp.h>

#include <random>

namespace
{
using ORLUNEFilters::FilterDesign::clampFrequency;

// The ladder as ORLUNE first drove it: the library filter in LPF24 mode, re-aimed at the
// last cutoff after each prepare.
struct LibraryLadder
{
    juce::dsp::LadderFilter<float> ladder;
    double rate = 44100.0;
    float lastCutoff = 20000.0f;

    LibraryLadder() { ladder.setMode (juce::dsp::LadderFilterMode::LPF24); }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        rate = spec.sampleRate;
        ladder.prepare (spec);
        ladder.setCutoffFrequencyHz (clampFrequency (lastCutoff, rate));
    }

    void setParams (float cutoff, float resonance)
    {
        ladder.setCutoffFrequencyHz (clampFrequency (cutoff, rate));
        ladder.setResonance (resonance);
        lastCutoff = cutoff;
    }

    void process (juce::dsp::AudioBlock<float>& block)
    {
        ladder.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
};

// One step of a session: new parameters (negative cutoff keeps them), a reset, a new rate, then
// a block of loud noise of the given length, taken by the model with an input gain and by the
// library filter already multiplied by it (the dual filter's plain pre-drive, done apart).
struct Step
{
    float cutoff;
    float resonance;
    bool reset;
    double newRate;
    int samples;
    float inputGain = 1.0f;
};

const Step kSession[] = {
    { 1000.0f, 0.2f, false, 0.0, 512 },  // glides from 200 Hz to 1 kHz
    { -1.0f, 0.0f, false, 0.0, 2400, 2.3731f }, // glide ends inside a block, then holds
    { -1.0f, 0.0f, false, 0.0, 16 },
    { 261.63f, 0.5f, false, 0.0, 7, 0.3137f },
    { -1.0f, 0.0f, false, 0.0, 3000, 11.871f },
    { 30000.0f, 1.0f, false, 0.0, 800 }, // above the clamp, self-oscillating
    { 5.0f, 0.0f, true, 0.0, 64 },       // below the clamp, after a reset
    { 8000.0f, 0.7f, false, 96000.0, 1024 },
    { -1.0f, 0.0f, false, 0.0, 5000, 7.0917f },
};

// Every instruction set's stereo kernel, the one-channel loop (kernels off) and channel counts
// that leave an odd channel to it, against the library filter, with and without an input gain.
TEST (LadderFilterModel, ProducesTheLibraryLaddersSamplesExactly)
{
    for (int target = 0; target <= SimdTargets::available(); ++target)
        for (const int numChannels : { 2, 1, 3 })
        {
            SimdTargets::use (target);
            SCOPED_TRACE (testing::Message() << SimdTargets::activeName() << ", " << numChannels << " channels");
            ORLUNEFilters::LadderFilterModel model;
            LibraryLadder reference;
            juce::dsp::ProcessSpec spec { 48000.0, 512, (juce::uint32) numChannels };
            model.prepare (spec);
            reference.prepare (spec);

            std::mt19937 rng (7);
            std::uniform_real_distribution<float> noise (-3.0f, 3.0f);
            juce::AudioBuffer<float> ours (numChannels, 5000), theirs (numChannels, 5000);
            long long compared = 0;

            for (const auto& step : kSession)
            {
                if (step.newRate > 0.0)
                {
                    spec.sampleRate = step.newRate;
                    model.prepare (spec);
                    reference.prepare (spec);
                }
                if (step.reset)
                {
                    model.reset();
                    reference.ladder.reset();
                }
                if (step.cutoff >= 0.0f)
                {
                    model.setParams (step.cutoff, step.resonance, 0.0f, 0, 0.0f);
                    reference.setParams (step.cutoff, step.resonance);
                }

                model.setInputGain (step.inputGain);
                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < step.samples; ++i)
                    {
                        const float sample = noise (rng) / float (1 + 3 * ch);
                        ours.setSample (ch, i, sample);
                        theirs.setSample (ch, i, sample * step.inputGain);
                    }

                juce::dsp::AudioBlock<float> a (ours.getArrayOfWritePointers(), (size_t) numChannels, (size_t) step.samples);
                juce::dsp::AudioBlock<float> b (theirs.getArrayOfWritePointers(), (size_t) numChannels, (size_t) step.samples);
                model.process (a);
                reference.process (b);

                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < step.samples; ++i, ++compared)
                        ASSERT_EQ (ours.getSample (ch, i), theirs.getSample (ch, i))
                            << "cutoff " << step.cutoff << " channel " << ch << " sample " << i;
            }
            EXPECT_GT (compared, 10000 * numChannels);
        }
    SimdTargets::use (0);
}
} // namespace
