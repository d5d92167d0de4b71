// The response graph's drawing: background, grid and labels, spectrum, curves, frame, nodes,
// the focus info box and the "LIVE ANALYZER" button. Everything drawn was prepared before.
#include "ui/filter/AdvancedFilterGraph.h"

#include "ui/filter/FilterCoreColours.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrluneParameterReadouts.h"

#include <cmath>

namespace
{
juce::Font graphFont (float size, bool bold)
{
    return OrluneFonts::make (size, bold);
}

// Replaces the colour's own alpha instead of scaling it, so 0x4c gives about 30 percent whatever
// the theme colour carried. The cast selects JUCE's 0..255 overload over the 0.0..1.0 float one.
juce::Colour alphaByte (juce::Colour c, int byte)
{
    return c.withAlpha ((juce::uint8)byte);
}

// Runs left to right across the plot, not across a path's own bounds, so a given x keeps its hue
// in the trails, the fill and the strokes. A stop's alpha is opacity times its factor: at opacity
// 0.94 the left edge gets about 0.60 and the stop at 0.57 gets the full 0.94.
juce::ColourGradient makeAnalyzerSpectrumGradient (const FilterCoreColours& c, float w, float h, float opacity)
{
    const float cy = 26.0f + h / 2.0f;
    juce::ColourGradient gradient;
    gradient.point1 = {48.0f, cy};
    gradient.point2 = {48.0f + w, cy};
    gradient.isRadial = false;
    const auto stop = [&] (double position, juce::Colour colour, float factor)
    { gradient.addColour (position, colour.withAlpha (juce::jlimit (0.0f, 1.0f, opacity * factor))); };
    const auto mix = [] (juce::Colour base, const char* towards, float amount)
    { return base.interpolatedWith (juce::Colour::fromString (towards), amount); };
    stop (0.0, mix (c.combinedAccent, "#ffdc6740", 0.52f), 0.64f);
    stop (0.085, mix (c.combinedAccent, "#fff09b2f", 0.28f), 0.72f);
    stop (0.19, mix (c.combinedAccent, "#ffe4c94b", 0.46f), 0.82f);
    stop (0.36, juce::Colour::fromString ("#ff6bc45b"), 0.86f);
    stop (0.57, mix (c.filterAAccent, "#ff35d2cf", 0.34f), 1.0f);
    stop (0.76, mix (c.filterAAccent, "#ff568dff", 0.54f), 0.98f);
    // The last two stops share this colour, so from 0.90 to the right edge only the alpha falls.
    const auto last = mix (c.filterBAccent, "#ff8a72e8", 0.38f);
    stop (0.90, last, 0.93f);
    stop (1.0, last, 0.88f);
    return gradient;
}

// Works on a copy and joins the path's last point to the plot's lower right corner, then the lower
// left. This gives the area under a curve only if the path is a single run from left to right.
// Both callers test for an empty path first, since there would be no end point to continue from.
juce::Path closedUnder (const juce::Path& path, float w, float h)
{
    auto area = path;
    area.lineTo (48.0f + w, 26.0f + h);
    area.lineTo (48.0f, 26.0f + h);
    area.closeSubPath();
    return area;
}

void strokeRound (juce::Graphics& g, const juce::Path& path, float width)
{
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Builds the glow from the bottom up: area fill, two wide faint strokes, the curve itself, then a
// thin whitened core. The passes must stay in this order, or the wide strokes would tint the core.
// For width 1.22 the strokes are 4.27, 2.30, 1.22 and 0.4 wide.
void drawCurveLayer (juce::Graphics& g, const juce::Path& path, float w, float h, juce::Colour colour, float fillAlpha,
                     float strokeAlpha, float width)
{
    if (path.isEmpty())
        return;
    // The fade is tied to the plot's top and bottom rather than to the curve, so a curve lying low
    // in the plot gets a weaker fill.
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (fillAlpha), 0.0f, 26.0f, colour.withAlpha (0.0f), 0.0f,
                                             26.0f + h, false));
    g.fillPath (closedUnder (path, w, h));
    g.setColour (colour.withAlpha (0.062f * strokeAlpha));
    strokeRound (g, path, 3.05f + width);
    g.setColour (colour.withAlpha (0.235f * strokeAlpha));
    strokeRound (g, path, 1.08f + width);
    g.setColour (colour.withAlpha (strokeAlpha));
    strokeRound (g, path, width);
    g.setColour (colour.interpolatedWith (juce::Colours::white, 0.42f).withAlpha (0.58f * strokeAlpha));
    // The floor keeps the core visible on thin curves: 0.31 x 1.22 is 0.38 and becomes 0.4, while
    // 0.31 x 1.62 stays at 0.50.
    strokeRound (g, path, juce::jmax (0.4f, 0.31f * width));
}

