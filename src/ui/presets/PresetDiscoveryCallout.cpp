#include "ui/presets/PresetDiscoveryCallout.h"

namespace orlune
{
void PresetDiscoveryCallout::dismissCurrentNow() {}
} // namespace orlune
