/*
 * Walks one interaction service through its write states and checks that the selected note, the
 * running gesture and the lock caches move with them. Showing the page or choosing a note in the
 * interface acts at once, while played notes and preset loads are taken up by the next
 * timerCallback, so those tests tick before they check. A gesture started through the adapter
 * holds the state at Capturing and makes new notes wait until it ends or is cancelled. Throughout,
 * -1 in selectedNote or pendingNote means no note.
 */
#include "ui/keyseal/KeysealFixture.h"

#include "presets/PresetManager.h"
#include "processor/midilearn/MidiLearnManager.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using ORLUNE::KeySeal::LockMode;

// TEST_F takes the suite name from the fixture class, so this empty subclass reports the tests
// under their own name while the setup stays in KeysealFixture.
class KeysealServiceTest : public KeysealFixture
{
};

TEST_F (KeysealServiceTest, ArmingStartsWithoutANoteUnlessThePageShows)
{
    // With the page hidden WRITE starts Armed, whatever note was selected before.
    armWithNote (64);
    // The first toggle below has to be the one that leaves WRITE. Starting from Off, the two
    // toggles would swap roles and the checks on -1 would test something else.
    ASSERT_EQ (service->writeState, Service::NoteSelected);
    service->toggleWrite (nullptr);
    EXPECT_EQ (service->selectedNote, -1);
    service->toggleWrite (nullptr);
    EXPECT_EQ (service->writeState, Service::Armed);
    EXPECT_EQ (service->selectedNote, -1);
    // The target set describes the selected note, so with no note it has to be empty too.
    EXPECT_TRUE (service->selectedNoteTargets.none());

    // The page showing selects the remembered note.
    PluginEditorTestAccess::keysealPanel (*editor)->setPageActive (true);
    // No toggle is needed: showing the page moves Armed to NoteSelected. That 64 comes back after
    // selectedNote was -1 means the remembered note is kept apart from it.
    EXPECT_EQ (service->writeState, Service::NoteSelected);
    EXPECT_EQ (service->selectedNote, 64);

    // Arming on the page keeps the page's note.
    service->toggleWrite (nullptr);
    EXPECT_EQ (service->writeState, Service::Off);
    EXPECT_EQ (service->selectedNote, 64) << "the page keeps its note";
    service->toggleWrite (nullptr);
    EXPECT_EQ (service->writeState, Service::NoteSelected);
    EXPECT_EQ (service->selectedNote, 64);
    PluginEditorTestAccess::keysealPanel (*editor)->setPageActive (false);
    EXPECT_EQ (service->writeState, Service::NoteSelected) << "WRITE stays on, with its note";
    // The page is hidden by now, so leaving WRITE drops the note. With the page showing, the same
    // step kept 64.
    service->disarm();
    EXPECT_EQ (service->selectedNote, -1);
}

TEST_F (KeysealServiceTest, AFreshStartRemembersMiddleC)
{
    // A second processor, so that no note picked in the fixture's instance can pass for the
    // default. It is declared before its editor because locals are destroyed in reverse order and
    // a JUCE editor must not outlive its processor.
    MirewhelpAudioProcessor fresh;
    std::unique_ptr<juce::AudioProcessorEditor> created (fresh.createEditor());
    // The cast only borrows the editor; created still owns it.
    auto* freshEditor = dynamic_cast<MirewhelpAudioProcessorEditor*> (created.get());
    ASSERT_NE (freshEditor, nullptr);
    auto& freshService = *PluginEditorTestAccess::keysealService (*freshEditor);
    // Two processors are alive here, so the lookup has to tell them apart and return the service
    // of the one it was given.
    EXPECT_EQ (KeysealInteractionService::findFor (fresh), &freshService);
    // This index has to bring up the Key Seal page: with the page hidden, the toggle would stop at
    // Armed with -1, as in the first test.
    freshEditor->setPage (6);
    freshService.toggleWrite (nullptr);
    EXPECT_EQ (freshService.writeState, Service::NoteSelected);
    EXPECT_EQ (freshService.selectedNote, 60);
}

