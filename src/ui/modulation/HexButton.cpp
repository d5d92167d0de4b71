/*
 * Draws the three dots from the theme's accent, shaded by the button's state, and forwards double
 * clicks to the optional callback.
 */
#include "ui/modulation/HexButton.h"

#include "ui/modulation/SynapseThemeMaterials.h"

void HexButton::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

void HexButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto& materials = getSynapseThemeMaterials (*this);
    const bool light = isSynapseLightTheme (materials);
    const auto accent = light ? materials.livingMatrix.synapseAccent : juce::Colour (0xffd05c00u);
    // Down is tested first because a pressed button is usually highlighted as well.
    const auto state = shouldDrawButtonAsDown          ? accent.darker (0.3f)
                       : shouldDrawButtonAsHighlighted ? accent.brighter (0.2f)
                                                       : accent.withAlpha (0.6f);
    g.setColour (light ? state : state.brighter (0.9f));

    // In a 24 x 24 button the centre is (12, 12) and the dots' tops lie at 8, 12 and 16, leaving 2
    // px gaps.
    const float cx = 2.0f + (float)juce::jmax (0, getWidth() - 4) / 2.0f;
    const float cy = 2.0f + (float)juce::jmax (0, getHeight() - 4) / 2.0f;
    for (const float dy : {-4.0f, 0.0f, 4.0f})
        g.fillEllipse (cx - 1.0f, cy + dy, 2.0f, 2.0f);
}
