#include "core/CheckedPropertiesFile.h"

#include "core/DamagedFileAside.h"
#include "core/ShallowParsing.h"

#include <iostream>

namespace orlune
{
namespace
{
// A file that exists but did not load would be overwritten by the next save with only this
// run's few keys. Renaming it first keeps the user's other settings recoverable.
bool setAsideUnloadableFile (const juce::File& file, const juce::String& logName)
{
    juce::String failure;
    const auto aside = keepAsideAsDamaged (file, &failure);

    if (!aside.has_value())
        std::cerr << logName << ": could not set aside unreadable " << file.getFullPathName() << ": " << failure
                  << std::endl;
    else
        std::cerr << logName << ": unreadable file kept as " << aside->getFullPathName() << std::endl;

    return aside.has_value();
}

juce::String textOf (const juce::MemoryBlock& bytes, bool& isText)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (int)bytes.getSize();
    isText = true;
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data) ||
                      juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data)))
        return juce::String::createStringFromData (data, size);

    const int skip = size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data) ? 3 : 0;
    isText = juce::CharPointer_UTF8::isValidString (data + skip, size - skip);
    return isText ? juce::String::fromUTF8 (data + skip, size - skip) : juce::String();
}

// JUCE reads a value back as XML when asked for one (getXmlValue) and whenever it saves, so a
// value that starts like XML must pass the same measurement as the file.
bool valuesAreSafe (const juce::XmlElement& document)
{
    for (const auto* value : document.getChildIterator())
    {
        const auto text = value->getStringAttribute ("val");
        if (text.trimStart().startsWithChar ('<') && !orlune::parsing::xmlNestsWithin (text))
            return false;
    }
    return true;
}

bool isSafeToLoad (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData (bytes))
        return false;

    bool isText = false;
    const auto text = textOf (bytes, isText);
    if (!isText)
        return false;
    const auto document = orlune::parsing::parseXml (text);
    return document != nullptr && valuesAreSafe (*document);
}
} // namespace

std::unique_ptr<juce::PropertiesFile> openCheckedPropertiesFile (const juce::File& file,
                                                                 const juce::PropertiesFile::Options& options,
                                                                 const juce::String& logName)
{
    // A file the check refuses is set aside before the settings object reads anything.
    if (file.existsAsFile() && !isSafeToLoad (file) && !setAsideUnloadableFile (file, logName))
    {
        // Still in place, so it must not be read: an object without a file starts empty and
        // never saves, which also leaves the damaged file as it is.
        std::cerr << logName << ": defaults for this run, nothing will be saved" << std::endl;
        return std::make_unique<juce::PropertiesFile> (juce::File(), options);
    }

    auto props = std::make_unique<juce::PropertiesFile> (file, options);

    if (!props->isValidFile() && file.existsAsFile() && setAsideUnloadableFile (file, logName))
        props->reload(); // no file now: valid and empty, so owners read their defaults

    return props;
}
} // namespace orlune
