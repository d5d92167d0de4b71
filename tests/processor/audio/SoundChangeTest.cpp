// A change of the whole sound while notes play, heard as a musician hears it: the processor as the
// app makes it with the factory library beside it, an audio thread rendering 512-frame blocks at
// 48 kHz as a sound card asks for them with 16 notes held (by the keys, the sustain pedal or an
// arpeggiator), and the change made on the message thread meanwhile, by each of the ways the app
// changes the whole sound. The change neither
// bursts over the louder of the two sounds nor clicks, the next notes play the new sound at its
// own level, and the audio thread never touches the heap.
#include "FactoryAudition.h"

#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/MessagePump.h"
#include "support/RealtimeRender.h"
#include "support/TempFolder.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <thread>

namespace
{
namespace factory = orlune::factory;
using Kind = MirewhelpAudioProcessor::StateAuthorityTransactionKind;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
// A chord of 16 notes over four octaves: every voice plays.
const std::vector<int> kChord{36, 40, 43, 47, 48, 52, 55, 59, 60, 64, 67, 71, 72, 76, 79, 83};
constexpr double kHeldSeconds = 0.5;   // the old sound, held, before the change
constexpr double kSilenceSeconds = 0.25; // after the change, before the notes are struck again
constexpr double kStruckSeconds = 0.4; // the new sound, struck afresh
const double kOneDb = std::pow (10.0, 1.0 / 20.0);
constexpr int kReferenceTakes = 4;

const int kWaitMs = (int)(orlune::test::wallClockLimit (60.0) * 1000.0);

// The loudest sample, the largest step from one sample to the next and the RMS of a span.
struct Heard
{
    float peak = 0.0f;
    float step = 0.0f;
    double rms = 0.0;
    double loudestRms = 0.0; // of several takes, where rms is the quietest
    float quietestPeak = 0.0f; // of several takes, where peak is the loudest
};

Heard hear (const juce::AudioBuffer<float>& audio, int from, int to)
{
    Heard heard;
    from = std::max (from, 1);
    to = std::min (to, audio.getNumSamples());
    double sum = 0.0;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const auto* x = audio.getReadPointer (ch);
        for (int i = from; i < to; ++i)
        {
            heard.peak = std::max (heard.peak, std::abs (x[i]));
            heard.step = std::max (heard.step, std::abs (x[i] - x[i - 1]));
            sum += (double)x[i] * x[i];
        }
    }
    heard.rms = to > from ? std::sqrt (sum / ((double)(to - from) * audio.getNumChannels())) : 0.0;
    return heard;
}

double db (double gain)
{
    return 20.0 * std::log10 (std::max (gain, 1.0e-9));
}

juce::File shippedLibrary()
{
    return juce::File (ORLUNE_FACTORY_PRESETS_DIR);
}

// The ways the app replaces the whole sound.
enum class Change
{
    PresetLoad,     // the browser, the header's menu, the performance page
    NextPreset,     // `>`
    LoadIntoSlotB,  // the A/B comparison
    InitializePreset,
    UndoOfLoad,
    RedoOfLoad,
    VelmiraPreview,     // a new sound's candidate, previewed whole
    VelmiraLivePreview, // a change to the current sound, previewed over it
    RestorePrevious,
    Accept,
    UndoOfAccept,
    HostRestore, // a host's thread restores a session
};

std::string nameOf (const ::testing::TestParamInfo<Change>& info)
{
    switch (info.param)
    {
        case Change::PresetLoad: return "PresetLoad";
        case Change::NextPreset: return "NextPreset";
        case Change::LoadIntoSlotB: return "LoadIntoSlotB";
        case Change::InitializePreset: return "InitializePreset";
        case Change::UndoOfLoad: return "UndoOfLoad";
        case Change::RedoOfLoad: return "RedoOfLoad";
        case Change::VelmiraPreview: return "VelmiraPreview";
        case Change::VelmiraLivePreview: return "VelmiraLivePreview";
        case Change::RestorePrevious: return "RestorePrevious";
        case Change::Accept: return "Accept";
        case Change::UndoOfAccept: return "UndoOfAccept";
        case Change::HostRestore: return "HostRestore";
    }
    return "Unknown";
}