TEST_F (KeysealServiceTest, PlayedNotesSelectOnlyWhatIsPlayedWhileWriteIsOnOrThePageShows)
{
    playNote (50);
    // This tick also uses the note up, so 50 cannot turn up later when WRITE goes on.
    service->timerCallback();
    EXPECT_EQ (service->selectedNote, -1) << "WRITE off, page hidden: nothing";

    playNote (51);
    // Arming comes between the note and the tick on purpose. The tick finds WRITE on, yet 51 must
    // not be selected, so arming has to discard what was played before it.
    service->toggleWrite (nullptr);
    service->timerCallback();
    EXPECT_EQ (service->writeState, Service::Armed) << "a note played before arming selects nothing";
    EXPECT_EQ (service->selectedNote, -1);

    playNote (52);
    service->timerCallback();
    EXPECT_EQ (service->writeState, Service::NoteSelected);
    EXPECT_EQ (service->selectedNote, 52);
    // The controller holds a selected note of its own, which has to follow the service's.
    EXPECT_EQ (controller().getSelectedNote(), 52);
    service->timerCallback();
    EXPECT_EQ (service->selectedNote, 52) << "no new note-on, no change";

    // WRITE off with the page showing: the note is selected, WRITE stays off.
    service->disarm();
    // Showing the page selects the remembered 52 first, so the 53 expected below can only come
    // from the note played next.
    PluginEditorTestAccess::keysealPanel (*editor)->setPageActive (true);
    playNote (53);
    service->timerCallback();
    EXPECT_EQ (service->writeState, Service::Off);
    EXPECT_EQ (service->selectedNote, 53);
    PluginEditorTestAccess::keysealPanel (*editor)->setPageActive (false);
}

TEST_F (KeysealServiceTest, NotesPlayedDuringAGestureWaitForItsEnd)
{
    armWithNote (52);
    ASSERT_EQ (service->gestureAdapter->beginGesture (control, {"OSC1_LEVEL"}, {}), Adapter::Began);
    // Each note gets its own tick, so the service sees both. Only the latest waits: 40 is pending
    // first, then 45 replaces it, and 40 is never selected.
    for (const int note : {40, 45})
    {
        playNote (note);
        service->timerCallback();
    }
    EXPECT_EQ (service->writeState, Service::Capturing);
    // The gesture stays bound to the note it began on, so its edits do not move to another note
    // halfway.
    EXPECT_EQ (service->gestureNote, 52);
    EXPECT_EQ (service->selectedNote, 52);
    EXPECT_EQ (service->pendingNote, 45);
    // Ending the gesture applies the waiting note itself, with no tick in between: the selection
    // goes from 52 to 45 and pendingNote returns to -1.
    service->gestureAdapter->endGesture();
    EXPECT_EQ (service->writeState, Service::NoteSelected);
    EXPECT_EQ (service->selectedNote, 45);
    EXPECT_EQ (service->pendingNote, -1);

    // A note chosen in the interface waits the same way.
    ASSERT_EQ (service->gestureAdapter->beginGesture (control, {"OSC1_LEVEL"}, {}), Adapter::Began);
    service->selectNoteFromUi (70);
    EXPECT_EQ (service->selectedNote, 45);
    // Cancelling releases the waiting note just as a normal end does.
    service->gestureAdapter->cancelUserGesture();
    EXPECT_EQ (service->selectedNote, 70);
}

TEST_F (KeysealServiceTest, NotesFromTheInterfaceAreClamped)
{
    struct Case
    {
        int asked, selected;
    };
    // The range is 0 to 127, so 200 becomes 127. A negative request becomes 0, not the -1 that
    // stands for no note.
    for (const auto& c : {Case{200, 127}, Case{-5, 0}, Case{64, 64}})
    {
        SCOPED_TRACE (c.asked);
        armWithNote (c.asked);
        EXPECT_EQ (service->writeState, Service::NoteSelected);
        EXPECT_EQ (service->selectedNote, c.selected);
        EXPECT_EQ (controller().getSelectedNote(), c.selected);
    }

    // With WRITE off and the page hidden a chosen note changes nothing.
    service->disarm();
    service->selectNoteFromUi (30);
    EXPECT_EQ (service->selectedNote, -1);
    // 64 is what the last case of the loop left in the controller. Disarming cleared only the
    // service's note, and the ignored 30 reached neither.
    EXPECT_EQ (controller().getSelectedNote(), 64);
}

