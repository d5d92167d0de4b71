/*
 * Exercises an effect rack that keeps two views of its modules: a mirror that edits change at once
 * and a chain that the audio passes walk. While the audio callback is marked as running, edits
 * reach the chain as commands through a ring with a backlog behind it; otherwise they apply
 * directly. A timer on the message thread refills the ring from the backlog and deletes removed
 * modules handed back through a return ring. The thread running the tests plays the message thread
 * and, except where a second thread is started, the audio thread too, so queued edits wait until a
 * block runs, audio stops or messages are pumped.
 */
#include <gtest/gtest.h>

#include "dsp/fx/FXLane.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/ModTargets.h"
#include "dsp/voice/ProcessorParams.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/MessagePump.h"
#include "support/WallClockLimits.h"

#include <atomic>
#include <limits>
#include <thread>

namespace
{
// Records how the rack drives it.
class RecordingModule : public FXModule
{
public:
    // Shared by all racks in the process, so tests take its value at the start and compare against
    // that. It tells a destroyed module from one that has only left the chain.
    static inline int liveInstances = 0;

    RecordingModule() { ++liveInstances; }
    ~RecordingModule() override { --liveInstances; }

    // Counting the calls as well as keeping the rate lets a test tell a module prepared once on
    // insertion from one prepared again.
    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        preparedRate = spec.sampleRate;
        ++prepareCount;
    }

    // Reads the block and writes nothing, so after a pass the buffer still holds what the rack
    // handed over. The non-finite sample test reads the buffer back on that ground.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        const auto& block = context.getInputBlock();
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            for (size_t i = 0; i < block.getNumSamples(); ++i)
                nonFiniteSamplesSeen += std::isfinite (block.getSample ((int) ch, (int) i)) ? 0 : 1;

        // The post-increment makes this true for the first call only; later blocks leave the
        // first-block record untouched.
        if (processCount++ == 0)
        {
            laneAtFirstProcess = lane;
            updatedBeforeFirstProcess = updateCount > 0;
            modulatedBeforeFirstProcess = modulationCount > 0;
        }
    }

    void updateParams (const ProcessorParams& params) override
    {
        // Modules learn their lane only from the selector in the shared params, so this value is
        // right only if the rack set fxLane for this module just before the call.
        lane = FXLane::fromSelector (params.fxLane);
        ++updateCount;
    }

    void applyModulation (const ModTargets&) override
    {
        // Keeps the lane as it stood when modulation first arrived. If modulation came before any
        // parameter update, this would be the initial 0 and not the module's own lane.
        if (modulationCount++ == 0)
            laneAtFirstModulation = lane;
    }

    double preparedRate = 0.0;
    int prepareCount = 0, processCount = 0, updateCount = 0, modulationCount = 0, nonFiniteSamplesSeen = 0;
    int lane = 0;
    // -1 means the call has not happened yet, which stays distinct from lane 0.
    int laneAtFirstModulation = -1, laneAtFirstProcess = -1;
    bool updatedBeforeFirstProcess = false, modulatedBeforeFirstProcess = false;
};

std::unique_ptr<FXModule> makeRecordingModule (const juce::String& type)
{
    // Refuses names outside the rack's type table with a null module, so a misspelt type in a test
    // fails its insert instead of passing unnoticed.
    if (ZuzorudivEngine::typeToEditorTargetIndex (type) < 0)
        return nullptr;

    return std::make_unique<RecordingModule>();
}

RecordingModule* recorded (const ZuzorudivEngine& rack, int position)
{
    // Looks in the mirror, so a module can be inspected before the chain has taken it in. The
    // result is null for a module that is not a RecordingModule, so callers that dereference it
    // need a rack built with makeRecordingModule.
    return dynamic_cast<RecordingModule*> (rack.getMirrorEntry (position).module);
}

// Runs one audio block through the rack's three passes, as the processor does.
struct BlockRunner
{
    // Keeps a reference, so the rack must outlive the runner. The default of 64 samples on two
    // channels matches kSpec; a longer block needs a rack prepared for it.
    explicit BlockRunner (ZuzorudivEngine& r, int numSamples = 64) : rack (r), buffer (2, numSamples)
    {
        // A new juce::AudioBuffer has undefined contents, and stray values could reach the modules
        // as signal.
        buffer.clear();
    }

    // Kept apart from the audio pass so that a test can queue an edit between the two.
    void modulationPass()
    {
        rack.drainCommands();
        rack.applyModulationToChain (targets, params);
    }

    void parameterAndAudioPass()
    {
        rack.updateChainParameters (params);
        rack.processChain (buffer, params, targets);
    }

    void run()
    {
        modulationPass();
        parameterAndAudioPass();
    }

    ZuzorudivEngine& rack;
    ProcessorParams params;
    ModTargets targets;
    juce::AudioBuffer<float> buffer;
};

const juce::dsp::ProcessSpec kSpec { 48000.0, 64, 2 };

