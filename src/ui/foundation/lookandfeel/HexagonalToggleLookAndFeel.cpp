/*
 * Draws a toggle button through an image cache. The method first gathers the size, state, accent
 * and text, makes a key of them, and hands the cache a lambda that paints the hexagon and then the
 * icon over it. Both shapes come from one HexagonGeometry, so they scale together.
 */
#include "ui/foundation/lookandfeel/HexagonalToggleLookAndFeel.h"

#include "ui/foundation/lookandfeel/HexagonGeometry.h"

namespace
{
const juce::PathStrokeType hexagonLine (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

// The icon of a button text inside the icon box; empty for a text with no icon.
juce::Path makeIcon (const juce::String& text, juce::Rectangle<float> box)
{
    const float ox = box.getX(), oy = box.getY(), iw = box.getWidth(), ih = box.getHeight();
    juce::Path icon;
    if (text == "VA")
    {
        // In a 20 x 20 box at the origin the line runs (0, 10), (10, 0), (10, 20), (20, 10).
        icon.startNewSubPath (ox, oy + ih / 2.0f);
        icon.lineTo (ox + iw / 2.0f, oy);
        icon.lineTo (ox + iw / 2.0f, oy + ih);
        icon.lineTo (ox + iw, oy + ih / 2.0f);
    }
    else if (text == "WT")
    {
        icon.startNewSubPath (ox, oy + ih / 2.0f);
        // A quadratic curve rises only halfway to its control point: in a box 20 high the middle
        // is 10, the crest lies at 5 and the trough at 15.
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
    const float w = (float)button.getWidth(), h = (float)button.getHeight();
    const bool on = button.getToggleState();
    const auto accent = OrluneUI::hexagonAccent (button);
    const auto text = button.getButtonText();
    OrluneUI::LayerKey key;
    // The key has to cover every value the lambda reads. One left out would let an image drawn for
    // its old value be shown again. The text goes in as its hash and length.
    key.add (w).add (h).add ((std::uint32_t)(on ? 1 : 0)).add (accent);
    key.add ((std::uint32_t)text.hashCode()).add ((std::uint32_t)text.length());
    looks.draw (g, key, {w, h},
                [&] (juce::Graphics& layer)
                {
                    const auto geometry = OrluneUI::computeHexagonGeometry (w, h, 0.45f);
                    const auto hexagon = OrluneUI::makeHexagon (geometry);
                    if (on)
                    {
                        layer.setColour (accent.withAlpha ((juce::uint8)0xB2));
                        layer.fillPath (hexagon);
                    }
                    else
                    {
                        layer.setColour (juce::Colours::grey);
                        layer.strokePath (hexagon, hexagonLine);
                    }

                    const auto icon = makeIcon (text, geometry.iconBox);
                    // Leaves the lambda only; the hexagon is already in the layer by now.
                    if (icon.isEmpty())
                        return;
                    layer.setColour (on ? juce::Colours::white : juce::Colours::grey.brighter (0.8f));
                    layer.strokePath (icon, hexagonLine);
                });
}
