/*
 * Draws a path as a glowing line on a round, shaded plate. The layers go from back to front:
 * plate, fade under the line, glow, then the white line, with all but the plate clipped to the
 * ellipse.
 */
#include "ui/modulation/HolographicPath.h"

namespace
{
// A path holding only move or close elements has nothing to stroke, so it does not count as drawn.
bool hasDrawnSegment (const juce::Path& path)
{
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::lineTo || it.elementType == juce::Path::Iterator::quadraticTo
            || it.elementType == juce::Path::Iterator::cubicTo)
            return true;
    return false;
}
} // namespace

void drawHolographicPath (juce::Component& component, juce::Graphics& g, const juce::Path& path,
                          juce::Rectangle<float> area, juce::Colour colour)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f || !hasDrawnSegment (path))
        return;

    const auto base = component.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    // A radial gradient around the top left corner that reaches its dark end at the centre: a 40 x
    // 40 plate is lit over about 28 px, and the rest stays dark.
    g.setGradientFill (juce::ColourGradient (base.brighter (0.1f), area.getTopLeft(), base.darker (0.3f),
                                             area.getCentre(), true));
    g.fillEllipse (area);

    juce::Graphics::ScopedSaveState saved (g);
    juce::Path plate;
    plate.addEllipse (area);
    g.reduceClipRegion (plate);

    // A flat path (a level line) encloses nothing, and a gradient needs two distinct ends.
    const auto bounds = path.getBounds();
    if (bounds.getHeight() > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.25f), bounds.getCentreX(), bounds.getY(),
                                                 colour.withAlpha (0.0f), bounds.getCentreX(), bounds.getBottom(),
                                                 false));
        g.fillPath (path);
    }

    // With no offset the shadow spreads evenly around the path and acts as a glow.
    juce::DropShadow (colour.withAlpha (0.5f), 6, {}).drawForPath (g, path);

    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
