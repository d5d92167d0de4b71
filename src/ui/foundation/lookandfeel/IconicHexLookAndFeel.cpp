/*
 * Draws a button's background through an image cache, keyed by size, accent and mouse state. The
 * lambda paints from the bottom up: the tinted hexagon, the arch, then the outline. All three take
 * their measurements from one HexagonGeometry.
 */
#include "ui/foundation/lookandfeel/IconicHexLookAndFeel.h"

#include "ui/foundation/lookandfeel/HexagonGeometry.h"

void IconicHexLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool down)
{
    const float w = (float)button.getWidth(), h = (float)button.getHeight();
    const auto accent = OrluneUI::hexagonAccent (button);
    OrluneUI::LayerKey key;
    // Hover is bit 0 and press is bit 1, so a button pressed under the mouse gives 3 and each
    // combination has its own key.
    key.add (w).add (h).add (accent).add ((std::uint32_t)((highlighted ? 1 : 0) | (down ? 2 : 0)));
    backgrounds.draw (g, key, {w, h},
                      [&] (juce::Graphics& layer)
                      {
                          const auto geometry = OrluneUI::computeHexagonGeometry (w, h, 0.5f);
                          const auto hexagon = OrluneUI::makeHexagon (geometry);
                          constexpr auto alpha = (juce::uint8)0xB2;

                          // Press is tested before hover, since a button held down is usually
                          // under the mouse as well.
                          const auto fill = down ? accent.darker (0.3f) : highlighted ? accent.brighter (0.2f) : accent;
                          layer.setColour (fill.withAlpha (alpha));
                          layer.fillPath (hexagon);

                          const auto box = geometry.iconBox;
                          juce::Path arch;
                          arch.startNewSubPath (box.getX(), box.getCentreY());
                          // The curve peaks halfway to its control point: a 44 x 44 button has its
                          // icon box from 12 to 32, so the arch starts at y = 22 and peaks at 17.
                          arch.quadraticTo (box.getCentreX(), box.getY(), box.getRight(), box.getCentreY());
                          layer.setColour (juce::Colour (archColour));
                          layer.strokePath (arch, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered,
                                                                        juce::PathStrokeType::butt));

                          layer.setColour (accent.withAlpha (alpha));
                          // The line is centred on the hexagon's edge, 2 px to either side, so its
                          // inner half blends with the translucent fill.
                          layer.strokePath (hexagon, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered,
                                                                           juce::PathStrokeType::butt));
                      });
}
