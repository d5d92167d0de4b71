/*
 * Hands tests live references to the intent panel's fields and forwards calls to its member
 * functions, keeping nothing of its own. A field accessor returns the member itself, so a test can
 * prepare state before a step and read it afterwards; a method wrapper passes its arguments on and
 * returns what the panel returns. Writing a field runs none of the panel's code, so a test that
 * changes state by hand must itself call whichever step is to run next, updateActionStates() for
 * example. Members that are not public can be reached only while the panel names this struct as a
 * friend.
 */
#pragma once

#include "ui/intent/OrluneDevIntentPanel.h"

// The tests' one way into the prompt-to-patch panel's insides: its children, its state and the
// steps the panel runs for itself, each by the panel's own name.
struct OrluneDevIntentPanelTestAccess
{
    using Panel = orlune::intent::OrluneDevIntentPanel;

    // Field accessors return auto& because decltype (auto) on a plain member would take its
    // declared type and return a copy: an error for a JUCE component, which cannot be copied, and
    // for other types a copy whose changes never reach the panel. The caller has to keep the
    // reference as well: a local declared auto is a snapshot, one declared auto& follows later
    // changes.
    static auto& acceptButton (Panel& p) { return p.acceptButton; }
    static auto& accepted (Panel& p) { return p.accepted; }
    static auto& acceptedAndSaved (Panel& p) { return p.acceptedAndSaved; }
    static auto& acceptedBaseSnapshotHash (Panel& p) { return p.acceptedBaseSnapshotHash; }
    // Not to be mixed up with acceptedCurrentCandidateIndex below: they are two fields, and a
    // write through one accessor leaves the other as it was. Ids and indexes are separate too, so
    // a test that sets up an accepted candidate by hand writes each field that the step under test
    // reads.
    static auto& acceptedCandidateIndex (Panel& p) { return p.acceptedCandidateIndex; }
    static auto& acceptedCapture (Panel& p) { return p.acceptedCapture; }
    static auto& acceptedCurrentCandidateId (Panel& p) { return p.acceptedCurrentCandidateId; }
    static auto& acceptedCurrentCandidateIndex (Panel& p) { return p.acceptedCurrentCandidateIndex; }
    static auto& actionsSectionBounds (Panel& p) { return p.actionsSectionBounds; }
    static auto& activePreviewCandidateId (Panel& p) { return p.activePreviewCandidateId; }
    static auto& activePreviewCandidateIndex (Panel& p) { return p.activePreviewCandidateIndex; }
    static auto& behaviorLibrary (Panel& p) { return p.behaviorLibrary; }
    static auto& candidateManager (Panel& p) { return p.candidateManager; }
    static auto& candidatePreviewFailed (Panel& p) { return p.candidatePreviewFailed; }
    static auto& candidatesSectionBounds (Panel& p) { return p.candidatesSectionBounds; }
    static auto& closeButton (Panel& p) { return p.closeButton; }
    static auto& controller (Panel& p) { return p.controller; }
    static auto& dataLog (Panel& p) { return p.dataLog; }
    static auto& detailsButton (Panel& p) { return p.detailsButton; }
    static auto& detailsEditor (Panel& p) { return p.detailsEditor; }
    static auto& detailsExpanded (Panel& p) { return p.detailsExpanded; }
    static auto& detailsText (Panel& p) { return p.detailsText; }
    // The overload for a const panel, which cannot bind to the non-const parameter above. It
    // returns a reference to const, so a helper that may only look at the panel cannot change the
    // text. A non-const panel still picks the first overload as the better match. The other field
    // accessors have no such twin and need a non-const panel.
    static const auto& detailsText (const Panel& p) { return p.detailsText; }
    static auto& dragStartScreenPos (Panel& p) { return p.dragStartScreenPos; }
    static auto& featureFlags (Panel& p) { return p.featureFlags; }
    static auto& feedbackButton (Panel& p) { return p.feedbackButton; }
    static auto& feedbackExpanded (Panel& p) { return p.feedbackExpanded; }
    static auto& feedbackPopover (Panel& p) { return p.feedbackPopover; }
    static auto& feedbackSentCandidateIds (Panel& p) { return p.feedbackSentCandidateIds; }
    static auto& generateButton (Panel& p) { return p.generateButton; }
    static auto& generationEngine (Panel& p) { return p.generationEngine; }
    static auto& hadVelmiraContextBeforePreview (Panel& p) { return p.hadVelmiraContextBeforePreview; }
    static auto& headerDragActive (Panel& p) { return p.headerDragActive; }
    static auto& heardStripBounds (Panel& p) { return p.heardStripBounds; }
    static auto& heardTerms (Panel& p) { return p.heardTerms; }
    static auto& hoveredCandidateIndex (Panel& p) { return p.hoveredCandidateIndex; }
    static auto& ideaButton (Panel& p) { return p.ideaButton; }
    static auto& lastResult (Panel& p) { return p.lastResult; }
    static auto& manualEditsSinceAccept (Panel& p) { return p.manualEditsSinceAccept; }
    static auto& modeButtons (Panel& p) { return p.modeButtons; }
    static auto& modeIndex (Panel& p) { return p.modeIndex; }
    static auto& modeManuallySelected (Panel& p) { return p.modeManuallySelected; }
    static auto& modeReasonText (Panel& p) { return p.modeReasonText; }
    static auto& participationEnabled (Panel& p) { return p.participationEnabled; }
    static auto& participationRefreshes (Panel& p) { return p.participationRefreshes; }
    // The pendingTransform accessors hand out separate fields and do not check that they agree. A
    // test that prepares a pending transform by hand sets them all before it calls the next step,
    // or that step sees a mix of new and old values.
    static auto& pendingTransformAfterAccept (Panel& p) { return p.pendingTransformAfterAccept; }
    static auto& pendingTransformManuallySelected (Panel& p) { return p.pendingTransformManuallySelected; }
    static auto& pendingTransformPrompt (Panel& p) { return p.pendingTransformPrompt; }
    static auto& promptAtManualSelection (Panel& p) { return p.promptAtManualSelection; }
    static auto& promptCardBounds (Panel& p) { return p.promptCardBounds; }
    static auto& promptEditedByUser (Panel& p) { return p.promptEditedByUser; }
    static auto& promptEditor (Panel& p) { return p.promptEditor; }
    static auto& reenableButton (Panel& p) { return p.reenableButton; }
    static auto& restoreButton (Panel& p) { return p.restoreButton; }
    static auto& restoredPreviousIsCurrent (Panel& p) { return p.restoredPreviousIsCurrent; }
    static auto& saveButton (Panel& p) { return p.saveButton; }
    static auto& seedNotes (Panel& p) { return p.seedNotes; }
    static auto& slotBounds (Panel& p) { return p.slotBounds; }
    static auto& startCreatingButton (Panel& p) { return p.startCreatingButton; }
    static auto& starterPromptIndex (Panel& p) { return p.starterPromptIndex; }
    // Writing statusIsError, statusMarksCurrent or statusText directly goes past setStatus(),
    // which takes all three together. Use the fields to read the outcome and setStatus() to change
    // the status the way the panel does.
    static auto& statusIsError (Panel& p) { return p.statusIsError; }
    static auto& statusMarksCurrent (Panel& p) { return p.statusMarksCurrent; }
    static auto& statusStripBounds (Panel& p) { return p.statusStripBounds; }
    static auto& statusText (Panel& p) { return p.statusText; }
    static auto& surfaceShown (Panel& p) { return p.surfaceShown; }
    static auto& switchToMediumButton (Panel& p) { return p.switchToMediumButton; }
    static auto& transformBaseInterlockVisible (Panel& p) { return p.transformBaseInterlockVisible; }
    static auto& velmiraSoundInSession (Panel& p) { return p.velmiraSoundInSession; }
    static auto& viewModel (Panel& p) { return p.viewModel; }
    static auto& welcomeSeen (Panel& p) { return p.welcomeSeen; }

