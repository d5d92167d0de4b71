#pragma once

#include "core/ZuzorudivModuleType.h"

#include <juce_graphics/juce_graphics.h>

namespace Zuzorudiv
{
// What the module bay shows of a type besides its name: the description and the card
// colour; empty and white for Unknown and any value outside the types.
juce::String moduleBayDescription (ModuleType type);
juce::Colour moduleBayColour (ModuleType type);
// The dark rounded plate outlined in `accent` that bay cards draw on.
void paintModulePlate (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour accent);
} // namespace Zuzorudiv
