/*
 * Wraps a POSIX descriptor for a download's part file and pairs it with an flock that marks the
 * file as in use. The writer takes the lock when it opens and drops it when it closes;
 * removeIfUnlocked tries for the same lock before it unlinks, so a refused lock spares the file.
 */
#include "updater/ExclusivePartWriter.h"

#include "core/OwnerOnlyFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plinkhaus::updater
{
ExclusivePartWriter::~ExclusivePartWriter()
{
    close();
}

ExclusivePartWriter::Opened ExclusivePartWriter::open (const juce::File& file)
{
    close();
    // O_EXCL with O_CREAT also refuses a symbolic link of that name.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? Opened::nameTaken : Opened::failed;
    if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close (fd);
        return Opened::failed;
    }
    // Set only once the lock is held, so isOpen never reports a file that is not locked.
    descriptor = fd;
    return Opened::yes;
}

bool ExclusivePartWriter::write (const void* data, size_t size)
{
    return descriptor >= 0 && orlune::writeAll (descriptor, data, size);
}

bool ExclusivePartWriter::close()
{
    if (descriptor < 0)
        return true;
    const bool flushed = ::fsync (descriptor) == 0;
    // Closed and forgotten even when fsync failed, so the destructor cannot close the same number
    // again.
    const bool closed = ::close (descriptor) == 0;
    descriptor = -1;
    return flushed && closed;
}

bool removeIfUnlocked (const juce::File& file)
{
    // Read-write, as a writer's would be; non-blocking, so a FIFO of that name cannot hang.
    const auto path = file.getFullPathName();
    const int fd = ::open (path.toRawUTF8(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool removed = ::flock (fd, LOCK_EX | LOCK_NB) == 0 && ::unlink (path.toRawUTF8()) == 0;
    ::close (fd);
    return removed;
}
} // namespace plinkhaus::updater
