#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_graphics/juce_graphics.h>

// The arpeggiator's machined look: its colour record adapted to the current theme, and the
// three painters its page, step matrix, inspector, emblem and look-and-feel share. The
// painters keep no state and leave the clip as they found it. Message thread.
namespace OrluneUI::ArpCore
{
// The theme's carried arpeggiator material. The default dark shell keeps it as it is; any
// other shell derives it from the shell, control and display colours, with a light and a
// dark set of factors.
ArpCoreMaterial resolveMaterial (const ThemeMaterials& materials) noexcept;

// The closed octagon through the rectangle's corners cut by `cut`.
juce::Path chamferedOctagon (juce::Rectangle<float> bounds, float cut);
// The same octagon added to `path` as a closed sub-path, for paths refilled in place.
void addChamferedOctagon (juce::Path& path, juce::Rectangle<float> bounds, float cut);

// A chamfered plate: drop shadow (raised) or outline, gradient body, an inner plate on plates
// larger than 30 × 22 that are not inset, rim and bevel. An inset plate reads as pressed in.
void drawMachinedPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const ArpCoreMaterial& material,
                        float chamfer, bool inset, bool raised);

// A faint engraved honeycomb over the bounds; cells are at least 8 px.
void drawSilkGrainField (juce::Graphics& g, juce::Rectangle<float> bounds, const ArpCoreMaterial& material,
                         float cellSize, float opacity);

// A rounded recess with a dark halo, inner shadow at the top and left and a highlight at the
// bottom and right.
void drawRecessedWell (juce::Graphics& g, juce::Rectangle<float> bounds, const ArpCoreMaterial& material,
                       float cornerRadius);
} // namespace OrluneUI::ArpCore
