#include "processor/state/undo/UndoHistory.h"
#include "ui/intent/IntentPanelTestFixture.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"

// An accepted candidate is Current only while the sound is the one it left: an undo in the
// header back past the accept takes the CURRENT mark, the "is Current" line and Save away, a
// redo back to it brings them back, and a new edit made behind it leaves it behind for good.
namespace
{
using Access = OrluneDevIntentPanelTestAccess;
using SlotState = orlune::intent::VelmiraCandidateSlotState;

class OrluneDevIntentPanelUndoTest : public OrluneDevIntentPanelGenerateTest
{
protected:
    void SetUp() override
    {
        OrluneDevIntentPanelGenerateTest::SetUp();
        Access::generationEngine (*panel) = std::make_unique<orlune::intent::VelmiraGenerationEngine>();
        panel->notifyVelmiraSurfaceVisibility (true);
    }

    orlune::state::UndoHistory& history() { return processor->soundState().undoHistory(); }

    // What the header's buttons do, once the load a candidate's preview started has settled, as
    // it has by the time a user presses one.
    void settle() { ASSERT_TRUE (orlune::test::pumpMessagesUntil ([this] { return !processor->isStateLoadInProgress(); })); }
    void undo()
    {
        settle();
        history().undo();
        settle();
    }
    void redo()
    {
        settle();
        history().redo();
        settle();
    }
    juce::String soundKey() { return processor->captureUndoSnapshot().key; }

    // Generates four candidates from "warm pad", previews the second and accepts it.
    void acceptSecondCandidate()
    {
        Access::applyModeIndex (*panel, 0, {}, false);
        setPrompt ("warm pad");
        Access::generate (*panel);
        ASSERT_TRUE (Access::lastResult (*panel).passed) << Access::lastResult (*panel).userMessage;
        ASSERT_EQ (Access::candidateCount (*panel), 4);
        Access::previewCandidate (*panel, 1);
        ASSERT_EQ (Access::activePreviewCandidateIndex (*panel), 1);
        Access::acceptCurrentPreview (*panel);
        settle();
        expectCurrent (true);
    }

    // A closed panel notices nothing; reopened, it looks at the sound again.
    void reopen()
    {
        panel->notifyVelmiraSurfaceHidden();
        panel->notifyVelmiraSurfaceVisibility (true);
    }

    // Whether slot 2 is Current everywhere the panel says so.
    void expectCurrent (bool current)
    {
        const auto& slot = Access::viewModel (*panel).state.candidates[1];
        EXPECT_EQ (Access::slotLook (*panel, 1).current, current);
        EXPECT_EQ (slot.state == SlotState::Current, current);
        EXPECT_EQ (Access::saveButton (*panel).isEnabled(), current);
        EXPECT_EQ (Access::viewModel (*panel).state.saveEnabled, current);
        EXPECT_EQ (Access::statusText (*panel).contains ("Candidate 2 is Current") ||
                       Access::statusText (*panel).contains ("Candidate 2 as Current"),
                   current)
            << Access::statusText (*panel);
        EXPECT_EQ (Access::statusMarksCurrent (*panel), current);
        EXPECT_EQ (Access::currentVelmiraBaseLabel (*panel).contains ("Candidate 2 accepted as Current"), current)
            << Access::currentVelmiraBaseLabel (*panel);
        EXPECT_EQ (Access::compactVelmiraBaseLabel (*panel).contains ("is Current"), current)
            << Access::compactVelmiraBaseLabel (*panel);
        for (int i : {0, 2, 3})
            EXPECT_FALSE (Access::slotLook (*panel, i).current) << i;
    }

    // A knob turn the history records as one step.
    void editCutoff (float value)
    {
        processor->beginNonParameterUndoTransaction ("cutoff");
        if (auto* parameter = processor->getValueTreeState().getParameter (ParamIDs::FILTER1_CUTOFF))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        processor->endNonParameterUndoTransaction();
        settle();
    }
};

TEST_F (OrluneDevIntentPanelUndoTest, AnUndoPastTheAcceptDropsCurrentAndARedoBringsItBack)
{
    const auto before = soundKey();
    acceptSecondCandidate();
    settle();
    const auto acceptedKey = soundKey();
    ASSERT_NE (acceptedKey, before);

    undo();
    ASSERT_EQ (soundKey(), before) << "back to the sound from before the generation";
    reopen();
    expectCurrent (false);
    EXPECT_TRUE (Access::statusText (*panel).contains ("no longer Current")) << Access::statusText (*panel);
    EXPECT_FALSE (Access::accepted (*panel));
    EXPECT_EQ (Access::candidateCount (*panel), 4) << "the candidates stay to preview again";

    redo();
    ASSERT_EQ (soundKey(), acceptedKey);
    reopen();
    expectCurrent (true);
    EXPECT_TRUE (Access::accepted (*panel));
    EXPECT_FALSE (Access::manualEditsSinceAccept (*panel));
}

// Edits after the accept keep it Current (with edits) until the undo goes further back than
// the accept itself; an edit made while behind it records over the step that led to it.
TEST_F (OrluneDevIntentPanelUndoTest, EditsAfterTheAcceptKeepItAndAnEditBehindItLosesItForGood)
{
    acceptSecondCandidate();
    editCutoff (2345.0f);
    panel->timerCallback();
    EXPECT_TRUE (Access::slotLook (*panel, 1).current);
    EXPECT_TRUE (Access::manualEditsSinceAccept (*panel));

    undo(); // the edit
    panel->timerCallback();
    expectCurrent (true);
    EXPECT_FALSE (Access::manualEditsSinceAccept (*panel));

    undo(); // the accept
    editCutoff (1234.0f);
    ASSERT_TRUE (history().getRedoStack().empty());
    reopen();
    expectCurrent (false);

    undo();
    redo();
    panel->timerCallback();
    expectCurrent (false);
}

// The accept is followed whenever the panel is asked to act on it, between two ticks too.
TEST_F (OrluneDevIntentPanelUndoTest, ASaveAskedRightAfterTheUndoSeesNothingCurrent)
{
    acceptSecondCandidate();
    int saves = 0;
    panel->onSaveAsPreset = [&saves] { ++saves; };
    undo();
    Access::saveGeneratedPreset (*panel);
    EXPECT_EQ (saves, 0);
    expectCurrent (false);

    redo();
    panel->timerCallback();
    Access::saveGeneratedPreset (*panel);
    EXPECT_EQ (saves, 1);
}
} // namespace
