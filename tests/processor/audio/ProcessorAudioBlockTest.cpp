#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/SynthVoice.h"
#include "online/PresetPreviewEngine.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/FakePreviewLoads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using orlune::test::render;
using orlune::test::setRaw;
using orlune::test::useAnalogueEngines;

int activeVoices (MirewhelpAudioProcessor& processor)
{
    int n = 0;
    for (int i = 0; i < processor.getSynth().getNumVoices(); ++i)
        n += processor.getSynth().getVoice (i)->isVoiceActive() ? 1 : 0;
    return n;
}

bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (!std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}
} // namespace

// A held A4 for one second on the virtual-analogue engines, struck at the very first sample
// after start-up, plays the default sound's own amplitude envelope, the MSEG with a 50 ms
// release: it sounds on both channels below full scale, and its note-off or all-notes-off
// silences it completely within 150 ms.
TEST (ProcessorAudioBlock, FirstNotePlaysTheMsegAndEnds)
{
    for (const auto& ending : {juce::MidiMessage::noteOff (1, 69), juce::MidiMessage::allNotesOff (1)})
    {
        MirewhelpAudioProcessor processor;
        useAnalogueEngines (processor);
        processor.prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> first (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8)100), 0);
        processor.processBlock (first, midi);
        auto* voice = dynamic_cast<SynthVoice*> (processor.getSynth().getLastStartedVoice());
        ASSERT_NE (voice, nullptr);
        EXPECT_TRUE (voice->usesMseg (0)) << ending.getDescription();

        juce::MidiBuffer events;
        events.addEvent (ending, 48000 - 512);
        const auto out = render (processor, 48000 - 512 + 9600, 512, events);

        ASSERT_TRUE (allFinite (out));
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_GT (out.getRMSLevel (ch, 24000, 4800), 0.05f);
            EXPECT_LT (out.getMagnitude (ch, 0, 47000), 1.0f);
            EXPECT_EQ (out.getMagnitude (ch, 48000 - 512 + 7200, 2400), 0.0f) << ending.getDescription();
        }
        EXPECT_EQ (activeVoices (processor), 0);
    }
}

// The default sound plays the built-in wavetables.
TEST (ProcessorAudioBlock, DefaultWavetableEnginesPlayTheCatalog)
{
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
    const auto out = render (processor, 9600, 512, events);
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (out.getRMSLevel (0, 4800, 4800), 0.01f);
}

// A second note-on of a sounding note on the same channel restarts its voice; the same note
// on another channel takes a second voice; the channel's previous note becomes the glide
// source of its next note.
TEST (ProcessorAudioBlock, NoteAndChannelVoiceRules)
{
    MirewhelpAudioProcessor processor;
    useAnalogueEngines (processor);
    setRaw (processor, "GLIDE_TIME", 50.0f);
    processor.prepareToPlay (48000.0, 256);

    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8)100), 0);
    events.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8)100), 300);
    render (processor, 512, 256, events);
    EXPECT_EQ (activeVoices (processor), 1);

    events.clear();
    events.addEvent (juce::MidiMessage::noteOn (4, 60, (juce::uint8)100), 0);
    render (processor, 256, 256, events);
    EXPECT_EQ (activeVoices (processor), 2);
    auto* onChannel4 = dynamic_cast<SynthVoice*> (processor.getSynth().getLastStartedVoice());
    ASSERT_NE (onChannel4, nullptr);
    EXPECT_EQ (onChannel4->getGlideRate(), 0.0f); // nothing sounded on channel 4 before

    events.clear();
    events.addEvent (juce::MidiMessage::noteOn (3, 67, (juce::uint8)100), 0);
    render (processor, 256, 256, events);
    auto* glided = dynamic_cast<SynthVoice*> (processor.getSynth().getLastStartedVoice());
    ASSERT_NE (glided, nullptr);
    EXPECT_NEAR (glided->getGlideRate(), 7.0f / 0.05f, 0.01f);
}