// Pairs of factory sounds: the one held, the one that comes. Loud into quiet and quiet into
// loud, pads into plucks and back, Dedav sounds both ways, noise, basses and bells.
struct Pair
{
    const char* held;
    const char* next;
};
const Pair kPairs[] = {
    {"Velvet Pad", "Glass Pluck"},   {"INIT", "Dedav Ascent"},         {"Alien Chatter", "Aurora Dedav"},
    {"Choir Drone", "Funk Clav"},    {"Glass Pluck", "White Noise Riser"}, {"Funk Clav", "Choir Drone"},
    {"Dedav Ascent", "Marimba"},     {"Round Sub", "Dub Chord"},       {"House Chord", "Dedav Neuro"},
    {"Organism", "Tine Piano"},      {"Pulse Arp", "Velvet Pad"},      {"Velvet Pad", "Ratchet Run"},
};

class SoundChangeUnderHeldNotes : public ::testing::TestWithParam<Change>
{
protected:
    static void SetUpTestSuite()
    {
        root = std::make_unique<orlune::test::TempFolder>();
        processor = std::make_unique<MirewhelpAudioProcessor>();
        auto& index = processor->getPresetManager().getIndex();
        index.useLibraryFolders (root->get(), shippedLibrary());
        ASSERT_TRUE (orlune::test::runFullScan (index, kWaitMs));
    }

    static void TearDownTestSuite()
    {
        processor.reset();
        references.clear();
        root.reset();
    }

    static PresetManager& manager() { return processor->getPresetManager(); }

    static const orlune::PresetInfo* find (const juce::String& name)
    {
        for (const auto& entry : manager().getIndex().getEntries())
            if (entry.name == name)
                return &entry;
        return nullptr;
    }

    static void load (const char* name, orlune::ABSlot slot = orlune::ABSlot::A)
    {
        const auto* preset = find (name);
        ASSERT_NE (preset, nullptr) << name;
        juce::String error;
        ASSERT_TRUE (manager().tryLoadPreset (*preset, slot, &error)) << error;
        ASSERT_TRUE (factory::waitForSound (*processor, kWaitMs));
    }

    // The whole sound of a factory preset, as a candidate or a host's session carries it.
    static juce::ValueTree soundOf (const char* name)
    {
        load (name);
        return processor->createCanonicalFullSoundState();
    }

    static juce::MemoryBlock blobOf (const juce::ValueTree& state)
    {
        juce::MemoryBlock blob;
        if (auto xml = state.createXml())
            juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        return blob;
    }

    // Puts the sound held before the change in place (and whatever the change needs before it),
    // offline, and returns what the change does on the message thread.
    static std::function<void()> arrange (Change change, const Pair& pair)
    {
        auto& undo = processor->soundState().undoHistory();
        switch (change)
        {
            case Change::PresetLoad:
                load (pair.held);
                return [next = pair.next] { load (next); };
            case Change::NextPreset:
                load (pair.held);
                return [] { manager().loadNextPreset(); };
            case Change::LoadIntoSlotB:
                load (pair.held);
                return [next = pair.next] { load (next, orlune::ABSlot::B); };
            case Change::InitializePreset:
                load (pair.held);
                return [] { manager().loadInitPreset(); };
            case Change::UndoOfLoad:
                load (pair.next);
                load (pair.held);
                return [&undo] { undo.undo(); };
            case Change::RedoOfLoad:
                load (pair.held);
                load (pair.next);
                undo.undo();
                return [&undo] { undo.redo(); };
            case Change::VelmiraPreview:
            case Change::VelmiraLivePreview:
            {
                const auto candidate = soundOf (pair.next);
                load (pair.held);
                if (change == Change::VelmiraPreview)
                    return [candidate]
                    { EXPECT_TRUE (processor->applyIntentFullCandidateStateOnMessageThread (candidate)); };
                return [candidate] { EXPECT_TRUE (processor->applyIntentCandidateStateOnMessageThread (candidate)); };
            }
            case Change::RestorePrevious:
            case Change::Accept:
            case Change::UndoOfAccept:
            {
                const auto candidate = soundOf (pair.held);
                load (pair.next);
                EXPECT_TRUE (processor->applyIntentFullCandidateStateOnMessageThread (candidate));
                if (change == Change::RestorePrevious)
                    return [] { EXPECT_TRUE (processor->restoreIntentPreviewStateOnMessageThread()); };
                if (change == Change::Accept)
                    return [] { EXPECT_TRUE (processor->acceptIntentPreviewOnMessageThread()); };
                EXPECT_TRUE (processor->acceptIntentPreviewOnMessageThread());
                return [&undo] { undo.undo(); };
            }
            case Change::HostRestore:
            {
                const auto session = blobOf (soundOf (pair.next));
                load (pair.held);
                return [session]
                {
                    std::atomic<bool> done{false};
                    std::thread host ([&]
                                      {
                                          processor->setStateInformation (session.getData(), (int)session.getSize());
                                          done.store (true);
                                      });
                    orlune::test::pumpMessagesUntil ([&] { return done.load(); }, kWaitMs);
                    host.join();
                };
            }
        }
        return {};
    }

