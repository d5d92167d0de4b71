#include "ui/intent/IntentPanelTestFixture.h"

#include "intent/VelmiraDataSubmitter.h"
#include "ui/foundation/CustomLookAndFeel.h"
#include "ui/foundation/ThemeRegistry.h"
#include "ui/intent/AcceptedBaseEdits.h"
#include "ui/support/UiTestSupport.h"

namespace
{
// After a generation of four scripted candidates, with the first one previewed.
class OrluneDevIntentPanelChoicesTest : public OrluneDevIntentPanelGenerateTest
{
protected:
    void generateFour()
    {
        engine->result = scriptedCandidates (4);
        setPrompt ("dark psy bass");
        panel->generate();
        ASSERT_EQ (panel->activePreviewCandidateIndex, 0);
    }

    // The events of one name, in order.
    std::vector<juce::var> eventsNamed (const juce::String& name)
    {
        std::vector<juce::var> found;
        for (const auto& event : loggedEvents())
            if (event["event"].toString() == name)
                found.push_back (event);
        return found;
    }

    static juce::StringArray keysOf (const juce::var& event)
    {
        juce::StringArray keys;
        if (auto* object = event.getDynamicObject())
            for (const auto& property : object->getProperties())
                keys.add (property.name.toString());
        return keys;
    }

    void turnCutoff (float normalised)
    {
        processor->getValueTreeState().getParameter (ParamIDs::FILTER1_CUTOFF)->setValueNotifyingHost (normalised);
    }

