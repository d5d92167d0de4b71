/*
 * Fills one complete colour record for a theme, in layers over the default dark look. Either a
 * hand-tuned set or the palette derivation writes first; the floors then overwrite their fields of
 * the macro and brand records, except in the light theme. A field that no layer writes keeps its
 * default: the derivation, for one, leaves arpCore and orluneEQ alone. Order matters inside the
 * derivation too, since later records copy finished earlier ones. Colour literals are ARGB, alpha
 * byte first.
 */
#include "ui/foundation/theme/ThemeMaterialBuilder.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/theme/HandTunedMaterialSets.h"

namespace
{
using juce::Colour;
using OrluneUI::blackWithAlpha;
using OrluneUI::whiteWithAlpha;
using OrluneUI::withAlphaByte;

// The default display blue; the derived screens and traces keep it whatever the palette.
constexpr juce::uint32 kDisplayBlue = 0xFF20A0E0u;

// The sampler's dark column: its defaults with the two backdrop colours swapped back.
void applySamplerDarkColumn (OrluneUI::SamplerMaterial& sampler)
{
    sampler.lightBackdropTop = Colour (0xFF010204u);
    sampler.lightBackdropBottom = Colour (0xFF03060Au);
}

// Every theme without a hand-tuned set: the palette through fixed rules, in member order.
void deriveFromPalette (OrluneUI::ThemeMaterials& m, const Theme& t)
{
    // Built first because forge and livingMatrix copy it further down; built later, it would leave
    // them with the default shell.
    m.shell = buildShellPalette (t);

    auto& menu = m.menu;
    menu.background = t.background;
    menu.title = Colour (0xF2F5F7FAu);
    menu.titleDim = Colour (0xC7B4B9C4u);
    // A fixed steel-blue popup highlight, whatever the accent.
    menu.menuAccent = Colour (0xFF145077u);
    menu.surface = t.controlSurface;
    menu.popupBackground = Colour (0xFF111317u);
    menu.popupHighlight = Colour (0xFF145077u);
    menu.popupText = Colour (0xFFD3D3D3u);
    menu.popupHighlightedText = juce::Colours::white;
    menu.separator = whiteWithAlpha (0x1A);
    menu.accentText = withAlphaByte (t.accent, 0xD9);
    menu.accent = t.accent;

    auto& control = m.control;
    control.body = t.controlSurface;
    control.rim = t.outline;
    control.shadow = blackWithAlpha (0x59);
    control.indicator = t.thumb;
    control.valueText = t.text;
    // Two dimmer steps of the value text, about 65 and 42 percent opaque; valueText itself keeps
    // whatever alpha the palette gave it.
    control.valueTextDim = withAlphaByte (t.text, 0xA6);
    control.valueTextFaint = withAlphaByte (t.text, 0x6B);
    control.valueBox = t.inset;
    control.valueBoxOutline = withAlphaByte (t.outline, 0x59);
    control.track = t.controlSurface;
    control.trackFill = withAlphaByte (t.accent, 0x38);
    control.accent = t.accent;

    m.display = buildDisplayScreenPalette (t);
    // Copied once display is complete, so both screens are identical in a derived theme.
    m.displayAlt = m.display;

    // The other filter fields keep their defaults, among them the three semantic hues, so what a
    // hue says about a control does not shift with the palette.
    auto& filter = m.filterCore;
    filter.accentGlow = withAlphaByte (t.accent, 0x8C);
    // Alpha 00 over the accent's own RGB, not transparent black, so a blend towards it can stay in
    // the accent's hue.
    filter.accentClear = withAlphaByte (t.accent, 0x00);
    filter.panelRaised = Colour (0xFF2D3D4Du);
    filter.panelDeep = Colour (0xFF071829u);
    filter.displayTint = Colour (0x3820A0E0u);
    filter.faintLine = Colour (0x05FFFFFFu);

    auto& visuals = m.oscillatorVisuals;
    visuals.accent = t.accent;
    visuals.displayAccent = withAlphaByte (t.displayAccent, 0xFF);
    visuals.mutedText = t.textMuted;
    visuals.faintText = t.textFaint;
    visuals.outline = t.outline;
    visuals.shadow = blackWithAlpha (0x66);
    visuals.accentDim = t.secondaryAccentDim;
    visuals.accentFaint = t.secondaryAccentFaint;
    // The analog and atlas pairs hold the same fixed blue and orange in opposite order and ignore
    // the palette; the forge and sample pairs lead with the accent.
    visuals.analogTrace = Colour (0xFF1CA3F7u);
    visuals.analogTraceAlt = Colour (0xFFFF8C00u);
    visuals.atlasTrace = Colour (0xFFFF8C00u);
    visuals.atlasTraceAlt = Colour (0xFF1CA3F7u);
    visuals.forgeTrace = t.accent;
    visuals.forgeTraceAlt = withAlphaByte (t.displayAccent, 0xFF);
    visuals.sampleTrace = t.accent;
    visuals.sampleTraceAlt = Colour (kDisplayBlue);
    visuals.auxTrace = Colour (kDisplayBlue);
    visuals.auxTraceAlt = Colour (0xFFFF8C00u);
    visuals.pairAccent = Colour (0xFF1CA3F7u);
    visuals.pairTint = withAlphaByte (t.accentLight, 0xFF);

    auto& forge = m.forge;
    // Copies by value: the three sources must be finished by now, and a later change to any of
    // them would not reach the forge record.
    forge.shell = m.shell;
    forge.control = m.control;
    forge.display = m.display;
    forge.accent = t.accent;
    forge.accentGlow = withAlphaByte (t.accent, 0x47);
    forge.displayBlue = Colour (kDisplayBlue);
    forge.accentHaze = withAlphaByte (t.accent, 0x2E);
    forge.accentText = t.text;
    // The array order decides which corner gets which signal colour: corner 0 is blue, corner 3
    // magenta.
    const Colour cornerColours[4] = {t.signalBlue, t.signalGreen, t.signalAmber, t.signalMagenta};
    for (int corner = 0; corner < 4; ++corner)
    {
        const auto colour = cornerColours[corner];
        // Positional, in the member order of ForgeCornerMaterial. All eight values are colours, so
        // two swapped entries would still compile. Only the colour, the rim (alpha 80) and the
        // glow (alpha 47) differ between corners.
        forge.corners[corner] = {colour,
                                 withAlphaByte (t.displayAccent, 0xFF),
                                 t.textMuted,
                                 t.textFaint,
                                 withAlphaByte (colour, 0x80),
                                 blackWithAlpha (0x66),
                                 withAlphaByte (colour, 0x47),
                                 t.secondaryAccentFaint};
    }

    auto& matrix = m.livingMatrix;
    matrix.shell = m.shell;
    matrix.background = t.background;
    matrix.accentHaze = withAlphaByte (t.accent, 0x0F);
    matrix.accentGlow = withAlphaByte (t.accent, 0x4C);
    // darker divides each channel by one plus the amount and drops the fraction: background 12141A
    // at 0.7 gives 0A0B0F, the default of this field.
    matrix.backgroundDeep = t.background.darker (0.7f);
    // brighter leaves 1/1.35 of each channel's distance to white, which is a big step on a dark
    // colour: 12141A becomes 4F5055.
    matrix.backgroundLift = withAlphaByte (t.background.brighter (0.35f), 0xD9);
    matrix.textStrong = withAlphaByte (t.text, 0xE6);
    matrix.hexFace = t.controlSurface;
    matrix.accentTrack = withAlphaByte (t.accent, 0x38);
    matrix.text = t.text;
    matrix.sourceBarBackground = t.background;
    // Fixed neutrals equal to the defaults. The remaining synapse colours are not written, so
    // route rows look alike in every derived theme.
    matrix.synapseBackground = Colour (0xFF131416u);
    matrix.synapseHeaderTop = Colour (0xFF1E1F21u);
    matrix.synapseHeaderBottom = Colour (0xFF111214u);
    matrix.linkGlow = withAlphaByte (t.accent, 0x40);

    // Sets fields 0 to 9 and the last one. The nineteen between them are left to
    // applyMacroReactorFloors, which also runs after a hand-tuned dark set.
    auto& macro = m.macroReactor;
    macro.background = t.background;
    macro.accentRim = withAlphaByte (t.accent, 0x80);
    macro.hairline = whiteWithAlpha (0x0F);
    macro.orbBody = t.controlSurface;
    macro.orbRing = withAlphaByte (t.accent, 0x80);
    macro.orbAccent = t.accent;
    macro.orbGlow = withAlphaByte (t.accent, 0x8C);
    macro.orbValue = t.accent;
    macro.accent = t.accent;
    macro.label = t.text;
    macro.backgroundAlt = t.background;

    auto& fxControl = m.fxControl;
    fxControl.outline = withAlphaByte (t.accent, 0x80);
    fxControl.text = t.text;
    fxControl.surface = t.background.brighter (0.04f);
    fxControl.selectedFill = t.accent;
    fxControl.accent = t.accent;

    auto& fx = m.fxDisplays;
    // On a dark background the smaller amount makes the larger step: a red of 18 rises to 24 with
    // 0.03 but falls only to 16 with 0.06.
    fx.padSurface.surfaceTop = t.background.brighter (0.03f);
    fx.padSurface.surfaceBottom = t.background.darker (0.06f);
    fx.padSurface.railHaze = withAlphaByte (t.outline, 0x29);
    fx.padSurface.railHazeFaint = withAlphaByte (t.outline, 0x12);
    fx.padSurface.railHazeMid = withAlphaByte (t.outline, 0x24);
    // Positional again, in the member order of FxDisplayControlGroup; the accent comes twice, as
    // accent and as indicator.
    fx.controls = {t.inset,
                   t.inset.brighter (0.08f),
                   withAlphaByte (t.outline, 0x59),
                   t.accent,
                   t.text,
                   withAlphaByte (t.text, 0x8C),
                   t.accent};
    // Only the fill follows the palette; the shadow and the four amounts stay at their defaults.
    for (auto& block : fx.blocks)
        block.background = t.background;

    applySamplerDarkColumn (fx.sampler);
    // Fixed colours, not a copy of m.display, so the sample editor looks the same in every derived
    // theme.
    auto& screen = fx.sampler.screen;
    screen.screen = Colour (0xFF020507u);
    screen.screenTintTop = Colour (0xFF071018u);
    screen.screenTintBottom = Colour (0xFF010204u);
    screen.gridMajor = Colour (0x1FFFFFFFu);
    screen.gridMinor = Colour (0x0DFFFFFFu);
    screen.trace = Colour (0xFF23B8E3u);
    // Needed here because the sampler has a screen record of its own, whose default for this field
    // is the magenta placeholder.
    screen.secondTrace = Colour (0xFFD16D14u);
    screen.marker = Colour (0xFF4DD0F4u);

    auto& brand = m.brand;
    brand.railBody = t.controlSurface;
    brand.railBackground = t.background;
    brand.mark = t.accent;
    brand.markAccent = t.accent;
    brand.accentGlow = withAlphaByte (t.accent, 0x40);
    brand.text = t.text;
    brand.accentHaze = withAlphaByte (t.accent, 0x2E);
    brand.accent = t.accent;
    brand.background = t.background;
    // Has to be set before applyBrandRailFloors runs, which takes the rail tint from it.
    brand.label = t.text;
}
} // namespace

