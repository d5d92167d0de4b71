/*
 * Decides containment on resolved paths, not on the text given. Both public tests run the same
 * template and differ only in how they resolve the item, while the parent goes through canonical
 * and so must exist. An error in resolving either path counts as not inside.
 */
#include "core/FolderContainment.h"

#include <filesystem>

namespace orlune
{
namespace
{
namespace fs = std::filesystem;

fs::path toPath (const juce::File& file)
{
    return fs::path (file.getFullPathName().toStdString());
}

// Strictly inside: the parent's components are a proper prefix of the item's.
bool isStrictlyBelow (const fs::path& item, const fs::path& parent)
{
    // Whole components are compared, so "/data/ab" is not below "/data/a": "ab" differs from "a",
    // though the text begins alike.
    auto itemPart = item.begin();
    for (const auto& parentPart : parent)
    {
        if (itemPart == item.end() || *itemPart != parentPart)
            return false;
        ++itemPart;
    }
    // Equal paths use up both sequences together, so a folder is not inside itself.
    return itemPart != item.end();
}

// The item, resolved with `resolveItem`, lies strictly below the parent (which must exist).
template <typename Resolve>
bool resolvesBelow (const juce::File& item, const juce::File& parent, Resolve&& resolveItem)
{
    std::error_code error;
    const auto resolvedItem = resolveItem (toPath (item), error);
    if (error)
        return false;
    const auto resolvedParent = fs::canonical (toPath (parent), error);
    if (error)
        return false;
    return isStrictlyBelow (resolvedItem, resolvedParent);
}
} // namespace

bool resolvesInsideFolder (const juce::File& item, const juce::File& parent)
{
    return resolvesBelow (item, parent, [] (const fs::path& p, std::error_code& e) { return fs::canonical (p, e); });
}

bool pathResolvesInsideFolder (const juce::File& item, const juce::File& parent)
{
    return resolvesBelow (item, parent,
                          [] (const fs::path& p, std::error_code& e) { return fs::weakly_canonical (p, e); });
}
juce::File childFileNamed (const juce::File& folder, const juce::String& fileName)
{
    jassert (! fileName.containsAnyOf ("/\\"));
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
}
} // namespace orlune
