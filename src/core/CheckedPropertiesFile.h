#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace orlune
{
// A settings file (juce::PropertiesFile, stored as XML) opened only after its text was checked.
// JUCE's reader takes the bytes as they are (UTF-16 only with a byte-order mark), and some texts
// make it loop for ever or recurse past the stack, at start-up and again at every save (which
// re-reads each value that looks like XML). So bytes that are not UTF-8, texts that
// orlune::parsing::parseXml refuses, and values holding XML text it would refuse never reach it.
//
// A file that exists but fails the check, or that JUCE then cannot load, is kept aside as
// "<name>.damaged" (the first free of ".damaged.2", ".3" ... when that name is taken, so an
// older damaged copy is never overwritten) and the settings start empty; the first save writes
// a fresh file. When the file cannot be moved, the object gets no file: defaults for this run,
// nothing saved, the damaged file left as it is. Either way the user is told, through
// tellSetAsideFile: `whatItHolds` names the settings in that notice ("interface settings").
// The thread that will own the object.
std::unique_ptr<juce::PropertiesFile> openCheckedPropertiesFile (const juce::File& file,
                                                                 const juce::PropertiesFile::Options& options,
                                                                 const juce::String& whatItHolds);
} // namespace orlune
