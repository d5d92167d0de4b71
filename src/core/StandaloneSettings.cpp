/*
 * Builds one set of file options and derives the path from it, so the location and the options
 * handed to the checked open agree.
 */
#include "core/StandaloneSettings.h"

#include "core/CheckedPropertiesFile.h"

namespace orlune
{
juce::PropertiesFile::Options standaloneSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "ORLUNE";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    // The leading ~ makes JUCE treat this as an absolute path.
    options.folderName = "~/.config";
    return options;
}

juce::File standaloneSettingsFile()
{
    return standaloneSettingsOptions().getDefaultFile();
}

std::unique_ptr<juce::PropertiesFile> openStandaloneSettings()
{
    return openCheckedPropertiesFile (standaloneSettingsFile(), standaloneSettingsOptions(),
                                      "audio, window and last-sound settings");
}
} // namespace orlune
