#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The colours every custom-drawn surface paints with: one flat value record per theme, built
// by buildMaterialsForDescriptor (ThemeMaterialBuilder.h) and copied freely. A default
// record is the default dark look (accent D86A00, display blue 20A0E0).
//
// The layout is a contract. Every colour, int and float takes one 4-byte slot, 598 in all,
// and some panels address fields by slot number (counted from the start of the record)
// instead of by name. Members keep their order; the static asserts at the end pin the
// ranges and the slots that are read by number. Flags are 32-bit ints (0 or 1), never
// bool: juce::Colour has alignment 1, so a colour after a bool would start one byte on.
namespace OrluneUI
{
// Window chrome. 14 slots.
struct ShellPalette
{
    juce::Colour background{0xFF12141Au};
    juce::Colour surface{0xFF161920u};
    juce::Colour surfaceRaised{0xFF1B1F27u};
    juce::Colour surfaceSunken{0xFF0F1117u};
    juce::Colour border{0x1AFFFFFFu};
    juce::Colour accentRail{0x80D86A00u};
    juce::Colour textPrimary{0xDBFFFFFFu};
    juce::Colour textSecondary{0x85FFFFFFu};
    juce::Colour voidColour{0xFF050607u};
    juce::Colour highlightStrong{0x24FFFFFFu};
    juce::Colour highlight{0x1AFFFFFFu};
    juce::Colour highlightFaint{0x12FFFFFFu};
    juce::Colour shadow{0x70000000u};
    // 0 dark, 1 light (only the light theme). Every drawing with a light variant tests it.
    std::int32_t tone = 0;

    bool operator== (const ShellPalette&) const = default;
};

// Popup-menu chrome and titles; the look-and-feel's popup colours are fields 5 to 8.
// 12 slots.
struct MenuMaterial
{
    juce::Colour background{0xFF12141Au};
    juce::Colour title{0xE6D86A00u};
    juce::Colour titleDim{0x80D86A00u};
    juce::Colour menuAccent{0xFFD86A00u};
    juce::Colour surface{0xFF242629u};
    juce::Colour popupBackground{0xFF111317u};
    juce::Colour popupHighlight{0x2ED86A00u};
    juce::Colour popupText{0xD9D86A00u};
    juce::Colour popupHighlightedText{0xFFFFFFFFu};
    juce::Colour separator{0x1AFFFFFFu};
    juce::Colour accentText{0xD9D86A00u};
    juce::Colour accent{0xFFD86A00u};

    bool operator== (const MenuMaterial&) const = default;
};

// Knobs and value boxes. 12 slots.
struct ControlMaterial
{
    juce::Colour body{0xFF242629u};
    juce::Colour rim{0x80D86A00u};
    juce::Colour shadow{0x59000000u};
    juce::Colour indicator{0xFFD86A00u};
    juce::Colour valueText{0xD9D86A00u};
    juce::Colour valueTextDim{0xA6D86A00u};
    juce::Colour valueTextFaint{0x6BD86A00u};
    juce::Colour valueBox{0xFF1A1C22u};
    juce::Colour valueBoxOutline{0x59D86A00u};
    juce::Colour track{0xFF242629u};
    juce::Colour trackFill{0x38D86A00u};
    juce::Colour accent{0xFFD86A00u};

    bool operator== (const ControlMaterial&) const = default;
};

// One display-screen look: scopes, waveform and wavetable views. 21 slots.
struct DisplayScreenPalette
{
    // 0 dark screen, 1 light screen.
    std::int32_t mode = 0;
    juce::Colour bezel{0xFF151820u};
    juce::Colour screenDeep{0xFF090B10u};
    juce::Colour screenRim{0x73D86A00u};
    juce::Colour glassEdge{0x1AFFFFFFu};
    juce::Colour screen{0xFF0D0E12u};
    juce::Colour screenTintTop{0xFF081B2Eu};
    juce::Colour screenTintBottom{0xFF06111Du};
    juce::Colour gridMajor{0x29FFFFFFu};
    juce::Colour gridMinor{0x14FFFFFFu};
    juce::Colour traceGlow{0x4C20A0E0u};
    juce::Colour traceHaze{0x0D20A0E0u};
    juce::Colour traceFill{0x4020A0E0u};
    juce::Colour trace{0xFF20A0E0u};
    // A placeholder the builder always replaces; magenta shows where it was missed.
    juce::Colour secondTrace{0xFFFF00FFu};
    juce::Colour marker{0xFF60C0FFu};
    juce::Colour markerHaze{0x1F60C0FFu};
    juce::Colour markerFill{0x3360C0FFu};
    juce::Colour shadow{0x66000000u};
    juce::Colour highlight{0xFFFFFFFFu};
    juce::Colour label{0xD9D86A00u};

