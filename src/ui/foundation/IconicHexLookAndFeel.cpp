/*
 * Draws a button background as an accent-filled hexagon with an arch inside and a thick outline on
 * top. Only the fill reacts to hover and press.
 */
#include "ui/foundation/IconicHexLookAndFeel.h"

#include "ui/foundation/HexagonGeometry.h"

void IconicHexLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool down)
{
    const auto geometry = OrluneUI::computeHexagonGeometry ((float)button.getWidth(), (float)button.getHeight(), 0.5f);
    const auto hexagon = OrluneUI::makeHexagon (geometry);
    const auto accent = OrluneUI::hexagonAccent (button);
    constexpr auto alpha = (juce::uint8)0xB2;

    // Down is tested first, so a pressed button under the pointer darkens instead of brightening.
    const auto fill = down ? accent.darker (0.3f) : highlighted ? accent.brighter (0.2f) : accent;
    g.setColour (fill.withAlpha (alpha));
    g.fillPath (hexagon);

    const auto box = geometry.iconBox;
    juce::Path arch;
    arch.startNewSubPath (box.getX(), box.getCentreY());
    arch.quadraticTo (box.getCentreX(), box.getY(), box.getRight(), box.getCentreY());
    g.setColour (juce::Colour (archColour));
    g.strokePath (arch, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (accent.withAlpha (alpha));
    // The stroke is centred on the edge, so its inner 2 px overlap the translucent fill and look
    // denser than the outer 2 px.
    g.strokePath (hexagon, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
