/*
 * Builds lock trees with the shared helpers, runs them through Document::compile and checks what
 * comes out: the diagnostics, the slots of the affected notes and their signatures. The local
 * compile helper gives most checks a fresh Runtime and fresh diagnostics, so results don't leak
 * from one tree to the next. Fixed tables cover refusals and rounding, and hand-built trees cover
 * slot order, partial results, reuse and hashing. A seeded random loop then damages trees and
 * accepts either outcome, provided a refusal carries one error and an accepted runtime keeps its
 * invariants.
 */
#include <gtest/gtest.h>

#include "keyseal/LockTrees.h"

#include "keyseal/Document.h"
#include "keyseal/TargetRegistry.h"

#include <limits>
#include <memory>

using namespace ORLUNE::KeySeal;
using namespace orlune::test::keyseal;

namespace
{
// Keeps the Runtime on the heap, so its address stays the same when the struct is returned or
// moved, and pointers into its notes remain valid as long as the struct lives.
struct Compiled
{
    bool ok = false;
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
    CompileDiagnostics diagnostics;
};

// Returns the runtime on failure as well, because some tests inspect what a refused tree left
// behind. Callers must look at ok before they read the notes as a complete result.
Compiled compile (const juce::ValueTree& root)
{
    Compiled result;
    result.ok = Document::compile (root, *result.runtime, &result.diagnostics);
    return result;
}

// Takes the first count definitions, so the targets are distinct and the duplicate check stays out
// of the way. The value 0.5 lies inside the absolute range, and no nativeIndex is set, so discrete
// targets get theirs from the value. count must not exceed the size of kDefinitions.
juce::ValueTree noteWithLocks (int midi, int count)
{
    auto n = note (midi, {});
    for (int i = 0; i < count; ++i)
        n.appendChild (lock (kDefinitions[(std::size_t) i].persistentId, "abs", 0.5), nullptr);
    return n;
}

// 32-bit FNV-1a: xor first, then multiply, with unsigned wraparound. It is written out here so
// that expected signatures don't depend on the code under test. The single byte 0 leaves the odd
// start value unchanged before the multiplication by an odd prime, so the result is odd and can't
// be mistaken for the signature 0 of an untouched note.
std::uint32_t fnv1a (std::initializer_list<std::uint8_t> bytes)
{
    std::uint32_t hash = 2166136261u;
    for (auto b : bytes)
        hash = (hash ^ b) * 16777619u;
    return hash;
}
} // namespace

TEST (KeySealCompile, AbsentOrEmptyLockTreesCompileToTheEmptyRuntime)
{
    // Two shapes must give the same result: a SOUND root without a KeySeal child, and one whose
    // KeySeal child holds no notes.
    for (const auto& root : { sound(), sound (keySeal ({})) })
    {
        auto c = compile (root);
        EXPECT_TRUE (c.ok);
        EXPECT_TRUE (c.diagnostics.ok);
        EXPECT_TRUE (c.diagnostics.errors.isEmpty());
        expectRuntimeInvariants (*c.runtime);
        for (const auto& n : c.runtime->notes)
        {
            EXPECT_EQ (n.lockCount, 0);
            EXPECT_EQ (n.signature, 0u);
        }
    }
}