    void startTransformInterlockOnCandidate2()
    {
        generateFour();
        panel->previewCandidate (1);
        panel->setModeIndexFromUser (1);
        panel->generate();
        ASSERT_TRUE (panel->transformBaseInterlockVisible);
    }
};

TEST_F (OrluneDevIntentPanelChoicesTest, AcceptMakesThePreviewCurrentAndLogsItsBase)
{
    // Without a preview: a red status and nothing logged.
    panel->acceptCurrentPreview();
    EXPECT_EQ (panel->statusText, "Accept failed: no preview is active.");
    EXPECT_TRUE (panel->statusIsError);
    EXPECT_EQ (panel->dataLog.getSeq(), 0);

    generateFour();
    panel->previewCandidate (2);
    panel->acceptCurrentPreview();
    EXPECT_EQ (panel->statusText, "Candidate 3 is Current: " + panel->candidateLongLabel (2) + ". Transform or Save.");
    EXPECT_TRUE (panel->statusMarksCurrent);
    EXPECT_FALSE (panel->statusIsError);
    EXPECT_EQ (panel->activePreviewCandidateIndex, -1);
    EXPECT_EQ (panel->acceptedCandidateIndex, 2);
    EXPECT_EQ (panel->acceptedCurrentCandidateIndex, 2);
    EXPECT_TRUE (panel->accepted);
    EXPECT_FALSE (processor->isIntentPreviewActive());
    EXPECT_EQ (panel->acceptedBaseSnapshotHash,
               orlune::state::hashIntentValueTree (orlune::intent::editableSoundView (*processor)));
    EXPECT_EQ (panel->acceptedCapture.candidateId, "candidate_3");
    EXPECT_EQ (panel->acceptedCapture.rawPrompt, "dark psy bass");
    EXPECT_TRUE (panel->saveButton.isEnabled());

    const auto accepts = eventsNamed ("accept");
    ASSERT_EQ (accepts.size(), 1u);
    const auto keys = keysOf (accepts[0]);
    const juce::StringArray expected {"candidateId",  "acceptedCandidateId",   "acceptedCandidateIndex",
                                      "success",      "report",                "acceptedBaseStateHash",
                                      "acceptedBaseParameters"};
    const int first = keys.indexOf ("candidateId");
    ASSERT_GE (first, 0);
    EXPECT_EQ (juce::StringArray (keys.begin() + first, expected.size()), expected);
    EXPECT_EQ ((int) accepts[0]["acceptedCandidateIndex"], 2);
    EXPECT_EQ (accepts[0]["acceptedCandidateId"].toString(), "candidate_3");

    // Sharing off: the accept works and writes no event.
    panel->previewCandidate (1);
    panel->dataLog.enabled = false;
    panel->acceptCurrentPreview();
    EXPECT_EQ (panel->acceptedCandidateIndex, 1);
    panel->dataLog.enabled = true;
    EXPECT_EQ (eventsNamed ("accept").size(), 1u);

    // A previewed id the last result no longer holds: the preview ends, `accepted` stays.
    panel->previewCandidate (0);
    panel->accepted = false;
    panel->lastResult.candidates.getReference (0).id = "elsewhere";
    panel->acceptCurrentPreview();
    EXPECT_EQ (panel->acceptedCandidateIndex, 0);
    EXPECT_FALSE (panel->accepted);
}

TEST_F (OrluneDevIntentPanelChoicesTest, RestoreGoesBackExactlyOrSaysItFailed)
{
    // A Transform's candidates preview live, over the sound as it is; a Create's are whole
    // sounds with their child trees, heard through the canonical load.
    for (const int mode : {1, 0})
    {
        SCOPED_TRACE (mode == 1 ? "Transform" : "Create");
        const auto before = liveHash();
        panel->setModeIndexFromUser (mode);
        generateFour();
        ASSERT_EQ (processor->getIntentPreviewRecord().fullPresetPreviewActive, mode == 0);
        ASSERT_NE (liveHash(), before);
        panel->restorePrevious();
        EXPECT_EQ (panel->statusText, "Restored previous sound. Preview cleared.");
        EXPECT_FALSE (panel->statusIsError);
        EXPECT_EQ (liveHash(), before);
        EXPECT_TRUE (panel->restoredPreviousIsCurrent);
        EXPECT_EQ (panel->activePreviewCandidateIndex, -1);
    }

    // Nothing left to restore: the processor's error in the details, nothing else changed.
    panel->restorePrevious();
    EXPECT_EQ (panel->statusText, "Restore failed.");
    EXPECT_TRUE (panel->statusIsError);
    EXPECT_TRUE (panel->restoredPreviousIsCurrent);
    const auto restores = eventsNamed ("restore");
    ASSERT_EQ (restores.size(), 3u);
    EXPECT_TRUE ((bool) restores[0]["success"]);
    EXPECT_TRUE ((bool) restores[1]["success"]);
    EXPECT_FALSE ((bool) restores[2]["success"]);
    const auto error = restores[2]["report"].toString();
    EXPECT_TRUE (error.isNotEmpty());
    EXPECT_TRUE (panel->detailsText.contains (error));
    EXPECT_TRUE ((bool) restores[2]["uiExitedWaitingState"]);
}

TEST_F (OrluneDevIntentPanelChoicesTest, TheInterlockHoldsATransformUntilTheUserAnswers)
{
    startTransformInterlockOnCandidate2();
    EXPECT_EQ (engine->requests.size(), 1u) << "the Transform did not run";
    EXPECT_TRUE (panel->detailsText.startsWith ("ORLUNE VELMIRA TECHNICAL DETAILS\n"
                                                "Candidate 2 is only previewed. Accept it as Current before Transforming.\n"
                                                "Transform changes the current sound. Preview is temporary.\n"));
    EXPECT_EQ (panel->statusText, "Accept Candidate 2 as Current before Transforming.");
    EXPECT_EQ (panel->restoreButton.getButtonText(), "Restore Previous");
    EXPECT_EQ (panel->detailsButton.getButtonText(), "Cancel");
    EXPECT_EQ (panel->acceptButton.getButtonText(), "Accept + Generate");
    EXPECT_FALSE (panel->saveButton.isEnabled());
    auto interlocks = eventsNamed ("transform_base_interlock");
    ASSERT_EQ (interlocks.size(), 1u);
    EXPECT_EQ (interlocks[0]["transformBaseInterlockChoice"].toString(), "shown");
    EXPECT_EQ (interlocks[0]["velmiraBaseState"].toString(), "preview_unaccepted");

    // Cancel: the preview stays live.
    panel->detailsButton.triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (panel->statusText, "Preview still active. Accept as Current before Transforming.");
    EXPECT_FALSE (panel->transformBaseInterlockVisible);
    EXPECT_TRUE (processor->isIntentPreviewActive());
    EXPECT_EQ (panel->activePreviewCandidateIndex, 1);

    // Restore Previous: back to the sound from before, the Transform dropped.
    panel->setModeIndexFromUser (1);
    panel->generate();
    ASSERT_TRUE (panel->transformBaseInterlockVisible);
    panel->restoreAction();
    EXPECT_EQ (panel->statusText, "Restored previous sound. Transform canceled.");
    EXPECT_FALSE (panel->transformBaseInterlockVisible);
    EXPECT_TRUE (panel->pendingTransformPrompt.isEmpty());
    EXPECT_FALSE (processor->isIntentPreviewActive());

    // A restore the processor refuses keeps the interlock up and the Transform held.
    panel->previewCandidate (1);
    panel->setModeIndexFromUser (1);
    panel->generate();
    ASSERT_TRUE (panel->transformBaseInterlockVisible);
    processor->restoreIntentPreviewStateOnMessageThread();
    panel->restoreAction();
    EXPECT_EQ (panel->statusText, "Restore failed. Transform canceled.");
    EXPECT_TRUE (panel->statusIsError);
    EXPECT_TRUE (panel->transformBaseInterlockVisible);
    EXPECT_EQ (panel->pendingTransformPrompt, "dark psy bass");
    EXPECT_EQ (engine->requests.size(), 1u);
}

TEST_F (OrluneDevIntentPanelChoicesTest, AcceptAndGenerateRunsOneTransformOnTheNextTurn)
{
    startTransformInterlockOnCandidate2();
    panel->acceptAction();
    EXPECT_TRUE (panel->accepted);
    EXPECT_EQ (panel->acceptedCandidateIndex, 1);
    EXPECT_EQ (engine->requests.size(), 1u) << "not before the next turn of the message loop";

    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([this] { return engine->requests.size() == 2u; }));
    EXPECT_TRUE (engine->requests.back().refineCurrent);
    EXPECT_EQ (panel->modeReasonText, "Base: Current sound");
    EXPECT_FALSE (panel->transformBaseInterlockVisible);
    EXPECT_EQ (eventsNamed ("transform_base_interlock").size(), 2u) << "shown, then the answer; no second shown";

