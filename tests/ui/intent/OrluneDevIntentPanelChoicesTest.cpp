/*
 * Drives the prompt panel through the choices a user has once candidates exist: accept, restore,
 * transform, save and give feedback. generateFour() hands the scripted engine four candidates and
 * generates, which leaves the first one previewed; the tests then act through the panel's test
 * access and compare the panel's state and texts, the processor's live sound and the events in the
 * session log. Indices count from zero while texts and ids count from one, so index 2 is
 * "Candidate 3" and candidate_3. Clicks and the Transform after an accept are posted, so they take
 * effect only when a test pumps the message loop. A test that deletes the panel has to build
 * another before it ends, because the inherited TearDown dereferences it.
 */
#include "ui/intent/IntentPanelTestFixture.h"

#include "intent/VelmiraDataSubmitter.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/intent/AcceptedBaseEdits.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

namespace
{
// After a generation of four scripted candidates, with the first one previewed.
class OrluneDevIntentPanelChoicesTest : public OrluneDevIntentPanelGenerateTest
{
protected:
    // Uses whatever mode the panel is in, so a test that wants a Transform sets the mode first. A
    // failed ASSERT in here leaves only this helper; the calling test runs on.
    void generateFour()
    {
        // The engine answers each later generation with a copy of this same result, so a Transform
        // run afterwards again yields candidate_1 to candidate_4.
        engine->result = scriptedCandidates (4);
        setPrompt ("dark psy bass");
        OrluneDevIntentPanelTestAccess::generate (*panel);
        ASSERT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), 0);
    }

    // The events of one name, in order.
    std::vector<juce::var> eventsNamed (const juce::String& name)
    {
        // loggedEvents() waits for the log's writer and reads the whole session file again, so
        // counts add up over a test: a later call returns the earlier events as well. Tests
        // therefore compare with running totals.
        std::vector<juce::var> found;
        for (const auto& event : loggedEvents())
            if (event["event"].toString() == name)
                found.push_back (event);
        return found;
    }

    // The property names in the order the parsed object holds them, which lets a test check the
    // order of a log line's fields and not just their presence. A value that is no object gives an
    // empty list.
    static juce::StringArray keysOf (const juce::var& event)
    {
        juce::StringArray keys;
        if (auto* object = event.getDynamicObject())
            for (const auto& property : object->getProperties())
                keys.add (property.name.toString());
        return keys;
    }

    // Edits the sound past the panel, as a knob or the host would: the panel is not told and has
    // to find the change by itself. The value is the parameter's 0 to 1 position, not a frequency
    // in Hz.
    void turnCutoff (float normalised)
    {
        processor->getValueTreeState().getParameter (ParamIDs::FILTER1_CUTOFF)->setValueNotifyingHost (normalised);
    }

    // Leaves the panel with the interlock up, candidate 2 (index 1) still previewed and the
    // Transform held back. Mode index 1 is Transform, 0 is Create. The engine has seen one request
    // by then, the one from generateFour(), and the tests count on from that.
    void startTransformInterlockOnCandidate2()
    {
        generateFour();
        OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 1);
        OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 1);
        OrluneDevIntentPanelTestAccess::generate (*panel);
        ASSERT_TRUE (OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel));
    }
};