juce::String oneDecimal (float value)
{
    return juce::String (value, 1);
}

// Expects a value already scaled to 0..100; callers multiply their 0..1 amounts first.
juce::String percent (float value)
{
    return juce::String (juce::roundToInt (value)) + "%";
}
} // namespace

// Layers go down back to front: cached background, clipped spectrum and curves, frame, nodes, info
// box, button. Only the second group is clipped to the plot, so nodes and their halos may reach
// over its edge.
void AdvancedFilterGraph::paint (juce::Graphics& g)
{
    const auto c = filterCoreColours (filterViewMaterials (*this).filterCore);
    const float w = plotWidth(), h = plotHeight();
    const float cx = 48.0f + w / 2.0f;
    const juce::Rectangle<float> plot (48.0f, 26.0f, w, h);

    // Background, shading, grid and labels change only with the size and the theme.
    OrluneUI::LayerKey key;
    key.add ((float)getWidth()).add ((float)getHeight());
    // These are the colours paintBackground takes from c. A colour newly used there has to be
    // added here too, or the cached layer would keep showing the old one after a theme change.
    for (auto colour : {c.backgroundTop, c.backgroundBottom, c.filterAAccent, c.gridMinor, c.gridMajor, c.zeroLine,
                        c.labelText})
        key.add (colour);
    backgroundCache.draw (g, key, getLocalBounds().toFloat(), [this, &c] (juce::Graphics& layer) { paintBackground (layer, c); });

    {
        // Restores the unclipped state at the end of this block; without it the frame's outer edge
        // and the button above the plot would be cut off.
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (48, 26, juce::roundToInt (w), juce::roundToInt (h));

        if (analyzerGateOpen && !spectrumPath.isEmpty())
        {
            // Trails, oldest first, fainter and thinner with age.
            for (int i = trailCount - 1; i >= 0; --i)
            {
                // Runs from 1 for the newest trail (index 0) to 0 for the oldest; with five
                // trails, index 3 gives 0.25. A lone trail counts as fresh, which also avoids
                // dividing by zero.
                const float freshness = trailCount < 2 ? 1.0f : 1.0f - (float)i / (float)(trailCount - 1);
                // The newest trail gets a broad, faint stroke underneath before its own line.
                if (i == 0)
                {
                    g.setGradientFill (makeAnalyzerSpectrumGradient (c, w, h, 0.026f));
                    strokeRound (g, trailPaths[0], 2.7f);
                }
                // Squaring makes older trails fade quickly: alpha goes from 0.086 at freshness 1
                // to about 0.017 at 0.25, while the width shrinks only linearly.
                g.setGradientFill (makeAnalyzerSpectrumGradient (c, w, h, 0.012f + 0.074f * freshness * freshness));
                strokeRound (g, trailPaths[(size_t)i], 0.52f + 0.32f * freshness);
            }
            const auto area = closedUnder (spectrumPath, w, h);
            g.setGradientFill (makeAnalyzerSpectrumGradient (c, w, h, 0.205f));
            g.fillPath (area);
            // A faint white sheen over the coloured fill, strongest from 24/84 of the plot height
            // upwards and gone at the bottom.
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8)0x0a), cx,
                                                     26.0f + 24.0f * h / 84.0f, juce::Colours::transparentWhite, cx,
                                                     26.0f + h, false));
            g.fillPath (area);
            // Widest and faintest first, so the narrow bright line ends up on top of its own glow.
            for (const auto& [opacity, width] : {std::pair{0.112f, 4.55f}, std::pair{0.345f, 1.82f}, std::pair{0.94f, 0.9f}})
            {
                g.setGradientFill (makeAnalyzerSpectrumGradient (c, w, h, opacity));
                strokeRound (g, spectrumPath, width);
            }
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x57));
            strokeRound (g, spectrumPath, 0.36f);
        }

        // Modulation moves the curves; the nodes stay at the stored settings.
        const auto& paths = liveShown && liveDisplayValid ? livePaths : staticPaths;
        drawCurveLayer (g, paths[0], w, h, c.filterAAccent, 0.043f, 0.995f, 1.22f);
        drawCurveLayer (g, paths[1], w, h, c.filterBAccent, 0.039f, 0.985f, 1.2f);
        // Drawn last so the combined curve stays readable where it runs over A or B.
        drawCurveLayer (g, paths[2], w, h, c.combinedAccent, 0.028f, 1.0f, 1.62f);
    }

    // Frame.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x9e));
    // Starts 0.75 px outside the plot, so the dark edge surrounds the coloured outline that is
    // drawn on the plot's own bounds next.
    g.drawRect (juce::Rectangle<float> (47.25f, 25.25f, w + 1.5f, h + 1.5f), 1.25f);
    g.setColour (alphaByte (c.plotOutline, 0x4c));
    g.drawRect (plot, 0.85f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x0f));
    g.drawLine (49.0f, 26.65f, 48.0f + w - 1.0f, 26.65f, 0.65f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x57));
    g.drawLine (49.0f, 26.0f + h - 0.55f, 48.0f + w - 1.0f, 26.0f + h - 0.55f, 0.75f);

    if (hasResponse)
    {
        paintNode (g, nodeA, c.filterAAccent);
        paintNode (g, nodeB, c.filterBAccent);
    }
    // Below this strength even the box's strongest alpha, 0.96 x 0.004, is less than one 8-bit
    // step, so drawing it would show nothing. The position test matters because infoBoxArea places
    // the box from focusPosition without checking it.
    if (focusNode != none && focusStrength > 0.004f && focusPositionValid)
        paintInfoBox (g, focusNode == nodeA ? c.filterAAccent : c.filterBAccent);

    // The analyzer button.
    const float bx = (float)getWidth() - 132.0f;
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x52));
    g.fillRoundedRectangle (bx, 5.0f, 107.0f, 17.0f, 3.0f);
    g.setColour (analyzerEnabled ? alphaByte (c.filterAAccent, 0x85) : alphaByte (c.buttonOutline, 0x52));
    g.drawRoundedRectangle (bx + 0.5f, 5.5f, 106.0f, 16.0f, 3.0f, 0.85f);
    g.setColour (analyzerEnabled ? alphaByte (c.filterAAccent, 0xe0) : alphaByte (c.labelText, 0xc2));
    g.setFont (graphFont (9.5f, true));
    // The text area stops 85 px in, leaving the dot at 93 px clear of the centred label.
    g.drawText ("LIVE ANALYZER", juce::Rectangle<int> (juce::roundToInt (bx), 5, 85, 17), juce::Justification::centred,
                false);
    g.setColour (analyzerEnabled ? alphaByte (c.filterAAccent, 0xd1) : alphaByte (c.labelText, 0x52));
    g.fillEllipse (bx + 93.0f, 11.0f, 5.0f, 5.0f);
}

