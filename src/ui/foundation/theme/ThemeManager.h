#pragma once

#include "ui/foundation/theme/ThemeRegistry.h"

// Lookups over the theme registry. Results point into the registry (valid for the life of
// the process) or are null when nothing matches. Read-only; any thread.
struct ThemeManager
{
    // By key, trimmed and case-insensitive; overlay skins take part. Settings from older
    // versions are understood too: "0", "1" and "2" and the first three themes' names
    // ("Ember Night" or "embernight", "Harbor Dusk", "Amber & Ink" or "amberandink").
    // Note that the alias "2" means Amber & Ink, while legacy id 2 means Ember Night.
    static const ThemeDescriptor* findThemeByKey (const juce::String& key);

    // By old numeric id: the first base theme (not an overlay skin) with that id; 2 reads as
    // 0.
    static const ThemeDescriptor* findThemeByLegacyId (ThemeID id);

    // The themes the theme menu offers, in registry order: listed, and not overlay skins.
    static std::vector<ThemeDescriptor> getVisibleThemeDescriptors();
};
