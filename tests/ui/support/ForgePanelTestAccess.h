/*
 * Gives tests direct access to a ForgePanel that they own and pass in; nothing is stored here. The
 * first group of functions returns references to the panel's members, the second runs its methods
 * with the arguments unchanged, and the last calls its static helpers, which need no panel. A test
 * usually sets up state through the references, runs a step, then reads the result through the
 * references again. The header compiles only while ForgePanel grants this struct access and keeps
 * each name used below, so renaming a member there means renaming it here.
 */
#pragma once

#include "ui/forge/ForgePanel.h"

#include <functional>
#include <utility>

// The tests' one way into ForgePanel's insides: its children, its state and the steps the
// panel runs for itself, each by the panel's own name.
struct ForgePanelTestAccess
{
    // `auto&` takes its type from the member, so a change of type in the panel needs no edit here,
    // and a member declared const stays const. The reference is to the panel's own object and must
    // not be used once the panel is destroyed.
    static auto& autoSendEditGeneration (ForgePanel& p) { return p.autoSendEditGeneration; }
    static auto& autoSendLabel (ForgePanel& p) { return p.autoSendLabel; }
    static auto& autoSendLastEditButton (ForgePanel& p) { return p.autoSendLastEditButton; }
    static auto& autoSendLastPuckButton (ForgePanel& p) { return p.autoSendLastPuckButton; }
    static auto& blendBuffer (ForgePanel& p) { return p.blendBuffer; }
    // Bind the result with `auto&` to follow later changes. If it reads 3 and the panel then moves
    // it to 4, the reference shows 4, while a plain `auto` copy still shows 3.
    static auto& blendRevision (ForgePanel& p) { return p.blendRevision; }
    // Hands back the member without invoking it; calling what it holds takes a second pair of
    // parentheses at the call site.
    static auto& callAfterDelay (ForgePanel& p) { return p.callAfterDelay; }
    static auto& cornerBounds (ForgePanel& p) { return p.cornerBounds; }
    static auto& cornerBuffers (ForgePanel& p) { return p.cornerBuffers; }
    static auto& cornerColours (ForgePanel& p) { return p.cornerColours; }
    static auto& cornerRefreshPending (ForgePanel& p) { return p.cornerRefreshPending; }
    static auto& exportButton (ForgePanel& p) { return p.exportButton; }
    // The reference is to the member itself, so whatever it holds stays owned by the panel. Moving
    // out of it would take that away from the panel.
    static auto& fileChooser (ForgePanel& p) { return p.fileChooser; }
    static auto& finishLabel (ForgePanel& p) { return p.finishLabel; }
    static auto& finishSelector (ForgePanel& p) { return p.finishSelector; }
    static auto& finishState (ForgePanel& p) { return p.finishState; }
    static auto& forgeLookAndFeel (ForgePanel& p) { return p.forgeLookAndFeel; }
    static auto& forgeMaterial (ForgePanel& p) { return p.forgeMaterial; }
    static auto& generatePending (ForgePanel& p) { return p.generatePending; }
    static auto& generators (ForgePanel& p) { return p.generators; }
    // This flag and the queued mask, preset and signature below are separate members. Writing one
    // through its reference leaves the others as they were, so a test that builds a queued state
    // by hand has to set each one it relies on.
    static auto& hasQueuedAutoSend (ForgePanel& p) { return p.hasQueuedAutoSend; }
    static auto& incubatorGroup (ForgePanel& p) { return p.incubatorGroup; }
    static auto& inspectorContent (ForgePanel& p) { return p.inspectorContent; }
    static auto& inspectorGroup (ForgePanel& p) { return p.inspectorGroup; }
    static auto& inspectorSliders (ForgePanel& p) { return p.inspectorSliders; }
    static auto& inspectorViewport (ForgePanel& p) { return p.inspectorViewport; }
    static auto& isRefreshingSelectors (ForgePanel& p) { return p.isRefreshingSelectors; }
    static auto& keysealPreviewGestureActive (ForgePanel& p) { return p.keysealPreviewGestureActive; }
    static auto& lastAppliedSendSignature (ForgePanel& p) { return p.lastAppliedSendSignature; }
    static auto& lastForgeJson (ForgePanel& p) { return p.lastForgeJson; }
    static auto& loadButton (ForgePanel& p) { return p.loadButton; }
    static auto& materials (ForgePanel& p) { return p.materials; }
    static auto& mutateAllButton (ForgePanel& p) { return p.mutateAllButton; }
    static auto& mutationAmountLabel (ForgePanel& p) { return p.mutationAmountLabel; }
    static auto& mutationAmountSlider (ForgePanel& p) { return p.mutationAmountSlider; }
    static auto& osc1TargetButton (ForgePanel& p) { return p.osc1TargetButton; }
    static auto& osc2TargetButton (ForgePanel& p) { return p.osc2TargetButton; }
    static auto& parentBankGroup (ForgePanel& p) { return p.parentBankGroup; }
    static auto& parentPreviews (ForgePanel& p) { return p.parentPreviews; }
    // Changing a control through its reference follows JUCE's own notification rules: whether the
    // panel's listeners hear of it depends on the notification type the test passes, and an
    // asynchronous one arrives only once the message loop runs.
    static auto& parentSelectors (ForgePanel& p) { return p.parentSelectors; }
    static auto& pendingSendRequestId (ForgePanel& p) { return p.pendingSendRequestId; }
    static auto& pendingSendSignature (ForgePanel& p) { return p.pendingSendSignature; }
    static auto& persistencePending (ForgePanel& p) { return p.persistencePending; }
    static auto& preferredHydrationTarget (ForgePanel& p) { return p.preferredHydrationTarget; }
    static auto& presetNameEditor (ForgePanel& p) { return p.presetNameEditor; }
    static auto& queuedAutoSendMask (ForgePanel& p) { return p.queuedAutoSendMask; }
    static auto& queuedAutoSendPreset (ForgePanel& p) { return p.queuedAutoSendPreset; }
    static auto& queuedAutoSendSignature (ForgePanel& p) { return p.queuedAutoSendSignature; }
    static auto& recipeBook (ForgePanel& p) { return p.recipeBook; }
    static auto& resetButton (ForgePanel& p) { return p.resetButton; }
    static auto& saveButton (ForgePanel& p) { return p.saveButton; }
    static auto& saveToLibraryButton (ForgePanel& p) { return p.saveToLibraryButton; }
    // Assigning here changes the field and nothing else. To have the panel carry out its own
    // selection step, go through setSelectedCorner further down.
    static auto& selectedCorner (ForgePanel& p) { return p.selectedCorner; }
    static auto& selectedRecipeIds (ForgePanel& p) { return p.selectedRecipeIds; }
    static auto& sendButton (ForgePanel& p) { return p.sendButton; }
    static auto& sendState (ForgePanel& p) { return p.sendState; }
    static auto& sendStatusLabel (ForgePanel& p) { return p.sendStatusLabel; }
    static auto& showFileDialog (ForgePanel& p) { return p.showFileDialog; }
    static auto& showMessageBox (ForgePanel& p) { return p.showMessageBox; }
    static auto& subPresetApplyPending (ForgePanel& p) { return p.subPresetApplyPending; }
    static auto& subPresetIds (ForgePanel& p) { return p.subPresetIds; }
    static auto& subPresetSelector (ForgePanel& p) { return p.subPresetSelector; }
    static auto& visualizerSlot (ForgePanel& p) { return p.visualizerSlot; }
    static auto& xyPad (ForgePanel& p) { return p.xyPad; }
    static auto& zDomainRail (ForgePanel& p) { return p.zDomainRail; }
    static auto& zEnd (ForgePanel& p) { return p.zEnd; }
    static auto& zPreview (ForgePanel& p) { return p.zPreview; }
    static auto& zStart (ForgePanel& p) { return p.zStart; }

