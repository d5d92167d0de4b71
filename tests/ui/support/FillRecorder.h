#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace orlune::test::ui
{
// One fill as the graphics context received it: the bounds of the filled rectangle or path
// (a stroke arrives as its outline path) and the colour or gradient it was filled with.
struct RecordedFill
{
    juce::Rectangle<float> bounds;
    juce::FillType fill;
    int shapes = 1; // the sub-paths of a filled path

    bool isColour (juce::Colour colour) const { return fill.isColour() && fill.colour == colour; }
};

// Draws into a transparent ARGB image of the given size, as paintToImage does, and returns
// every fill in drawing order, so a test can ask for drawing below a pixel's size (a light's
// radius, a stroke's alpha). The drawing must not transform the context. Message thread.
std::vector<RecordedFill> recordFills (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                                       juce::Image* picture = nullptr);
} // namespace orlune::test::ui
