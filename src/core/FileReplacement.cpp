/*
 * Creates folders and replaces files, returning failures as results that name the path.
 * replaceFileWithText() writes the whole text to a hidden file, closes it and passes it to
 * renameOver(), so the target keeps its old content until the rename succeeds.
 */
#include "core/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace orlune
{
namespace
{
juce::Result failureAt (const juce::File& file, const juce::String& why)
{
    return juce::Result::fail (file.getFullPathName() + ": " + why);
}
} // namespace

juce::Result createFolderWithParents (const juce::File& folder)
{
    if (folder.isDirectory())
        return juce::Result::ok();

    // The nearest level that exists: a file there blocks every folder below it, which the
    // system reports only as "File exists".
    for (auto level = folder; level.getFullPathName().isNotEmpty(); level = level.getParentDirectory())
    {
        // For /a/b/c where /a/b is a file, the walk steps up from the missing c and names /a/b.
        if (level.exists() && ! level.isDirectory())
            return juce::Result::fail (level.getFullPathName() + " is a file, not a folder");
        // The root is its own parent, which ends the walk there.
        if (level.isDirectory() || level == level.getParentDirectory())
            break;
    }

    if (const auto made = folder.createDirectory(); made.failed())
        return failureAt (folder, made.getErrorMessage());
    return juce::Result::ok();
}

juce::Result renameOver (const juce::File& finished, const juce::File& target)
{
    if (std::rename (finished.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return juce::Result::ok();
    return failureAt (target, std::generic_category().message (errno));
}

juce::Result replaceFileWithText (const juce::File& target, const juce::String& text)
{
    // Staged beside the target, because a rename cannot cross file systems.
    const juce::TemporaryFile staged (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (staged.getFile());
        if (! out.openedOk())
            return failureAt (target, out.getStatus().getErrorMessage());
        // Counts bytes, not characters: "é" is one character but two bytes in UTF-8.
        const auto bytes = (size_t) text.getNumBytesAsUTF8();
        if (! out.write (text.toRawUTF8(), bytes))
            return failureAt (target, out.getStatus().failed() ? out.getStatus().getErrorMessage()
                                                                : juce::String ("the text could not be written"));
        // Small writes may still sit in the stream's buffer; flushing brings out an error such as
        // a full disk before the target is replaced.
        out.flush();
        if (out.getStatus().failed())
            return failureAt (target, out.getStatus().getErrorMessage());
    }
    // The staged file's destructor removes it when the rename did not take it.
    return renameOver (staged.getFile(), target);
}
} // namespace orlune
