#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

namespace juce
{
class Component;
}

namespace OrluneUI
{
// The materials of the first CustomLookAndFeel from the component up its parents; without
// one, those of the registry's first theme, built once. Message thread.
const ThemeMaterials& nearestThemeMaterials (const juce::Component& component);
} // namespace OrluneUI
