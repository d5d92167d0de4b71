/*
 * Runs a real processor and the editor it creates through the paths that undo and redo clicks,
 * presses on WRITE and Key Seal state changes take to the header, the pages and the sound. SetUp
 * builds only the processor. Each test calls openEditor() itself, so it can first prepare state
 * that the editor then finds on opening. Clicks, change messages and state restores finish on the
 * message queue, which is why the tests pump until a condition holds before they read a result.
 * Undo steps commit on a clock the test moves, so no test waits for real time to pass.
 */
#include "keyseal/Controller.h"
#include "processor/PluginProcessor.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/ManualCommitClock.h"
#include "support/MessagePump.h"
#include "ui/arp/ArpPanel.h"
#include "ui/editor/PluginEditor.h"
#include "ui/header/HeaderPanel.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Editor = MirewhelpAudioProcessorEditor;
using orlune::test::pumpMessagesUntil;

// Counts the repaints that reach a component: JUCE hands every repaint of a component with a
// cached image to that image first. Returning false keeps the repaint from going further.
struct RepaintCounter final : juce::CachedComponentImage
{
    explicit RepaintCounter (int& counter)
        : count (counter)
    {
    }
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        // repaint() without an area arrives here and a repaint of part of the component in
        // invalidate(), so both count.
        ++count;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return false;
    }
    void releaseResources() override {}

    // A reference, so a test can zero its own integer between cases while the component keeps the
    // counter object.
    int& count;
};

// One processor per test whose gesture undo steps commit on a hand-stepped clock, and the
// editor the app would build for it.
class EditorCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<MirewhelpAudioProcessor>();
        auto owned = std::make_unique<orlune::test::ManualCommitClock>();
        // The pointer has to be taken before the move: the undo history owns the clock from the
        // next line on, and the fixture only steps it.
        clock = owned.get();
        processor->soundState().undoHistory().setDeferredCommitScheduler(std::move (owned));
        // Done before any editor exists, so one opened later finds no page left in the state.
        processor->getValueTreeState().state.removeProperty ("uiHeaderPage", nullptr);
    }

    void TearDown() override
    {
        // The editor refers to its processor until it is destroyed, so it has to go first.
        editor.reset();
        processor.reset();
    }

    void openEditor()
    {
        // createEditor() hands over ownership as a base pointer; the cast gives null for any other
        // editor type, which the assertion reports.
        editor.reset (dynamic_cast<Editor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
    }

    juce::RangedAudioParameter& cutoff() { return *processor->getValueTreeState().getParameter ("FILTER1_CUTOFF"); }

    // A completed knob turn: the step commits 150 ms after the gesture ends.
    void turnCutoffTo (float normalised)
    {
        cutoff().beginChangeGesture();
        cutoff().setValueNotifyingHost (normalised);
        cutoff().endChangeGesture();
        // Counted from the clock's present time, so a second turn in the same test moves it on by
        // another 150 ms.
        clock->advanceTo (clock->now + 150.0);
    }

    // Undo and redo put the sound back through a state load that can outlast the call, so
    // parameter values are read only once this is true.
    bool restoreSettled() const { return !processor->isStateLoadInProgress(); }

    std::unique_ptr<MirewhelpAudioProcessor> processor;
    orlune::test::ManualCommitClock* clock = nullptr;
    std::unique_ptr<Editor> editor;
};
} // namespace

