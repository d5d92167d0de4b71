/*
 * Spreads a theme's materials over the forge panel and its children. One forge material is settled
 * first, either the theme's own light one with derived widget slots or the legacy dark one, and
 * stored before anything reads it. The look-and-feel, pad, corner previews, visualizer slot, rail
 * and reset button then take their colours from it or from the theme's other materials. The pad,
 * previews, slot and rail are skipped while null, so a theme can be applied before they exist.
 */
#include "ui/forge/ForgePanel.h"

#include "ui/forge/ForgeLookAndFeel.h"
#include "ui/forge/ForgeVisualizerSlot.h"
#include "ui/forge/ForgeZDomainRail.h"
#include "ui/foundation/theme/ForgeMaterialSlots.h"
#include "ui/foundation/theme/LegacyDarkForgeMaterial.h"
#include "ui/foundation/widgets/XY_PadComponent.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

namespace
{
// Each widget slot 84..106 of a light Dedav material and the slot it comes from; -1 for
// transparent black. The utility button's caption (104) takes the dim text, not the faint one,
// which reads 2.6:1 on the panel.
constexpr std::pair<int, int> lightWidgetSources[] = {
    {84, 9},   {85, 18},  {86, 2},  {87, 9},  {88, 25},  {89, 18},  {90, 23}, {91, 24},
    {92, 18},  {93, 0},   {94, 17}, {95, 16}, {96, 19},  {97, 2},   {98, 24}, {99, 18},
    {100, 25}, {101, 25}, {102, 25}, {103, 0}, {104, 19}, {105, 25}, {106, -1}};

// The theme's own Dedav material when it is a light one, its widget colours derived from its
// own slots; the legacy dark material otherwise.
OrluneUI::ForgeMaterial dedavMaterialFor (const OrluneUI::ThemeMaterials& theme)
{
    // Tone 1 marks a light material. Any other tone drops the theme's forge material as a whole,
    // not slot by slot.
    if (theme.forge.shell.tone != 1)
        return OrluneUI::makeLegacyDarkForgeMaterial();
    auto material = theme.forge;
    // Sources are read from the untouched theme.forge and not from the copy being written, so the
    // order of the table's rows has no effect.
    for (const auto& [slot, source] : lightWidgetSources)
        OrluneUI::setForgeSlotColour (material, slot,
                                      source < 0 ? juce::Colour() : OrluneUI::getForgeSlotColour (theme.forge, source));
    // Has to follow the loop, which also writes slot 102: the colour is the same slot 25, but its
    // alpha is replaced by 0xeb.
    OrluneUI::setForgeSlotColour (material, 102, OrluneUI::getForgeSlotColour (theme.forge, 25).withAlpha ((juce::uint8)0xeb));
    return material;
}

// Red, green and blue moved towards white: c' = 255 - (255 - c) * keep, truncated; alpha kept.
juce::Colour towardsWhite (juce::Colour colour, double keep)
{
    // With keep 0.862069 a channel of 0 becomes 255 - 219.83 = 35.17, stored as 35, while 255
    // stays 255.
    const auto lift = [keep] (juce::uint8 c) { return (juce::uint8)(255.0 - (255.0 - c) * keep); };
    return juce::Colour (lift (colour.getRed()), lift (colour.getGreen()), lift (colour.getBlue()), colour.getAlpha());
}

// Red, green and blue times 2/3, truncated; alpha kept.
juce::Colour darkenedByAThird (juce::Colour colour)
{
    // c * 2 is computed as int, so 255 gives 510 / 3 = 170 without wrapping at 8 bits; 100 gives
    // 66.
    const auto scale = [] (juce::uint8 c) { return (juce::uint8)(c * 2 / 3); };
    return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
}

// The colours travel without names, so a receiver can tell them apart only by position: keep the
// order.
std::array<juce::Colour, 8> visualizerAccents (const OrluneUI::OscillatorVisualsMaterial& visuals)
{
    return {visuals.accent, visuals.displayAccent, visuals.mutedText, visuals.faintText,
            visuals.outline, visuals.shadow, visuals.accentDim, visuals.accentFaint};
}
} // namespace

