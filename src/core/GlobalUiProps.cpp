#include "core/GlobalUiProps.h"

#include "core/OrluneDataPaths.h"
#include "core/ShallowParsing.h"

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

// The name a damaged file is kept under: "ORLUNE.ui.damaged", or the first free of
// "ORLUNE.ui.damaged.2", ".3" ... so an older damaged copy is never overwritten.
juce::File freeDamagedSibling (const juce::File& file)
{
    const auto base = file.getFileName() + ".damaged";
    auto aside = file.getSiblingFile (base);
    for (int number = 2; aside.exists(); ++number)
        aside = file.getSiblingFile (base + "." + juce::String (number));
    return aside;
}

// A file that exists but did not load would be overwritten by the next save with only this
// run's few keys. Renaming it first keeps the user's other preferences recoverable.
bool setAsideUnloadableFile (const juce::File& file)
{
    const auto aside = freeDamagedSibling (file);
    std::error_code error;
    std::filesystem::rename (file.getFullPathName().toStdString(), aside.getFullPathName().toStdString(), error);

    if (error)
        std::cerr << "ORLUNE UI settings: could not set aside unreadable " << file.getFullPathName() << ": "
                  << error.message() << std::endl;
    else
        std::cerr << "ORLUNE UI settings: unreadable file kept as " << aside.getFullPathName() << std::endl;

    return !error;
}

// Whether JUCE's XML reader may be given the file. It reads the bytes as they are (UTF-16
// only with a byte-order mark), and some texts make it loop for ever or recurse past the
// stack, so the text is checked first: bytes that are not UTF-8, and texts that
// orlune::parsing::parseXml refuses, never reach it.
bool isSafeToLoad (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData (bytes))
        return false;

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (int)bytes.getSize();
    juce::String text;
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data) ||
                      juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data)))
    {
        text = juce::String::createStringFromData (data, size);
    }
    else
    {
        const int skip = size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data) ? 3 : 0;
        if (!juce::CharPointer_UTF8::isValidString (data + skip, size - skip))
            return false;
        text = juce::String::fromUTF8 (data + skip, size - skip);
    }
    return orlune::parsing::parseXml (text) != nullptr;
}

std::unique_ptr<juce::PropertiesFile> openGlobalUiProps()
{
    // An explicit file: JUCE 7's default rule on Linux would put it in ~/Orlune.
    const auto file = OrluneDataPaths::getGlobalUiSettingsFile();

    // A file the check refuses is set aside before the settings object reads anything.
    if (file.existsAsFile() && !isSafeToLoad (file) && !setAsideUnloadableFile (file))
    {
        // Still in place, so it must not be read: an object without a file starts empty and
        // never saves, which also leaves the damaged file as it is.
        std::cerr << "ORLUNE UI settings: defaults for this run, nothing will be saved" << std::endl;
        return std::make_unique<juce::PropertiesFile> (juce::File(), globalUiPropsOptions());
    }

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
