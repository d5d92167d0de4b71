/*
 * Builds the theme table once, on the first registry() call, with each row carrying a finished
 * palette from makeTheme, and hands out the same read-only vector afterwards.
 */
#include "ui/foundation/theme/ThemeRegistry.h"

namespace
{
ThemeDescriptor row (ThemeID id, const char* key, const char* displayName, bool listed, bool overlay)
{
    return {id, key, juce::CharPointer_UTF8 (displayName), listed, overlay, makeTheme (id)};
}

std::vector<ThemeDescriptor> buildRegistry()
{
    // Keys are unique but ids are not: "orlune.silk_grain" reuses emberNight's id and palette. A
    // front-to-back search by that id meets Ember Night first, so the row order matters.
    return {
        row (ThemeID::emberNight, "orlune.ember_night", "Ember Night", true, false),
        row (ThemeID::harborDusk, "orlune.harbor_dusk", "Harbor Dusk", true, false),
        row (ThemeID::amberInk, "orlune.amber_ink", "Amber & Ink", true, false),
        row (ThemeID::emberNight, "orlune.silk_grain", "Silk-Grain", false, true),
        row (ThemeID::glacierDrift, "orlune.glacier_drift", "Glacier Drift", true, false),
        row (ThemeID::plumShadow, "orlune.plum_shadow", "Plum Shadow", true, false),
        row (ThemeID::foundrySteel, "orlune.foundry_steel", "Foundry Steel", true, false),
        row (ThemeID::midnightSignal, "orlune.midnight_signal", "Midnight Signal", true, false),
        row (ThemeID::paperLantern, "orlune.paper_lantern", "Paper Lantern", true, false),
    };
}
} // namespace

const std::vector<ThemeDescriptor>& registry()
{
    static const std::vector<ThemeDescriptor> rows = buildRegistry();
    return rows;
}