TEST_F (OrluneDevIntentPanelChoicesTest, AcceptMakesThePreviewCurrentAndLogsItsBase)
{
    // Without a preview: a red status and nothing logged.
    OrluneDevIntentPanelTestAccess::acceptCurrentPreview (*panel);
    // This runs before any generation, so the sequence number checked below is still 0 and shows
    // that the refused accept wrote no line.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Accept failed: no preview is active.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::dataLog (*panel).getSeq(), 0);

    generateFour();
    // Generating previewed index 0; moving to index 2 makes sure the accept takes the candidate
    // being heard and not simply the first one.
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 2);
    OrluneDevIntentPanelTestAccess::acceptCurrentPreview (*panel);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Candidate 3 is Current: " + OrluneDevIntentPanelTestAccess::candidateLongLabel (*panel, 2) + ". Transform or Save.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusMarksCurrent (*panel));
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    // -1 stands for no preview: the accept ends the preview while the candidate's sound stays
    // live.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), -1);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel), 2);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedCurrentCandidateIndex (*panel), 2);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::accepted (*panel));
    EXPECT_FALSE (processor->isIntentPreviewActive());
    // The base is a hash of the editable part of the sound, not of the full state. It is compared
    // with a hash computed right now, so nothing may touch the sound between the accept and this
    // line.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedBaseSnapshotHash (*panel),
               orlune::state::hashIntentValueTree (orlune::intent::editableSoundView (*processor)));
    // The capture keeps the candidate's id and the prompt as it was typed, so they can be read
    // after the preview itself has ended.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedCapture (*panel).candidateId, "candidate_3");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedCapture (*panel).rawPrompt, "dark psy bass");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::saveButton (*panel).isEnabled());

    const auto accepts = eventsNamed ("accept");
    ASSERT_EQ (accepts.size(), 1u);
    const auto keys = keysOf (accepts[0]);
    const juce::StringArray expected {"candidateId",  "acceptedCandidateId",   "acceptedCandidateIndex",
                                      "success",      "report",                "acceptedBaseStateHash",
                                      "acceptedBaseParameters"};
    // Fields written ahead of candidateId are left open; from there on the seven expected names
    // must follow in exactly this order. Without the check below, a missing candidateId would give
    // -1 and a start in front of the array.
    const int first = keys.indexOf ("candidateId");
    ASSERT_GE (first, 0);
    EXPECT_EQ (juce::StringArray (keys.begin() + first, expected.size()), expected);
    EXPECT_EQ ((int) accepts[0]["acceptedCandidateIndex"], 2);
    EXPECT_EQ (accepts[0]["acceptedCandidateId"].toString(), "candidate_3");

    // Sharing off: the accept works and writes no event.
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 1);
    // Logging goes off only after the preview and comes back on before the events are read, so the
    // accept is the one action that falls into the gap. The total staying at 1 then shows that it
    // wrote nothing.
    OrluneDevIntentPanelTestAccess::dataLog (*panel).enabled = false;
    OrluneDevIntentPanelTestAccess::acceptCurrentPreview (*panel);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel), 1);
    OrluneDevIntentPanelTestAccess::dataLog (*panel).enabled = true;
    EXPECT_EQ (eventsNamed ("accept").size(), 1u);

    // A previewed id the last result no longer holds: the preview ends, `accepted` stays.
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 0);
    // The accepts above left this flag true. It is cleared here so that the last check can tell
    // whether this accept sets it.
    OrluneDevIntentPanelTestAccess::accepted (*panel) = false;
    // The preview was started under candidate_1. Renaming the entry means that id no longer
    // matches a candidate, although the slot still exists.
    OrluneDevIntentPanelTestAccess::lastResult (*panel).candidates.getReference (0).id = "elsewhere";
    OrluneDevIntentPanelTestAccess::acceptCurrentPreview (*panel);
    // The index moves from 1 to 0 while the flag stays false: the two are set separately, and a
    // valid index alone does not mean that an accept succeeded.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel), 0);
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::accepted (*panel));
}

