#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// The one form of a relative content path (in manifests, generated-table metadata and the
// sound state): backslashes become "/", surrounding blanks go, then leading "./" and after
// them leading "/" are removed. Any thread.
juce::String normaliseRelativeContentPath (const juce::String& path);

// The folder's child at a normalised relative path. When nothing exists there, each step of
// the path that names no existing entry is matched against the entries of its folder
// ignoring letter case (the first one the folder lists), so a path written on a file system
// that ignores case still finds its file here. Returns the plain child when no step
// matches. Any thread; reads the folders.
juce::File childFileMatchingCase (const juce::File& folder, const juce::String& relativePath);
} // namespace orlune