// Writes all fourteen slots, so no default shows through. Text and highlights are white at fixed
// alphas and do not come from t.text, so they need a dark background; tone is 0 for any palette
// passed in.
OrluneUI::ShellPalette buildShellPalette (const Theme& t)
{
    OrluneUI::ShellPalette shell;
    shell.background = t.background;
    shell.surface = t.panel;
    shell.surfaceRaised = t.panel.brighter (0.04f);
    shell.surfaceSunken = t.background.darker (0.12f);
    shell.border = whiteWithAlpha (0x1A);
    shell.accentRail = t.outline;
    shell.textPrimary = whiteWithAlpha (0xDB);
    shell.textSecondary = whiteWithAlpha (0x85);
    shell.voidColour = Colour (0xFF050607u);
    shell.highlightStrong = whiteWithAlpha (0x24);
    shell.highlight = whiteWithAlpha (0x1A);
    shell.highlightFaint = whiteWithAlpha (0x12);
    shell.shadow = blackWithAlpha (0x70);
    shell.tone = 0;
    return shell;
}

// Also writes every slot. The frame, grid and label follow the palette, the markers follow its
// display accent, and the traces keep the fixed display blue.
OrluneUI::DisplayScreenPalette buildDisplayScreenPalette (const Theme& t)
{
    OrluneUI::DisplayScreenPalette display;
    display.mode = 0;
    display.bezel = t.panel;
    display.screenDeep = t.background.darker (0.18f);
    display.screenRim = withAlphaByte (t.outline, 0x73);
    display.glassEdge = whiteWithAlpha (0x1A);
    display.screen = t.background.darker (0.3f);
    display.screenTintTop = Colour (0xFF081B2Eu);
    display.screenTintBottom = Colour (0xFF06111Du);
    display.gridMajor = withAlphaByte (t.outline, 0x29);
    display.gridMinor = withAlphaByte (t.outline, 0x14);
    // One blue at three strengths: glow about 30 percent opaque, haze 5 and fill 25.
    display.traceGlow = withAlphaByte (Colour (kDisplayBlue), 0x4C);
    display.traceHaze = withAlphaByte (Colour (kDisplayBlue), 0x0D);
    display.traceFill = withAlphaByte (Colour (kDisplayBlue), 0x40);
    display.trace = Colour (kDisplayBlue);
    // Replaces the magenta placeholder with a lighter blue: 20A0E0 becomes 59B8E8.
    display.secondTrace = Colour (kDisplayBlue).brighter (0.35f);
    display.marker = withAlphaByte (t.displayAccent, 0xFF);
    display.markerHaze = withAlphaByte (t.displayAccent, 0x1F);
    display.markerFill = withAlphaByte (t.displayAccent, 0x33);
    display.shadow = blackWithAlpha (0x66);
    display.highlight = juce::Colours::white;
    display.label = t.text;
    return display;
}