TEST_F (EditorCommandsTest, UndoAndRedoButtonsFollowTheStacksAndMoveTheSound)
{
    const float before = cutoff().getValue();
    // Keeps the turn at least 0.3 away from the start, so it is a real change: 0.5 goes to 0.8,
    // 0.9 goes to 0.2.
    const float turned = before > 0.5f ? 0.2f : 0.8f;

    // A redo step without an undo step.
    turnCutoffTo (turned);
    // Exactly one step: the whole gesture is a single undo entry and nothing was on the stack
    // before it.
    ASSERT_EQ (processor->soundState().undoHistory().getUndoStack().size(), 1u);
    processor->soundState().undoHistory().undo();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return restoreSettled(); }));
    ASSERT_TRUE (processor->soundState().undoHistory().getUndoStack().empty());
    ASSERT_EQ (processor->soundState().undoHistory().getRedoStack().size(), 1u);

    // Opened only now, with the stacks already filled, so the button states below come from what
    // the editor reads at opening and not from a later change.
    openEditor();
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    auto& undo = header.undoButton;
    auto& redo = header.redoButton;
    EXPECT_FALSE (undo.isEnabled());
    EXPECT_TRUE (redo.isEnabled());

    // A disabled undo button does nothing.
    undo.triggerClick();
    // triggerClick() only posts the click, so the queue must be emptied before an unchanged value
    // proves anything.
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (cutoff().getValue(), before);

    // A completed knob gesture reaches the buttons through the change message, which also
    // refreshes the preset selector and the prompt panel's data-sharing state.
    const int selectorUpdates = header.presetSelectorUpdates;
    const int participationRefreshes =
        OrluneDevIntentPanelTestAccess::participationRefreshes (*PluginEditorTestAccess::intentPanel (*editor));
    turnCutoffTo (turned);
    // Read back instead of reusing `turned`, because the trip through the parameter's range may
    // not return the same float, and the redo check below compares exactly.
    const float afterTurn = cutoff().getValue();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return undo.isEnabled(); }));
    // The new step has discarded the redo step left from before the editor opened.
    EXPECT_FALSE (redo.isEnabled());
    EXPECT_GT (header.presetSelectorUpdates, selectorUpdates);
    EXPECT_GT (OrluneDevIntentPanelTestAccess::participationRefreshes (*PluginEditorTestAccess::intentPanel (*editor)),
               participationRefreshes);

    undo.triggerClick();
    // Both conditions are needed: the button can change while the restore is still running, and
    // the cutoff would then be read too early.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return redo.isEnabled() && restoreSettled(); }));
    EXPECT_EQ (cutoff().getValue(), before);
    EXPECT_FALSE (undo.isEnabled());

    redo.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return undo.isEnabled() && restoreSettled(); }));
    EXPECT_EQ (cutoff().getValue(), afterTurn);
    EXPECT_FALSE (redo.isEnabled());

    // Change messages of other broadcasters are not the processor's.
    const int updates = header.presetSelectorUpdates;
    juce::ChangeBroadcaster other;
    // Called directly, so its effect would show at once and no pumping is needed.
    editor->changeListenerCallback (&other);
    EXPECT_EQ (header.presetSelectorUpdates, updates);
}

TEST_F (EditorCommandsTest, WriteTogglesFromTheHeaderAndDoubleClickOpensTheKeysealPage)
{
    openEditor();
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    auto& service = *PluginEditorTestAccess::keysealService (*editor);
    auto& page = *PluginEditorTestAccess::keysealPanel (*editor);

    header.onKeysealWriteToggle();
    EXPECT_NE (service.writeState, KeysealInteractionService::Off);
    EXPECT_TRUE (header.keysealWriteArmed);
    header.onKeysealWriteToggle();
    EXPECT_EQ (service.writeState, KeysealInteractionService::Off);
    EXPECT_FALSE (header.keysealWriteArmed);

    // A double-click on WRITE: two presses, the second also opens the page, which then lists
    // the locks of its note (written here behind its back).
    auto& keyseal = processor->getKeySealController();
    ASSERT_TRUE (keyseal.clearAllLocks());
    keyseal.setSelectedNote (60);
    ASSERT_TRUE (keyseal.setLock (60, 0, ORLUNE::KeySeal::LockMode::Relative, 0.25f));
    // The lock went straight to the controller, so the page has not heard of it; the single entry
    // found later must come from opening the page.
    ASSERT_TRUE (page.locks.empty());
    auto& button = header.keysealWriteButton;
    const auto now = juce::Time::getCurrentTime();
    // The first press arms WRITE and the second disarms it again while opening the page, which is
    // why the state ends at Off. The header gets the events itself, with the button named as their
    // source.
    for (int clicks : {1, 2})
        header.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                            juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f,
                                            0.0f, 0.0f, 0.0f, &button, &button, now, {5.0f, 5.0f}, now, clicks, false));
    EXPECT_EQ (service.writeState, KeysealInteractionService::Off);
    EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 6);
    EXPECT_TRUE (page.isVisible());
    EXPECT_TRUE (page.pageActive);
    ASSERT_EQ (page.locks.size(), 1u);
    EXPECT_EQ (page.selectedTargetId, page.locks.front().persistentTargetId);
    EXPECT_TRUE (keyseal.clearAllLocks());
    // The page takes the focus it asks for once the window shows (a headless editor has none).
    EXPECT_TRUE (page.getWantsKeyboardFocus());
}

