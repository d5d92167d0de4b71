/*
 * Exercises the Document functions that set, remove and list per-note locks inside a sound-state
 * ValueTree. The tests build a root with the helpers from LockTrees.h, edit it through Document,
 * then read the nodes back or compare the whole tree with a copy or a freshly built one. Setters
 * and removals take a numeric target id, whereas the tree stores the persistent text id, so the
 * checks translate between the two. ValueTree objects are handles on shared nodes: a note fetched
 * before an edit shows that edit, and only createCopy gives an independent snapshot.
 */
#include <gtest/gtest.h>

#include "keyseal/LockTrees.h"

#include "keyseal/Document.h"
#include "keyseal/TargetRegistry.h"

#include <limits>

using namespace ORLUNE::KeySeal;
using namespace orlune::test::keyseal;

namespace
{
// Dereferences the lookup result directly, so the id must be one the registry holds. The listing
// test therefore calls this only for rows marked as known.
TargetId idOf (const char* persistentId)
{
    return TargetRegistry::findByPersistentId (persistentId)->id;
}

// Returns a handle on the live node, so properties set through it change root itself. The result
// is invalid once the note has been removed, which the removal test relies on.
juce::ValueTree noteOf (const juce::ValueTree& root, int midi)
{
    return Document::findNoteNode (root.getChildWithName (Ids::keySeal), midi);
}

// Fills a note with 16 continuous locks on targets 0..15.
juce::ValueTree soundWithFullNote (int midi)
{
    auto root = sound();
    // Needs the first 16 registry entries to be continuous, because setLock refuses discrete
    // targets. EXPECT is used because the fatal ASSERT macros cannot appear in a function that
    // returns a value.
    for (TargetId t = 0; t < 16; ++t)
        EXPECT_TRUE (Document::setLock (root, midi, t, LockMode::Absolute, 0.5f, nullptr));
    return root;
}
} // namespace

TEST (KeySealDocument, SetLockCreatesUpdatesInPlaceAndKeepsTheSixteenLockLimit)
{
    auto root = soundWithFullNote (60);
    const auto note = noteOf (root, 60);
    ASSERT_EQ (note.getNumChildren(), 16);
    EXPECT_EQ (root.getChildWithName (Ids::keySeal)[Ids::version], juce::var (1));

    // Updating an existing lock works on a full note and keeps its position.
    ASSERT_TRUE (Document::setLock (root, 60, 3, LockMode::Relative, -1.0f, nullptr));
    // Locks were appended in id order, so child 3 holds target 3. Finding it there after the
    // update shows that it was neither moved nor added again.
    EXPECT_EQ (note.getChild (3)[Ids::target].toString(), kDefinitions[3].persistentId);
    EXPECT_EQ (note.getChild (3)[Ids::mode].toString(), "rel");
    EXPECT_EQ (static_cast<double> (note.getChild (3)[Ids::value]), -1.0);

    // A new target is refused and nothing changes.
    const auto before = root.createCopy();
    juce::String error;
    // Target 20 is not among the stored 0..15, so this request would need a seventeenth lock.
    EXPECT_FALSE (Document::setLock (root, 60, 20, LockMode::Absolute, 0.5f, &error));
    EXPECT_EQ (error, "This note already contains 16 locks.");
    EXPECT_TRUE (root.isEquivalentTo (before));

    // Another note is independent and appended after the first.
    ASSERT_TRUE (Document::setLock (root, 61, 20, LockMode::Absolute, 0.5f, nullptr));
    EXPECT_EQ (root.getChildWithName (Ids::keySeal).getChild (1)[Ids::midi], juce::var (61));
}