// Overwrites whatever a hand-tuned dark set put in these fields, so the palette of such a row
// still counts and has to suit its set.
void applyMacroReactorFloors (OrluneUI::MacroReactorMaterial& m, const Theme& t)
{
    m.captionText = whiteWithAlpha (0xB2);
    m.captionRule = whiteWithAlpha (0x12);
    m.glyphIdle = whiteWithAlpha (0x80);
    m.glyphHover = whiteWithAlpha (0xE6);
    m.hudText = juce::Colours::white;
    m.bayBackground = withAlphaByte (t.background, 0xFA);
    m.bayBorder = withAlphaByte (t.outline, 0x4C);
    m.hexCellStroke = withAlphaByte (t.background.darker (0.5f), 0x80);
    m.hexCellHighlight = withAlphaByte (t.text, 0x08);
    // headerText below is fitted to this same panel colour. Change one without the other and the
    // contrast is measured against the wrong surface.
    m.headerFill = t.panel;
    m.headerRule = blackWithAlpha (0x80);
    m.headerRuleHighlight = withAlphaByte (t.text, 0x0D);
    // The title and the macro names on the bay: the palette's text at the rule's alpha where that
    // reads at the pixels it draws (in a theme whose text is its accent it does not), else stronger.
    m.headerText = OrluneUI::inkReaching (withAlphaByte (t.text, 0xCC), t.panel, OrluneUI::inkContrastFor (12.0f, true));
    m.ringTrack = t.background.darker (0.8f);
    m.orbOutline = withAlphaByte (t.outline, 0x33);
    m.discOutline = withAlphaByte (t.outline, 0x1A);
    // The same expression is the ground that labelText is fitted to below, so the two must change
    // together. Background 12141A gives 0C0D11.
    m.badgeFill = t.background.darker (0.5f);
    m.badgeOutline = withAlphaByte (t.text, 0x1A);
    // The macro names: 0x99 left them under 4.5:1 in the warm themes.
    m.labelText = OrluneUI::inkReaching (withAlphaByte (t.text, 0xD9), t.background.darker (0.5f),
                                         OrluneUI::inkContrastFor (11.0f, true));
}