    // The sound the processor plays now, struck afresh on a processor of its own: its loudest
    // sample, largest step and level for the chord held `seconds`. As in the
    // app, whose voices have played before, the chord is struck, let go and rung out once first:
    // a voice's very first note starts from its prepared state instead.
    static Heard reference (const juce::MemoryBlock& session, const juce::String& key, double seconds)
    {
        if (const auto found = references.find (key); found != references.end())
            return found->second;

        MirewhelpAudioProcessor processorOfItsOwn;
        auto& own = processorOfItsOwn;
        own.setStateInformation (session.getData(), (int)session.getSize());
        EXPECT_TRUE (factory::waitForSound (own, kWaitMs));
        own.prepareToPlay (kRate, kBlock);
        juce::AudioBuffer<float> block (2, kBlock);
        juce::MidiBuffer midi;
        const auto play = [&] (juce::AudioBuffer<float>* take, int frames, bool strike, bool release)
        {
            for (int start = 0; start < frames; start += kBlock)
            {
                midi.clear();
                for (const auto note : kChord)
                    if (start == 0 && strike)
                        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), 0);
                    else if (start == 0 && release)
                        midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
                own.processBlock (block, midi);
                if (take != nullptr)
                    for (int ch = 0; ch < 2; ++ch)
                        take->copyFrom (ch, start, block, ch, 0, kBlock);
            }
        };
        play (nullptr, (int)(0.2 * kRate), true, false);
        play (nullptr, (int)(2.0 * kRate), false, true);
        // Several takes: the sound's noise, unison phases and free-running LFOs differ from one
        // to the next.
        Heard heardOwn;
        heardOwn.rms = 1.0e9;
        juce::AudioBuffer<float> take (2, (int)(seconds * kRate) / kBlock * kBlock);
        for (int t = 0; t < kReferenceTakes; ++t)
        {
            play (&take, take.getNumSamples(), true, false);
            play (nullptr, (int)(2.0 * kRate), false, true);
            const auto heard = hear (take, 1, take.getNumSamples());
            heardOwn.peak = std::max (heardOwn.peak, heard.peak);
            heardOwn.quietestPeak = t == 0 ? heard.peak : std::min (heardOwn.quietestPeak, heard.peak);
            heardOwn.step = std::max (heardOwn.step, heard.step);
            heardOwn.rms = std::min (heardOwn.rms, heard.rms);
            heardOwn.loudestRms = std::max (heardOwn.loudestRms, heard.rms);
        }
        own.releaseResources();
        return references[key] = heardOwn;
    }

    // Holds the chord over the pair's first sound (by the keys, or with `pedal` by the sustain
    // pedal), makes the change on the message thread while the audio thread renders, lets the
    // chord go, strikes it again, and judges what was heard. Returns how long the change took on
    // the message thread, in milliseconds.
    static double changeUnderTheChord (Change change, const Pair& pair, bool pedal)
    {
        const auto rendersTooLate = []
        {
            ADD_FAILURE() << "the audio thread did not render in time";
            return 0.0;
        };
        const auto run = arrange (change, pair);
        if (!run || ::testing::Test::HasFatalFailure())
        {
            ADD_FAILURE() << "the change could not be arranged";
            return 0.0;
        }
        const auto heldName = manager().getCurrentPresetName();
        // The held sound on its own, for as long as it plays here before its fade can end.
        const auto heldOwn = reference (orlune::test::sessionBlob (*processor),
                                        "held " + juce::String (nameOf ({change, 0})) + heldName,
                                        kHeldSeconds + 0.25);

        processor->prepareToPlay (kRate, kBlock);
        // The take goes on while the message thread makes the change, however long a busy
        // machine lets it take (with 4 s to spare, a load that took longer ran the take out
        // before the chord was struck again, and what followed was heard as silence).
        orlune::test::RealtimeRender audio (
            *processor, kHeldSeconds + kSilenceSeconds + kStruckSeconds + orlune::test::wallClockLimit (30.0), kRate,
            kBlock);
        if (pedal)
            audio.sustain (true);
        audio.strike (kChord);
        audio.start();
        if (pedal)
            audio.release (kChord);
        if (!audio.waitUntilRendered (audio.framesOf (kHeldSeconds), kWaitMs))
            return rendersTooLate();

        const auto changeStart = audio.rendered();
        const auto started = juce::Time::getMillisecondCounterHiRes();
        run();
        const auto changeMs = juce::Time::getMillisecondCounterHiRes() - started;
        EXPECT_TRUE (factory::waitForSound (*processor, kWaitMs));
        const auto changeEnd = audio.rendered();
        // The hands come up from the chord, and strike it again a while later.
        audio.release (kChord);
        if (pedal)
            audio.sustain (false);
        if (!audio.waitUntilRendered (changeEnd + audio.framesOf (kSilenceSeconds), kWaitMs))
            return rendersTooLate();

        const auto struck = audio.rendered();
        if (struck + kBlock + audio.framesOf (kStruckSeconds) > audio.recording().getNumSamples())
        {
            ADD_FAILURE() << "the change outlasted the take";
            return 0.0;
        }
        audio.strike (kChord);
        if (!audio.waitUntilRendered (struck + kBlock + audio.framesOf (kStruckSeconds), kWaitMs))
            return rendersTooLate();
        audio.stop();
        const auto& take = audio.recording();
        // The notes struck again are heard for as long as the sound's own takes, however late the
        // wait for them returned: a sound that swells plays louder the longer it is heard.
        const auto end = (int)std::min (struck + kBlock + audio.framesOf (kStruckSeconds), audio.rendered());

        // Accept keeps the sound that plays: it is its own until the chord is struck again.
        const bool keepsTheSound = change == Change::Accept;
        const auto held = hear (take, 1, keepsTheSound ? (int)struck : (int)changeStart);
        const auto atChange = hear (take, (int)changeStart - kBlock, (int)struck);
        // The notes struck again begin in the block after the request.
        const auto afterwards = hear (take, (int)struck, end);
        const auto now = manager().getCurrentPresetName();
        const auto fresh = reference (orlune::test::sessionBlob (*processor), juce::String (nameOf ({change, 0})) + now,
                                      kStruckSeconds);

        // Each sound's own, here and in takes of its own: a sound with random parts peaks
        // differently from one take to the next.
        const auto louder = std::max ({held.peak, heldOwn.peak, fresh.peak});
        const auto steeper = std::max ({held.step, heldOwn.step, fresh.step});
        juce::String heard;
        heard << heldName << " held: peak " << held.peak << ", step " << held.step << " (on its own "
              << heldOwn.quietestPeak << " to " << heldOwn.peak << ", " << heldOwn.step << "); " << now
              << " struck afresh: peak " << fresh.peak << ", step " << fresh.step << ", rms " << db (fresh.rms)
              << " to " << db (fresh.loudestRms) << " dB; at the change: peak " << atChange.peak << ", step "
              << atChange.step << "; struck again: peak " << afterwards.peak << ", rms " << db (afterwards.rms)
              << " dB over " << juce::roundToInt (1000.0 * (end - struck) / kRate) << " ms (rendered "
              << juce::roundToInt (1000.0 * ((double)audio.rendered() - (double)struck) / kRate) << " ms)";
        SCOPED_TRACE (heard.toStdString());

        // A sound with random parts peaks higher in one take than in the next: as far again as its
        // own takes' peaks differ (Alien Chatter held across a late change peaked 1.52, 1.34 in
        // its own takes).
        const auto peakSpread = [] (const Heard& h) { return h.quietestPeak > 0.0f ? h.peak / h.quietestPeak : 1.0f; };
        EXPECT_LE (atChange.peak, louder * kOneDb * std::max (peakSpread (heldOwn), peakSpread (fresh)));
        EXPECT_LE (atChange.step, 2.0f * steeper);
        EXPECT_LE (afterwards.step, 2.0f * steeper);
        // Accept keeps the sound: the chord let go still rings into the one struck again. An
        // arpeggiated sound's steps fall where its free-running clock puts them, and the steps it
        // plays once the change is written are the new sound's own.
        const bool arpeggiated = processor->getValueTreeState().getRawParameterValue ("ARP_ON")->load() > 0.5f;
        if (!keepsTheSound && !arpeggiated)
        {
            // The notes held across the change ended with its fade: once it is written, nothing
            // sounds until the chord is struck again (a new sound's fresh rack has no tail).
            const auto between = hear (take, (int)changeEnd + 2 * kBlock, (int)struck);
            EXPECT_LT (between.peak, 0.001f) << "the held notes end with the change";
            // At the new sound's own level, as far as takes of a sound with free-running LFOs and
            // random phases can tell: within 3 dB of the span its own takes cover, widened by that
            // span where it is wide. A few takes cover only part of the levels such a sound plays
            // (the live preview over Alien Chatter: -28.4 to -19.4 dB in its own four takes, -32.2
            // to -16.0 dB struck again under the chord).
            const auto spread = db (fresh.loudestRms) - db (fresh.rms);
            EXPECT_GE (db (afterwards.rms), db (fresh.rms) - 3.0 - spread) << "the next notes play the new sound";
            EXPECT_LE (db (afterwards.rms), db (fresh.loudestRms) + 3.0 + spread) << "the next notes play the new sound";
        }
        EXPECT_EQ (audio.nonFiniteSamples(), 0);
        EXPECT_EQ (audio.heapCalls(), 0u);

        // The notes go up before the next pair.
        processor->releaseResources();
        return changeMs;
    }

    static inline std::unique_ptr<orlune::test::TempFolder> root;
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
    static inline std::map<juce::String, Heard> references;
};
} // namespace

