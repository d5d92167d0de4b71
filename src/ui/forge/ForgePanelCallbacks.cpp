/*
 * Connects the page's controls to their handlers, each of which turns a user action into some mix
 * of preview redraw, debounced design write and live send. The wiring dereferences the pad, rail,
 * corner previews and selectors, so these must exist before it runs. Handlers for recipe, range
 * and finish changes return early while the panel refreshes its own controls, which keeps a design
 * load from being taken for an edit. A linked Z preview drag is the one flow with state across
 * calls: its begin opens an edit and chooses a route, its moves follow that route, and its end
 * closes both.
 */
#include "ui/forge/ForgePanel.h"

#include "core/GlobalUiProps.h"
#include "processor/PluginProcessor.h"
#include "ui/forge/ForgeZDomainRail.h"
#include "ui/foundation/widgets/XY_PadComponent.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

namespace
{
// Both the toggle handler and the refresh of the buttons use these keys, so they must stay as they
// are: under a changed key a stored "off" is no longer found and the toggle comes back on.
constexpr const char* autoSendLastPuckKey = "forge.autoSendLastPuck.v1";
constexpr const char* autoSendLastEditKey = "forge.autoSendLastEdit.v1";

// The processor's Key Seal service while its WRITE mode is armed, else null.
KeysealInteractionService* armedKeysealService (MirewhelpAudioProcessor& processor)
{
    auto* service = KeysealInteractionService::findFor (processor);
    return service != nullptr && service->writeState != KeysealInteractionService::Off ? service : nullptr;
}
} // namespace

void ForgePanel::installCallbacks()
{
    for (int corner = 0; corner < 4; ++corner)
    {
        // The corner is captured by value because the loop variable is gone by the time a click
        // arrives.
        parentPreviews[(std::size_t)corner]->onClick = [this, corner] { setSelectedCorner (corner); };
        parentSelectors[(std::size_t)corner]->onChange = [this, corner] { handleRecipeChange (corner); };
    }
    mutateAllButton.onClick = [this] { mutateAllCorners(); };

    // A puck move leaves the corner frames alone and only blends them anew, so it can run directly
    // on every step. The write is debounced, and the send waits for the release.
    xyPad->onPositionChanged = [this]
    {
        updateBlendBufferAndVisuals();
        schedulePersistence();
    };
    xyPad->onDragFinished = [this] { scheduleAutoSendLastPuck(); };
    xyPad->onCommandClick = [this] { sendToLiveOscillator(); };

    zDomainRail->onRangeChanged = [this] (float start, float end, ForgeZDomainRail::ChangeGesture gesture)
    { handleRangeChanged (start, end, gesture); };
    zDomainRail->onPreviewChanged = [this] (float position, ForgeZDomainRail::ChangeGesture gesture)
    { handlePreviewChanged (position, gesture); };
    zDomainRail->onLinkToggled = [this] (bool enabled) { handleLinkToggled (enabled); };

    subPresetSelector.onChange = [this] { applySubPresetToSelectedCorner (subPresetSelector.getSelectedId()); };
    saveButton.onClick = [this] { launchSaveDialog(); };
    loadButton.onClick = [this] { launchLoadDialog(); };
    exportButton.onClick = [this] { launchExportDialog(); };
    saveToLibraryButton.onClick = [this] { showSaveToLibraryDialog(); };
    finishSelector.onChange = [this] { handleFinishChange(); };
    osc1TargetButton.onClick = [this] { handleTargetButtonClicked (1); };
    osc2TargetButton.onClick = [this] { handleTargetButtonClicked (2); };
    autoSendLastPuckButton.onClick = [this] { handleAutoSendToggle (true); };
    autoSendLastEditButton.onClick = [this] { handleAutoSendToggle (false); };
    sendButton.onClick = [this] { sendToLiveOscillator(); };
    resetButton.onClick = [this] { resetForgeEngineFromUI(); };
}

