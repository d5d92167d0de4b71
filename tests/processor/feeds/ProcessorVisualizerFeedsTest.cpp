#include "dsp/fx/Delay.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/SynthVoice.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/feeds/DelayTelemetryFeed.h"
#include "processor/feeds/VisualizerFeeds.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"
#include "support/AllocationCounter.h"

#include <chrono>
#include <cstring>
#include <thread>

using orlune::test::render;
using orlune::test::setRaw;

namespace
{
using Message = juce::MidiMessage;

// Frames of one constant value each: frame f holds f + offset.
std::shared_ptr<const WavetableSet> constantFrames (int count, float offset = 0.0f)
{
    auto set = std::make_shared<WavetableSet>();
    for (int f = 0; f < count; ++f)
        set->frames.emplace_back ((size_t)WavetableSet::kFrameSize, (float)f + offset);
    return set;
}

juce::AudioBuffer<float> waveformOf (const MirewhelpAudioProcessor& processor, int osc)
{
    juce::AudioBuffer<float> waveform;
    processor.getVisualizerFeeds().copyWaveform (osc, waveform);
    return waveform;
}

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumSamples() != b.getNumSamples())
        return false;
    for (int i = 0; i < a.getNumSamples(); ++i)
        if (a.getSample (0, i) != b.getSample (0, i))
            return false;
    return true;
}

// Oscillator 1 plays (and shows) a Dedav table of 64 constant frames at position `position`.
void showForgeFrames (MirewhelpAudioProcessor& processor, float position)
{
    setRaw (processor, "OSC1_WT_POSITION", position);
    setRaw (processor, "osc1_forge_mode", 1.0f);
    processor.updateForgeWavetable (constantFrames (64), 1);
}
} // namespace

// The played MIDI and the on-screen keyboard both reach the performance telemetry: the block's
// messages when the block plays them, the keyboard's at once; switching the arpeggiator
// releases every key, and so does stopping the audio.
TEST (ProcessorVisualizerFeeds, MidiTelemetry)
{
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    const auto& telemetry = processor.getPerformanceTelemetry();

    juce::MidiBuffer midi;
    midi.addEvent (Message::controllerEvent (1, 1, 127), 0);
    midi.addEvent (Message::pitchWheel (1, 0x2000), 10);
    midi.addEvent (Message::noteOn (1, 30, (juce::uint8)90), 20);
    midi.addEvent (Message::noteOn (1, 90, (juce::uint8)90), 20);
    juce::AudioBuffer<float> buffer (2, 256);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (telemetry.getModWheel(), 1.0f);
    EXPECT_EQ (processor.getGlobalModulation().getModWheel(), 1.0f);
    EXPECT_FLOAT_EQ (telemetry.getPitchBend(), 8192.0f / 16383.0f);
    EXPECT_EQ (telemetry.getHeldNotesLow(), uint64_t{1} << 30);
    EXPECT_EQ (telemetry.getHeldNotesHigh(), uint64_t{1} << 26);

    // The keyboard's messages count before their block.
    processor.enqueueUiMidiMessage (Message::noteOn (1, 64, (juce::uint8)100));
    EXPECT_TRUE (telemetry.isNoteHeld (64));
    processor.enqueueUiMidiMessage (Message::noteOn (1, 64, (juce::uint8)0));
    EXPECT_FALSE (telemetry.isNoteHeld (64));
    processor.enqueueUiMidiMessage (Message::allNotesOff (1));
    EXPECT_EQ (telemetry.getHeldNotesLow() | telemetry.getHeldNotesHigh(), 0u);
    midi.clear();
    processor.processBlock (buffer, midi);

    processor.enqueueUiMidiMessage (Message::noteOn (1, 40, (juce::uint8)100));
    midi.addEvent (Message::noteOn (1, 100, (juce::uint8)90), 0);
    processor.processBlock (buffer, midi);
    ASSERT_TRUE (telemetry.isNoteHeld (40) && telemetry.isNoteHeld (100));
    setRaw (processor, "ARP_ON", 1.0f);
    midi.clear();
    processor.processBlock (buffer, midi);
    EXPECT_EQ (telemetry.getHeldNotesLow() | telemetry.getHeldNotesHigh(), 0u);

    // Stopping the audio device releases every key: none stays lit without a block to end it.
    setRaw (processor, "ARP_ON", 0.0f);
    processor.processBlock (buffer, midi);
    midi.addEvent (Message::noteOn (1, 70, (juce::uint8)90), 0);
    processor.processBlock (buffer, midi);
    processor.enqueueUiMidiMessage (Message::noteOn (1, 20, (juce::uint8)100));
    ASSERT_TRUE (telemetry.isNoteHeld (70) && telemetry.isNoteHeld (20));
    processor.releaseResources();
    EXPECT_EQ (telemetry.getHeldNotesLow() | telemetry.getHeldNotesHigh(), 0u);
}