// Runs a table of bad requests, each of which must return false, set its exact message and leave
// the tree equal to its snapshot. The values sit just outside the limits, such as notes -1 and 128
// around 0..127.
TEST (KeySealDocument, SettersRefuseInvalidRequestsWithoutTouchingTheTree)
{
    constexpr auto rel = LockMode::Relative;
    constexpr auto abs = LockMode::Absolute;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const auto level = idOf ("OSC1_LEVEL");
    const auto wave = idOf ("OSC1_WAVE");

    struct Case
    {
        const char* what;
        std::function<bool (juce::ValueTree&, juce::String*)> call;
        const char* message;
    };
    // The lambdas capture the ids and the float limits by reference, so the table is usable only
    // within this test body.
    const Case cases[] = {
        { "note -1", [&] (auto& r, auto* e) { return Document::setLock (r, -1, level, abs, 0.5f, e); }, "MIDI note must be 0..127." },
        { "note 128", [&] (auto& r, auto* e) { return Document::setDiscreteLock (r, 128, wave, 1, e); }, "MIDI note must be 0..127." },
        { "abs below 0", [&] (auto& r, auto* e) { return Document::setLock (r, 60, level, abs, -0.0001f, e); }, "Key Seal lock mode/value is invalid." },
        { "abs above 1", [&] (auto& r, auto* e) { return Document::setLock (r, 60, level, abs, 1.0001f, e); }, "Key Seal lock mode/value is invalid." },
        { "rel beyond -1", [&] (auto& r, auto* e) { return Document::setLock (r, 60, level, rel, -1.01f, e); }, "Key Seal lock mode/value is invalid." },
        { "rel NaN", [&] (auto& r, auto* e) { return Document::setLock (r, 60, level, rel, nan, e); }, "Key Seal lock mode/value is invalid." },
        { "abs NaN", [&] (auto& r, auto* e) { return Document::setLock (r, 60, level, abs, nan, e); }, "Key Seal lock mode/value is invalid." },
        { "rel infinity", [&] (auto& r, auto* e) { return Document::setLock (r, 60, level, rel, -inf, e); }, "Key Seal lock mode/value is invalid." },
        { "abs infinity", [&] (auto& r, auto* e) { return Document::setLock (r, 60, level, abs, inf, e); }, "Key Seal lock mode/value is invalid." },
        { "setLock on a discrete target", [&] (auto& r, auto* e) { return Document::setLock (r, 60, wave, abs, 0.0f, e); }, "Key Seal lock mode/value is invalid." },
        { "setDiscreteLock on a continuous target", [&] (auto& r, auto* e) { return Document::setDiscreteLock (r, 60, level, 0, e); }, "Key Seal discrete target/index is invalid." },
        { "index above the range", [&] (auto& r, auto* e) { return Document::setDiscreteLock (r, 60, wave, 4, e); }, "Key Seal discrete target/index is invalid." },
        { "negative index", [&] (auto& r, auto* e) { return Document::setDiscreteLock (r, 60, wave, -1, e); }, "Key Seal discrete target/index is invalid." },
    };

    for (const auto& c : cases)
    {
        // A new tree for each row keeps a wrongly accepted edit from influencing the rows after
        // it.
        auto root = sound();
        // The copy must be deep: a plain ValueTree assignment would share the node, and the
        // comparison below could then not fail.
        const auto before = root.createCopy();
        juce::String error;
        EXPECT_FALSE (c.call (root, &error)) << c.what;
        EXPECT_EQ (error, c.message) << c.what;
        EXPECT_TRUE (root.isEquivalentTo (before)) << c.what;
    }

    // The limits themselves are accepted, in contrast to -1.01 and 1.0001 in the table. The second
    // call replaces the first lock, as both name the same target and note.
    auto root = sound();
    EXPECT_TRUE (Document::setLock (root, 60, level, rel, -1.0f, nullptr));
    EXPECT_TRUE (Document::setLock (root, 60, level, abs, 1.0f, nullptr));
}

