#pragma once

#include <juce_graphics/juce_graphics.h>

#include "ui/support/UiTestSupport.h"

// Where text or strokes landed in an atlas picture.
namespace orlune::test::atlas
{
// The bounding box of the pixels of `area` that differ from `background` by more than
// `tolerance` in red, green or blue; empty when there are none.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background,
                                       int tolerance = 24)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    const auto clipped = area.getIntersection (image.getBounds());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (orlune::test::ui::colourDistance (image.getPixelAt (x, y), background) > tolerance)
            {
                left = std::min (left, x);
                right = std::max (right, x + 1);
                top = std::min (top, y);
                bottom = std::max (bottom, y + 1);
            }
    return left > right ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left, bottom - top);
}

// `text` in a plain font of `height`, centred at the top of `area` over `background`: as it
// is (`fitted` false) or narrowed to the area's width.
inline juce::Image referenceText (juce::Rectangle<int> imageBounds, const juce::String& text, float height,
                                  juce::Rectangle<int> area, juce::Colour background, juce::Colour ink,
                                  bool fitted = false)
{
    juce::Image image (juce::Image::ARGB, imageBounds.getWidth(), imageBounds.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.setColour (ink);
    g.setFont (juce::Font (height));
    if (fitted)
        g.drawFittedText (text, area, juce::Justification::centredTop, 1, 0.7f);
    else
        g.drawText (text, area, juce::Justification::centredTop, false);
    return image;
}
} // namespace orlune::test::atlas