// The display waveform draws the table the oscillator shows at its modulated position: the
// Dedav table in Dedav mode, else the mutated table, else the catalog slot.
TEST (ProcessorVisualizerFeeds, WaveformFollowsTheShownTable)
{
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    showForgeFrames (processor, 1.0f);
    render (processor, 256, 256);

    const auto shown = waveformOf (processor, 1);
    ASSERT_EQ (shown.getNumSamples(), 256);
    const auto range = shown.findMinMax (0, 0, 256);
    EXPECT_EQ (range.getStart(), 63.0f); // frame 63 only
    EXPECT_EQ (range.getEnd(), 63.0f);

    const auto mutated = constantFrames (4, 100.0f);
    processor.wavetableMutation().installMutatedWavetable (2, mutated);
    const auto slotTable = processor.getWavetableSet (
        (int)processor.getValueTreeState().getRawParameterValue ("OSC2_WT_TABLE")->load() - 1);
    ASSERT_NE (slotTable, nullptr);
    {
        const juce::ScopedLock lock (processor.getWavetableSetsMutex());
        EXPECT_EQ (processor.resolveVisualizerWavetableSetForOsc_NoLock (1), processor.forgeTables().getForgeWavetableForOsc (1));
        EXPECT_EQ (processor.resolveVisualizerWavetableSetForOsc_NoLock (2), mutated);
    }
    setRaw (processor, "osc2_forge_mode", 1.0f);
    {
        const juce::ScopedLock lock (processor.getWavetableSetsMutex());
        EXPECT_EQ (processor.resolveVisualizerWavetableSetForOsc_NoLock (2), processor.forgeTables().getForgeWavetableForOsc (2));
        EXPECT_EQ (processor.resolveVisualizerWavetableSetForOsc_NoLock (3), nullptr); // osc2's mode, no table
    }
    setRaw (processor, "osc2_forge_mode", 0.0f);
    setRaw (processor, "osc1_forge_mode", 0.0f);
    render (processor, 256, 256);
    {
        const juce::ScopedLock lock (processor.getWavetableSetsMutex());
        EXPECT_EQ (processor.resolveVisualizerWavetableSetForOsc_NoLock (1),
                   processor.getWavetableSet (
                       (int)processor.getValueTreeState().getRawParameterValue ("OSC1_WT_TABLE")->load() - 1));
    }
    EXPECT_FALSE (sameSamples (waveformOf (processor, 1), shown)); // the catalog table now
}

