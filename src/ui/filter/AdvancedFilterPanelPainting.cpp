// The dual filter page's drawing: the header, the three sections with their selectors,
// segments and captions, the signal-flow diagram, the balance lines and the dock.
#include "ui/filter/AdvancedFilterPanel.h"

#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/filter/FilterCoreColours.h"
#include "ui/filter/FilterUiSemantics.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/modulation/SourceOrb.h"
#include "ui/panels/ModulatableKnob.h"

namespace
{
using Colours = FilterCoreColours;

juce::Font rajdhani (float height, bool bold)
{
    return OrluneFonts::make (height, bold);
}

// Replaces the colour's alpha and does not multiply it, so an already translucent colour takes
// exactly the given opacity. The byte runs from 0 to 255: 0x21 is 33/255, about 13 %. The cast
// picks JUCE's byte overload; the float overload expects 0 to 1.
juce::Colour alpha (juce::Colour colour, int byte)
{
    return colour.withAlpha ((juce::uint8)byte);
}

// A 1 px stroke is centred on its path, so a path on whole coordinates would smear over two pixel
// rows. Moving in by half a pixel and shrinking by one keeps the stroke on whole pixels inside r:
// kSerialButton {445, 329, 93, 24} becomes {445.5, 329.5, 92, 23}. The lower limit of 0 keeps an
// empty rectangle from getting a negative size.
juce::Rectangle<float> halfPixelInset (juce::Rectangle<int> r)
{
    return {(float)r.getX() + 0.5f, (float)r.getY() + 0.5f, (float)juce::jmax (r.getWidth() - 1, 0),
            (float)juce::jmax (r.getHeight() - 1, 0)};
}

void outline (juce::Graphics& g, juce::Rectangle<int> r, juce::Colour colour, float corner)
{
    g.setColour (colour);
    g.drawRoundedRectangle (halfPixelInset (r), corner, 1.0f);
}

void fillRounded (juce::Graphics& g, juce::Rectangle<int> r, juce::Colour colour, float corner)
{
    g.setColour (colour);
    g.fillRoundedRectangle (r.toFloat(), corner);
}

// Draws one line with no ellipsis, so a string wider than r is cut off without dots. The colour
// and font stay set on g afterwards, so callers that draw something else next set their own
// colour.
void text (juce::Graphics& g, const juce::String& s, juce::Rectangle<int> r, juce::Colour colour, juce::Font font,
           juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (s, r, justification, false);
}

// An accent drawn as text on a plate: kept where it reads there (every dark theme), made just
// dark enough where it does not (the light one's cream plates).
juce::Colour inkOn (juce::Colour accent, juce::Colour plate, bool bold)
{
    // Small text, a little to spare: the plates are gradients.
    return OrluneUI::inkReaching (accent, plate, OrluneUI::inkContrastFor (11.0f, bold) + 0.2f);
}

// The stroke is 1.15 px wide, the same as the straight wires in drawSignalFlow, so curved and
// straight pieces join at equal thickness.
void strokeFlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.15f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The caller passes the hover and press state in, so the same routine serves the type selectors,
// the link selector and the plain view plate. Nothing here reads the panel's hoveredTarget or
// pressedTarget.
void drawSelector (juce::Graphics& g, juce::Rectangle<int> r, const juce::String& label, const Colours& c,
                   juce::Colour accent, bool active, bool withChevron, bool hovered, bool pressed)
{
    // The state tints are layered: hover goes over the base fill and press goes over both, so a
    // pressed selector under the mouse shows the two tints together.
    auto fill = active ? alpha (accent, 0x21) : c.controlFill;
    if (hovered)
        fill = fill.overlaidWith (alpha (accent, 0x14));
    if (pressed)
        fill = fill.overlaidWith (alpha (accent, 0x24));
    fillRounded (g, r, fill, 3.0f);

    // Any of the three states switches outline, label and chevron to the accent together; only the
    // strength of the fill tells them apart.
    const bool lit = active || hovered || pressed;
    outline (g, r, lit ? alpha (accent, 0x9e) : c.controlOutline, 3.0f);

    const int chevron = withChevron ? 1 : 0;
    // The fill is translucent, so the label's ink is chosen against panelTop with the fill laid
    // over it, which is the colour the eye sees behind the text. Without a chevron the text box is
    // the plate less 6 px at either side: the link selector, x 536 and 57 wide, gives x 542 and
    // width 45.
    text (g, label,
          {r.getX() + 6 + 2 * chevron, r.getY(), juce::jmax (r.getWidth() - 12 - 4 * chevron, 0), r.getHeight()},
          lit ? inkOn (accent, c.panelTop.overlaidWith (fill), true) : c.valueText, rajdhani (11.0f, true),
          withChevron ? juce::Justification::centredLeft : juce::Justification::centred);

    if (withChevron)
    {
        // The chevron's tip lies 13 px in from the right edge. For kATypeSelector {173, 329, 135,
        // 23} this gives ax = 295 and cy = 339, so the stroke runs (291, 337), (295, 341), (299,
        // 337).
        const float cy = (float)(r.getY() + r.getHeight() / 2 - 1), ax = (float)(r.getRight() - 13);
        juce::Path path;
        path.startNewSubPath (ax - 4.0f, cy - 2.0f);
        path.lineTo (ax, cy + 2.0f);
        path.lineTo (ax + 4.0f, cy - 2.0f);
        g.setColour (alpha (lit ? accent : c.labelText, 0xcc));
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
}

void drawPanelSurface (juce::Graphics& g, juce::Rectangle<int> r, const Colours& c, juce::Colour accent)
{
    g.setGradientFill (juce::ColourGradient (c.panelTop, (float)r.getX(), (float)r.getY(), c.panelBottom,
                                             (float)r.getX(), (float)r.getBottom(), false));
    g.fillRoundedRectangle (r.toFloat(), 5.0f);
    outline (g, r, c.border, 5.0f);
    // A transparent accent leaves the plain border. The accent line comes after the outline
    // because it covers the border's top pixel row, and it stops 6 px short of either side so that
    // it stays clear of the 5 px rounded corners.
    if (!accent.isTransparent())
    {
        g.setColour (alpha (accent, 0x80));
        g.drawLine ((float)r.getX() + 6.0f, (float)r.getY() + 0.5f, (float)r.getRight() - 6.0f, (float)r.getY() + 0.5f,
                    1.0f);
    }
}

// Places a caption above a control and its value below, both centred on the control. captionShown
// hides just the caption; the value is drawn either way, since it is the control's readout.
void drawControlCaption (juce::Graphics& g, juce::Rectangle<int> control, const juce::String& caption,
                         const juce::String& valueText, const Colours& c, bool large, int valueWidth,
                         bool captionShown)
{
    const int cx = control.getX() + control.getWidth() / 2;
    // The extra 4 px for small controls makes up for their higher position, so captions in a row
    // share a line: the cutoff knob at y 393 gives 393 - 24 = 369, the drive knob at y 389 gives
    // 389 - 24 + 4 = 369. The values do not line up; they follow each control's bottom, at y 490
    // and 445 here.
    if (captionShown)
        text (g, caption, {cx - 58, control.getY() - 24 + (large ? 0 : 4), 116, 15}, c.labelText,
              rajdhani (large ? 10.5f : 9.6f, true), juce::Justification::centred);
    text (g, valueText, {cx - valueWidth / 2, control.getBottom() + 4 + (large ? 3 : 0), valueWidth, 17},
          alpha (c.valueText, 0xf0), rajdhani (large ? 11.5f : 10.5f, false), juce::Justification::centred);
}

// hovered and pressed are segment indexes from 0 to 3, with -1 for none. They have no effect when
// enabled is false.
void drawCharacterSegments (juce::Graphics& g, juce::Rectangle<int> r, const std::array<juce::String, 4>& labels,
                            int selected, juce::Colour accent, const Colours& c, int hovered, int pressed, bool enabled)
{
    // A type without selectable characters gets one dimmed plate across the whole area in place of
    // four cells. It shows the first label, or N/A when that label is empty; the other three
    // labels and the selected index are ignored.
    if (!enabled)
    {
        fillRounded (g, r, alpha (c.controlFill, 0x9e), 3.0f);
        outline (g, r, alpha (c.controlOutline, 0x8c), 3.0f);
        text (g, labels[0].isEmpty() ? juce::String ("N/A") : labels[0], r, alpha (c.mutedText, 0xb8),
              rajdhani (9.5f, true), juce::Justification::centred);
        return;
    }

    // Integer division drops the remainder, so the last cell takes what is left and the row ends
    // exactly at r's right edge. Filter A's 173 px give cells of 43, 43, 43 and 44; filter B's 178
    // px give 44, 44, 44 and 46.
    const int cellWidth = r.getWidth() / 4;
    for (int i = 0; i < 4; ++i)
    {
        const juce::Rectangle<int> cell (r.getX() + i * cellWidth, r.getY(),
                                         i == 3 ? r.getWidth() - 3 * cellWidth : cellWidth, r.getHeight());
        const bool lit = i == selected || i == hovered || i == pressed;
        // Press wins over selection, and selection over hover, at about 20, 13 and 8 % of the
        // accent. Unlike drawSelector the tints are not stacked, so hovering over the selected
        // cell does not change its fill.
        const auto cellFill = alpha (accent, i == pressed ? 0x33 : (i == selected ? 0x21 : 0x14));
        if (lit)
            fillRounded (g, cell, cellFill, 3.0f);
        text (g, labels[(size_t)i], cell,
              lit ? inkOn (accent, c.panelBottom.overlaidWith (cellFill), i == selected)
                  : OrluneUI::inkReaching (c.mutedText, c.panelBottom, 6.5f),
              // Bold in every cell: plain, the thin face at 9.5 px never reaches its ink.
              rajdhani (9.5f, true), juce::Justification::centred);
    }
    // Drawn after the cells so that their fills do not cover the frame.
    outline (g, r, c.controlOutline, 3.0f);
}

// Draws one half of the serial/parallel pair. It takes no hover or press state, so its look
// depends on the routing mode alone.
void drawBinarySegment (juce::Graphics& g, juce::Rectangle<int> r, const juce::String& label, bool active,
                        const Colours& c, juce::Colour accent)
{
    const auto fill = active ? alpha (accent, 0x26) : alpha (c.controlFill, 0xd1);
    fillRounded (g, r, fill, 3.0f);
    outline (g, r, active ? alpha (accent, 0xb8) : alpha (c.controlOutline, 0xb2), 3.0f);
    text (g, label, r, active ? inkOn (accent, c.panelTop.overlaidWith (fill), true) : c.mutedText.brighter (0.18f),
          rajdhani (10.8f, true), juce::Justification::centred);
}

// A regular hexagon with flat top and bottom, starting at its right corner and turning
// towards larger y.
juce::Path hexagonPath (juce::Point<float> centre, float radius)
{
    juce::Path path;
    // JUCE measures polygon angles clockwise from twelve o'clock, so a half pi start puts the
    // first corner at three o'clock. With corners at left and right, the hexagon reaches exactly
    // centre.x - radius and centre.x + radius, which the wire ends in drawSignalFlow rely on.
    path.addPolygon (centre, 6, radius, juce::MathConstants<float>::halfPi);
    return path;
}

void drawHex (juce::Graphics& g, juce::Point<int> centre, float radius, juce::Colour colour, const juce::String& label,
              juce::Colour panel)
{
    const auto path = hexagonPath (centre.toFloat(), radius);
    g.setColour (alpha (colour, 0x1a));
    g.fillPath (path);
    g.setColour (alpha (colour, 0xa6));
    g.strokePath (path, juce::PathStrokeType (1.2f));
    // panel must be the colour behind the hexagon: it is combined with the same 0x1a fill as above
    // to find the plate the letter's ink has to stand out from. If the fill's opacity changes,
    // both places need the new value.
    text (g, label, {centre.x - 20, centre.y - 10, 40, 20}, inkOn (colour, panel.overlaidWith (alpha (colour, 0x1a)), true),
          rajdhani (14.0f, true), juce::Justification::centred);
}

void drawLogo (juce::Graphics& g, const Colours& c)
{
    const auto hexagon = hexagonPath ({32.0f, 27.5f}, 23.0f);
    g.setColour (alpha (c.filterAAccent, 0x1f));
    g.fillPath (hexagon);
    g.setColour (alpha (c.filterAAccent, 0xb8));
    g.strokePath (hexagon, juce::PathStrokeType (1.2f));

    // Each pair is a wave's height and its opacity. The waves sit 6 px apart and fade downwards,
    // and all run from x 18 to 47, inside the hexagon, which spans x 9 to 55.
    const std::pair<float, int> waves[] = {{19.0f, 0xd9}, {25.0f, 0xb0}, {31.0f, 0x87}};
    for (auto [y0, waveAlpha] : waves)
    {
        juce::Path wave;
        wave.startNewSubPath (18.0f, y0);
        wave.cubicTo (24.0f, y0 - 3.5f, 29.0f, y0 + 3.5f, 35.0f, y0);
        wave.cubicTo (39.0f, y0 - 2.3f, 43.0f, y0 + 1.5f, 47.0f, y0);
        g.setColour (alpha (c.filterAAccent, waveAlpha));
        g.strokePath (wave, juce::PathStrokeType (1.3f));
    }
}

// All coordinates are fixed page positions inside kRouting, built around a main axis at y 426.
// Moving kRouting does not move the diagram, so the numbers here have to be shifted with it.
void drawSignalFlow (juce::Graphics& g, const Colours& c, bool parallel)
{
    text (g, "INPUT", {438, 417, 42, 18}, c.labelText, rajdhani (9.5f, true), juce::Justification::centredRight);
    text (g, "OUTPUT", {617, 417, 42, 18}, c.labelText, rajdhani (9.5f, true), juce::Justification::centredLeft);

    const auto wire = alpha (c.valueText, 0xa8);
    const auto straight = [&] (float x0, float x1)
    {
        g.setColour (wire);
        g.drawLine (x0, 426.0f, x1, 426.0f, 1.15f);
    };

    if (!parallel)
    {
        // The wire ends come from the hexagons' corners. With radius 18, A at x 501 spans 483 to
        // 519 and B at x 560 spans 542 to 578, so the pieces run 480 to 483, 519 to 542 and 578 to
        // 600. Changing a centre or the radius means changing these numbers too.
        straight (480.0f, 483.0f);
        straight (519.0f, 542.0f);
        straight (578.0f, 600.0f);
        straight (614.0f, 619.0f);
        // In serial mode A's output also reaches the mixing node directly. The arc leaves A's
        // upper right side, passes above B and ends at the node, in A's accent; it is the path
        // whose share the balance lines give as A alone.
        juce::Path bypass;
        bypass.startNewSubPath (516.0f, 417.0f);
        bypass.cubicTo (530.0f, 394.0f, 579.0f, 394.0f, 603.0f, 419.0f);
        strokeFlow (g, bypass, alpha (c.filterAAccent, 0x9e));
        text (g, "A ONLY", {536, 388, 56, 12}, inkOn (alpha (c.filterAAccent, 0xd6), c.panelTop, true),
              rajdhani (9.0f, true), juce::Justification::centred);
        drawHex (g, {501, 426}, 18.0f, c.filterAAccent, "A", c.panelBottom);
        drawHex (g, {560, 426}, 18.0f, c.filterBAccent, "B", c.panelBottom);
    }
    else
    {
        // Each entry holds the branch's height, its height at the node and its accent. The
        // branches mirror each other about y 426: 409 and 443 lie 17 px either side, and the ends
        // at 425 and 427 lie 1 px either side, so the two colours arrive next to each other
        // instead of overlapping.
        for (auto [branchY, endY, accent] :
             {std::tuple{409.0f, 425.0f, c.filterAAccent}, std::tuple{443.0f, 427.0f, c.filterBAccent}})
        {
            // endY tells the branches apart: A ends at 425 and bends through 421, coming in from
            // above, while B ends at 427 and bends through 431, coming in from below.
            const float bend = endY < 426.0f ? 421.0f : 431.0f;
            juce::Path in, out;
            in.startNewSubPath (480.0f, 426.0f);
            in.cubicTo (492.0f, 426.0f, 494.0f, branchY, 506.0f, branchY);
            out.startNewSubPath (542.0f, branchY);
            out.cubicTo (566.0f, branchY, 578.0f, bend, 600.0f, endY);
            strokeFlow (g, in, alpha (accent, 0x94));
            strokeFlow (g, out, alpha (accent, 0x94));
        }
        straight (614.0f, 619.0f);
        drawHex (g, {524, 409}, 16.0f, c.filterAAccent, "A", c.panelBottom);
        drawHex (g, {524, 443}, 16.0f, c.filterBAccent, "B", c.panelBottom);
    }

    // The mixing node is a diamond centred on (607, 426), reaching 5.5 px each way. Both modes
    // share it, so both bring their wires to x 600 at its left and start the output wire at x 614
    // on its right.
    juce::Path node;
    node.startNewSubPath (607.0f, 420.5f);
    node.lineTo (612.5f, 426.0f);
    node.lineTo (607.0f, 431.5f);
    node.lineTo (601.5f, 426.0f);
    node.closeSubPath();
    g.setColour (alpha (c.combinedAccent, 0x2e));
    g.fillPath (node);
    g.setColour (alpha (c.combinedAccent, 0xe0));
    g.strokePath (node, juce::PathStrokeType (1.0f));
}
} // namespace

// Needs all seven knobs to exist, because their values are read without a null check; resized()
// has no such need. Hover, press, routing, link and parameter values are read afresh on each call,
// so a change shows only after a repaint.
void AdvancedFilterPanel::paint (juce::Graphics& g)
{
    // Child components paint after their parent, so tints set here already apply to the knobs and
    // sliders in the same pass. Since a colour write can itself ask for a repaint, it matters that
    // this call writes just the colours that differ; otherwise painting could keep triggering
    // itself.
    refreshSemanticControlColours();
    const auto c = filterCoreColours (filterViewMaterials (*this).filterCore);

    g.setGradientFill (juce::ColourGradient (c.backgroundTop, 0.0f, 0.0f, c.backgroundBottom, 0.0f, 670.0f, false));
    g.fillRect (getLocalBounds());
    g.setColour (c.border);
    // Trimming 55 of the header's 56 rows leaves a 1 px rule at y 55, directly above the graph,
    // which starts at y 56.
    g.fillRect (kHeader.withTrimmedTop (55));

    // Header: logo, title, legend, view selector and close cross.
    drawLogo (g, c);
    text (g, "FILTER CORE", {69, 8, 185, 24}, c.filterAAccent, rajdhani (22.0f, true), juce::Justification::centredLeft);
    text (g, "DUAL SPECTRAL PROCESSOR", {69, 32, 190, 14}, c.labelText, rajdhani (10.5f, false),
          juce::Justification::centredLeft);
    const auto drawLegendItem = [&] (int x, int width, juce::Colour colour, const juce::String& label)
    {
        g.setColour (colour);
        g.fillRoundedRectangle ((float)x, 28.0f, 22.0f, 3.0f, 1.5f);
        text (g, label, {x + 28, 21, width - 28, 18}, c.labelText, rajdhani (10.0f, true),
              juce::Justification::centredLeft);
    };
    drawLegendItem (421, 82, c.filterAAccent, "FILTER A");
    drawLegendItem (538, 82, c.filterBAccent, "FILTER B");
    drawLegendItem (658, 104, c.combinedAccent, "COMBINED");
    text (g, "VIEW", {891, 19, 36, 23}, c.mutedText, rajdhani (9.5f, true), juce::Justification::centredRight);
    // All four state flags are false, so this plate is drawn at rest whatever the mouse does;
    // HitTarget has no entry for it.
    drawSelector (g, kViewFrequency, "FREQUENCY", c, c.filterAAccent, false, false, false, false);

    const bool closeHovered = hoveredTarget == close;
    if (closeHovered)
        fillRounded (g, kCloseRect, c.hoverFill, 3.0f);
    g.setColour (closeHovered ? c.filterAAccent : c.labelText);
    g.drawLine (1045.0f, 25.0f, 1053.0f, 33.0f, 1.4f);
    g.drawLine (1053.0f, 25.0f, 1045.0f, 33.0f, 1.4f);

    // Sections.
    drawPanelSurface (g, kFilterA, c, c.filterAAccent);
    drawPanelSurface (g, kRouting, c, c.combinedAccent);
    drawPanelSurface (g, kFilterB, c, c.filterBAccent);

    // One row of data per filter, so both sections run through the same drawing code. The rows are
    // filled by position, so a field added or moved here must be added or moved in both rows
    // below. The pointers are borrowed from the panel's members for the length of this paint.
    struct FilterSection
    {
        bool isA;
        const char* title;
        juce::Rectangle<int> titleArea, typeSelector;
        const char* typeId;
        const char* fallbackType;
        HitTarget typeTarget;
        juce::Colour accent;
        ModulatableKnob *cutoff, *resonance, *drive;
        juce::Rectangle<int> cutoffArea, resonanceArea, driveArea, envArea;
        const char* envId;
        juce::Slider* envSlider;
        juce::Rectangle<int> characterCaptionArea, characterArea;
        int firstCharacterTarget;
    };
    const FilterSection sections[] = {
        {true, "FILTER A", {36, 328, 106, 22}, kATypeSelector, "FILTER1_TYPE", "LP24 LADDER", filterAType,
         c.filterAAccent, filterACutoffKnob.get(), filterAResonanceKnob.get(), filterADriveKnob.get(), kACutoffControl,
         kAResonanceControl, kADriveControl, kAEnvControl, "FILTER1_ENV_AMOUNT", &filterAEnvSlider, {286, 487, 94, 18},
         kACharacterSegments, filterACharacter},
        {false, "FILTER B", {690, 328, 106, 22}, kBTypeSelector, "FILTER2_TYPE", "FORMANT", filterBType,
         c.filterBAccent, filterBCutoffKnob.get(), filterBResonanceKnob.get(), filterBDriveKnob.get(), kBCutoffControl,
         kBResonanceControl, kBDriveControl, kBEnvControl, "FILTER2_ENV_AMOUNT", &filterBEnvSlider, {921, 487, 96, 18},
         kBCharacterSegments, filterBCharacter},
    };
    for (const auto& s : sections)
    {
        text (g, s.title, s.titleArea, inkOn (s.accent, c.panelTop, true), rajdhani (15.0f, true),
              juce::Justification::centredLeft);
        drawSelector (g, s.typeSelector, getChoiceText (s.typeId, s.fallbackType), c, s.accent, false, true,
                      hoveredTarget == s.typeTarget, pressedTarget == s.typeTarget);
    }
    for (const auto& s : sections)
    {
        // The indexes are limited before the lookup: types to 0..12 and characters to 0..3, so a
        // type index of 14 would be treated as 12. A missing parameter reads as 0. The pair
        // decides the captions, the segment labels and whether a character can be chosen.
        const int type = juce::jlimit (0, 12, getChoiceIndex (s.typeId));
        const int character = juce::jlimit (0, 3, getChoiceIndex (s.isA ? "FILTER1_CHARACTER" : "FILTER2_CHARACTER"));
        const auto semantics = filterUiSemanticsFor (type, character);

        const auto knobValue = [] (ModulatableKnob* knob) { return knob->formatBaseValueReadout ((float)knob->getValue()); };
        drawControlCaption (g, s.cutoffArea, semantics.cutoffCaption, knobValue (s.cutoff), c, true, 116, showControlLabels);
        drawControlCaption (g, s.resonanceArea, semantics.resonanceCaption, knobValue (s.resonance), c, true, 116,
                            showControlLabels);
        drawControlCaption (g, s.driveArea, semantics.driveCaption, knobValue (s.drive), c, false, 116, showControlLabels);
        drawControlCaption (g, s.envArea, "ENV AMOUNT", formatSliderValue (s.envId, *s.envSlider), c, false, 116,
                            showControlLabels);
        if (showControlLabels)
            text (g, semantics.characterCaption, s.characterCaptionArea,
                  semantics.characterSelectable ? c.labelText : alpha (c.mutedText, 0xb8), rajdhani (9.5f, true),
                  juce::Justification::centred);

        // Turns a page-wide hit target into this section's segment. Target 8 is segment 2 for
        // filter A (8 - 6), but gives -2 for filter B (8 - 10) and so becomes -1. One
        // hoveredTarget thus serves both sections without lighting a cell in the wrong one.
        const auto segmentOf = [&] (int target)
        {
            const int index = target - s.firstCharacterTarget;
            return semantics.characterSelectable && index >= 0 && index < 4 ? index : -1;
        };
        drawCharacterSegments (g, s.characterArea, semantics.characterLabels, character, s.accent, c,
                               segmentOf (hoveredTarget), segmentOf (pressedTarget), semantics.characterSelectable);
    }

    // Routing: the two segments, the link selector and the signal flow.
    const int routing = getRoutingMode();
    // The two tests are opposites, so exactly one half is lit, and a mode other than 0 counts as
    // parallel here just as it does for the flow diagram.
    drawBinarySegment (g, kSerialButton, "SERIAL", routing == 0, c, c.combinedAccent);
    drawBinarySegment (g, kParallelButton, "PARALLEL", routing != 0, c, c.combinedAccent);

    text (g, "LINK", {499, 366, 35, 23}, c.labelText, rajdhani (9.0f, true), juce::Justification::centredRight);
    const auto* linkValue = apvts.getRawParameterValue ("FILTER_LINK");
    // The raw value is a float, so the switch is read as on from 0.5 upwards. A missing parameter
    // shows OFF.
    const bool linkOn = linkValue != nullptr && linkValue->load() >= 0.5f;
    drawSelector (g, kLinkSelector, linkOn ? "ON" : "OFF", c, c.combinedAccent, linkOn, false, hoveredTarget == link,
                  pressedTarget == link);

    drawSignalFlow (g, c, routing != 0);

    drawControlCaption (g, kKeytrackControl, "KEYTRACK", formatSliderValue ("KEYTRACK", keytrackSlider), c, false, 116,
                        showControlLabels);
    // The value text is left empty because the balance needs two lines, drawn just below. Those
    // use the routing read above, so the shares, the lit segment and the diagram agree within one
    // paint.
    drawControlCaption (g, kBalanceKnob, "BALANCE", {}, c, false, 108, showControlLabels);
    const auto [lineA, lineB] = balanceLines (balanceKnob->getValue(), routing);
    g.setColour (alpha (c.valueText, 0xf0));
    g.setFont (rajdhani (9.2f, false));
    // Each share stays on one line and may be squeezed to 82 % of its width, so a longer text
    // narrows before it is cut.
    g.drawFittedText (lineA, {548, 545, 108, 11}, juce::Justification::centred, 1, 0.82f);
    g.drawFittedText (lineB, {548, 556, 108, 11}, juce::Justification::centred, 1, 0.82f);

    // The zigzag lies inside kControlLabelsToggle, x 532 to 562 and y 500 to 530, and serves as
    // that toggle's picture: it fades from 0x9e to 0x4c when the captions are switched off.
    juce::Path zigzag;
    zigzag.startNewSubPath (539.0f, 515.0f);
    for (auto p : {juce::Point<float> (543.0f, 509.0f), {547.0f, 520.0f}, {551.0f, 510.0f}, {556.0f, 515.0f}})
        zigzag.lineTo (p);
    strokeFlow (g, zigzag, alpha (c.combinedAccent, showControlLabels ? 0x9e : 0x4c));

    // The dock and OPEN MATRIX.
    g.setGradientFill (juce::ColourGradient (c.panelTop, 0.0f, 581.0f, c.backgroundBottom, 0.0f, 670.0f, false));
    g.fillRect (kDock);
    g.setColour (c.border);
    g.fillRect (0, 581, 1060, 1);
    text (g, "MODULATION\nSOURCES", {17, 604, 93, 42}, c.labelText, rajdhani (11.0f, true),
          juce::Justification::centredLeft);

    // Press takes priority over hover in the fill and the outline alike, so a pressed button looks
    // the same whether or not it is also hovered.
    const bool matrixPressed = pressedTarget == openMatrix, matrixHovered = hoveredTarget == openMatrix;
    fillRounded (g, kOpenMatrix,
                 matrixPressed ? alpha (c.combinedAccent, 0x3d)
                               : (matrixHovered ? alpha (c.combinedAccent, 0x29) : c.controlFill),
                 5.0f);
    g.setColour (c.combinedAccent.withAlpha (matrixPressed ? 1.0f : (matrixHovered ? 0.9f : 0.58f)));
    g.drawRoundedRectangle (halfPixelInset (kOpenMatrix), 5.0f, 1.0f);
    text (g, "OPEN MATRIX", kOpenMatrix,
          inkOn (c.combinedAccent.withAlpha (matrixPressed || matrixHovered ? 1.0f : 0.88f), c.panelTop, true),
          rajdhani (11.0f, true), juce::Justification::centred);
}

void AdvancedFilterPanel::resized()
{
    // Positions come from the fixed design rectangles and not from the component's current size.
    // Entries for knobs not yet built are null and get skipped, so resized() has to run again once
    // they exist to place them.
    const std::pair<juce::Component*, juce::Rectangle<int>> placements[] = {
        {&graph, kAnalysis},
        {filterACutoffKnob.get(), kACutoffControl},
        {filterAResonanceKnob.get(), kAResonanceControl},
        {filterADriveKnob.get(), kADriveControl},
        {&filterAEnvSlider, kAEnvControl},
        {filterBCutoffKnob.get(), kBCutoffControl},
        {filterBResonanceKnob.get(), kBResonanceControl},
        {filterBDriveKnob.get(), kBDriveControl},
        {&filterBEnvSlider, kBEnvControl},
        {&keytrackSlider, kKeytrackControl},
        {balanceKnob.get(), kBalanceKnob},
        {&serialButton, kSerialButton},
        {&parallelButton, kParallelButton},
        {&labelsToggle, kControlLabelsToggle},
    };
    // The page takes its size before its knobs exist.
    for (auto [component, area] : placements)
        if (component != nullptr)
            component->setBounds (area);

    // The source orbs in equal cells of the dock's row.
    if (const int n = sourceOrbs.size(); n > 0)
    {
        // The cell width stays a float and only the final centre is rounded, so rounding errors do
        // not add up along the row. With 8 orbs a cell is 104 px and the first centre is 116 + 52
        // = 168, giving an orb from x 146 to 190. From 19 orbs on, cells are narrower than the 44
        // px orbs and neighbours overlap.
        const auto cell = (float)kDockSources.getWidth() / (float)n;
        const int cy = kDockSources.getY() + kDockSources.getHeight() / 2;
        for (int i = 0; i < n; ++i)
        {
            const int cx = juce::roundToInt ((float)kDockSources.getX() + ((float)i + 0.5f) * cell);
            sourceOrbs[i]->setBounds (cx - 22, cy - 22, 44, 44);
        }
    }

    // Visibility is applied here too, so a change of helpModeActive takes effect through this
    // method only when resized() runs again. The false passed to toFront raises the hotspot above
    // its siblings without taking keyboard focus.
    if (helpHotspot != nullptr)
    {
        helpHotspot->setBounds (helpHotspotBounds());
        helpHotspot->setVisible (helpModeActive);
        if (helpModeActive)
            helpHotspot->toFront (false);
    }
}
