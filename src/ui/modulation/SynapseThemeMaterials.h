#pragma once

#include "ui/foundation/lookandfeel/NearestThemeMaterials.h"

// The theme materials the matrix page, its source bar, its route slot rows and their options
// buttons paint with: those of the nearest CustomLookAndFeel, else the registry's first
// theme's. The rows' colour roles are the livingMatrix record's synapse* fields; the page's
// and the bar's roles are below. Message thread.
inline const OrluneUI::ThemeMaterials& getSynapseThemeMaterials (const juce::Component& component)
{
    return OrluneUI::nearestThemeMaterials (component);
}

// The rows draw their light variant only in the light theme (the matrix shell's tone 1).
inline bool isSynapseLightTheme (const OrluneUI::ThemeMaterials& materials) noexcept
{
    return materials.livingMatrix.shell.tone == 1;
}

// The matrix page's own roles: its light-theme background, dot grid and drop outline.
struct MatrixPageRoles
{
    bool light = false;
    juce::Colour background, grid, dropOutline;
};

inline MatrixPageRoles getMatrixPageRoles (const OrluneUI::ThemeMaterials& materials) noexcept
{
    const auto& m = materials.livingMatrix;
    return {isSynapseLightTheme (materials), m.background, m.accentHaze, m.accentGlow};
}

// The source rail's gradient and the add-route button's idle fill are the same in every theme.
struct SourceRailMaterial
{
    juce::Colour railTop{0xFF0C1217u};
    juce::Colour railBottom{0xFF05080Bu};
    juce::Colour dockButtonFill{0x57000000u};
};

// The source bar's six roles: the rail's gradient, top edge and caption, the add-route
// button's accent and idle fill.
struct SourceBarRoles
{
    juce::Colour railTop, railBottom, railEdge, railCaption, dockAccent, dockButtonFill;
};

inline SourceBarRoles getSourceBarRoles (const OrluneUI::ThemeMaterials& materials) noexcept
{
    const SourceRailMaterial rail;
    const auto& core = materials.filterCore;
    return {rail.railTop, rail.railBottom, core.gridFaint, core.textSecondary, core.semanticAmber, rail.dockButtonFill};
}