// The on-screen keyboard's messages arrive at sample 0 of the next block in the order they
// were queued; a block without samples keeps them for the one after.
TEST (ProcessorAudioBlock, KeyboardMessagesArriveAtTheNextBlock)
{
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);

    const juce::MidiMessage queued[] = {juce::MidiMessage::noteOn (1, 60, (juce::uint8)127),
                                        juce::MidiMessage::controllerEvent (1, 1, 90),
                                        juce::MidiMessage::noteOff (1, 60)};
    for (const auto& m : queued)
        processor.enqueueUiMidiMessage (m);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
    EXPECT_TRUE (midi.isEmpty());

    juce::AudioBuffer<float> buffer (2, 128);
    processor.processBlock (buffer, midi);
    std::vector<juce::MidiMessage> arrived;
    for (const auto e : midi)
    {
        EXPECT_EQ (e.samplePosition, 0);
        arrived.push_back (e.getMessage());
    }
    ASSERT_EQ (arrived.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE (arrived[i].getDescription() == queued[i].getDescription()) << i;

    juce::MidiBuffer next;
    processor.processBlock (buffer, next);
    EXPECT_TRUE (next.isEmpty());
}

// A block larger than the prepared size renders in parts of the prepared size, exactly as the
// host would have rendered them itself; prepared for a block size of 0, the engine runs in
// blocks of one sample.
TEST (ProcessorAudioBlock, LargeBlocksAreSplit)
{
    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 10);
    events.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8)100), 200);

    MirewhelpAudioProcessor whole;
    MirewhelpAudioProcessor parts;
    for (auto* p : {&whole, &parts})
    {
        useAnalogueEngines (*p);
        p->prepareToPlay (48000.0, 64);
    }
    const auto big = render (whole, 1024, 256, events);
    const auto small = render (parts, 1024, 64, events);
    EXPECT_GT (big.getRMSLevel (0, 512, 512), 0.01f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1024; ++i)
            ASSERT_EQ (big.getSample (ch, i), small.getSample (ch, i)) << ch << " " << i;

    auto* voice = dynamic_cast<SynthVoice*> (whole.getSynth().getLastStartedVoice());
    ASSERT_NE (voice, nullptr);
    EXPECT_LE (voice->getChunkStates().size(), 4u);
}

// Preparing at 4000 Hz with a block size of 0: the preview gets 8000 Hz, the voices, the
// global LFOs and the rack 4000 Hz, and the voices render blocks of one sample.
TEST (ProcessorAudioBlock, PreparationAtLowRateAndBlockSizeZero)
{
    MirewhelpAudioProcessor processor;
    useAnalogueEngines (processor);
    setRaw (processor, "LFO3_SYNC", 1.0f);
    setRaw (processor, "LFO3_RATE_SYNC", 6.0f); // 1/4 at 120 bpm: 2 Hz
    processor.prepareToPlay (4000.0, 0);

    EXPECT_EQ (processor.getPresetPreviewEngine().sampleRate.load(), 8000.0);
    EXPECT_EQ (processor.getZuzorudivEngine()->getProcessSpec().sampleRate, 4000.0);
    EXPECT_EQ (processor.getZuzorudivEngine()->getProcessSpec().maximumBlockSize, 1u);

    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8)100), 0);
    const auto out = render (processor, 400, 5, events);
    auto* voice = dynamic_cast<SynthVoice*> (processor.getSynth().getLastStartedVoice());
    ASSERT_NE (voice, nullptr);
    EXPECT_EQ (voice->getHostSampleRate(), 4000.0);
    EXPECT_EQ (voice->getRenderSampleRate(), 4000.0);
    EXPECT_EQ (voice->getChunkStates().size(), 1u);
    EXPECT_EQ (voice->getChunkStates().front().length, 1);
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (out.getRMSLevel (0, 200, 200), 0.01f);
    // 400 samples at 4000 Hz are a tenth of a second: 0.2 of a 2 Hz cycle.
    EXPECT_NEAR (processor.getGlobalModulation().getLfoPhase (2), 0.2f, 1.0e-4f);
}

// Parameter changes from the message thread reach the engine's record only with the next
// audio block: the block is its one writer.
TEST (ProcessorAudioBlock, TheRecordChangesOnlyInTheBlock)
{
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    auto* voice = dynamic_cast<SynthVoice*> (processor.getSynth().getVoice (0));
    ASSERT_NE (voice, nullptr);
    const ProcessorParams* record = voice->getParams();
    ASSERT_NE (record, nullptr);

    setRaw (processor, "OSC1_LEVEL", 0.25f);
    processor.requestParameterPush();
    EXPECT_EQ (record->oscillators[0].level, 1.0f);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (record->oscillators[0].level, 0.25f);
}

