/*
 * Turns a set of theme materials into an RDLocalPalette. resolveRDThemeMaterials finds the
 * materials for a component, from the nearest CustomLookAndFeel up its parents or else from the
 * first registered theme, and makeRDLocalPalette maps them to colours. A light theme has its
 * palette derived from the materials, while any other gets one fixed dark palette that reads none
 * of them. The result is a plain copy of colours, so it has to be made again when the materials
 * change. setRDButtonColours stands apart and puts one fill and one text colour on a button.
 */
#include "ui/mutation/RDLocalPalette.h"

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/lookandfeel/PopupMenuPainting.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"

namespace
{
// Replaces the colour's own alpha rather than scaling it. The range is 0 to 255, so 0x52 is
// 82/255, about 32 %.
juce::Colour alpha (juce::Colour c, int a) noexcept
{
    return c.withAlpha ((juce::uint8)a);
}

// s moved 17/256 of the way towards t per channel (arithmetic shift, wrapped to 8 bits).
juce::Colour mixTowards17 (juce::Colour s, juce::Colour t) noexcept
{
    // From 100 towards 200 the step is 1700 >> 8 = 6, giving 106. From 200 towards 100 it is -1700
    // >> 8 = -7, giving 193, because the shift rounds down; a plain division would give 194.
    const auto channel = [] (int a, int b) { return (juce::uint8)((a + ((b - a) * 17 >> 8)) & 0xff); };
    return juce::Colour (channel (s.getRed(), t.getRed()), channel (s.getGreen(), t.getGreen()),
                         channel (s.getBlue(), t.getBlue()), s.getAlpha());
}

// Takes no materials, so themes that are not light share these exact colours, whatever their own
// accents are.
RDLocalPalette darkPalette() noexcept
{
    const juce::Colour white (0xffffffffu), black (0xff000000u), orange (0xffde7a00u), text (0xffe0e6eeu);
    RDLocalPalette p;
    p.pageGradientTop = juce::Colour (0xff080b10u);
    p.pageBackground = juce::Colour (0xff030507u);
    p.pageGridLine = alpha (white, 0x06);
    p.laneGradientTop = juce::Colour (0xff11151au);
    p.laneGradientBottom = juce::Colour (0xff070b0fu);
    p.laneOutline = alpha (white, 0x0f);
    p.laneShadow = alpha (black, 0x52);
    // Both ends of the gradient are equal, so the display is a flat fill here, unlike in the light
    // palette.
    p.displayGradientTop = juce::Colour (0xff06080bu);
    p.displayGradientBottom = juce::Colour (0xff06080bu);
    p.displayOutline = alpha (black, 0xbf);
    p.controlStripFill = juce::Colour (0xff0a0e13u);
    p.controlStripOutline = alpha (black, 0xb8);
    p.controlStripDivider = alpha (white, 0x0b);
    p.laneTitleText = text;
    p.captionText = juce::Colour (0xff919ba6u);
    p.secondaryText = juce::Colour (0xff8a949fu);
    p.buttonOff = juce::Colour (0xff0b0f14u);
    p.buttonOn = juce::Colour (0xff161009u);
    p.buttonPulse = juce::Colour (0xff30200au);
    p.buttonDormant = juce::Colour (0xff090b0du);
    p.buttonTextOff = juce::Colour (0xff8c96a0u);
    p.buttonTextOn = orange;
    p.actionButton = juce::Colour (0xff161009u);
    p.actionButtonText = orange;
    p.buttonTextDormant = juce::Colour (0xff4b535cu);
    p.zozActiveText = juce::Colour (0xff70d7ffu);
    p.comboBackground = juce::Colour (0xff090c11u);
    p.comboOutline = alpha (white, 0x0d);
    p.comboDivider = alpha (orange, 0x52);
    p.comboText = juce::Colour (0xffd3d9e0u);
    p.comboArrow = orange;
    p.comboArrowZone = alpha (black, 0x38);
    p.menuBackground = juce::Colour (0xff111317u);
    p.menuText = text;
    // Derived from the normal row text, so a change to that colour carries over to inactive rows.
    p.menuTextInactive = OrluneUI::inactiveRowInk (text);
    // The alpha is written into the literal: 0x33 is 51/255, a 20 % tint over the menu background.
    p.menuHighlight = juce::Colour (0x33ff8c00u);
    p.menuHighlightText = text;
    p.menuOutline = alpha (white, 0x1a);
    p.menuAccent = orange;
    p.knobTrack = alpha (black, 0x94);
    p.knobValue = orange;
    p.knobHalo = alpha (black, 0xb2);
    p.knobFaceTop = juce::Colour (0xff161c24u);
    p.knobFaceBottom = juce::Colour (0xff090d12u);
    p.knobRim = alpha (white, 0x0a);
    p.knobInnerRing = alpha (black, 0xa8);
    p.knobPointer = juce::Colour (0xffff9c1au);
    return p;
}

RDLocalPalette lightPalette (const OrluneUI::ThemeMaterials& m) noexcept
{
    // The forge shell and control are used when that shell is light, otherwise the general pair.
    // Both come from the same side, so texts and tracks match the surfaces under them.
    const bool forgeLight = m.forge.shell.tone == 1;
    const auto& shell = forgeLight ? m.forge.shell : m.shell;
    const auto& control = forgeLight ? m.forge.control : m.control;
    // The shell's outline, divider and well are its strong highlight, border and void colour;
    // the control's caption, secondary and button fills are its dimmer value texts and tracks.
    const auto outline = shell.highlightStrong;
    const auto& forge = m.forge;
    RDLocalPalette p;
    p.pageGradientTop = shell.background;
    p.pageBackground = shell.surface;
    p.pageGridLine = alpha (outline, 0x0e);
    p.laneGradientTop = shell.surfaceRaised;
    p.laneGradientBottom = shell.surface;
    p.laneOutline = alpha (outline, 0xd9);
    p.laneShadow = alpha (shell.shadow, 0x38);
    p.displayGradientTop = m.display.bezel;
    p.displayGradientBottom = m.display.screenDeep;
    p.displayOutline = alpha (outline, 0x8c);
    p.controlStripFill = shell.surface;
    p.controlStripOutline = alpha (outline, 0x9e);
    p.controlStripDivider = alpha (shell.border, 0x29);
    p.laneTitleText = control.valueText;
    p.captionText = control.valueTextDim;
    p.secondaryText = control.valueTextFaint;
    p.buttonOff = control.track;
    p.buttonOn = control.trackFill;
    // The raised surface takes a small step towards the accent, 17/256 or about 7 %, and only then
    // gets its alpha of 0xd6; the blend itself keeps the surface's alpha.
    p.buttonPulse = alpha (mixTowards17 (shell.surfaceRaised, control.accent), 0xd6);
    p.buttonDormant = alpha (shell.surfaceSunken, 0xc7);
    p.buttonTextOff = control.valueTextDim;
    p.buttonTextOn = control.accent;
    p.actionButton = forge.buttonBackground;
    p.actionButtonText = forge.buttonTextOff;
    p.buttonTextDormant = alpha (control.valueTextFaint, 0x8a);
    p.zozActiveText = m.fxDisplays.signalBlueEcho;
    // The combo and action button colours come from the forge record even when the shell and
    // control above are the general ones.
    p.comboBackground = forge.comboBackground;
    p.comboOutline = forge.comboOutline;
    p.comboDivider = alpha (forge.comboOutline, 0x94);
    p.comboText = forge.comboText;
    p.comboArrow = forge.comboArrow;
    p.comboArrowZone = alpha (shell.voidColour, 0xb2);
    p.menuBackground = m.menu.popupBackground;
    p.menuText = m.menu.popupText;
    p.menuTextInactive = OrluneUI::inactiveRowInk (m.menu.popupText);
    p.menuHighlight = m.menu.popupHighlight;
    p.menuHighlightText = m.menu.popupHighlightedText;
    p.menuOutline = m.menu.separator;
    p.menuAccent = m.menu.accent;
    p.knobTrack = control.shadow;
    p.knobValue = control.indicator;
    p.knobHalo = alpha (shell.shadow, 0x47);
    // The face gradient is made from the one body colour, slightly lighter at the top and darker
    // at the bottom, so it follows the theme without fields of its own.
    p.knobFaceTop = control.body.brighter (0.06f);
    p.knobFaceBottom = control.body.darker (0.04f);
    p.knobRim = control.rim;
    p.knobInnerRing = alpha (outline, 0x57);
    p.knobPointer = control.accent;
    return p;
}

const OrluneUI::ThemeMaterials& rdFallbackThemeMaterials()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. front() needs a registry with at least one theme.
    static const OrluneUI::ThemeMaterials materials = buildMaterialsForDescriptor (registry().front());
    return materials;
}
} // namespace

