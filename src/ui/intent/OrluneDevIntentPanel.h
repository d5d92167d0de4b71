#pragma once

#include "intent/OrluneCandidateManager.h"
#include "intent/OrluneIntentDataLog.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrluneIntentResult.h"
#include "intent/perception/WavetableBehaviorLibrary.h"
#include "ui/intent/VelmiraViewModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class MirewhelpAudioProcessor;

struct OrluneDevIntentPanelTestAccess;

namespace OrluneUI
{
struct ThemeMaterials;
}

namespace orlune::intent
{
class VelmiraGenerationEngine;
struct PresetSearchSnapshot;
struct VelmiraColours;

// The mini prompt-to-patch surface, which owns the feature's state, its view model and the
// controller both surfaces drive: the prompt with its starter ideas, the three modes, the
// heard-term chips, the technical details, the data-sharing and welcome cards, the candidate
// bookkeeping, the feedback controls and the data log of this panel's session. The panel is
// ready, and its controls work, only with sharing on and the welcome acknowledged.
// Message thread only.
class OrluneDevIntentPanel : public juce::Component, public juce::TooltipClient, public juce::Timer
{
public:
    // The panel's push and toggle buttons. The panel sets the fields right after building.
    class RailButton : public juce::Button
    {
    public:
        using Role = VelmiraButtonRole;

        explicit RailButton (const juce::String& text = {});

        int tone = 0; // 1 cyan, 2 orange, 3 red, otherwise neutral
        Role role = Role::None;
        bool selected = false; // drawn as the chosen one
        bool showsGlyph = false;
        bool glyphOnly = false;

        // The line picture of a role in `area`, in `colour`; None or an empty area draws nothing.
        static void drawRoleGlyph (juce::Graphics&, juce::Rectangle<float> area, Role, juce::Colour colour);

    protected:
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    // The small button that opens the feedback popover.
    class FeedbackIconButton : public juce::Button
    {
    public:
        FeedbackIconButton();

    protected:
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    // The feedback card: a sentiment, up to four focused tags for it, an optional note, Send
    // and Close. The panel shows, resets and hides it and turns a send into a log line.
    class FeedbackPopover : public juce::Component
    {
    public:
        FeedbackPopover();

        std::function<void (const juce::String& sentiment, const juce::StringArray& tags, const juce::String& note)> onSubmit;
        std::function<void()> onDismiss;
        std::function<void()> onLayoutChanged; // the first sentiment makes the card taller

        std::array<juce::TextButton, 3> sentimentButtons; // "positive", "mixed", "negative"
        std::array<juce::TextButton, 6> tagChips;
        std::array<juce::String, 6> chipTagIds;
        juce::TextEditor noteEditor;
        juce::TextButton sendButton{"Send"};
        juce::TextButton closeButton{"Close"};
        juce::String selectedSentiment; // empty until one is chosen
        int visibleChipCount = 0;

        // The height the panel gives the card: taller once a sentiment shows its tags.
        int preferredHeight() const noexcept { return selectedSentiment.isEmpty() ? 116 : 168; }

        // Back to no sentiment, no tags, no note, Send disabled.
        void reset();
        // The chips of the chosen sentiment, all off.
        void rebuildChips();
        // Sentiment 0 "positive", 1 "mixed", 2 "negative".
        void chooseSentiment (int index);

        void paint (juce::Graphics&) override;
        void resized() override;
    };

    // The sound as it was when a generated candidate was accepted, with the candidate's id and
    // the prompt (the field's trimmed text, and the generation's redacted prompt and hash);
    // invalid while nothing is captured.
    struct AcceptedDeltaCapture
    {
        juce::ValueTree baseState;
        juce::String candidateId, rawPrompt, redactedPrompt, promptHash;
    };

    // How one candidate slot is drawn, from the result and the preview, current, failed and
    // hover marks.
    struct SlotLook
    {
        enum Marker : int
        {
            NoMarker,
            PreviewTriangle,
            CurrentTick,
            FailedCross
        };
        bool available = false, hovered = false, previewed = false, current = false, failed = false;
        juce::Colour axisColour, accent, body;
        float strength = 0.34f; // 1 with a candidate in the slot
        float edgeStrength = 0.0f, edgeThickness = 0.9f;
        bool bottomBar = false;
        juce::Colour numberColour;
        float glyphIntensity = 0.26f;
        int glyph = 14; // an OrluneIconography::GlyphArchetype
        Marker marker = NoMarker;
    };

