#pragma once

#include <juce_graphics/juce_graphics.h>

// One modulation route of a knob as its arcs are drawn. Proportions are positions along
// the knob's rotary travel, 0..1.
struct ModulationArcInfo
{
    juce::Colour colour;             // the source's colour
    bool hovered = false;            // the route's depth handle is under the mouse
    bool active = false;             // the route's depth handle is being dragged
    bool enabled = true;             // the knob is enabled
    float baseProportion = 0.0f;     // the knob's own value
    float endpointProportion = 0.0f; // where the route's depth takes the value
    float liveProportion = 0.0f;     // where the running modulation takes it now
};
