#include "core/GlobalUiProps.h"

#include "core/CheckedPropertiesFile.h"
#include "core/OrluneDataPaths.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace orlune::ui
{
namespace
{
juce::PropertiesFile::Options globalUiPropsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "ORLUNE";
    options.filenameSuffix = "ui";
    options.folderName = "Orlune";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 250;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

std::unique_ptr<juce::PropertiesFile> openGlobalUiProps()
{
    // An explicit file: JUCE 7's default rule on Linux would put it in ~/Orlune.
    return openCheckedPropertiesFile (OrluneDataPaths::getGlobalUiSettingsFile(), globalUiPropsOptions(),
                                      "interface settings");
}

// The owner is destroyed at process exit; the object's destructor then writes any change
// still waiting for its delayed save.
std::unique_ptr<juce::PropertiesFile>& globalUiPropsOwner()
{
    // Opened while the static itself is initialised, so that JUCE's leak counter for the
    // class, made by the first construction, outlives the owner at exit.
    static std::unique_ptr<juce::PropertiesFile> owner = openGlobalUiProps();
    return owner;
}

bool ownerExists = false; // message thread
} // namespace

juce::PropertiesFile& getGlobalUiProps()
{
    auto& owner = globalUiPropsOwner();
    ownerExists = true;

    if (owner == nullptr)
        owner = openGlobalUiProps();

    return *owner;
}

void releaseGlobalUiProps()
{
    // Without this check a release before any use would open the file only to drop it.
    if (ownerExists)
        globalUiPropsOwner().reset();
}
} // namespace orlune::ui
