/*
 * Converts a preset's source to the name kept in its sidecar and back again. Each enumerator's
 * name reads back as the same enumerator, so a new source needs an entry in both functions.
 */
#include "presets/PresetSourceType.h"

namespace orlune
{
juce::String presetSourceName (PresetSourceType source)
{
    switch (source)
    {
        case PresetSourceType::Factory: return "Factory";
        case PresetSourceType::User: return "User";
        case PresetSourceType::Pack: return "Pack";
        case PresetSourceType::Favorites: return "Favorites";
        case PresetSourceType::Recents: return "Recents";
        case PresetSourceType::OnlineCatalog: return "OnlineCatalog";
        case PresetSourceType::Installed: return "Installed";
    }
    // Reached only by a number cast from outside the enum, since each enumerator returns above.
    return "User";
}

PresetSourceType presetSourceFromName (const juce::String& text)
{
    const auto key = text.trim().toLowerCase();

    if (key == "factory") return PresetSourceType::Factory;
    if (key == "pack") return PresetSourceType::Pack;
    if (key == "favorites") return PresetSourceType::Favorites;
    if (key == "recents") return PresetSourceType::Recents;
    // The extra spellings are accepted on reading only; the next save writes the one name from
    // presetSourceName.
    if (key == "onlinecatalog" || key == "online" || key == "community") return PresetSourceType::OnlineCatalog;
    if (key == "installed" || key == "installedcommunity" || key == "communityinstalled")
        return PresetSourceType::Installed;
    return PresetSourceType::User;
}
} // namespace orlune