    bool operator== (const DisplayScreenPalette&) const = default;
};

// The filter panels and the filter dock. 30 slots.
struct FilterCoreMaterial
{
    juce::Colour accentGlow{0x8CD86A00u};
    juce::Colour accentClear{0x00D86A00u};
    juce::Colour panelTop{0xFF1B1E24u};
    juce::Colour panelBottom{0xFF121419u};
    juce::Colour panelRaised{0xFF2A2D33u};
    juce::Colour panelDeep{0xFF0C0E12u};
    juce::Colour displayTint{0x5920A0E0u};
    juce::Colour faintLine{0x08FFFFFFu};
    juce::Colour screenTop{0xFF0D1016u};
    juce::Colour screenBottom{0xFF07090Du};
    juce::Colour screenWell{0xFF090B10u};
    juce::Colour screenDeep{0xFF050608u};
    juce::Colour screenBezel{0xFF151820u};
    juce::Colour screenShadow{0xFF040507u};
    juce::Colour lineStrong{0x1BFFFFFFu};
    juce::Colour lineFaint{0x0DFFFFFFu};
    juce::Colour tickLine{0x47FFFFFFu};
    juce::Colour gridLine{0x29FFFFFFu};
    juce::Colour gridFaint{0x13FFFFFFu};
    juce::Colour textPrimary{0xE6FFFFFFu};
    juce::Colour textSecondary{0x9EFFFFFFu};
    juce::Colour textMuted{0x8CFFFFFFu};
    // Controls are coloured by what they do in the filter: these three hues.
    juce::Colour semanticCyan{0xFF21D8EFu};
    juce::Colour semanticViolet{0xFF9D4DFFu};
    juce::Colour semanticAmber{0xFFF2962Fu};
    juce::Colour controlBody{0xFF242629u};
    juce::Colour controlRim{0x59FFFFFFu};
    juce::Colour hoverFill{0x14FFFFFFu};
    juce::Colour selectedFill{0x38D86A00u};
    juce::Colour dropShadow{0x80000000u};

    bool operator== (const FilterCoreMaterial&) const = default;
};

// The arpeggiator's machined plates and wells; the arpeggiator page adapts it from the shell
// when it paints, so every theme carries these defaults. 26 slots.
struct ArpCoreMaterial
{
    juce::Colour backgroundTop{0xFF080B0Eu};
    juce::Colour backgroundBottom{0xFF020405u};
    juce::Colour panelTop{0xFF171C20u};
    juce::Colour panelBottom{0xFF070A0Cu};
    juce::Colour recessLow{0xFF061014u};
    juce::Colour recessFill{0xFF010304u};
    juce::Colour hazeStrong{0x17FFFFFFu};
    juce::Colour hazeLine{0x0BFFFFFFu};
    juce::Colour hazeSoft{0x12FFFFFFu};
    juce::Colour hairline{0x0DFFFFFFu};
    juce::Colour frameLine{0x07FFFFFFu};
    juce::Colour bevelLight{0x16FFFFFFu};
    juce::Colour shadow{0xAD000000u};
    juce::Colour bevelDark{0x8F000000u};
    juce::Colour edgeGlint{0x1DFFFFFFu};
    juce::Colour textPrimary{0xEBFFFFFFu};
    juce::Colour textSecondary{0xA8FFFFFFu};
    juce::Colour textDim{0x66FFFFFFu};
    juce::Colour accent{0xFF20BFE8u};
    juce::Colour accentLight{0xFF58DCFFu};
    juce::Colour accentWarm{0xFFF19A2Du};
    juce::Colour gridLine{0x09FFFFFFu};
    juce::Colour controlFaceLight{0xFF252B2Fu};
    juce::Colour controlFaceDark{0xFF080B0Du};
    juce::Colour controlGloss{0x2EFFFFFFu};
    juce::Colour controlInset{0xFF04080Bu};

    bool operator== (const ArpCoreMaterial&) const = default;
};

// Oscillator visualizers: eight accents, then trace pairs (primary, secondary). 20 slots.
struct OscillatorVisualsMaterial
{
    juce::Colour accent{0xFFD86A00u};
    juce::Colour displayAccent{0xFF20A0E0u};
    juce::Colour mutedText{0xB2FFFFFFu};
    juce::Colour faintText{0x59FFFFFFu};
    juce::Colour outline{0x80D86A00u};
    juce::Colour shadow{0x66000000u};
    juce::Colour accentDim{0x47D86A00u};
    juce::Colour accentFaint{0x3820A0E0u};
    juce::Colour analogTrace{0xFFD86A00u}; // virtual-analogue waveform view
    juce::Colour analogTraceAlt{0xFFB85A00u};
    juce::Colour atlasTrace{0xFF20A0E0u}; // wavetable atlas
    juce::Colour atlasTraceAlt{0xFF60C0FFu};
    juce::Colour forgeTrace{0xFFD86A00u}; // Dedav views
    juce::Colour forgeTraceAlt{0xFF20A0E0u};
    juce::Colour sampleTrace{0xFFD86A00u}; // compact sample waveform
    juce::Colour sampleTraceAlt{0xFF20A0E0u};
    juce::Colour auxTrace{0xFF20A0E0u};
    juce::Colour auxTraceAlt{0xFFD86A00u};
    // The accent pair the Dedav panel reads in the light look (just before the forge record).
    juce::Colour pairAccent{0xFFD86A00u};
    juce::Colour pairTint{0xFF20A0E0u};

