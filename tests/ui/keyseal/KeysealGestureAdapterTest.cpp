/*
 * Drives the gesture adapter of the Key Seal service the way a control does: beginGesture, then
 * native or discrete writes, then endGesture or cancelUserGesture. The results are read from the
 * controller's lock list and gesture depth, the undo stack, the service's write state and the
 * readout. A gesture starts only with WRITE on and a note chosen, so most tests call armWithNote
 * first, and the refusal tests leave out one of the two on purpose. Undo counts are taken after
 * the setup, so that locks set directly through the controller do not enter the comparison.
 */
#include "ui/keyseal/KeysealFixture.h"

#include "keyseal/RuntimePublication.h"
#include "processor/state/undo/UndoHistory.h"
#include "ui/support/ManualReadoutClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using ORLUNE::KeySeal::LockMode;

// Adds access to the service's adapter and a way to fill a note to one lock below its limit of
// sixteen, where one new target still fits and two do not.
class KeysealAdapterTest : public KeysealFixture
{
protected:
    Adapter& adapter() { return *service->gestureAdapter; }

    // Fifteen locks on the note, none of them on OSC1_LEVEL, OSC1_PW or OSC1_FINE.
    void lockFifteenTargets (int note)
    {
        // Counts locks that were set, not definitions looked at, so skipped entries use up none of
        // the fifteen.
        int locked = 0;
        for (const auto& definition : ORLUNE::KeySeal::kDefinitions)
        {
            const juce::String id (definition.persistentId);
            if (locked == 15)
                break;
            // Discrete targets are locked by index through setDiscreteLock, so a value of 0.5 does
            // not suit them. The three named ids stay free because the tests add them as new
            // targets; an id that is already locked takes no further place and would not reach the
            // limit.
            if (definition.isDiscrete || id == "OSC1_LEVEL" || id == "OSC1_PW" || id == "OSC1_FINE" ||
                !controller().isTargetEligible (id, note))
                continue;
            ASSERT_TRUE (controller().setLock (note, definition.id, LockMode::Absolute, 0.5f));
            ++locked;
        }
    }
};