void ForgePanel::handleRecipeChange (int corner)
{
    if (isRefreshingSelectors.load() || corner < 0 || corner > 3)
        return;
    // Selecting comes before the id check, so the inspector moves to this corner even when no
    // rebuild follows.
    setSelectedCorner (corner);
    const auto id = parentSelectors[(std::size_t)corner]->getSelectedId();
    if (id == selectedRecipeIds[corner])
        return;
    selectedRecipeIds[corner] = id;
    // Stepping through recipes within one turn builds the last one only.
    const auto bit = 1 << corner;
    // Corner 2 has bit 4: a second change before the posted call runs finds that bit set and only
    // updates the recorded id, while corner 0, with bit 1, can still post its own call. The
    // rebuild reads the selection when it runs, so it gets the latest one.
    if ((recipeRebuildPendingMask & bit) != 0)
        return;
    recipeRebuildPendingMask |= bit;
    // The panel may be deleted before this message is delivered; the SafePointer then reads null
    // and nothing is touched.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<ForgePanel> (this), corner, bit]
        {
            if (safe == nullptr)
                return;
            // Cleared before the rebuild, so a recipe change arriving from here on posts a new
            // call instead of being swallowed.
            safe->recipeRebuildPendingMask &= ~bit;
            safe->updateGeneratorForCorner (corner, false);
            safe->schedulePersistence();
        });
}

void ForgePanel::mutateAllCorners()
{
    for (int corner = 0; corner < 4; ++corner)
        updateGeneratorForCorner (corner, true);
    // One request after the loop covers all four corners, so they are written together.
    schedulePersistence();
}

void ForgePanel::handleRangeChanged (float start, float end, int gesture)
{
    if (isRefreshingSelectors.load())
        return;
    // The two ends may arrive crossed: 0.8 and 0.3 become zStart 0.3 and zEnd 0.8. The rail is
    // handed the ordered pair back, so it shows the same range the panel uses.
    const auto a = limitToUnit (start);
    const auto b = limitToUnit (end);
    zStart = std::min (a, b);
    zEnd = std::max (a, b);
    zDomainRail->setRange (zStart, zEnd);
    requestGenerateAndBlend();
    if (gesture != ForgeZDomainRail::RangeCommit)
        return;
    schedulePersistence();
    // Longer than the 75 ms debounce of the write, so the design is normally stored before it is
    // sent.
    scheduleAutoSendLastEdit (140);
}

void ForgePanel::handlePreviewChanged (float position, int gesture)
{
    zPreview = limitToUnit (position);
    requestGenerateAndBlend();
    if (!zDomainRail->linkEnabled)
    {
        if (gesture == ForgeZDomainRail::PreviewEnd)
            previewEdit.reset(); // the link went off during the drag
        return;
    }

    auto* service = KeysealInteractionService::findFor (processor);
    switch (gesture)
    {
        case ForgeZDomainRail::PreviewBegin:
        {
            // Cleared before any of the early returns below, so a drag that starts no lock gesture
            // has its moves written straight to the wavetable position.
            keysealPreviewGestureActive = false;
            keysealPreviewGestureClaimed = false;
            // The whole drag is one step, its writes or its locks.
            previewEdit.emplace (processor.getValueTreeState(), "Dedav WT Position");
            if (armedKeysealService (processor) == nullptr)
                return;
            juce::StringArray ids;
            if (osc1TargetButton.getToggleState())
                ids.add ("OSC1_WT_POSITION");
            if (osc2TargetButton.getToggleState())
                ids.add ("OSC2_WT_POSITION");
            if (ids.isEmpty())
                return;
            // The service is not null here: the armed check above looks up the same processor and
            // has already returned if none was found.
            const auto route =
                KeysealGestureStart::begin (service->gestureAdapter.get(), *zDomainRail, ids, "Key Seal Dedav WT Preview Gesture");
            // There are three outcomes. Locking sets both flags and moves go to the gesture
            // adapter; Plain sets neither and moves write the wavetable position; any other route
            // sets only the claimed flag, and moves then change the preview alone.
            keysealPreviewGestureActive = route == KeysealGestureStart::Locking;
            keysealPreviewGestureClaimed = route != KeysealGestureStart::Plain;
            return;
        }
        case ForgeZDomainRail::PreviewMove:
            if (keysealPreviewGestureActive && service != nullptr)
            {
                std::vector<KeysealGestureAdapter::NativeUpdate> updates;
                if (osc1TargetButton.getToggleState())
                    updates.push_back ({"OSC1_WT_POSITION", zPreview});
                if (osc2TargetButton.getToggleState())
                    updates.push_back ({"OSC2_WT_POSITION", zPreview});
                service->gestureAdapter->updateNativeValues (updates);
            }
            else if (!keysealPreviewGestureClaimed)
            {
                applyZPreviewToWtPosition (zPreview);
            }
            return;
        case ForgeZDomainRail::PreviewEnd:
            if (keysealPreviewGestureActive && service != nullptr)
                service->gestureAdapter->endGesture();
            keysealPreviewGestureActive = false;
            keysealPreviewGestureClaimed = false;
            // Closed after the lock gesture has ended, so the end of that gesture still falls
            // inside the drag's single edit.
            previewEdit.reset();
            return;
        default:
            return;
    }
}

