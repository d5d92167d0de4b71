#include "core/ExclusiveFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace orlune
{
ExclusiveFileLock::ExclusiveFileLock (const juce::File& lockFile, int waitMs)
{
    const auto path = lockFile.getFullPathName();
    // No link followed: the lock file is ours to make, never another file of that name.
    const int fd = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        failure = path + ": " + std::generic_category().message (errno);
        return;
    }

    const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, waitMs);
    for (;;)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            descriptor = fd;
            return;
        }
        const int why = errno;
        if ((why != EWOULDBLOCK && why != EINTR) || juce::Time::getMillisecondCounterHiRes() >= giveUpAt)
        {
            failure = path + ": " + (why == EWOULDBLOCK ? juce::String ("held by another writer")
                                                         : juce::String (std::generic_category().message (why)));
            ::close (fd);
            return;
        }
        juce::Thread::sleep (2);
    }
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (descriptor >= 0)
        ::close (descriptor); // closing the last descriptor of the open file releases the lock
}
} // namespace orlune
