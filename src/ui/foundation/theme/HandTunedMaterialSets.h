#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

// The hand-tuned material sets of five themes, written over a default record. Their colours
// are fixed per set and never read a palette; the builder adds the palette floors to the dark
// sets afterwards. Used only by buildMaterialsForDescriptor.
namespace OrluneUI::MaterialSets
{
enum class DarkSet
{
    glacierDrift,
    midnightSignal,
    plumShadow,
    foundrySteel,
};

// Everything but arpCore, orluneEQ and the floors; the sampler keeps its defaults.
void applyDarkSet (ThemeMaterials& materials, DarkSet set);

// Every member but arpCore, floors included: light shell tone, a light second screen, the
// FX displays' light flag, the light EQ and the light sampler column.
void applyLightSet (ThemeMaterials& materials);
} // namespace OrluneUI::MaterialSets