// Each row holds one tree and the full text of the error it must give. Some rows also pin down the
// order of checks: a bad value on the unknown target 'X' is an error, although a valid lock on an
// unknown target is merely skipped.
TEST (KeySealCompile, MalformedTreesAreRefusedWithOneExactMessage)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // Fixes the target to a continuous one, so a row using it varies just mode and value.
    const auto fine = [] (const juce::var& mode, const juce::var& value) { return lock ("OSC1_FINE", mode, value); };
    auto valueless = fine ("abs", 0.5);
    // An absent value has its own message, different from the one for a value that is present but
    // invalid, so the property is removed instead of being set to something odd.
    valueless.removeProperty (Ids::value, nullptr);
    auto seventeen = noteWithLocks (60, 17);
    // getChild returns a handle to the shared node, so this edit reaches the lock inside
    // seventeen. If locks were read before they were counted, the message would be about the mode.
    seventeen.getChild (0).setProperty (Ids::mode, "bogus", nullptr); // refused before any lock is read

    // what labels the row in failure output, since the loop below reports the same source position
    // for all of them.
    struct Case
    {
        const char* what;
        juce::ValueTree root;
        const char* message;
    };
    // Several inputs are chosen to slip past a careless check. "4294967296" is 2^32, which becomes
    // 0 when cut to 32 bits and would then match the value 0.0. The duplicate OSC1_FINE locks
    // differ in mode, so the target alone decides what a duplicate is. For the mismatch, SYNC_MODE
    // index 2 of 0..4 stands for 2 / 4 = 0.5, not 0.6.
    const Case cases[] = {
        { "invalid root", juce::ValueTree(), "Key Seal compile: SOUND root is invalid." },
        { "version 2", sound (keySeal ({}, 2)), "Key Seal compile: unsupported schema version 2." },
        { "version 0", sound (keySeal ({}, 0)), "Key Seal compile: unsupported schema version 0." },
        { "version missing", sound (keySeal ({}, juce::var())), "Key Seal compile: unsupported schema version 0." },
        { "foreign child", sound (keySeal ({ juce::ValueTree ("Lock") })), "Key Seal compile: unexpected child under KeySeal." },
        { "note without midi", sound (keySeal ({ juce::ValueTree (Ids::note) })), "Key Seal compile: Note is missing midi property." },
        { "note -1", sound (keySeal ({ note (-1, { fine ("abs", 0.5) }) })), "Key Seal compile: MIDI note out of range: -1." },
        { "note 128", sound (keySeal ({ note ("128", { fine ("abs", 0.5) }) })), "Key Seal compile: MIDI note out of range: 128." },
        { "note NaN", sound (keySeal ({ note (nan, { fine ("abs", 0.5) }) })), "Key Seal compile: MIDI note out of range: -2147483648." },
        { "duplicate note", sound (keySeal ({ note (60, { fine ("abs", 0.5) }), note (60, { fine ("abs", 0.5) }) })), "Key Seal compile: duplicate Note node for MIDI 60." },
        { "empty note", sound (keySeal ({ note (60, {}) })), "Key Seal compile: sparse Note node for MIDI 60 contains no locks." },
        { "17 locks", sound (keySeal ({ seventeen })), "Key Seal compile: MIDI 60 exceeds the 16-lock capacity." },
        { "foreign child in note", sound (keySeal ({ note (60, { juce::ValueTree ("Lck") }) })), "Key Seal compile: unexpected child under Note." },
        { "empty target", sound (keySeal ({ note (60, { lock ("", "abs", 0.5) }) })), "Key Seal compile: lock has empty target ID." },
        { "duplicate target", sound (keySeal ({ note (60, { fine ("abs", 0.5), fine ("rel", 0.5) }) })), "Key Seal compile: duplicate target 'OSC1_FINE' on MIDI 60." },
        { "duplicate unknown target", sound (keySeal ({ note (60, { lock ("X", "abs", 0.5), lock ("X", "abs", 0.5) }) })), "Key Seal compile: duplicate target 'X' on MIDI 60." },
        { "mode in capitals", sound (keySeal ({ note (60, { fine ("ABS", 0.5) }) })), "Key Seal compile: invalid lock mode for target 'OSC1_FINE'." },
        { "unknown mode", sound (keySeal ({ note (60, { fine ("absolute", 0.5) }) })), "Key Seal compile: invalid lock mode for target 'OSC1_FINE'." },
        { "missing value", sound (keySeal ({ note (60, { valueless }) })), "Key Seal compile: lock is missing value for target 'OSC1_FINE'." },
        { "abs above 1", sound (keySeal ({ note (60, { fine ("abs", 1.0000001) }) })), "Key Seal compile: invalid value for target 'OSC1_FINE'." },
        { "abs below 0", sound (keySeal ({ note (60, { fine ("abs", -0.001) }) })), "Key Seal compile: invalid value for target 'OSC1_FINE'." },
        { "rel beyond 1", sound (keySeal ({ note (60, { fine ("rel", 1.5) }) })), "Key Seal compile: invalid value for target 'OSC1_FINE'." },
        { "NaN value", sound (keySeal ({ note (60, { fine ("rel", nan) }) })), "Key Seal compile: invalid value for target 'OSC1_FINE'." },
        { "value text nan", sound (keySeal ({ note (60, { fine ("rel", "nan") }) })), "Key Seal compile: invalid value for target 'OSC1_FINE'." },
        { "huge value", sound (keySeal ({ note (60, { fine ("rel", 1.0e300) }) })), "Key Seal compile: invalid value for target 'OSC1_FINE'." },
        { "invalid value on unknown target", sound (keySeal ({ note (60, { lock ("X", "abs", 2.0) }) })), "Key Seal compile: invalid value for target 'X'." },
        { "relative discrete", sound (keySeal ({ note (60, { lock ("OSC1_WAVE", "rel", 0.5) }) })), "Key Seal compile: mode is not allowed for target 'OSC1_WAVE'." },
        { "index above range", sound (keySeal ({ note (60, { discreteLock ("OSC1_WAVE", 1.0, 4) }) })), "Key Seal compile: invalid nativeIndex for target 'OSC1_WAVE'." },
        { "negative index", sound (keySeal ({ note (60, { discreteLock ("OSC1_WAVE", 0.0, -1) }) })), "Key Seal compile: invalid nativeIndex for target 'OSC1_WAVE'." },
        { "index with plus sign", sound (keySeal ({ note (60, { discreteLock ("OSC1_WAVE", 0.0, "+0") }) })), "Key Seal compile: invalid nativeIndex for target 'OSC1_WAVE'." },
        { "index as double", sound (keySeal ({ note (60, { discreteLock ("OSC1_WAVE", 0.0, 0.0) }) })), "Key Seal compile: invalid nativeIndex for target 'OSC1_WAVE'." },
        { "index overflowing int", sound (keySeal ({ note (60, { discreteLock ("OSC1_WAVE", 0.0, "4294967296") }) })), "Key Seal compile: invalid nativeIndex for target 'OSC1_WAVE'." },
        { "mismatched index", sound (keySeal ({ note (60, { discreteLock ("SYNC_MODE", 0.6, 2) }) })), "Key Seal compile: nativeIndex/value mismatch for target 'SYNC_MODE'." },
    };

    for (const auto& c : cases)
    {
        const auto result = compile (c.root);
        EXPECT_FALSE (result.ok) << c.what;
        EXPECT_FALSE (result.diagnostics.ok) << c.what;
        // Comparing whole arrays also fails when a second error is added, so compilation has to
        // stop at the first one.
        EXPECT_EQ (result.diagnostics.errors, juce::StringArray (c.message)) << c.what;
    }

    // Diagnostics are optional: with a null pointer, a refusal must still come back through the
    // return value.
    Runtime scratch;
    EXPECT_FALSE (Document::compile (sound (keySeal ({}, 2)), scratch, nullptr));
}

