#include "dsp/fx/Delay.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/SynthVoice.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/feeds/DelayTelemetryFeed.h"
#include "support/AllocationCounter.h"

#include <chrono>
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
    processor.getVisualizerWaveformForOsc (osc, waveform);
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
    processor.installMutatedWavetable (2, mutated);
    const auto slotTable = processor.getWavetableSet (
        (int)processor.getValueTreeState().getRawParameterValue ("OSC2_WT_TABLE")->load() - 1);
    ASSERT_NE (slotTable, nullptr);
    {
        const juce::ScopedLock lock (processor.getWavetableSetsMutex());
        EXPECT_EQ (processor.resolveVisualizerWavetableSetForOsc_NoLock (1), processor.getForgeWavetableForOsc (1));
        EXPECT_EQ (processor.resolveVisualizerWavetableSetForOsc_NoLock (2), mutated);
    }
    setRaw (processor, "osc2_forge_mode", 1.0f);
    {
        const juce::ScopedLock lock (processor.getWavetableSetsMutex());
        EXPECT_EQ (processor.resolveVisualizerWavetableSetForOsc_NoLock (2), processor.getForgeWavetableForOsc (2));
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

// The record of the rack's first delay: written every block it is in the chain, behind other
// modules too; without one the last record stays.
TEST (ProcessorVisualizerFeeds, DelayRecord)
{
    MirewhelpAudioProcessor processor;
    DelayTelemetry record;
    ASSERT_TRUE (processor.readDelayTelemetry (record));
    EXPECT_EQ (record.tapCount, 0);

    processor.insertModuleAt (0, "Phaser");
    const auto id = processor.insertModuleAt (1, "Delay");
    setRaw (processor, "DELAY_SYNC", 1.0f);
    setRaw (processor, "DELAY_TONE", 0.25f);
    processor.prepareToPlay (48000.0, 256);
    render (processor, 512, 256);
    EXPECT_EQ (processor.getDelayTelemetryWriteCount(), 2u);

    const auto* delay = dynamic_cast<const Delay*> (processor.getZuzorudivEngine()->getChainModule (1));
    ASSERT_NE (delay, nullptr);
    ASSERT_TRUE (processor.readDelayTelemetry (record));
    const auto taps = delay->getTapTelemetry();
    ASSERT_EQ (record.tapCount, (int32_t)taps.size());
    ASSERT_EQ (taps.size(), (size_t)Delay::kNumTaps);
    for (size_t t = 0; t < taps.size(); ++t)
    {
        EXPECT_EQ (record.taps[t].timeSeconds, taps[t].timeSeconds);
        EXPECT_EQ (record.taps[t].level, taps[t].level);
        EXPECT_EQ (record.taps[t].pan, taps[t].pan);
    }
    EXPECT_EQ (record.sync, 1);
    EXPECT_EQ (record.tone, 0.25f);
    EXPECT_EQ (record.tempo, 120.0);
    EXPECT_DOUBLE_EQ (record.lineSeconds, (delay->getMaximumDelaySamples() - 2) / 48000.0);
    EXPECT_EQ (record.onsetCount, delay->getOnsetCount());

    processor.removeModule (id);
    render (processor, 512, 256);
    EXPECT_EQ (processor.getDelayTelemetryWriteCount(), 2u);
    DelayTelemetry kept;
    ASSERT_TRUE (processor.readDelayTelemetry (kept));
    EXPECT_EQ (kept.tapCount, record.tapCount);
    EXPECT_EQ (kept.lineSeconds, record.lineSeconds);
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
        transients += processor.getVisualizerTelemetry (1).transient == 1.0f;
    }
    EXPECT_EQ (transients, 1);

    const auto* voice = dynamic_cast<const SynthVoice*> (processor.getSynth().getLastStartedVoice());
    ASSERT_NE (voice, nullptr);
    const auto& modulation = processor.getGlobalModulation();
    const auto one = processor.getVisualizerTelemetry (1);
    const auto two = processor.getVisualizerTelemetry (2);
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
    EXPECT_EQ (processor.getVisualizerTelemetry (1).level, 0.0f);
    EXPECT_EQ (processor.getVisualizerTelemetry (2).cutoffMotion, 0.0f);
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

// With every feed at work (a playing voice, the wheels and keys, both waveforms, a delay in the
// rack) a hundred blocks allocate and free nothing.
TEST (ProcessorVisualizerFeeds, FeedsAllocateNothing)
{
    MirewhelpAudioProcessor processor;
    orlune::test::useAnalogueEngines (processor);
    processor.insertModuleAt (0, "Delay");
    setRaw (processor, "LFO1_RATE", 5.0f);
    showForgeFrames (processor, 0.3f);
    processor.installMutatedWavetable (2, constantFrames (8));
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
    EXPECT_GT (processor.getDelayTelemetryWriteCount(), 100u);
    EXPECT_GT (processor.getVisualizerTelemetry (1).level, 0.0f);
}