// Mirror entry p and chain position p describe the same module, for every position.
void expectMirrorMatchesChain (const ZuzorudivEngine& rack)
{
    // A fatal failure here leaves only this helper, which keeps the loop below from indexing a
    // chain shorter than the mirror; the calling test goes on.
    ASSERT_EQ (rack.getMirrorCount(), rack.getActiveCount());

    for (int p = 0; p < rack.getMirrorCount(); ++p)
    {
        const auto& mirrored = rack.getMirrorEntry (p);
        const auto chained = rack.getChainEntry (p);
        EXPECT_EQ (mirrored.id, chained.id) << "position " << p;
        EXPECT_EQ (mirrored.type, chained.type) << "position " << p;
        // Both sides must hold the same pointer: there is one module object, not a copy for each
        // side.
        EXPECT_EQ (mirrored.module, chained.module) << "position " << p;
        EXPECT_EQ (mirrored.bypass, chained.bypass) << "position " << p;
        EXPECT_EQ (mirrored.lane, chained.lane) << "position " << p;
    }
}

juce::StringArray mirrorIds (const ZuzorudivEngine& rack)
{
    juce::StringArray ids;
    for (int p = 0; p < rack.getMirrorCount(); ++p)
        ids.add (rack.getMirrorEntry (p).id);
    return ids;
}

// Lags behind mirrorIds while edits are queued. The tests call it only when no other thread is
// running the rack's passes, since it reads the list those passes change.
juce::StringArray chainIds (const ZuzorudivEngine& rack)
{
    juce::StringArray ids;
    for (int p = 0; p < rack.getActiveCount(); ++p)
        ids.add (rack.getChainEntry (p).id);
    return ids;
}
} // namespace

TEST (ZuzorudivEngine, IdsShareOneSerialAndOnlyBuiltTypesAreInserted)
{
    ZuzorudivEngine rack;

    EXPECT_EQ (rack.insertModuleAt (0, "Distortion"), "Distortion_0");
    EXPECT_EQ (rack.insertModuleAt (1, "Chorus"), "Chorus_1");
    EXPECT_EQ (rack.insertModuleAt (2, "Chorus"), "Chorus_2");

    // Types of later modules, names in other letter case and "Unknown" build nothing.
    for (const auto* type : { "Unknown", "chorus", "", "EQ ", "dynamics", "prism" })
        EXPECT_TRUE (rack.insertModuleAt (0, type).isEmpty()) << type;

    EXPECT_EQ (mirrorIds (rack), juce::StringArray ({ "Distortion_0", "Chorus_1", "Chorus_2" }));
    // The six refused inserts above used up no number: three modules took 0 to 2, so this one gets
    // 3. The serial runs across types, not per type.
    EXPECT_EQ (rack.insertModuleAt (3, "Phaser"), "Phaser_3");
    EXPECT_EQ (rack.insertModuleAt (4, "EQ"), "EQ_4");
    EXPECT_EQ (rack.insertModuleAt (5, "Delay"), "Delay_5");
    EXPECT_EQ (rack.insertModuleAt (6, "Reverb"), "Reverb_6");
    EXPECT_EQ (rack.insertModuleAt (7, "Parallax"), "Parallax_7");
    expectMirrorMatchesChain (rack);
}

// A rebuilt chain keeps its stored ids; an id of another form or one the chain has already
// gets the next number, which always follows the highest id kept.
TEST (ZuzorudivEngine, APreferredIdOfTheTypesFormIsKeptOnce)
{
    struct Case
    {
        const char *type, *preferred, *id;
    };
    // The rows build on each other in one rack. Keeping Chorus_7 moves the next number to 8, the
    // repeat takes 8, and the three unusable Delay ids take 9, 10 and 11. Reverb_2 is free and
    // kept without moving the counter, so the Phaser gets 12. Reordering rows changes the expected
    // ids.
    const Case cases[] = {
        {"Chorus", "Chorus_7", "Chorus_7"},
        {"Chorus", "Chorus_7", "Chorus_8"}, // taken
        {"Delay", "Chorus_3", "Delay_9"},   // another type's form
        {"Delay", "Delay_", "Delay_10"},    // no number
        {"Delay", "Delay_x1", "Delay_11"},
        {"Reverb", "Reverb_2", "Reverb_2"}, // below the counter: kept, the counter stays
        {"Phaser", "", "Phaser_12"},
    };
    ZuzorudivEngine rack;
    for (const auto& c : cases)
        EXPECT_EQ (rack.insertModuleAtWithLane (rack.getMirrorCount(), c.type, -1, c.preferred), c.id) << c.preferred;
    expectMirrorMatchesChain (rack);
}

TEST (ZuzorudivEngine, EditorIndicesFollowTheTypeTable)
{
    // The order is the contract: a type's place in this list is its editor index, and the tests
    // pass such an index to setEditorTargetIndex.
    const juce::StringArray types { "Distortion", "EQ", "Delay", "Reverb", "Chorus", "Phaser",
                                    "Parallax", "Rerarera", "Prism", "Dynamics", "OrluneEQ" };
    for (int i = 0; i < types.size(); ++i)
        EXPECT_EQ (ZuzorudivEngine::typeToEditorTargetIndex (types[i]), i);

    EXPECT_EQ (ZuzorudivEngine::typeToEditorTargetIndex ("Unknown"), -1);
    EXPECT_EQ (ZuzorudivEngine::typeToEditorTargetIndex ("eq"), -1);
}

