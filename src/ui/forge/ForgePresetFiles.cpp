#include "ui/forge/ForgePanel.h"

#include "core/JsonValue.h"
#include "core/OrluneDataPaths.h"
#include "core/ShallowParsing.h"
#include "processor/PluginProcessor.h"

namespace
{
constexpr const char* forgePresetExtension = ".orluneforge";
} // namespace

bool ForgePanel::replaceFileWithText (const juce::File& target, const juce::String& text)
{
    // JUCE writes a hidden temporary file beside the target and moves it over the target.
    return target != juce::File() && target.replaceWithText (text, false, false, "\r\n");
}

void ForgePanel::saveDesignToFile (const juce::File& chosen, const juce::String& json)
{
    if (chosen == juce::File())
        return;
    const auto file = chosen.hasFileExtension (forgePresetExtension) ? chosen
                                                                     : chosen.withFileExtension (forgePresetExtension);
    if (!replaceFileWithText (file, json))
        showMessageBox (juce::MessageBoxIconType::WarningIcon, "Save Error",
                        "Could not save preset to file: " + file.getFullPathName());
}

void ForgePanel::loadDesignFromFile (const juce::File& file)
{
    if (file == juce::File())
        return;
    const auto text = file.loadFileAsString();
    const auto parsed = orlune::parsing::parseJson (text);
    if (parsed.isVoid())
    {
        showMessageBox (juce::MessageBoxIconType::WarningIcon, "Load Error", "Invalid JSON in preset file.");
        return;
    }
    // Other JSON would load as the default design.
    if (!orlune::isJsonObject (parsed) || !orlune::isJsonObject (parsed.getProperty ("OrluneForgePreset", {})))
    {
        showMessageBox (juce::MessageBoxIconType::WarningIcon, "Load Error", "The file holds no Dedav preset.");
        return;
    }
    hydrateFromJSON (text);
}

juce::File ForgePanel::libraryFileForName (const juce::File& folder, const juce::String& name)
{
    auto safeName = name.trim();
    if (safeName.isEmpty())
        safeName = "Untitled_Forge";
    for (const auto c : juce::String (":/\\?*\"<>|"))
        safeName = safeName.replaceCharacter (c, '_');
    // The extension is appended, so "Lead 1.2" and "Lead 1.3" stay two files.
    const auto file = folder.getChildFile (safeName + forgePresetExtension);
    return file.getParentDirectory() == folder ? file : juce::File();
}

void ForgePanel::saveDesignToLibrary (const juce::String& typedName)
{
    auto name = typedName.trim();
    if (name.isEmpty())
        name = "Untitled_Forge";
    const auto folder = orlune::OrluneDataPaths::getUserLibraryDir().getChildFile ("Dedav");
    const auto file = libraryFileForName (folder, name);
    auto preset = captureCurrentForgePreset();
    preset.presetName = name;

    if (file == juce::File() || (!folder.isDirectory() && folder.createDirectory().failed())
        || !replaceFileWithText (file, juce::JSON::toString (preset.toVar(), false)))
    {
        showMessageBox (juce::MessageBoxIconType::WarningIcon, "Save Error",
                        "Could not save preset to file: "
                            + (file == juce::File() ? folder.getChildFile (name) : file).getFullPathName());
        return;
    }
    processor.scanUserLibraries();
    presetNameEditor.setText (name, true);
    showMessageBox (juce::MessageBoxIconType::InfoIcon, "Saved",
                    "Saved to Dedav Library: " + file.getFileNameWithoutExtension());
}