// Each lane's record follows the delay in that lane, with that lane's sync and tone (the
// global ones are not read); a lane without a delay keeps its last record, other lanes and
// lanes outside 0..7 read nothing new.
TEST (ProcessorVisualizerFeeds, DelayRecordPerLane)
{
    MirewhelpAudioProcessor processor;
    DelayTelemetry record;
    ASSERT_TRUE (processor.getVisualizerFeeds().readDelayTelemetry (4, record));
    EXPECT_EQ (record.tapCount, 0);
    EXPECT_FALSE (processor.getVisualizerFeeds().readDelayTelemetry (8, record));
    EXPECT_FALSE (processor.getVisualizerFeeds().readDelayTelemetry (-1, record));
    EXPECT_EQ (processor.getVisualizerFeeds().getDelayTelemetryWriteCount (8), 0u);

    auto& engine = *processor.getZuzorudivEngine();
    ASSERT_FALSE (engine.insertModuleAtWithLane (0, "Phaser", 0).isEmpty());
    const auto laneFour = engine.insertModuleAtWithLane (1, "Delay", 4);
    ASSERT_FALSE (engine.insertModuleAtWithLane (2, "Delay", 1).isEmpty());
    setRaw (processor, "zuzorudiv_4_delay_sync", 1.0f);
    setRaw (processor, "zuzorudiv_4_delay_tone", 0.25f);
    setRaw (processor, "zuzorudiv_1_delay_sync", 0.0f);
    setRaw (processor, "zuzorudiv_1_delay_tone", 0.75f);
    setRaw (processor, "zuzorudiv_4_delay_time", 300.0f);
    setRaw (processor, "zuzorudiv_1_delay_time", 50.0f);
    setRaw (processor, "DELAY_SYNC", 0.0f);
    setRaw (processor, "DELAY_TONE", 0.5f);
    processor.prepareToPlay (48000.0, 256);
    render (processor, 512, 256);

    struct Case
    {
        int lane, position;
        uint8_t sync;
        float tone;
    };
    for (const auto& c : {Case{4, 1, 1, 0.25f}, Case{1, 2, 0, 0.75f}})
    {
        SCOPED_TRACE (c.lane);
        EXPECT_EQ (processor.getVisualizerFeeds().getDelayTelemetryWriteCount (c.lane), 2u);
        const auto* delay = dynamic_cast<const Delay*> (engine.getChainModule (c.position));
        ASSERT_NE (delay, nullptr);
        ASSERT_TRUE (processor.getVisualizerFeeds().readDelayTelemetry (c.lane, record));
        const auto taps = delay->getTapTelemetry();
        ASSERT_EQ (taps.size(), (size_t)Delay::kNumTaps);
        ASSERT_EQ (record.tapCount, (int32_t)taps.size());
        for (size_t t = 0; t < taps.size(); ++t)
        {
            EXPECT_EQ (record.taps[t].timeSeconds, taps[t].timeSeconds);
            EXPECT_EQ (record.taps[t].level, taps[t].level);
            EXPECT_EQ (record.taps[t].pan, taps[t].pan);
        }
        EXPECT_EQ (record.sync, c.sync);
        EXPECT_FLOAT_EQ (record.tone, c.tone);
        EXPECT_EQ (record.tempo, 120.0);
        EXPECT_DOUBLE_EQ (record.lineSeconds, (delay->getMaximumDelaySamples() - 2) / 48000.0);
        EXPECT_EQ (record.onsetCount, delay->getOnsetCount());
    }
    DelayTelemetry one, four;
    ASSERT_TRUE (processor.getVisualizerFeeds().readDelayTelemetry (1, one));
    ASSERT_TRUE (processor.getVisualizerFeeds().readDelayTelemetry (4, four));
    EXPECT_NE (one.taps[0].timeSeconds, four.taps[0].timeSeconds) << "each lane shows its own delay";
    EXPECT_EQ (processor.getVisualizerFeeds().getDelayTelemetryWriteCount (0), 0u);

    processor.removeModule (laneFour);
    render (processor, 512, 256);
    EXPECT_EQ (processor.getVisualizerFeeds().getDelayTelemetryWriteCount (4), 2u);
    EXPECT_EQ (processor.getVisualizerFeeds().getDelayTelemetryWriteCount (1), 4u);
    DelayTelemetry kept;
    ASSERT_TRUE (processor.getVisualizerFeeds().readDelayTelemetry (4, kept));
    EXPECT_EQ (kept.tapCount, four.tapCount);
    EXPECT_EQ (kept.taps[0].timeSeconds, four.taps[0].timeSeconds);
    EXPECT_EQ (kept.lineSeconds, four.lineSeconds);
}