    // `decltype (auto)` passes on exactly what the panel's method returns: void stays void, and a
    // returned reference stays a reference. Plain `auto` would turn that reference into a copy,
    // and a test would then check or change the copy instead of the panel.
    static decltype (auto) applyForgeComboBoxPolicy (ForgePanel& p, juce::ComboBox& comboBox, bool isRecipeSelector)
    {
        return p.applyForgeComboBoxPolicy (comboBox, isRecipeSelector);
    }
    // Numbers such as this id, the corner indices and the delays below are forwarded without a
    // range check, so an out-of-range value reaches the panel as it is.
    static decltype (auto) applySubPresetToSelectedCorner (ForgePanel& p, int itemId)
    {
        return p.applySubPresetToSelectedCorner (itemId);
    }
    // The position comes from the argument alone: this wrapper neither reads nor writes the
    // `zPreview` member.
    static decltype (auto) applyZPreviewToWtPosition (ForgePanel& p, float z)
    {
        return p.applyZPreviewToWtPosition (z);
    }
    static decltype (auto) buildRecipeBook (ForgePanel& p) { return p.buildRecipeBook(); }
    // Takes a const panel, unlike most wrappers here, so the build breaks at this line if the
    // method stops being const.
    static decltype (auto) captureCurrentForgePreset (const ForgePanel& p) { return p.captureCurrentForgePreset(); }
    static decltype (auto) checkForgeSendCompletion (ForgePanel& p) { return p.checkForgeSendCompletion(); }
    // The file is given by the test, so the wrapper itself asks for none. A test can point it at a
    // temporary folder.
    static decltype (auto) exportWavetableToFile (ForgePanel& p, const juce::File& file)
    {
        return p.exportWavetableToFile (file);
    }
    static decltype (auto) getCleanRecipeNameFromSelector (const ForgePanel& p, int corner)
    {
        return p.getCleanRecipeNameFromSelector (corner);
    }
    static decltype (auto) handleAutoSendToggle (ForgePanel& p, bool lastPuck)
    {
        return p.handleAutoSendToggle (lastPuck);
    }
    // Calls the handler directly. The wrapper clicks no button, so any toggle state that a real
    // click would have changed beforehand is still the old one when the handler starts.
    static decltype (auto) handleTargetButtonClicked (ForgePanel& p, int osc)
    {
        return p.handleTargetButtonClicked (osc);
    }
    static decltype (auto) hydrateFromJSON (ForgePanel& p, const juce::String& json)
    {
        return p.hydrateFromJSON (json);
    }
    static decltype (auto) launchSaveDialog (ForgePanel& p) { return p.launchSaveDialog(); }
    static decltype (auto) loadDesignFromFile (ForgePanel& p, const juce::File& file)
    {
        return p.loadDesignFromFile (file);
    }
    // The callback is taken by value and moved on, so the wrapper keeps no copy. Anything it
    // captures by reference has to stay alive for as long as the panel may still call it.
    static decltype (auto) openFileDialog (ForgePanel& p, const ForgePanel::FileDialogRequest& request,
                                           std::function<void (const juce::File&)> result)
    {
        return p.openFileDialog (request, std::move (result));
    }
    static decltype (auto) refreshForgeControlPolicyColours (ForgePanel& p)
    {
        return p.refreshForgeControlPolicyColours();
    }
    static decltype (auto) requestAutoSendLastEdit (ForgePanel& p) { return p.requestAutoSendLastEdit(); }
    static decltype (auto) requestGenerateAndBlend (ForgePanel& p) { return p.requestGenerateAndBlend(); }
    static decltype (auto) resetForgeEngineFromUI (ForgePanel& p) { return p.resetForgeEngineFromUI(); }
    static decltype (auto) saveDesignToFile (ForgePanel& p, const juce::File& file, const juce::String& json)
    {
        return p.saveDesignToFile (file, json);
    }
    static decltype (auto) saveDesignToLibrary (ForgePanel& p, const juce::String& name)
    {
        return p.saveDesignToLibrary (name);
    }
    // Returns as soon as the panel's method does; the wrapper does not wait for the delay to pass.
    // Work put off until later has to be given its chance to run before a test checks for it.
    static decltype (auto) scheduleAutoSendLastEdit (ForgePanel& p, int delayMs)
    {
        return p.scheduleAutoSendLastEdit (delayMs);
    }
    static decltype (auto) scheduleAutoSendLastPuck (ForgePanel& p) { return p.scheduleAutoSendLastPuck(); }
    static decltype (auto) schedulePersistence (ForgePanel& p) { return p.schedulePersistence(); }
    static decltype (auto) sendToLiveOscillator (ForgePanel& p) { return p.sendToLiveOscillator(); }
    static decltype (auto) serializeCurrentStateToJSON (ForgePanel& p, int targetMask)
    {
        return p.serializeCurrentStateToJSON (targetMask);
    }
    static decltype (auto) setSelectedCorner (ForgePanel& p, int corner) { return p.setSelectedCorner (corner); }
    static decltype (auto) updateBlendBufferAndVisuals (ForgePanel& p) { return p.updateBlendBufferAndVisuals(); }
    // Has no default arguments, so each call states whether mutation is applied, even if the
    // panel's own declaration were to offer a default.
    static decltype (auto) updateGeneratorForCorner (ForgePanel& p, int corner, bool applyMutation)
    {
        return p.updateGeneratorForCorner (corner, applyMutation);
    }
    static decltype (auto) updateSendStatusUI (ForgePanel& p) { return p.updateSendStatusUI(); }

    // This and the two helpers below are called on the class, so their results can be tested
    // without building a panel, from the arguments alone.
    static decltype (auto) buildParameterLabel (const juce::String& recipeName,
                                                const ORLUNE::Generators::ParameterInfo& parameter)
    {
        return ForgePanel::buildParameterLabel (recipeName, parameter);
    }
    static decltype (auto) libraryFileForName (const juce::File& folder, const juce::String& name)
    {
        return ForgePanel::libraryFileForName (folder, name);
    }
    static decltype (auto) lookupRecipeSpecificInspectorLabel (const juce::String& recipeName, const juce::String& key)
    {
        return ForgePanel::lookupRecipeSpecificInspectorLabel (recipeName, key);
    }
};