TEST_F (EditorCommandsTest, KeysealRefreshShowsTheStateOnTheHeaderAndRepaintsWhatIsVisible)
{
    openEditor();
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    auto& service = *PluginEditorTestAccess::keysealService (*editor);

    // Knobs nested at several depths, one under a hidden holder, one on page 0 and one on a
    // hidden page.
    juce::Component outer, inner, hiddenHolder;
    const auto knob = [this] { return std::make_unique<ModulatableKnob> (*editor, 0, -1, "", "", 0); };
    const auto nestedKnob = knob(), directKnob = knob(), hiddenParentKnob = knob(), pageKnob = knob(),
               hiddenPageKnob = knob();
    PluginEditorTestAccess::contentRoot (*editor).addAndMakeVisible (outer);
    outer.addAndMakeVisible (inner);
    inner.addAndMakeVisible (*nestedKnob);
    outer.addAndMakeVisible (*directKnob);
    // addChildComponent() leaves the holder hidden while the knob inside keeps its own visible
    // flag. A repaint aimed at that knob would still be counted, so a zero shows that hidden
    // parents are skipped too.
    outer.addChildComponent (hiddenHolder);
    hiddenHolder.addAndMakeVisible (*hiddenParentKnob);
    PluginEditorTestAccess::synthPanel (*editor)->addAndMakeVisible (*pageKnob);
    PluginEditorTestAccess::arpPanel (*editor)->addAndMakeVisible (*hiddenPageKnob);

    int nested = 0, direct = 0, hiddenParent = 0, onPage = 0, onHiddenPage = 0, keyboard = 0;
    // The component takes ownership of the counter it is given.
    nestedKnob->setCachedComponentImage (new RepaintCounter (nested));
    directKnob->setCachedComponentImage (new RepaintCounter (direct));
    hiddenParentKnob->setCachedComponentImage (new RepaintCounter (hiddenParent));
    pageKnob->setCachedComponentImage (new RepaintCounter (onPage));
    hiddenPageKnob->setCachedComponentImage (new RepaintCounter (onHiddenPage));
    PluginEditorTestAccess::keyboard (*editor)->setCachedComponentImage (new RepaintCounter (keyboard));

    struct Case
    {
        int writeState, selectedNote;
        bool armed, noteSelected, capturing;
    };
    // In these rows a note of -1 means none is selected, any state but 0 shows as armed, and only
    // 3 shows as capturing.
    const Case cases[] = {
        {1, 5, true, true, false},
        {3, -1, true, false, true},
        {0, -1, false, false, false},
    };
    // The Key Seal page's notes of the cases hold a lock each.
    auto& keyseal = processor->getKeySealController();
    ASSERT_TRUE (keyseal.clearAllLocks());
    keyseal.setSelectedNote (60);
    // With one lock on each note, the page lists exactly one whichever of the two it shows.
    for (int note : {5, 60})
        ASSERT_TRUE (keyseal.setLock (note, 0, ORLUNE::KeySeal::LockMode::Relative, 0.25f));
    for (int shownPage : {0, 6})
    {
        editor->setPage (shownPage);
        for (const auto& c : cases)
        {
            SCOPED_TRACE ("page " + juce::String (shownPage) + ", WRITE " + juce::String (c.writeState) + ", note " +
                          juce::String (c.selectedNote));
            // Zeroed after setPage(), whose own repaints would otherwise be counted, and again for
            // each case, so every count belongs to one notification.
            nested = direct = hiddenParent = onPage = onHiddenPage = keyboard = 0;
            PluginEditorTestAccess::keysealPanel (*editor)
                ->locks.clear(); // the note's lock shows again only after a refresh

            service.writeState = c.writeState;
            service.selectedNote = c.selectedNote;
            // Both fields are set before this single call, and no messages are pumped before the
            // checks, so the counts are the repaints made during the call itself.
            service.onStateChanged();

            EXPECT_EQ (header.keysealWriteArmed, c.armed);
            EXPECT_EQ (header.keysealNoteSelected, c.noteSelected);
            EXPECT_EQ (header.keysealCapturing, c.capturing);
            // One, not at least one: a notification must not repaint the same component twice.
            EXPECT_EQ (keyboard, 1);
            EXPECT_EQ (nested, 1);
            EXPECT_EQ (direct, 1);
            EXPECT_EQ (hiddenParent, 0);
            EXPECT_EQ (onPage, shownPage == 0 ? 1 : 0);
            EXPECT_EQ (onHiddenPage, 0);
            // The list was emptied above, so one entry on page 6 proves a refresh, and none on
            // page 0 proves that the hidden page was left alone.
            EXPECT_EQ (PluginEditorTestAccess::keysealPanel (*editor)->locks.size(), shownPage == 6 ? 1u : 0u);
        }
    }

    // The knobs and holders are locals, while the editor lives on until TearDown, so they leave
    // its component tree before they are destroyed.
    PluginEditorTestAccess::synthPanel (*editor)->removeChildComponent (pageKnob.get());
    PluginEditorTestAccess::arpPanel (*editor)->removeChildComponent (hiddenPageKnob.get());
    PluginEditorTestAccess::contentRoot (*editor).removeChildComponent (&outer);
    EXPECT_TRUE (keyseal.clearAllLocks());
}
