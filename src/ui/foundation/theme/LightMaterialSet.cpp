/*
 * Fills a theme record in place with a light look made of fixed colours. The shell, control and
 * display palettes are built first and stored in the record; the setters for the Dedav page, the
 * matrix and the FX displays then receive those stored members and embed copies, so the parts
 * agree. The remaining setters use only their own literals. Because the copies are made once, a
 * palette changed after applyLightSet returns does not reach them, and a palette assigned too late
 * would leave old values inside the embedding members.
 */
#include "ui/foundation/theme/HandTunedMaterialSets.h"

#include "ui/foundation/colour/ColourAlpha.h"

namespace OrluneUI::MaterialSets
{
namespace
{
using juce::Colour;

// Warm paper, a dark red accent (C8102E) and a near-black warm ink (1A1216); screens stay
// dark inside light bezels, the second screen is light.

ShellPalette lightShell()
{
    ShellPalette s;
    s.background = Colour (0xFFF5F2EEu);
    s.surface = Colour (0xFFEAE5DEu);
    s.surfaceRaised = Colour (0xFFDFD8CFu);
    s.surfaceSunken = Colour (0xFFD2CAC0u);
    // The first byte is alpha: 38 is 56 of 255, about 22%, so the border darkens whatever it lies
    // on. Over the background F5F2EE it comes to roughly C5C1BF.
    s.border = Colour (0x381A1216u);
    s.accentRail = Colour (0x8CC8102Eu);
    s.textPrimary = Colour (0xFF1A1216u);
    s.textSecondary = Colour (0xC41A1216u);
    s.voidColour = Colour (0xFFEAE5DEu);
    s.highlightStrong = Colour (0x2E1A1216u);
    s.highlight = Colour (0x3D1A1216u);
    // The two highlights above darken with ink; this one lightens, being white at about 45%.
    s.highlightFaint = Colour (0x73FFFFFFu);
    s.shadow = Colour (0x471A1216u);
    // An int flag, not a colour: 1 marks the shell as light, where the dark Dedav record has 0. It
    // travels with the shell when setForge and setLivingMatrix copy it.
    s.tone = 1;
    return s;
}

ControlMaterial lightControl()
{
    // These fields reach further than the controls themselves: setForge takes its text, combo,
    // button, slider, popup and range colours largely from here, so check those widgets too when
    // changing a value.
    ControlMaterial c;
    c.body = Colour (0xFFD2CAC0u);
    c.rim = Colour (0x591A1216u);
    c.shadow = Colour (0x2E1A1216u);
    c.indicator = Colour (0xFFC8102Eu);
    c.valueText = Colour (0xFF2A1A1Au);
    // The same ink as valueText at about 88%, and in the next line at about 42%. Keep the three
    // RGB parts equal so that the levels differ in strength and not in hue.
    c.valueTextDim = Colour (0xE02A1A1Au);
    c.valueTextFaint = Colour (0x6B2A1A1Au);
    c.valueBox = Colour (0xFFFCF8F4u);
    c.valueBoxOutline = Colour (0x59C8102Eu);
    c.track = Colour (0xFFDFD8CFu);
    c.trackFill = Colour (0x38C8102Eu);
    c.accent = Colour (0xFFC8102Eu);
    return c;
}

// A dark screen with rose traces inside a light bezel.
DisplayScreenPalette darkScreenInLightBezel()
{
    DisplayScreenPalette d;
    // 0 is the dark mode. This palette ends up in the main display, the Dedav record and the
    // sampler, so a change here shows in all three.
    d.mode = 0;
    d.bezel = Colour (0xFFD2CAC0u);
    d.screenDeep = Colour (0xFF0B0508u);
    d.screenRim = Colour (0x73C8102Eu);
    d.glassEdge = Colour (0x33FFFFFFu);
    d.screen = Colour (0xFF120C10u);
    d.screenTintTop = Colour (0xFF1A0D12u);
    d.screenTintBottom = Colour (0xFF0B0508u);
    d.gridMajor = Colour (0x29FFFFFFu);
    d.gridMinor = Colour (0x14FFFFFFu);
    // The trace family uses E54360 and not the theme accent C8102E: against the screen 120C10 it
    // gives about 4.9:1, where the accent would give about 3.3:1. Glow, haze and fill are that
    // same red at about 30%, 5% and 25%.
    d.traceGlow = Colour (0x4CE54360u);
    d.traceHaze = Colour (0x0DE54360u);
    d.traceFill = Colour (0x40E54360u);
    d.trace = Colour (0xFFE54360u);
    d.secondTrace = Colour (0xFF8FA3C4u);
    d.marker = Colour (0xFFF5F2EEu);
    d.markerHaze = Colour (0x1FF5F2EEu);
    d.markerFill = Colour (0x33F5F2EEu);
    d.shadow = Colour (0x471A1216u);
    d.highlight = Colour (0xFFFFFFFFu);
    d.label = Colour (0xE6F5F2EEu);
    return d;
}

DisplayScreenPalette lightScreen()
{
    DisplayScreenPalette d;
    // 1 is the light mode. Only the second display gets this palette; the embedded copies
    // elsewhere come from the dark screen.
    d.mode = 1;
    d.bezel = Colour (0xFFDFD8CFu);
    d.screenDeep = Colour (0xFFD2CAC0u);
    d.screenRim = Colour (0x73C8102Eu);
    d.glassEdge = Colour (0x73FFFFFFu);
    d.screen = Colour (0xFFFCF8F4u);
    d.screenTintTop = Colour (0xFFF5F2EEu);
    d.screenTintBottom = Colour (0xFFEAE5DEu);
    // The grid keeps the dark screen's alphas, 29 and 14, but swaps white for ink, since white
    // lines would all but vanish on FCF8F4.
    d.gridMajor = Colour (0x291A1216u);
    d.gridMinor = Colour (0x141A1216u);
    d.traceGlow = Colour (0x4CC8102Eu);
    d.traceHaze = Colour (0x0DC8102Eu);
    d.traceFill = Colour (0x38C8102Eu);
    d.trace = Colour (0xFFC8102Eu);
    d.secondTrace = Colour (0xFF5C7090u);
    // Blue sets the marker apart from the red trace; its haze and fill are the same blue at about
    // 12% and 20%, so the three change together.
    d.marker = Colour (0xFF2080C0u);
    d.markerHaze = Colour (0x1F2080C0u);
    d.markerFill = Colour (0x332080C0u);
    d.shadow = Colour (0x2E1A1216u);
    d.highlight = Colour (0xFFFFFFFFu);
    d.label = Colour (0xD91A1216u);
    return d;
}

void setMenu (MenuMaterial& menu)
{
    menu.background = Colour (0xFFF5F2EEu);
    menu.title = Colour (0xFFC8102Eu);
    menu.titleDim = Colour (0x80C8102Eu);
    menu.menuAccent = Colour (0xFFC8102Eu);
    menu.surface = Colour (0xFFDFD8CFu);
    menu.popupBackground = Colour (0xFFFCF8F4u);
    // The accent at about 14%, which over the popup background comes to roughly F5D7D8. The
    // highlighted text is the full accent, so a much stronger highlight would swallow it.
    menu.popupHighlight = Colour (0x24C8102Eu);
    menu.popupText = Colour (0xFF1A1216u);
    menu.popupHighlightedText = Colour (0xFFC8102Eu);
    menu.separator = Colour (0x1A1A1216u);
    menu.accentText = Colour (0xD9C8102Eu);
    menu.accent = Colour (0xFFC8102Eu);
}

void setFilterCore (FilterCoreMaterial& f)
{
    f.accentGlow = Colour (0x8CC8102Eu);
    // The accent at alpha 00: it paints nothing, yet raising its alpha brings the red back, which
    // a transparent black could not do.
    f.accentClear = Colour (0x00C8102Eu);
    f.panelTop = Colour (0xFFEAE5DEu);
    f.panelBottom = Colour (0xFFDFD8CFu);
    f.panelRaised = Colour (0xFFF5F2EEu);
    f.panelDeep = Colour (0xFFD2CAC0u);
    f.displayTint = Colour (0x385C7090u);
    f.faintLine = Colour (0x0F1A1216u);
    // This screen is light, unlike the main display. Its shades fall in brightness from top
    // through bottom, well, bezel and deep to shadow, so a new shade has to keep its place in that
    // order for the depth to read.
    f.screenTop = Colour (0xFFFCF8F4u);
    f.screenBottom = Colour (0xFFF5F2EEu);
    f.screenWell = Colour (0xFFEAE5DEu);
    f.screenDeep = Colour (0xFFD2CAC0u);
    f.screenBezel = Colour (0xFFDFD8CFu);
    f.screenShadow = Colour (0xFFBFB5AAu);
    f.lineStrong = Colour (0x1B1A1216u);
    f.lineFaint = Colour (0x0D1A1216u);
    f.tickLine = Colour (0x471A1216u);
    f.gridLine = Colour (0x291A1216u);
    f.gridFaint = Colour (0x131A1216u);
    // The three text levels lie close together, at about 90%, 82% and 77% ink. The weakest still
    // gives around 6.5:1 on the darkest panel, D2CAC0, where it comes to about 453D3D.
    f.textPrimary = Colour (0xE61A1216u);
    f.textSecondary = Colour (0xD01A1216u);
    f.textMuted = Colour (0xC41A1216u); // read as text on the cream panels: dark enough for it
    f.semanticCyan = Colour (0xFF0E8FA3u);
    f.semanticViolet = Colour (0xFF6A2BC0u);
    f.semanticAmber = Colour (0xFFC0651Au);
    f.controlBody = Colour (0xFFD2CAC0u);
    f.controlRim = Colour (0x591A1216u);
    f.hoverFill = Colour (0x141A1216u);
    f.selectedFill = Colour (0x38C8102Eu);
    f.dropShadow = Colour (0x2E1A1216u);
}

void setOscillatorVisuals (OscillatorVisualsMaterial& v)
{
    v.accent = Colour (0xFFC8102Eu);
    v.displayAccent = Colour (0xFF5C7090u);
    v.mutedText = Colour (0xB21A1216u);
    v.faintText = Colour (0x4C1A1216u);
    v.outline = Colour (0x8CC8102Eu);
    v.shadow = Colour (0x2E1A1216u);
    v.accentDim = Colour (0x66C8102Eu);
    v.accentFaint = Colour (0x4C5C7090u);
    // Analog and forge share the main trace C8102E, and atlas and aux share 2080C0, so within each
    // pair only the alternate colour differs: 8A0A20 against 5C7090, and 5C7090 against C07020.
    v.analogTrace = Colour (0xFFC8102Eu);
    v.analogTraceAlt = Colour (0xFF8A0A20u);
    v.atlasTrace = Colour (0xFF2080C0u);
    v.atlasTraceAlt = Colour (0xFF5C7090u);
    v.forgeTrace = Colour (0xFFC8102Eu);
    v.forgeTraceAlt = Colour (0xFF5C7090u);
    // The compact sample waveform's bright companion and accent in the light look.
    v.sampleTrace = Colour (0xFFE54360u);
    v.sampleTraceAlt = Colour (0xFFC8102Eu);
    v.auxTrace = Colour (0xFF2080C0u);
    v.auxTraceAlt = Colour (0xFFC07020u);
    v.pairAccent = Colour (0xFFC8102Eu);
    v.pairTint = Colour (0xFFE54360u);
}

// Both palettes and the display must be finished before the call, because the record stores copies
// and the widget colours further down are read from the arguments.
void setForge (ForgeMaterial& f, const ShellPalette& shell, const ControlMaterial& control,
               const DisplayScreenPalette& display)
{
    f.shell = shell;
    f.control = control;
    f.display = display;
    // These accents are literals and do not follow control.accent, so a new accent has to be
    // entered here as well as in lightControl.
    f.accent = Colour (0xFFC8102Eu);
    f.accentGlow = Colour (0x47C8102Eu);
    f.displayBlue = Colour (0xFF5C7090u);
    f.accentHaze = Colour (0x2EC8102Eu);
    f.accentText = Colour (0xFF2A1A1Au);

    // One hue per corner. It alone drives what differs between corners; unlike the dark record,
    // which pairs each corner with its own display colour, all four share the slate 5C7090.
    const juce::uint32 corners[4] = {0xFF2080C0u, 0xFF308050u, 0xFFC07020u, 0xFFB02080u};
    for (int corner = 0; corner < 4; ++corner)
    {
        const Colour colour (corners[corner]);
        // The braces fill the corner's members by position, so reordering that struct would move
        // colours to the wrong fields without necessarily failing to compile. For corner 0 the hue
        // 2080C0 gives 802080C0 and 472080C0; the other five values are the same for each corner.
        f.corners[corner] = {colour,
                             Colour (0xFF5C7090u),
                             Colour (0xB21A1216u),
                             Colour (0x4C1A1216u),
                             withAlphaByte (colour, 0x80),
                             Colour (0x2E1A1216u),
                             withAlphaByte (colour, 0x47),
                             Colour (0x4CC8102Eu)};
    }

    // The widget colours follow the light look-and-feel's choice of the record's own fields.
    f.groupOutline = shell.highlightStrong;
    // valueText feeds the group, combo, unlit button, label and popup texts alike, so darkening it
    // once in lightControl darkens all of them.
    f.groupText = control.valueText;
    f.comboBackground = shell.surfaceRaised;
    f.comboOutline = shell.highlightStrong;
    f.comboArrow = control.accent;
    f.comboText = control.valueText;
    f.buttonBackground = control.track;
    f.buttonOn = control.trackFill;
    f.buttonTextOff = control.valueText;
    f.buttonTextOn = shell.background;
    f.sliderThumb = control.indicator;
    // A translucent ink, about 18%, so the slider track takes on the tone of the surface under it;
    // the opaque control.track serves as the button background instead.
    f.sliderTrack = control.shadow;
    f.labelText = control.valueText;
    f.popupBackground = shell.surfaceRaised;
    f.popupHighlight = control.trackFill;
    f.popupText = control.valueText;
    f.popupHighlightedText = control.accent;
    f.rangeAccent = control.accent;
    // Only the alpha byte changes: C8102E becomes EBC8102E, about 92% opaque.
    f.rangeAccentSoft = withAlphaByte (control.accent, 0xEB);
    f.rangeShade = shell.background;
    f.utilityText = control.valueTextDim;
    f.utilityTextOn = control.accent;
    f.utilityFill = Colour (0x00000000u);
}

void setLivingMatrix (LivingMatrixMaterial& l, const ShellPalette& shell)
{
    // Takes the whole shell, light flag included; the matrix's own background below is a separate
    // literal that repeats the shell's F5F2EE and must be changed along with it.
    l.shell = shell;
    l.background = Colour (0xFFF5F2EEu);
    l.accentHaze = Colour (0x0FC8102Eu);
    l.accentGlow = Colour (0x4CC8102Eu);
    l.backgroundDeep = Colour (0xFFD2CAC0u);
    l.backgroundLift = Colour (0xD9FCF8F4u);
    l.textStrong = Colour (0xE62A1A1Au);
    l.hexFace = Colour (0xFFD2CAC0u);
    l.accentTrack = Colour (0x38C8102Eu);
    l.text = Colour (0xFF2A1A1Au);
    l.sourceBarBackground = Colour (0xFFEAE5DEu);
    l.synapseBackground = Colour (0xFFEAE5DEu);
    l.synapseHeaderTop = Colour (0xFFF5F2EEu);
    l.synapseHeaderBottom = Colour (0xFFDFD8CFu);
    // A darker outer rim around a paler inner one makes the edge look raised; exchanging the two
    // would make it look sunk.
    l.synapseRimOuter = Colour (0xFFBFB5AAu);
    l.synapseRimInner = Colour (0xFFFCF8F4u);
    l.synapseGrip = Colour (0xFF9A9088u);
    l.synapseSlotNumber = Colour (0x991A1216u);
    l.synapseGraphBackground = Colour (0xFFFCF8F4u);
    l.synapseZeroLine = Colour (0x261A1216u);
    l.synapseLabelText = Colour (0xD91A1216u);
    l.synapseDepthTrack = Colour (0xFFD2CAC0u);
    l.synapseModExtent = Colour (0x8CC8102Eu);
    l.synapseCentreTick = Colour (0x591A1216u);
    // The handle runs from white through D2CAC0 to BFB5AA, as if lit from above, and the 55% ink
    // outline keeps its white top visible on pale ground.
    l.synapseHandleTop = Colour (0xFFFFFFFFu);
    l.synapseHandleMiddle = Colour (0xFFD2CAC0u);
    l.synapseHandleBottom = Colour (0xFFBFB5AAu);
    l.synapseHandleOutline = Colour (0x8C1A1216u);
    l.synapseValueText = Colour (0xE61A1216u);
    l.synapseAccent = Colour (0xFFC8102Eu);
    l.linkGlow = Colour (0x40C8102Eu);
    // An idle link is an opaque neutral with no red in its look, which leaves the accent to the
    // glow.
    l.linkIdle = Colour (0xFFBFB5AAu);
}

// The light set has its own floors: ink instead of white, paper instead of the dark rule.
void setMacroReactor (MacroReactorMaterial& m)
{
    // The dark sets get palette floors added after they are written; this set does not, so the
    // values here are the final ones and each has to be legible as it stands.
    m.background = Colour (0xFFF5F2EEu);
    m.accentRim = Colour (0x80C8102Eu);
    m.hairline = Colour (0x0F1A1216u);
    m.orbBody = Colour (0xFFD2CAC0u);
    m.orbRing = Colour (0x80C8102Eu);
    m.orbAccent = Colour (0xFFC8102Eu);
    // Green and cyan, outside the red family, so the orb's glow and value stay distinct from its
    // C8102E accent.
    m.orbGlow = Colour (0xFF18B884u);
    m.orbValue = Colour (0xFF21B8D8u);
    m.accent = Colour (0xFFC8102Eu);
    m.label = Colour (0xFF2A1A1Au);
    m.captionText = Colour (0xB21A1216u);
    m.captionRule = Colour (0x121A1216u);
    m.glyphIdle = Colour (0x801A1216u);
    m.glyphHover = Colour (0xE61A1216u);
    m.hudText = Colour (0xFF1A1216u);
    // FB is 251 of 255, about 98%: nearly solid, with a trace of what lies behind.
    m.bayBackground = Colour (0xFBEAE5DEu);
    m.bayBorder = Colour (0x4CC8102Eu);
    m.hexCellStroke = Colour (0x80D2CAC0u);
    m.hexCellHighlight = Colour (0x082A1A1Au);
    m.headerFill = Colour (0xFFEAE5DEu);
    // Ink at 15% with white at 50% as its highlight: side by side the two read as an engraved
    // line.
    m.headerRule = Colour (0x261A1216u);
    m.headerRuleHighlight = Colour (0x80FFFFFFu);
    m.headerText = Colour (0xCC2A1A1Au);
    m.ringTrack = Colour (0xFFD2CAC0u);
    m.orbOutline = Colour (0x33C8102Eu);
    m.discOutline = Colour (0x1A1A1216u);
    m.badgeFill = Colour (0xFFDFD8CFu);
    m.badgeOutline = Colour (0x1A2A1A1Au);
    m.labelText = Colour (0xE02A1A1Au);
    // Equal to background, so the two cannot be told apart in this theme; change both to keep
    // that.
    m.backgroundAlt = Colour (0xFFF5F2EEu);
}

void setFxControl (FxControlMaterial& f)
{
    f.outline = Colour (0x80C8102Eu);
    f.text = Colour (0xFF2A1A1Au);
    f.surface = Colour (0xFFEAE5DEu);
    // Fully opaque here, whereas the filter's field of the same name is the accent at about 22%.
    // The two are not interchangeable: text that reads on the tint may not read on the solid red.
    f.selectedFill = Colour (0xFFC8102Eu);
    f.accent = Colour (0xFFC8102Eu);
    // The warm colour is the accent itself, so only cool stands out from it.
    f.warm = Colour (0xFFC8102Eu);
    f.cool = Colour (0xFF2080C0u);
    f.warmHaze = Colour (0x40C8102Eu);
}

void setOrluneEQ (OrluneEQMaterial& e)
{
    e.chassisTop = Colour (0xFFF5F2EEu);
    e.accentInk = Colour (0xFFFCF8F4u);
    e.graphBackground = Colour (0xFFFCF8F4u);
    e.plotGradientTop = Colour (0xFFF5F2EEu);
    e.plotGradientBottom = Colour (0xFFEAE5DEu);
    e.gridLine = Colour (0x141A1216u);
    e.gridLineLevel = Colour (0x0D1A1216u);
    e.zeroLevelLine = Colour (0x381A1216u);
    e.axisText = Colour (0x8C1A1216u);
    e.controlText = Colour (0xE61A1216u);
    e.segmentText = Colour (0xB21A1216u);
    e.statusText = Colour (0x991A1216u);
    e.disabledInk = Colour (0x401A1216u);
    e.accentLine = Colour (0xFFC8102Eu);
    // Each channel of C8102E halved: C8 to 64, 10 to 08, 2E to 17. It is written out, not
    // computed, so it has to be redone when accentLine changes.
    e.selectedText = Colour (0xFF640817u); // the accent at half brightness
    e.glow = Colour (0x4DC8102Eu);
    e.controlFill = Colour (0xFFEAE5DEu);
    e.fieldFill = Colour (0xFFFCF8F4u);
    e.fieldFillHover = Colour (0xFFF5F2EEu);
    e.switchTrack = Colour (0xFFD2CAC0u);
    e.controlOutline = Colour (0x331A1216u);
    e.labelText = Colour (0xCC1A1216u);
    e.switchThumb = Colour (0xFFC8102Eu);
    e.compactShellText = Colour (0xE61A1216u);
    e.knobCapTop = Colour (0xFFFCF8F4u);
    e.knobCapBottom = Colour (0xFFDFD8CFu);
    e.knobFaceTop = Colour (0xFFF5F2EEu);
    e.knobFaceBottom = Colour (0xFFD2CAC0u);
    e.knobShadow = Colour (0x471A1216u);
    e.knobTicks = Colour (0x591A1216u);
    e.knobArc = Colour (0xFFC8102Eu);
    e.knobPointer = Colour (0xFF1A1216u);
    e.knobEndDot = Colour (0xFFC8102Eu);
    // The pre spectrum is drawn in faint ink, 30% for the line and 6% for the fill, and the post
    // spectrum in red, so hue separates them where they overlap.
    e.spectrumPreLine = Colour (0x4D1A1216u);
    e.spectrumPreFill = Colour (0x0F1A1216u);
    e.spectrumPostBase = Colour (0xFFC8102Eu);
    e.spectrumPostHighlight = Colour (0xFFE54360u);
    e.parameterCurve = Colour (0xFFC8102Eu);
    e.curveTintBase = Colour (0xFFC8102Eu);
    e.curveGlowBase = Colour (0xFFE54360u);
    e.nodeHighlight = Colour (0xFFFFFFFFu);
    e.nodeShadow = Colour (0x4D1A1216u);
    // Indexed by band number, so the order matters. Band 0 has the accent, the same red as the
    // parameter curve; bands 1, 2, 3 and 5 reuse the four Dedav corner hues in another order.
    const juce::uint32 bands[6] = {0xFFC8102Eu, 0xFFC07020u, 0xFF308050u, 0xFF2080C0u, 0xFF5C7090u, 0xFFB02080u};
    for (int band = 0; band < 6; ++band)
        e.bandColours[band] = Colour (bands[band]);
    e.idleChip = Colour (0xFFDFD8CFu);
    e.bypassChip = Colour (0xFFD2CAC0u);
    // The chassis cream at about 55%: laid over the accent C8102E it gives roughly E18C97, so a
    // bypassed graph fades but stays visible.
    e.bypassVeil = Colour (0x8CF5F2EEu);
    e.chassisOutline = Colour (0x381A1216u);
    e.chassisHighlight = Colour (0xB3FFFFFFu);
    e.bleedFade = Colour (0x291A1216u);
    e.bleedGlow = Colour (0x1FC8102Eu);
    e.railFill = Colour (0xFFEAE5DEu);
    e.deckFill = Colour (0xFFF5F2EEu);
    e.stripFill = Colour (0xFFDFD8CFu);
    e.dividerLine = Colour (0x291A1216u);
    e.railHighlight = Colour (0x99FFFFFFu);
    e.captionText = Colour (0x991A1216u);
    e.valuePlateFill = Colour (0xFFFCF8F4u);
    e.valuePlateOutline = Colour (0x331A1216u);
    e.glyphRingTop = Colour (0xFFE54360u);
    e.glyphRingBottom = Colour (0xFF8A0A20u);
    e.glyphMarkTop = Colour (0xFFC8102Eu);
    e.glyphMarkBottom = Colour (0xFF5C1010u);
    e.wordmarkTop = Colour (0xFF2A1A1Au);
    e.wordmarkBottom = Colour (0xFF5C1010u);
    e.wordmarkSuffixTop = Colour (0xFFE54360u);
    e.wordmarkSuffixBottom = Colour (0xFFC8102Eu);
    e.subtitleText = Colour (0x8C1A1216u);
    e.glowStrength = 0.55f;
    e.bleedStrength = 0.4f;
    e.spectrumFillStrength = 0.8f;
    e.gridStrength = 1.0f;
    // The equaliser has its own light flag, separate from the one setFxDisplays sets and from the
    // shell's tone; each has to be set for its own part.
    e.lightTheme = 1;
}

void setSampler (SamplerMaterial& s, const DisplayScreenPalette& screen)
{
    // The dark display palette goes in whole, and the panels that follow are near-black to match.
    // The light column has its own fields further down.
    s.screen = screen;
    s.panelDeep = Colour (0xFF070406u);
    s.panelLow = Colour (0xFF10090Du);
    s.panelMid = Colour (0xFF1A1015u);
    s.panelBody = Colour (0xFF1B1217u);
    s.panelTop = Colour (0xFF261A20u);
    s.panelSheen = Colour (0x33FFFFFFu);
    s.chamberMid = Colour (0xFF0B0508u);
    s.chamberTop = Colour (0xFF1A0D12u);
    s.warmAccent = Colour (0xFFE04A56u);
    s.warmAccentHot = Colour (0xFFFF6A72u);
    // The cool accents are reds in this theme too. What separates them from the warm pair is
    // mainly brightness: C8102E is darker than E04A56, and E54360 darker than FF6A72.
    s.coolAccent = Colour (0xFFC8102Eu);
    s.coolAccentHot = Colour (0xFFE54360u);
    s.coolAccentDeep = Colour (0xFF4A1419u);
    // Cream text for the dark panels, at about 92%, 74% and 46%. The light column needs the ink
    // versions below; either set would be nearly unreadable on the other's ground.
    s.primaryText = Colour (0xEBF5F2EEu);
    s.bodyText = Colour (0xBDF5F2EEu);
    s.faintText = Colour (0x75F5F2EEu);
    s.gridLine = Colour (0x11F5F2EEu);
    s.shadowTint = Colour (0x7A000000u);
    s.lightBackdropTop = Colour (0xFFEEE7DDu);
    s.lightBackdropBottom = Colour (0xFFD8CEC2u);
    s.lightWellTop = Colour (0xFFD3CBC2u);
    s.lightWellBottom = Colour (0xFFBFB5AAu);
    s.lightEdge = Colour (0x3D1A1216u);
    s.hexTextureStrength = 0.45f;
    s.lightPanelHigh = Colour (0xFFE3DCD3u);
    s.lightPanelLow = Colour (0xFFD2C9BEu);
    s.lightGridLine = Colour (0x331A1216u);
    s.lightPrimaryText = Colour (0xE61A1216u);
    s.lightFaintText = Colour (0xC41A1216u);
    // Dark despite the prefix: the badges repeat chamberMid and chamberTop, so they stand as dark
    // patches on the light column.
    s.lightBadgeLow = Colour (0xFF0B0508u);
    s.lightBadgeHigh = Colour (0xFF1A0D12u);
    s.chipFill = Colour (0xFFE3DCD3u);
    s.chipOutline = Colour (0x291A1216u);
    s.chipText = Colour (0xBD1A1216u);
    s.tileFill = Colour (0xFFDFD8CFu);
    s.tileOutline = Colour (0x3D1A1216u);
    s.rulerTick = Colour (0x331A1216u);
    s.rulerText = Colour (0x8C1A1216u);
    s.selectionFill = Colour (0x24C8102Eu);
    s.selectionEdge = Colour (0x80C8102Eu);
    s.statusWarm = Colour (0xFFE04A56u);
    s.waveStroke = Colour (0xFFC8102Eu);
    s.waveStrokeHot = Colour (0xFFE54360u);
    s.waveFill = Colour (0x2EC8102Eu);
    s.grainDot = Colour (0xFFE04A56u);
    s.grainTrail = Colour (0x66E04A56u);
    s.grainWindow = Colour (0x2EC8102Eu);
    // Ink, not accent, so the playhead stays visible where it crosses the red wave.
    s.playhead = Colour (0xE61A1216u);
    s.waveGlow = Colour (0x24C8102Eu);
    s.loopEdge = Colour (0x99C8102Eu);
    s.warmMarker = Colour (0xFFC8102Eu);
    // The same amber and red as signalAmber and signalRed in the FX displays; keep them equal so a
    // warning looks alike in both places.
    s.warning = Colour (0xFFC78A35u);
    s.danger = Colour (0xFFE33E4Au);
}

// The dark screen is only passed on to the sampler; the screens set here are light, so the two
// kinds sit side by side in one member.
void setFxDisplays (FxDisplaysMaterial& f, const DisplayScreenPalette& darkScreen)
{
    f.lightTheme = 1;
    f.screenTop = Colour (0xFFFCF8F4u);
    f.screenBottom = Colour (0xFFEAE5DEu);
    f.screenEdge = Colour (0x331A1216u);
    f.bezelTop = Colour (0xFFDFD8CFu);
    f.bezelBottom = Colour (0xFFD2CAC0u);
    f.gridMajor = Colour (0x291A1216u);
    f.gridMinor = Colour (0x141A1216u);
    f.axisText = Colour (0x8C1A1216u);
    f.labelText = Colour (0xD9C8102Eu);
    f.valueText = Colour (0xFF1A1216u);
    f.mutedText = Colour (0x8C1A1216u);
    f.traceMain = Colour (0xFFC8102Eu);
    f.traceMainGlow = Colour (0x38C8102Eu);
    f.traceAlt = Colour (0xFF2080C0u);
    f.traceAltGlow = Colour (0x382080C0u);
    f.meterLow = Colour (0xFF308050u);
    f.meterMid = Colour (0xFFC07020u);
    f.meterHigh = Colour (0xFFE33E4Au);
    f.meterTrack = Colour (0xFFD2CAC0u);
    f.marker = Colour (0xFF2080C0u);
    f.shadow = Colour (0x2E1A1216u);

    // Filled by position, like the corners: seven colours in the order the struct declares them.
    f.controls = {Colour (0xFFFCF8F4u), Colour (0xFFF5F2EEu), Colour (0x59C8102Eu), Colour (0xFFC8102Eu),
                  Colour (0xFF2A1A1Au), Colour (0x8C2A1A1Au), Colour (0xFFC8102Eu)};

    // A reference, so the lines below write into f itself; a plain auto would fill a copy that is
    // then lost.
    auto& pad = f.padSurface;
    pad.surfaceTop = Colour (0xFFF5F2EEu);
    pad.surfaceBottom = Colour (0xFFEAE5DEu);
    pad.rim = Colour (0x381A1216u);
    pad.rimFaint = Colour (0x1A1A1216u);
    pad.railHaze = Colour (0x29C8102Eu);
    pad.railHazeFaint = Colour (0x12C8102Eu);
    pad.railHazeMid = Colour (0x24C8102Eu);
    pad.cool = Colour (0xFF2080C0u);
    pad.warm = Colour (0xFFC8102Eu);
    pad.sheen = Colour (0x73FFFFFFu);
    pad.shade = Colour (0x2E1A1216u);
    pad.glow = Colour (0xFFE54360u);
    pad.lineWidth = 1.0f;
    pad.glowWidth = 1.0f;

    setSampler (f.sampler, darkScreen);

    // The reference is needed here and in the blocks loop, since both write the array's elements;
    // each element gets the same value, whatever the array's length.
    for (auto& scale : f.displayScales)
        scale = 0.8f;

    for (auto& block : f.blocks)
    {
        block.background = Colour (0xFFEAE5DEu);
        block.shadow = Colour (0x2E1A1216u);
        block.glowAmount = 0.0f;
        block.fillOpacity = 0.92f;
        block.shadowOpacity = 0.12f;
        block.edgeOpacity = 0.35f;
    }

    f.signalBlue = Colour (0xFF2080C0u);
    f.signalBlueBright = Colour (0xFF4A9BD0u);
    // Ink where a dark look would use a pale tone: on the cream screens a white highlight would
    // not show.
    f.signalHighlight = Colour (0xFF1A1216u);
    f.signalOrange = Colour (0xFFC07020u);
    f.signalGreen = Colour (0xFF308050u);
    f.signalAmber = Colour (0xFFC78A35u);
    f.signalRed = Colour (0xFFE33E4Au);
    f.signalBlueEcho = Colour (0xFF2080C0u);
    f.signalHaze = Colour (0x521A1216u);
    f.signalAccent = Colour (0xD9C8102Eu);
}

void setBrand (BrandIdentityMaterial& b)
{
    b.railBody = Colour (0xFFD2CAC0u);
    b.railBackground = Colour (0xFFF5F2EEu);
    b.mark = Colour (0xFFC8102Eu);
    b.markAccent = Colour (0xFFC8102Eu);
    b.markHighlight = Colour (0x8CFFFFFFu);
    b.markShadow = Colour (0x471A1216u);
    b.accentGlow = Colour (0x40C8102Eu);
    b.text = Colour (0xFF2A1A1Au);
    b.accentHaze = Colour (0x2EC8102Eu);
    b.accent = Colour (0xFFC8102Eu);
    b.background = Colour (0xFFF5F2EEu);
    b.label = Colour (0xFF2A1A1Au);
    b.brandFrame = Colour (0x2E1A1216u);
    b.brandRule = Colour (0x1A1A1216u);
    // Hover raises the alpha and keeps the ink: the label goes from about 77% to 90%, the glyph
    // from about 15% to 55%.
    b.brandLabel = Colour (0xC41A1216u);
    b.brandLabelHover = Colour (0xE61A1216u);
    b.brandGlyph = Colour (0x261A1216u);
    b.brandGlyphHover = Colour (0x8C1A1216u);
    b.railTint = Colour (0xCC5C1010u);
}
} // namespace

void applyLightSet (ThemeMaterials& m)
{
    m.shell = lightShell();
    setMenu (m.menu);
    m.control = lightControl();
    m.display = darkScreenInLightBezel();
    m.displayAlt = lightScreen();
    setFilterCore (m.filterCore);
    setOscillatorVisuals (m.oscillatorVisuals);
    // Has to follow the shell, control and display assignments above, because it copies from them;
    // displayAlt is not passed on.
    setForge (m.forge, m.shell, m.control, m.display);
    setLivingMatrix (m.livingMatrix, m.shell);
    setMacroReactor (m.macroReactor);
    setFxControl (m.fxControl);
    setOrluneEQ (m.orluneEQ);
    setFxDisplays (m.fxDisplays, m.display);
    setBrand (m.brand);
}
} // namespace OrluneUI::MaterialSets