    // Deleted before its turn: the posted run finds no panel.
    panel->previewCandidate (2);
    panel->setModeIndexFromUser (1);
    panel->generate();
    ASSERT_TRUE (panel->transformBaseInterlockVisible);
    panel->acceptAction();
    panel->dataLog.waitUntilWritten();
    panel->dataLog.getSessionFile().deleteFile();
    panel.reset();
    orlune::test::pumpPostedMessages();
    panel = std::make_unique<GeneratePanel> (*processor);
}

TEST_F (OrluneDevIntentPanelChoicesTest, SaveNeedsAnAcceptedSoundAndADialog)
{
    auto& submitter = processor->getVelmiraDataSubmitter();
    int saves = 0;
    panel->onSaveAsPreset = [&saves] { ++saves; };

    generateFour();
    panel->saveGeneratedPreset();
    EXPECT_EQ (panel->statusText, "Preview a candidate, then Accept as Current to enable Save Preset.");
    EXPECT_TRUE (panel->statusIsError);
    EXPECT_TRUE (eventsNamed ("save_dialog").empty());

    panel->acceptCurrentPreview();
    panel->dataLog.waitUntilWritten();
    const int wakesBefore = submitter.getWakeUpCount();
    panel->saveButton.triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (saves, 1);
    EXPECT_EQ (panel->statusText, "Opening Save Preset dialog.");
    EXPECT_TRUE (panel->statusMarksCurrent);
    EXPECT_EQ (eventsNamed ("save_dialog").size(), 1u);
    panel->dataLog.waitUntilWritten();
    EXPECT_EQ (submitter.getWakeUpCount(), wakesBefore + 1);

    // No dialog to open: an error, nothing logged, nothing woken.
    panel->onSaveAsPreset = nullptr;
    panel->saveGeneratedPreset();
    EXPECT_EQ (panel->statusText, "Save dialog unavailable in this editor context.");
    EXPECT_TRUE (panel->statusIsError);
    EXPECT_EQ (eventsNamed ("save_dialog").size(), 1u);
    EXPECT_EQ (submitter.getWakeUpCount(), wakesBefore + 1);
}