// After warm-up, 100 blocks with held notes, keyboard messages queued every block and a
// community preview playing allocate nothing, with the arpeggiator off and on (a fast pattern
// with ratchets).
TEST (ProcessorAudioBlock, BlocksAllocateNothing)
{
    for (const bool arpeggiator : {false, true})
    {
        orlune::test::FakePreviewLoads previews;
        previews.length = 48000;
        MirewhelpAudioProcessor processor;
        auto& previewEngine = processor.getPresetPreviewEngine();
        previews.install (previewEngine);
        useAnalogueEngines (processor);
        setRaw (processor, "ARP_ON", arpeggiator ? 1.0f : 0.0f);
        setRaw (processor, "ARP_RATE_SYNC", 15.0f); // 1/32
        setRaw (processor, "ARP_OCTAVES", 3.0f);
        setRaw (processor, "arpStepRatchet_0", 4.0f);
        setRaw (processor, "LFO1_ENVELOPE", 1.0f);
        processor.prepareToPlay (48000.0, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        for (const int note : {48, 55, 60, 64, 67, 72})
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)90), note - 40);
        processor.processBlock (buffer, midi);
        for (int i = 0; i < 20; ++i)
        {
            midi.clear();
            processor.enqueueUiMidiMessage (juce::MidiMessage::noteOn (1, 80 + i % 4, (juce::uint8)127));
            processor.enqueueUiMidiMessage (juce::MidiMessage::noteOff (1, 80 + (i + 2) % 4));
            processor.processBlock (buffer, midi);
        }

        previewEngine.requestPreview ("https://previews.test/a.mp3");
        for (int wait = 0; wait < 5000 && !previewEngine.playing.load(); ++wait)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        ASSERT_TRUE (previewEngine.playing.load());

        const auto keyOn = juce::MidiMessage::noteOn (1, 84, (juce::uint8)127);
        const auto keyOff = juce::MidiMessage::noteOff (1, 84);
        orlune::test::ScopedAllocationCount allocations;
        for (int i = 0; i < 100; ++i)
        {
            midi.clear();
            processor.enqueueUiMidiMessage (i % 2 == 0 ? keyOn : keyOff);
            processor.processBlock (buffer, midi);
        }
        EXPECT_EQ (allocations.count(), 0u) << "arpeggiator " << arpeggiator;
        EXPECT_GE (activeVoices (processor), arpeggiator ? 1 : 6);
        EXPECT_TRUE (previewEngine.playing.load()) << "the preview played through the blocks";
    }
}

// With the arpeggiator on, held keys play as a pattern (C3 and E3 "Up" over two octaves);
// switching it off releases the sounding notes with their tails in the same block.
TEST (ProcessorAudioBlock, ArpeggiatorPlaysTheHeldKeys)
{
    MirewhelpAudioProcessor processor;
    useAnalogueEngines (processor);
    setRaw (processor, "ARP_ON", 1.0f);
    setRaw (processor, "ARP_OCTAVES", 2.0f);
    setRaw (processor, "ARP_RATE_SYNC", 12.0f); // 1/16: 6000 samples at 120 bpm
    processor.prepareToPlay (48000.0, 500);

    juce::AudioBuffer<float> buffer (2, 500);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8)100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 52, (juce::uint8)100), 0);
    std::vector<int> started;
    for (int block = 0; block <= 60; ++block)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
        if (block % 12 == 0) // one block per step
            if (auto* voice = processor.getSynth().getLastStartedVoice())
                started.push_back (voice->getCurrentlyPlayingNote());
    }
    EXPECT_EQ (started, (std::vector<int>{48, 52, 60, 64, 48, 52}));
    EXPECT_EQ (processor.getCurrentArpStep(), 6);

    setRaw (processor, "ARP_ON", 0.0f); // while the sixth step's note sounds
    processor.processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, 0, 500), 0.0f); // still sounding: released with a tail
    for (int block = 0; block < 20; ++block)
        processor.processBlock (buffer, midi);
    EXPECT_EQ (activeVoices (processor), 0);
}

