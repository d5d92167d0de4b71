#pragma once

#include "ui/foundation/NearestThemeMaterials.h"

// The theme materials the route slot rows and their options buttons paint with: those of the
// nearest CustomLookAndFeel, else the registry's first theme's. The rows' colour roles are the
// livingMatrix record's synapse* fields. Message thread.
inline const OrluneUI::ThemeMaterials& getSynapseThemeMaterials (const juce::Component& component)
{
    return OrluneUI::nearestThemeMaterials (component);
}

// The rows draw their light variant only in the light theme (the matrix shell's tone 1).
inline bool isSynapseLightTheme (const OrluneUI::ThemeMaterials& materials) noexcept
{
    return materials.livingMatrix.shell.tone == 1;
}
