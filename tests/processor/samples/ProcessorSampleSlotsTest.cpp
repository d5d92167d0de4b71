/*
 * Drives the processor's sample slots through direct assets, file loads and restored sound states.
 * Results are read in three places: the slot's UI state, the publication that voices take their
 * asset from, and the "SampleAssets" records of the sound state. Loads finish asynchronously, so
 * the tests pump messages until a slot leaves Loading before they judge it. Nodes acquired from a
 * publication count as readers until released, and several tests hold them on purpose to use up
 * the limited retirement entries.
 */
#include "dsp/voice/sampling/SampleFixtures.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/assets/SampleFileFixtures.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using ORLUNE::Sampling::SampleAssetPublication;
using Slot = MirewhelpAudioProcessor::SampleSlotUIState;
using namespace orlune::test;

namespace
{
// The sound with its "SampleAssets" replaced by the given records.
juce::ValueTree withSamples (MirewhelpAudioProcessor& processor, const std::vector<juce::ValueTree>& records)
{
    // Starting from the processor's current sound means that only the sample records differ from
    // what is already loaded.
    auto state = processor.createCanonicalFullSoundState();
    juce::ValueTree assets ("SampleAssets");
    assets.setProperty ("schemaVersion", 1, nullptr);
    // A ValueTree node can have only one parent, so a copy is attached and the caller's record
    // stays free for further use.
    for (const auto& record : records)
        assets.appendChild (record.createCopy(), nullptr);
    // The old child goes first, otherwise the state would carry two "SampleAssets" and a lookup by
    // name would find the old one.
    state.removeChild (state.getChildWithName ("SampleAssets"), nullptr);
    state.appendChild (assets, nullptr);
    return state;
}

// True once the slot has left Loading, whatever the outcome; false when the time limit runs out.
// Error and Missing count as settled too, so callers still have to check the status.
bool settle (MirewhelpAudioProcessor& processor, int osc)
{
    return pumpMessagesUntil ([&] { return processor.getSampleSlotUIState (osc).status != Slot::Loading; }, 60000);
}

// Builds the sound state anew on each call, so it shows what would be saved now. The result is an
// invalid tree when no record belongs to the oscillator, which is how tests detect an absent
// record.
juce::ValueTree savedRecord (MirewhelpAudioProcessor& processor, int osc)
{
    for (const auto& record : processor.createCanonicalFullSoundState().getChildWithName ("SampleAssets"))
        if ((int)record.getProperty ("osc") == osc)
            return record;
    return {};
}

// Publishes 17 assets on the oscillator while a stand-in voice holds each of the first 16:
// all retirement entries are then held. Returns the holds.
std::vector<const SampleAssetPublication::Node*> fillRetirementWithHeldNodes (MirewhelpAudioProcessor& processor, int osc)
{
    std::vector<const SampleAssetPublication::Node*> holds;
    // This first asset gives the loop a current node to acquire on its first pass.
    processor.setSampleAssetForOsc (osc, rampAsset (64, 48000.0), nullptr);
    for (int i = 0; i < SampleAssetPublication::kRetiredCapacity; ++i)
    {
        // The node has to be acquired while it is still current. The next set then retires it with
        // a reader on it, so it cannot be collected. After 16 passes the ramps of 64 to 79 samples
        // are retired and held, and the 80-sample ramp is current. The caller must release the
        // returned nodes.
        holds.push_back (processor.sampleSlots().publication (osc).acquire());
        processor.setSampleAssetForOsc (osc, rampAsset (65 + i, 48000.0), nullptr);
    }
    return holds;
}

// Loads a file into the slot through the loader and waits for the answer.
void loadAndWait (MirewhelpAudioProcessor& processor, int osc, const juce::File& file)
{
    processor.loadSampleForOsc (osc, file);
    // Checked before any message is pumped, so the slot has to show the loading text by the time
    // the load call returns.
    EXPECT_EQ (processor.getSampleSlotUIState (osc).message, "Loading " + file.getFileName());
    ASSERT_TRUE (settle (processor, osc));
    ASSERT_EQ (processor.getSampleSlotUIState (osc).status, Slot::Loaded) << processor.getSampleSlotUIState (osc).message;
}
// "kick.wav" (and "other.wav", other audio) in the folder, kick loaded on oscillator 1: its
// saved record, content hash and cached copy.
struct LoadedKick
{
    // A failed ASSERT in loadAndWait ends only that helper and not the test. Tests that build this
    // object therefore check HasFatalFailure before they use its fields.
    LoadedKick (MirewhelpAudioProcessor& processor, const TempFolder& folder)
    {
        writeWithFormat (folder / "kick.wav", "wav", pcm16Signal (1500), 48000.0);
        writeWithFormat (folder / "other.wav", "wav", pcm16Signal (1700), 48000.0);
        loadAndWait (processor, 1, folder / "kick.wav");
        stored = savedRecord (processor, 1).createCopy();
        hash = stored["contentHash"].toString();
        // The record stores the cache path relative to the sample data root, so the root is put in
        // front to reach the file.
        cacheFile = processor.getSampleDataRootDirectory().getChildFile (stored["cachedRelativePath"].toString());
    }