TEST (ZuzorudivEngine, LaneChoice)
{
    struct Case
    {
        std::vector<int> lanesInUse;
        int requested;
        int expected;
    };

    // A requested lane is used if it is in range and free; otherwise the lowest free lane is
    // taken. With 0, 1 and 3 in use, a request for 1 (taken), 9 (out of range) or -1 (no wish)
    // gives 2, while 6 is granted. With 0 to 6 in use only 7 is left.
    const std::vector<Case> cases {
        { {}, -1, 0 },
        { {}, 5, 5 },
        { { 0, 1, 3 }, 1, 2 },
        { { 0, 1, 3 }, 6, 6 },
        { { 0, 1, 3 }, 9, 2 },
        { { 0, 1, 3 }, -1, 2 },
        { { 0, 1, 2, 3, 4, 5, 6 }, 0, 7 },
    };

    for (const auto& c : cases)
    {
        ZuzorudivEngine rack (makeRecordingModule);
        // Position 99 is clamped to the end, so modules append in order and the one under test is
        // the last mirror entry. These lanes are free when asked for, so each is granted as given.
        for (auto lane : c.lanesInUse)
            ASSERT_FALSE (rack.insertModuleAtWithLane (99, "EQ", lane).isEmpty());

        const auto id = rack.insertModuleAtWithLane (99, "Phaser", c.requested);
        ASSERT_FALSE (id.isEmpty());
        EXPECT_EQ (rack.getMirrorEntry (rack.getMirrorCount() - 1).lane, c.expected) << "requested " << c.requested;
        expectMirrorMatchesChain (rack);
    }
}

TEST (ZuzorudivEngine, PositionsAreClampedAndAFullRackRefusesInserts)
{
    ZuzorudivEngine rack (makeRecordingModule);
    const auto a = rack.insertModuleAt (0, "EQ");
    const auto b = rack.insertModuleAt (1, "EQ");
    const auto c = rack.insertModuleAt (2, "EQ");

    // With three modules present, 20 becomes position 3 and -4 becomes position 0.
    const auto atEnd = rack.insertModuleAt (20, "Chorus");
    const auto atStart = rack.insertModuleAt (-4, "Chorus");
    EXPECT_EQ (mirrorIds (rack), juce::StringArray (atStart, a, b, c, atEnd));

    while (rack.getMirrorCount() < ZuzorudivEngine::kMaxModules)
        ASSERT_FALSE (rack.insertModuleAt (0, "Phaser").isEmpty());

    // Marking audio as running makes an insert that was wrongly accepted stay in the queue. The
    // mirror would then be longer than the chain, and the comparison below would show it.
    rack.setAudioCallbackRunning (true);
    EXPECT_TRUE (rack.insertModuleAt (0, "Phaser").isEmpty());
    EXPECT_TRUE (rack.insertModuleAtWithLane (0, "Phaser", 3).isEmpty());

    // Nothing was queued: the chain already matches without a drain.
    expectMirrorMatchesChain (rack);
}

