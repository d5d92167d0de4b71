// The prompt-to-patch panel: its children, the handlers bound to them, the data-sharing
// consent and the welcome, the shared controller and the published view state.

#include "ui/intent/OrluneDevIntentPanel.h"

#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "intent/VelmiraDataSubmitter.h"
#include "intent/perception/EmbeddedWavetableBehaviorData.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/intent/VelmiraGenerationEngine.h"
#include "ui/intent/VelmiraSurfaceParts.h"

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::intent
{
namespace
{
struct RailButtonSetup
{
    const char* text;
    int tone;
    OrluneDevIntentPanel::RailButton::Role role;
    bool showsGlyph;
    bool glyphOnly;
    const char* tooltip; // nullptr: none
};

void applySetup (OrluneDevIntentPanel::RailButton& button, const RailButtonSetup& setup)
{
    button.setButtonText (setup.text);
    button.tone = setup.tone;
    button.role = setup.role;
    button.showsGlyph = setup.showsGlyph;
    button.glyphOnly = setup.glyphOnly;
}

void runIfSet (const std::function<void()>& callback)
{
    if (callback)
        callback();
}
} // namespace

OrluneDevIntentPanel::OrluneDevIntentPanel (MirewhelpAudioProcessor& owner)
    : processor (owner), generationEngine (std::make_unique<VelmiraGenerationEngine>())
{
    setWantsKeyboardFocus (true);

    // The uploader looks at a save or a feedback at once, after its line is on disk.
    dataLog.setOnLineWritten ([&submitter = owner.getVelmiraDataSubmitter()] (const juce::String& eventName)
    {
        if (eventName == "save_dialog" || eventName == "save_outcome" || eventName == "refinement_delta" ||
            eventName == "feedback")
            submitter.wakeUp();
    });

    // A document that does not load leaves the library empty: generation then runs without
    // behaviour models.
    juce::String behaviorError;
    behaviorLibrary.loadFromJson (ORLUNE::Perception::getEmbeddedWavetableBehaviorJson(), &behaviorError);

    buildControls();

    participationEnabled = orlune::isDataSharingSettingOn();
    welcomeSeen = orlune::ui::getGlobalUiProps().getBoolValue ("velmiraWelcomeSeen", false);

    applyModeIndex (0, "Auto mode ready", true);
    applyStarterPrompt (nextVelmiraStarterPromptIndex(), false);
    updateGenerateButtonState();
    updateActionStates();
    rebuildHeardChips();
    buildDetailsText ("Ready. Describe a sound and generate four candidates.");
    updateSurfaceVisibility();
    configureSharedController();
    publishViewModel();
    // The first tick with no surface showing stops the timer; a surface that shows starts it.
    startTimer (500);
}

OrluneDevIntentPanel::~OrluneDevIntentPanel()
{
    stopTimer();
}

void OrluneDevIntentPanel::buildControls()
{
    using Role = RailButton::Role;

    for (auto* editor : {&promptEditor, &detailsEditor, &feedbackPopover.noteEditor})
        editor->setLookAndFeel (&plainEditorLook);

    promptEditor.setMultiLine (false, false);
    promptEditor.setReturnKeyStartsNewLine (false);
    promptEditor.setSelectAllWhenFocused (false);
    promptEditor.setTextToShowWhenEmpty ("Describe a sound...", juce::Colour (0x7a7a919e));
    promptEditor.setBorder (juce::BorderSize<int> (0));
    promptEditor.setIndents (6, 2);
    promptEditor.setScrollbarsShown (false);
    promptEditor.setFont (OrluneFonts::regular (15.0f));
    promptEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    promptEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    promptEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    promptEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xe0dbebf5));
    promptEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x4c14c7e6));
    promptEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xffdbebf5));
    promptEditor.onEscapeKey = [this] { runIfSet (onClose); };
    promptEditor.onReturnKey = [this] { generate(); };
    promptEditor.onTextChange = [this]
    {
        if (!applyingStarterPrompt)
            promptEditedByUser = true;
        updateGenerateButtonState();
        updateAutoModeFromPrompt();
        publishViewModel();
    };
    addAndMakeVisible (promptEditor);

    // The modes get their tooltips once they are children.
    const RailButtonSetup modeSetups[] = {
        {"Create", 1, Role::Create, true, false, "Create makes a new sound from your prompt."},
        {"Transform", 1, Role::Transform, true, false,
         "Transform changes the current accepted sound. Accept a preview as Current first."},
        {"Library Seed", 1, Role::LibrarySeed, true, false,
         "Library Seed starts from a matching preset, then generates candidates."},
    };
    for (int i = 0; i < 3; ++i)
    {
        auto& button = modeButtons[(size_t) i];
        applySetup (button, modeSetups[i]);
        button.onClick = [this, i] { setModeIndexFromUser (i); };
        addAndMakeVisible (button);
    }
    for (int i = 0; i < 3; ++i)
        modeButtons[(size_t) i].setTooltip (modeSetups[i].tooltip);

    const auto add = [this] (RailButton& button, const RailButtonSetup& setup, bool enabled, std::function<void()> click)
    {
        applySetup (button, setup);
        button.setEnabled (enabled);
        if (setup.tooltip != nullptr)
            button.setTooltip (setup.tooltip);
        button.onClick = std::move (click);
        addAndMakeVisible (button);
    };

    add (generateButton,
         {"Generate", 1, Role::Generate, true, false, "Generate Velmira candidates from the selected mode and shown base."},
         true, [this] { generate(); });
    add (ideaButton, {"Idea", 0, Role::Idea, true, false, "Try another starter prompt"}, true, [this] { loadStarterIdea(); });
    add (restoreButton,
         {"Restore Previous", 0, Role::Restore, true, false, "Leave preview and return to the previous sound."}, false,
         [this] { restoreAction(); });
    add (detailsButton,
         {"Technical Details", 1, Role::Details, true, false,
          "Show technical Velmira diagnostics. Normal workflow does not require this."},
         true, [this] { detailsAction(); });
    add (acceptButton,
         {"Accept as Current", 2, Role::Accept, true, false,
          "Commit this preview as the current Velmira sound. Transform will use it as the base."},
         false, [this] { acceptAction(); });
    add (saveButton,
         {"Save Preset", 2, Role::Save, true, false, "Save the accepted current sound to your preset library."}, false,
         [this] { saveGeneratedPreset(); });

    feedbackButton.onClick = [this] { setFeedbackExpanded (!feedbackExpanded); };
    addAndMakeVisible (feedbackButton);
    feedbackPopover.onSubmit = [this] (const juce::String& sentiment, const juce::StringArray& tags,
                                       const juce::String& note) { submitFeedback (sentiment, tags, note); };
    feedbackPopover.onDismiss = [this] { setFeedbackExpanded (false); };
    feedbackPopover.onLayoutChanged = [this]
    {
        runIfSet (onPreferredHeightChanged);
        resized();
        repaint();
    };
    addChildComponent (feedbackPopover);

    add (switchToMediumButton, {"MED", 0, Role::None, false, false, "Switch to Medium Velmira panel"}, true,
         [this] { runIfSet (onSwitchToMedium); });
    add (closeButton, {"x", 0, Role::Close, false, true, "Close ORLUNE VELMIRA"}, true, [this] { runIfSet (onClose); });

    styleDetailsView (detailsEditor, juce::Colour (0xd6030405), juce::Colour (0xc2dbebf5));
    addChildComponent (detailsEditor);

    add (startCreatingButton, {"Start Creating", 2, Role::None, false, false, nullptr}, true,
         [this] { acknowledgeWelcome(); });
    add (reenableButton, {"Re-enable Velmira", 2, Role::None, false, false, nullptr}, true,
         [this] { reenableParticipation(); });
}