// Following a playing host, a jump back restarts the pattern at the first sample of the
// jump's block instead of waiting for the old step grid to come round.
TEST (ProcessorAudioBlock, ArpeggiatorRestartsWhenTheHostJumpsBack)
{
    struct PlayingHost : juce::AudioPlayHead
    {
        juce::int64 at = 0;
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (120.0);
            info.setTimeInSamples (at);
            info.setPpqPosition ((double)at / 24000.0);
            return info;
        }
    } host;

    MirewhelpAudioProcessor processor;
    useAnalogueEngines (processor);
    setRaw (processor, "ARP_ON", 1.0f);
    setRaw (processor, "ARP_OCTAVES", 2.0f);
    setRaw (processor, "ARP_RATE_SYNC", 12.0f); // 1/16: 6000 samples at 120 bpm
    processor.setPlayHead (&host);
    processor.prepareToPlay (48000.0, 500);

    juce::AudioBuffer<float> buffer (2, 500);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8)100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 52, (juce::uint8)100), 0);
    for (; host.at < 14000; host.at += 500)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
    }
    auto lastStartedNote = [&] { return processor.getSynth().getLastStartedVoice()->getCurrentlyPlayingNote(); };
    ASSERT_EQ (lastStartedNote(), 60); // the third step

    host.at = 0;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (lastStartedNote(), 48);
    int keysDown = 0;
    for (int i = 0; i < processor.getSynth().getNumVoices(); ++i)
        keysDown += processor.getSynth().getVoice (i)->isKeyDown() ? 1 : 0;
    EXPECT_EQ (keysDown, 1) << "the notes of the old grid were released";
    processor.setPlayHead (nullptr);
}

// While blocks render, another thread plays the on-screen keyboard and replaces the MSEG
// shapes: every keyboard message arrives exactly once, in order.
TEST (ProcessorAudioBlock, KeyboardAndShapesFromAnotherThread)
{
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    constexpr int kMessages = 2000;

    std::atomic<bool> done{false};
    std::thread ui (
        [&]
        {
            using ORLUNE::Envelopes::PointBuffer;
            for (int i = 0; i < kMessages; ++i)
            {
                const int note = 40 + i % 40;
                processor.enqueueUiMidiMessage (i % 2 == 0 ? juce::MidiMessage::noteOn (1, note, (juce::uint8)100)
                                                           : juce::MidiMessage::noteOff (1, note - 1));
                if (i % 100 == 0)
                    processor.envelopeShapes().pointSets().set (
                        i / 100 % 4,
                        PointBuffer::prepare ({{0.0, 0.0, 0.0f}, {0.01, 1.0, 0.0f}, {0.2, 0.5, 0.0f}}, {}));
            }
            done = true;
        });

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    int arrived = 0;
    bool ordered = true;
    auto take = [&]
    {
        midi.clear();
        processor.processBlock (buffer, midi);
        for (const auto e : midi)
        {
            // Message i names key 40 + i % 40: a note-on of that key or a note-off of the one below.
            const auto m = e.getMessage();
            const int key = m.isNoteOn() ? m.getNoteNumber() : m.getNoteNumber() + 1;
            ordered = ordered && key == 40 + arrived % 40 && m.isNoteOn() == (arrived % 2 == 0);
            ++arrived;
        }
    };
    while (!done)
        take();
    ui.join();
    take();
    EXPECT_EQ (arrived, kMessages);
    EXPECT_TRUE (ordered);
}