TEST_F (OrluneDevIntentPanelChoicesTest, RestoreGoesBackExactlyOrSaysItFailed)
{
    // A Transform's candidates preview live, over the sound as it is; a Create's are whole
    // sounds with their child trees, heard through the canonical load.
    for (const int mode : {1, 0})
    {
        // Both modes run through the same checks, so the trace names the one that failed.
        SCOPED_TRACE (mode == 1 ? "Transform" : "Create");
        // Hashes the full state, child trees included, so a restore that brought back only the
        // parameter values would be noticed.
        const auto before = liveHash();
        // The mode has to be set before generating because it decides how the first candidate is
        // previewed. No preview is active at this point in either pass, since the first pass ends
        // with a restore; otherwise the Transform would stop at the interlock.
        OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, mode);
        generateFour();
        ASSERT_EQ (processor->soundState().intentPreview().fullPresetPreviewActive, mode == 0);
        // Shows that the preview really changed the sound. Without it, the equality after the
        // restore would also hold if neither step had done anything.
        ASSERT_NE (liveHash(), before);
        OrluneDevIntentPanelTestAccess::restorePrevious (*panel);
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Restored previous sound. Preview cleared.");
        EXPECT_FALSE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
        EXPECT_EQ (liveHash(), before);
        EXPECT_TRUE (OrluneDevIntentPanelTestAccess::restoredPreviousIsCurrent (*panel));
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), -1);
    }

    // Nothing left to restore: the processor's error in the details, nothing else changed.
    OrluneDevIntentPanelTestAccess::restorePrevious (*panel);
    // The loop's last restore already used up the preview, so this second call in a row is
    // refused. The flag for the restored sound stays true because the failure does not undo the
    // earlier success.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Restore failed.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::restoredPreviousIsCurrent (*panel));
    const auto restores = eventsNamed ("restore");
    // One event for each of the two modes plus the refused attempt: failures are logged too, with
    // success set to false.
    ASSERT_EQ (restores.size(), 3u);
    EXPECT_TRUE ((bool) restores[0]["success"]);
    EXPECT_TRUE ((bool) restores[1]["success"]);
    EXPECT_FALSE ((bool) restores[2]["success"]);
    // The processor's wording is not fixed here; the test only asks that the same text reaches
    // both the log and the details. It must not be empty, or finding it in the details would prove
    // nothing.
    const auto error = restores[2]["report"].toString();
    EXPECT_TRUE (error.isNotEmpty());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::detailsText (*panel).contains (error));
    EXPECT_TRUE ((bool) restores[2]["uiExitedWaitingState"]);
}

TEST_F (OrluneDevIntentPanelChoicesTest, TheInterlockHoldsATransformUntilTheUserAnswers)
{
    startTransformInterlockOnCandidate2();
    // The one request is the generation that made the candidates. The count is checked again at
    // the end, after two more held Transforms, and is still 1.
    EXPECT_EQ (engine->requests.size(), 1u) << "the Transform did not run";
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::detailsText (*panel).startsWith ("ORLUNE VELMIRA TECHNICAL DETAILS\n"
                                                "Candidate 2 is only previewed. Accept it as Current before Transforming.\n"
                                                "Transform changes the current sound. Preview is temporary.\n"));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Accept Candidate 2 as Current before Transforming.");
    // While the interlock is up, the existing buttons serve as its answers: Details becomes
    // Cancel, and Accept also starts the waiting Transform.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::restoreButton (*panel).getButtonText(), "Restore Previous");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::detailsButton (*panel).getButtonText(), "Cancel");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptButton (*panel).getButtonText(), "Accept + Generate");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::saveButton (*panel).isEnabled());
    auto interlocks = eventsNamed ("transform_base_interlock");
    ASSERT_EQ (interlocks.size(), 1u);
    EXPECT_EQ (interlocks[0]["transformBaseInterlockChoice"].toString(), "shown");
    EXPECT_EQ (interlocks[0]["velmiraBaseState"].toString(), "preview_unaccepted");

    // Cancel: the preview stays live.
    OrluneDevIntentPanelTestAccess::detailsButton (*panel).triggerClick();
    // triggerClick() only posts the click, so without this pump the checks below would still see
    // the interlock.
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Preview still active. Accept as Current before Transforming.");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel));
    EXPECT_TRUE (processor->isIntentPreviewActive());
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), 1);

    // Restore Previous: back to the sound from before, the Transform dropped.
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 1);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    ASSERT_TRUE (OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel));
    // Calls the handler directly, so no pump is needed. With the interlock up it also drops the
    // held prompt, which is why the status text differs from that of a plain restore.
    OrluneDevIntentPanelTestAccess::restoreAction (*panel);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Restored previous sound. Transform canceled.");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel));
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::pendingTransformPrompt (*panel).isEmpty());
    EXPECT_FALSE (processor->isIntentPreviewActive());

    // A restore the processor refuses keeps the interlock up and the Transform held.
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 1);
    // The candidates outlive a restore, so index 1 can be previewed again from the same result and
    // the interlock raised a third time without a new generation.
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 1);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    ASSERT_TRUE (OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel));
    // Ends the preview in the processor without telling the panel. The panel still takes candidate
    // 2 as previewed, so its own restore request finds nothing to restore and is refused.
    processor->restoreIntentPreviewStateOnMessageThread();
    OrluneDevIntentPanelTestAccess::restoreAction (*panel);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Restore failed. Transform canceled.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel));
    // The held prompt is the text set in generateFour(), still there after the failed restore.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::pendingTransformPrompt (*panel), "dark psy bass");
    EXPECT_EQ (engine->requests.size(), 1u);
}

