#include "core/FolderContainment.h"

#include <filesystem>

namespace orlune
{
bool resolvesInsideFolder (const juce::File& item, const juce::File& parent)
{
    namespace fs = std::filesystem;

    std::error_code error;
    const auto resolvedItem = fs::canonical (fs::path (item.getFullPathName().toStdString()), error);
    if (error)
        return false;
    const auto resolvedParent = fs::canonical (fs::path (parent.getFullPathName().toStdString()), error);
    if (error)
        return false;

    // Strictly inside: the parent's components are a proper prefix of the item's.
    auto itemPart = resolvedItem.begin();
    for (const auto& parentPart : resolvedParent)
    {
        if (itemPart == resolvedItem.end() || *itemPart != parentPart)
            return false;
        ++itemPart;
    }
    return itemPart != resolvedItem.end();
}
} // namespace orlune
