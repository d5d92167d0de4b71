/*
 * Sizes, places and paints a tooltip, laying the text out through one helper for both steps so
 * that the measured plate fits the text later drawn into it.
 */
#include "ui/foundation/lookandfeel/TooltipPainting.h"

#include "ui/foundation/text/OrluneFonts.h"

namespace OrluneUI
{
namespace
{
juce::TextLayout layoutTooltip (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.append (text, OrluneFonts::tooltipFont (text), colour);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (attributed, 400.0f);
    return layout;
}
} // namespace

juce::Rectangle<int> tooltipBounds (const juce::String& text, juce::Point<int> screenPosition,
                                    juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltip (text, juce::Colours::black);
    // The extra width and height leave the centred text about 7 px at each side and 3 px above and
    // below.
    const int w = (int)(layout.getWidth() + 14.0f), h = (int)(layout.getHeight() + 6.0f);
    // The plate opens towards the parent's centre. With a parent 1920 wide from 0, a pointer at
    // 1500 and w 114, x is 1374, so the right edge stays 12 px short of the pointer.
    const int x = screenPosition.x > parentArea.getCentreX() ? screenPosition.x - (w + 12) : screenPosition.x + 24;
    const int y = screenPosition.y > parentArea.getCentreY() ? screenPosition.y - (h + 6) : screenPosition.y + 6;
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void paintTooltip (juce::Graphics& g, const juce::String& text, int width, int height, juce::Colour background,
                   juce::Colour outline, juce::Colour textColour)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    g.setColour (background);
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (outline);
    // Half a pixel in, the 1 px stroke lies wholly inside the bounds instead of being cut in half
    // at the edge.
    g.drawRoundedRectangle (bounds.reduced (0.5f), 5.0f, 1.0f);
    layoutTooltip (text, textColour).draw (g, bounds);
}
} // namespace OrluneUI