TEST_F (OrluneDevIntentPanelChoicesTest, TheSlotMenuAcceptsSavesAndExplains)
{
    orlune::test::ui::RecordedMenus menus;
    int saves = 0;
    panel->onSaveAsPreset = [&saves] { ++saves; };
    generateFour();
    const auto choose = [&] (int slot, int item)
    {
        panel->showCandidateContextMenu (slot);
        ASSERT_FALSE (menus.menus.empty());
        menus.menus.back().onResult (item);
    };

    // Accept as Current on slot 2 previews it first; again on it, it is already Current.
    choose (1, 2);
    EXPECT_EQ (panel->acceptedCandidateIndex, 1);
    EXPECT_TRUE (panel->accepted);
    choose (1, 2);
    EXPECT_EQ (panel->statusText, "Candidate 2 is already Current: " + panel->candidateLongLabel (1) + ".");
    EXPECT_TRUE (panel->statusMarksCurrent);
    EXPECT_FALSE (processor->isIntentPreviewActive()) << "not previewed again";

    // Save This Candidate... on another slot: previews, accepts, saves.
    choose (3, 3);
    EXPECT_EQ (panel->acceptedCandidateIndex, 3);
    EXPECT_EQ (saves, 1);
    EXPECT_EQ (panel->statusText, "Opening Save Preset dialog.");
    // On the current one: saves at once.
    choose (3, 3);
    EXPECT_EQ (saves, 2);

    choose (1, 4);
    EXPECT_TRUE (panel->detailsText.startsWith ("ORLUNE VELMIRA TECHNICAL DETAILS\nCandidate 2: " +
                                                panel->candidateLongLabel (1) + "\n"));
    EXPECT_TRUE (panel->detailsExpanded);

    // A choice after the panel is gone.
    panel->showCandidateContextMenu (0);
    auto late = menus.menus.back().onResult;
    panel->dataLog.waitUntilWritten();
    panel->dataLog.getSessionFile().deleteFile();
    panel.reset();
    if (processor->isIntentPreviewActive())
        processor->restoreIntentPreviewStateOnMessageThread();
    late (2);
    EXPECT_FALSE (processor->isIntentPreviewActive());
    panel = std::make_unique<GeneratePanel> (*processor);
}

TEST_F (OrluneDevIntentPanelChoicesTest, TheTimerNoticesEditsOnlyWhileASurfaceShows)
{
    generateFour();
    panel->acceptCurrentPreview();
    const auto cutoff = processor->getValueTreeState().getParameter (ParamIDs::FILTER1_CUTOFF)->getValue();
    panel->notifyVelmiraSurfaceVisibility (true);
    EXPECT_EQ (panel->compactVelmiraBaseLabel(), "Base: Candidate 1 is Current");

    turnCutoff (cutoff > 0.5f ? 0.1f : 0.9f);
    panel->timerCallback();
    EXPECT_TRUE (panel->manualEditsSinceAccept);
    EXPECT_EQ (panel->compactVelmiraBaseLabel(), "Base: Current sound + edits");
    turnCutoff (cutoff);
    panel->timerCallback();
    EXPECT_FALSE (panel->manualEditsSinceAccept);

    // Hidden: a tick looks at nothing; shown again, the base updates at once.
    panel->surfaceShown = false;
    turnCutoff (cutoff > 0.5f ? 0.1f : 0.9f);
    panel->timerCallback();
    EXPECT_FALSE (panel->manualEditsSinceAccept);
    panel->notifyVelmiraSurfaceVisibility (true);
    EXPECT_TRUE (panel->manualEditsSinceAccept);
    EXPECT_EQ (panel->compactVelmiraBaseLabel(), "Base: Current sound + edits");
    EXPECT_TRUE (panel->isTimerRunning());
}

