/*
 * Exercises three keepers of preset state: a pair of A/B slots, a bounded history of sounds, and a
 * tracker that compares the current sound with a baseline. The sounds come from sound(), so two
 * made with the same level are equivalent trees and two made with different levels are not. Each
 * test drives one object from start to end, so its later checks depend on the earlier calls and
 * their order.
 */
#include "presets/ABStateManager.h"
#include "presets/DirtyStateTracker.h"
#include "presets/PresetHistory.h"

#include "presets/PresetFixtures.h"

#include <gtest/gtest.h>

namespace
{
juce::ValueTree sound (double level)
{
    auto state = orlune::test::makeState ({"MASTER_LEVEL"});
    state.getChild (0).setProperty ("value", level, nullptr);
    return state;
}
} // namespace

TEST (ABStateManager, StoresPrivateCopiesAndEmptiesASlotForAnInvalidTree)
{
    orlune::ABStateManager slots;
    auto live = sound (0.1);
    slots.setSlot (orlune::ABSlot::B, live, "Pad");
    live.getChild (0).setProperty ("value", 0.9, nullptr);

    const auto& b = slots.getSlot (orlune::ABSlot::B);
    EXPECT_TRUE (b.hasState);
    EXPECT_EQ (b.name, "Pad");
    EXPECT_TRUE (b.state.isEquivalentTo (sound (0.1))) << "later edits of the live tree never reach a slot";
    EXPECT_FALSE (slots.getSlot (orlune::ABSlot::A).hasState);

    slots.setSlot (static_cast<orlune::ABSlot> (7), {}, "ignored");
    EXPECT_FALSE (slots.getSlot (orlune::ABSlot::B).hasState) << "any value other than A is B";
    EXPECT_TRUE (slots.getSlot (orlune::ABSlot::B).name.isEmpty());
}

TEST (PresetHistory, SkipsARepeatOfTheNewestSoundAndKeepsTheNewestEntries)
{
    orlune::PresetHistory history (3);
    history.push ({}, "invalid");
    EXPECT_TRUE (history.getEntries().empty());

    history.push (sound (0.1), "One");
    history.push (sound (0.1), "Same sound, new name");
    ASSERT_EQ (history.getEntries().size(), 1u);
    EXPECT_EQ (history.getEntries()[0].name, "One");

    // Traced with room for three: One, Two and Three fill the history, "One again" pushes out One,
    // and Four pushes out Two. "One again" has the level of One, but Three is the newest entry by
    // then, so it does not count as a repeat.
    for (auto [level, name] : {std::pair{0.2, "Two"}, {0.3, "Three"}, {0.1, "One again"}, {0.4, "Four"}})
        history.push (sound (level), name);

    std::vector<juce::String> names;
    for (const auto& entry : history.getEntries())
        names.push_back (entry.name);
    EXPECT_EQ (names, (std::vector<juce::String>{"Three", "One again", "Four"}));
}

TEST (DirtyStateTracker, ComparesTheCurrentStateWithTheBaseline)
{
    orlune::DirtyStateTracker tracker;
    tracker.setCurrentState ({});
    EXPECT_FALSE (tracker.isDirty()) << "nothing to compare with";

    tracker.setLoadedState (sound (0.1));
    EXPECT_FALSE (tracker.isDirty()) << "the first baseline is also the current state";
    EXPECT_TRUE (tracker.getCurrentState().isEquivalentTo (sound (0.1)));

    tracker.setCurrentState (sound (0.2));
    EXPECT_TRUE (tracker.isDirty());
    tracker.setCurrentState (sound (0.1));
    EXPECT_FALSE (tracker.isDirty()) << "back to the baseline";

    // The current state moves first, so the tracker is dirty until the baseline follows it.
    tracker.setCurrentState (sound (0.3));
    tracker.setLoadedState (sound (0.3));
    EXPECT_FALSE (tracker.isDirty()) << "a new baseline equal to the current state";

    tracker.setCurrentState ({});
    EXPECT_TRUE (tracker.isDirty()) << "a baseline without a current state";

    // Dropping the baseline also drops the current state, which leaves the tracker as empty as at
    // the start.
    tracker.setLoadedState ({});
    EXPECT_FALSE (tracker.isDirty());
    EXPECT_FALSE (tracker.getLoadedState().isValid());
    EXPECT_FALSE (tracker.getCurrentState().isValid());
}
