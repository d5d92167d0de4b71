#include <gtest/gtest.h>

#include "dsp/voice/SimdTargets.h"
#include "dsp/voice/VoiceDownsampler.h"

#include <juce_dsp/juce_dsp.h>

#include <cstring>
#include <random>

namespace
{
// The library's oversampler with the voice's half-band stages, going down only: its last
// stage's buffer is where the samples to take down are written.
struct LibraryDownsampler
{
    juce::dsp::Oversampling<float> oversampling;
    juce::dsp::AudioBlock<float> top;

    LibraryDownsampler (int channels, int stages, int maxBlock)
        : oversampling ((size_t) channels)
    {
        using Filter = juce::dsp::Oversampling<float>;
        oversampling.addOversamplingStage (Filter::filterHalfBandPolyphaseIIR, 0.05f, -90.0f, 0.06f, -75.0f);
        if (stages > 1)
            oversampling.addOversamplingStage (Filter::filterHalfBandPolyphaseIIR, 0.10f, -80.0f, 0.12f, -65.0f);
        oversampling.initProcessing ((size_t) maxBlock);
        juce::AudioBuffer<float> silence (channels, maxBlock);
        silence.clear();
        top = oversampling.processSamplesUp (juce::dsp::AudioBlock<float> (silence));
    }
};
} // namespace

// Every instruction set's stereo kernel, the plain loop (kernels off) and channel counts that
// leave channels to it, at 2x and 4x, against the library's oversampler: blocks of many
// lengths (odd ones and a single sample) of loud noise, a stretch of silence that decays to
// the state's snap to zero, and a NaN that the stage carries as the library does.
TEST (VoiceDownsampler, GivesTheLibraryOversamplersSamplesExactly)
{
    constexpr int kMaxBlock = 512;
    const int lengths[] = { 512, 1, 37, 16, 255, 3, 512, 100, 2 };
    for (int target = 0; target <= SimdTargets::available(); ++target)
        for (const int stages : { 1, 2 })
            for (const int channels : { 2, 1, 3 })
            {
                SimdTargets::use (target);
                SCOPED_TRACE (testing::Message() << SimdTargets::activeName() << ", " << stages << " stages, "
                                                 << channels << " channels");
                VoiceDownsampler ours;
                ours.prepare (channels, stages, kMaxBlock);
                LibraryDownsampler theirs (channels, stages, kMaxBlock);
                ASSERT_EQ ((size_t) ours.getFactor(), theirs.oversampling.getOversamplingFactor());

                std::mt19937 rng (11);
                std::uniform_real_distribution<float> noise (-2.0f, 2.0f);
                juce::AudioBuffer<float> outOurs (channels, kMaxBlock), outTheirs (channels, kMaxBlock);
                long long compared = 0;
                for (int round = 0; round < 4; ++round)
                    for (const int length : lengths)
                    {
                        const auto render = (size_t) (length * ours.getFactor());
                        auto block = ours.renderBlock ((size_t) length);
                        ASSERT_EQ (block.getNumSamples(), render);
                        for (int ch = 0; ch < channels; ++ch)
                            for (size_t i = 0; i < render; ++i)
                            {
                                float x = round == 2 ? 0.0f : noise (rng) / float (1 + ch);
                                if (round == 3 && length == 37 && ch == 0 && i == 5)
                                    x = std::numeric_limits<float>::quiet_NaN();
                                block.setSample (ch, (int) i, x);
                                theirs.top.setSample (ch, (int) i, x);
                            }

                        juce::dsp::AudioBlock<float> a (outOurs.getArrayOfWritePointers(), (size_t) channels, (size_t) length);
                        juce::dsp::AudioBlock<float> b (outTheirs.getArrayOfWritePointers(), (size_t) channels, (size_t) length);
                        ours.processDown (a);
                        theirs.oversampling.processSamplesDown (b);
                        for (int ch = 0; ch < channels; ++ch)
                            for (int i = 0; i < length; ++i, ++compared)
                            {
                                const float x = outOurs.getSample (ch, i), y = outTheirs.getSample (ch, i);
                                ASSERT_TRUE (std::memcmp (&x, &y, sizeof (float)) == 0 || (std::isnan (x) && std::isnan (y)))
                                    << "round " << round << " length " << length << " channel " << ch << " sample " << i
                                    << ": " << x << " against " << y;
                            }
                    }
                EXPECT_GT (compared, 5000 * channels);
            }
    SimdTargets::use (0);
}
