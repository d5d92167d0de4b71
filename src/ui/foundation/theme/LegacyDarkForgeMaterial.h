#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

namespace OrluneUI
{
// The Dedav page's own dark look, used under every theme but the light one: the background
// 12141A with its lifted surfaces, grey text C0C0C0, the burnt-orange D05C00 accent, the
// display blue 20A0E0 and one hue pair per corner. A default record with these fields
// overwritten; every other field keeps its default. Pure; any thread.
ForgeMaterial makeLegacyDarkForgeMaterial();
} // namespace OrluneUI