// For every pair: the peak from the change on is at most the louder sound's own (1 dB of room),
// the largest step at the change at most twice either sound's own, the notes held across it end
// with it, the chord struck again after it plays the new sound at the new sound's level, and the
// audio thread meets no NaN and makes no heap call. Every other pair holds the chord with the
// sustain pedal, the keys up.
TEST_P (SoundChangeUnderHeldNotes, NeitherBurstsNorClicksAndTheNextNotesPlayTheNewSound)
{
    // Under a sanitizer each pair costs many times more: the first few show its faults.
    const auto pairs = (size_t)orlune::test::roundsForBuild ((int)std::size (kPairs), 3);
    for (size_t index = 0; index < pairs && !HasFatalFailure(); ++index)
    {
        SCOPED_TRACE (juce::String (kPairs[index].held) + " -> " + kPairs[index].next);
        changeUnderTheChord (GetParam(), kPairs[index], index % 2 == 1);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryWholeSoundChange, SoundChangeUnderHeldNotes,
                          ::testing::Values (Change::PresetLoad, Change::NextPreset, Change::LoadIntoSlotB,
                                             Change::InitializePreset, Change::UndoOfLoad, Change::RedoOfLoad,
                                             Change::VelmiraPreview, Change::VelmiraLivePreview,
                                             Change::RestorePrevious, Change::Accept, Change::UndoOfAccept,
                                             Change::HostRestore),
                          nameOf);

namespace
{
// Edits of one value while the chord is held: a knob's move (one gesture), a macro, host
// automation from the host's thread, and the undo and redo of the knob's move.
enum class Edit
{
    Knob,
    Macro,
    HostAutomation,
    UndoOfKnob,
    RedoOfKnob,
};
} // namespace

// An edit of one value is no change of the whole sound: the held chord plays on through it and
// never falls silent, as it would if the edit faded it out and ended its notes.
TEST_F (SoundChangeUnderHeldNotes, AnEditOfOneValuePlaysOnWithoutAFade)
{
    auto& tree = processor->getValueTreeState();
    auto& undo = processor->soundState().undoHistory();
    const auto move = [&tree] (const char* id, float normalised, bool gesture)
    {
        auto* parameter = tree.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        if (gesture)
            parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        if (gesture)
            parameter->endChangeGesture();
    };

    for (const auto edit : {Edit::Knob, Edit::Macro, Edit::HostAutomation, Edit::UndoOfKnob, Edit::RedoOfKnob})
    {
        SCOPED_TRACE ((int)edit);
        load ("Choir Drone");
        if (edit == Edit::UndoOfKnob || edit == Edit::RedoOfKnob)
        {
            move (ParamIDs::FILTER1_CUTOFF, 0.35f, true);
            undo.flushPendingCommit();
            if (edit == Edit::RedoOfKnob)
                undo.undo();
        }

        processor->prepareToPlay (kRate, kBlock);
        orlune::test::RealtimeRender audio (*processor, 3.0, kRate, kBlock);
        audio.strike (kChord);
        audio.start();
        ASSERT_TRUE (audio.waitUntilRendered (audio.framesOf (1.2), kWaitMs));

        const auto editStart = audio.rendered();
        switch (edit)
        {
            case Edit::Knob: move (ParamIDs::FILTER1_CUTOFF, 0.3f, true); break;
            case Edit::Macro: move ("MACRO1", 0.8f, true); break;
            case Edit::HostAutomation:
            {
                std::thread host ([&] { move (ParamIDs::FILTER1_CUTOFF, 0.3f, false); });
                host.join();
                break;
            }
            case Edit::UndoOfKnob: undo.undo(); break;
            case Edit::RedoOfKnob: undo.redo(); break;
        }
        ASSERT_TRUE (audio.waitUntilRendered (editStart + audio.framesOf (0.5), kWaitMs));
        audio.stop();

        // The held drone's quietest 5 ms from the edit on against its level before it.
        const auto& take = audio.recording();
        const auto before = hear (take, (int)audio.framesOf (0.7), (int)editStart);
        double quietest = 1.0e9;
        const int window = (int)audio.framesOf (0.005);
        for (int from = (int)editStart - kBlock; from + window <= (int)audio.rendered(); from += window)
            quietest = std::min (quietest, hear (take, from, from + window).rms);
        EXPECT_GT (db (quietest), db (before.rms) - 20.0) << "the chord fell silent at the edit";
        EXPECT_EQ (audio.heapCalls(), 0u);
        processor->releaseResources();
    }
}

// The sound saved at quit comes back before the first block (the standalone app restores it, then
// starts playing; a host may prepare first and restore before its first block): the first notes
// play at once, neither held back nor faded.
TEST_F (SoundChangeUnderHeldNotes, TheSoundRestoredBeforeTheFirstBlockPlaysItsFirstNotesAtOnce)
{
    load ("Funk Clav");
    const auto saved = orlune::test::sessionBlob (*processor);
    for (const bool preparedFirst : {false, true})
    {
        SCOPED_TRACE (preparedFirst ? "prepared, then restored" : "restored, then prepared");
        MirewhelpAudioProcessor app;
        if (preparedFirst)
            app.prepareToPlay (kRate, kBlock);
        app.setStateInformation (saved.getData(), (int)saved.getSize());
        ASSERT_TRUE (factory::waitForSound (app, kWaitMs));
        if (!preparedFirst)
            app.prepareToPlay (kRate, kBlock);

        orlune::test::RealtimeRender audio (app, 0.5, kRate, kBlock);
        audio.strike (kChord);
        audio.start();
        ASSERT_TRUE (audio.waitUntilRendered (audio.framesOf (0.3), kWaitMs));
        audio.stop();
        // Funk Clav speaks at once: its first 10 ms are already loud.
        EXPECT_GT (hear (audio.recording(), 1, (int)audio.framesOf (0.01)).peak, 0.1f);
        EXPECT_EQ (audio.heapCalls(), 0u);
        app.releaseResources();
    }
}