TEST_F (OrluneDevIntentPanelChoicesTest, AcceptAndGenerateRunsOneTransformOnTheNextTurn)
{
    startTransformInterlockOnCandidate2();
    // With the interlock up, this accepts candidate 2 at once but only posts the Transform, so the
    // two effects are checked separately: the accept now, the request after the loop has run.
    OrluneDevIntentPanelTestAccess::acceptAction (*panel);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::accepted (*panel));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel), 1);
    EXPECT_EQ (engine->requests.size(), 1u) << "not before the next turn of the message loop";

    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([this] { return engine->requests.size() == 2u; }));
    // Tells the second request apart from the Create that came first: a Transform asks the engine
    // to work from the current sound.
    EXPECT_TRUE (engine->requests.back().refineCurrent);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeReasonText (*panel), "Base: Current sound");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel));
    EXPECT_EQ (eventsNamed ("transform_base_interlock").size(), 2u) << "shown, then the answer; no second shown";

    // Deleted before its turn: the posted run finds no panel.
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 2);
    // The preview of index 2 is not accepted, so this Transform is held as well, and the accept
    // below posts a second run.
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 1);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    ASSERT_TRUE (OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel));
    OrluneDevIntentPanelTestAccess::acceptAction (*panel);
    // The old session file has to go now, while its panel can still name it: TearDown deletes only
    // the file of the panel it finds. Waiting first keeps a queued line from being written after
    // the deletion.
    OrluneDevIntentPanelTestAccess::dataLog (*panel).waitUntilWritten();
    OrluneDevIntentPanelTestAccess::dataLog (*panel).getSessionFile().deleteFile();
    // The order matters: the panel is destroyed while the run is still queued, and only then are
    // messages delivered. The scripted engine belonged to this panel, so `engine` must not be used
    // from here on.
    panel.reset();
    orlune::test::pumpPostedMessages();
    // For TearDown, which reads the panel's log before it lets go of it.
    panel = std::make_unique<GeneratePanel> (*processor);
}