TEST_F (KeysealServiceTest, AStateTransactionLeavesWriteAndDropsAGesture)
{
    // A preset load while armed: WRITE goes off; on the page the remembered note stays selected.
    for (const bool pageShowing : {false, true})
    {
        SCOPED_TRACE (pageShowing ? "page showing" : "page hidden");
        PluginEditorTestAccess::keysealPanel (*editor)->setPageActive (pageShowing);
        armWithNote (66);
        processor->getPresetManager().loadInitPreset();
        // The service notices the load on its tick, so the state is checked only after this call.
        service->timerCallback();
        EXPECT_EQ (service->writeState, Service::Off);
        EXPECT_EQ (service->selectedNote, pageShowing ? 66 : -1);
    }
    // The loop ends with the page showing; the gesture part below starts with it hidden again.
    PluginEditorTestAccess::keysealPanel (*editor)->setPageActive (false);

    // During a gesture the gesture is dropped as the state left it, and WRITE goes off.
    armWithNote (66);
    ASSERT_EQ (service->gestureAdapter->beginGesture (control, {"OSC1_LEVEL"}, {}), Adapter::Began);
    // This puts an edit of note 66 in progress before the load, so the empty lock list at the end
    // shows that dropping the gesture carries nothing of it into the loaded patch.
    ASSERT_TRUE (service->gestureAdapter->updateNativeValue ("OSC1_LEVEL", 0.9f));
    processor->getPresetManager().loadInitPreset();
    service->timerCallback();
    EXPECT_FALSE (service->gestureAdapter->isGestureActive());
    EXPECT_EQ (service->writeState, Service::Off);
    EXPECT_EQ (controller().getGestureDepth(), 0);
    EXPECT_TRUE (controller().listLocks (66).empty()) << "the init patch has no locks";
}

TEST_F (KeysealServiceTest, ArmingClearsAWaitingMidiLearn)
{
    ASSERT_TRUE (processor->armMidiLearnForParameter ("OSC1_LEVEL"));
    ASSERT_TRUE (processor->getMidiLearnBindingInfo ("OSC1_LEVEL").armed);
    service->toggleWrite (nullptr);
    EXPECT_FALSE (processor->getMidiLearnBindingInfo ("OSC1_LEVEL").armed);

    // The other way round: a learn from a control's menu leaves WRITE first.
    KeysealInteractionService::exitWriteBeforeMidiLearn (*processor);
    EXPECT_EQ (service->writeState, Service::Off);
}