void OrluneDevIntentPanel::reenableParticipation()
{
    processor.setVelmiraParticipationEnabled (true);
    refreshVelmiraParticipationState();
}

void OrluneDevIntentPanel::loadStarterIdea()
{
    applyStarterPrompt (nextVelmiraStarterPromptIndex(), true);
    buildDetailsText ("Starter idea loaded. Describe or generate when ready.");
    repaint();
}

void OrluneDevIntentPanel::acknowledgeWelcome()
{
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.setValue ("velmiraWelcomeSeen", true);
    settings.saveIfNeeded();
    welcomeSeen = true;
    updateSurfaceVisibility();
    updateActionStates();
    // The working surface is a little taller than the card.
    runIfSet (onPreferredHeightChanged);
    resized();
    repaint();
}

void OrluneDevIntentPanel::configureSharedController()
{
    controller.onPromptChanged = [this] (const juce::String& text)
    {
        if (text != promptEditor.getText())
            promptEditor.setText (text, true);
    };
    controller.onModeSelected = [this] (int index) { setModeIndexFromUser (index); };
    controller.onGenerate = [this] { generate(); };
    controller.onPreviewCandidate = [this] (int index) { previewCandidate (index); };
    controller.onStarterIdea = [this] { loadStarterIdea(); };
    controller.onRestorePrevious = [this] { restoreAction(); };
    controller.onToggleDetails = [this] { detailsAction(); };
    controller.onAccept = [this] { acceptAction(); };
    controller.onSave = [this] { saveGeneratedPreset(); };
    controller.onClose = [this] { runIfSet (onClose); };
    controller.onReenableParticipation = [this] { reenableParticipation(); };
    controller.onStartCreating = [this] { acknowledgeWelcome(); };
}