    // Method wrappers use decltype (auto) to keep the exact return type: void stays void, a value
    // stays a value and a reference still refers to the same object, where plain auto would copy
    // it. A test that keeps such a reference must not outlive what it refers to.
    static decltype (auto) acceptAction (Panel& p) { return p.acceptAction(); }
    static decltype (auto) acceptCurrentPreview (Panel& p) { return p.acceptCurrentPreview(); }
    static decltype (auto) applyModeIndex (Panel& p, int mode, const juce::String& reason, bool showInDetails)
    {
        return p.applyModeIndex (mode, reason, showInDetails);
    }
    static decltype (auto) applyStarterPrompt (Panel& p, int index, bool requestedByUser)
    {
        return p.applyStarterPrompt (index, requestedByUser);
    }
    static decltype (auto) buildDetailsText (Panel& p, const juce::String& line) { return p.buildDetailsText (line); }
    // The const parameter means that this wrapper and its neighbours can call const member
    // functions only, so they work on a const and a non-const panel alike. The index is passed on
    // unchecked: -1, or a number past candidateCount(), reaches the panel as given.
    static decltype (auto) candidateAxis (const Panel& p, int index) { return p.candidateAxis (index); }
    static decltype (auto) candidateLongLabel (const Panel& p, int index) { return p.candidateLongLabel (index); }
    static decltype (auto) candidateShortLabel (const Panel& p, int index) { return p.candidateShortLabel (index); }
    static decltype (auto) candidateSoundName (const Panel& p, int index) { return p.candidateSoundName (index); }
    static decltype (auto) candidateTooltip (const Panel& p, int index) { return p.candidateTooltip (index); }
    static decltype (auto) clearAcceptedDeltaCapture (Panel& p) { return p.clearAcceptedDeltaCapture(); }
    static decltype (auto) compactVelmiraBaseLabel (const Panel& p) { return p.compactVelmiraBaseLabel(); }
    static decltype (auto) currentVelmiraBaseLabel (const Panel& p) { return p.currentVelmiraBaseLabel(); }
    static decltype (auto) generate (Panel& p) { return p.generate(); }
    // The return type is written out as int where the neighbours deduce theirs, so the count
    // compares with the int indexes of the other wrappers without a signed/unsigned mismatch,
    // whatever integer type the panel's method returns.
    static int candidateCount (const Panel& p) { return p.candidateCount(); }
    static decltype (auto) previewCandidate (Panel& p, int index) { return p.previewCandidate (index); }
    static decltype (auto) publishViewModel (Panel& p) { return p.publishViewModel(); }
    static decltype (auto) rebuildHeardChips (Panel& p) { return p.rebuildHeardChips(); }
    static decltype (auto) restoreAction (Panel& p) { return p.restoreAction(); }
    static decltype (auto) restorePrevious (Panel& p) { return p.restorePrevious(); }
    static decltype (auto) saveGeneratedPreset (Panel& p) { return p.saveGeneratedPreset(); }
    static decltype (auto) setDetailsExpanded (Panel& p, bool expanded) { return p.setDetailsExpanded (expanded); }
    static decltype (auto) setFeedbackExpanded (Panel& p, bool expanded) { return p.setFeedbackExpanded (expanded); }
    static decltype (auto) setModeIndexFromUser (Panel& p, int mode) { return p.setModeIndexFromUser (mode); }
    static decltype (auto) setStatus (Panel& p, const juce::String& text, bool isError, bool marksCurrent)
    {
        return p.setStatus (text, isError, marksCurrent);
    }
    static decltype (auto) showCandidateContextMenu (Panel& p, int index) { return p.showCandidateContextMenu (index); }
    static decltype (auto) slotLook (const Panel& p, int index) { return p.slotLook (index); }
    static decltype (auto) statusStripTexts (const Panel& p) { return p.statusStripTexts(); }
    static decltype (auto) submitFeedback (Panel& p, const juce::String& sentiment, const juce::StringArray& tags,
                                           const juce::String& note)
    {
        return p.submitFeedback (sentiment, tags, note);
    }
    static decltype (auto) updateActionStates (Panel& p) { return p.updateActionStates(); }
    static decltype (auto) updateGenerateButtonState (Panel& p) { return p.updateGenerateButtonState(); }

