#pragma once

#include "core/DataSharingConsent.h"

#include <juce_core/juce_core.h>

#include <sys/stat.h>

namespace orlune::test
{
// Turns data sharing on or off for one test and off again after it. Message thread.
struct ScopedDataSharing
{
    explicit ScopedDataSharing (bool on) { DataSharingConsent::setOn (on); }
    ~ScopedDataSharing() { DataSharingConsent::setOn (false); }
};

// The permission bits of a file or folder (0600, 0755 ...); -1 when it cannot be examined.
inline int permissionsOf (const juce::File& file)
{
    struct stat info{};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? int (info.st_mode & 0777) : -1;
}

// The member names of a JSON object, in order.
inline juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;
    if (auto* o = object.getDynamicObject())
        for (const auto& member : o->getProperties())
            keys.add (member.name.toString());
    return keys;
}

// Reads a data-log file as its readers do: one JSON object per line; a line that does not
// parse (one cut short) is skipped.
inline juce::Array<juce::var> readLogLines (const juce::File& file)
{
    juce::StringArray texts;
    texts.addLines (file.loadFileAsString());
    juce::Array<juce::var> lines;
    for (const auto& text : texts)
    {
        juce::var line;
        if (juce::JSON::parse (text, line).wasOk() && line.getDynamicObject() != nullptr)
            lines.add (line);
    }
    return lines;
}
} // namespace orlune::test
