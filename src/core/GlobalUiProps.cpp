#include "core/GlobalUiProps.h"

#include "core/OrluneDataPaths.h"

#include <juce_data_structures/juce_data_structures.h>

#include <filesystem>
#include <iostream>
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

// A file that exists but did not load would be overwritten by the next save with only this
// run's few keys. Renaming it first keeps the user's other preferences recoverable; an
// older damaged copy is replaced by the rename itself.
bool setAsideUnloadableFile (const juce::File& file)
{
    const auto aside = file.getSiblingFile (file.getFileName() + ".damaged");
    std::error_code error;
    std::filesystem::rename (file.getFullPathName().toStdString(), aside.getFullPathName().toStdString(), error);

    if (error)
        std::cerr << "ORLUNE UI settings: could not set aside unreadable " << file.getFullPathName() << ": "
                  << error.message() << std::endl;
    else
        std::cerr << "ORLUNE UI settings: unreadable file kept as " << aside.getFullPathName() << std::endl;

    return !error;
}

std::unique_ptr<juce::PropertiesFile> openGlobalUiProps()
{
    // An explicit file: JUCE 7's default rule on Linux would put it in ~/Orlune.
    const auto file = OrluneDataPaths::getGlobalUiSettingsFile();
    auto props = std::make_unique<juce::PropertiesFile> (file, globalUiPropsOptions());

    if (!props->isValidFile() && file.existsAsFile() && setAsideUnloadableFile (file))
        props->reload(); // no file now: valid and empty, so owners read their defaults

    return props;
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