// Switching the link off writes nothing and leaves the oscillators at the position they last had.
void ForgePanel::handleLinkToggled (bool enabled)
{
    if (!enabled || zDomainRail == nullptr || armedKeysealService (processor) != nullptr)
        return;
    applyZPreviewToWtPosition (zDomainRail->zPreview);
}

// The panel's own linked writes come back here as parameter changes. While the rail is being
// scrubbed they are ignored, so the puck under the pointer is not pulled about.
void ForgePanel::followLinkedWavetablePosition()
{
    if (zDomainRail == nullptr || !zDomainRail->linkEnabled || zDomainRail->dragPart == ForgeZDomainRail::Preview)
        return;
    const char* id = osc1TargetButton.getToggleState()   ? "OSC1_WT_POSITION"
                     : osc2TargetButton.getToggleState() ? "OSC2_WT_POSITION"
                                                         : nullptr;
    auto* position = id != nullptr ? processor.getValueTreeState().getParameter (id) : nullptr;
    if (position == nullptr)
        return;
    const auto linked = limitToUnit (position->getValue());
    // Ends the echo. With the preview at 0.5, a parameter change to 0.25 moves panel and rail to
    // 0.25; a repeat of 0.25 then matches both and costs no regeneration. Both copies are compared
    // because either could lag behind.
    if (std::abs (linked - zPreview) <= 1.0e-6f && std::abs (linked - zDomainRail->zPreview) <= 1.0e-6f)
        return;
    zPreview = linked;
    zDomainRail->setPreview (zPreview);
    requestGenerateAndBlend();
}

void ForgePanel::handleFinishChange()
{
    if (isRefreshingSelectors.load())
        return;
    // Must precede the regeneration request, so that the first frame with the new finish starts
    // from its own gain.
    finishState = ORLUNE::DSP::ForgePostProcessor::kFirstFrameGainState;
    requestGenerateAndBlend();
    schedulePersistence();
    if (autoSendLastEditButton.getToggleState())
        requestAutoSendLastEdit();
}

void ForgePanel::handleAutoSendToggle (bool lastPuck)
{
    auto& button = lastPuck ? autoSendLastPuckButton : autoSendLastEditButton;
    const auto enabled = button.getToggleState();
    persistAutoSendPreference (lastPuck ? autoSendLastPuckKey : autoSendLastEditKey, enabled);
    if (enabled)
        return;
    // A delayed send belongs to the generation it was scheduled under: one scheduled at 3 is void
    // once the count is 4. The queue holds a single send for both kinds, so the next line drops it
    // whichever toggle it came from.
    ++(lastPuck ? autoSendPuckGeneration : autoSendEditGeneration);
    clearQueuedAutoSendRequest();
}

void ForgePanel::refreshForgeActionAffordances()
{
    saveButton.setTooltip ("Save the current Dedav state as a .orluneforge preset.");
    exportButton.setTooltip ("Export the current Dedav wavetable sweep as a .wav file.");
    saveToLibraryButton.setTooltip ("Save this recipe to the internal Dedav User Library.");
    sendButton.setTooltip ("Commit the current Dedav state to the live oscillator.");

    auto& settings = orlune::ui::getGlobalUiProps();
    bool written = false;
    // Only absent keys are filled in, so a stored "off" survives, and the settings are saved once
    // at most for the pair.
    for (const auto* key : {autoSendLastPuckKey, autoSendLastEditKey})
        if (!settings.containsKey (key))
        {
            settings.setValue (key, true);
            written = true;
        }
    if (written)
        settings.saveIfNeeded();

    autoSendLastPuckButton.setEnabled (true);
    // Set without notification, because showing a stored state must not act like a click, which
    // would save the preference again and, for "off", cancel sends.
    autoSendLastPuckButton.setToggleState (settings.getBoolValue (autoSendLastPuckKey, true),
                                           juce::dontSendNotification);
    autoSendLastPuckButton.setTooltip ("Automatically commits the current Dedav state when you release the X/Y puck.");
    autoSendLastEditButton.setEnabled (true);
    autoSendLastEditButton.setToggleState (settings.getBoolValue (autoSendLastEditKey, true),
                                           juce::dontSendNotification);
    autoSendLastEditButton.setTooltip (
        "Automatically commits the current Dedav state when you finish a ZOZ Inspector edit.");
    repaint();
}

void ForgePanel::persistAutoSendPreference (const juce::String& key, bool enabled)
{
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.setValue (key, enabled);
    settings.saveIfNeeded();
}
