/*
 * Picks the rack's colours from a theme's shell and control materials; callers read them by index,
 * so the order must hold.
 */
#include "ui/fx/shared/RackColours.h"

namespace Zuzorudiv
{
RackColourSet rackColoursFor (const OrluneUI::ThemeMaterials& materials)
{
    const auto base = materials.shell.background;
    return {base,
            materials.shell.accentRail,
            materials.control.valueText,
            materials.shell.surface,
            materials.control.accent,
            base,
            base,
            base,
            base};
}
} // namespace Zuzorudiv