TEST_F (KeysealServiceTest, APageSwitchOrEscapeCancelsTheRunningGesture)
{
    // The gesture below overwrites this lock and adds a second one, so a cancel has to do two
    // things: bring back Absolute 0.25 and remove the OSC1_PW lock.
    ASSERT_TRUE (controller().setLock (60, target ("OSC1_LEVEL"), LockMode::Absolute, 0.25f));
    // Counted after the lock is set, so an equal count later means the cancelled gesture left no
    // undo step.
    const auto steps = undoSteps();
    struct Case
    {
        const char* name;
        std::function<void()> interrupt;
        // A page switch or Escape ends only the gesture and leaves WRITE on with its note;
        // toggling WRITE ends both.
        int writeStateAfter;
    };
    const Case cases[] = {
        {"page switch", [this] { editor->setPage (2); }, Service::NoteSelected},
        {"Escape", [this] { editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, Service::NoteSelected},
        {"disarm", [this] { service->toggleWrite (nullptr); }, Service::Off},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The first case leaves the editor on page 2, so each case goes back to page 0 and arms
        // again.
        editor->setPage (0);
        armWithNote (60);
        ASSERT_EQ (service->gestureAdapter->beginGesture (control, {"OSC1_LEVEL", "OSC1_PW"}, {}), Adapter::Began);
        ASSERT_TRUE (service->gestureAdapter->updateNativeValues ({{"OSC1_LEVEL", 0.9f}, {"OSC1_PW", 0.3f}}));
        // Both locks are already in the controller while the gesture runs, which is why cancelling
        // has to restore them and cannot just discard a buffer.
        ASSERT_EQ (controller().listLocks (60).size(), 2u);
        c.interrupt();
        EXPECT_FALSE (service->gestureAdapter->isGestureActive());
        EXPECT_EQ (service->writeState, c.writeStateAfter);
        const auto locks = controller().listLocks (60);
        ASSERT_EQ (locks.size(), 1u) << "the new lock is gone again";
        EXPECT_EQ (locks[0].mode, LockMode::Absolute);
        EXPECT_FLOAT_EQ (locks[0].value, 0.25f);
        EXPECT_EQ (undoSteps(), steps);
        EXPECT_EQ (controller().getGestureDepth(), 0);
    }
}

TEST_F (KeysealServiceTest, CachesFollowTheLocksOfEveryNoteAndTheSelectedOne)
{
    ASSERT_TRUE (controller().setLock (10, target ("OSC1_LEVEL"), LockMode::Absolute, 0.5f));
    ASSERT_TRUE (controller().setDiscreteLock (20, target ("OSC1_WAVE"), 2));
    // The locks were written straight to the controller, so the caches are refreshed before they
    // are read.
    service->refreshCaches (true);
    EXPECT_TRUE (service->notesWithLocks[10]);
    EXPECT_TRUE (service->notesWithLocks[20]);
    EXPECT_EQ (service->notesWithLocks.count(), 2u);

    armWithNote (20);
    // The set is indexed by target id, while notesWithLocks is indexed by note number.
    EXPECT_TRUE (service->selectedNoteTargets[target ("OSC1_WAVE")]);
    EXPECT_EQ (service->selectedNoteTargets.count(), 1u);

    ASSERT_TRUE (controller().removeLock (20, target ("OSC1_WAVE")));
    // The controller is edited first and the service told afterwards. The last argument says
    // whether the target now has a lock: false after the removal here, true after the new lock
    // below.
    service->notePersistentEditSucceeded (20, target ("OSC1_WAVE"), false);
    EXPECT_FALSE (service->notesWithLocks[20]);
    EXPECT_TRUE (service->selectedNoteTargets.none());
    ASSERT_TRUE (controller().setLock (20, target ("OSC1_PW"), LockMode::Relative, 0.1f));
    service->notePersistentEditSucceeded (20, target ("OSC1_PW"), true);
    EXPECT_TRUE (service->notesWithLocks[20]);
    EXPECT_TRUE (service->selectedNoteTargets[target ("OSC1_PW")]);
}

TEST_F (KeysealServiceTest, VisualStatesReportTheLockOfTheSelectedNote)
{
    setPlainValue ("OSC1_ENGINE_TYPE", 0.0f); // the virtual-analogue engine, whose wave can be locked
    setPlainValue ("OSC1_LEVEL", 0.2f);
    setPlainValue ("OSC1_WAVE", 1.0f);
    ASSERT_TRUE (controller().setLock (61, target ("OSC1_LEVEL"), LockMode::Relative, 0.5f));
    ASSERT_TRUE (controller().setDiscreteLock (61, target ("OSC1_WAVE"), 3));

    Service::TargetVisualState state;
    // An unlikely value, so that a struct left alone can be told from one reset to zero when the
    // call returns false.
    state.globalValue = -7.0f;
    EXPECT_FALSE (service->getTargetVisualState ("MASTER_LEVEL", state));
    EXPECT_FALSE (state.isTarget);
    EXPECT_EQ (state.globalValue, -7.0f) << "left untouched";

    // Without a note the discrete target reports its global index twice.
    ASSERT_TRUE (service->getTargetVisualState ("OSC1_WAVE", state));
    EXPECT_TRUE (state.isTarget);
    EXPECT_TRUE (state.isDiscrete);
    EXPECT_EQ (state.targetId, target ("OSC1_WAVE"));
    EXPECT_EQ (state.globalIndex, 1);
    EXPECT_EQ (state.effectiveIndex, 1);
    EXPECT_FALSE (state.lockedOnSelectedNote);

    armWithNote (61);
    ASSERT_TRUE (service->getTargetVisualState ("OSC1_WAVE", state));
    // The global index keeps the parameter's own 1 while the lock's 3 shows only as the effective
    // one; effectiveValue repeats that index as a float.
    EXPECT_EQ (state.globalIndex, 1);
    EXPECT_EQ (state.effectiveIndex, 3);
    EXPECT_EQ (state.effectiveValue, 3.0f);
    EXPECT_TRUE (state.lockedOnSelectedNote);
    EXPECT_TRUE (state.eligible);

    ASSERT_TRUE (service->getTargetVisualState ("OSC1_LEVEL", state));
    EXPECT_FALSE (state.isDiscrete);
    EXPECT_FLOAT_EQ (state.globalValue, 0.2f);
    // A relative lock of 0.5 over a global 0.2 gives 0.6, not the plain sum of 0.7, so the offset
    // is not simply added to the plain value.
    EXPECT_FLOAT_EQ (state.effectiveValue, 0.6f);
    EXPECT_TRUE (state.lockedOnSelectedNote);

    // A target dormant in the current sound: the sample start of a virtual-analogue oscillator.
    ASSERT_TRUE (service->getTargetVisualState ("OSC1_SAMPLE_START", state));
    EXPECT_FALSE (state.eligible);
    service->disarm();
    ASSERT_TRUE (service->getTargetVisualState ("OSC1_SAMPLE_START", state));
    EXPECT_FALSE (state.eligible) << "asked without a note";
}

// The service sleeps until a note is played or a transaction runs; the editor's frame that finds
// either ticks it at once, and it sleeps again after that one tick: a note played with WRITE on
// is selected, a preset load leaves WRITE and the lock caches show the loaded sound.
TEST_F (KeysealServiceTest, ItSleepsUntilANoteOrATransactionAndTheFrameThatFindsItTicks)
{
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, editor->getWidth(), editor->getHeight());
    // The window takes no ownership of the editor, which is why it is taken out again at the end
    // of the test.
    window.addAndMakeVisible (*editor);
    window.addToDesktop (0);
    window.setVisible (true);
    // Running the poll by hand makes each frame one definite step, with no waiting for real time
    // to pass.
    const auto frame = [] { OrluneUI::ShowingTimer::pollForWorkNow(); };

    frame();
    EXPECT_FALSE (service->isTimerRunning());
    playNote (50);
    EXPECT_TRUE (service->timerHasWork());
    frame();
    EXPECT_FALSE (service->isTimerRunning()) << "one tick took it";
    EXPECT_EQ (service->selectedNote, -1) << "WRITE off: the note selects nothing";

    // The frame above already took note 50, so only the 52 played after arming can be selected.
    service->toggleWrite (nullptr);
    playNote (52);
    frame();
    EXPECT_EQ (service->selectedNote, 52);
    EXPECT_FALSE (service->isTimerRunning());

    // A lock on note 52, then a preset load: the frame takes the transaction.
    ASSERT_EQ (service->gestureAdapter->beginGesture (control, {"OSC1_LEVEL"}, {}), Adapter::Began);
    ASSERT_TRUE (service->gestureAdapter->updateNativeValue ("OSC1_LEVEL", 0.9f));
    service->gestureAdapter->endGesture();
    // The cache shows the new lock as soon as the gesture has ended, before another frame runs.
    // Without this check, the false expected after the load could pass with no lock ever cached.
    ASSERT_TRUE (service->notesWithLocks[52]);
    processor->getPresetManager().loadInitPreset();
    // One frame has to do all that the earlier tests got from calling timerCallback themselves:
    // find the transaction, leave WRITE, rebuild the caches and go back to sleep.
    frame();
    EXPECT_EQ (service->writeState, Service::Off);
    EXPECT_FALSE (service->notesWithLocks[52]) << "the caches show the loaded sound";
    EXPECT_FALSE (service->isTimerRunning());
    window.removeChildComponent (editor.get());
}
} // namespace