    // The status strip's two lines and its tone.
    struct StatusStripTexts
    {
        juce::String label, message;
        juce::Colour tone;
    };

    explicit OrluneDevIntentPanel (MirewhelpAudioProcessor&);
    ~OrluneDevIntentPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // Every 500 ms while a surface shows: notices knob turns on an accepted sound.
    void timerCallback() override;
    // Slot hover, clicks and the context menu; a press in the header band drags the panel.
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    // Return generates (when ready) and Escape asks to close; both are used up.
    bool keyPressed (const juce::KeyPress&) override;
    juce::String getTooltip() override { return hoverTooltipText; }

    // Re-reads the consent (isDataSharingSettingOn, off unless opted in); an opt-out forgets
    // the session: previews, the accepted sound, the interlock, the candidates and the result.
    // The data log runs only with sharing on and after a generation turned it on.
    void refreshVelmiraParticipationState();
    // A prompt-to-patch surface is shown (the argument is not used): the timer's poll runs at
    // once and then on every tick, until the owner says the surfaces are hidden.
    void notifyVelmiraSurfaceVisibility (bool);
    // The owner has hidden its prompt-to-patch surfaces: the timer's poll stops (and the timer
    // with its next tick).
    void notifyVelmiraSurfaceHidden() noexcept { surfaceShown = false; }
    // After the owner saved the sound as the preset `name`: logs what was refined since the
    // accept and the save, takes the saved preset as the current base and says so.
    void notePresetSaved (const juce::String& name);
    // After the owner's save dialog closed without saving (cancelled, or no name): a status
    // still announcing the dialog says nothing was saved.
    void notePresetSaveDialogClosedWithoutSaving();

    // Makes `surface` (this panel or the medium one) hold the feedback button and card, then
    // shows and places them there.
    void moveFeedbackControlsTo (juce::Component& surface);
    // Where the feedback controls sit on the surface that holds them.
    void layoutFeedbackPresentation();

    // Sharing on and the welcome acknowledged.
    bool isReady() const noexcept { return participationEnabled && welcomeSeen; }
    bool isDetailsExpanded() const noexcept { return detailsExpanded; }
    bool isFeedbackExpanded() const noexcept { return feedbackExpanded; }
    // The height the feedback card takes while it shows.
    int feedbackCardHeight() const noexcept { return feedbackPopover.preferredHeight(); }

    // What the medium surface shows and drives.
    VelmiraViewModel& getViewModel() noexcept { return viewModel; }
    VelmiraController& getController() noexcept { return controller; }

    // Set by the owner; an empty slot does nothing.
    std::function<void()> onClose;
    std::function<void()> onPreferredHeightChanged;
    std::function<void()> onSwitchToMedium;
    std::function<void()> onSaveAsPreset;
    std::function<juce::Rectangle<int> (juce::Rectangle<int>)> constrainBounds; // while dragged
    std::function<void()> onUserMoved; // after each step of a header drag

private:
    friend struct ::OrluneDevIntentPanelTestAccess;

    // The materials to paint `component` with: its look's, or the first theme's, built once.
    static const OrluneUI::ThemeMaterials& materialsFor (const juce::Component& component);