TEST (KeySealCompile, CompilesValidLocksIntoSlotsInTreeOrder)
{
    // Sixteen locks fill a note exactly to capacity. MIDI 10 is placed last in the tree to show
    // that notes are stored by MIDI number, not by position.
    auto full = noteWithLocks (10, 16);
    const auto root = sound (keySeal ({
        note (60, {
                      lock ("OSC1_FINE", "rel", 1.0),
                      lock ("UNKNOWN_TARGET", "abs", 0.5),
                      discreteLock ("SYNC_MODE", 0.5, 2),
                      lock ("SUB_WAVE", "abs", 0.75), // no index: 1.5 goes to 2
                      lock ("DELTA_WAVE", "abs", 1.0),
                  }),
        note (61, { lock ("GONE_1", "abs", 0.5), lock ("GONE_2", "rel", -0.5) }),
        full,
    }));

    const auto c = compile (root);
    ASSERT_TRUE (c.ok) << c.diagnostics.errors.joinIntoString (" ");
    expectRuntimeInvariants (*c.runtime);
    // Note 61 counts as compiled even though both of its locks are skipped.
    EXPECT_EQ (c.diagnostics.notesCompiled, 3);
    EXPECT_EQ (c.diagnostics.locksCompiled, 4 + 16);
    // One unknown target on note 60 and two on note 61.
    EXPECT_EQ (c.diagnostics.skippedTargets, 3);

    const auto& n60 = c.runtime->notes[60];
    // The unknown target takes no slot, so the locks after it move up: SYNC_MODE is the third lock
    // in the tree but lands in slot 1.
    ASSERT_EQ (n60.lockCount, 4);
    EXPECT_EQ (n60.locks[0].target, 0);
    EXPECT_EQ (n60.locks[0].mode, LockMode::Relative);
    EXPECT_EQ (n60.locks[0].value, 1.0f);
    EXPECT_EQ (n60.locks[1].target, TargetRegistry::findByPersistentId ("SYNC_MODE")->id);
    EXPECT_EQ (n60.locks[1].nativeIndex, 2);
    // SUB_WAVE has no index in the tree: 0.75 times its highest index 2 is 1.5, a tie that goes to
    // the even 2. DELTA_WAVE at 1.0 gives its highest index, 5.
    EXPECT_EQ (n60.locks[2].nativeIndex, 2);
    EXPECT_EQ (n60.locks[3].nativeIndex, 5);
    // lockFor returns a pointer into the note's own slots, so the addresses can be compared. This
    // works because n60 is a reference; a copy would have slots elsewhere.
    EXPECT_EQ (n60.lockFor (TargetRegistry::findByPersistentId ("SUB_WAVE")->id), &n60.locks[2]);
    EXPECT_EQ (n60.lockFor (1), nullptr);
    // An id with no lock on this note gives nullptr, however large the id is.
    EXPECT_EQ (n60.lockFor (9999), nullptr);

    // Every lock of note 61 was skipped: the note compiles empty and hashes the single byte 0.
    EXPECT_EQ (c.runtime->notes[61].lockCount, 0);
    EXPECT_EQ (c.runtime->notes[61].signature, fnv1a ({ 0 }));
    EXPECT_EQ (c.runtime->notes[10].lockCount, 16);
    // Note 62 is not in the tree and keeps signature 0, unlike note 61, which was present but
    // ended up empty.
    EXPECT_EQ (c.runtime->notes[62].signature, 0u);
    EXPECT_EQ (c.runtime->revision, 0u);
}

