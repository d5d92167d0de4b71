#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/foundation/theme/ThemeRegistry.h"

// Builds a theme row's materials. Pure functions of their arguments: no allocation, no I/O,
// only colour arithmetic and at most five key comparisons, so panels may call them in every
// paint. Any thread.
//
// The row's key chooses the branch, compared exactly (case-sensitive, untrimmed):
// "orlune.paper_lantern" gets the hand-tuned light set; "orlune.glacier_drift",
// "orlune.midnight_signal", "orlune.plum_shadow" and "orlune.foundry_steel" their hand-tuned
// dark sets; every other key is derived from the row's palette. After a dark set or the
// derivation the macro-reactor floors and then the brand-rail floors are taken from the
// row's palette; the light set has floors of its own. The row's id, name and flags are
// never read.
OrluneUI::ThemeMaterials buildMaterialsForDescriptor (const ThemeDescriptor& descriptor);

// The window chrome of a palette.
OrluneUI::ShellPalette buildShellPalette (const Theme& theme);

// A dark display screen in a palette's colours.
OrluneUI::DisplayScreenPalette buildDisplayScreenPalette (const Theme& theme);

// Fields 10 to 28 of the macro-reactor material from a palette.
void applyMacroReactorFloors (OrluneUI::MacroReactorMaterial& material, const Theme& theme);

// Fields 12 to 18 of the brand material; the rail tint (18) also reads field 11.
void applyBrandRailFloors (OrluneUI::BrandIdentityMaterial& material, const Theme& theme);