TEST (ZuzorudivEngine, EditsTheRingCannotTakeWaitInOrderAndNoneIsDropped)
{
    ZuzorudivEngine rack (makeRecordingModule);
    const auto kept = rack.insertModuleAt (0, "EQ");
    rack.prepareToPlay (kSpec);
    rack.setAudioCallbackRunning (true); // no block is processed until said

    const auto inserted = rack.insertModuleAt (1, "Chorus"); // 1 queued
    ASSERT_FALSE (inserted.isEmpty());
    // The last pass has i = 61, which is odd, so the final command in the ring switches bypass
    // off. That is why the chain shows no bypass after the first block, though the mirror already
    // does.
    for (int i = 0; i < 62; ++i) // 63 queued: the ring is full
        rack.setModuleBypass (inserted, i % 2 == 0);
    ASSERT_EQ (rack.getQueuedCommandCount(), 63);

    // Every kind of edit past the ring waits in the backlog, and the mirror takes it at once.
    rack.setModuleBypass (inserted, true);
    EXPECT_TRUE (rack.getMirrorEntry (1).bypass);
    const auto phaser = rack.insertModuleAt (0, "Phaser");
    EXPECT_EQ (phaser, "Phaser_2");
    rack.removeModule (kept);
    rack.moveModule (0, 1);
    // The mirror goes from kept, inserted to phaser, kept, inserted, then loses kept, and the move
    // swaps the remaining two.
    EXPECT_EQ (mirrorIds (rack), juce::StringArray (inserted, phaser));
    // 63 in the ring plus the four edits above: bypass, insert, remove and move. The count covers
    // ring and backlog together.
    EXPECT_EQ (rack.getQueuedCommandCount(), 67);

    BlockRunner block (rack);
    block.run(); // the ring's 63 edits
    // One block empties the ring but does not reach the backlog, so the chain still has the order
    // from before the Phaser's insert.
    EXPECT_EQ (chainIds (rack), juce::StringArray (kept, inserted));
    EXPECT_FALSE (rack.getChainEntry (1).bypass);

    // The timer feeds the waiting edits into the ring, oldest first.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return rack.getBacklogCount() == 0; },
                                                  (int) (orlune::test::wallClockLimit (2.0) * 1000)));
    // The timer only moved the four edits from backlog to ring; they are still queued until a
    // block applies them.
    EXPECT_EQ (rack.getQueuedCommandCount(), 4);
    block.run();
    EXPECT_EQ (rack.getQueuedCommandCount(), 0);
    expectMirrorMatchesChain (rack);
    EXPECT_TRUE (rack.getChainEntry (0).bypass);

    // Edits still waiting when the audio callback stops are applied then, backlog included.
    for (int i = 0; i < 70; ++i)
        rack.setModuleBypass (phaser, i % 2 == 0);
    // 70 bypasses and this removal make 71 edits, more than the ring holds, so stopping has to
    // empty the backlog as well and keep the order. The removal comes last and must not overtake
    // the earlier edits.
    rack.removeModule (inserted);
    ASSERT_GT (rack.getQueuedCommandCount(), 63);
    rack.setAudioCallbackRunning (false);
    EXPECT_EQ (rack.getQueuedCommandCount(), 0);
    EXPECT_EQ (chainIds (rack), juce::StringArray (phaser));
    expectMirrorMatchesChain (rack);
}

// JUCE's JACK device reports a lost server by stopping the processor from the JACK client's
// thread. The edits still queued then wait for the message thread, the only other consumer of
// the rings and the owner of the backlog, whose timer would otherwise race that thread.
TEST (ZuzorudivEngine, AStopReportedFromAnotherThreadLeavesTheQueuedEditsToTheMessageThread)
{
    ZuzorudivEngine rack (makeRecordingModule);
    const auto kept = rack.insertModuleAt (0, "EQ");
    rack.prepareToPlay (kSpec);
    rack.setAudioCallbackRunning (true);
    const auto chorus = rack.insertModuleAt (1, "Chorus");
    for (int i = 0; i < 70; ++i) // past the ring: the backlog takes the rest
        rack.setModuleBypass (chorus, i % 2 == 0);
    rack.removeModule (kept);
    // One insert, 70 bypasses and one removal give 72 edits, of which 63 fit in the ring and 9
    // wait in the backlog.
    const int queued = rack.getQueuedCommandCount();
    ASSERT_GT (rack.getBacklogCount(), 0);

    std::thread device ([&rack] { rack.setAudioCallbackRunning (false); });
    // Joining first means the checks below see the finished stop call and no thread is left
    // touching the rack.
    device.join();
    EXPECT_EQ (rack.getQueuedCommandCount(), queued) << "the device's thread applied edits";
    EXPECT_EQ (chainIds (rack), juce::StringArray (kept));

    // No block runs any more, so the timer on the message thread has to apply the edits itself.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return rack.getQueuedCommandCount() == 0; },
                                                  (int) (orlune::test::wallClockLimit (2.0) * 1000)));
    EXPECT_EQ (chainIds (rack), juce::StringArray (chorus));
    expectMirrorMatchesChain (rack);
}

TEST (ZuzorudivEngine, MoveGivesTheSameOrderOnBothSides)
{
    // Without audio the edits apply at once; with it they go through the ring. Both routes must
    // give the same order.
    for (const bool audioRunning : { false, true })
    {
        ZuzorudivEngine rack (makeRecordingModule);
        const juce::StringArray ids { rack.insertModuleAt (0, "EQ"), rack.insertModuleAt (1, "EQ"),
                                      rack.insertModuleAt (2, "Chorus"), rack.insertModuleAt (3, "Phaser") };
        rack.prepareToPlay (kSpec);
        rack.setAudioCallbackRunning (audioRunning);

        // The module is taken out before it is put back, so the target is its final position: A B
        // C D becomes B C D A. The three calls after it must change nothing, on either side.
        rack.moveModule (0, 3);
        rack.moveModule (1, 1);  // equal positions
        rack.moveModule (4, 0);  // at the count
        rack.moveModule (-1, 2); // negative
        BlockRunner (rack).run();

        EXPECT_EQ (mirrorIds (rack), juce::StringArray (ids[1], ids[2], ids[3], ids[0]));
        expectMirrorMatchesChain (rack);

        rack.moveModule (3, 0);
        BlockRunner (rack).run();
        EXPECT_EQ (mirrorIds (rack), ids);
        expectMirrorMatchesChain (rack);
    }
}

