#include <gtest/gtest.h>

#include "keyseal/TargetRegistry.h"
#include "processor/state/StateTestSupport.h"
#include "support/WallClockLimits.h"

#include <thread>

using namespace orlune::test;

namespace
{
std::uint32_t readLittleEndian32 (const juce::MemoryBlock& blob, size_t offset)
{
    const auto* bytes = static_cast<const std::uint8_t*> (blob.getData()) + offset;
    return (std::uint32_t)bytes[0] | (std::uint32_t)bytes[1] << 8 | (std::uint32_t)bytes[2] << 16 |
           (std::uint32_t)bytes[3] << 24;
}

// Counts every change of the live state except the parameter tree's own timed copying of
// parameter values into it (which runs while a test serves the message loop).
struct LiveTreeEditCounter final : juce::ValueTree::Listener
{
    explicit LiveTreeEditCounter (juce::ValueTree tree)
        : watched (tree)
    {
        watched.addListener (this);
    }
    ~LiveTreeEditCounter() override { watched.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (!(tree.hasType ("PARAM") && property.toString() == "value"))
            ++edits;
    }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { ++edits; }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { ++edits; }

    juce::ValueTree watched;
    std::atomic<int> edits{0};
};
} // namespace

TEST (SessionBlob, IsJuceBinaryXmlOfTheParamsV2TreeStampedWithTheLawVersion)
{
    MirewhelpAudioProcessor processor;
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);

    ASSERT_GT (blob.getSize(), 9u);
    const auto* bytes = static_cast<const std::uint8_t*> (blob.getData());
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ (readLittleEndian32 (blob, 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto state = fromBlob (blob);
    EXPECT_EQ (state.getType().toString(), "PARAMS_V2");
    EXPECT_EQ ((int)state.getProperty ("cutoffEnvLawVersion"), 2);
    EXPECT_TRUE (state.getChildWithName ("MidiLearnMap").isValid()) << "the processor's own manager writes it";
    EXPECT_TRUE (paramChild (state, "FILTER1_CUTOFF").isValid());
}

TEST (SessionBlob, WithAMidiLearnManagerTheLastChildIsTheMapAndCanonicalFormsLeaveItOut)
{
    MirewhelpAudioProcessor processor;
    StubMidiLearn manager;
    processor.soundState().attachMidiLearnParticipant(&manager);

    const auto session = fromBlob (processor.createSessionStateBlobWithoutCoordinator());
    const auto last = session.getChild (session.getNumChildren() - 1);
    EXPECT_EQ (last.getType().toString(), "MidiLearnMap");
    EXPECT_EQ ((int)last.getProperty ("version"), 1);
    EXPECT_EQ (last.getChild (0).getProperty ("channel").toString(), "16");

    EXPECT_FALSE (processor.createCanonicalFullSoundState().getChildWithName ("MidiLearnMap").isValid());
    EXPECT_FALSE (fromBlob (processor.createCanonicalFullSoundBlob()).getChildWithName ("MidiLearnMap").isValid());
}

TEST (SessionBlob, CanonicalBlobsOfAnUnchangedSoundAreByteIdenticalAndFollowChanges)
{
    MirewhelpAudioProcessor processor;
    const auto first = processor.createCanonicalFullSoundBlob();
    EXPECT_EQ (first, processor.createCanonicalFullSoundBlob());
    EXPECT_EQ (processor.captureUndoSnapshot().key, processor.captureUndoSnapshot().key);

    setParam (processor, "FILTER1_CUTOFF", 0.25f);
    EXPECT_NE (first, processor.createCanonicalFullSoundBlob());
}

TEST (SessionBlob, SavingFromAHostThreadLeavesTheLiveTreeAlone)
{
    MirewhelpAudioProcessor processor;
    setParam (processor, "FILTER1_CUTOFF", 0.2f); // a value not yet written into the tree
    LiveTreeEditCounter counter (processor.getValueTreeState().state);

    // The copy is made on the message thread, which the test thread is.
    juce::MemoryBlock fromHost;
    std::atomic<bool> saved{false};
    std::thread host (
        [&]
        {
            processor.getStateInformation (fromHost);
            saved = true;
        });
    EXPECT_TRUE (pumpMessagesUntil ([&] { return saved.load(); }));
    host.join();

    EXPECT_EQ (counter.edits.load(), 0);
    EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("cutoffEnvLawVersion"));
    EXPECT_EQ ((int)fromBlob (fromHost).getProperty ("cutoffEnvLawVersion"), 2);
    EXPECT_EQ ((float)paramChild (fromBlob (fromHost), "FILTER1_CUTOFF").getProperty ("value"),
               processor.getValueTreeState().getRawParameterValue ("FILTER1_CUTOFF")->load())
        << "the save carries the value the parameter holds";
}