// Sizes are diameters around the node's position. The halo and ring appear only under the mouse or
// during a drag, and dragging wins when both hold because it picks the stronger values.
void AdvancedFilterGraph::paintNode (juce::Graphics& g, Node node, juce::Colour colour) const
{
    const auto p = nodePosition (node);
    const bool dragged = draggingNode == node, hovered = hoveredNode == node;
    const auto square = [p] (float size) { return juce::Rectangle<float> (size, size).withCentre (p); };
    if (dragged || hovered)
    {
        g.setColour (alphaByte (colour, dragged ? 0x20 : 0x13));
        g.fillEllipse (square (24.0f));
        g.setColour (alphaByte (colour, dragged ? 0x80 : 0x4c));
        g.drawEllipse (square (16.0f), dragged ? 1.25f : 0.9f);
    }
    // The dark disc goes first to separate the node from the curves beneath it; the coloured
    // centre and ring rely on that contrast.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0xcc));
    g.fillEllipse (square (10.8f));
    g.setColour (alphaByte (colour, 0xeb));
    g.fillEllipse (square (5.8f));
    g.setColour (alphaByte (colour, 0xb8));
    g.drawEllipse (square (10.2f), 0.82f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)(dragged || hovered ? 0x29 : 0x14)));
    g.fillEllipse (p.x - 1.0f, p.y - 2.05f, 1.55f, 1.55f);
}