    bool operator== (const OscillatorVisualsMaterial&) const = default;
};

// One corner recipe of the Dedav's X/Y blend. 8 slots.
struct ForgeCornerMaterial
{
    juce::Colour colour{0xFFD86A00u};
    juce::Colour displayColour{0xFF20A0E0u};
    juce::Colour mutedText{0xB2FFFFFFu};
    juce::Colour faintText{0x59FFFFFFu};
    juce::Colour rim{0x80D86A00u};
    juce::Colour shadow{0x66000000u};
    juce::Colour glow{0x47D86A00u};
    juce::Colour displayHaze{0x3820A0E0u};

    bool operator== (const ForgeCornerMaterial&) const = default;
};

// The Dedav panel and its look-and-feels. 107 slots: shell 0-13, control 14-25, display
// 26-46, accents 47-51, corners 52-83, widget colours 84-106.
struct ForgeMaterial
{
    ShellPalette shell;
    ControlMaterial control;
    DisplayScreenPalette display;

    juce::Colour accent{0xFFD86A00u};
    juce::Colour accentGlow{0x47D86A00u};
    juce::Colour displayBlue{0xFF20A0E0u};
    juce::Colour accentHaze{0x2ED86A00u};
    juce::Colour accentText{0xD9D86A00u};

    ForgeCornerMaterial corners[4];

    juce::Colour groupOutline{0xFF8A3D00u};
    juce::Colour groupText{0xFFC0C0C0u};
    juce::Colour comboBackground{0xFF12141Au};
    juce::Colour comboOutline{0xFFD05C00u};
    juce::Colour comboArrow{0xFFD05C00u};
    juce::Colour comboText{0xFFC0C0C0u};
    juce::Colour buttonBackground{0xFF1F2126u};
    juce::Colour buttonOn{0xFFD05C00u};
    juce::Colour buttonTextOff{0xFFC0C0C0u};
    juce::Colour buttonTextOn{0xFF12141Au};
    juce::Colour sliderThumb{0xFFD05C00u};
    juce::Colour sliderTrack{0xFF808080u};
    juce::Colour labelText{0xB2C0C0C0u};
    juce::Colour popupBackground{0xFF12141Au};
    juce::Colour popupHighlight{0xFF8A3D00u};
    juce::Colour popupText{0xFFC0C0C0u};
    juce::Colour popupHighlightedText{0xFFFFFFFFu};
    juce::Colour rangeAccent{0xFF20A0E0u}; // the bake range of the Z-domain rail
    juce::Colour rangeAccentSoft{0xEBFF8C00u};
    juce::Colour rangeShade{0xFF12141Au};
    juce::Colour utilityText{0x8CC0C0C0u};
    juce::Colour utilityTextOn{0xF2FF8C00u};
    juce::Colour utilityFill{0x00000000u};

    bool operator== (const ForgeMaterial&) const = default;
};

// The modulation matrix page, its source bar, hex buttons and route rows. 45 slots: a shell,
// then ten page colours, the 19 route-row roles and two link colours.
struct LivingMatrixMaterial
{
    ShellPalette shell;

    juce::Colour background{0xFF12141Au};
    juce::Colour accentHaze{0x0FD86A00u};
    juce::Colour accentGlow{0x4CD86A00u};
    juce::Colour backgroundDeep{0xFF0A0B0Fu};
    juce::Colour backgroundLift{0xD94F5055u};
    juce::Colour textStrong{0xE6D86A00u};
    juce::Colour hexFace{0xFF242629u};
    juce::Colour accentTrack{0x38D86A00u};
    juce::Colour text{0xD9D86A00u};
    juce::Colour sourceBarBackground{0xFF12141Au};