TEST (SessionBlob, HostSaveDuringATransactionGetsTheBlobCachedAtBegin)
{
    MirewhelpAudioProcessor processor;
    const auto token =
        processor.beginStateAuthorityTransaction (MirewhelpAudioProcessor::StateAuthorityTransactionKind::PresetLoad);
    ASSERT_TRUE (token.isGranted());
    EXPECT_TRUE (token.holdsRouteGuards);
    const auto atBegin = processor.createSessionStateBlobWithoutCoordinator();

    // The load has changed the sound halfway.
    setParam (processor, "FILTER1_CUTOFF", 0.1f);

    juce::MemoryBlock fromOwner;
    processor.getStateInformation (fromOwner);
    EXPECT_EQ (fromOwner, atBegin);

    // Another thread waits for the transaction and then sees the finished sound.
    std::atomic<bool> saved{false};
    juce::MemoryBlock fromHost;
    std::thread host (
        [&]
        {
            processor.getStateInformation (fromHost);
            saved = true;
        });
    juce::Thread::sleep (50);
    EXPECT_FALSE (saved.load());
    setParam (processor, "FILTER1_CUTOFF", 0.9f);
    processor.finishStateAuthorityTransaction (token);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return saved.load(); }));
    host.join();

    EXPECT_EQ (fromHost, processor.createSessionStateBlobWithoutCoordinator());
    EXPECT_NE (fromHost, atBegin);
}

// A host saving over and over on its own thread while the message thread edits parameters
// and Key Seal locks gets whole sounds: every blob restores as a sound state. Under
// ThreadSanitizer (make test-tsan) this also shows that the live tree is never read by the
// host's thread while the message thread writes it.
TEST (SessionBlob, HostThreadSavesReadAConsistentSoundWhileTheMessageThreadEdits)
{
    MirewhelpAudioProcessor processor;
    const auto* target = ORLUNE::KeySeal::TargetRegistry::findByPersistentId ("OSC1_FINE");
    ASSERT_NE (target, nullptr);

    std::atomic<bool> stop{false}, finished{false};
    std::atomic<int> saves{0};
    std::vector<juce::MemoryBlock> blobs;
    std::thread host (
        [&]
        {
            while (!stop.load())
            {
                juce::MemoryBlock blob;
                processor.getStateInformation (blob);
                blobs.push_back (std::move (blob));
                ++saves;
            }
            finished = true;
        });

    // A fifth of the edits under a sanitizer, where each (a lock edit recompiles the locks, a
    // save waits for this thread) costs many times more; each is still seen from both threads.
    auto& locks = processor.getKeySealController();
    const int edits = orlune::test::roundsForBuild (100, 20);
    for (int edit = 0; edit < 4 * edits && (edit < edits || saves.load() < 20); ++edit)
    {
        setParam (processor, "FILTER1_CUTOFF", (float)(edit % 100) / 100.0f);
        if (edit % 2 == 0)
            locks.setLock (36 + edit % 48, target->id, ORLUNE::KeySeal::LockMode::Relative, 0.25f);
        else
            locks.clearNote (36 + (edit - 1) % 48);
        pumpMessagesFor (1);
    }
    stop = true;
    // The host may be waiting for one last copy from this thread.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return finished.load(); }));
    host.join();

    EXPECT_GE (saves.load(), 20);
    for (const auto& blob : blobs)
    {
        const auto state = fromBlob (blob);
        ASSERT_EQ (state.getType().toString(), "PARAMS_V2");
        EXPECT_TRUE (paramChild (state, "FILTER1_CUTOFF").isValid());
    }
}