TEST_F (OrluneDevIntentPanelChoicesTest, SaveNeedsAnAcceptedSoundAndADialog)
{
    auto& submitter = processor->getVelmiraDataSubmitter();
    int saves = 0;
    // Stands in for the editor's save dialog and counts how often the panel asks for it.
    panel->onSaveAsPreset = [&saves] { ++saves; };

    generateFour();
    // Candidate 1 is only previewed here, and a preview is not enough to save: no dialog opens and
    // no event is written.
    OrluneDevIntentPanelTestAccess::saveGeneratedPreset (*panel);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Preview a candidate, then Accept as Current to enable Save Preset.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_TRUE (eventsNamed ("save_dialog").empty());

    OrluneDevIntentPanelTestAccess::acceptCurrentPreview (*panel);
    // Drains the log before the count is read, so that no line from the accept is still being
    // written when the save's single wake-up is measured.
    OrluneDevIntentPanelTestAccess::dataLog (*panel).waitUntilWritten();
    const int wakesBefore = submitter.getWakeUpCount();
    OrluneDevIntentPanelTestAccess::saveButton (*panel).triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (saves, 1);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Opening Save Preset dialog.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusMarksCurrent (*panel));
    EXPECT_EQ (eventsNamed ("save_dialog").size(), 1u);
    OrluneDevIntentPanelTestAccess::dataLog (*panel).waitUntilWritten();
    EXPECT_EQ (submitter.getWakeUpCount(), wakesBefore + 1);

    // No dialog to open: an error, nothing logged, nothing woken.
    panel->onSaveAsPreset = nullptr;
    // Called directly and not through the button, so the handler itself has to cope with the
    // missing callback. The totals below stay at the one event and one wake-up of the successful
    // save.
    OrluneDevIntentPanelTestAccess::saveGeneratedPreset (*panel);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Save dialog unavailable in this editor context.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_EQ (eventsNamed ("save_dialog").size(), 1u);
    EXPECT_EQ (submitter.getWakeUpCount(), wakesBefore + 1);
}

TEST_F (OrluneDevIntentPanelChoicesTest, TheSlotMenuAcceptsSavesAndExplains)
{
    // Records the menus the panel opens, with their result callbacks, so a test can answer them
    // without showing one on screen.
    orlune::test::ui::RecordedMenus menus;
    int saves = 0;
    panel->onSaveAsPreset = [&saves] { ++saves; };
    generateFour();
    // Opens the menu of a zero-based slot and answers with an item's id. Ids used below: 2 is
    // Accept as Current, 3 is Save This Candidate and 4 is the explanation in the details.
    const auto choose = [&] (int slot, int item)
    {
        OrluneDevIntentPanelTestAccess::showCandidateContextMenu (*panel, slot);
        ASSERT_FALSE (menus.menus.empty());
        menus.menus.back().onResult (item);
    };

    // Accept as Current on slot 2 previews it first; again on it, it is already Current.
    choose (1, 2);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel), 1);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::accepted (*panel));
    choose (1, 2);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Candidate 2 is already Current: " + OrluneDevIntentPanelTestAccess::candidateLongLabel (*panel, 1) + ".");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusMarksCurrent (*panel));
    EXPECT_FALSE (processor->isIntentPreviewActive()) << "not previewed again";

    // Save This Candidate... on another slot: previews, accepts, saves.
    choose (3, 3);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel), 3);
    EXPECT_EQ (saves, 1);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Opening Save Preset dialog.");
    // On the current one: saves at once.
    choose (3, 3);
    EXPECT_EQ (saves, 2);

    choose (1, 4);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::detailsText (*panel).startsWith ("ORLUNE VELMIRA TECHNICAL DETAILS\nCandidate 2: " +
                                                OrluneDevIntentPanelTestAccess::candidateLongLabel (*panel, 1) + "\n"));
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::detailsExpanded (*panel));

    // A choice after the panel is gone.
    OrluneDevIntentPanelTestAccess::showCandidateContextMenu (*panel, 0);
    // A copy of the callback, to be called once the panel it was made for no longer exists.
    auto late = menus.menus.back().onResult;
    OrluneDevIntentPanelTestAccess::dataLog (*panel).waitUntilWritten();
    OrluneDevIntentPanelTestAccess::dataLog (*panel).getSessionFile().deleteFile();
    panel.reset();
    // Clears a preview that might still be active in the processor, so that the check after the
    // late choice can only see one which that choice started.
    if (processor->isIntentPreviewActive())
        processor->restoreIntentPreviewStateOnMessageThread();
    // On a living panel, item 2 would preview slot 1 and accept it. Here it must do nothing,
    // neither reach the deleted panel nor touch the processor.
    late (2);
    EXPECT_FALSE (processor->isIntentPreviewActive());
    panel = std::make_unique<GeneratePanel> (*processor);
}

