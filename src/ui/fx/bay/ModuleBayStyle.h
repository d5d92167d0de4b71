#pragma once

#include "core/ZuzorudivModuleType.h"

#include <juce_graphics/juce_graphics.h>

namespace Zuzorudiv
{
// What the module bay shows of a type besides its name: the category caption and the accent
// colour; empty and white for Unknown and any value outside the types.
juce::String moduleBayDescription (ModuleType type);
juce::Colour moduleBayColour (ModuleType type);
} // namespace Zuzorudiv
