/*
 * Paints the panel's small utility button in three layers, plate, outline and caption. All three
 * use one base colour, the button's textColourOffId, and differ only in alpha, so a theme
 * recolours the button by setting that single id.
 */
#include "ui/forge/ForgePanel.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/text/OrluneFonts.h"

ForgePanel::ResetUtilityButton::ResetUtilityButton()
    : captionFont (OrluneFonts::bold (9.5f, 0.02f)) // plain, 9.5 px never reaches its ink
{
}

void ForgePanel::ResetUtilityButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto base = findColour (juce::TextButton::textColourOffId);
    const bool enabled = isEnabled(); // false under a disabled parent too
    // The half-pixel inset and the size less 1 keep the 1 px outline, which straddles its path,
    // within the bounds: a 60 px wide button gets a plate from 0.5 to 59.5.
    const auto plate = juce::Rectangle<float> (0.5f, 0.5f, (float)juce::jmax (getWidth() - 1, 0),
                                               (float)juce::jmax (getHeight() - 1, 0));

    // Disabled is tested before pressed and pressed before hovered, because a pressed button is
    // normally hovered as well.
    const juce::uint8 fillAlpha = !enabled ? 0x04 : down ? 0x1F : highlighted ? 0x12 : 0x06;
    g.setColour (base.withAlpha (fillAlpha));
    g.fillRoundedRectangle (plate, 6.0f);

    const juce::uint8 outlineAlpha = !enabled ? 0x1A : highlighted ? 0x57 : 0x2E;
    g.setColour (base.withAlpha (outlineAlpha));
    g.drawRoundedRectangle (plate, 6.0f, 1.0f);

    g.setColour (OrluneUI::withScaledAlpha (base, enabled ? 1.0f : 0.55f));
    g.setFont (captionFont);
    g.drawFittedText (getButtonText(), juce::Rectangle<int> (4, 0, juce::jmax (getWidth() - 8, 0), getHeight()),
                      juce::Justification::centred, 1);
}