    // From here on the panel's static functions are called through the class name, so a test can
    // check them without building a panel, and the state of a panel that does exist is not handed
    // to them.
    static decltype (auto) axisShortLabel (orlune::intent::VelmiraVariationAxis axis)
    {
        return Panel::axisShortLabel (axis);
    }
    static decltype (auto) cardLineBudget (float width, float fontHeight)
    {
        return Panel::cardLineBudget (width, fontHeight);
    }
    // The label is this wrapper's own copy, so the caller's string stays as it was. The copy dies
    // on return, so the panel's function must not return a reference to its argument: decltype
    // (auto) would pass that reference on and it would dangle. The same goes for
    // compactStatusMessage() and prettyToken().
    static decltype (auto) cleanCandidateLabel (juce::String label, orlune::intent::VelmiraVariationAxis axis)
    {
        return Panel::cleanCandidateLabel (label, axis);
    }
    static decltype (auto) compactStatusMessage (juce::String status) { return Panel::compactStatusMessage (status); }
    static decltype (auto) heardChipWidth (const juce::String& term) { return Panel::heardChipWidth (term); }
    static decltype (auto) materialsFor (const juce::Component& component) { return Panel::materialsFor (component); }
    // Only returns the index; the wrapper stores it in no panel's starterPromptIndex. A test that
    // wants the prompt applied passes the result to applyStarterPrompt().
    static decltype (auto) nextVelmiraStarterPromptIndex() { return Panel::nextVelmiraStarterPromptIndex(); }
    static decltype (auto) prettyToken (juce::String token) { return Panel::prettyToken (token); }
    static decltype (auto) reportStringProperty (const juce::String& reportJson, const char* property)
    {
        return Panel::reportStringProperty (reportJson, property);
    }
    // The budget is a plain int, so a test can fix it by hand, say at 12, and check the wrapping
    // apart from any width or font. cardLineBudget() is the place to check how a budget follows
    // from those.
    static decltype (auto) wrapCardText (const juce::String& text, int budget)
    {
        return Panel::wrapCardText (text, budget);
    }
};