// With indices 0..4, index 2 stands for 0.5. A value off by 0.00009 is accepted and one off by
// 0.0002 is refused, so the tolerance lies between them. Without an index, 0.625 * 4 = 2.5 must
// give 2, where rounding halves up would give 3.
TEST (KeySealCompile, DiscreteIndexAndValueAgreeWithinTolerance)
{
    struct Case
    {
        juce::var value;
        // A void index means the nativeIndex property is left out, so the compiler has to derive
        // it from the value.
        juce::var index;
        bool ok;
        int expected;
    };
    // SYNC_MODE has indices 0..4.
    const Case cases[] = {
        { 0.5, 2, true, 2 },
        { 0.50009, 2, true, 2 },
        { 0.5002, 2, false, 0 },
        { 0.6, 2, false, 0 },
        { 0.625, juce::var(), true, 2 }, // 2.5 goes to the even neighbour
        { 0.875, juce::var(), true, 4 }, // 3.5 goes to the even neighbour
        { "0.25", "1", true, 1 },        // strings, as an XML round trip leaves them
    };

    for (const auto& c : cases)
    {
        auto l = lock ("SYNC_MODE", "abs", c.value);
        if (! c.index.isVoid())
            l.setProperty (Ids::nativeIndex, c.index, nullptr);

        const auto result = compile (sound (keySeal ({ note (60, { l }) })));
        EXPECT_EQ (result.ok, c.ok) << c.value.toString() << " / " << c.index.toString();
        // A refused lock must not leave its index behind, so the slot is expected to hold 0 still.
        EXPECT_EQ (result.runtime->notes[60].locks[0].nativeIndex, c.ok ? c.expected : 0) << c.value.toString();
    }
}