    // Turns the prompt into four candidates and previews the first: the gates (sharing, the
    // welcome, a prompt), the mode, the seed (the current sound, a library preset scoring 2.5
    // or more, or the init sound), the engine, then the outcome with its status, its "generate"
    // line and, for a failed Transform that moved the sound, the way back. Synchronous; an
    // exception from the engine ends here, after the status has left its waiting text.
    void generate();
    // The status while a generation runs, which is how the rest of the panel tells it waits.
    static constexpr const char* generatingStatusText = "Generating candidates...";
    // Makes candidate `index` (0..3) of the last passed result the live sound through one of
    // the processor's preview transactions and logs a "preview" line.
    void previewCandidate (int index);
    // The live sound differs from the accepted one (false with nothing accepted or a preview
    // live), as an edit of the sound changes it: what the editor writes of its own is no edit.
    bool currentAcceptedBaseHasManualEdits() const;
    // Takes the live sound as the accepted one that edits are told by.
    void rememberAcceptedBase();
    // Forgets which candidate the accepted sound came from and its hash; keeps `accepted`.
    void clearAcceptedCurrentBase();
    // After the processor has put the sound from before the preview back: no preview, nothing
    // accepted, that sound Current again.
    void forgetRestoredPreview();
    // Keeps the live preview as the current sound and remembers it as the base of a Transform
    // and of a later save, with an "accept" line.
    void acceptCurrentPreview();
    // Follows the undo history past the accept: once an undo takes back the step that made the
    // accepted sound, nothing is Current (no CURRENT slot, no "is Current" line, no Save); a
    // redo back to that sound makes the candidate Current again, until a new step leaves it
    // behind for good.
    void followUndoOfAccept();
    // Ends the live preview by putting the sound from before it back exactly.
    void restorePrevious();
    // A Transform asked for while a preview is unaccepted waits for the user's answer: accept
    // the preview and go on, cancel, or restore the previous sound.
    void showTransformBaseInterlock (const juce::String& prompt, bool manuallySelected);
    // The interlock's three answers. Accept + Generate runs the held Transform on the next turn
    // of the message loop, once the accept has shown.
    void acceptPreviewAndRunPendingTransform();
    void cancelTransformBaseInterlock();
    void restorePreviewForTransformInterlock();
    void logTransformBaseInterlockChoice (const juce::String& choice, bool success, const juce::String& message);
    // The feedback form's Send: one "feedback" line about the accepted or previewed candidate.
    // Only a line that was queued counts as sent.
    void submitFeedback (const juce::String& sentiment, const juce::StringArray& tags, const juce::String& note);
    // The menu of a filled slot, at the pointer.
    void showCandidateContextMenu (int index);
    // The menu's "Accept as Current" and "Save This Candidate...": makes slot `index` the
    // live preview when it is not, accepts it, and saves it when asked.
    void acceptOrSaveFromMenu (int index, bool save);

    // The slot under `position`, whether it holds a candidate or not; -1 for none.
    int slotAt (juce::Point<float> position) const;

    // Modes: 0 Create, 1 Transform, 2 Library Seed; anything else counts as Create.
    void applyModeIndex (int mode, const juce::String& reason, bool showInDetails);
    // The user's pick, which holds until the next generation.
    void setModeIndexFromUser (int mode);
    // The automatic mode for the prompt as it reads now, unless the user picked one.
    void updateAutoModeFromPrompt (bool = false);

    // The starter row to show next (0..36), advancing the cursor kept in the UI settings.
    static int nextVelmiraStarterPromptIndex();
    // Puts starter row `index` (clamped) into the prompt. Not asked for by the user, it
    // leaves text the user typed alone.
    void applyStarterPrompt (int index, bool requestedByUser);
    // The chips of what the last generation heard, or a fixed chip that says where things are.
    void rebuildHeardChips();
    void addHeardChip (const juce::String& term);
    // False for every Transform: it changes the current sound (a clean-up, a parameter or an
    // effect change, a broad change of character), and its sound type is only the lexicon's
    // reading of the change words ("shorter release" reads as a pluck, "make it darker" as a
    // texture). Only a new sound names its type.
    static bool resultNamesItsSoundType (const OrluneIntentResult& result);

    // Technical details: a report led by `line`, then every status since.
    void buildDetailsText (const juce::String& line);
    void appendDetailLine (const juce::String& line);
    void setStatus (const juce::String& text, bool isError, bool marksCurrent);
    // What the next Transform starts from, as one line.
    juce::String currentVelmiraBaseLabel() const;
    // "soft_sustained-pad" -> "Soft Sustained Pad".
    static juce::String prettyToken (juce::String token);

    // Candidate names: a human long label ("Safe Core") and a one-word tag ("Core") per slot,
    // never the engine's internal names.
    int candidateCount() const noexcept { return lastResult.candidates.size(); }
    static juce::String reportStringProperty (const juce::String& reportJson, const char* property);
    VelmiraVariationAxis candidateAxis (int index) const;
    static juce::String axisShortLabel (VelmiraVariationAxis axis);
    static juce::String cleanCandidateLabel (juce::String label, VelmiraVariationAxis);
    juce::String candidateLongLabel (int index) const;
    juce::String candidateShortLabel (int index) const;
    juce::String candidateTooltip (int index) const;
    // What a slot's candidate is called in words ("Safe Core: hall reverb pad"; a Transform's
    // candidates after their base and the change, "Init, shorter release"), and the name its
    // sound takes while it plays and once accepted ("Safe Core hall reverb pad"). Empty for a
    // slot without a candidate.
    juce::String candidatePlainName (int index) const;
    juce::String candidateSoundName (int index) const;
    bool namesTransformedSound() const noexcept; // the candidates are a Transform's, named after its base
    // The base and the status as short lines for the status strip and the medium surface.
    juce::String compactVelmiraBaseLabel() const;
    static juce::String compactStatusMessage (juce::String status);

