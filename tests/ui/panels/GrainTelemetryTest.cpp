#include "dsp/voice/SynthVoice.h"
#include "dsp/voice/sampling/SampleFixtures.h"
#include "processor/PluginProcessor.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "support/AllocationCounter.h"
#include "ui/panels/GrainTelemetry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using GrainFrame = ORLUNE::Granular::GrainTelemetryFrame;

SynthVoice& grainTelemetryVoice (MirewhelpAudioProcessor& processor, int index)
{
    return *dynamic_cast<SynthVoice*> (processor.getSynth().getVoice (index));
}

// Which voices capture the oscillator's grains, as a string of 0 and 1 per voice.
std::string grainCaptureMap (MirewhelpAudioProcessor& processor, int oscillator)
{
    std::string map;
    for (int i = 0; i < processor.getSynth().getNumVoices(); ++i)
        map += grainTelemetryVoice (processor, i).getGranularEngine (oscillator - 1).isTelemetryEnabled() ? '1' : '0';
    return map;
}

// Publishes `frame` as the voice's newest frame of the oscillator.
void publishGrainFrame (MirewhelpAudioProcessor& processor, int voice, int oscillator, const GrainFrame& frame)
{
    auto& engine = grainTelemetryVoice (processor, voice).getGranularEngine (oscillator - 1);
    engine.setTelemetryEnabled (true);
    engine.publishFrame (frame);
}

// A frame of `grains` records, the grain records' starts telling which voice they came from.
GrainFrame grainFrameOf (int grains, float marker, uint64_t rendered)
{
    GrainFrame frame;
    frame.grainCount = grains;
    frame.activeCount = grains;
    frame.sampleCounter = rendered;
    frame.spawnedCount = 100;
    frame.droppedCount = 3;
    frame.fill = (float)grains / 48.0f;
    frame.scanPosition = marker;
    frame.anchor = marker;
    for (int i = 0; i < grains; ++i)
        frame.grains[(size_t)i].start = marker;
    return frame;
}
} // namespace

TEST (GrainTelemetry, KeepsOneInterestPerObjectOscillatorAndProcessor)
{
    using ORLUNE::UI::GrainTelemetry::isInterested;
    using ORLUNE::UI::GrainTelemetry::setInterested;
    MirewhelpAudioProcessor processor, other;
    int panel = 0, bay = 0;

    // Oscillator numbers of 0 or less are oscillator 1, of 2 or more oscillator 2.
    setInterested (processor, 0, &panel, true);
    EXPECT_TRUE (isInterested (processor, 1, &panel));
    EXPECT_TRUE (isInterested (processor, -4, &panel));
    EXPECT_FALSE (isInterested (processor, 2, &panel));
    EXPECT_FALSE (isInterested (other, 1, &panel));

    // Registering twice counts once; one withdrawal ends it. Others keep theirs.
    setInterested (processor, 1, &panel, true);
    setInterested (processor, 3, &bay, true);
    setInterested (processor, 1, &panel, false);
    EXPECT_FALSE (isInterested (processor, 1, &panel));
    EXPECT_TRUE (isInterested (processor, 2, &bay));

    // A null object and withdrawing an unknown one change nothing.
    setInterested (processor, 1, nullptr, true);
    EXPECT_FALSE (isInterested (processor, 1, nullptr));
    setInterested (processor, 2, &panel, false);
    EXPECT_TRUE (isInterested (processor, 2, &bay));
    setInterested (processor, 2, &bay, false);
}