namespace
{
// A record whose every field follows from its serial, so a torn copy is told apart.
DelayTelemetry delayRecordForSerial (int32_t serial)
{
    DelayTelemetry record;
    record.tapCount = 1 + serial % DelayTelemetry::kMaxTaps;
    for (int t = 0; t < DelayTelemetry::kMaxTaps; ++t)
        record.taps[(size_t)t] = {(float)(serial + t), (float)(serial % 97) / 97.0f, (float)(t - serial % 3)};
    record.sync = (uint8_t)(serial & 1);
    record.tempo = 60.0 + serial % 500;
    record.tone = (float)(serial % 11) / 10.0f;
    record.lineSeconds = serial * 0.5;
    record.onsetCount = serial;
    return record;
}

bool delayRecordIsWhole (const DelayTelemetry& record)
{
    if (record.onsetCount == 0) // the feed's initial record, before the first write
        return record.tapCount == 0;
    const auto expected = delayRecordForSerial (record.onsetCount);
    for (size_t t = 0; t < expected.taps.size(); ++t)
        if (std::memcmp (&expected.taps[t], &record.taps[t], sizeof (DelayTapTelemetry)) != 0)
            return false;
    return expected.tapCount == record.tapCount && expected.sync == record.sync && expected.tempo == record.tempo &&
           expected.tone == record.tone && expected.lineSeconds == record.lineSeconds;
}
} // namespace

// Each lane's record is whole whenever a read succeeds: a writer publishing every 1.5 ms to
// two lanes while a reader copies both every 33 ms, for 10 s (the race a sanitizer run
// watches). A read that meets a write in progress fails and the caller keeps its copy.
TEST (ProcessorVisualizerFeeds, DelayRecordsAreNeverTorn)
{
    std::array<DelayTelemetryFeed, 2> feeds;
    std::atomic<bool> stop{false};
    std::thread writer (
        [&]
        {
            for (int32_t serial = 1; !stop.load(); ++serial)
            {
                for (auto& feed : feeds)
                    feed.publish (delayRecordForSerial (serial));
                std::this_thread::sleep_for (std::chrono::microseconds (1500));
            }
        });

    int whole = 0, torn = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (std::chrono::steady_clock::now() < end)
    {
        for (auto& feed : feeds)
        {
            DelayTelemetry copy;
            if (feed.read (copy))
                (delayRecordIsWhole (copy) ? whole : torn) += 1;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (33));
    }
    stop = true;
    writer.join();
    EXPECT_EQ (torn, 0);
    EXPECT_GT (whole, 0);
    DelayTelemetry last;
    for (auto& feed : feeds)
    {
        ASSERT_TRUE (feed.read (last));
        EXPECT_TRUE (delayRecordIsWhole (last));
    }
}

// The telemetry records follow the most recently started voice: its envelope and visual values
// while it plays, each oscillator's unison settings, the LFO phases, one transient at the
// attack; once the voice has stopped, the level is 0.
TEST (ProcessorVisualizerFeeds, OscillatorTelemetryFollowsTheDisplayVoice)
{
    MirewhelpAudioProcessor processor;
    orlune::test::useAnalogueEngines (processor);
    setRaw (processor, "OSC1_UNISON_VOICES", 4.0f);
    setRaw (processor, "OSC2_UNISON_SPREAD", 0.6f);
    setRaw (processor, "RELEASE", 0.01f);
    setRaw (processor, "LFO2_RATE", 3.0f);
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (Message::noteOn (1, 60, (juce::uint8)100), 0);
    int transients = 0;
    for (int block = 0; block < 40; ++block)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
        transients += processor.getVisualizerFeeds().readTelemetry (1).transient == 1.0f;
    }
    EXPECT_EQ (transients, 1);

    const auto* voice = dynamic_cast<const SynthVoice*> (processor.getSynth().getLastStartedVoice());
    ASSERT_NE (voice, nullptr);
    const auto& modulation = processor.getGlobalModulation();
    const auto one = processor.getVisualizerFeeds().readTelemetry (1);
    const auto two = processor.getVisualizerFeeds().readTelemetry (2);
    EXPECT_GT (one.level, 0.5f);
    EXPECT_EQ (one.level, modulation.getDisplayEnvelopes (0).amp);
    EXPECT_EQ (one.cutoffHz, voice->telemetryCutoff1);
    EXPECT_EQ (two.pitchOffset, voice->telemetryPitch);
    EXPECT_EQ (one.unisonVoices, 4);
    EXPECT_EQ (two.unisonVoices, 1);
    EXPECT_FLOAT_EQ (two.unisonSpread, 0.6f);
    EXPECT_EQ (one.lfoPhase2, modulation.getLfoPhase (1));
    EXPECT_EQ (two.lfoPhase2, modulation.getLfoPhase (1));

    midi.addEvent (Message::noteOff (1, 60), 0);
    for (int block = 0; block < 40; ++block)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
    }
    ASSERT_FALSE (voice->isVoiceActive());
    EXPECT_EQ (processor.getVisualizerFeeds().readTelemetry (1).level, 0.0f);
    EXPECT_EQ (processor.getVisualizerFeeds().readTelemetry (2).cutoffMotion, 0.0f);
}