// Multiplies the alpha of every part by focusStrength, so the box fades in and out as a whole. The
// caller has to make sure that a node has the focus and that its position is valid.
void AdvancedFilterGraph::paintInfoBox (juce::Graphics& g, juce::Colour accent) const
{
    const auto c = filterCoreColours (filterViewMaterials (*this).filterCore);
    const float s = focusStrength;
    // The same condition sets the box height in infoBoxArea and the number of lines from
    // infoBoxLines; the three must agree, or the third line would fall outside the box.
    const bool dragged = draggingNode == focusNode;
    const auto box = infoBoxArea();
    const float x = box.getX(), y = box.getY(), bh = box.getHeight();

    g.setColour (juce::Colours::black.withAlpha (0.2f * s));
    g.fillRoundedRectangle (x, y + 1.5f, 132.0f, bh, 3.5f);
    g.setColour (juce::Colours::black.withAlpha (0.84f * s));
    g.fillRoundedRectangle (x, y, 132.0f, bh, 3.5f);
    g.setColour (accent.withAlpha (0.42f * s));
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, 131.0f, bh - 1.0f, 3.5f, 0.9f);
    g.setColour (juce::Colours::white.withAlpha (0.045f * s));
    g.drawLine (x + 4.0f, y + 0.75f, x + 128.0f, y + 0.75f, 0.65f);

    const int rx = juce::roundToInt (x), ry = juce::roundToInt (y);
    const auto lines = infoBoxLines (focusNode, dragged);
    g.setColour (accent.withAlpha (0.96f * s));
    g.setFont (graphFont (9.6f, true));
    g.drawText (lines[0], rx + 7, ry, 118, 15, juce::Justification::centredLeft, false);
    g.setColour (c.readoutText.withAlpha (0.92f * s));
    g.setFont (graphFont (10.0f, true));
    g.drawText (lines[1], rx + 7, ry + 15, 118, 14, juce::Justification::centredLeft, false);
    // The third line exists only during a drag. Its row ends 41 px down, which fits the 44 px box
    // but not the 30 px one.
    if (!dragged)
        return;
    g.setColour (c.readoutDetail.withAlpha (0.8f * s));
    g.setFont (graphFont (9.3f, true));
    g.drawText (lines[2], rx + 7, ry + 28, 118, 13, juce::Justification::centredLeft, false);
}