void OrluneDevIntentPanel::notifyVelmiraSurfaceVisibility (bool)
{
    surfaceShown = true;
    if (!isTimerRunning())
        startTimer (500);
    publishViewModel();
    timerCallback();
}

// While the interlock shows, the restore, details and accept actions are its three answers.
void OrluneDevIntentPanel::restoreAction()
{
    if (transformBaseInterlockVisible)
        restorePreviewForTransformInterlock();
    else
        restorePrevious();
}

void OrluneDevIntentPanel::detailsAction()
{
    if (transformBaseInterlockVisible)
        cancelTransformBaseInterlock();
    else
        setDetailsExpanded (!detailsExpanded);
}

void OrluneDevIntentPanel::acceptAction()
{
    if (transformBaseInterlockVisible)
        acceptPreviewAndRunPendingTransform();
    else
        acceptCurrentPreview();
}

void OrluneDevIntentPanel::refreshVelmiraParticipationState()
{
    ++participationRefreshes;
    const bool wasEnabled = participationEnabled;
    participationEnabled = orlune::isDataSharingSettingOn();
    if (wasEnabled && !participationEnabled)
        forgetSession();

    dataLog.enabled = featureFlags.dataLogEnabled && participationEnabled;

    updateSurfaceVisibility();
    runIfSet (onPreferredHeightChanged);
    updateGenerateButtonState();
    updateActionStates();
    resized();
    repaint();
}

void OrluneDevIntentPanel::forgetSession()
{
    // The previewed sound stays loaded as it is; only the panel forgets how it got there.
    feedbackExpanded = false;
    feedbackPopover.setVisible (false);
    clearAcceptedDeltaCapture();

    clearAcceptedCurrentBase();
    accepted = false;
    undoneAccept.reset();
    acceptMarked = false;

    activePreviewCandidateId.clear();
    activePreviewCandidateIndex = acceptedCandidateIndex = hoveredCandidateIndex = -1;
    hoverTooltipText.clear();
    statusMarksCurrent = false;
    velmiraSoundInSession = hadVelmiraContextBeforePreview = false;

    transformBaseInterlockVisible = false;
    pendingTransformPrompt.clear();
    pendingTransformManuallySelected = pendingTransformAfterAccept = false;

    lastResult = {};
    candidateManager.setCandidates ({});
    candidatePreviewFailed.fill (false);
}

void OrluneDevIntentPanel::saveGeneratedPreset()
{
    if (!isReady())
        return;
    setFeedbackExpanded (false);
    followUndoOfAccept();
    if (!accepted)
    {
        setStatus ("Preview a candidate, then Accept as Current to enable Save Preset.", true, false);
        return;
    }
    // Without a dialog to open nothing is logged: the line would say it opened. Its line wakes
    // the uploader once it is on disk.
    if (!onSaveAsPreset)
    {
        setStatus ("Save dialog unavailable in this editor context.", true, false);
        return;
    }
    dataLog.logInteraction ("save_dialog", acceptedCapture.candidateId, true,
                            "Opened normal preset save dialog from Velmira.");
    onSaveAsPreset();
    setStatus ("Opening Save Preset dialog.", false, true);
}

