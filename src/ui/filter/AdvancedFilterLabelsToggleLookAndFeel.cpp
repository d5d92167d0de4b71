/*
 * Lets the base class draw the hexagonal toggle, then adds an accent hexagon on top while the
 * button is hovered or pressed.
 */
#include "ui/filter/AdvancedFilterLabelsToggleLookAndFeel.h"

#include "ui/foundation/lookandfeel/HexagonGeometry.h"

void AdvancedFilterLabelsToggleLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                              bool highlighted, bool down)
{
    // Both states go in as false, so hover and press are shown by the overlay alone.
    HexagonalToggleLookAndFeel::drawToggleButton (g, button, false, false);
    if (!highlighted && !down)
        return;

    const auto hexagon = OrluneUI::makeHexagon (
        OrluneUI::computeHexagonGeometry ((float)button.getWidth(), (float)button.getHeight(), 0.0f));
    const auto accent = OrluneUI::hexagonAccent (button);
    // Press is tested first, as a pressed button is usually hovered too.
    if (down)
    {
        g.setColour (accent.withAlpha ((juce::uint8)0x29));
        g.fillPath (hexagon);
        g.setColour (accent.withAlpha ((juce::uint8)0xeb));
        g.strokePath (hexagon, juce::PathStrokeType (1.8f));
    }
    else
    {
        g.setColour (accent.withAlpha ((juce::uint8)0x7a));
        g.strokePath (hexagon, juce::PathStrokeType (1.2f));
    }
}