// Returns the title and the cutoff line, plus a resonance line while dragging. Values come from
// the stored parameters, so modulation doesn't show here.
juce::StringArray AdvancedFilterGraph::infoBoxLines (Node node, bool dragged) const
{
    const bool isA = node == nodeA;
    juce::StringArray lines (juce::String ("FILTER ") + (isA ? "A" : "B"));

    juce::String second;
    const float cutoffA = raw ("FILTER1_CUTOFF", 20000.0f), cutoffB = raw ("FILTER2_CUTOFF", 20000.0f);
    if (linkOn())
    {
        if (isA)
            second = "MASTER  " + OrluneParameterReadouts::formatHz (cutoffA, false);
        else
        {
            // While linked, B's cutoff serves as a position on a log scale: 20 Hz is 0 and 20 kHz
            // is 1. At 200 Hz p is 1/3, which reads as a spread of 20.0 st in band mode or an
            // offset of -16.0 st otherwise. The worker's markersFor uses the same scales, so
            // change both together or the text will disagree with the markers.
            const float p = juce::jlimit (0.0f, 1.0f, std::log10 (juce::jmax (cutoffB, 20.0f) / 20.0f) / 3.0f);
            if (bandMode())
                second = "SPREAD  " + oneDecimal (60.0f * p) + " st";
            else
            {
                const float offset = 96.0f * p - 48.0f;
                // The threshold matches the one-decimal rounding, so a tiny positive offset such
                // as 0.04 reads "0.0" and not "+0.0". Negative values bring their own sign.
                second = "OFFSET  " + juce::String (offset > 0.05f ? "+" : "") + oneDecimal (offset) + " st";
            }
        }
    }
    else
        second = "CUTOFF  " + OrluneParameterReadouts::formatHz (isA ? cutoffA : cutoffB, false);
    lines.add (second);
    if (!dragged)
        return lines;
    const bool shared = usesSharedLinkedResonance (node);
    // A shared resonance is read from filter 1 even for B, while type and character below still
    // come from the node's own filter.
    const float r = juce::jlimit (0.0f, 1.0f, raw (isA || shared ? "FILTER1_RESONANCE" : "FILTER2_RESONANCE", 0.0f));
    const int type = juce::roundToInt (raw (isA ? "FILTER1_TYPE" : "FILTER2_TYPE", 0.0f));
    const int character = juce::roundToInt (raw (isA ? "FILTER1_CHARACTER" : "FILTER2_CHARACTER", 0.0f));
    juce::String label = "RESONANCE", value = percent (100.0f * r);
    // Types without a case keep the plain percentage set above. The others turn the 0..1 setting
    // into their own unit: at r = 0.5, type 6 reads "Q 15.0" and type 7 reads 49%.
    switch (type)
    {
        case 6: label = "FORMANT Q"; value = "Q " + oneDecimal (5.0f + 20.0f * r); break;
        case 7: label = "FEEDBACK"; value = percent (98.0f * r); break;
        case 8: label = "MORPH"; break;
        // The character picks the unit here, and one outside 0..3 keeps the default text. For
        // character 2 at r = 0.5 the two figures are 7.0 and 4150 Hz.
        case 9:
            if (character == 0) { label = "FORMANT Q"; value = "Q " + oneDecimal (2.0f + 18.0f * r); }
            else if (character == 1) { label = "MORPH/Q"; value = percent (100.0f * r) + " / " + oneDecimal (2.0f + 18.0f * r); }
            else if (character == 2)
            {
                label = "Q/TONE";
                value = oneDecimal (2.0f + 10.0f * r) + " / " + OrluneParameterReadouts::formatHz (300.0f + 7700.0f * r, false);
            }
            else if (character == 3) { label = "SCREAM FREQ"; value = OrluneParameterReadouts::formatHz (400.0f + 3600.0f * r, false); }
            break;
        case 10:
            label = "FEEDBACK";
            // The full-scale figure falls with the character: 98% up to 1, 96% for 2 and 94%
            // above. Half resonance on character 2 therefore reads 48%.
            value = percent (100.0f * (character <= 1 ? 0.98f : (character == 2 ? 0.96f : 0.94f)) * r);
            break;
        default: break;
    }
    // Comes after the switch so that it replaces a type-specific label too; the value keeps the
    // unit of the node's type.
    if (shared)
        label = "SHARED RESONANCE";
    lines.add (label + "  " + value);
    return lines;
}

juce::Rectangle<float> AdvancedFilterGraph::infoBoxArea() const
{
    // Right of the focus, or left of it near the plot's right edge; kept inside the plot.
    const float w = plotWidth(), h = plotHeight();
    const float bh = draggingNode != none && draggingNode == focusNode ? 44.0f : 30.0f;
    const float fx = focusPosition.x, fy = focusPosition.y;
    const float roomRight = 48.0f + w - fx;
    // The right side needs 145 px for the 13 px gap and the 132 px box, plus 5 px to spare. If
    // that is lacking, the roomier side wins. With w = 600 and a focus at x = 560 there are 88 px
    // on the right and 512 on the left, so the box starts at 415.
    float x = roomRight >= 150.0f || fx - 48.0f <= roomRight ? fx + 13.0f : fx - 145.0f;
    float y = fy - bh / 2.0f;
    // Keeps 3 px between box and plot edge. The inner jmax stops the upper limit from dropping
    // below the lower one when the plot is smaller than the box, since jlimit needs ordered
    // limits.
    x = juce::jlimit (51.0f, juce::jmax (51.0f, 48.0f + w - 135.0f), x);
    y = juce::jlimit (29.0f, juce::jmax (29.0f, 26.0f + h - bh - 3.0f), y);
    return {x, y, 132.0f, bh};
}