    juce::Colour synapseBackground{0xFF131416u};
    juce::Colour synapseHeaderTop{0xFF1E1F21u};
    juce::Colour synapseHeaderBottom{0xFF111214u};
    juce::Colour synapseRimOuter{0xFF0A0B0Cu};
    juce::Colour synapseRimInner{0xFF2A2C30u};
    juce::Colour synapseGrip{0xFF4B4B4Bu};
    juce::Colour synapseSlotNumber{0x99FFFFFFu};
    juce::Colour synapseGraphBackground{0xFF0B0C0Eu};
    juce::Colour synapseZeroLine{0x26FFFFFFu};
    juce::Colour synapseLabelText{0xD9FFFFFFu};
    juce::Colour synapseDepthTrack{0xFF1E2024u};
    juce::Colour synapseModExtent{0x8CD05C00u};
    juce::Colour synapseCentreTick{0x59FFFFFFu};
    juce::Colour synapseHandleTop{0xFFB4B4B4u};
    juce::Colour synapseHandleMiddle{0xFF555555u};
    juce::Colour synapseHandleBottom{0xFF000000u};
    juce::Colour synapseHandleOutline{0xFF000000u};
    juce::Colour synapseValueText{0xCCFFFFFFu};
    juce::Colour synapseAccent{0xFFD05C00u};

    juce::Colour linkGlow{0x40D86A00u};
    juce::Colour linkIdle{0xFF2E3034u};

    bool operator== (const LivingMatrixMaterial&) const = default;
};

// The macro orbs and the master section. 30 slots. Fields 10 to 28 are the floors that
// applyMacroReactorFloors sets from the palette in every dark theme; their defaults are
// those floors of the default palette.
struct MacroReactorMaterial
{
    juce::Colour background{0xFF12141Au};
    juce::Colour accentRim{0x80D86A00u};
    juce::Colour hairline{0x0FFFFFFFu};
    juce::Colour orbBody{0xFF242629u};
    juce::Colour orbRing{0x80D86A00u};
    juce::Colour orbAccent{0xFFD86A00u};
    juce::Colour orbGlow{0x8CD86A00u};
    juce::Colour orbValue{0xFFD86A00u};
    juce::Colour accent{0xFFD86A00u};
    juce::Colour label{0xD9D86A00u};

    juce::Colour captionText{0xB2FFFFFFu};
    juce::Colour captionRule{0x12FFFFFFu};
    juce::Colour glyphIdle{0x80FFFFFFu};
    juce::Colour glyphHover{0xE6FFFFFFu};
    juce::Colour hudText{0xFFFFFFFFu};
    juce::Colour bayBackground{0xFA12141Au};
    juce::Colour bayBorder{0x4CD86A00u};
    juce::Colour hexCellStroke{0x800C0D11u};
    juce::Colour hexCellHighlight{0x08D86A00u};
    juce::Colour headerFill{0xFF1F2126u};
    juce::Colour headerRule{0x80000000u};
    juce::Colour headerRuleHighlight{0x0DD86A00u};
    juce::Colour headerText{0xFFC48141u}; // the accent lifted to read on the header
    juce::Colour ringTrack{0xFF0A0B0Eu};
    juce::Colour orbOutline{0x33D86A00u};
    juce::Colour discOutline{0x1AD86A00u};
    juce::Colour badgeFill{0xFF0C0D11u};
    juce::Colour badgeOutline{0x1AD86A00u};
    juce::Colour labelText{0xFFC06D1Cu}; // the accent lifted to read on the badges

    juce::Colour backgroundAlt{0xFF12141Au};

    bool operator== (const MacroReactorMaterial&) const = default;
};

// Segmented controls of the FX module panels. 8 slots.
struct FxControlMaterial
{
    juce::Colour outline{0x80D86A00u};
    juce::Colour text{0xD9D86A00u};
    juce::Colour surface{0xFF161920u};
    juce::Colour selectedFill{0xFFD86A00u};
    juce::Colour accent{0xFFD86A00u};
    juce::Colour warm{0xFFD86A00u};
    juce::Colour cool{0xFF20A0E0u};
    juce::Colour warmHaze{0x40D86A00u};