TEST (ZuzorudivEngine, RemovingTheShownInstanceShowsTheNextOne)
{
    ZuzorudivEngine rack (makeRecordingModule);
    const auto chorus = ZuzorudivEngine::typeToEditorTargetIndex ("Chorus");
    const auto c0 = rack.insertModuleAt (0, "Chorus");
    rack.insertModuleAt (1, "EQ");
    const auto c1 = rack.insertModuleAt (2, "Chorus");
    const auto c2 = rack.insertModuleAt (3, "Chorus");
    // Chain positions differ from instance numbers here: the EQ sits at position 1, so the second
    // Chorus is at position 2. These pointers are only compared, never dereferenced.
    const auto* shownSecond = rack.getMirrorEntry (2).module;
    const auto* third = rack.getMirrorEntry (3).module;

    EXPECT_EQ (rack.getEditorTargetIndex (chorus), 0); // the first instance became the shown one
    EXPECT_EQ (rack.getEditorTargetModuleForType ("Chorus"), rack.getMirrorEntry (0).module);
    EXPECT_EQ (rack.getEditorTargetModuleForType ("Phaser"), nullptr);
    EXPECT_EQ (rack.getEditorTargetModuleForType ("Unknown"), nullptr);

    // Removing an earlier instance keeps showing the same module.
    rack.setEditorTargetIndex (chorus, 1);
    EXPECT_EQ (rack.getEditorTargetModuleForType ("Chorus"), shownSecond);
    rack.removeModule (c0);
    // The index counts instances of one type. With the first Chorus gone, the shown module moves
    // from instance 1 to 0, and the index must follow it.
    EXPECT_EQ (rack.getEditorTargetIndex (chorus), 0);
    EXPECT_EQ (rack.getEditorTargetModuleForType ("Chorus"), shownSecond);

    // Removing the shown instance shows the next one of its type.
    rack.removeModule (c1);
    // The index stays 0 but now means the former third Chorus, which slid into the removed one's
    // place.
    EXPECT_EQ (rack.getEditorTargetIndex (chorus), 0);
    EXPECT_EQ (rack.getEditorTargetModuleForType ("Chorus"), third);

    // Removing the last instance leaves nothing shown.
    rack.removeModule (c2);
    EXPECT_EQ (rack.getEditorTargetIndex (chorus), -1);
    EXPECT_EQ (rack.getEditorTargetModuleForType ("Chorus"), nullptr);

    // Removing an unknown id or opening an editor changes nothing.
    rack.removeModule ("Chorus_77");
    rack.openModuleEditor (mirrorIds (rack)[0]);
    EXPECT_EQ (rack.getMirrorCount(), 1);
    expectMirrorMatchesChain (rack);
}

TEST (ZuzorudivEngine, RemovingTheLastShownInstanceShowsTheNewLastOne)
{
    ZuzorudivEngine rack (makeRecordingModule);
    const auto phaser = ZuzorudivEngine::typeToEditorTargetIndex ("Phaser");
    rack.insertModuleAt (0, "Phaser");
    const auto last = rack.insertModuleAt (1, "Phaser");
    rack.setEditorTargetIndex (phaser, 1);

    rack.removeModule (last);
    // Index 1 would point past the single Phaser left, so it falls back to 0.
    EXPECT_EQ (rack.getEditorTargetIndex (phaser), 0);
}

TEST (ZuzorudivEngine, BypassedModulesAreUpdatedButNotProcessed)
{
    ZuzorudivEngine rack (makeRecordingModule);
    const auto bypassed = rack.insertModuleAtWithLane (0, "EQ", 4);
    rack.insertModuleAtWithLane (1, "EQ", 6);
    rack.setModuleBypass (bypassed, true);
    rack.prepareToPlay (kSpec);
    rack.setAudioCallbackRunning (true);

    BlockRunner block (rack);
    // A value that is no module's lane, so a selector left at 4 or 6 after a pass would be
    // noticed.
    block.params.fxLane = -1;
    for (int i = 0; i < 3; ++i)
        block.run();

    const auto* skipped = recorded (rack, 0);
    const auto* played = recorded (rack, 1);
    EXPECT_EQ (skipped->modulationCount, 3);
    // At least, not exactly, one update per block: the rack is free to update a module more often,
    // while modulation is expected exactly once per block.
    EXPECT_GE (skipped->updateCount, 3);
    EXPECT_EQ (skipped->processCount, 0);
    EXPECT_EQ (skipped->lane, 4);
    EXPECT_EQ (played->processCount, 3);
    EXPECT_EQ (played->lane, 6);
    EXPECT_EQ (block.params.fxLane, -1); // the selector is restored after each pass
    expectMirrorMatchesChain (rack);
}