    juce::ValueTree stored;
    juce::String hash;
    juce::File cacheFile;
};
} // namespace

// A load publishes the asset and records its identity in the sound state; a clear removes
// it; a failing load leaves the playing sample and its record alone.
TEST (ProcessorSampleSlots, LoadFailAndClear)
{
    TempFolder folder;
    writeWithFormat (folder / "pad.wav", "wav", pcm16Signal (2000), 44100.0);
    // Three channels, one more than the loader accepts, make this file a dependable way to fail a
    // load.
    writePcm16Wav (folder / "three.wav", 3, 10, 44100.0, [] (int, int64_t) { return (int16_t)0; });
    MirewhelpAudioProcessor processor;

    loadAndWait (processor, 1, folder / "pad.wav");
    // The same file goes into both slots so that clearing slot 1 can later be seen to leave the
    // record of slot 2.
    loadAndWait (processor, 2, folder / "pad.wav");
    const auto loaded = processor.getSampleSlotUIState (1);
    EXPECT_EQ (loaded.message, "Sample loaded.");
    EXPECT_EQ (loaded.displayName, "pad.wav");
    // The cache folder is named by the content hash, so other audio under the same file name gets
    // another folder.
    EXPECT_EQ (loaded.cachedRelativePath, "Samples/User/" + loaded.contentHash + "/pad.wav");
    EXPECT_TRUE (processor.getSampleDataRootDirectory().getChildFile (loaded.cachedRelativePath).existsAsFile());
    const auto record = savedRecord (processor, 1);
    ASSERT_TRUE (record.isValid());
    EXPECT_EQ (record["contentHash"].toString(), loaded.contentHash);
    EXPECT_EQ ((juce::int64)record["lengthSamples"], 2000);
    // Kept to compare identity later: the failed load must leave this very object published, not
    // an equal one.
    const auto playing = processor.sampleSlots().publication (1).snapshot();
    ASSERT_NE (playing, nullptr);

    processor.loadSampleForOsc (1, folder / "three.wav");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return processor.getSampleSlotUIState (1).status == Slot::Error; }));
    EXPECT_EQ (processor.getSampleSlotUIState (1).message, "ORLUNE V1 accepts mono or stereo samples only.");
    EXPECT_EQ (processor.sampleSlots().publication (1).snapshot(), playing);
    EXPECT_TRUE (savedRecord (processor, 1).isEquivalentTo (record));

    // A load still in flight when the slot is cleared is dropped.
    processor.loadSampleForOsc (1, folder / "pad.wav");
    // No messages have been pumped since the load was requested, so the clear takes effect before
    // any result handled on the message loop.
    processor.clearSampleForOsc (1);
    // A dropped load gives no event to wait for, so the test allows a fixed time in which a late
    // result would show.
    pumpMessagesFor (300);
    EXPECT_EQ (processor.getSampleSlotUIState (1).status, Slot::Empty);
    EXPECT_EQ (processor.sampleSlots().publication (1).snapshot(), nullptr);
    EXPECT_FALSE (savedRecord (processor, 1).isValid());
    EXPECT_TRUE (savedRecord (processor, 2).isValid()) << "the other slot's record stays";

    // Oscillators count from 1 to 2; asking for 3 or 0 still has to give an empty state.
    EXPECT_EQ (processor.getSampleSlotUIState (3).status, Slot::Empty);
    EXPECT_EQ (processor.getSampleSlotUIState (0).revision, 0u);
}

