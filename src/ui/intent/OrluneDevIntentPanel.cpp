#include "ui/intent/OrluneDevIntentPanel.h"

#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "intent/VelmiraDataSubmitter.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PlaceholderPanelPainting.h"

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::intent
{
namespace
{
const juce::Colour kFeedbackFace (0xff1a1c22);
const juce::Colour kFeedbackText (0xf0dbebf5);
} // namespace

OrluneDevIntentPanel::FeedbackIconButton::FeedbackIconButton()
    : juce::TextButton ("?")
{
    setTooltip ("Feedback");
}

void OrluneDevIntentPanel::FeedbackPopover::paint (juce::Graphics& g)
{
    g.setColour (kFeedbackFace);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    g.setColour (kFeedbackText);
    g.drawText ("Feedback", getLocalBounds().reduced (10), juce::Justification::topLeft);
}

OrluneDevIntentPanel::OrluneDevIntentPanel (MirewhelpAudioProcessor& owner)
    : processor (owner)
{
    setWantsKeyboardFocus (true);

    // The uploader looks at a save or a feedback at once, after its line is on disk.
    dataLog.setOnLineWritten ([&submitter = owner.getVelmiraDataSubmitter()] (const juce::String& eventName)
    {
        if (eventName == "save_dialog" || eventName == "save_outcome" || eventName == "refinement_delta" ||
            eventName == "feedback")
            submitter.wakeUp();
    });

    addAndMakeVisible (switchToMediumButton);
    switchToMediumButton.setTooltip ("Switch to Medium Velmira panel");
    switchToMediumButton.onClick = [this]
    {
        if (onSwitchToMedium)
            onSwitchToMedium();
    };
    addAndMakeVisible (closeButton);
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    addAndMakeVisible (feedbackButton);
    addChildComponent (feedbackPopover);
    feedbackButton.onClick = [this] { setFeedbackExpanded (!feedbackExpanded); };

    controller.onPromptChanged = [this] (const juce::String& text)
    {
        viewModel.state.prompt = text;
    };
    controller.onModeSelected = [this] (int index) { setModeIndexFromUser (index); };
    controller.onToggleDetails = [this] { setDetailsExpanded (!detailsExpanded); };
    controller.onSave = [this] { saveGeneratedPreset(); };
    controller.onClose = [this]
    {
        if (onClose)
            onClose();
    };
}

OrluneDevIntentPanel::~OrluneDevIntentPanel() = default;

void OrluneDevIntentPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "OrluneDevIntentPanel");
}

void OrluneDevIntentPanel::resized()
{
    auto top = getLocalBounds().reduced (8).removeFromTop (24);
    closeButton.setBounds (top.removeFromRight (24));
    top.removeFromRight (6);
    switchToMediumButton.setBounds (top.removeFromRight (64));
    layoutFeedbackPresentation();
}

void OrluneDevIntentPanel::refreshVelmiraParticipationState()
{
    ++participationRefreshes;
    auto& settings = orlune::ui::getGlobalUiProps();
    const bool wasEnabled = participationEnabled;
    participationEnabled = orlune::isDataSharingSettingOn();
    welcomeSeen = settings.getBoolValue ("velmiraWelcomeSeen", false);

    if (wasEnabled && !participationEnabled)
    {
        // Opting out forgets what the session captured.
        feedbackExpanded = false;
        feedbackPopover.setVisible (false);
        clearAcceptedDeltaCapture();
        accepted = false;
        acceptedCandidateId.clear();
        acceptedAndSaved = false;
    }
    dataLog.enabled = dataLogSwitchOn && participationEnabled;

    updateSurfaceVisibility();
    if (onPreferredHeightChanged)
        onPreferredHeightChanged();
    updateActionStates();
    resized();
    repaint();
}

void OrluneDevIntentPanel::setModeIndexFromUser (int mode)
{
    modeIndex = juce::jlimit (0, 2, mode);
    publishViewModel();
}

void OrluneDevIntentPanel::setDetailsExpanded (bool expanded)
{
    if (detailsExpanded == expanded)
        return;
    detailsExpanded = expanded;
    publishViewModel();
    if (onPreferredHeightChanged)
        onPreferredHeightChanged();
}

void OrluneDevIntentPanel::setFeedbackExpanded (bool expanded)
{
    expanded = expanded && isReady();
    if (feedbackExpanded == expanded)
        return;
    feedbackExpanded = expanded;
    layoutFeedbackPresentation();
    if (onPreferredHeightChanged)
        onPreferredHeightChanged();
}

void OrluneDevIntentPanel::updateSurfaceVisibility()
{
    feedbackButton.setEnabled (isReady());
    feedbackPopover.setVisible (feedbackExpanded && isReady());
    publishViewModel();
}

void OrluneDevIntentPanel::updateActionStates()
{
    publishViewModel();
}

void OrluneDevIntentPanel::layoutFeedbackPresentation()
{
    // Bottom right of whichever surface holds the controls; the popover opens above it.
    if (auto* surface = feedbackButton.getParentComponent())
    {
        const auto area = surface->getLocalBounds();
        feedbackButton.setBounds (area.getRight() - 36, area.getBottom() - 36, 28, 28);
        feedbackButton.toFront (false);
    }
    if (auto* surface = feedbackPopover.getParentComponent())
    {
        const auto area = surface->getLocalBounds();
        feedbackPopover.setBounds (juce::jmax (8, area.getRight() - 268), juce::jmax (8, area.getBottom() - 204), 260,
                                   160);
        feedbackPopover.setVisible (feedbackExpanded && isReady());
        if (feedbackPopover.isVisible())
            feedbackPopover.toFront (false);
    }
}

void OrluneDevIntentPanel::saveGeneratedPreset()
{
    if (isReady() && onSaveAsPreset)
        onSaveAsPreset();
}

void OrluneDevIntentPanel::clearAcceptedDeltaCapture()
{
    acceptedCapture = {};
}

void OrluneDevIntentPanel::publishViewModel()
{
    auto& state = viewModel.state;
    state.modeIndex = modeIndex;
    state.detailsExpanded = detailsExpanded;
    state.detailsButtonText = detailsExpanded ? "Hide Details" : "Technical Details";
    state.participationOff = !participationEnabled;
    state.welcomePending = participationEnabled && !welcomeSeen;
    state.surfaceReady = isReady();
    // At once, so that the medium surface and the rail see the new state in this same call.
    viewModel.sendSynchronousChangeMessage();
}
} // namespace orlune::intent
