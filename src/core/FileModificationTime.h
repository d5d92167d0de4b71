#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// A file's modification time in milliseconds since 1970-01-01 00:00 UTC, with the
// file system's sub-second part (JUCE 7 on Linux rounds it down to whole seconds); 0 when the
// file cannot be examined. Any thread.
juce::int64 getModificationTimeMs (const juce::File& file);
} // namespace orlune