// While another thread holds the wavetable lock no block waits for it and the display
// waveforms keep their content; tables republished meanwhile are never released on the audio
// thread. The holder keeps the lock until twenty blocks have finished (or a long time-out), so
// a block that waited for it finishes none of them, however the machine schedules the two.
TEST (ProcessorVisualizerFeeds, LockHolderAndRepublisherNeverStallTheBlock)
{
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    showForgeFrames (processor, 0.0f);
    render (processor, 256, 256);
    ASSERT_EQ (waveformOf (processor, 1).getSample (0, 0), 0.0f);
    setRaw (processor, "OSC1_WT_POSITION", 1.0f);

    constexpr int kBlocksWhileHeld = 20;
    std::atomic<bool> held{false}, released{false};
    std::atomic<int> blocks{0};
    int blocksWhileHeld = 0;
    juce::AudioBuffer<float> before, during;
    std::thread holder (
        [&]
        {
            const juce::ScopedLock lock (processor.getWavetableSetsMutex());
            before = waveformOf (processor, 1);
            held = true;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (20);
            while (blocks.load() < kBlocksWhileHeld && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            during = waveformOf (processor, 1);
            blocksWhileHeld = blocks.load();
            released = true;
        });
    while (!held)
        std::this_thread::yield();

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    while (!released)
    {
        processor.processBlock (buffer, midi);
        ++blocks;
    }
    holder.join();
    EXPECT_GE (blocksWhileHeld, kBlocksWhileHeld) << "a block waited for the lock";
    EXPECT_TRUE (sameSamples (before, during));
    render (processor, 256, 256);
    EXPECT_EQ (waveformOf (processor, 1).getSample (0, 0), 63.0f); // the feed moves on again

    std::atomic<bool> stop{false};
    std::thread republisher (
        [&]
        {
            for (int i = 0; !stop; ++i)
                processor.updateForgeWavetable (constantFrames (2 + i % 3), 1);
        });
    size_t heapCalls = 0;
    {
        orlune::test::ScopedAllocationCount allocations;
        for (int i = 0; i < 100; ++i)
            processor.processBlock (buffer, midi);
        heapCalls = allocations.count();
    }
    stop = true;
    republisher.join();
    EXPECT_EQ (heapCalls, 0u);
}

// With every feed at work (a playing voice, the wheels and keys, both waveforms, delays in two
// lanes of the rack) a hundred blocks allocate and free nothing.
TEST (ProcessorVisualizerFeeds, FeedsAllocateNothing)
{
    MirewhelpAudioProcessor processor;
    orlune::test::useAnalogueEngines (processor);
    processor.insertModuleAt (0, "Delay");
    processor.insertModuleAt (1, "Delay");
    setRaw (processor, "LFO1_RATE", 5.0f);
    showForgeFrames (processor, 0.3f);
    processor.wavetableMutation().installMutatedWavetable (2, constantFrames (8));
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    midi.addEvent (Message::noteOn (1, 60, (juce::uint8)100), 0);
    processor.processBlock (buffer, midi);

    orlune::test::ScopedAllocationCount allocations;
    for (int i = 0; i < 100; ++i)
    {
        midi.clear();
        midi.addEvent (Message::controllerEvent (1, 1, i % 128), 0);
        midi.addEvent (Message::pitchWheel (1, (i * 97) % 16384), 1);
        midi.addEvent (i % 2 == 0 ? Message::noteOn (1, 72, (juce::uint8)90) : Message::noteOff (1, 72), 2);
        processor.processBlock (buffer, midi);
    }
    EXPECT_EQ (allocations.count(), 0u);
    EXPECT_GT (processor.getVisualizerFeeds().getDelayTelemetryWriteCount (0), 100u);
    EXPECT_GT (processor.getVisualizerFeeds().getDelayTelemetryWriteCount (1), 100u);
    EXPECT_GT (processor.getVisualizerFeeds().readTelemetry (1).level, 0.0f);
}