// Notes 20 and 21 are valid and note 22 has an absolute value of 7.0. Compilation writes straight
// into the caller's runtime and doesn't roll back, so a caller that ignores the return value would
// see two of the three notes.
TEST (KeySealCompile, AFailureLeavesThePartialRuntimeOfEarlierNotes)
{
    const auto root = sound (keySeal ({
        note (20, { lock ("OSC1_FINE", "abs", 0.5) }),
        note (21, { lock ("OSC1_LEVEL", "abs", 0.5) }),
        note (22, { lock ("OSC1_PW", "abs", 7.0) }),
    }));

    const auto c = compile (root);
    EXPECT_FALSE (c.ok);
    EXPECT_EQ (c.diagnostics.notesCompiled, 2);
    EXPECT_EQ (c.runtime->notes[20].lockCount, 1);
    EXPECT_EQ (c.runtime->notes[21].lockCount, 1);

    // A second compile starts from the empty runtime and reset diagnostics.
    Runtime reused = *c.runtime;
    // Starts from the failed run's state, with its error and a count of 2, so the checks below
    // show that compile clears both outputs itself.
    CompileDiagnostics diagnostics = c.diagnostics;
    // This tree has no locks, so anything still found in reused would come from the earlier run.
    EXPECT_TRUE (Document::compile (sound(), reused, &diagnostics));
    EXPECT_TRUE (diagnostics.ok);
    EXPECT_TRUE (diagnostics.errors.isEmpty());
    EXPECT_EQ (diagnostics.notesCompiled, 0);
    EXPECT_EQ (reused.notes[20].lockCount, 0);
}

TEST (KeySealCompile, SignatureFollowsTheCompiledContentAndSurvivesAnXmlRoundTrip)
{
    const auto root = sound (keySeal ({ note (60, { lock ("OSC1_FINE", "rel", -0.25), discreteLock ("SUB_WAVE", 0.5, 1) }) }));
    const auto direct = compile (root);
    ASSERT_TRUE (direct.ok);

    // Hash by hand: count, then target lo/hi, mode, payload bytes per slot.
    const auto fineBits = std::bit_cast<std::uint32_t> (-0.25f);
    const auto subWave = TargetRegistry::findByPersistentId ("SUB_WAVE")->id;
    // Each slot adds seven bytes, low byte first. The relative lock has mode byte 0 and the float
    // bits as payload: -0.25f is 0xBE800000, hashed as 00 00 80 BE. The discrete lock has mode
    // byte 1 and its index 1 as payload, not its value 0.5. Shifting the bits out by hand keeps
    // the expected hash independent of the machine's byte order.
    const auto expected = fnv1a ({ 2,
                                   0, 0, 0, (std::uint8_t) fineBits, (std::uint8_t) (fineBits >> 8), (std::uint8_t) (fineBits >> 16), (std::uint8_t) (fineBits >> 24),
                                   (std::uint8_t) (subWave & 0xFF), (std::uint8_t) (subWave >> 8), 1, 1, 0, 0, 0 });
    EXPECT_EQ (direct.runtime->notes[60].signature, expected);

    // Host state travels as XML, where every property becomes a string.
    const auto xml = root.createXml();
    const auto reloaded = compile (juce::ValueTree::fromXml (*xml));
    ASSERT_TRUE (reloaded.ok) << reloaded.diagnostics.errors.joinIntoString (" ");
    EXPECT_EQ (reloaded.runtime->notes[60].signature, expected);

    // Assigning a ValueTree shares its nodes, so a deep copy is needed to leave root unchanged.
    auto changed = root.createCopy();
    // Walks from KeySeal to the first note and its first lock, OSC1_FINE, and changes just the
    // payload.
    changed.getChildWithName (Ids::keySeal).getChild (0).getChild (0).setProperty (Ids::value, -0.5, nullptr);
    EXPECT_NE (compile (changed).runtime->notes[60].signature, expected);
}

