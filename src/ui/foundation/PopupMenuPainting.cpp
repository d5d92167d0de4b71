/*
 * Paints popup menu parts straight into the given graphics context, except the sub-menu arrow,
 * which is returned as a path for the caller to fill.
 */
#include "ui/foundation/PopupMenuPainting.h"

namespace OrluneUI
{
void paintPopupMenuPanel (juce::Graphics& g, int width, int height, juce::Colour background, juce::Colour frame,
                          juce::Colour stripe)
{
    g.fillAll (background);
    g.setColour (frame);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float)width, (float)height), 1.0f);
    g.setColour (stripe);
    // Painted last, so the stripe covers the frame's left edge.
    g.fillRect (0, 0, 2, height);
}

void paintPopupMenuSeparator (juce::Graphics& g, const juce::Rectangle<int>& area, juce::Colour colour)
{
    g.setColour (colour);
    // A 100 px wide area gives a 90 px line; one of 10 px or less gives width 0 and no line.
    g.fillRect (area.getX() + 5, area.getY(), juce::jmax (0, area.getWidth() - 10), 1);
}

void paintPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName,
                                  juce::Colour colour, const juce::Font& font)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    g.setColour (colour);
    g.setFont (font);
    g.drawFittedText (sectionName.toUpperCase(), x + 8, y, juce::jmax (0, w - 16), juce::jmax (0, h),
                      juce::Justification::centredLeft, 1);
    g.fillRect (x + 6, y + h - 1, w - 12, 1);
}

juce::Path makeSubMenuArrow (const juce::Rectangle<int>& innerRow)
{
    // For a row 200 px wide from x 0, the zone spans 182 to 200 and the arrow runs from 188 to
    // 195.
    const auto zone = innerRow.withLeft (innerRow.getRight() - juce::jmin (18, innerRow.getWidth())).toFloat();
    const auto centre = zone.getCentre();
    juce::Path arrow;
    arrow.addTriangle (centre.x - 3.0f, centre.y - 4.0f, centre.x - 3.0f, centre.y + 4.0f, centre.x + 4.0f, centre.y);
    return arrow;
}
} // namespace OrluneUI
