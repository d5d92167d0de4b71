#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// True when `item`, with every symbolic link resolved, lies strictly inside `parent`
// (also resolved). Folders that are found inside a data folder but link elsewhere fail
// this test. False when either path cannot be resolved. Any thread.
bool resolvesInsideFolder (const juce::File& item, const juce::File& parent);

// Like resolvesInsideFolder for an item that need not exist yet: links are resolved as far
// as the path exists and the rest ("..", ".") is resolved by its text. False when the
// parent cannot be resolved. Any thread.
bool pathResolvesInsideFolder (const juce::File& item, const juce::File& parent);

// The child of `folder` whose name is exactly `fileName`, a name without separators. Unlike
// File::getChildFile, a name starting with "~" or "." stays a plain name in that folder rather
// than a home folder or a relative path. Any thread.
juce::File childFileNamed (const juce::File& folder, const juce::String& fileName);
} // namespace orlune