// With 16 retired nodes held by voices, publishing is refused: the slot shows the error, the
// old asset stays current and the descriptor is untouched. Once the holds end, the next slot
// change collects them and publishing works again.
TEST (ProcessorSampleSlots, PublishingIsRefusedWhileRetirementIsSaturated)
{
    MirewhelpAudioProcessor processor;
    auto& publication = processor.sampleSlots().publication (1);
    const auto holds = fillRetirementWithHeldNodes (processor, 1);
    const auto current = publication.snapshot();
    const auto before = processor.getSampleSlotUIState (1);

    // Replacing the current asset would need a seventeenth retirement entry while all 16 belong to
    // held nodes, so the slot has to refuse the new one.
    processor.setSampleAssetForOsc (1, rampAsset (10, 48000.0), nullptr);
    const auto refused = processor.getSampleSlotUIState (1);
    EXPECT_EQ (refused.status, Slot::Error);
    EXPECT_EQ (refused.message, "Sample source retirement capacity is temporarily saturated.");
    // An unchanged revision and length show that the refusal altered the status and message
    // without describing the 10-sample ramp as loaded.
    EXPECT_EQ (refused.revision, before.revision);
    EXPECT_EQ (refused.lengthSamples, before.lengthSamples);
    EXPECT_EQ (publication.snapshot(), current);

    for (const auto* node : holds)
        SampleAssetPublication::release (node);
    // The same call as before now succeeds, since releasing a hold makes its node collectable and
    // this change does the collecting.
    processor.setSampleAssetForOsc (1, rampAsset (10, 48000.0), nullptr);
    EXPECT_EQ (processor.getSampleSlotUIState (1).status, Slot::Loaded);
    EXPECT_EQ (publication.snapshot()->lengthSamples, 10);
    // Zero includes the asset replaced by this last call as well as the 16 that were held.
    EXPECT_EQ (publication.retiredCount(), 0) << "the old nodes went with the slot change";
}

// Note starts that take the published sample allocate and free nothing on the audio thread.
TEST (ProcessorSampleSlots, AssetTakingNoteStartsAllocateNothing)
{
    MirewhelpAudioProcessor processor;
    // Engine type 2 is the sample engine; with another type the voices would not take the
    // published assets.
    setRaw (processor, "OSC1_ENGINE_TYPE", 2.0f);
    setRaw (processor, "OSC2_ENGINE_TYPE", 2.0f);
    processor.setSampleAssetForOsc (1, sineAsset (220.0, 48000, 48000.0), nullptr);
    processor.setSampleAssetForOsc (2, sineAsset (330.0, 48000, 48000.0), nullptr);
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Reserves the event storage up front, so that adding events in the counted part does not grow
    // the buffer and spoil the count.
    midi.ensureSize (4096);
    // Eight blocks, each starting a note, run before counting begins, so allocations made only on
    // first use stay out of the result.
    for (int i = 0; i < 8; ++i)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i, (juce::uint8)100), 0);
        processor.processBlock (buffer, midi);
    }

    float loudest = 0.0f;
    {
        ScopedAllocationCount allocations;
        // Notes run through 48 to 71, and the note-off trails its note-on by four blocks: note 48
        // starts at i = 0 and ends at i = 4, where (4 + 20) % 24 is 0. Starts and releases
        // therefore overlap across blocks.
        for (int i = 0; i < 64; ++i)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + i % 24, (juce::uint8)100), 3);
            midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (i + 20) % 24), 100);
            processor.processBlock (buffer, midi);
            loudest = std::max (loudest, buffer.getMagnitude (0, 256));
        }
        EXPECT_EQ (allocations.count(), 0u);
    }
    // Without this check the zero count could also come from voices that stayed silent and took no
    // asset.
    EXPECT_GT (loudest, 0.01f) << "the voices played the sample";

    const auto* node = processor.sampleSlots().publication (1).acquire();
    ASSERT_NE (node, nullptr);
    // The acquire above accounts for one reader, so a count above 1 needs at least one voice on
    // the same node.
    EXPECT_GT (node->readers.load(), 1) << "sounding voices hold the asset";
    SampleAssetPublication::release (node);
}