TEST_F (OrluneDevIntentPanelChoicesTest, TheTimerNoticesEditsOnlyWhileASurfaceShows)
{
    generateFour();
    OrluneDevIntentPanelTestAccess::acceptCurrentPreview (*panel);
    // Read after the accept, so this is the value that belongs to the accepted base, and going
    // back to it should count as no edit.
    const auto cutoff = processor->getValueTreeState().getParameter (ParamIDs::FILTER1_CUTOFF)->getValue();
    panel->notifyVelmiraSurfaceVisibility (true);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::compactVelmiraBaseLabel (*panel), "Base: Candidate 1 is Current");

    // Picks the far end of the range so that the change is clear wherever the knob stands: 0.6
    // goes to 0.1 and 0.3 goes to 0.9, a move of at least 0.4 in either case.
    turnCutoff (cutoff > 0.5f ? 0.1f : 0.9f);
    // The tick is called by hand, which keeps the test independent of the real timer's interval.
    panel->timerCallback();
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::manualEditsSinceAccept (*panel));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::compactVelmiraBaseLabel (*panel), "Base: Current sound + edits");
    // The edit flag is no latch: it comes from comparing the sound with the base, so turning the
    // knob back clears it again.
    turnCutoff (cutoff);
    panel->timerCallback();
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::manualEditsSinceAccept (*panel));

    // Hidden: a tick looks at nothing; shown again, the base updates at once.
    OrluneDevIntentPanelTestAccess::surfaceShown (*panel) = false;
    turnCutoff (cutoff > 0.5f ? 0.1f : 0.9f);
    panel->timerCallback();
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::manualEditsSinceAccept (*panel));
    panel->notifyVelmiraSurfaceVisibility (true);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::manualEditsSinceAccept (*panel));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::compactVelmiraBaseLabel (*panel), "Base: Current sound + edits");
    EXPECT_TRUE (panel->isTimerRunning());
}

TEST_F (OrluneDevIntentPanelChoicesTest, FeedbackCountsOnlyWhenItsLineIsQueued)
{
    // Before any generation a preview id alone is refused.
    OrluneDevIntentPanelTestAccess::activePreviewCandidateId (*panel) = "candidate_1";
    OrluneDevIntentPanelTestAccess::setFeedbackExpanded (*panel, true);
    OrluneDevIntentPanelTestAccess::submitFeedback (*panel, "positive", {}, {});
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Feedback not recorded.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    OrluneDevIntentPanelTestAccess::activePreviewCandidateId (*panel).clear();

    generateFour();
    OrluneDevIntentPanelTestAccess::setFeedbackExpanded (*panel, true);
    // The input is normalised before it is logged. "Positive " passes despite its capital and
    // trailing space; of the four tags, Nailed_It becomes nailed_it, the second nailed_it is
    // dropped as a duplicate, banana is dropped as unknown and other stays, which leaves two.
    OrluneDevIntentPanelTestAccess::feedbackPopover (*panel).onSubmit ("Positive ", {"Nailed_It", "nailed_it", "banana", "other"}, "");
    auto lines = eventsNamed ("feedback");
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0]["stage"].toString(), "on_candidate");
    EXPECT_EQ (lines[0]["candidateId"].toString(), "candidate_1");
    // Nothing has been accepted yet; at this stage both ids name the previewed candidate.
    EXPECT_EQ (lines[0]["acceptedCandidateId"].toString(), "candidate_1");
    juce::StringArray tags;
    for (const auto& tag : *lines[0]["tags"].getArray())
        tags.add (tag.toString());
    EXPECT_EQ (tags, juce::StringArray ({"nailed_it", "other"}));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Feedback sent");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::feedbackExpanded (*panel));
    // The sent mark is kept per candidate and disables the button, so the same candidate does not
    // get a second answer.
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::feedbackSentCandidateIds (*panel).contains ("candidate_1"));
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::feedbackButton (*panel).isEnabled());

    // After an accept both ids name the accepted candidate, though another one plays.
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 2);
    OrluneDevIntentPanelTestAccess::acceptCurrentPreview (*panel);
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 1);
    OrluneDevIntentPanelTestAccess::setFeedbackExpanded (*panel, true);
    // Candidate 3 is accepted and candidate 2 is playing. The answer goes to candidate 3, which is
    // what the stage and the two ids below confirm.
    OrluneDevIntentPanelTestAccess::submitFeedback (*panel, "mixed", {}, {});
    lines = eventsNamed ("feedback");
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_EQ (lines[1]["stage"].toString(), "after_accept");
    EXPECT_EQ (lines[1]["candidateId"].toString(), "candidate_3");
    EXPECT_EQ (lines[1]["acceptedCandidateId"].toString(), "candidate_3");

    // A sentiment outside the three: the form stays open to try again.
    OrluneDevIntentPanelTestAccess::clearAcceptedDeltaCapture (*panel);
    OrluneDevIntentPanelTestAccess::updateActionStates (*panel);
    OrluneDevIntentPanelTestAccess::setFeedbackExpanded (*panel, true);
    OrluneDevIntentPanelTestAccess::submitFeedback (*panel, "ecstatic", {}, {});
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Feedback not recorded.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::feedbackExpanded (*panel));
    // A refused answer leaves no trace: no sent mark, a button that still works and a log total
    // that stays at 2.
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::feedbackSentCandidateIds (*panel).contains ("candidate_2"));
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::feedbackButton (*panel).isEnabled());
    EXPECT_EQ (eventsNamed ("feedback").size(), 2u);
}