// Reads m.label as well as writing, so the label must be final before the call. The first six
// fields are black or white at fixed alphas and ignore the palette.
void applyBrandRailFloors (OrluneUI::BrandIdentityMaterial& m, const Theme& t)
{
    m.brandFrame = blackWithAlpha (0x59);
    m.brandRule = whiteWithAlpha (0x12);
    m.brandLabel = whiteWithAlpha (0x80);
    m.brandLabelHover = whiteWithAlpha (0xE6);
    m.brandGlyph = whiteWithAlpha (0x26);
    m.brandGlyphHover = whiteWithAlpha (0x80);

    // The default palette keeps a cool grey wordmark; every other palette takes its label.
    const bool defaultPalette = t.background == Colour (0xFF12141Au) && t.accent == Colour (0xFFD86A00u);
    // Both colours must match exactly: a theme that shares the default background but has another
    // accent takes its label. Either way the tint is 80 percent opaque (CC).
    m.railTint = withAlphaByte (defaultPalette ? Colour (0xFFA0A8B0u) : m.label, 0xCC);
}

OrluneUI::ThemeMaterials buildMaterialsForDescriptor (const ThemeDescriptor& descriptor)
{
    using OrluneUI::MaterialSets::DarkSet;

    OrluneUI::ThemeMaterials materials;
    const auto& key = descriptor.key;

    if (key == "orlune.paper_lantern")
    {
        // Returns before the floors, whose white text and rules are meant for dark surfaces and
        // would replace the light set's own values.
        OrluneUI::MaterialSets::applyLightSet (materials);
        return materials;
    }

    // A key that matches nothing here raises no error and falls through to the derivation.
    // findThemeByKey ignores case and outer spaces but this chain does not, so a row keyed
    // "Orlune.Plum_Shadow" would be found there and still be derived here.
    if (key == "orlune.glacier_drift")
        OrluneUI::MaterialSets::applyDarkSet (materials, DarkSet::glacierDrift);
    else if (key == "orlune.midnight_signal")
        OrluneUI::MaterialSets::applyDarkSet (materials, DarkSet::midnightSignal);
    else if (key == "orlune.plum_shadow")
        OrluneUI::MaterialSets::applyDarkSet (materials, DarkSet::plumShadow);
    else if (key == "orlune.foundry_steel")
        OrluneUI::MaterialSets::applyDarkSet (materials, DarkSet::foundrySteel);
    else
        deriveFromPalette (materials, descriptor.theme);

    // Both floors must follow the branch above, or a set's own values would win and the rail tint
    // would come from the default label. They touch separate records, so their order between
    // themselves is free.
    applyMacroReactorFloors (materials.macroReactor, descriptor.theme);
    applyBrandRailFloors (materials.brand, descriptor.theme);
    return materials;
}
