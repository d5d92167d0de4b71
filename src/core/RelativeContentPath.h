#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// The one form of a relative content path (in manifests, generated-table metadata and the
// sound state): backslashes become "/", surrounding blanks go, then leading "./" and after
// them leading "/" are removed. Any thread.
juce::String normaliseRelativeContentPath (const juce::String& path);
} // namespace orlune