// Restore of the sample records: the cached copy first (unchecked), the source file second
// (checked against the stored hash), neither: missing, with the identity kept and written
// back under its oscillator. Records for other oscillators are ignored.
TEST (ProcessorSampleSlots, RestoreFindsTheSampleAgain)
{
    TempFolder folder;
    MirewhelpAudioProcessor processor;
    const LoadedKick kick (processor, folder);
    ASSERT_FALSE (HasFatalFailure());
    const auto& stored = kick.stored;
    const auto& hash = kick.hash;
    const auto& cacheFile = kick.cacheFile;

    // Each variant edits its own copy, so the stored record remains the common starting point for
    // the whole table.
    const auto variant = [&] (std::function<void (juce::ValueTree&)> edit)
    {
        auto record = stored.createCopy();
        edit (record);
        return record;
    };
    // Points the cached path at a folder that does not exist. The original path still names
    // kick.wav unless a case changes it too.
    const auto noCache = [] (juce::ValueTree& r) { r.setProperty ("cachedRelativePath", "Samples/User/gone/kick.wav", nullptr); };

    struct Case
    {
        const char* name;
        juce::ValueTree record;
        Slot::Status status;
        juce::String message;
    };
    // The outcomes follow the search order. With the cached copy gone, kick.wav is accepted
    // because its audio matches the stored hash, other.wav is found but rejected as an Error, and
    // gone.wav gives Missing. In the last case the cached path climbs out of "Samples/User" with
    // ".." parts, and the slot has to end as Missing just as if no file had been found.
    const Case cases[] = {
        {"cached copy", stored, Slot::Loaded, "Sample loaded."},
        {"source with other audio",
         variant ([&] (juce::ValueTree& r) { noCache (r); r.setProperty ("originalPath", (folder / "other.wav").getFullPathName(), nullptr); }),
         Slot::Error, "Located sample does not match the preset sample hash."},
        {"source with the same audio", variant (noCache), Slot::Loaded, "Sample loaded."},
        {"neither file",
         variant ([&] (juce::ValueTree& r) { noCache (r); r.setProperty ("originalPath", (folder / "gone.wav").getFullPathName(), nullptr); }),
         Slot::Missing, "Sample file is missing."},
        {"cache path leaving the cache",
         variant ([&] (juce::ValueTree& r) { r.setProperty ("cachedRelativePath", "Samples/User/../../../../" + folder.get().getChildFile ("other.wav").getFullPathName().substring (1), nullptr); r.setProperty ("originalPath", "", nullptr); }),
         Slot::Missing, "Sample file is missing."},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One processor serves all cases, so each restore also has to replace what the case before
        // it left in the slot.
        ASSERT_TRUE (restore (processor, withSamples (processor, {c.record})));
        ASSERT_TRUE (settle (processor, 1));
        const auto slot = processor.getSampleSlotUIState (1);
        EXPECT_EQ (slot.status, c.status);
        EXPECT_EQ (slot.message, c.message);
        EXPECT_TRUE (slot.hasDescriptor);
        // The hash has to match in all cases, including Error and Missing, so that a later restore
        // can still recognise the sample.
        EXPECT_EQ (slot.contentHash, hash);
        EXPECT_EQ (processor.getSampleSlotUIState (2).status, Slot::Empty);

        auto saved = savedRecord (processor, 1);
        ASSERT_TRUE (saved.isValid()) << "written back under its oscillator";
        if (c.status == Slot::Error)
        {
            EXPECT_TRUE (saved.isEquivalentTo (c.record)) << "kept exactly as restored";
        }
        if (c.status == Slot::Missing)
        {
            EXPECT_TRUE ((bool)saved["missing"]);
            // The path that failed is kept and not blanked, so the next restore can look for the
            // user's file there again.
            EXPECT_EQ (saved["originalPath"], c.record["originalPath"]);
            // The next restore of what was saved still finds the record.
            ASSERT_TRUE (restore (processor, processor.createCanonicalFullSoundState()));
            EXPECT_EQ (processor.getSampleSlotUIState (1).status, Slot::Missing);
            EXPECT_TRUE (savedRecord (processor, 1).isValid());
        }
    }
    EXPECT_TRUE (cacheFile.existsAsFile());

    // Records of no oscillator are ignored; a state without records leaves both slots empty.
    for (const juce::var& osc : {juce::var (0), juce::var (3), juce::var()})
    {
        // 0 and 3 lie just outside the two oscillators, and the void value stands for a record
        // with no "osc" property at all.
        auto record = stored.createCopy();
        if (osc.isVoid())
            record.removeProperty ("osc", nullptr);
        else
            record.setProperty ("osc", osc, nullptr);
        ASSERT_TRUE (restore (processor, withSamples (processor, {record})));
        // An ignored record produces no event, so a short fixed wait gives a load started by
        // mistake time to show in the slot.
        pumpMessagesFor (50);
        EXPECT_EQ (processor.getSampleSlotUIState (1).status, Slot::Empty) << osc.toString();
        EXPECT_EQ (processor.getSampleSlotUIState (2).status, Slot::Empty) << osc.toString();
    }
}