// The rack reads the synth's non-finite samples as 0 before its first module, also when that
// module is one that does not guard itself.
TEST (ZuzorudivEngine, NoModuleSeesANonFiniteSample)
{
    ZuzorudivEngine rack (makeRecordingModule);
    rack.insertModuleAt (0, "Chorus");
    rack.prepareToPlay (kSpec);
    rack.setAudioCallbackRunning (true);

    BlockRunner block (rack);
    // Even samples go to channel 0 and odd ones to channel 1; the others stay 0 from the
    // constructor. Sample 4 of channel 0 therefore holds 0.25 and shows that the neighbour of a
    // replaced sample is left alone.
    for (int i = 0; i < 64; ++i)
        block.buffer.setSample (i % 2, i, 0.25f);
    block.buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    block.buffer.setSample (1, 40, -std::numeric_limits<float>::infinity());
    block.run();

    EXPECT_EQ (recorded (rack, 0)->processCount, 1);
    EXPECT_EQ (recorded (rack, 0)->nonFiniteSamplesSeen, 0);
    EXPECT_EQ (block.buffer.getSample (0, 3), 0.0f);
    EXPECT_EQ (block.buffer.getSample (1, 40), 0.0f);
    EXPECT_EQ (block.buffer.getSample (0, 4), 0.25f);
}

TEST (ZuzorudivEngine, AModuleUsesItsLaneFromItsFirstBlock)
{
    ZuzorudivEngine rack (makeRecordingModule);
    rack.prepareToPlay (kSpec);
    rack.setAudioCallbackRunning (true);
    BlockRunner block (rack);

    // Queued before the block: joins at the first drain.
    rack.insertModuleAtWithLane (0, "Chorus", 3);
    // Lane 3 differs from the recorder's initial 0, so a modulation call made before the module's
    // parameter update would be caught.
    block.run();
    const auto* early = recorded (rack, 0);
    EXPECT_EQ (early->laneAtFirstModulation, 3);
    EXPECT_EQ (early->laneAtFirstProcess, 3);

    // Queued between the modulation pass and the audio pass: joins at the second drain.
    block.modulationPass();
    // This module has missed the block's modulation pass. The rack has to update and modulate it
    // on joining, or its first audio would run without either.
    rack.insertModuleAtWithLane (1, "Phaser", 5);
    block.parameterAndAudioPass();
    const auto* late = recorded (rack, 1);
    EXPECT_EQ (late->processCount, 1);
    EXPECT_TRUE (late->updatedBeforeFirstProcess);
    EXPECT_TRUE (late->modulatedBeforeFirstProcess);
    EXPECT_EQ (late->laneAtFirstModulation, 5);
    EXPECT_EQ (late->laneAtFirstProcess, 5);
}

TEST (ZuzorudivEngine, ModulesArePreparedWithTheRackSpec)
{
    ZuzorudivEngine rack (makeRecordingModule);
    rack.insertModuleAt (0, "EQ");
    EXPECT_EQ (recorded (rack, 0)->prepareCount, 0); // not prepared before the rack is

    rack.prepareToPlay ({ 48000.0, 256, 2 });
    EXPECT_EQ (recorded (rack, 0)->preparedRate, 48000.0);

    // The rack is prepared by now, so the insert itself must prepare the module, and exactly once.
    rack.insertModuleAt (1, "EQ");
    EXPECT_EQ (recorded (rack, 1)->preparedRate, 48000.0);
    EXPECT_EQ (recorded (rack, 1)->prepareCount, 1);
}

TEST (ZuzorudivEngine, RemovedModulesAreDeletedByTheTimerAfterTheNextBlock)
{
    const auto before = RecordingModule::liveInstances;
    {
        ZuzorudivEngine rack (makeRecordingModule);
        const auto id = rack.insertModuleAt (0, "EQ");
        rack.prepareToPlay (kSpec);
        rack.setAudioCallbackRunning (true);

        // Takes the queued insert out of the ring; until then the timer would still have work and
        // could not go to sleep.
        BlockRunner (rack).run();
        EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return ! rack.isCleanupTimerRunning(); }, 2000))
            << "nothing queued, nothing to destroy: the timer sleeps";

        rack.removeModule (id);
        EXPECT_EQ (rack.getMirrorCount(), 0);
        // Gone from the mirror, but the chain may still use the module until a block applies the
        // removal, so it must not be deleted yet.
        EXPECT_EQ (RecordingModule::liveInstances, before + 1);
        EXPECT_TRUE (rack.isCleanupTimerRunning()) << "the removal woke it";

        BlockRunner (rack).run();
        EXPECT_EQ (RecordingModule::liveInstances, before + 1); // waits in the return ring

        EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return RecordingModule::liveInstances == before; }))
            << "the cleanup timer frees what the return ring holds";
        EXPECT_EQ (RecordingModule::liveInstances, before);
        EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return ! rack.isCleanupTimerRunning(); }, 2000))
            << "and sleeps again";

        // Modules left in slots, in the return ring and in queued commands die with the rack.
        rack.insertModuleAt (0, "EQ");
        rack.insertModuleAt (0, "EQ");
        BlockRunner (rack).run();
        rack.removeModule (mirrorIds (rack)[0]);
        BlockRunner (rack).run();
        rack.insertModuleAt (0, "Phaser");
        // One module is in the chain, one in the return ring and one in a queued insert. No
        // messages were pumped since the removal, so the timer could not have deleted anything.
        EXPECT_EQ (RecordingModule::liveInstances, before + 3);
    }
    EXPECT_EQ (RecordingModule::liveInstances, before);
}