void OrluneDevIntentPanel::submitFeedback (const juce::String& sentiment, const juce::StringArray& tags,
                                           const juce::String& note)
{
    const auto candidateId = acceptedCapture.candidateId.isNotEmpty() ? acceptedCapture.candidateId
                                                                      : activePreviewCandidateId;
    if (candidateId.isEmpty())
        return;

    OrluneIntentDataLog::Feedback feedback;
    feedback.stage = candidateId == acceptedCapture.candidateId ? "after_accept" : "on_candidate";
    feedback.sentiment = sentiment;
    feedback.tags = tags;
    feedback.text = note;
    feedback.candidateId = candidateId;
    feedback.currentState = processor.getValueTreeState().copyState();
    // Its line wakes the uploader once it is on disk. A refused one leaves the form open to retry.
    if (!dataLog.logFeedback (feedback))
    {
        setStatus ("Feedback not recorded.", true, false);
        return;
    }

    feedbackSentCandidateIds.addIfNotAlreadyThere (candidateId);
    setStatus ("Feedback sent", false, acceptedCandidateIndex >= 0);
    setFeedbackExpanded (false);
    updateActionStates();
}

void OrluneDevIntentPanel::clearAcceptedDeltaCapture()
{
    acceptedCapture = {};
}

void OrluneDevIntentPanel::publishViewModel()
{
    VelmiraViewState state;
    state.prompt = promptEditor.getText();
    state.modeIndex = modeIndex;
    state.heardTerms = heardTerms;
    state.baseLabel = compactVelmiraBaseLabel();
    state.statusMessage = compactStatusMessage (statusText);
    state.statusIsError = statusIsError;
    state.statusMarksCurrent = statusMarksCurrent;
    // isEnabled() counts the parents too.
    state.generateEnabled = generateButton.isEnabled();
    state.restoreEnabled = restoreButton.isEnabled();
    state.detailsEnabled = detailsButton.isEnabled();
    state.acceptEnabled = acceptButton.isEnabled();
    state.saveEnabled = saveButton.isEnabled();
    state.restoreButtonText = restoreButton.getButtonText();
    state.acceptButtonText = acceptButton.getButtonText();
    state.saveButtonText = saveButton.getButtonText();
    state.detailsButtonText = transformBaseInterlockVisible ? detailsButton.getButtonText()
                              : detailsExpanded             ? juce::String ("Hide Details")
                                                            : juce::String ("Technical Details");
    state.detailsText = detailsText;
    state.detailsExpanded = detailsExpanded;
    state.participationOff = !participationEnabled;
    state.welcomePending = participationEnabled && !welcomeSeen;
    state.surfaceReady = isReady();

    const bool generated = lastResult.passed;
    for (int i = 0; i < 4; ++i)
    {
        auto& slot = state.candidates[(size_t) i];
        const auto look = slotLook (i);
        slot.available = generated && i < candidateCount();
        slot.shortLabel = candidateShortLabel (i);
        slot.longLabel = slot.available ? candidateLongLabel (i) : "Candidate " + juce::String (i + 1);
        slot.tooltip = slot.available ? candidateTooltip (i) : juce::String();
        slot.axisColour = look.axisColour;
        slot.glyph = look.glyph;
        using State = VelmiraCandidateSlotState;
        slot.state = !slot.available                                                   ? State::Unavailable
                     : candidatePreviewFailed[(size_t) i]                              ? State::Failed
                     : i == acceptedCandidateIndex && activePreviewCandidateIndex < 0 ? State::Current
                     : i == activePreviewCandidateIndex                                ? State::Previewing
                                                                                       : State::Ready;
    }
    viewModel.state = std::move (state);
    // At once, so that the medium surface and the rail see the new state in this same call.
    viewModel.sendSynchronousChangeMessage();
}
} // namespace orlune::intent
