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

    return ! error;
}

std::unique_ptr<juce::PropertiesFile> openGlobalUiProps()
{
    // An explicit file: JUCE 7's default rule on Linux would put it in ~/Orlune.
    const auto file = OrluneDataPaths::getGlobalUiSettingsFile();
    auto props = std::make_unique<juce::PropertiesFile> (file, globalUiPropsOptions());

    if (! props->isValidFile() && file.existsAsFile() && setAsideUnloadableFile (file))
        props->reload(); // no file now: valid and empty, so owners read their defaults

    return props;
}

std::unique_ptr<juce::PropertiesFile>& globalUiPropsOwner()
{
    static std::unique_ptr<juce::PropertiesFile> owner;
    return owner;
}
} // namespace

juce::PropertiesFile& getGlobalUiProps()
{
    auto& owner = globalUiPropsOwner();

    if (owner == nullptr)
        owner = openGlobalUiProps();

    return *owner;
}

void releaseGlobalUiProps()
{
    // The destructor writes any change still waiting for its delayed save.
    globalUiPropsOwner().reset();
}
} // namespace orlune::ui