// NotHandled means that Key Seal takes no part in the gesture, Blocked that it does but cannot
// start it, with the reason in the readout. The cases share one service and run in order: the
// first needs WRITE on with no note chosen yet, and the last leaves a gesture of the other control
// open for the checks after the loop.
TEST_F (KeysealAdapterTest, BeginRefusesWithTheReasonBesideTheControl)
{
    // WRITE off, or any id that is no lockable target: not a Key Seal gesture at all.
    EXPECT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL"}, {}), Adapter::NotHandled);
    service->toggleWrite (nullptr);
    // One id that is no lockable target is enough to turn down the whole list, although OSC1_LEVEL
    // alone could be locked.
    EXPECT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL", "MASTER_LEVEL"}, {}), Adapter::NotHandled);
    EXPECT_EQ (adapter().beginGesture (control, {"", ""}, {}), Adapter::NotHandled);

    // The texts are compared with the readout's payload under other names: primary with value,
    // secondary with note, footer with badge.
    struct Case
    {
        const char* name;
        // Runs inside the loop, just before its own case, so the table can be built while WRITE is
        // on and no note is chosen.
        std::function<void()> arrange;
        juce::StringArray ids;
        const char *title, *primary, *secondary, *footer; // null: the running gesture keeps the readout
    };
    // In the dormant case the title names the second id, the one that cannot be used, not the
    // first. In the limit case fifteen locks plus two new targets would make 17, so neither is
    // taken and the gesture does not start.
    const Case cases[] = {
        {"no note", [] {}, {"OSC1_LEVEL"}, "KEY SEAL", "CHOOSE A NOTE", "Play or select a note after arming WRITE",
         "WRITE"},
        {"dormant target", [this] { armWithNote (60); setPlainValue ("OSC1_ENGINE_TYPE", 0.0f); },
         {"OSC1_LEVEL", "OSC1_SAMPLE_START"}, "OSC 1 SAMPLE START", "TARGET DORMANT",
         "This target is unavailable in the current context", "C4"},
        {"two new targets on fifteen locks", [this] { armWithNote (62); lockFifteenTargets (62); },
         {"OSC1_LEVEL", "OSC1_PW"}, "KEY SEAL", "16 / 16 LOCKS", "Remove one to add another", "D4"},
        {"a second control meanwhile",
         [this]
         {
             armWithNote (62);
             // Note 62 still has the fifteen locks of the case before, and one new target brings
             // it to exactly 16, so this gesture may begin.
             ASSERT_EQ (adapter().beginGesture (otherControl, {"OSC1_LEVEL"}, {}), Adapter::Began);
         },
         {"OSC1_PW"}, nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.arrange();
        // Both counts are read after arrange, because the last case opens a bracket of its own
        // there: the depth is then already 1, and the refused call must leave it at 1.
        const auto steps = undoSteps();
        const auto depth = controller().getGestureDepth();
        EXPECT_EQ (adapter().beginGesture (control, c.ids, {}), Adapter::Blocked);
        EXPECT_EQ (controller().getGestureDepth(), depth) << "no undo bracket opened";
        EXPECT_EQ (undoSteps(), steps);
        EXPECT_NE (adapter().getGestureOwner(), &control);
        if (c.title == nullptr)
        {
            EXPECT_EQ (shownReadout().title, "OSC 1 LEVEL") << "the readout stays with the running gesture";
            continue;
        }
        EXPECT_EQ (shownReadout().title, c.title);
        EXPECT_EQ (shownReadout().value, c.primary);
        EXPECT_EQ (shownReadout().note, c.secondary);
        EXPECT_EQ (shownReadout().badge, c.footer);
        EXPECT_EQ (shownReadout().accentColour, juce::Colour (0xfff2ac40));
    }
    // Ends the gesture left open by the last case. Nothing was written in it, so note 62 keeps its
    // fifteen locks and the limit is met again below.
    adapter().cancelUserGesture();

    // Once that gesture is over, a refusal beside another control shows again.
    ASSERT_EQ (adapter().beginGesture (otherControl, {"OSC1_LEVEL"}, {}), Adapter::Began);
    EXPECT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL"}, {}), Adapter::Blocked);
    adapter().endGesture();
    EXPECT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL", "OSC1_PW"}, {}), Adapter::Blocked);
    EXPECT_EQ (shownReadout().value, "16 / 16 LOCKS");
}

// The limit counts locks on the note, not targets in the gesture. With 15 locks one new target
// gives 16 and passes; a gesture over all 16 locked targets adds none and passes too; one more new
// target would make 17 and is blocked.
TEST_F (KeysealAdapterTest, FifteenLocksTakeOneNewTargetAndAnyNumberOfLockedOnes)
{
    armWithNote (62);
    lockFifteenTargets (62);
    const auto locked = controller().listLocks (62);
    ASSERT_EQ (locked.size(), 15u);

    ASSERT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL"}, {}), Adapter::Began);
    ASSERT_TRUE (adapter().updateNativeValue ("OSC1_LEVEL", 0.4f));
    adapter().endGesture();
    EXPECT_EQ (controller().listLocks (62).size(), 16u);

    juce::StringArray lockedIds;
    for (const auto& lock : controller().listLocks (62))
        lockedIds.add (lock.persistentTargetId);
    EXPECT_EQ (adapter().beginGesture (control, lockedIds, {}), Adapter::Began) << "all sixteen already locked";
    adapter().endGesture();
    EXPECT_EQ (adapter().beginGesture (control, {"OSC1_FINE"}, {}), Adapter::Blocked);
    EXPECT_EQ (shownReadout().value, "16 / 16 LOCKS");
}

TEST_F (KeysealAdapterTest, WritesKeepTheModeClampToTheRangeAndRefuseWhatIsNotAValue)
{
    setPlainValue ("OSC1_LEVEL", 0.2f);
    setPlainValue ("OSC1_FINE", 0.0f);
    // The lock stores a position in the range, not the parameter's own unit. OSC1_FINE runs from
    // -100 to 100, so 0.75 stands for -100 + 0.75 * 200 = 50, the initial value expected below.
    ASSERT_TRUE (controller().setLock (60, target ("OSC1_FINE"), LockMode::Absolute, 0.75f));
    armWithNote (60);
    ASSERT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL", "OSC1_FINE", "OSC1_WAVE"}, {}), Adapter::Began);
    EXPECT_FLOAT_EQ (adapter().getInitialNativeValue ("OSC1_FINE"), 50.0f) << "the note's value";
    EXPECT_FLOAT_EQ (adapter().getInitialNativeValue ("OSC1_LEVEL"), 0.2f);
    EXPECT_TRUE (adapter().isDiscreteTarget ("OSC1_WAVE"));
    EXPECT_FALSE (adapter().isDiscreteTarget ("OSC1_FINE"));

    struct Case
    {
        const char* name;
        std::vector<Adapter::NativeUpdate> updates;
        bool written;
    };
    // The order matters: the second case is the last one that writes, and the checks after the
    // loop read the locks it left. A batch is written whole or not at all, so a valid OSC1_LEVEL
    // of 0.5 beside a NaN or a foreign id must not be stored either.
    const Case cases[] = {
        {"in range", {{"OSC1_LEVEL", 0.4f}, {"OSC1_FINE", -20.0f}}, true},
        {"beyond the range", {{"OSC1_LEVEL", 7.0f}, {"OSC1_FINE", -500.0f}}, true},
        {"NaN", {{"OSC1_LEVEL", 0.5f}, {"OSC1_FINE", std::nanf ("")}}, false},
        {"infinity", {{"OSC1_LEVEL", INFINITY}}, false},
        {"an id outside the gesture", {{"OSC1_LEVEL", 0.5f}, {"OSC1_PW", 0.5f}}, false},
        {"a discrete target on the native path", {{"OSC1_WAVE", 1.0f}}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = controller().listLocks (60);
        EXPECT_EQ (adapter().updateNativeValues (c.updates), c.written);
        if (!c.written)
        {
            const auto after = controller().listLocks (60);
            ASSERT_EQ (after.size(), before.size()) << "nothing written";
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_EQ (after[i].value, before[i].value);
        }
    }

    // Kept in a variable because lockOf returns a pointer into this vector, and the pointers are
    // used over several statements.
    const auto locks = controller().listLocks (60);
    const auto* level = lockOf (locks, "OSC1_LEVEL");
    const auto* fine = lockOf (locks, "OSC1_FINE");
    ASSERT_NE (level, nullptr);
    ASSERT_NE (fine, nullptr);
    EXPECT_EQ (level->mode, LockMode::Relative) << "a new continuous lock is relative";
    // A relative lock stores the share of the way from the parent value to the end of the range.
    // 7.0 is clamped to 1.0, and from a parent of 0.2 that is 0.8 / 0.8 = 1.
    EXPECT_FLOAT_EQ (level->value, 1.0f) << "the top of the range";
    EXPECT_EQ (fine->mode, LockMode::Absolute) << "an absolute lock stays absolute";
    EXPECT_FLOAT_EQ (fine->value, 0.0f) << "the bottom of the range";
    EXPECT_FLOAT_EQ (adapter().getCurrentNativeValue ("OSC1_FINE"), -100.0f);
    EXPECT_FLOAT_EQ (plainValue ("OSC1_LEVEL"), 0.2f) << "the parameter itself never moves";

    // Indices: only the target's legal values.
    EXPECT_FALSE (adapter().updateDiscreteIndex ("OSC1_WAVE", 4));
    EXPECT_FALSE (adapter().updateDiscreteIndex ("OSC1_WAVE", -1));
    // A continuous target is refused on the index path, just as a discrete one is on the native
    // path.
    EXPECT_FALSE (adapter().updateDiscreteIndex ("OSC1_LEVEL", 1));
    EXPECT_TRUE (adapter().updateDiscreteIndex ("OSC1_WAVE", 3));
    EXPECT_EQ (lockOf (controller().listLocks (60), "OSC1_WAVE")->nativeIndex, 3);
    EXPECT_EQ (adapter().getCurrentNativeValue ("OSC1_WAVE"), 3.0f) << "a discrete target's value is its index";
    EXPECT_EQ (adapter().getInitialNativeValue ("OSC1_WAVE"), (float)adapter().getInitialDiscreteIndex ("OSC1_WAVE"));
    EXPECT_EQ (lockOf (controller().listLocks (60), "OSC1_WAVE")->mode, LockMode::Absolute);
    adapter().endGesture();
    EXPECT_FALSE (adapter().updateNativeValue ("OSC1_LEVEL", 0.5f)) << "no gesture runs";
}

// Starts from one absolute and one discrete lock, so that cancelling has to bring back both kinds
// and also remove a lock that the gesture created.
TEST_F (KeysealAdapterTest, OneGestureIsOneUndoStepAndCancelPutsTheLocksBack)
{
    ASSERT_TRUE (controller().setLock (60, target ("OSC1_FINE"), LockMode::Absolute, 0.75f));
    ASSERT_TRUE (controller().setDiscreteLock (60, target ("OSC1_WAVE"), 1));
    armWithNote (60);
    auto steps = undoSteps();

    // Committed: one step named after the gesture, however many values were written.
    ASSERT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL", "OSC1_FINE"}, {}), Adapter::Began);
    // An empty name in beginGesture gives this default; a name passed in replaces it, as the
    // second gesture shows.
    EXPECT_EQ (adapter().gestureName, "Key Seal Write");
    EXPECT_EQ (controller().getGestureDepth(), 1);
    for (const float v : {0.1f, 0.2f, 0.3f})
        ASSERT_TRUE (adapter().updateNativeValues ({{"OSC1_LEVEL", v}, {"OSC1_FINE", v * 100.0f}}));
    adapter().endGesture();
    EXPECT_EQ (undoSteps(), steps + 1);
    EXPECT_EQ (controller().getGestureDepth(), 0);
    EXPECT_TRUE (service->selectedNoteTargets[target ("OSC1_LEVEL")]);
    EXPECT_EQ (service->writeState, Service::NoteSelected);

    // A gesture that wrote nothing records nothing.
    steps = undoSteps();
    ASSERT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL"}, "Other Name"), Adapter::Began);
    EXPECT_EQ (adapter().gestureName, "Other Name");
    adapter().endGesture();
    EXPECT_EQ (undoSteps(), steps);

    // Cancelled: every lock as it was, new ones gone, the old ones with their mode and value.
    ASSERT_TRUE (controller().removeLock (60, target ("OSC1_LEVEL")));
    // The lock was removed through the controller, not through a gesture, so the service's caches
    // are brought up to date before the next one.
    service->refreshCaches (true);
    const auto before = controller().listLocks (60);
    // OSC1_FINE and OSC1_WAVE remain. The committed gesture left OSC1_FINE at 0.3 * 100 = 30,
    // stored as 130 / 200 = 0.65, and that is the value the cancel must restore, not the 0.75 set
    // at the start.
    ASSERT_EQ (before.size(), 2u);
    steps = undoSteps();
    ASSERT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL", "OSC1_FINE", "OSC1_WAVE"}, {}), Adapter::Began);
    ASSERT_TRUE (adapter().updateNativeValues ({{"OSC1_LEVEL", 0.9f}, {"OSC1_FINE", -80.0f}}));
    ASSERT_TRUE (adapter().updateDiscreteIndex ("OSC1_WAVE", 3));
    adapter().cancelUserGesture();
    EXPECT_FALSE (adapter().rollbackFailed);
    const auto after = controller().listLocks (60);
    ASSERT_EQ (after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_EQ (after[i].persistentTargetId, before[i].persistentTargetId);
        EXPECT_EQ (after[i].mode, before[i].mode);
        EXPECT_FLOAT_EQ (after[i].value, before[i].value);
        EXPECT_EQ (after[i].nativeIndex, before[i].nativeIndex);
    }
    EXPECT_EQ (undoSteps(), steps);
    EXPECT_EQ (controller().getGestureDepth(), 0);
    EXPECT_FALSE (service->selectedNoteTargets[target ("OSC1_LEVEL")]);
    EXPECT_EQ (service->writeState, Service::NoteSelected);
}

// A write that fails to publish ends the gesture by itself, but WRITE stays on with the note
// chosen.
TEST_F (KeysealAdapterTest, ARefusedWriteRestoresDropsTheStepAndSaysWhy)
{
    armWithNote (60);
    const auto steps = undoSteps();
    ASSERT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL"}, {}), Adapter::Began);
    ASSERT_TRUE (adapter().updateNativeValue ("OSC1_LEVEL", 0.9f));

    // The next publication fails once; the rollback that follows goes through.
    int spoiled = 0;
    // Installed after the first successful write, so the failure hits a gesture that already has a
    // lock to take back. The lambda holds a reference to the local counter, so it must be removed
    // before the test body returns.
    controller().setPublishFaultInjector (
        [&spoiled] (ORLUNE::KeySeal::RuntimePublication::PreparedPublish& prepared)
        {
            if (spoiled++ == 0)
                prepared = {};
        });
    EXPECT_FALSE (adapter().updateNativeValue ("OSC1_LEVEL", 0.3f));
    controller().setPublishFaultInjector (nullptr);

    EXPECT_FALSE (adapter().isGestureActive());
    EXPECT_TRUE (controller().listLocks (60).empty()) << "the gesture's lock was taken back";
    EXPECT_EQ (controller().getGestureDepth(), 0);
    EXPECT_EQ (undoSteps(), steps);
    EXPECT_EQ (service->writeState, Service::NoteSelected);
    EXPECT_EQ (shownReadout().value, "EDIT NOT APPLIED");
    EXPECT_EQ (shownReadout().note, "Prepared Key Seal publication commit failed.");
    EXPECT_FALSE (adapter().updateNativeValue ("OSC1_LEVEL", 0.5f)) << "the control's later writes do nothing";
}

// Unlike a refused write, an undo under an open gesture also turns WRITE off, and the locks stay
// as the undo left them instead of being rolled back by the adapter.
TEST_F (KeysealAdapterTest, AnUndoDuringADragEndsTheGestureAndWrite)
{
    armWithNote (60);
    ASSERT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL"}, {}), Adapter::Began);
    ASSERT_TRUE (adapter().updateNativeValue ("OSC1_LEVEL", 0.9f));
    processor->soundState().undoHistory().undo();
    EXPECT_FALSE (adapter().updateNativeValue ("OSC1_LEVEL", 0.5f));
    EXPECT_FALSE (adapter().isGestureActive());
    EXPECT_EQ (service->writeState, Service::Off);
    EXPECT_EQ (controller().getGestureDepth(), 0);
    EXPECT_TRUE (controller().listLocks (60).empty()) << "as the undo left it";
    adapter().endGesture(); // the control's mouse-up finds nothing to end
    EXPECT_EQ (service->writeState, Service::Off);
}

TEST_F (KeysealAdapterTest, ReadoutsShowTheLocalAndParentValues)
{
    // The readout's texts change at most twelve times a second: the clock moves on between writes.
    orlune::test::ui::ManualReadoutClock clock;
    setPlainValue ("OSC1_LEVEL", 0.2f);
    armWithNote (60);
    auto& dragOwner = OrluneNativeReadoutOverlay::dragOwnerStorage();

    ASSERT_EQ (adapter().beginGesture (control, {"OSC1_LEVEL", "OSC1_PW", "OSC1_FINE"}, {}), Adapter::Began);
    // The title names the first target and counts the others: three ids give + 2.
    EXPECT_EQ (shownReadout().title, "OSC 1 LEVEL + 2");
    // Twelve changes a second leave about 83 ms between two of them, so a step of 100 lets the
    // next write show its text.
    clock.advance (100.0);
    ASSERT_TRUE (adapter().updateNativeValue ("OSC1_LEVEL", 0.4f)); // stored +0.25 of the way up
    EXPECT_TRUE (shownReadout().value.startsWith ("LOCAL "));
    EXPECT_TRUE (shownReadout().note.startsWith ("Parent "));
    // From 0.2 to 0.4 is 0.2 of the 0.8 left up to 1.0, hence +25%. The text goes through fromUTF8
    // because a plain juce::String literal is meant for ASCII only.
    EXPECT_TRUE (shownReadout().note.endsWith (juce::String::fromUTF8 (" · Δ +25%"))) << shownReadout().note;
    EXPECT_EQ (shownReadout().badge, juce::String::fromUTF8 ("C4 · REL"));
    EXPECT_EQ (shownReadout().accentColour, juce::Colour (0xfff2ac40));
    EXPECT_FALSE (shownReadout().underlined);
    EXPECT_EQ (dragOwner.getComponent(), &control) << "shown as a drag";
    adapter().endGesture();
    EXPECT_EQ (dragOwner.getComponent(), nullptr) << "shown as a release";

    // An absolute lock reads ABS without the travel; a next-note discrete target says so.
    ASSERT_TRUE (controller().setLock (60, target ("OSC1_FINE"), LockMode::Absolute, 0.5f));
    ASSERT_EQ (adapter().beginGesture (control, {"OSC1_FINE"}, {}), Adapter::Began);
    EXPECT_EQ (shownReadout().badge, juce::String::fromUTF8 ("C4 · ABS"));
    EXPECT_FALSE (shownReadout().note.contains (juce::String::fromUTF8 ("Δ")));
    adapter().endGesture();
    setPlainValue ("OSC1_ENGINE_TYPE", 2.0f); // the sample engine, where its sample mode acts
    ASSERT_EQ (adapter().beginGesture (control, {"OSC1_SAMPLE_MODE"}, {}), Adapter::Began);
    EXPECT_TRUE (shownReadout().value.startsWith ("NEXT NOTE "));
    EXPECT_TRUE (shownReadout().note.endsWith (juce::String::fromUTF8 (" · Applies on next note trigger")));
    adapter().endGesture();
    setPlainValue ("OSC1_ENGINE_TYPE", 0.0f);

    // The characters of filter type 11 by name.
    setPlainValue ("FILTER1_TYPE", 11.0f);
    ASSERT_EQ (adapter().beginGesture (control, {"FILTER1_CHARACTER"}, {}), Adapter::Began);
    clock.advance (100.0);
    ASSERT_TRUE (adapter().updateDiscreteIndex ("FILTER1_CHARACTER", 2));
    EXPECT_EQ (shownReadout().value, "LOCAL Notch / Band-Pass");
    adapter().endGesture();

    // The octave is the note divided by 12, less one, and the remainder gives the name: 127 is 10
    // * 12 + 7, so G9, and 61 is 5 * 12 + 1, so C#4.
    EXPECT_EQ (KeysealInteractionService::noteName (0), "C-1");
    EXPECT_EQ (KeysealInteractionService::noteName (127), "G9");
    EXPECT_EQ (KeysealInteractionService::noteName (61), "C#4");
}

// The result tells whether Key Seal took the call, not whether a lock went: 1 also comes back when
// no note is chosen, the note has no lock there or the target is dormant. Only a real removal adds
// an undo step.
TEST_F (KeysealAdapterTest, RemovingTheSelectedLock)
{
    EXPECT_EQ (adapter().removeSelectedLock (control, "OSC1_LEVEL"), 0) << "WRITE off";
    service->toggleWrite (nullptr);
    EXPECT_EQ (adapter().removeSelectedLock (control, "MASTER_LEVEL"), 0) << "no lockable target";
    EXPECT_EQ (adapter().removeSelectedLock (control, "OSC1_LEVEL"), 1);
    EXPECT_EQ (shownReadout().value, "CHOOSE A NOTE");

    service->selectNoteFromUi (60);
    const auto steps = undoSteps();
    EXPECT_EQ (adapter().removeSelectedLock (control, "OSC1_LEVEL"), 1);
    EXPECT_EQ (shownReadout().title, "OSC 1 LEVEL");
    EXPECT_EQ (shownReadout().value, "NO LOCK");
    EXPECT_EQ (shownReadout().note, "Nothing to remove");
    EXPECT_EQ (shownReadout().badge, "C4");
    EXPECT_EQ (undoSteps(), steps) << "no undo step";

    ASSERT_TRUE (controller().setLock (60, target ("OSC1_LEVEL"), LockMode::Absolute, 0.5f));
    // The lock was set past the service, so its caches are refreshed before the removal;
    // afterwards notesWithLocks must be false for 60, since its only lock is gone.
    service->refreshCaches (true);
    const auto withLock = undoSteps();
    EXPECT_EQ (adapter().removeSelectedLock (control, "OSC1_LEVEL"), 1);
    EXPECT_EQ (shownReadout().value, "LOCK REMOVED");
    EXPECT_EQ (shownReadout().note, "Parent value restored for this note");
    EXPECT_TRUE (controller().listLocks (60).empty());
    EXPECT_FALSE (service->notesWithLocks[60]);
    EXPECT_EQ (undoSteps(), withLock + 1);
    EXPECT_EQ (controller().getGestureDepth(), 0);

    setPlainValue ("OSC1_ENGINE_TYPE", 0.0f);
    EXPECT_EQ (adapter().removeSelectedLock (control, "OSC1_SAMPLE_START"), 1);
    EXPECT_EQ (shownReadout().value, "TARGET DORMANT");
}
} // namespace