// Hidden panels withdraw their interest on every refresh, 30 times a second: for an object
// that holds none (an oscillator nobody watches, or one another object watches), that is a
// look-up and nothing else. It used to make a map entry and drop it again.
TEST (GrainTelemetry, WithdrawingAnInterestNobodyHoldsAllocatesNothing)
{
    using ORLUNE::UI::GrainTelemetry::isInterested;
    using ORLUNE::UI::GrainTelemetry::setInterested;
    MirewhelpAudioProcessor processor;
    int panel = 0, bay = 0;
    setInterested (processor, 2, &bay, true);
    EXPECT_FALSE (isInterested (processor, 1, &panel));

    {
        orlune::test::ScopedAllocationCount allocations;
        for (int refresh = 0; refresh < 30; ++refresh)
        {
            setInterested (processor, 1, &panel, false); // nobody watches oscillator 1
            setInterested (processor, 2, &panel, false); // the bay watches oscillator 2
        }
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_FALSE (isInterested (processor, 1, &panel));
    EXPECT_TRUE (isInterested (processor, 2, &bay));
    setInterested (processor, 2, &bay, false);
    EXPECT_FALSE (isInterested (processor, 2, &bay));
}

TEST (GrainTelemetry, CaptureFollowsTheFirstInterestInAndTheLastOneOut)
{
    using ORLUNE::UI::GrainTelemetry::setInterested;
    MirewhelpAudioProcessor processor;
    const std::string none (16, '0'), all (16, '1');
    ASSERT_EQ (processor.getSynth().getNumVoices(), 16);
    ASSERT_EQ (grainCaptureMap (processor, 1), none);
    int panel = 0, bay = 0;

    // Twice in, once out: capture is off again, and oscillator 2 never moved.
    setInterested (processor, 1, &panel, true);
    setInterested (processor, 1, &panel, true);
    EXPECT_EQ (grainCaptureMap (processor, 1), all);
    setInterested (processor, 1, &panel, false);
    EXPECT_EQ (grainCaptureMap (processor, 1), none);
    EXPECT_EQ (grainCaptureMap (processor, 2), none);

    // Panel and bay on one oscillator: on until both have left. Only the changes between
    // nobody and somebody reach the voices: a voice switched off behind the registry's back
    // stays off while the second object comes and the first goes.
    setInterested (processor, -1, &panel, true);
    grainTelemetryVoice (processor, 3).setGrainTelemetryCapture (0, false);
    setInterested (processor, 0, &bay, true);
    setInterested (processor, 1, &panel, false);
    EXPECT_EQ (grainCaptureMap (processor, 1), "1110111111111111");
    setInterested (processor, 1, nullptr, false);
    setInterested (processor, 1, &bay, false);
    EXPECT_EQ (grainCaptureMap (processor, 1), none);

    // 3 is oscillator 2, which switches alone.
    setInterested (processor, 3, &bay, true);
    EXPECT_EQ (grainCaptureMap (processor, 2), all);
    EXPECT_EQ (grainCaptureMap (processor, 1), none);
    setInterested (processor, 2, &bay, false);
    EXPECT_EQ (grainCaptureMap (processor, 2), none);
}

TEST (GrainTelemetry, ReadCombinedMergesTheVoicesFrames)
{
    MirewhelpAudioProcessor processor;
    GrainFrame out;
    out.scanPosition = 0.5f;
    out.grainCount = 7;
    EXPECT_FALSE (ORLUNE::UI::GrainTelemetry::readCombined (processor, 1, out)) << "no voice has published";
    EXPECT_EQ (out.scanPosition, 0.5f);
    EXPECT_EQ (out.grainCount, 7) << "the output is left as it was";

    // Voices 2, 5 and 9 publish 20, 20 and 5 grains; 5 and 9 rendered equally long.
    publishGrainFrame (processor, 2, 1, grainFrameOf (20, 0.1f, 256));
    publishGrainFrame (processor, 5, 1, grainFrameOf (20, 0.2f, 384));
    auto third = grainFrameOf (5, 0.3f, 384);
    third.freeze = 1;
    third.hasOnsets = 7;
    third.status = {1, 1, 4};
    publishGrainFrame (processor, 9, 1, third);
    publishGrainFrame (processor, 4, 2, grainFrameOf (3, 0.9f, 9999)); // oscillator 2's

    for (int oscillator : {1, 0, -3})
    {
        SCOPED_TRACE (oscillator);
        GrainFrame combined;
        ASSERT_TRUE (ORLUNE::UI::GrainTelemetry::readCombined (processor, oscillator, combined));
        EXPECT_EQ (combined.grainCount, 32);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ (combined.grains[(size_t)i].start, i < 20 ? 0.1f : 0.2f) << i;
        EXPECT_EQ (combined.activeCount, 45);
        EXPECT_EQ (combined.spawnedCount, 300u);
        EXPECT_EQ (combined.droppedCount, 9u);
        EXPECT_FLOAT_EQ (combined.fill, 20.0f / 48.0f);
        // The tie goes to the later voice.
        EXPECT_EQ (combined.sampleCounter, 384u);
        EXPECT_EQ (combined.scanPosition, 0.3f);
        EXPECT_EQ (combined.anchor, 0.3f);
        EXPECT_EQ (combined.freeze, 1);
        EXPECT_EQ (combined.hasOnsets, 1);
        EXPECT_EQ (combined.status[2], 4);
    }

    GrainFrame second;
    ASSERT_TRUE (ORLUNE::UI::GrainTelemetry::readCombined (processor, 3, second));
    EXPECT_EQ (second.grainCount, 3);
    EXPECT_EQ (second.sampleCounter, 9999u);

    // A voice keeps its frame when capture goes off; reading allocates nothing.
    ORLUNE::UI::GrainTelemetry::setInterested (processor, 1, &out, true);
    ORLUNE::UI::GrainTelemetry::setInterested (processor, 1, &out, false);
    GrainFrame again;
    bool read = false;
    {
        orlune::test::ScopedAllocationCount allocations;
        read = ORLUNE::UI::GrainTelemetry::readCombined (processor, 1, again);
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_TRUE (read);
    EXPECT_EQ (again.grainCount, 32);
}

// Writers publish into four voices as fast as they can while this thread reads the combined
// frame. Every word of a writer's frame carries its publication number, so a torn copy shows
// as a record or a counter that does not agree with the rest (run under ThreadSanitizer too).
TEST (GrainTelemetry, CombinedReadsNeverTearAgainstPublishingVoices)
{
    MirewhelpAudioProcessor processor;
    constexpr int writers = 4, grainsEach = 8, publications = 20000;
    for (int v = 0; v < writers; ++v)
        grainTelemetryVoice (processor, v).getGranularEngine (0).setTelemetryEnabled (true);

    std::atomic<int> running{writers};
    std::vector<std::thread> threads;
    for (int v = 0; v < writers; ++v)
        threads.emplace_back (
            [&, v]
            {
                auto& engine = grainTelemetryVoice (processor, v).getGranularEngine (0);
                for (int k = 1; k <= publications; ++k)
                {
                    GrainFrame frame;
                    const auto word = (float)k;
                    frame.sampleCounter = frame.spawnedCount = frame.droppedCount = (uint64_t)k;
                    frame.scanPosition = frame.fill = frame.anchor = word;
                    frame.activeCount = k;
                    frame.grainCount = grainsEach;
                    for (int g = 0; g < grainsEach; ++g)
                        frame.grains[(size_t)g] = {word, word, word, word};
                    engine.publishFrame (frame);
                }
                --running;
            });

    int reads = 0;
    const auto check = [&]
    {
        GrainFrame combined;
        if (! ORLUNE::UI::GrainTelemetry::readCombined (processor, 1, combined))
            return;
        ++reads;
        uint64_t sum = 0, newest = 0;
        float largest = 0.0f;
        ASSERT_EQ (combined.grainCount % grainsEach, 0);
        for (int block = 0; block < combined.grainCount / grainsEach; ++block)
        {
            const float k = combined.grains[(size_t)(block * grainsEach)].start;
            for (int g = 0; g < grainsEach; ++g)
            {
                const auto& grain = combined.grains[(size_t)(block * grainsEach + g)];
                ASSERT_EQ (grain.start, k);
                ASSERT_EQ (grain.progress, k);
                ASSERT_EQ (grain.relativeLength, k);
                ASSERT_EQ (grain.pan, k);
            }
            sum += (uint64_t)k;
            newest = std::max (newest, (uint64_t)k);
            largest = std::max (largest, k);
        }
        ASSERT_EQ (combined.spawnedCount, sum);
        ASSERT_EQ (combined.droppedCount, sum);
        ASSERT_EQ ((uint64_t)combined.activeCount, sum);
        ASSERT_EQ (combined.sampleCounter, newest);
        ASSERT_EQ (combined.scanPosition, (float)newest);
        ASSERT_EQ (combined.anchor, (float)newest);
        ASSERT_EQ (combined.fill, largest);
    };
    while (running.load() > 0)
        check();
    for (auto& t : threads)
        t.join();
    check();
    EXPECT_GT (reads, 0);
    GrainFrame last;
    ASSERT_TRUE (ORLUNE::UI::GrainTelemetry::readCombined (processor, 1, last));
    EXPECT_EQ (last.grainCount, writers * grainsEach);
    EXPECT_EQ (last.sampleCounter, (uint64_t)publications);
}

// The audio thread renders grain-field notes while the interface switches capture and reads:
// no race on the capture switch or the frames (ThreadSanitizer), and whole frames only.
TEST (GrainTelemetry, CaptureSwitchesAndReadsWhileVoicesRender)
{
    MirewhelpAudioProcessor processor;
    auto& tree = processor.getValueTreeState();
    for (auto [id, value] : {std::pair<const char*, float>{"OSC1_ENGINE_TYPE", 2.0f}, {"OSC1_GRAINFIELD_ENABLE", 1.0f}})
        tree.getParameter (id)->setValueNotifyingHost (tree.getParameter (id)->convertTo0to1 (value));
    auto asset = orlune::test::sineAsset (220.0, 48000, 48000.0);
    asset->contentHash = asset->assetId = "77";
    processor.setSampleAssetForOsc (1, asset, nullptr);
    processor.prepareToPlay (48000.0, 512);

    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 512);
            for (int block = 0; block < 400; ++block)
            {
                juce::MidiBuffer midi;
                if (block == 0)
                    for (int note : {48, 55, 60})
                        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);
                processor.processBlock (buffer, midi);
            }
            done.store (true);
        });

    int key = 0;
    bool interested = false;
    while (! done.load())
    {
        interested = ! interested;
        ORLUNE::UI::GrainTelemetry::setInterested (processor, 1, &key, interested);
        GrainFrame frame;
        if (ORLUNE::UI::GrainTelemetry::readCombined (processor, 1, frame))
        {
            ASSERT_LE (frame.grainCount, GrainFrame::kMaxGrains);
            ASSERT_EQ (frame.sampleCounter % 128, 0u);
        }
    }
    audio.join();

    // With capture on, one more block publishes.
    ORLUNE::UI::GrainTelemetry::setInterested (processor, 1, &key, true);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    GrainFrame frame;
    ASSERT_TRUE (ORLUNE::UI::GrainTelemetry::readCombined (processor, 1, frame));
    EXPECT_GT (frame.activeCount, 0);
    EXPECT_GT (frame.spawnedCount, 0u);
    ORLUNE::UI::GrainTelemetry::setInterested (processor, 1, &key, false);
}