    // What the painting shows: a chip's width, a slot, the status strip.
    static float heardChipWidth (const juce::String& term) noexcept;
    SlotLook slotLook (int index) const;
    StatusStripTexts statusStripTexts() const;
    // The card text as lines of at most `budget` characters (a longer word keeps a line of
    // its own), paragraph by paragraph; and the budget for a width and a font height.
    static juce::StringArray wrapCardText (const juce::String& text, int budget);
    static int cardLineBudget (float width, float fontHeight) noexcept;

    void setDetailsExpanded (bool expanded);
    void setFeedbackExpanded (bool expanded);
    // Which parts show, which actions work and what they say.
    void updateSurfaceVisibility();
    void updateGenerateButtonState();
    void updateActionStates();
    void updateActionLabels();
    // The restore, details and accept buttons and the controller's same actions.
    void restoreAction();
    void detailsAction();
    void acceptAction();
    // The save action: asks the owner to save the accepted sound as a preset.
    void saveGeneratedPreset();
    void clearAcceptedDeltaCapture();
    // Copies the panel's state into the view model and broadcasts it.
    void publishViewModel();

    // The accepted candidate while its capture is pending, else the previewed one.
    const juce::String& feedbackTargetId() const noexcept;
    bool isFeedbackAllowed() const;
    // A candidate previewed live right now.
    bool hasLivePreview() const;
    // Restore Previous can bring back the sound from before a preview: one of a candidate of
    // the list, or one the processor still holds after a later prompt was refused (its
    // candidates are off the list, the preview still plays).
    bool canRestorePrevious() const;

    VelmiraViewModel viewModel;
    VelmiraController controller;
    MirewhelpAudioProcessor& processor;
    std::unique_ptr<VelmiraGenerationEngine> generationEngine; // never null
    ORLUNE::Perception::WavetableBehaviorLibrary behaviorLibrary;
    IntentFeatureFlags featureFlags;
    OrluneIntentResult lastResult;
    OrluneCandidateManager candidateManager;
    juce::String activePreviewCandidateId;
    OrluneIntentDataLog dataLog;

    // The panel's text editors draw exactly the colours they are given, in every theme. Declared
    // before them, so it outlives them.
    juce::LookAndFeel_V4 plainEditorLook;
    juce::TextEditor promptEditor;
    std::array<RailButton, 3> modeButtons;
    RailButton generateButton, ideaButton, restoreButton, detailsButton, acceptButton, saveButton;
    FeedbackIconButton feedbackButton;
    FeedbackPopover feedbackPopover;
    RailButton switchToMediumButton, closeButton;
    juce::TextEditor detailsEditor;
    RailButton startCreatingButton, reenableButton;

    int starterPromptIndex = -1;
    bool applyingStarterPrompt = false;
    bool promptEditedByUser = false;
    int modeIndex = 0;
    bool modeManuallySelected = false;
    juce::String promptAtManualSelection;
    bool velmiraSoundInSession = false;
    bool participationEnabled = false; // data sharing, read at construction
    bool welcomeSeen = false;
    bool hadVelmiraContextBeforePreview = false;
    juce::String modeReasonText;
    bool detailsExpanded = false;
    bool feedbackExpanded = false;
    int activePreviewCandidateIndex = -1;
    int acceptedCandidateIndex = -1;
    int hoveredCandidateIndex = -1;
    juce::String hoverTooltipText;
    bool headerDragActive = false;
    juce::Rectangle<int> dragStartBounds;
    juce::Point<float> dragStartScreenPos;
    bool statusIsError = false;
    bool statusMarksCurrent = false;
    juce::String statusText;
    juce::StringArray heardTerms;
    juce::StringArray seedNotes;
    juce::StringArray feedbackSentCandidateIds;
    juce::String detailsText;
    std::array<juce::Rectangle<float>, 4> slotBounds;
    std::array<bool, 4> candidatePreviewFailed{};
    juce::Rectangle<float> candidatesSectionBounds, actionsSectionBounds, promptCardBounds, heardStripBounds,
        statusStripBounds;
    bool accepted = false; // an accepted candidate is the current base
    AcceptedDeltaCapture acceptedCapture;
    juce::String acceptedCurrentCandidateId;
    int acceptedCurrentCandidateIndex = -1;
    // The accepted sound as an edit would change it (AcceptedBaseEdits.h), and its hash.
    juce::ValueTree acceptedBaseView;
    juce::String acceptedBaseSnapshotHash;
    bool manualEditsSinceAccept = false;
    bool transformBaseInterlockVisible = false;
    juce::String pendingTransformPrompt;
    bool pendingTransformManuallySelected = false;
    bool pendingTransformAfterAccept = false;
    bool acceptedAndSaved = false; // the saved generated preset is the current base
    bool restoredPreviousIsCurrent = false;