    bool operator== (const FxControlMaterial&) const = default;
};

// The six-band EQ panel: chassis, band selector, knobs, captions, dividers and analyzer.
// 77 slots: 72 colours, four strengths and the light flag.
struct OrluneEQMaterial
{
    juce::Colour chassisTop{0xFF1A1C21u};
    juce::Colour accentInk{0xFF0B0C0Fu};
    juce::Colour graphBackground{0xFF07080Bu};
    juce::Colour plotGradientTop{0xFF0E1014u};
    juce::Colour plotGradientBottom{0xFF050608u};
    juce::Colour gridLine{0x14FFFFFFu};
    juce::Colour gridLineLevel{0x0DFFFFFFu};
    juce::Colour zeroLevelLine{0x33FFFFFFu};
    juce::Colour axisText{0x80FFFFFFu};
    juce::Colour controlText{0xD9FFFFFFu};
    juce::Colour segmentText{0xB3FFFFFFu};
    juce::Colour statusText{0x99FFFFFFu};
    juce::Colour disabledInk{0x40FFFFFFu};
    juce::Colour accentLine{0xFFE8AC3Cu};
    juce::Colour selectedText{0xFFFFE7B0u}; // on the lit (selected) fields and switches
    juce::Colour glow{0x66E8AC3Cu};
    juce::Colour controlFill{0xFF1E2025u};
    juce::Colour fieldFill{0xFF121419u};
    juce::Colour fieldFillHover{0xFF1A1D23u};
    juce::Colour switchTrack{0xFF2A2D33u};
    juce::Colour controlOutline{0x1FFFFFFFu};
    juce::Colour labelText{0xB3FFFFFFu};
    juce::Colour switchThumb{0xFFF5BF55u};
    juce::Colour compactShellText{0xCCFFFFFFu};
    juce::Colour knobCapTop{0xFF2E3138u};
    juce::Colour knobCapBottom{0xFF16181Cu};
    juce::Colour knobFaceTop{0xFF24272Du};
    juce::Colour knobFaceBottom{0xFF0E1013u};
    juce::Colour knobShadow{0x99000000u};
    juce::Colour knobTicks{0x4DFFFFFFu};
    juce::Colour knobArc{0xFFE8AC3Cu};
    juce::Colour knobPointer{0xFFFFE7B0u};
    juce::Colour knobEndDot{0xFFF5BF55u};
    juce::Colour spectrumPreLine{0x40FFFFFFu};
    juce::Colour spectrumPreFill{0x0FFFFFFFu};
    juce::Colour spectrumPostBase{0xFFE8AC3Cu};
    juce::Colour spectrumPostHighlight{0xFFFFE7B0u};
    juce::Colour parameterCurve{0xFFF5BF55u};
    juce::Colour curveTintBase{0xFFE8AC3Cu};
    juce::Colour curveGlowBase{0xFFF5BF55u};
    juce::Colour nodeHighlight{0xFFFFE7B0u};
    juce::Colour nodeShadow{0x80000000u};
    // Band 1 first; the dark look cycles the amber trio.
    juce::Colour bandColours[6]{juce::Colour (0xFFE8AC3Cu), juce::Colour (0xFFF5BF55u), juce::Colour (0xFFFFE7B0u),
                                juce::Colour (0xFFE8AC3Cu), juce::Colour (0xFFF5BF55u), juce::Colour (0xFFFFE7B0u)};
    juce::Colour idleChip{0xFF2A2D33u};
    juce::Colour bypassChip{0xFF4A3418u};
    juce::Colour bypassVeil{0x8C07080Bu};
    juce::Colour chassisOutline{0x26FFFFFFu};
    juce::Colour chassisHighlight{0x14FFFFFFu};
    juce::Colour bleedFade{0x99000000u};
    juce::Colour bleedGlow{0x33E8AC3Cu};
    juce::Colour railFill{0xFF111317u};
    juce::Colour deckFill{0xFF15171Bu};
    juce::Colour stripFill{0xFF0E1013u};
    juce::Colour dividerLine{0x1AFFFFFFu};
    juce::Colour railHighlight{0x0FFFFFFFu};
    juce::Colour captionText{0x99FFFFFFu};
    juce::Colour valuePlateFill{0xFF0B0C0Fu};
    juce::Colour valuePlateOutline{0x1FFFFFFFu};
    juce::Colour glyphRingTop{0xFFF5BF55u};
    juce::Colour glyphRingBottom{0xFFB37A1Eu};
    juce::Colour glyphMarkTop{0xFFFFE7B0u};
    juce::Colour glyphMarkBottom{0xFFE8AC3Cu};
    juce::Colour wordmarkTop{0xFFFFFFFFu};
    juce::Colour wordmarkBottom{0xFFB8BCC4u};
    juce::Colour wordmarkSuffixTop{0xFFFFE7B0u};
    juce::Colour wordmarkSuffixBottom{0xFFE8AC3Cu};
    juce::Colour subtitleText{0x80FFFFFFu};

    // How strongly the graph's glows, the optical bleed, the spectrum fill and the grid show.
    float glowStrength = 1.0f;
    float bleedStrength = 1.0f;
    float spectrumFillStrength = 1.0f;
    float gridStrength = 1.0f;

    // 1 only in the light theme's material.
    std::int32_t lightTheme = 0;

    bool operator== (const OrluneEQMaterial&) const = default;
};

// The X/Y pad's surface. 14 slots: twelve colours, then two line widths.
struct PadSurfaceMaterial
{
    juce::Colour surfaceTop{0xFF12141Au};
    juce::Colour surfaceBottom{0xFF0F1117u};
    juce::Colour rim{0x1AFFFFFFu};
    juce::Colour rimFaint{0x0DFFFFFFu};
    juce::Colour railHaze{0x29D05C00u};
    juce::Colour railHazeFaint{0x12D05C00u};
    juce::Colour railHazeMid{0x24D05C00u};
    juce::Colour cool{0xFF20A0E0u};
    juce::Colour warm{0xFFD05C00u};
    juce::Colour sheen{0x33FFFFFFu};
    juce::Colour shade{0x80000000u};
    juce::Colour glow{0xFFFFFFFFu};
    float lineWidth = 1.0f;
    float glowWidth = 1.0f;