TEST (ZuzorudivEngine, RemovalsWaitWhileTheReturnRingIsFull)
{
    ZuzorudivEngine rack (makeRecordingModule);
    rack.prepareToPlay (kSpec);
    BlockRunner block (rack);

    // With the timer never running, 3 rebuilds of 8 modules retire 24 modules into a ring
    // of 15: the later removals, and everything queued after them, wait.
    rack.setAudioCallbackRunning (true);
    for (int rebuild = 0; rebuild < 3; ++rebuild)
    {
        while (rack.getMirrorCount() > 0)
            rack.removeModule (rack.getMirrorEntry (0).id);
        for (int i = 0; i < ZuzorudivEngine::kMaxModules; ++i)
            ASSERT_FALSE (rack.insertModuleAt (i, "EQ").isEmpty());
        // The first round has nothing to remove and applies 8 inserts. The second hands back 8
        // modules, and the third fills the 7 places left, so its eighth removal and the inserts
        // behind it stay queued.
        block.run();
    }

    EXPECT_NE (chainIds (rack), mirrorIds (rack));
    // Called by hand in place of the timer, this empties the return ring, so the next block can
    // finish the waiting removal and the inserts after it.
    rack.cleanupPendingDeletion();
    block.run();
    rack.cleanupPendingDeletion();
    block.run();
    expectMirrorMatchesChain (rack);
}

// Stopping audio applies everything still queued, even more removals than the return ring
// holds at once, and destroys every removed module.
TEST (ZuzorudivEngine, StoppingAudioDrainsEveryPendingRemoval)
{
    const int modulesBefore = RecordingModule::liveInstances;
    {
        ZuzorudivEngine rack (makeRecordingModule);
        rack.prepareToPlay (kSpec);
        rack.setAudioCallbackRunning (true);

        // No block runs: 8 inserts, then three rebuilds queue 24 removals behind them.
        for (int rebuild = 0; rebuild < 4; ++rebuild)
        {
            while (rack.getMirrorCount() > 0)
                rack.removeModule (rack.getMirrorEntry (0).id);
            for (int i = 0; i < ZuzorudivEngine::kMaxModules; ++i)
                ASSERT_FALSE (rack.insertModuleAt (i, "EQ").isEmpty());
        }
        // All 56 commands (32 inserts and 24 removals) fit in the ring, and no block has run, so
        // the chain is still empty.
        EXPECT_EQ (rack.getActiveCount(), 0);

        // With 24 removals and a return ring of 15, the stop has to empty that ring while it is
        // still applying commands, or it could not finish. No message is pumped afterwards, so the
        // destruction must be complete when this returns.
        rack.setAudioCallbackRunning (false);
        expectMirrorMatchesChain (rack);
        EXPECT_EQ (RecordingModule::liveInstances - modulesBefore, ZuzorudivEngine::kMaxModules)
            << "every removed module is destroyed";
    }
    EXPECT_EQ (RecordingModule::liveInstances, modulesBefore);
}

namespace
{
const juce::StringArray kRebuildTypes { "Distortion", "EQ", "Chorus", "Phaser" };

// Replaces a full chain by another: 8 removes, 8 inserts, 8 bypasses.
void rebuildChain (ZuzorudivEngine& rack, int round)
{
    while (rack.getMirrorCount() > 0)
        rack.removeModule (rack.getMirrorEntry (0).id);

    // Types shift by one place per round, so a module left over from the last round shows up as a
    // wrong type. Lane 7 - i differs from position i, so mixing up the two shows as well. The rack
    // is empty at this point, so the wanted lanes are free.
    for (int i = 0; i < ZuzorudivEngine::kMaxModules; ++i)
        ASSERT_FALSE (rack.insertModuleAtWithLane (i, kRebuildTypes[(i + round) % kRebuildTypes.size()], 7 - i).isEmpty());

    for (int i = 0; i < ZuzorudivEngine::kMaxModules; ++i)
        rack.setModuleBypass (rack.getMirrorEntry (i).id, (i + round) % 3 == 0);
}
} // namespace