// In the default dark theme and the light one: the three answers and the dimmed Save have
// their texts drawn.
TEST_F (OrluneDevIntentPanelChoicesTest, TheInterlockIsDrawnWithItsAnswersLit)
{
    startTransformInterlockOnCandidate2();
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::restoreButton (*panel).selected);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::acceptButton (*panel).selected);
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::saveButton (*panel).isEnabled());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusText (*panel).contains ("Candidate 2"));

    const struct
    {
        // Index into the theme registry, so reordering the registry would change which theme is
        // drawn here.
        size_t row;
        const char* file;
    } themes[] = {{0, "prompt-panel-interlock.png"}, {8, "prompt-panel-interlock-light.png"}};
    for (const auto& theme : themes)
    {
        SCOPED_TRACE (theme.file);
        CustomLookAndFeel look;
        look.loadTheme (registry()[theme.row]);
        panel->setLookAndFeel (&look);
        const auto image = orlune::test::ui::paintToImage (*panel);
        // `look` lives only for this pass of the loop, so the panel has to let go of it before it
        // is destroyed. The painted image does not depend on it any more.
        panel->setLookAndFeel (nullptr);
        // The size the fixture gives the panel, so button bounds can be used directly as image
        // coordinates.
        EXPECT_EQ (image.getWidth(), 480);
        EXPECT_EQ (image.getHeight(), 270);
        for (auto* button : {&OrluneDevIntentPanelTestAccess::restoreButton (*panel), &OrluneDevIntentPanelTestAccess::detailsButton (*panel), &OrluneDevIntentPanelTestAccess::acceptButton (*panel), &OrluneDevIntentPanelTestAccess::saveButton (*panel)})
        {
            // Takes the button's own background as reference: a point 3 pixels in from the left
            // edge at half height, where no text is expected.
            const auto face = image.getPixelAt (button->getX() + 3, button->getY() + button->getHeight() / 2);
            // The area is inset by 4 and 3 pixels to leave out the border, so what differs from
            // the face is the text. A disabled button's text stands out less, hence a threshold of
            // 8 in place of 40; more than 8 such pixels must be found in either case.
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, button->getBounds().reduced (4, 3), face,
                                                                   button->isEnabled() ? 40 : 8),
                       8)
                << button->getButtonText();
        }
        // The checks above do not stop the test when they fail, so the picture is written then too
        // and can be looked at.
        orlune::test::ui::writeToGallery (image, theme.file);
    }
}
} // namespace