    bool operator== (const PadSurfaceMaterial&) const = default;
};

// The sample editor's palette (its painters read it through SamplerStyle). 74 slots: the
// screen group 0-20, then the sampler's own colours. The defaults are the dark set with the
// two backdrop colours the other way round (the hand-tuned dark themes keep them).
struct SamplerMaterial
{
    DisplayScreenPalette screen;

    juce::Colour panelDeep{0xFF010204u};
    juce::Colour panelLow{0xFF03060Au};
    juce::Colour panelMid{0xFF071018u};
    juce::Colour panelBody{0xFF0A1017u};
    juce::Colour panelTop{0xFF131B26u};
    juce::Colour panelSheen{0x0BFFFFFFu};
    juce::Colour chamberMid{0xFF020507u};
    juce::Colour chamberTop{0xFF071018u};
    juce::Colour warmAccent{0xFFD16D14u};
    juce::Colour warmAccentHot{0xFFF48C1Au};
    juce::Colour coolAccent{0xFF23B8E3u};
    juce::Colour coolAccentHot{0xFF4DD0F4u};
    juce::Colour coolAccentDeep{0xFF0A5E74u};
    juce::Colour primaryText{0xE0FFFFFFu};
    juce::Colour bodyText{0xADFFFFFFu};
    juce::Colour faintText{0x66FFFFFFu};
    juce::Colour gridLine{0x0DFFFFFFu};
    juce::Colour shadowTint{0x9E000000u};
    juce::Colour lightBackdropTop{0xFF03060Au};
    juce::Colour lightBackdropBottom{0xFF010204u};
    juce::Colour lightWellTop{0xFF0A1017u};
    juce::Colour lightWellBottom{0xFF010204u};
    juce::Colour lightEdge{0xFF1C2734u};
    float hexTextureStrength = 1.0f;
    juce::Colour lightPanelHigh{0xFF0A1017u};
    juce::Colour lightPanelLow{0xFF03060Au};
    juce::Colour lightGridLine{0xFF1C2734u};
    juce::Colour lightPrimaryText{0xE0FFFFFFu};
    juce::Colour lightFaintText{0x66FFFFFFu};
    juce::Colour lightBadgeLow{0xFF020507u};
    juce::Colour lightBadgeHigh{0xFF071018u};
    juce::Colour chipFill{0xFF0A1017u};
    juce::Colour chipOutline{0x14FFFFFFu};
    juce::Colour chipText{0xADFFFFFFu};
    juce::Colour tileFill{0xFF071018u};
    juce::Colour tileOutline{0x1AFFFFFFu};
    juce::Colour rulerTick{0x29FFFFFFu};
    juce::Colour rulerText{0x85FFFFFFu};
    juce::Colour selectionFill{0x2923B8E3u};
    juce::Colour selectionEdge{0x8023B8E3u};
    juce::Colour statusWarm{0xFFD16D14u};
    juce::Colour waveStroke{0xFF23B8E3u};
    juce::Colour waveStrokeHot{0xFF4DD0F4u};
    juce::Colour waveFill{0x2E23B8E3u};
    juce::Colour grainDot{0xFFF48C1Au};
    juce::Colour grainTrail{0x66F48C1Au};
    juce::Colour grainWindow{0x3323B8E3u};
    juce::Colour playhead{0xE6FFFFFFu};
    juce::Colour waveGlow{0x1823B8E3u};
    juce::Colour loopEdge{0x9923B8E3u};
    juce::Colour warmMarker{0xFFF48C1Au};
    juce::Colour warning{0xFFFFB547u};
    juce::Colour danger{0xFFD65B66u};

    bool operator== (const SamplerMaterial&) const = default;
};

// The seven colours of an FX module's inset controls. 7 slots.
struct FxDisplayControlGroup
{
    juce::Colour well{0xFF1A1C22u};
    juce::Colour wellRaised{0xFF24262Cu};
    juce::Colour outline{0x59D86A00u};
    juce::Colour accent{0xFFD86A00u};
    juce::Colour text{0xD9D86A00u};
    juce::Colour textDim{0x8CD86A00u};
    juce::Colour indicator{0xFFD86A00u};

    bool operator== (const FxDisplayControlGroup&) const = default;
};

// One framed block of a module display: its fill, its shadow and four amounts. 6 slots.
struct FxDisplayBlock
{
    juce::Colour background{0xFF12141Au};
    juce::Colour shadow{0x66000000u};
    float glowAmount = 0.0f;
    float fillOpacity = 0.85f;
    float shadowOpacity = 0.25f;
    float edgeOpacity = 0.45f;

