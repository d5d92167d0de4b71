/*
 * Checks the preview traces that EditorModSourceProvider draws for a modulation source, chosen by
 * the source's name alone. A call fills channel 0 with a sine, an envelope or a flat line, clears
 * the other channel and returns whether the name stands for a source. The tests hand it buffers
 * full of junk, so that a sample left unwritten shows up. One processor serves the whole suite,
 * while each test makes its own provider.
 */
#include "processor/PluginProcessor.h"
#include "ui/editor/EditorModSourceProvider.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class EditorModSourceProviderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    // A two-channel buffer full of junk, as a row's buffer may hold from an earlier source.
    static juce::AudioBuffer<float> usedBuffer (int numSamples)
    {
        // The fill value 9 lies outside every trace, so a sample the provider skipped cannot pass
        // for a drawn one.
        juce::AudioBuffer<float> buffer (2, numSamples);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 9.0f, numSamples);
        return buffer;
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};

TEST_F (EditorModSourceProviderTest, SineAndEnvelopeTracesHitTheirShapePoints)
{
    struct Point
    {
        const char* source;
        int index;
        float value;
    };
    // 128 samples, t = i / 128 in single precision.
    const Point points[] = {
        {"LFO3", 0, 0.0f},        {"LFO3", 16, 1.0f},         {"LFO3", 32, 0.0f},         {"LFO3", 48, -1.0f},
        {"LFO3", 80, 1.0f},       {"LFO3", 112, -1.0f},       {"Amp Env", 0, 0.0f},       {"Amp Env", 6, 0.46875f},
        {"Amp Env", 12, 0.9375f}, {"Amp Env", 13, 0.998958f}, {"Amp Env", 51, 0.801042f}, {"Amp Env", 52, 0.8f},
        {"Amp Env", 127, 0.8f},
    };
    EditorModSourceProvider provider (*processor);
    for (const auto& point : points)
    {
        auto buffer = usedBuffer (128);
        ASSERT_TRUE (provider.getPreviewWaveform (point.source, buffer)) << point.source;
        EXPECT_NEAR (buffer.getSample (0, point.index), point.value, 1.0e-6f) << point.source << " @ " << point.index;
    }

    // The quarter turn at sample 32 lands on single-precision pi, just below zero.
    auto sine = usedBuffer (128);
    provider.getPreviewWaveform ("LFO3", sine);
    // Pi in single precision is slightly too large, so its sine is about -8.7e-8. Double precision
    // would give a tiny positive value instead, so the two bounds also pin the precision of the
    // calculation.
    EXPECT_LT (sine.getSample (0, 32), 0.0f);
    EXPECT_GT (sine.getSample (0, 32), -1.0e-7f);

    // The sustain holds to the end: there is no release.
    auto envelope = usedBuffer (128);
    provider.getPreviewWaveform ("Amp Env", envelope);
    for (int i = 52; i < 128; ++i)
        EXPECT_EQ (envelope.getSample (0, i), 0.8f) << i;
}

TEST_F (EditorModSourceProviderTest, TheNameChoosesTheShapeAndFurtherChannelsStayClear)
{
    enum class Shape
    {
        sine,
        envelope,
        flat,
        none
    };
    struct Case
    {
        const char* source;
        Shape shape;
    };
    // "lfo" and "env" are found anywhere in the name in either case, and "lfo" wins where both
    // occur, as in "LFO Env". Only the exact spelling "Off" and the empty name mean no source;
    // "off" and "OFF" count as unknown names and get the flat line.
    const Case cases[] = {
        {"LFO3", Shape::sine},
        {"lfo1", Shape::sine},
        {"LFO Env", Shape::sine},
        {"Amp Env", Shape::envelope},
        {"mod ENV 2", Shape::envelope},
        {"Macro 2", Shape::flat},
        {"Velocity", Shape::flat},
        {"off", Shape::flat},
        {"OFF", Shape::flat},
        {"Off", Shape::none},
        {"", Shape::none},
    };
    EditorModSourceProvider provider (*processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("\"") + c.source + "\"");
        auto buffer = usedBuffer (128);
        EXPECT_EQ (provider.getPreviewWaveform (c.source, buffer), c.shape != Shape::none);

        // The second channel has to be cleared for every name, even when the call returns false,
        // or the junk of 9 would remain.
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (buffer.getSample (1, i), 0.0f) << "channel 1 @ " << i;

        const auto* trace = buffer.getReadPointer (0);
        switch (c.shape)
        {
        case Shape::sine:
            EXPECT_NEAR (trace[16], 1.0f, 1.0e-6f);
            EXPECT_NEAR (trace[48], -1.0f, 1.0e-6f);
            break;
        case Shape::envelope:
            EXPECT_NEAR (trace[12], 0.9375f, 1.0e-6f);
            // Index 100 lies well past the start of the sustain at 52, so the value is the
            // constant itself and can be compared exactly.
            EXPECT_EQ (trace[100], 0.8f);
            break;
        case Shape::flat:
            for (int i = 0; i < 128; ++i)
                ASSERT_EQ (trace[i], 0.5f) << i;
            break;
        // A refused name still clears the trace, so a row does not keep showing its earlier
        // source.
        case Shape::none:
            for (int i = 0; i < 128; ++i)
                ASSERT_EQ (trace[i], 0.0f) << i;
            break;
        }
    }
}

TEST_F (EditorModSourceProviderTest, AnEmptyBufferStillAnswersForTheNameAndOneWithoutChannelsGetsNothing)
{
    EditorModSourceProvider provider (*processor);
    for (const char* source : {"LFO1", "Filter Env", "Macro 1"})
    {
        // One channel without samples: nothing can be drawn, but the answer still depends on the
        // name.
        juce::AudioBuffer<float> empty (1, 0);
        EXPECT_TRUE (provider.getPreviewWaveform (source, empty)) << source;
    }
    for (const char* source : {"", "Off"})
    {
        juce::AudioBuffer<float> empty (1, 0);
        EXPECT_FALSE (provider.getPreviewWaveform (source, empty)) << source;
    }
    // Without a channel there is nowhere to draw, whatever the source.
    for (const char* source : {"LFO1", "Filter Env", "Macro 1", ""})
    {
        juce::AudioBuffer<float> noChannels (0, 128);
        EXPECT_FALSE (provider.getPreviewWaveform (source, noChannels)) << source;
    }
}
} // namespace