TEST (ZuzorudivEngine, RebuildingAFullChainKeepsMirrorAndChainEqual)
{
    ZuzorudivEngine rack;
    rack.prepareToPlay (kSpec);

    // No audio callback: every edit applies at once.
    for (int round = 0; round < 3; ++round)
    {
        rebuildChain (rack, round);
        expectMirrorMatchesChain (rack);
    }

    // With an audio thread running the rack's passes the whole time.
    rack.setAudioCallbackRunning (true);
    // Atomic because both threads use them: the test thread clears the flag and the audio thread
    // counts the blocks.
    std::atomic<bool> keepRunning { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        ProcessorParams params;
        ModTargets targets;
        juce::AudioBuffer<float> buffer (2, (int) kSpec.maximumBlockSize);
        // The fixed seed gives the same input sequence on each run.
        juce::Random random (7);

        while (keepRunning.load())
        {
            // Processing works in place, so without fresh samples the chain would be fed its own
            // output again and again.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);

            rack.drainCommands();
            rack.applyModulationToChain (targets, params);
            rack.updateChainParameters (params);
            rack.processChain (buffer, params, targets);
            blocks.fetch_add (1);
            std::this_thread::yield();
        }
    });

    for (int round = 0; round < 12; ++round)
    {
        // The assertion inside the helper returns from the helper only. A fatal assertion in this
        // test body before the join would destroy a joinable std::thread, which ends the process.
        rebuildChain (rack, round);
        // Each round queues up to 24 edits. Pumping messages lets the timer empty the return ring
        // and move any backlog on while the audio thread keeps running.
        orlune::test::runMessageLoopFor (2 * ZuzorudivEngine::kCleanupIntervalMs);
    }

    // The flag and the join come before the stop below, which applies queued edits on this thread;
    // the audio thread must no longer be draining the same ring.
    keepRunning.store (false);
    audio.join();
    EXPECT_GT (blocks.load(), 0);

    rack.setAudioCallbackRunning (false); // applies whatever is still queued
    expectMirrorMatchesChain (rack);
    EXPECT_EQ (rack.getMirrorCount(), ZuzorudivEngine::kMaxModules);
}

TEST (ZuzorudivEngine, ProcessingAllocatesNothingWhileTheEQIsModulated)
{
    ZuzorudivEngine rack;
    rack.insertModuleAtWithLane (0, "EQ", 1);
    const auto distortion = rack.insertModuleAtWithLane (1, "Distortion", 2);
    rack.insertModuleAtWithLane (2, "Chorus", 3);
    const auto phaser = rack.insertModuleAtWithLane (3, "Phaser", 4);
    rack.prepareToPlay ({ 48000.0, 256, 2 });
    rack.setAudioCallbackRunning (true);

    BlockRunner block (rack, 256);
    auto& lanes = block.params.fxLanes;
    // The array index is the lane given at insertion: 1 for the EQ, 2 for the Distortion, 3 for
    // the Chorus and 4 for the Phaser. A value at another index would not reach the module.
    lanes.eq.lowGain[1] = lanes.eq.midFreq[1] = lanes.eq.midGain[1] = lanes.eq.highGain[1] = 0.5f;
    lanes.eq.midQ[1] = 1.0f;
    lanes.dist.mix[2] = 0.5f;
    lanes.dist.tone[2] = 0.5f;
    lanes.chorus.rate[3] = 1.0f;
    lanes.chorus.centreDelay[3] = 7.0f;
    lanes.chorus.mix[3] = 0.5f;
    lanes.phaser.rate[4] = 1.0f;
    lanes.phaser.centreFreq[4] = 1000.0f;
    lanes.phaser.mix[4] = 0.5f;

    // The block index carries the sine's phase on: block 20 starts at sample 5120, where block 19
    // ended, so the signal has no jump between blocks.
    const auto fill = [&] (int blockIndex)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block.buffer.getNumSamples(); ++i)
                block.buffer.setSample (ch, i, 0.3f * std::sin (0.05f * (float) (blockIndex * 256 + i) + (float) ch));
    };

    // These blocks run before counting starts and apply no edits that matter to the count, so
    // one-time work on first use is not measured.
    for (int i = 0; i < 20; ++i)
    {
        fill (i);
        block.run();
    }

    // Edits made now are applied by the counted blocks; the new module is built here.
    rack.setModuleBypass (distortion, true);
    // The order becomes Distortion, Chorus, Phaser, EQ; after the removal and the insert it is
    // Distortion, new Chorus, old Chorus, EQ. The first counted block applies all four edits.
    rack.moveModule (0, 3);
    rack.removeModule (phaser);
    rack.insertModuleAtWithLane (1, "Chorus", 5);

    {
        // Starts after the edits, because building a module allocates and belongs to the message
        // thread. Inside this scope the removed Phaser must only be handed to the return ring.
        const orlune::test::ScopedAllocationCount allocations;

        for (int i = 0; i < 200; ++i)
        {
            fill (20 + i);
            // Moves the EQ's low, mid and high bands at different speeds, so its settings change
            // from block to block and recalculating them is part of what is counted.
            block.targets.eqLow = 0.8f * std::sin (0.1f * (float) i);
            block.targets.mxEqMidFreq[1] = std::cos (0.07f * (float) i);
            block.targets.mxEqMidQ[1] = 0.5f * std::sin (0.03f * (float) i);
            block.targets.mxEqHigh[1] = -0.6f * std::cos (0.11f * (float) i);
            block.targets.distTone = std::sin (0.13f * (float) i);
            block.run();
        }

        EXPECT_EQ (allocations.count(), 0u);
    }

    expectMirrorMatchesChain (rack);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block.buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (block.buffer.getSample (ch, i)));
}
