#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace orlune::ui
{
// A point of the atlas's world box on the screen, with how near it lies to the camera (1 at the
// near plane, 0 at the far plane or when its projection was not finite).
struct WavetableAtlasProjectedPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float nearness = 0.0f;
};

// One displayed frame of the stack on the screen.
struct WavetableAtlasProjectedSlice
{
    juce::Path wavePath; // the frame's samples, first to last
    juce::Path bodyPath; // wavePath closed down to the slice's base line
    std::vector<WavetableAtlasProjectedPoint> points;
    float depthPosition = 0.0f; // 0 the first frame, 1 the last
    float meanNearness = 0.0f;
    float minNearness = 0.0f;
    float maxNearness = 0.0f;
};

// One translucent triangle of the shell stretched between neighbouring slices.
struct WavetableAtlasShellTriangle
{
    juce::Path path;
    float depthKey = 0.0f; // mean nearness of the corners; the drawing order
    float sheen = 0.0f;
    bool sheenFlag = false;
    juce::Colour fillColour;
    juce::Colour edgeColour;
};
} // namespace orlune::ui