TEST_F (OrluneDevIntentPanelChoicesTest, FeedbackCountsOnlyWhenItsLineIsQueued)
{
    // Before any generation a preview id alone is refused.
    panel->activePreviewCandidateId = "candidate_1";
    panel->setFeedbackExpanded (true);
    panel->submitFeedback ("positive", {}, {});
    EXPECT_EQ (panel->statusText, "Feedback not recorded.");
    EXPECT_TRUE (panel->statusIsError);
    panel->activePreviewCandidateId.clear();

    generateFour();
    panel->setFeedbackExpanded (true);
    panel->feedbackPopover.onSubmit ("Positive ", {"Nailed_It", "nailed_it", "banana", "other"}, "");
    auto lines = eventsNamed ("feedback");
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0]["stage"].toString(), "on_candidate");
    EXPECT_EQ (lines[0]["candidateId"].toString(), "candidate_1");
    EXPECT_EQ (lines[0]["acceptedCandidateId"].toString(), "candidate_1");
    juce::StringArray tags;
    for (const auto& tag : *lines[0]["tags"].getArray())
        tags.add (tag.toString());
    EXPECT_EQ (tags, juce::StringArray ({"nailed_it", "other"}));
    EXPECT_EQ (panel->statusText, "Feedback sent");
    EXPECT_FALSE (panel->feedbackExpanded);
    EXPECT_TRUE (panel->feedbackSentCandidateIds.contains ("candidate_1"));
    EXPECT_FALSE (panel->feedbackButton.isEnabled());

    // After an accept both ids name the accepted candidate, though another one plays.
    panel->previewCandidate (2);
    panel->acceptCurrentPreview();
    panel->previewCandidate (1);
    panel->setFeedbackExpanded (true);
    panel->submitFeedback ("mixed", {}, {});
    lines = eventsNamed ("feedback");
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_EQ (lines[1]["stage"].toString(), "after_accept");
    EXPECT_EQ (lines[1]["candidateId"].toString(), "candidate_3");
    EXPECT_EQ (lines[1]["acceptedCandidateId"].toString(), "candidate_3");

    // A sentiment outside the three: the form stays open to try again.
    panel->clearAcceptedDeltaCapture();
    panel->updateActionStates();
    panel->setFeedbackExpanded (true);
    panel->submitFeedback ("ecstatic", {}, {});
    EXPECT_EQ (panel->statusText, "Feedback not recorded.");
    EXPECT_TRUE (panel->statusIsError);
    EXPECT_TRUE (panel->feedbackExpanded);
    EXPECT_FALSE (panel->feedbackSentCandidateIds.contains ("candidate_2"));
    EXPECT_TRUE (panel->feedbackButton.isEnabled());
    EXPECT_EQ (eventsNamed ("feedback").size(), 2u);
}

// In the default dark theme and the light one: the three answers and the dimmed Save have
// their texts drawn.
TEST_F (OrluneDevIntentPanelChoicesTest, TheInterlockIsDrawnWithItsAnswersLit)
{
    startTransformInterlockOnCandidate2();
    EXPECT_TRUE (panel->restoreButton.selected);
    EXPECT_TRUE (panel->acceptButton.selected);
    EXPECT_FALSE (panel->saveButton.isEnabled());
    EXPECT_TRUE (panel->statusText.contains ("Candidate 2"));

    const struct
    {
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
        panel->setLookAndFeel (nullptr);
        EXPECT_EQ (image.getWidth(), 480);
        EXPECT_EQ (image.getHeight(), 270);
        for (auto* button : {&panel->restoreButton, &panel->detailsButton, &panel->acceptButton, &panel->saveButton})
        {
            const auto face = image.getPixelAt (button->getX() + 3, button->getY() + button->getHeight() / 2);
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, button->getBounds().reduced (4, 3), face,
                                                                   button->isEnabled() ? 40 : 8),
                       8)
                << button->getButtonText();
        }
        orlune::test::ui::writeToGallery (image, theme.file);
    }
}
} // namespace
