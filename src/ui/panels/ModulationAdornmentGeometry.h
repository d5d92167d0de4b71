#pragma once

#include <juce_graphics/juce_graphics.h>

// Where a modulatable knob draws its route rings, in the knob's local coordinates. Route k's
// ring is ringBounds shrunk by k * ringPitch on every side; arcs on a ring are stroked
// arcThickness wide.
struct ModulationAdornmentGeometry
{
    juce::Rectangle<float> bounds;     // the knob's local area
    juce::Rectangle<float> ringBounds; // the outermost route ring (route 0)
    float arcThickness = 0.0f;         // stroke width of the arcs on a ring
    float ringPitch = 0.0f;            // inset from one route's ring to the next
};
