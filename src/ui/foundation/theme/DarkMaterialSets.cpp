/*
 * Fills a theme's materials from one of four fixed tables of colours. applyDarkSet picks the table
 * through inkOf and writes its colours section by section, some as they stand, others through the
 * alpha helpers or a step brighter or darker, while screenOf builds the two display palettes. The
 * forge and matrix sections take over whole sections written earlier, so the order of the blocks
 * matters. Fields that are not assigned keep what the caller's object held.
 */
#include "ui/foundation/theme/HandTunedMaterialSets.h"

#include "ui/foundation/colour/ColourAlpha.h"

namespace OrluneUI::MaterialSets
{
namespace
{
using juce::Colour;

// The literal colours of one hand-tuned dark set. The set keeps the structure of the
// palette derivation, but every colour comes from these values, never from a palette, so a
// row with this key looks the same whatever palette it carries.
struct DarkInk
{
    // Each value is 0xAARRGGBB, as juce::Colour's constructor reads it: 0x8038C7E6 is 38C7E6 at
    // alpha 128 of 255, about half. The tables name their fields, which C++ requires in the order
    // declared here, and a field left out would become zero, a fully transparent black.
    juce::uint32 background, surface, surfaceRaised, surfaceSunken, border, accentRail;
    juce::uint32 menuTitle, menuAccent, popupBackground, popupHighlight, popupText, popupHighlightedText;
    // indicator and controlAccent differ in two sets: midnightSignal has a cyan indicator (55D2FF)
    // beside an orange accent (D97A28), foundrySteel a teal one beside copper. In the other two
    // they are equal, so a place that takes the wrong one still looks right there.
    juce::uint32 controlBody, controlRim, indicator, valueText, valueBox, trackFill, controlAccent;
    // Only plumShadow gives the glow and the value another hue than orbAccent: amber E6B45C with
    // violet B36BE0.
    juce::uint32 orbAccent, orbGlow, orbValue;
    juce::uint32 screenTintTop, screenTintBottom, trace, secondTrace, marker;
    // Equal to secondTrace except in foundrySteel, where this is teal 3EE0A8 and secondTrace is
    // copper B87333.
    juce::uint32 secondHue;  // the theme's second hue: hazes, alternate traces
    juce::uint32 corners[4]; // the Dedav's four corner recipes
};

// Cyan ice on blue-grey slate.
constexpr DarkInk kGlacierDrift{
    .background = 0xFF0E141A,
    .surface = 0xFF161F28,
    .surfaceRaised = 0xFF1E2A36,
    .surfaceSunken = 0xFF0A0F14,
    .border = 0x1AFFFFFF,
    .accentRail = 0x8038C7E6,
    .menuTitle = 0xFF38C7E6,
    .menuAccent = 0xFF38C7E6,
    .popupBackground = 0xFF1A2530,
    .popupHighlight = 0x2E38C7E6,
    .popupText = 0xFFEAF2F6,
    .popupHighlightedText = 0xFF38C7E6,
    .controlBody = 0xFF1E2A36,
    .controlRim = 0x5938C7E6,
    .indicator = 0xFF38C7E6,
    .valueText = 0xFFEAF2F6,
    .valueBox = 0xFF0A0F14,
    .trackFill = 0x2E38C7E6,
    .controlAccent = 0xFF38C7E6,
    .orbAccent = 0xFF38C7E6,
    .orbGlow = 0x8C38C7E6,
    .orbValue = 0xFF38C7E6,
    .screenTintTop = 0xFF0A1E2C,
    .screenTintBottom = 0xFF06121C,
    .trace = 0xFF38C7E6,
    .secondTrace = 0xFF7FE3F5,
    .marker = 0xFF8AB0C8,
    .secondHue = 0xFF7FE3F5,
    .corners = {0xFF38C7E6, 0xFF7FE3F5, 0xFF8AB0C8, 0xFFE07A9A},
};

// Cyan signal and warm orange on a near-black navy.
constexpr DarkInk kMidnightSignal{
    .background = 0xFF05090E,
    .surface = 0xFF0B1320,
    .surfaceRaised = 0xFF132033,
    .surfaceSunken = 0xFF02060B,
    .border = 0x14FFFFFF,
    .accentRail = 0x66325A7D,
    .menuTitle = 0xFFEAF1F7,
    .menuAccent = 0xFF55D2FF,
    .popupBackground = 0xFF101928,
    .popupHighlight = 0x30D97A28,
    .popupText = 0xFFEAF1F7,
    .popupHighlightedText = 0xFFFFF2E3,
    .controlBody = 0xFF131F30,
    .controlRim = 0x59325A7D,
    .indicator = 0xFF55D2FF,
    .valueText = 0xFFEAF1F7,
    .valueBox = 0xFF02060B,
    .trackFill = 0x42D97A28,
    .controlAccent = 0xFFD97A28,
    .orbAccent = 0xFF55D2FF,
    .orbGlow = 0x8C55D2FF,
    .orbValue = 0xFF55D2FF,
    .screenTintTop = 0xFF06162A,
    .screenTintBottom = 0xFF030C18,
    .trace = 0xFF55D2FF,
    .secondTrace = 0xFFD97A28,
    .marker = 0xFFC3F3FF,
    .secondHue = 0xFFD97A28,
    .corners = {0xFF55D2FF, 0xFFD97A28, 0xFFC3F3FF, 0xFFF0A249},
};

// Violet with an amber-yellow second hue on plum black.
constexpr DarkInk kPlumShadow{
    .background = 0xFF15101D,
    .surface = 0xFF1E1729,
    .surfaceRaised = 0xFF281E36,
    .surfaceSunken = 0xFF0F0B16,
    .border = 0x1AFFFFFF,
    .accentRail = 0x80B36BE0,
    .menuTitle = 0xFFB36BE0,
    .menuAccent = 0xFFB36BE0,
    .popupBackground = 0xFF241B33,
    .popupHighlight = 0x2EB36BE0,
    .popupText = 0xFFF0EAF6,
    .popupHighlightedText = 0xFFB36BE0,
    .controlBody = 0xFF281E36,
    .controlRim = 0x59B36BE0,
    .indicator = 0xFFB36BE0,
    .valueText = 0xFFF0EAF6,
    .valueBox = 0xFF0F0B16,
    .trackFill = 0x2EB36BE0,
    .controlAccent = 0xFFB36BE0,
    .orbAccent = 0xFFB36BE0,
    .orbGlow = 0x8CE6B45C,
    .orbValue = 0xFFE6B45C,
    .screenTintTop = 0xFF1A1030,
    .screenTintBottom = 0xFF100A1C,
    .trace = 0xFFB36BE0,
    .secondTrace = 0xFFE6B45C,
    .marker = 0xFFD3A6F0,
    .secondHue = 0xFFE6B45C,
    .corners = {0xFFB36BE0, 0xFFE6B45C, 0xFFD3A6F0, 0xFFE07AB0},
};

// Copper on gunmetal, with teal indicators and highlights.
constexpr DarkInk kFoundrySteel{
    .background = 0xFF121416,
    .surface = 0xFF181A1D,
    .surfaceRaised = 0xFF22252A,
    .surfaceSunken = 0xFF090B0D,
    .border = 0x18FFFFFF,
    .accentRail = 0x66B87333,
    .menuTitle = 0xFFE8E5DF,
    .menuAccent = 0xFFB87333,
    .popupBackground = 0xFF1B1D20,
    .popupHighlight = 0x263EE0A8,
    .popupText = 0xFFE8E5DF,
    .popupHighlightedText = 0xFF8CF4D1,
    .controlBody = 0xFF22252A,
    .controlRim = 0x4DB87333,
    .indicator = 0xFF3EE0A8,
    .valueText = 0xFFE8E5DF,
    .valueBox = 0xFF090B0D,
    .trackFill = 0x263EE0A8,
    .controlAccent = 0xFFB87333,
    .orbAccent = 0xFF3EE0A8,
    .orbGlow = 0x8C3EE0A8,
    .orbValue = 0xFF3EE0A8,
    .screenTintTop = 0xFF0C1614,
    .screenTintBottom = 0xFF070D0C,
    .trace = 0xFF3EE0A8,
    .secondTrace = 0xFFB87333,
    .marker = 0xFF8CF4D1,
    .secondHue = 0xFF3EE0A8,
    .corners = {0xFFB87333, 0xFF3EE0A8, 0xFFD89352, 0xFF8CF4D1},
};

// The switch has no default, so a compiler that checks enum switches can point out a set added
// without a case. The return after it gives glacierDrift's ink for a value outside the named ones.
// The reference is to a constant of static lifetime, so a caller may hold on to it.
const DarkInk& inkOf (DarkSet set)
{
    switch (set)
    {
    case DarkSet::glacierDrift:
        return kGlacierDrift;
    case DarkSet::midnightSignal:
        return kMidnightSignal;
    case DarkSet::plumShadow:
        return kPlumShadow;
    case DarkSet::foundrySteel:
        return kFoundrySteel;
    }
    return kGlacierDrift;
}

// The two traces are parameters, not read from the ink, so that the caller can swap them. Glow,
// haze and fill follow the trace passed in, while the marker, grid, rim and tints come from the
// ink and are the same for both screens.
DisplayScreenPalette screenOf (const DarkInk& ink, Colour trace, Colour secondTrace)
{
    const Colour background (ink.background), rail (ink.accentRail), marker (ink.marker);

    DisplayScreenPalette d;
    d.mode = 0;
    d.bezel = Colour (ink.surface);
    // darker (a) divides each colour channel by 1 + a and leaves alpha alone: glacierDrift's
    // background red of 14 becomes 11 here and 10 at the 0.3 used for screen, which is thus the
    // darker of the two.
    d.screenDeep = background.darker (0.18f);
    d.screenRim = withAlphaByte (rail, 0x73);
    d.glassEdge = whiteWithAlpha (0x1A);
    d.screen = background.darker (0.3f);
    d.screenTintTop = Colour (ink.screenTintTop);
    d.screenTintBottom = Colour (ink.screenTintBottom);
    d.gridMajor = withAlphaByte (rail, 0x29);
    d.gridMinor = withAlphaByte (rail, 0x14);
    d.traceGlow = withAlphaByte (trace, 0x4C);
    d.traceHaze = withAlphaByte (trace, 0x0D);
    d.traceFill = withAlphaByte (trace, 0x40);
    d.trace = trace;
    d.secondTrace = secondTrace;
    d.marker = marker;
    d.markerHaze = withAlphaByte (marker, 0x1F);
    d.markerFill = withAlphaByte (marker, 0x33);
    d.shadow = blackWithAlpha (0x66);
    d.highlight = juce::Colours::white;
    d.label = Colour (ink.valueText);
    return d;
}
} // namespace

// Sets only the fields it names and does not reset m first. The defaults that the dark sets share
// are there only if m arrives with them, so m should not come from another kind of theme with
// those fields changed.
void applyDarkSet (ThemeMaterials& m, DarkSet set)
{
    const auto& ink = inkOf (set);
    const Colour background (ink.background), surface (ink.surface), rail (ink.accentRail);
    const Colour menuAccent (ink.menuAccent), controlAccent (ink.controlAccent), indicator (ink.indicator);
    const Colour valueText (ink.valueText), valueBox (ink.valueBox), controlBody (ink.controlBody);
    const Colour trace (ink.trace), secondTrace (ink.secondTrace), marker (ink.marker);
    const Colour secondHue (ink.secondHue), orbAccent (ink.orbAccent);

    auto& shell = m.shell;
    shell.background = background;
    shell.surface = surface;
    shell.surfaceRaised = Colour (ink.surfaceRaised);
    shell.surfaceSunken = Colour (ink.surfaceSunken);
    shell.border = Colour (ink.border);
    shell.accentRail = rail;
    // Fields 6 to 13 (texts, void, highlights, shadow, dark tone) keep the defaults every
    // dark set shares.

    auto& menu = m.menu;
    menu.background = background;
    menu.title = Colour (ink.menuTitle);
    menu.titleDim = withAlphaByte (Colour (ink.menuTitle), 0x80);
    menu.menuAccent = menuAccent;
    menu.surface = controlBody;
    menu.popupBackground = Colour (ink.popupBackground);
    menu.popupHighlight = Colour (ink.popupHighlight);
    menu.popupText = Colour (ink.popupText);
    menu.popupHighlightedText = Colour (ink.popupHighlightedText);
    menu.separator = whiteWithAlpha (0x1A);
    menu.accentText = withAlphaByte (menuAccent, 0xD9);
    menu.accent = menuAccent;

    auto& control = m.control;
    control.body = controlBody;
    control.rim = Colour (ink.controlRim);
    control.shadow = blackWithAlpha (0x59);
    control.indicator = indicator;
    control.valueText = valueText;
    control.valueTextDim = withAlphaByte (valueText, 0xC8);
    control.valueTextFaint = withAlphaByte (valueText, 0x6B);
    control.valueBox = valueBox;
    // The outline follows controlAccent and not the rim: in midnightSignal it comes from orange
    // D97A28, while the rim is the blue 325A7D.
    control.valueBoxOutline = withAlphaByte (controlAccent, 0x59);
    control.track = controlBody;
    control.trackFill = Colour (ink.trackFill);
    control.accent = controlAccent;

    // The second screen swaps the two traces.
    m.display = screenOf (ink, trace, secondTrace);
    // In midnightSignal the first screen has a cyan trace and an orange second one; here the trace
    // is orange, its glow, haze and fill included, and the second is cyan.
    m.displayAlt = screenOf (ink, secondTrace, trace);

    auto& filter = m.filterCore;
    filter.accentGlow = withAlphaByte (menuAccent, 0x8C);
    filter.accentClear = withAlphaByte (menuAccent, 0x00);
    filter.panelTop = Colour (ink.surfaceRaised);
    filter.panelBottom = surface;
    // brighter (a) divides each channel's distance from 255 by 1 + a, so dark colours gain the
    // most: glacierDrift's 1E2A36 becomes 36404B.
    filter.panelRaised = Colour (ink.surfaceRaised).brighter (0.12f);
    filter.panelDeep = Colour (ink.screenTintBottom);
    filter.displayTint = withAlphaByte (trace, 0x38);
    filter.faintLine = whiteWithAlpha (0x05);

    auto& visuals = m.oscillatorVisuals;
    // indicator and trace hold the same value in each of the four inks, so accent and
    // displayAccent come out alike, as do the forge and sample pairs below. The analog and aux
    // pairs set secondHue against them and differ, save in foundrySteel, where secondHue has that
    // value too.
    visuals.accent = indicator;
    visuals.displayAccent = trace;
    visuals.mutedText = whiteWithAlpha (0xB3);
    visuals.faintText = whiteWithAlpha (0x4D);
    visuals.outline = rail;
    visuals.shadow = blackWithAlpha (0x66);
    visuals.accentDim = withAlphaByte (secondHue, 0x66);
    visuals.accentFaint = withAlphaByte (secondHue, 0x4C);
    visuals.analogTrace = indicator;
    visuals.analogTraceAlt = secondHue;
    visuals.atlasTrace = trace;
    visuals.atlasTraceAlt = marker;
    visuals.forgeTrace = indicator;
    visuals.forgeTraceAlt = trace;
    visuals.sampleTrace = indicator;
    visuals.sampleTraceAlt = trace;
    visuals.auxTrace = trace;
    visuals.auxTraceAlt = secondHue;
    visuals.pairAccent = menuAccent;
    visuals.pairTint = marker;

    auto& forge = m.forge;
    // These take the sections as they stand now, including shell fields that came with m. Moved
    // above the shell, control and display blocks, they would pick up the values m arrived with;
    // the same holds for matrix.shell below.
    forge.shell = m.shell;
    forge.control = m.control;
    forge.display = m.display;
    forge.accent = controlAccent;
    forge.accentGlow = withAlphaByte (controlAccent, 0x47);
    forge.displayBlue = trace;
    forge.accentHaze = withAlphaByte (controlAccent, 0x2E);
    forge.accentText = valueText;
    for (int corner = 0; corner < 4; ++corner)
    {
        const Colour colour (ink.corners[corner]);
        // Filled by position, in the order of the first eight fields set on m.oscillatorVisuals,
        // so a change to the member order changes what each value means. The corner's own colour
        // goes into the first, fifth and seventh: for corner 0 of foundrySteel these come from
        // copper B87333, while the second (trace) and the last (secondHue) come from teal 3EE0A8.
        forge.corners[corner] = {colour,
                                 trace,
                                 whiteWithAlpha (0xB3),
                                 whiteWithAlpha (0x4D),
                                 withAlphaByte (colour, 0x80),
                                 blackWithAlpha (0x66),
                                 withAlphaByte (colour, 0x47),
                                 withAlphaByte (secondHue, 0x4C)};
    }

    auto& matrix = m.livingMatrix;
    matrix.shell = m.shell;
    matrix.background = background;
    matrix.accentHaze = withAlphaByte (menuAccent, 0x0F);
    matrix.accentGlow = withAlphaByte (menuAccent, 0x4C);
    // Dividing by 1.7 takes glacierDrift's 0E141A to 080B0F. The lift on the next line goes the
    // other way and takes its red from 14 to 76.
    matrix.backgroundDeep = background.darker (0.7f);
    matrix.backgroundLift = withAlphaByte (background.brighter (0.35f), 0xD9);
    matrix.textStrong = withAlphaByte (valueText, 0xE6);
    matrix.hexFace = controlBody;
    matrix.accentTrack = withAlphaByte (menuAccent, 0x38);
    matrix.text = valueText;
    matrix.sourceBarBackground = background;
    matrix.linkGlow = withAlphaByte (menuAccent, 0x40);

    auto& macro = m.macroReactor;
    macro.background = background;
    macro.accentRim = withAlphaByte (orbAccent, 0x80);
    macro.hairline = whiteWithAlpha (0x0F);
    macro.orbBody = controlBody;
    macro.orbRing = withAlphaByte (orbAccent, 0x80);
    macro.orbAccent = orbAccent;
    macro.orbGlow = Colour (ink.orbGlow);
    macro.orbValue = Colour (ink.orbValue);
    macro.accent = orbAccent;
    macro.label = valueText;
    macro.backgroundAlt = background;

    auto& fxControl = m.fxControl;
    fxControl.outline = withAlphaByte (controlAccent, 0x80);
    fxControl.text = valueText;
    fxControl.surface = surface;
    fxControl.selectedFill = indicator;
    fxControl.accent = controlAccent;

    auto& fx = m.fxDisplays;
    fx.screenTop = Colour (ink.screenTintTop);
    fx.screenBottom = Colour (ink.screenTintBottom);
    fx.bezelTop = surface;
    // The same step as screenDeep in screenOf; the two stay equal only if both are changed
    // together.
    fx.bezelBottom = background.darker (0.18f);
    fx.labelText = withAlphaByte (valueText, 0xD9);
    fx.traceMain = trace;
    fx.traceMainGlow = withAlphaByte (trace, 0x4C);
    fx.traceAlt = secondTrace;
    fx.traceAltGlow = withAlphaByte (secondTrace, 0x4C);
    fx.marker = marker;
    fx.padSurface.surfaceTop = surface;
    fx.padSurface.surfaceBottom = Colour (ink.surfaceSunken);
    fx.padSurface.railHaze = withAlphaByte (rail, 0x29);
    fx.padSurface.railHazeFaint = withAlphaByte (rail, 0x12);
    fx.padSurface.railHazeMid = withAlphaByte (rail, 0x24);
    // Seven values by position again. The second is the first one lifted: glacierDrift's valueBox
    // red goes from 10 to 28.
    fx.controls = {valueBox,
                   valueBox.brighter (0.08f),
                   withAlphaByte (rail, 0x59),
                   controlAccent,
                   valueText,
                   withAlphaByte (valueText, 0x8C),
                   indicator};
    // Only the background of each block is set; whatever else a block holds stays as m brought it.
    for (auto& block : fx.blocks)
        block.background = background;

    auto& brand = m.brand;
    brand.railBody = controlBody;
    brand.railBackground = background;
    // The brand takes its hue from menuAccent, not controlAccent, so in midnightSignal it is cyan
    // while the controls' accent is orange.
    brand.mark = menuAccent;
    brand.markAccent = menuAccent;
    brand.accentGlow = withAlphaByte (menuAccent, 0x40);
    brand.text = valueText;
    brand.accentHaze = withAlphaByte (menuAccent, 0x2E);
    brand.accent = menuAccent;
    brand.background = background;
    brand.label = valueText;
}
} // namespace OrluneUI::MaterialSets