    bool operator== (const FxDisplayBlock&) const = default;
};

// Further displays of the FX module panels, the X/Y pad's surface and the sampler palette.
// 156 slots; ends with the ten signal colours of the Parallax field visualizer.
struct FxDisplaysMaterial
{
    // 1 only in the light theme.
    std::int32_t lightTheme = 0;

    juce::Colour screenTop{0xFF081B2Eu};
    juce::Colour screenBottom{0xFF06111Du};
    juce::Colour screenEdge{0x14FFFFFFu};
    juce::Colour bezelTop{0xFF151820u};
    juce::Colour bezelBottom{0xFF090B10u};
    juce::Colour gridMajor{0x29FFFFFFu};
    juce::Colour gridMinor{0x14FFFFFFu};
    juce::Colour axisText{0x80FFFFFFu};
    juce::Colour labelText{0xD9D86A00u};
    juce::Colour valueText{0xDBFFFFFFu};
    juce::Colour mutedText{0x85FFFFFFu};
    juce::Colour traceMain{0xFF20A0E0u};
    juce::Colour traceMainGlow{0x4C20A0E0u};
    juce::Colour traceAlt{0xFFD86A00u};
    juce::Colour traceAltGlow{0x4CD86A00u};
    juce::Colour meterLow{0xFF45D483u};
    juce::Colour meterMid{0xFFFFC857u};
    juce::Colour meterHigh{0xFFFF5B5Bu};
    juce::Colour meterTrack{0xFF0F1117u};
    juce::Colour marker{0xFF60C0FFu};
    juce::Colour shadow{0x66000000u};

    FxDisplayControlGroup controls;
    PadSurfaceMaterial padSurface;
    SamplerMaterial sampler;

    // Display-wide strengths the module panels scale their drawing by.
    float displayScales[5]{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

    FxDisplayBlock blocks[4];

    juce::Colour signalBlue{0xFF20A0E0u};
    juce::Colour signalBlueBright{0xFF59B8E8u};
    juce::Colour signalHighlight{0xFFFFFFFFu};
    juce::Colour signalOrange{0xFFFF8C00u};
    juce::Colour signalGreen{0xFF45D483u};
    juce::Colour signalAmber{0xFFFFC857u};
    juce::Colour signalRed{0xFFFF5B5Bu};
    juce::Colour signalBlueEcho{0xFF20A0E0u};
    juce::Colour signalHaze{0x52FFFFFFu};
    juce::Colour signalAccent{0xD9D86A00u};

    bool operator== (const FxDisplaysMaterial&) const = default;
};

// The brand rail and identity marks. 19 slots; fields 12 to 18 are the rail floors that
// applyBrandRailFloors sets in every dark theme.
struct BrandIdentityMaterial
{
    juce::Colour railBody{0xFF242629u};
    juce::Colour railBackground{0xFF12141Au};
    juce::Colour mark{0xFFD86A00u};
    juce::Colour markAccent{0xFFD86A00u};
    juce::Colour markHighlight{0x8CFFFFFFu};
    juce::Colour markShadow{0x99000000u};
    juce::Colour accentGlow{0x40D86A00u};
    juce::Colour text{0xD9D86A00u};
    juce::Colour accentHaze{0x2ED86A00u};
    juce::Colour accent{0xFFD86A00u};
    juce::Colour background{0xFF12141Au};
    juce::Colour label{0xD9D86A00u};

    juce::Colour brandFrame{0x59000000u};
    juce::Colour brandRule{0x12FFFFFFu};
    juce::Colour brandLabel{0x80FFFFFFu};
    juce::Colour brandLabelHover{0xE6FFFFFFu};
    juce::Colour brandGlyph{0x26FFFFFFu};
    juce::Colour brandGlyphHover{0x80FFFFFFu};
    juce::Colour railTint{0xCCA0A8B0u};

    bool operator== (const BrandIdentityMaterial&) const = default;
};

struct ThemeMaterials
{
    static constexpr int numSlots = 598;

    ShellPalette shell;                          //   0 - 13
    MenuMaterial menu;                           //  14 - 25
    ControlMaterial control;                     //  26 - 37
    DisplayScreenPalette display;                //  38 - 58
    DisplayScreenPalette displayAlt;             //  59 - 79
    FilterCoreMaterial filterCore;               //  80 - 109
    ArpCoreMaterial arpCore;                     // 110 - 135
    OscillatorVisualsMaterial oscillatorVisuals; // 136 - 155
    ForgeMaterial forge;                         // 156 - 262
    LivingMatrixMaterial livingMatrix;           // 263 - 307
    MacroReactorMaterial macroReactor;           // 308 - 337
    FxControlMaterial fxControl;                 // 338 - 345
    OrluneEQMaterial orluneEQ;                   // 346 - 422
    FxDisplaysMaterial fxDisplays;               // 423 - 578
    BrandIdentityMaterial brand;                 // 579 - 597