    // The accept an undo went back past, kept while a redo can still bring its sound back.
    struct UndoneAccept
    {
        bool accepted = false, acceptedAndSaved = false;
        int candidateIndex = -1, currentIndex = -1;
        juce::String currentId, baseHash;
        juce::ValueTree baseView;
        AcceptedDeltaCapture capture;
    };
    std::optional<UndoneAccept> undoneAccept;
    bool acceptMarked = false; // the last accept marked the undo history
    juce::String transformedName; // what the last Transform's candidates are called; empty after others

    int participationRefreshes = 0;
    bool surfaceShown = false;

    // What the next Transform would start from, taken before a generation changes anything.
    struct GenerationBase
    {
        int state = 0; // 0 none .. 7 unknown
        juce::String label, previewId, acceptedId, hash;
        int previewIndex = -1, acceptedIndex = -1;
        bool manualEdits = false, pendingTransform = false;
    };
    class WaitingStateGuard;

    // The current base as a code 0..7 and as the name the log lines carry.
    int baseStateCode() const;
    juce::String currentBaseStateName() const;

    void runGeneration (WaitingStateGuard&);
    GenerationBase takeGenerationBase (bool pendingTransform);
    // The seed of a Library Seed run, or the init sound when no library preset loads.
    void resolveLibrarySeed (OrluneIntentRequest&, OrluneSeedState&, PresetSearchSnapshot&);
    void finishGeneration (const OrluneIntentRequest&, const GenerationBase&, const juce::ValueTree& preTransformState,
                           WaitingStateGuard&);
    void failCreateInit (const OrluneIntentRequest&, const GenerationBase&, const juce::String& source,
                         const juce::String& error, WaitingStateGuard&);
    void captureBaseDiagnostics (const GenerationBase&);
    // Brings the panel out of "Generating candidates..."; a run without an outcome becomes a
    // hard safety failure.
    void finishWaitingState (bool refineCurrent);
    juce::String liveStateHash() const;

    // A card text wrapped for one width, kept until the width changes.
    struct WrappedCardText
    {
        float width = -1.0f;
        juce::StringArray lines;
    };

    void paintFrame (juce::Graphics&, const VelmiraColours&) const;
    void paintCard (juce::Graphics&, const VelmiraColours&, bool learningOff);
    void paintMainSurface (juce::Graphics&, const VelmiraColours&) const;
    void paintSlots (juce::Graphics&, const VelmiraColours&) const;
    void paintStatusStrip (juce::Graphics&) const;
    // Draws the lines that fit `area`, from line cache `slot`.
    void drawWrappedLines (juce::Graphics&, size_t slot, const juce::String& text, juce::Rectangle<float> area,
                           float fontHeight, juce::Colour colour);

    std::array<WrappedCardText, 3> wrappedCardTexts; // learning-off body, welcome body, footer

    void buildControls();
    // The Idea button and the controller's idea: the next starter row, asked for by the user.
    void loadStarterIdea();
    void acknowledgeWelcome();
    // "Re-enable Velmira": sharing on through the processor, then the panel follows it.
    void reenableParticipation();
    // A candidate was previewed or accepted in this session, or one is previewed or accepted now.
    bool hasVelmiraContext() const noexcept;
    void configureSharedController();
    void forgetSession();
};
} // namespace orlune::intent
