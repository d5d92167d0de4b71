#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// True when `item`, with every symbolic link resolved, lies strictly inside `parent`
// (also resolved). Folders that are found inside a data folder but link elsewhere fail
// this test. False when either path cannot be resolved. Any thread.
bool resolvesInsideFolder (const juce::File& item, const juce::File& parent);
} // namespace orlune