// The record is rewritten whole: one "SampleAssets", the last child of the live state (a
// saved copy keeps the FX module states last).
TEST (ProcessorSampleSlots, WritingTwiceLeavesOneRecordAsTheLastChild)
{
    MirewhelpAudioProcessor processor;
    processor.setSampleAssetForOsc (2, rampAsset (32, 48000.0), nullptr);
    processor.commitSampleAssetStateToAPVTS();
    // Another child after the record means the second commit has to move "SampleAssets" to the
    // end; updating it in place would fail the last check.
    processor.getValueTreeState().state.appendChild (juce::ValueTree ("Later"), nullptr);
    processor.commitSampleAssetStateToAPVTS();

    for (const auto& state : {processor.getValueTreeState().state, processor.createCanonicalFullSoundState()})
    {
        int count = 0;
        for (const auto& child : state)
            count += child.hasType ("SampleAssets") ? 1 : 0;
        EXPECT_EQ (count, 1);
        const auto assets = state.getChildWithName ("SampleAssets");
        EXPECT_EQ ((int)assets["schemaVersion"], 1);
        ASSERT_EQ (assets.getNumChildren(), 1);
        // Only oscillator 2 holds a sample, so the single record also shows that the empty slot
        // writes none.
        EXPECT_EQ ((int)assets.getChild (0)["osc"], 2);
    }
    const auto& live = processor.getValueTreeState().state;
    EXPECT_TRUE (live.getChild (live.getNumChildren() - 1).hasType ("SampleAssets"));
}

// A restore whose sample withdrawal fails changes nothing: both oscillators keep playing.
TEST (ProcessorSampleSlots, FailedWithdrawalKeepsBothSamplesPlaying)
{
    MirewhelpAudioProcessor processor;
    processor.setSampleAssetForOsc (1, rampAsset (40, 48000.0), nullptr);
    auto& second = processor.sampleSlots().publication (2);
    // Oscillator 2 now has its 16 retirement entries taken by held nodes, so its current asset
    // cannot be retired and the withdrawal must fail.
    auto holds = fillRetirementWithHeldNodes (processor, 2);
    holds.push_back (second.acquire()); // the current one, held too
    const auto first = processor.sampleSlots().publication (1).snapshot();
    const auto current = second.snapshot();
    const auto state = processor.createCanonicalFullSoundState();

    EXPECT_FALSE (restore (processor, state));
    EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().message,
               "Sample publication could not be cleared for canonical restore.");
    // Oscillator 1 has free entries and could be withdrawn alone. Its asset is still published, so
    // a failure on one oscillator must not leave the other silent.
    EXPECT_EQ (processor.sampleSlots().publication (1).snapshot(), first);
    EXPECT_EQ (second.snapshot(), current);
    EXPECT_EQ (processor.getSampleSlotUIState (1).status, Slot::Loaded);
    EXPECT_EQ (processor.getSampleSlotUIState (2).status, Slot::Loaded);
    EXPECT_TRUE (savedRecord (processor, 1).isValid());

    for (const auto* node : holds)
        SampleAssetPublication::release (node);
    // The same state restores once the holds are gone, so the failed attempt leaves nothing behind
    // that blocks a later one.
    EXPECT_TRUE (restore (processor, state));
}