    bool operator== (const ThemeMaterials&) const = default;
};

// ---- The layout contract -------------------------------------------------------------

static_assert (sizeof (juce::Colour) == 4 && alignof (juce::Colour) == 1);
static_assert (std::is_standard_layout_v<ThemeMaterials> && std::is_trivially_copyable_v<ThemeMaterials>);
static_assert (sizeof (ThemeMaterials) == ThemeMaterials::numSlots * 4);

#define ORLUNE_MATERIAL_SLOT(type, member) (offsetof (type, member) / 4)

static_assert (sizeof (ShellPalette) == 14 * 4 && sizeof (MenuMaterial) == 12 * 4);
static_assert (sizeof (ControlMaterial) == 12 * 4 && sizeof (DisplayScreenPalette) == 21 * 4);
static_assert (sizeof (FilterCoreMaterial) == 30 * 4 && sizeof (ArpCoreMaterial) == 26 * 4);
static_assert (sizeof (OscillatorVisualsMaterial) == 20 * 4 && sizeof (ForgeMaterial) == 107 * 4);
static_assert (sizeof (LivingMatrixMaterial) == 45 * 4 && sizeof (MacroReactorMaterial) == 30 * 4);
static_assert (sizeof (FxControlMaterial) == 8 * 4 && sizeof (OrluneEQMaterial) == 77 * 4);
static_assert (sizeof (FxDisplaysMaterial) == 156 * 4 && sizeof (BrandIdentityMaterial) == 19 * 4);
static_assert (sizeof (SamplerMaterial) == 74 * 4 && sizeof (PadSurfaceMaterial) == 14 * 4);

static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, menu) == 14);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, control) == 26);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, display) == 38);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, displayAlt) == 59);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, filterCore) == 80);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, arpCore) == 110);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, oscillatorVisuals) == 136);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, forge) == 156);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, livingMatrix) == 263);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, macroReactor) == 308);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxControl) == 338);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, orluneEQ) == 346);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxDisplays) == 423);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, brand) == 579);

// Slots read by number: the compact sample waveform's eight colours.
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, display.screen) == 43);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, display.screenTintTop) == 44);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, display.screenTintBottom) == 45);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, display.label) == 58);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, oscillatorVisuals.sampleTrace) == 150);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, oscillatorVisuals.sampleTraceAlt) == 151);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxDisplays.signalAmber) == 574);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxDisplays.signalRed) == 575);

// The FX displays' flag, the colour after it, and the sampler record with the slots its
// readers count from its start.
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxDisplays.lightTheme) == 423);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxDisplays.screenTop) == 424);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxDisplays.controls) == 445);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxDisplays.padSurface) == 452);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxDisplays.sampler) == 466);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxDisplays.displayScales) == 540);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxDisplays.blocks) == 545);
static_assert (ORLUNE_MATERIAL_SLOT (ThemeMaterials, fxDisplays.signalBlue) == 569);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, panelDeep) == 21);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, panelTop) == 25);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, chamberMid) == 27);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, coolAccentDeep) == 33);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, primaryText) == 34);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, hexTextureStrength) == 44);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, lightBadgeHigh) == 51);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, statusWarm) == 61);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, waveStroke) == 62);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, waveFill) == 64);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, waveGlow) == 69);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, warmMarker) == 71);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, warning) == 72);
static_assert (ORLUNE_MATERIAL_SLOT (SamplerMaterial, danger) == 73);

// The Dedav record's slots its panel and rail read by number.
static_assert (ORLUNE_MATERIAL_SLOT (ForgeMaterial, shell.tone) == 13);
static_assert (ORLUNE_MATERIAL_SLOT (ForgeMaterial, display) == 26);
static_assert (ORLUNE_MATERIAL_SLOT (ForgeMaterial, accent) == 47);
static_assert (ORLUNE_MATERIAL_SLOT (ForgeMaterial, accentText) == 51);
static_assert (ORLUNE_MATERIAL_SLOT (ForgeMaterial, corners) == 52);
static_assert (ORLUNE_MATERIAL_SLOT (ForgeMaterial, groupOutline) == 84);
static_assert (ORLUNE_MATERIAL_SLOT (ForgeMaterial, rangeAccent) == 101);
static_assert (ORLUNE_MATERIAL_SLOT (ForgeMaterial, utilityText) == 104);
static_assert (ORLUNE_MATERIAL_SLOT (ForgeMaterial, utilityFill) == 106);

#undef ORLUNE_MATERIAL_SLOT
} // namespace OrluneUI
