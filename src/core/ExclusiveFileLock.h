#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// An exclusive advisory lock (flock) on a lock file, held from construction until
// destruction: writers of one file who each take the lock beside it never overlap, whether
// they live in other processes or beside each other in this one (each holder opens the lock
// file afresh, and flock excludes every other open of it). The lock file is made when missing
// and left in place: removing it would let a newcomer lock a new file while another holder
// still locks the old one. Blocks for at most `waitMs`. Any thread.
class ExclusiveFileLock
{
public:
    ExclusiveFileLock (const juce::File& lockFile, int waitMs);
    ~ExclusiveFileLock();

    bool isHeld() const noexcept { return descriptor >= 0; }
    // Why the lock is not held, naming the lock file; empty while it is held.
    const juce::String& getFailure() const noexcept { return failure; }

private:
    int descriptor = -1;
    juce::String failure;

    JUCE_DECLARE_NON_COPYABLE (ExclusiveFileLock)
};
} // namespace orlune