// The filter MSEG in "LFO Sync" mode runs with the transport. Under a play head like the
// standalone player's, which counts only time, it runs at the last valid tempo, 120 bpm: two
// beats a second, so a cycle of a quarter note (0.5 s) moves on. A host that reports a tempo
// while stopped holds it still.
TEST (ProcessorAudioBlock, SyncedMsegRunsUnderAPlayerPlayHead)
{
    struct CountingHead : juce::AudioPlayHead
    {
        bool stoppedHost = false;
        juce::int64 at = 0;
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setTimeInSamples (at);
            info.setTimeInSeconds ((double)at / 48000.0);
            if (stoppedHost)
                info.setBpm (120.0);
            return info;
        }
    };

    for (const bool stoppedHost : {false, true})
    {
        CountingHead head;
        head.stoppedHost = stoppedHost;
        MirewhelpAudioProcessor processor;
        useAnalogueEngines (processor);
        setRaw (processor, "FILTER_MODE_SWITCH", 1.0f);
        setRaw (processor, "FILTER_MSEG_PLAY_MODE", 2.0f); // LFO Sync
        setRaw (processor, "FILTER_MSEG_RATE_SYNC", 6.0f); // 1/4
        processor.setPlayHead (&head);
        processor.prepareToPlay (48000.0, 480);

        juce::AudioBuffer<float> buffer (2, 480);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);
        for (int block = 0; block < 2; ++block) // the note's first block starts at beat 0
        {
            processor.processBlock (buffer, midi);
            midi.clear();
            head.at += 480;
        }
        auto* voice = dynamic_cast<SynthVoice*> (processor.getSynth().getLastStartedVoice());
        ASSERT_NE (voice, nullptr);
        ASSERT_TRUE (voice->usesMseg (1));
        const auto& mseg = voice->getMseg (1);
        const double beats = mseg.getHostBeats();
        const double position = mseg.getPosition();

        auto renderSeconds = [&] (double seconds)
        {
            for (int block = 0; block < (int)std::lround (seconds * 100.0); ++block)
            {
                processor.processBlock (buffer, midi);
                head.at += 480;
            }
        };
        renderSeconds (0.25);
        const double quarterLater = mseg.getPosition();
        renderSeconds (0.75);

        if (stoppedHost)
        {
            EXPECT_EQ (mseg.getHostBeats(), beats);
            EXPECT_EQ (quarterLater, position);
            EXPECT_EQ (mseg.getPosition(), position);
        }
        else
        {
            EXPECT_NEAR (mseg.getHostBeats() - beats, 2.0, 0.01);
            // A quarter of a second later the position is a quarter of a second on, round the
            // half-second cycle.
            const double moved = std::fmod (quarterLater - position + 1.0, 0.5);
            EXPECT_NEAR (moved, 0.25, 0.01);
        }
        processor.setPlayHead (nullptr);
    }
}

// An LFO in envelope mode restarted once the whole block had been played, so a note at sample
// k of an n-sample block heard it n - k samples late, as late as the host's block was long.
// Routed to the cutoff, with notes at samples 0, 1, 300 and 511, the sound in blocks of 512 is
// the sound in blocks of 16, the arpeggiator off and on (the arpeggiator's own notes restart
// it then). The arpeggiator takes the keys pressed in a block at the block's start, so its
// notes are the same for both block sizes only while they press one key (on four channels).
TEST (ProcessorAudioBlock, EnvelopeLfosRestartAtTheNoteWhateverTheBlockSize)
{
    constexpr int length = 24576;
    constexpr int starts[] = { 0, 1, 300, 511 };
    for (const bool arpeggiator : { false, true })
    {
        SCOPED_TRACE (arpeggiator ? "arpeggiator on" : "arpeggiator off");
        juce::MidiBuffer notes;
        for (int k = 0; k < 4; ++k)
            notes.addEvent (arpeggiator ? juce::MidiMessage::noteOn (1 + k, 60, (juce::uint8)100)
                                        : juce::MidiMessage::noteOn (1, 48 + 7 * k, (juce::uint8)100),
                            starts[k]);
        notes.addEvent (juce::MidiMessage::noteOff (1, arpeggiator ? 60 : 55), 9000);

        std::vector<juce::AudioBuffer<float>> outputs;
        for (const int blockSize : { 512, 16 })
        {
            MirewhelpAudioProcessor processor;
            useAnalogueEngines (processor);
            setRaw (processor, "FILTER1_CUTOFF", 300.0f);
            setRaw (processor, "LFO1_SHAPE", 1.0f); // saw
            setRaw (processor, "LFO1_RATE", 12.0f);
            setRaw (processor, "LFO1_ENVELOPE", 1.0f);
            setRaw (processor, "MOD1_SRC", 1.0f); // LFO1
            setRaw (processor, "MOD1_DST", 8.0f); // Cutoff 1
            setRaw (processor, "MOD1_DEPTH", 0.9f);
            setRaw (processor, "ARP_ON", arpeggiator ? 1.0f : 0.0f);
            setRaw (processor, "ARP_RATE_SYNC", 15.0f); // 1/32: a note every 3000 samples
            processor.prepareToPlay (48000.0, 512);
            outputs.push_back (render (processor, length, blockSize, notes));
        }

        const auto& whole = outputs[0];
        const auto& small = outputs[1];
        float peak = 0.0f, difference = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
            {
                peak = std::max (peak, std::abs (whole.getSample (ch, i)));
                difference = std::max (difference, std::abs (whole.getSample (ch, i) - small.getSample (ch, i)));
            }
        EXPECT_GT (peak, 0.01f);
        EXPECT_LE (difference, peak * 1.0e-5f) << 20.0f * std::log10 (difference / peak) << " dB";
    }
}
