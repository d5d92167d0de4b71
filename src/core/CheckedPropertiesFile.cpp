#include "core/CheckedPropertiesFile.h"

#include "core/DamagedFileAside.h"
#include "core/SetAsideFileNotices.h"
#include "core/ShallowParsing.h"

#include <optional>

namespace orlune
{
namespace
{
// A file that exists but did not load would be overwritten by the next save with only this
// run's few keys. Renaming it first keeps the user's other settings recoverable; the user is
// told either way. True when it was moved.
bool setAsideUnloadableFile (const juce::File& file, const juce::String& whatItHolds, const juce::String& reason)
{
    juce::String failure;
    const auto aside = keepAsideAsDamaged (file, &failure);
    tellSetAsideFile (makeSetAsideFileNotice (whatItHolds, file, reason, aside, failure));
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

// Why the file must not reach JUCE's reader, in words for its owner; nothing when it may.
std::optional<juce::String> refusalOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData (bytes))
        return "it could not be opened";
    if (bytes.isEmpty())
        return "it is empty";

    bool isText = false;
    const auto text = textOf (bytes, isText);
    if (!isText)
        return "it is not text";
    const auto document = orlune::parsing::parseXml (text);
    if (document == nullptr)
        return "it is not XML the app can read";
    if (!valuesAreSafe (*document))
        return "one of its values is XML the app cannot read";
    return std::nullopt;
}
} // namespace

std::unique_ptr<juce::PropertiesFile> openCheckedPropertiesFile (const juce::File& file,
                                                                 const juce::PropertiesFile::Options& options,
                                                                 const juce::String& whatItHolds)
{
    // A file the check refuses is set aside before the settings object reads anything.
    if (file.existsAsFile())
        if (const auto refusal = refusalOf (file); refusal.has_value() && !setAsideUnloadableFile (file, whatItHolds, *refusal))
        {
            // Still in place, so it must not be read: an object without a file starts empty and
            // never saves, which also leaves the damaged file as it is.
            return std::make_unique<juce::PropertiesFile> (juce::File(), options);
        }

    auto props = std::make_unique<juce::PropertiesFile> (file, options);

    if (!props->isValidFile() && file.existsAsFile()
        && setAsideUnloadableFile (file, whatItHolds, "it holds no settings the app knows"))
        props->reload(); // no file now: valid and empty, so owners read their defaults

    return props;
}
} // namespace orlune
