/*
 * Reads the modification time from stat()'s seconds and nanoseconds.
 */
#include "core/FileModificationTime.h"

#include <sys/stat.h>

namespace orlune
{
juce::int64 getModificationTimeMs (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return 0;

    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return 0;

    // Nanoseconds are cut to whole milliseconds: 5 s and 123999999 ns give 5123.
    return (juce::int64) info.st_mtim.tv_sec * 1000 + (juce::int64) info.st_mtim.tv_nsec / 1000000;
}
} // namespace orlune