// Runs through the layer cache, so it may depend only on what the key in paint covers. Shading
// comes before the grid and labels, which would otherwise be darkened with the plot.
void AdvancedFilterGraph::paintBackground (juce::Graphics& g, const FilterCoreColours& c) const
{
    // The light set's labels take their ink whole: the cream plot leaves little to spare.
    const bool light = filterViewMaterials (*this).shell.tone == 1;
    const float w = plotWidth(), h = plotHeight();
    const float cx = 48.0f + w / 2.0f, cy = 26.0f + h / 2.0f;
    const juce::Rectangle<float> plot (48.0f, 26.0f, w, h);
    g.setGradientFill (juce::ColourGradient (c.backgroundTop, 0.0f, 0.0f, c.backgroundBottom, 0.0f, (float)getHeight(), false));
    g.fillRect (getLocalBounds());

    // Plot shading.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x1c));
    g.fillRect (plot);
    // Radial from the centre out to the lower right corner, so corners get the full darkness and
    // the middles of the edges less.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, cx, cy,
                                             juce::Colours::black.withAlpha ((juce::uint8)0x66), 48.0f + w, 26.0f + h, true));
    g.fillRect (plot);
    // Ends 30 px below the plot's top. Past its end a gradient holds its last colour, here
    // transparent, so filling the whole plot darkens only that strip; the bottom shadow below
    // works the same way over 38 px.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8)0x57), 0.0f, 26.0f,
                                             juce::Colours::transparentBlack, 0.0f, 56.0f, false));
    g.fillRect (plot);
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.0f, 26.0f + h - 38.0f,
                                             juce::Colours::black.withAlpha ((juce::uint8)0x4a), 0.0f, 26.0f + h, false));
    g.fillRect (plot);
    juce::ColourGradient sides (juce::Colours::black.withAlpha ((juce::uint8)0x29), 48.0f, cy,
                                juce::Colours::black.withAlpha ((juce::uint8)0x29), 48.0f + w, cy, false);
    // The two clear stops confine the side shadows to the outer 18% of the width on either side.
    sides.addColour (0.18, juce::Colours::transparentBlack);
    sides.addColour (0.82, juce::Colours::transparentBlack);
    g.setGradientFill (sides);
    g.fillRect (plot);
    g.setGradientFill (juce::ColourGradient (alphaByte (c.filterAAccent, 0x04), cx + 0.12f * w, cy - 8.0f,
                                             juce::Colours::transparentBlack, 48.0f + w, 26.0f + h, true));
    g.fillRect (plot);

    // Frequency grid and labels.
    for (const float hz : {30.0f, 40.0f, 60.0f, 70.0f, 80.0f, 90.0f, 300.0f, 400.0f, 600.0f, 700.0f, 800.0f, 900.0f,
                           3000.0f, 4000.0f, 6000.0f, 7000.0f, 8000.0f, 9000.0f, 14000.0f, 18000.0f})
    {
        g.setColour (alphaByte (c.gridMinor, 0x0c));
        g.drawLine (xForFrequency (hz), 26.0f, xForFrequency (hz), 26.0f + h, 0.72f);
    }
    g.setFont (graphFont (9.0f, false));
    for (const int hz : {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000})
    {
        const bool decade = hz == 100 || hz == 1000 || hz == 10000;
        const float x = xForFrequency ((float)hz);
        g.setColour (alphaByte (c.gridMajor, decade ? 0x28 : 0x18));
        g.drawLine (x, 26.0f, x, 26.0f + h, decade ? 0.92f : 0.72f);
        g.setColour (light ? c.labelText.withAlpha (1.0f) : alphaByte (c.labelText, 0xad));
        // The integer division loses nothing because the listed values from 1000 up are whole
        // thousands: 2000 becomes "2k".
        g.drawText (hz < 1000 ? juce::String (hz) : juce::String (hz / 1000) + "k",
                    juce::Rectangle<int> (juce::roundToInt (x) - 18, juce::roundToInt (26.0f + h) + 5, 36, 13),
                    juce::Justification::centred, false);
    }

    // Level grid and labels.
    g.setFont (graphFont (9.5f, false));
    // Covers the same -60..24 dB range that the worker clamps its curves to. Starting at 24 in
    // steps of 12 lands exactly on 0, which the zero line's test relies on.
    for (int db = 24; db >= -60; db -= 12)
    {
        const float y = yForLevel ((float)db);
        g.setColour (db == 0 ? alphaByte (c.zeroLine, 0x57) : alphaByte (c.gridMajor, 0x16));
        g.drawLine (48.0f, y, 48.0f + w, y, db == 0 ? 0.95f : 0.70f);
        g.setColour (light ? c.labelText.withAlpha (1.0f) : alphaByte (c.labelText, db == 0 ? 0xc2 : 0x9e));
        // Adds the plus sign by hand, as a converted number carries only a minus. The label box
        // ends at x = 43, 5 px short of the plot.
        g.drawText (db > 0 ? "+" + juce::String (db) : (db == 0 ? juce::String ("0 dB") : juce::String (db)),
                    juce::Rectangle<int> (6, juce::roundToInt (y) - 7, 37, 14), juce::Justification::centredRight,
                    false);
    }
}