// A cached copy that is cut short or unreadable gives way to the user's file: the stored hash
// stays, the file plays when it holds the stored audio (and becomes the cached copy again),
// and the slot reads missing, its identity kept, when it does not. A whole copy is never
// hash-checked, and its own hash never replaces the stored one.
TEST (ProcessorSampleSlots, DamagedCachedCopyFallsBackToTheOriginalFile)
{
    TempFolder folder;
    MirewhelpAudioProcessor processor;
    const LoadedKick kick (processor, folder);
    ASSERT_FALSE (HasFatalFailure());
    const auto& stored = kick.stored;
    const auto& hash = kick.hash;
    const auto& cacheFile = kick.cacheFile;
    // The intact bytes serve twice: the damage functions build from them, and a rebuilt cache file
    // is compared with them.
    juce::MemoryBlock wholeCopy;
    ASSERT_TRUE (cacheFile.loadFileAsData (wholeCopy));

    const auto cutShort = [&] { cacheFile.replaceWithData (wholeCopy.getData(), wholeCopy.getSize() - 1000); };
    const auto unreadable = [&] { cacheFile.replaceWithText ("not a sample"); };
    // Makes a readable file with different audio. The first 44 bytes, the size of a plain PCM WAV
    // header, are kept, and from there one byte in four is changed. XOR with a nonzero value
    // alters each byte it touches, and the file size stays the same.
    const auto otherAudio = [&]
    {
        auto bytes = wholeCopy;
        for (size_t i = 44; i < bytes.getSize(); i += 4)
            bytes[i] = (char)(bytes[i] ^ 0x5a);
        cacheFile.replaceWithData (bytes.getData(), bytes.getSize());
    };
    const auto notFound = "Sample file is missing: the cached copy is damaged and the original file was not found.";
    const auto notTheSample = "Sample file is missing: the cached copy is damaged and the original file does not "
                              "hold the sample.";

    // "original" names a file in the temporary folder, and copyMadeAgain tells whether the cached
    // file must be rebuilt to its first bytes.
    struct Case
    {
        const char* name;
        std::function<void()> damage;
        const char* original;
        Slot::Status status;
        juce::String message;
        bool copyMadeAgain;
    };
    // The last row shows the limit of the damage check: the altered copy is complete, so it loads
    // without a hash comparison and kick.wav is not consulted.
    const Case cases[] = {
        {"cut short, original intact", cutShort, "kick.wav", Slot::Loaded, "Sample loaded.", true},
        {"unreadable, original intact", unreadable, "kick.wav", Slot::Loaded, "Sample loaded.", true},
        {"cut short, original gone", cutShort, "gone.wav", Slot::Missing, notFound, false},
        {"unreadable, original with other audio", unreadable, "other.wav", Slot::Missing, notTheSample, false},
        {"whole copy with other audio", otherAudio, "kick.wav", Slot::Loaded, "Sample loaded.", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The damage functions rewrite the whole cached file, from the intact bytes or from plain
        // text, so a case does not depend on the state the previous one left.
        c.damage();
        auto record = stored.createCopy();
        record.setProperty ("originalPath", (folder / c.original).getFullPathName(), nullptr);
        ASSERT_TRUE (restore (processor, withSamples (processor, {record})));
        ASSERT_TRUE (settle (processor, 1));

        const auto slot = processor.getSampleSlotUIState (1);
        EXPECT_EQ (slot.status, c.status);
        EXPECT_EQ (slot.message, c.message);
        EXPECT_EQ (slot.contentHash, hash);
        const auto saved = savedRecord (processor, 1);
        EXPECT_EQ (saved["contentHash"].toString(), hash);
        EXPECT_EQ (saved["assetId"].toString(), hash);
        EXPECT_EQ ((bool)saved["missing"], c.status == Slot::Missing);
        // The cached path survives a Missing result too, so a copy that is put back later can be
        // found at the same place.
        EXPECT_EQ (saved["cachedRelativePath"], stored["cachedRelativePath"]);
        // A missing sample must leave nothing published, or the asset of the case before would go
        // on sounding under the new state.
        EXPECT_EQ ((processor.sampleSlots().publication (1).snapshot() != nullptr), c.status == Slot::Loaded);
        if (c.copyMadeAgain)
        {
            juce::MemoryBlock copy;
            ASSERT_TRUE (cacheFile.loadFileAsData (copy));
            EXPECT_EQ (copy, wholeCopy) << "the original's audio is cached again";
        }
    }
}
