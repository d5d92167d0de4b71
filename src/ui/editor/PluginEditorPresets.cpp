// The editor's preset actions: the preset browser from the header, the community previews,
// saving from the prompt-to-patch surfaces and what follows a save.

#include "ui/editor/PluginEditor.h"

#include "online/PresetPreviewEngine.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpManualUrls.h"
#include "ui/foundation/desktop/OpenUrlInBrowser.h"
#include "ui/header/HeaderPanel.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/presets/SavePresetDialog.h"

// Wires the browser overlay, the header and the processor's preset manager together through
// callbacks, and holds the handlers those callbacks reach. The overlay and the header must exist
// before connectPresetActions runs, since it uses both without a null check. A save from the
// dialog goes through finishPresetSaveDialog to the manager, which reports back through the
// callbacks set here, so the dialog code shows no outcome itself. Warnings share showWarning,
// which is read when a callback fires and not when it is set.
void MirewhelpAudioProcessorEditor::connectPresetActions()
{
    auto& engine = audioProcessor.getPresetPreviewEngine();
    presetBrowserOverlay->onPreviewRequest = [&engine] (const juce::String& url) { engine.requestPreview (url); };
    presetBrowserOverlay->onPreviewStop = [&engine] { engine.stopPreview(); };
    presetBrowserOverlay->onPreviewSnapshot = [&engine] { return engine.previewSnapshot(); };

    auto& presetManager = audioProcessor.getPresetManager();
    // The manager belongs to the processor, which can outlive this editor, so its callbacks hold a
    // pointer that turns null when the editor is deleted.
    juce::Component::SafePointer<MirewhelpAudioProcessorEditor> safeThis (this);
    presetManager.onPresetSaved = [safeThis] (const juce::String& name)
    {
        if (safeThis != nullptr)
            safeThis->presetSavedFromManager (name);
    };
    // Every save ends here, whoever started it (the header's SAVE, the prompt-to-patch
    // surfaces, the browser's overwrite): a success shows the new name, a failure says why.
    presetManager.onSaveFinished = [safeThis] (const PresetManager::SaveResult& result)
    {
        if (safeThis == nullptr)
            return;
        // Any status but Saved counts as a failure and leaves the header's preset selector as it
        // was.
        if (result.status != PresetManager::SaveStatus::Saved)
        {
            if (safeThis->showWarning)
                safeThis->showWarning ("Preset not saved", result.message);
        }
        else if (safeThis->headerPanel != nullptr)
            safeThis->headerPanel->updatePresetSelector();
    };
    showWarning = [safeThis] (const juce::String& title, const juce::String& message)
    {
        // The box is asynchronous: this call returns at once, and the code after a warning runs
        // while the box is still open.
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, {},
                                                safeThis.getComponent());
    };

    headerPanel->onPresetLoadFailed = [safeThis] (const juce::String& name, const juce::String& reason)
    {
        if (safeThis != nullptr && safeThis->showWarning)
            safeThis->showWarning ("Preset not loaded", "'" + name + "' could not be loaded.\n" + reason);
    };
    // The arrows, wherever they are (the header, the performance page, its keys), found no
    // other preset that loads: each one passed over is named with its reason.
    presetManager.onStepRefused = [safeThis] (const juce::String& message)
    {
        if (safeThis != nullptr && safeThis->showWarning)
            safeThis->showWarning ("Preset not loaded", message);
    };
    headerPanel->onBrowserToggle = [this] { togglePresetBrowser(); };
    headerPanel->onOpenCommunityPresets = [this] { openCommunityPresets(); };
    // A manual item is offered only for a configured "https:" address.
    for (auto [slot, address] : {std::pair (&headerPanel->onOpenSynthManual, ORLUNE_MANUAL_URL_SYNTH),
                                 std::pair (&headerPanel->onOpenForgeManual, ORLUNE_MANUAL_URL_DEDAV)})
    {
        // The slot is cleared first, so an address that is refused leaves the header without a
        // handler, even if an earlier call had set one.
        const juce::String url (address);
        *slot = nullptr;
        if (orlune::ui::isBrowsableUrl (url))
            *slot = [url] { orlune::ui::openUrlInBrowser (url); };
    }
}

void MirewhelpAudioProcessorEditor::togglePresetBrowser()
{
    if (presetBrowserOverlay == nullptr)
        return;
    if (presetBrowserOverlay->isOpen())
        presetBrowserOverlay->hide();
    else
        presetBrowserOverlay->show();
}

// Unlike togglePresetBrowser, this never hides the browser: if it is already open, it comes to the
// front and switches to the online catalogue.
void MirewhelpAudioProcessorEditor::openCommunityPresets()
{
    if (presetBrowserOverlay == nullptr)
        return;
    presetBrowserOverlay->toFront (true);
    // Selected before show(), so the source is already chosen when the overlay opens.
    presetBrowserOverlay->sourceTree.selectSource (orlune::PresetSourceType::OnlineCatalog, {},
                                                   juce::sendNotification);
    presetBrowserOverlay->show();
}

void MirewhelpAudioProcessorEditor::openNormalPresetSaveDialogFromVelmira()
{
    auto* dialog = orlune::createSavePresetDialog (audioProcessor.getPresetManager().getCurrentPresetName());

    dialog->centreAroundComponent (this, dialog->getWidth(), dialog->getHeight());

    juce::Component::SafePointer<MirewhelpAudioProcessorEditor> safeThis (this);
    juce::Component::SafePointer<juce::AlertWindow> safeDialog (dialog);
    // The last argument makes JUCE delete the dialog once it is dismissed, so nothing here may
    // delete it. The call doesn't wait for an answer; the callback gets it later, and does nothing
    // if the editor or the dialog has gone by then.
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safeThis, safeDialog] (int result)
                                 {
                                     if (safeThis == nullptr || safeDialog == nullptr)
                                         return;
                                     const auto* field = safeDialog->getTextEditor ("presetName");
                                     // A missing field passes an empty name, which ends as a
                                     // dialog closed without saving.
                                     safeThis->finishPresetSaveDialog (result,
                                                                       field != nullptr ? field->getText() : juce::String());
                                 }),
                             true);
}

void MirewhelpAudioProcessorEditor::finishPresetSaveDialog (int result, const juce::String& name)
{
    // The manager's save notifications report the outcome.
    const auto trimmed = name.trim();
    // Result 1 with " Bass " saves "Bass"; result 1 with only spaces, or any other result, saves
    // nothing and tells the intent panel so, if there is one.
    if (result == 1 && trimmed.isNotEmpty())
        audioProcessor.getPresetManager().savePreset (trimmed, nullptr);
    else if (intentPanel != nullptr)
        intentPanel->notePresetSaveDialogClosedWithoutSaving();
}

// Runs for each save the manager announces through onPresetSaved, not just those begun in the
// dialog above.
void MirewhelpAudioProcessorEditor::presetSavedFromManager (const juce::String& name)
{
    if (intentPanel != nullptr)
        intentPanel->notePresetSaved (name);
}