// A discrete lock stores its index and also that index's position within the range. For SUB_WAVE
// with 0..2, index 2 gives 2 / 2 = 1.0 and index 1 gives 1 / 2 = 0.5, so an update has to rewrite
// both properties.
TEST (KeySealDocument, DiscreteLocksStoreIndexAndUnitPositionTogether)
{
    auto root = sound();
    const auto subWave = idOf ("SUB_WAVE"); // 0..2

    // This lock occupies child 0, so the discrete lock lands at child 1 and its position can be
    // checked after the update.
    ASSERT_TRUE (Document::setLock (root, 60, 0, LockMode::Absolute, 0.5f, nullptr));
    ASSERT_TRUE (Document::setDiscreteLock (root, 60, subWave, 2, nullptr));
    auto stored = noteOf (root, 60).getChild (1);
    EXPECT_EQ (stored[Ids::mode].toString(), "abs");
    EXPECT_EQ (static_cast<int> (stored[Ids::nativeIndex]), 2);
    EXPECT_EQ (static_cast<double> (stored[Ids::value]), 1.0);

    ASSERT_TRUE (Document::setDiscreteLock (root, 60, subWave, 1, nullptr));
    stored = noteOf (root, 60).getChild (1); // still the second lock
    EXPECT_EQ (stored[Ids::target].toString(), "SUB_WAVE");
    EXPECT_EQ (static_cast<int> (stored[Ids::nativeIndex]), 1);
    EXPECT_EQ (static_cast<double> (stored[Ids::value]), 0.5);

    // A continuous lock never keeps a "nativeIndex".
    noteOf (root, 60).getChild (0).setProperty (Ids::nativeIndex, 7, nullptr);
    // The index 7 was planted directly on the node, bypassing the setters, so that this update has
    // something to strip.
    ASSERT_TRUE (Document::setLock (root, 60, 0, LockMode::Relative, 0.25f, nullptr));
    EXPECT_FALSE (noteOf (root, 60).getChild (0).hasProperty (Ids::nativeIndex));
}

// Removal cascades upwards: the last lock takes its note with it, and the last note takes the Key
// Seal node. The root then equals one that never held a lock.
TEST (KeySealDocument, RemovalsDropEmptyContainers)
{
    auto root = sound();
    ASSERT_TRUE (Document::setLock (root, 60, 0, LockMode::Absolute, 0.5f, nullptr));
    ASSERT_TRUE (Document::setLock (root, 60, 1, LockMode::Absolute, 0.5f, nullptr));
    ASSERT_TRUE (Document::setLock (root, 61, 0, LockMode::Absolute, 0.5f, nullptr));

    // An invalid note number returns false, unlike a valid request that finds nothing to remove.
    EXPECT_FALSE (Document::removeLock (root, 128, 0, nullptr));
    EXPECT_FALSE (Document::clearNote (root, -1));
    EXPECT_TRUE (Document::removeLock (root, 62, 0, nullptr)); // nothing there: still true
    EXPECT_TRUE (Document::removeLock (root, 60, 5, nullptr));
    EXPECT_EQ (noteOf (root, 60).getNumChildren(), 2);

    EXPECT_TRUE (Document::removeLock (root, 60, 0, nullptr));
    EXPECT_TRUE (Document::removeLock (root, 60, 1, nullptr));
    EXPECT_FALSE (noteOf (root, 60).isValid());
    // Note 61 still holds a lock, so the container outlives note 60.
    EXPECT_TRUE (root.getChildWithName (Ids::keySeal).isValid());

    EXPECT_TRUE (Document::clearNote (root, 61));
    EXPECT_FALSE (root.getChildWithName (Ids::keySeal).isValid());
    EXPECT_TRUE (root.isEquivalentTo (sound()));

    // removeLock drops every duplicate of the target, as a hand-edited tree may hold them.
    auto duplicated = sound (keySeal ({ note (60, { lock ("OSC1_FINE", "abs", 0.1), lock ("OSC1_FINE", "rel", 0.2) }) }));
    // Passing 0 depends on OSC1_FINE having target id 0. Both entries must go, since a leftover
    // duplicate would keep the note and its container alive.
    EXPECT_TRUE (Document::removeLock (duplicated, 60, 0, nullptr));
    EXPECT_TRUE (duplicated.isEquivalentTo (sound()));
}

TEST (KeySealDocument, GetOrCreateKeysealRepairsAMissingVersionInPlace)
{
    // A void version makes the builder leave the property out, which is the state to be repaired.
    auto existing = keySeal ({ note (60, { lock ("OSC1_FINE", "abs", 0.5) }) }, juce::var());
    auto root = sound (existing);

    auto node = Document::getOrCreateKeyseal (root);
    // ValueTree equality compares the underlying node, not the contents, so this proves that the
    // existing node was kept and not replaced by a lookalike.
    EXPECT_EQ (node, existing);
    EXPECT_EQ (node[Ids::version], juce::var (1));
    EXPECT_EQ (node.getNumChildren(), 1);

    auto empty = sound();
    auto created = Document::getOrCreateKeyseal (empty);
    EXPECT_EQ (created.getParent(), empty);
    EXPECT_EQ (created[Ids::version], juce::var (1));
}

