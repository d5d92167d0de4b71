#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// True when two state files are the same preset. Paths compare exactly where the file
// system tells case apart (Linux), so "Pad.orlpreset" and "pad.orlpreset" are two
// presets there, and ignoring case elsewhere. Any thread.
inline bool isSamePresetFile (const juce::File& a, const juce::File& b)
{
    return juce::File::areFileNamesCaseSensitive() ? a.getFullPathName() == b.getFullPathName()
                                                   : a.getFullPathName().equalsIgnoreCase (b.getFullPathName());
}
} // namespace orlune