// The on and off states get the same colours, so toggling the button does not change its look; a
// caller that wants a different look for a state has to call this again.
void setRDButtonColours (juce::TextButton& button, juce::Colour fill, juce::Colour text)
{
    button.setColour (juce::TextButton::buttonColourId, fill);
    button.setColour (juce::TextButton::buttonOnColourId, fill);
    button.setColour (juce::TextButton::textColourOffId, text);
    button.setColour (juce::TextButton::textColourOnId, text);
}

bool isRDLightTheme (const OrluneUI::ThemeMaterials& m) noexcept
{
    // Either shell being light is enough. lightPalette relies on this: when the forge shell is not
    // light, the general shell it falls back to must be.
    return m.forge.shell.tone == 1 || m.shell.tone == 1;
}

RDLocalPalette makeRDLocalPalette (const OrluneUI::ThemeMaterials& m) noexcept
{
    return isRDLightTheme (m) ? lightPalette (m) : darkPalette();
}

const OrluneUI::ThemeMaterials& resolveRDThemeMaterials (const juce::Component& component)
{
    // getLookAndFeel already returns an inherited look, but a nearer one of another class would
    // hide the themed one. Stepping through the parents gets past it to the next
    // CustomLookAndFeel.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&c->getLookAndFeel()))
            return themed->materials;
    return rdFallbackThemeMaterials();
}