TEST (KeySealDocument, ListLocksReportsStoredLocksAsTheyAre)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    auto root = sound (keySeal ({ note (60, {
                                              lock ("OSC1_FINE", "rel", -0.25),
                                              lock ("NO_SUCH_TARGET", "abs", 0.5),
                                              lock ("OSC1_LEVEL", "ABS", 0.5),
                                              discreteLock ("SYNC_MODE", 0.5, "002"),
                                              discreteLock ("SUB_WAVE", 0.75, "+1"),
                                              discreteLock ("OSC1_WAVE", 0.9, "1 "),
                                              discreteLock ("FILTER_ROUTING", 1.0, 1.0),
                                              discreteLock ("MOD1_DST", nan, juce::var()),
                                              discreteLock ("MOD2_DST", 0.5, juce::int64 (7)),
                                              discreteLock ("MOD3_DST", 0.5, 4000),
                                          }),
                                  juce::ValueTree ("Junk") }));
    // Neither this child nor the Junk sibling of the note may show up in the list, which is why
    // ten entries are expected below.
    noteOf (root, 60).appendChild (juce::ValueTree ("NotALock"), nullptr);

    EXPECT_TRUE (Document::listLocks (root, 128).empty());
    EXPECT_TRUE (Document::listLocks (root, -1).empty());
    EXPECT_TRUE (Document::listLocks (root, 61).empty());

    const auto locks = Document::listLocks (root, 60);
    // Must be fatal: the loop below runs to locks.size() while indexing the ten-row table, so a
    // longer list would read past its end.
    ASSERT_EQ (locks.size(), 10u);

    // When hasIndex is false for a discrete target, index is derived from the stored value by
    // scaling it over the range and rounding. SUB_WAVE: 0.75 * 2 = 1.5 gives 2; OSC1_WAVE: 0.9 * 3
    // = 2.7 gives 3.
    struct Expected
    {
        const char* target;
        bool known;
        LockMode mode;
        bool hasIndex;
        int index;
    };
    const Expected expected[] = {
        { "OSC1_FINE", true, LockMode::Relative, false, 0 },
        { "NO_SUCH_TARGET", false, LockMode::Absolute, false, 0 },
        { "OSC1_LEVEL", true, LockMode::Relative, false, 0 }, // mode text other than "abs" reads as Relative
        { "SYNC_MODE", true, LockMode::Absolute, true, 2 },   // leading zeros read
        { "SUB_WAVE", true, LockMode::Absolute, false, 2 },   // "+1" does not read: derived from 0.75
        { "OSC1_WAVE", true, LockMode::Absolute, false, 3 },  // "1 " does not read: derived from 0.9
        { "FILTER_ROUTING", true, LockMode::Absolute, false, 1 }, // a double does not read
        { "MOD1_DST", true, LockMode::Absolute, false, 0 },   // a stored NaN derives the lowest index
        { "MOD2_DST", true, LockMode::Absolute, true, 7 },    // 64-bit int that fits
        { "MOD3_DST", true, LockMode::Absolute, true, 4000 }, // reported as stored; compile refuses it
    };

    for (std::size_t i = 0; i < locks.size(); ++i)
    {
        const auto& l = locks[i];
        const auto& e = expected[i];
        SCOPED_TRACE (e.target);
        EXPECT_EQ (l.persistentTargetId, e.target);
        EXPECT_EQ (l.targetKnown, e.known);
        // An unknown target reports id 0, which is also a real target's id, so code reading these
        // entries has to check targetKnown first.
        EXPECT_EQ (l.targetId, e.known ? idOf (e.target) : 0);
        EXPECT_EQ (l.mode, e.mode);
        EXPECT_EQ (l.hasNativeIndex, e.hasIndex);
        EXPECT_EQ (l.nativeIndex, e.index);
    }

    // Entries 0 and 7 are the OSC1_FINE and MOD1_DST rows. NaN compares unequal even to itself,
    // hence the isnan check for the latter.
    EXPECT_FLOAT_EQ (locks[0].value, -0.25f);
    EXPECT_TRUE (std::isnan (locks[7].value)); // the stored value is passed through, not cleaned
}