// Presets are outside input: whatever a tree holds, compilation either refuses it or
// produces a runtime whose every index and value is safe for the audio thread.
TEST (KeySealCompile, RandomlyDamagedTreesNeverYieldAnUnsafeRuntime)
{
    // The fixed seed gives the same trees on each run, so a failing round can be reproduced.
    juce::Random random (0x5eed);
    // Mixes types as well as sizes, since properties may arrive as numbers or text. The 64-bit
    // entry 2^40 has 32 zero low bits and would turn into 0 if it were truncated to int.
    const juce::var oddValues[] = { juce::var(), 0, 1, -1, 2, 127, 128, 246, 247, 0.5, -0.5, 1.0000001,
                                    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                    1.0e300, juce::int64 (1) << 40, "0", "1", "007", "-0", "+1", "1e3", "nan", "",
                                    "rel", "abs", "OSC1_WAVE", "MOD32_GRAIN_DST", true };

    const auto pick = [&] { return oddValues[random.nextInt ((int) std::size (oddValues))]; };
    const juce::Identifier properties[] = { Ids::version, Ids::midi, Ids::target, Ids::mode, Ids::value, Ids::nativeIndex };

    int accepted = 0;
    for (int round = 0; round < 3000; ++round)
    {
        auto ks = keySeal ({});
        for (int n = random.nextInt (4); --n >= 0;)
        {
            // Gives -1 to 128, one step beyond the MIDI range at either end. Repeated notes and
            // notes without locks also turn up by chance.
            auto nn = note (random.nextInt (130) - 1, {});
            for (int l = random.nextInt (5); --l >= 0;)
            {
                const auto& definition = kDefinitions[(std::size_t) random.nextInt (kTargetCount)];
                // Discrete locks start with a matching pair, value 0.0 and index 0, so a tree
                // isn't refused for its locks' values before any damage is done.
                auto ln = definition.isDiscrete ? discreteLock (definition.persistentId, 0.0, 0)
                                                : lock (definition.persistentId, "abs", random.nextDouble());
                nn.appendChild (ln, nullptr);
            }
            ks.appendChild (nn, nullptr);
        }

        // Damage a few properties anywhere in the tree.
        for (int d = random.nextInt (3); --d >= 0;)
        {
            // node is a handle to the same data as ks, so the property set below changes the tree
            // itself.
            auto node = ks;
            // Goes down one level per successful coin toss, so damage can hit KeySeal, a note or a
            // lock. The child count is tested first because nextInt needs a range above zero.
            while (node.getNumChildren() > 0 && random.nextBool())
                node = node.getChild (random.nextInt (node.getNumChildren()));
            node.setProperty (properties[random.nextInt ((int) std::size (properties))], pick(), nullptr);
        }

        const auto root = sound (ks);
        const auto c = compile (root);
        if (c.ok)
        {
            ++accepted;
            expectRuntimeInvariants (*c.runtime);
        }
        else
        {
            EXPECT_EQ (c.diagnostics.errors.size(), 1);
        }

        // Runs for refused trees too: listLocks reads the tree directly and has to cope with input
        // that compile turned away.
        for (int midi = 0; midi < kNoteCount; ++midi)
        {
            for (const auto& info : Document::listLocks (root, midi))
            {
                const auto& definition = kDefinitions[info.targetId];
                // An index written in the tree is listed without a range check here. One worked
                // out from the value must lie within the target's range, even when that value was
                // damaged.
                const bool derived = info.targetKnown && ! info.hasNativeIndex && definition.isDiscrete;
                ASSERT_TRUE (! derived || (info.nativeIndex >= 0 && info.nativeIndex <= definition.maxNativeIndex));
            }
        }

        // A fatal assertion inside a helper returns from that helper alone, so the loop has to ask
        // for itself and stop at the first bad round.
        if (HasFatalFailure())
            return;
    }

    EXPECT_GT (accepted, 100); // the loop exercises the accepting paths too
}