void ForgePanel::applyThemeMaterials (const OrluneUI::ThemeMaterials& newMaterials)
{
    materials = newMaterials;
    forgeMaterial = dedavMaterialFor (materials);
    // JUCE doesn't paint what lies behind an opaque component, so the panel may claim to be opaque
    // only when its background has full alpha.
    setOpaque (forgeMaterial.shell.background.isOpaque());
    forgeLookAndFeel->applyForgeMaterial (forgeMaterial);
    // Must come after applyForgeMaterial, so that children reacting to the change find the new
    // colours in the look-and-feel.
    sendLookAndFeelChange();
    // Two separate tones: light is that of the forge material now in use, themedShell that of the
    // theme's shell material. They need not agree.
    const auto light = forgeMaterial.shell.tone == 1;
    const auto themedShell = materials.shell.tone == 1;
    const auto accents = visualizerAccents (materials.oscillatorVisuals);
    const auto& surface = materials.fxDisplays.padSurface;

    if (xyPad != nullptr)
    {
        xyPad->setCornerColours (forgeMaterial.corners[0].colour, forgeMaterial.corners[1].colour,
                                 forgeMaterial.corners[2].colour, forgeMaterial.corners[3].colour);
        XY_PadComponent::PadStyle style;
        style.backgroundStart = surface.surfaceTop;
        style.backgroundEnd = surface.surfaceBottom;
        style.outline = surface.rim;
        style.topHighlight = surface.rimFaint;
        style.crosshair = surface.railHazeMid;
        style.flash = light ? towardsWhite (materials.oscillatorVisuals.pairAccent, 0.862069) : juce::Colour (0xffff8c00u);
        style.puckFactorA = surface.lineWidth;
        style.puckFactorB = surface.glowWidth;
        style.styled = true;
        xyPad->getPuck().setDisplayPalette (materials.display, accents, themedShell);
        xyPad->setPadStyle (style);
    }

    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        auto* preview = parentPreviews[corner].get();
        if (preview == nullptr)
            continue;
        preview->setDisplayPalette (materials.display, accents, themedShell);
        const auto primary = forgeMaterial.corners[corner].colour;
        const auto secondary = forgeMaterial.corners[corner].displayColour;
        if (light)
        {
            // The corner colours are darkened first and saturated afterwards. The resulting pair
            // serves both calls below, with slightly higher alphas for the lines of the default
            // appearance (250 and 219) than for the theme colours (245 and 209).
            const auto p = darkenedByAThird (primary).withMultipliedSaturation (1.72f);
            const auto s = darkenedByAThird (secondary).withMultipliedSaturation (1.72f);
            preview->setThemeColours (p.withAlpha ((juce::uint8)0xf5), s.withAlpha ((juce::uint8)0xd1));
            MandalaVisualizer::ThemeDefaultAppearance appearance;
            appearance.primaryLine = p.withAlpha ((juce::uint8)0xfa);
            appearance.secondaryLine = s.withAlpha ((juce::uint8)0xdb);
            // The glow lies 35% of the way from the pad's glow to the shell's shadow, which puts
            // its alpha, between 76 and 61, at about 71.
            appearance.glow = surface.glow.withAlpha ((juce::uint8)0x4c)
                                  .interpolatedWith (forgeMaterial.shell.shadow.withAlpha ((juce::uint8)0x3d), 0.35f);
            appearance.lineAlpha = surface.lineWidth * 1.42f;
            appearance.lineWidth = 1.72f;
            appearance.glowAlpha = surface.glowWidth * 0.44f;
            appearance.fillAlpha = 0.56f;
            appearance.intensity = 1.0f;
            preview->setThemeDefaultAppearance (appearance);
        }
        else
        {
            preview->setThemeColours (primary, secondary);
            // A default appearance left over from a light material would outlive the switch to a
            // dark one, so it is dropped here. When none is held there is nothing to clear and no
            // repaint is needed.
            if (preview->hasThemeDefault)
            {
                preview->themeDefault = {};
                preview->hasThemeDefault = false;
                preview->repaint();
            }
        }
    }

    if (visualizerSlot != nullptr)
    {
        visualizerSlot->atlasView.applyThemeMaterials (materials);
        const auto accent = materials.oscillatorVisuals.pairAccent;
        // In a light material the glyph is a paler form of the accent that fills the switch; in a
        // dark one all three parts share one fixed colour and differ only by the alphas the switch
        // paints with.
        if (light)
            visualizerSlot->setSwitchColours (towardsWhite (accent, 0.8474576), accent, forgeMaterial.accentText);
        else
            visualizerSlot->setSwitchColours (juce::Colour (0xffbee6ffu), juce::Colour (0xffbee6ffu),
                                              juce::Colour (0xffbee6ffu));
        visualizerSlot->repaint();
    }
    if (zDomainRail != nullptr)
        zDomainRail->setMaterial (forgeMaterial);

    // Both button states get the same fill; only the text colour may differ between off and on.
    resetButton.setColour (juce::TextButton::buttonColourId, forgeMaterial.utilityFill);
    resetButton.setColour (juce::TextButton::buttonOnColourId, forgeMaterial.utilityFill);
    resetButton.setColour (juce::TextButton::textColourOffId, forgeMaterial.utilityText);
    resetButton.setColour (juce::TextButton::textColourOnId, forgeMaterial.utilityTextOn);
    refreshForgeControlPolicyColours();
    updateSendStatusUI();
    resetButton.repaint();
    repaint();
}
