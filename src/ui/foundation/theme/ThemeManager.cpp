/*
 * Turns a stored theme string or number into a registry row, and lists the rows for the menu. A
 * string is compared with the registered keys first; the fixed aliases come second and go through
 * the id lookup, so they reach base themes only.
 */
#include "ui/foundation/theme/ThemeManager.h"

namespace
{
bool isAnyOf (const juce::String& query, std::initializer_list<const char*> aliases)
{
    for (const auto* alias : aliases)
        if (query == alias)
            return true;
    return false;
}
} // namespace

const ThemeDescriptor* ThemeManager::findThemeByKey (const juce::String& key)
{
    const auto query = key.trim().toLowerCase();
    // Without this, blank text would match a row whose key is blank.
    if (query.isEmpty())
        return nullptr;

    for (const auto& row : registry())
        if (row.key.trim().toLowerCase() == query)
            return &row;

    if (isAnyOf (query, {"0", "embernight", "ember night"}))
        return findThemeByLegacyId (ThemeID::emberNight);
    if (isAnyOf (query, {"1", "harbordusk", "harbor dusk"}))
        return findThemeByLegacyId (ThemeID::harborDusk);
    if (isAnyOf (query, {"2", "amberandink", "amber & ink"}))
        return findThemeByLegacyId (ThemeID::amberInk);

    return nullptr;
}

const ThemeDescriptor* ThemeManager::findThemeByLegacyId (ThemeID id)
{
    constexpr auto legacyEmberNight = static_cast<ThemeID> (2);
    // Done before the scan, so a row whose own id is 2 is out of reach here.
    if (id == legacyEmberNight)
        id = ThemeID::emberNight;

    for (const auto& row : registry())
        if (!row.overlaySkin && row.id == id)
            return &row;

    return nullptr;
}

std::vector<ThemeDescriptor> ThemeManager::getVisibleThemeDescriptors()
{
    // Holds copies, not pointers into the registry.
    std::vector<ThemeDescriptor> visible;
    for (const auto& row : registry())
        if (row.listedInThemeMenu && !row.overlaySkin)
            visible.push_back (row);
    return visible;
}
