/*
 * Creates, replaces and appends to files and folders through POSIX calls, passing the owner-only
 * mode at creation instead of adding it later. Both file writers open a descriptor, hand it to
 * writeAll and count a failed close as a failed write. Replacing goes through a temporary sibling
 * and a rename, whereas appending works on the file itself. The folder functions differ in
 * strictness: one asks only that a folder exists at the end, the other checks each level below a
 * base.
 */
#include "core/OwnerOnlyFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlune
{
namespace
{
constexpr mode_t kOwnerOnlyFile = S_IRUSR | S_IWUSR;
} // namespace

bool writeAll (int descriptor, const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (data);
    // Zero bytes succeed without a call. If 10 bytes are asked for and 4 are written, the pointer
    // moves on by 4 and 6 remain; an interrupted call changes neither.
    while (numBytes > 0)
    {
        const auto written = ::write (descriptor, bytes, numBytes);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        numBytes -= (size_t) written;
    }
    return true;
}

bool createOwnerOnlyFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    // The result of mkdir is not needed, because the directory test that follows decides, also
    // when another process made the folder in between.
    if (! folder.isDirectory() && folder.getParentDirectory().createDirectory().wasOk())
        ::mkdir (path.toRawUTF8(), S_IRWXU);

    if (! folder.isDirectory())
        return false;

    ::chmod (path.toRawUTF8(), S_IRWXU);
    return true;
}

bool createPrivateFolder (const juce::File& folder, const juce::File& base)
{
    // A folder equal to the base is not its child and is refused. The check also guarantees that
    // the walk up the parents below reaches the base and ends.
    if (! folder.isAChildOf (base) || ! base.createDirectory().wasOk())
        return false;

    juce::Array<juce::File> levels;
    // Inserting at the front puts parents first: base /a with folder /a/b/c gives /a/b, then
    // /a/b/c, so each mkdir finds its parent present.
    for (auto level = folder; level != base; level = level.getParentDirectory())
        levels.insert (0, level);

    for (const auto& level : levels)
    {
        const auto path = level.getFullPathName();
        // An existing entry is no error yet; the checks below decide whether it is acceptable.
        if (::mkdir (path.toRawUTF8(), S_IRWXU) != 0 && errno != EEXIST)
            return false;

        // lstat describes a link itself, not its target, so a link to a folder fails S_ISDIR.
        struct stat facts {};
        if (::lstat (path.toRawUTF8(), &facts) != 0 || ! S_ISDIR (facts.st_mode) || facts.st_uid != ::geteuid())
            return false;
        // The mask covers the set-id and sticky bits too, so 01700 counts as different and is
        // reset to 0700.
        if ((facts.st_mode & 07777) != S_IRWXU && ::chmod (path.toRawUTF8(), S_IRWXU) != 0)
            return false;
    }
    return true;
}

bool replaceOwnerOnlyFileWithText (const juce::File& file, const juce::String& text)
{
    // A fresh name each time: a temporary file left by a crash never blocks a later write.
    const auto temporary = file.getSiblingFile ("." + file.getFileName() + "."
                                                + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())
                                                + ".tmp");
    const auto temporaryPath = temporary.getFullPathName();
    // O_EXCL makes the open fail if the name already exists, a link included, so nothing existing
    // is ever written through.
    const int descriptor = ::open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnlyFile);
    if (descriptor < 0)
        return false;

    const bool written = writeAll (descriptor, text.toRawUTF8(), text.getNumBytesAsUTF8());
    // Closed before the results are combined, so the descriptor is released after a failed write
    // too. The rename needs both successes; otherwise the temporary file is removed.
    const bool closed = ::close (descriptor) == 0;
    if (written && closed && ::rename (temporaryPath.toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0)
        return true;

    ::unlink (temporaryPath.toRawUTF8());
    return false;
}

bool appendToOwnerOnlyFile (const juce::File& file, const void* data, size_t numBytes)
{
    // O_APPEND puts each write at the current end of the file. The mode given here applies only to
    // a newly created file, which is why fchmod follows for one that existed.
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                                   kOwnerOnlyFile);
    if (descriptor < 0)
        return false;

    ::fchmod (descriptor, kOwnerOnlyFile);
    const bool written = writeAll (descriptor, data, numBytes);
    // The close stands first in the condition so that it runs even when writing failed. Bytes
    // appended before a failure stay in the file.
    return ::close (descriptor) == 0 && written;
}
} // namespace orlune
