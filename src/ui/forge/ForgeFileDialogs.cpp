/*
 * Opens the forge panel's save, load, export and library dialogs and hands the outcome to the
 * methods that do the file work. The dialogs are asynchronous, so each result goes through a
 * callback that first checks that the panel still exists.
 */
#include "ui/forge/ForgePanel.h"

#include "ui/foundation/text/DrawableTextEditorFont.h"

void ForgePanel::openFileDialog (const FileDialogRequest& request, std::function<void (const juce::File&)> result)
{
    // Replacing the chooser closes the dialog of the one before.
    fileChooser = std::make_unique<juce::FileChooser> (
        request.title, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), request.pattern);
    // Each dialog gets its own number, and a result is passed on only while that number is the
    // latest. If a load dialog is opened over a save dialog, a late answer from the save is
    // ignored.
    const auto generation = ++fileDialogGeneration;
    showFileDialog (request, [safe = juce::Component::SafePointer<ForgePanel> (this), generation,
                              result = std::move (result)] (const juce::File& chosen)
                    {
                        if (safe != nullptr && safe->fileDialogGeneration == generation)
                            result (chosen);
                    });
}

void ForgePanel::launchSaveDialog()
{
    // The design is captured before the dialog opens, so changes made while it is up don't reach
    // the file.
    const auto json = juce::JSON::toString (captureCurrentForgePreset().toVar(), true);
    openFileDialog ({"Save Dedav Preset", "*.orluneforge",
                     juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles},
                    [this, json] (const juce::File& file) { saveDesignToFile (file, json); });
}

void ForgePanel::launchLoadDialog()
{
    openFileDialog ({"Load Dedav Preset", "*.orluneforge",
                     juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles},
                    [this] (const juce::File& file) { loadDesignFromFile (file); });
}

void ForgePanel::launchExportDialog()
{
    // Nothing is captured here: the export runs from the panel's state once a file has been
    // chosen.
    openFileDialog ({"Export Wavetable (.wav)", "*.wav",
                     juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles},
                    [this] (const juce::File& file) { exportWavetableToFile (file); });
}

void ForgePanel::showSaveToLibraryDialog()
{
    auto window = std::make_shared<juce::AlertWindow> (
        "Save to User Library",
        "Enter a unique name for this Dedav Recipe.\nIt will be available in the Oscillator 'Dedav' dropdown.",
        juce::MessageBoxIconType::InfoIcon, nullptr);
    window->addTextEditor ("name", presetNameEditor.getText(), "Recipe Name");
    if (auto* field = window->getTextEditor ("name"))
        orlune::ui::keepTextDrawable (*field, field->getFont());
    // The numbers are the modal results: Save or Return gives 1, Cancel or Escape gives 0, and
    // only 1 stores the recipe, under the name as typed in the window.
    window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // The callback keeps the window alive until it has run, and the panel only while it lives.
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safe = juce::Component::SafePointer<ForgePanel> (this), window] (int result)
                                 {
                                     if (safe != nullptr && result == 1)
                                         safe->saveDesignToLibrary (window->getTextEditorContents ("name"));
                                 }),
                             false);
}
