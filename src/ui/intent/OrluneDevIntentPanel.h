#pragma once

#include "intent/OrluneIntentDataLog.h"
#include "ui/intent/VelmiraViewModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MirewhelpAudioProcessor;

namespace orlune::intent
{
// The mini prompt-to-patch surface, which owns the feature's state, its view model and the
// controller both surfaces drive. For now a shell: it keeps the data-sharing consent, the
// welcome, details and feedback sections, the accepted candidate's capture and the data log,
// and raises the owner's callbacks; generation comes with the panel's own work.
// Message thread only.
class OrluneDevIntentPanel : public juce::Component
{
public:
    // The feedback button and popover belong to this panel but sit on the active surface.
    class FeedbackIconButton : public juce::TextButton
    {
    public:
        FeedbackIconButton();
    };

    class FeedbackPopover : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
    };

    // The sound as it was when a generated candidate was accepted, with the candidate's id and
    // the prompt (the field's trimmed text, and the generation's redacted prompt and hash);
    // invalid while nothing is captured.
    struct AcceptedDeltaCapture
    {
        juce::ValueTree baseState;
        juce::String candidateId, rawPrompt, redactedPrompt, promptHash;
    };

    explicit OrluneDevIntentPanel (MirewhelpAudioProcessor&);
    ~OrluneDevIntentPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Re-reads the consent (isDataSharingSettingOn, off unless opted in) and the welcome
    // ("velmiraWelcomeSeen") from the UI settings; an opt-out forgets the session's capture
    // and closes the feedback section. The data log runs only with sharing on and after a
    // generation turned it on.
    void refreshVelmiraParticipationState();
    // A prompt-to-patch surface is shown; the argument is not used.
    void notifyVelmiraSurfaceVisibility (bool) { surfaceShown = true; }
    // 0 create, 1 variation of the current sound, 2 library seed.
    void setModeIndexFromUser (int mode);
    void setDetailsExpanded (bool expanded);
    void setFeedbackExpanded (bool expanded);
    // Which parts show, which actions work, and where the feedback controls sit on the
    // surface that holds them.
    void updateSurfaceVisibility();
    void updateActionStates();
    void layoutFeedbackPresentation();
    // The save action: asks the owner to save the sound as a preset, when the panel is ready.
    void saveGeneratedPreset();
    void clearAcceptedDeltaCapture();
    // Copies the panel's state into the view model and broadcasts it.
    void publishViewModel();

    // Sharing on and the welcome acknowledged.
    bool isReady() const noexcept { return participationEnabled && welcomeSeen; }

    // Set by the owner; an empty slot does nothing.
    std::function<void()> onClose;
    std::function<void()> onPreferredHeightChanged;
    std::function<void()> onSwitchToMedium;
    std::function<void()> onSaveAsPreset;
    std::function<juce::Rectangle<int> (juce::Rectangle<int>)> constrainBounds; // while dragged

    MirewhelpAudioProcessor& processor;
    VelmiraViewModel viewModel;
    VelmiraController controller;
    FeedbackIconButton feedbackButton;
    FeedbackPopover feedbackPopover;
    OrluneIntentDataLog dataLog;
    AcceptedDeltaCapture acceptedCapture;
    bool accepted = false;
    juce::String acceptedCandidateId;
    bool acceptedAndSaved = false;
    bool dataLogSwitchOn = false; // turned on by every generation

    int participationRefreshes = 0;
    bool participationEnabled = true; // data sharing
    bool welcomeSeen = false;
    bool detailsExpanded = false;
    bool feedbackExpanded = false;
    juce::String feedbackText;
    bool surfaceShown = false;
    int modeIndex = 0;

private:
    juce::TextButton switchToMediumButton{"MEDIUM"}, closeButton{"x"};
};
} // namespace orlune::intent
