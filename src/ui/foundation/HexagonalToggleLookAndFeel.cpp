/*
 * Draws a toggle button as a hexagon, filled with the accent when on and outlined in grey when
 * off, with a line icon chosen by the button's text. Hover and press change nothing.
 */
#include "ui/foundation/HexagonalToggleLookAndFeel.h"

#include "ui/foundation/HexagonGeometry.h"

namespace
{
const juce::PathStrokeType hexagonLine (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

// The icon of a button text inside the icon box; empty for a text with no icon.
juce::Path makeIcon (const juce::String& text, juce::Rectangle<float> box)
{
    // The comparisons below are exact and case-sensitive, so "va" yields an empty path and the
    // button shows just its hexagon.
    const float ox = box.getX(), oy = box.getY(), iw = box.getWidth(), ih = box.getHeight();
    juce::Path icon;
    if (text == "VA")
    {
        // From the middle of the left edge up to the top, straight down at the centre, then back
        // up to the middle of the right edge.
        icon.startNewSubPath (ox, oy + ih / 2.0f);
        icon.lineTo (ox + iw / 2.0f, oy);
        icon.lineTo (ox + iw / 2.0f, oy + ih);
        icon.lineTo (ox + iw, oy + ih / 2.0f);
    }
    else if (text == "WT")
    {
        icon.startNewSubPath (ox, oy + ih / 2.0f);
        // A quadratic curve gets only halfway to its control point: in a box 10 px high the crest
        // lies 2.5 px below the top and the trough 2.5 px above the bottom.
        icon.quadraticTo (ox + iw / 4.0f, oy, ox + iw / 2.0f, oy + ih / 2.0f);
        icon.quadraticTo (ox + 3.0f * iw / 4.0f, oy + ih, ox + iw, oy + ih / 2.0f);
    }
    else if (text == "FORGE")
    {
        icon.startNewSubPath (ox, oy);
        icon.lineTo (ox + iw / 2.0f, oy + ih);
        icon.lineTo (ox + iw, oy);
    }
    return icon;
}
} // namespace

void HexagonalToggleLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto geometry = OrluneUI::computeHexagonGeometry ((float)button.getWidth(), (float)button.getHeight(), 0.45f);
    const auto hexagon = OrluneUI::makeHexagon (geometry);
    const bool on = button.getToggleState();

    if (on)
    {
        g.setColour (OrluneUI::hexagonAccent (button).withAlpha ((juce::uint8)0xB2));
        g.fillPath (hexagon);
    }
    else
    {
        g.setColour (juce::Colours::grey);
        g.strokePath (hexagon, hexagonLine);
    }

    const auto icon = makeIcon (button.getButtonText(), geometry.iconBox);
    if (icon.isEmpty())
        return;
    g.setColour (on ? juce::Colours::white : juce::Colours::grey.brighter (0.8f));
    g.strokePath (icon, hexagonLine);
}
