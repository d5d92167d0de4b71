/*
 * Looks up a module type's caption and accent colour in one constant table; both public functions
 * go through styleOf, so they fall back in the same way.
 */
#include "ui/fx/bay/ModuleBayStyle.h"

namespace Zuzorudiv
{
namespace
{
struct BayStyle
{
    const char* description;
    juce::uint32 colour;
};

// Indexed by type; Unknown (10) is also the row of values outside the types.
constexpr BayStyle bayStyles[kNumModuleTypeNames] = {
    {"Saturation / Drive", 0xffffa500},
    {"Tone Shaping", 0xff008000},
    {"Echo / Rhythms", 0xff00ffff},
    {"Space / Depth", 0xff4169e1},
    {"Movement / Width", 0xffee82ee},
    {"Phase Motion", 0xffff00ff},
    {"Depth / Width", 0xff5fb7ff},
    {"Glitch / Pulse", 0xffffd24a},
    {"Spectral / Motion", 0xff6e7bff},
    {"Dynamics / Safety", 0xff78d8ff},
    {"", 0xffffffff},
    {"Spectral EQ", 0xffd1d6dc},
};

const BayStyle& styleOf (ModuleType type)
{
    // The comparison runs before the index, so a value such as -1 or kNumModuleTypeNames reads the
    // Unknown row, giving an empty caption and opaque white.
    return type >= 0 && type < kNumModuleTypeNames ? bayStyles[type] : bayStyles[Unknown];
}
} // namespace

juce::String moduleBayDescription (ModuleType type)
{
    return styleOf (type).description;
}

juce::Colour moduleBayColour (ModuleType type)
{
    return juce::Colour (styleOf (type).colour);
}
} // namespace Zuzorudiv
