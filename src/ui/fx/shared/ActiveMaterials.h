#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

namespace juce
{
class Component;
}

namespace Zuzorudiv
{
// The materials an FX display paints with: those of the themed look in effect for the
// component (its own, else the nearest ancestor's, else the default look), or one built-in
// default set when that look is not a themed one. The default set is made once and never
// changes. Look it up again on every paint: a themed look changes its materials in place.
const OrluneUI::ThemeMaterials& activeMaterialsFor (const juce::Component& component);
} // namespace Zuzorudiv
