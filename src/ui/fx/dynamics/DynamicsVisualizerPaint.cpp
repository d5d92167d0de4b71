/*
 * Paints the whole visualizer from the current parameters, smoothed meter values and telemetry.
 * paint() lays down the static backdrop, then the plot's moving content, the edge meters and the
 * bay, and finally any dimming. The backdrop comes from a cache or is drawn directly, and the
 * CellParts argument splits header and meters into a fixed part for the cache and values drawn on
 * each paint, so the two halves must be requested to match. The smoothed meters are indexed input,
 * output, gain reduction, ceiling reduction. scratchPath, curvePath and areaPath are shared
 * working storage that the methods rebuild before use.
 */
#include "ui/fx/dynamics/DynamicsVisualizer.h"

#include "ui/foundation/text/OrluneFonts.h"

namespace Zuzorudiv
{
namespace
{
constexpr juce::uint32 kAmber = 0xffffb03a, kRed = 0xffff4a3a, kCyan = 0xff35e7ff, kOrange = 0xffff850d;
constexpr juce::uint32 kValueTextDark = 0xffc8e8f8;
// In this mode the ceiling is drawn as engaged the whole time, and the output meter turns red.
constexpr int kLimitMode = 4;

// Replaces the colour's alpha and does not multiply it, so the value passed is the final opacity
// whatever the colour had before.
juce::Colour alpha (juce::Colour c, juce::uint8 a)
{
    return c.withAlpha (a);
}

juce::Colour alpha (juce::uint32 argb, juce::uint8 a)
{
    return juce::Colour (argb).withAlpha (a);
}

bool hasArea (juce::Rectangle<float> r)
{
    return r.getWidth() > 0.0f && r.getHeight() > 0.0f;
}

// Pointed joins keep the cut corners of frames and cells sharp, unlike the rounded stroke of the
// transfer curve.
juce::PathStrokeType plainStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

// A header or bay level: "-inf" at -99 dB and below, else one decimal (compact: "0" near zero).
juce::String levelText (float db, bool expanded)
{
    if (db <= -99.0f)
        return expanded ? "-inf dB" : "-inf";
    if (expanded)
        return juce::String (db, 1) + " dB";
    // Small values of either sign become a plain "0", so the compact text never reads "-0.0".
    if (std::abs (db) < 0.05f)
        return "0";
    return juce::String (db, 1);
}

// Rounds to whole percent and does not limit the range: 0.256 gives "26%" and 1.5 gives "150%".
juce::String percentText (float value)
{
    return juce::String (juce::roundToInt (value * 100.0f)) + "%";
}

// One row of label/value cells, as the header and the full-band bay draw it.
struct CellRowStyle
{
    // The floats have no defaults, so a caller must set each of them before drawing a row.
    // labelBox is the widest the label column may get; the value starts valueLabelGap to the right
    // of it, and valueInset is taken off the value's width.
    float gap, nominalWidth, cut, outlineWidth, labelBox, labelSize, valueSize, valueLabelGap, valueInset;
    juce::Colour fill, outline, valueColour;
};

// label is a plain pointer that is not copied, so it must outlive the cell; the rows here use
// string literals.
struct Cell
{
    const char* label;
    juce::String value;
    juce::Colour labelColour;
};

// Lays the cells out from left to right and cuts them off where the row ends. frames draws boxes
// and labels, values the texts. When the two are drawn in separate passes, both need the same row
// and style, or the values will not line up with their boxes.
template <size_t N>
void drawCellRow (juce::Graphics& g, juce::Path& path, juce::Rectangle<float> row, const std::array<Cell, N>& cells,
                  const CellRowStyle& style, bool frames = true, bool values = true)
{
    float x = row.getX(), remaining = row.getWidth();
    for (const auto& cell : cells)
    {
        // A cell gets what is left when its nominal width no longer fits. In a row of 120 with
        // cells of 50 and gaps of 4, the first two take 108 together and the third is 12 wide.
        const float width = juce::jmin (style.nominalWidth, remaining);
        const juce::Rectangle<float> box (x, row.getY(), juce::jmax (0.0f, width), row.getHeight());
        // The gap is limited to the remaining space too, so remaining stops at zero and later
        // cells come out empty.
        const float advance = width + juce::jmin (style.gap, remaining - width);
        x += advance;
        remaining -= advance;
        // Skips the drawing after the position has moved on, so an empty box does not disturb the
        // layout.
        if (!hasArea (box))
            continue;
        // In a narrow cell the label column takes the full width. The value's width then comes out
        // negative, and drawSmallText ignores it.
        const float lw = juce::jmin (box.getWidth(), style.labelBox);
        if (frames)
        {
            DynamicsVisualizer::makeChamferedRect (path, box, style.cut);
            g.setColour (style.fill);
            g.fillPath (path);
            g.setColour (style.outline);
            g.strokePath (path, plainStroke (style.outlineWidth));
            DynamicsVisualizer::drawSmallText (g, cell.label, {box.getX() + 1.0f, box.getY(), lw - 2.0f, box.getHeight()},
                                               juce::Justification::centredRight, cell.labelColour, style.labelSize);
        }
        if (values)
            DynamicsVisualizer::drawSmallText (
            g, cell.value,
            {box.getX() + lw + style.valueLabelGap, box.getY(), box.getWidth() - lw - style.valueInset, box.getHeight()},
            juce::Justification::centredLeft, style.valueColour, style.valueSize);
    }
}

juce::String modeText (int mode, int bandMode)
{
    // An unknown band mode is shown as the nearest known one, so mode 1 with a band mode of 7
    // reads "PUNCH / 3-BAND".
    const int b = juce::jlimit (0, 2, bandMode);
    const char* suffix = b == 0 ? " / FULL" : b == 1 ? " / 2-BAND" : " / 3-BAND";
    switch (mode)
    {
        case 0: return juce::String ("CLEAN") + suffix;
        case 1: return juce::String ("PUNCH") + suffix;
        case 2: return juce::String ("GLUE") + suffix;
        // This mode has no full-band text: a band mode other than 1 reads as three bands.
        case 3: return b == 1 ? "UP/DN MB / 2-BAND" : "UP/DN MB / 3-BAND";
        // Names the full band whatever the band mode is.
        case 4: return "LIMIT / FULL";
        default: return "UNKNOWN";
    }
}

juce::String clipText (int clip)
{
    switch (clip)
    {
        case 0: return "OFF";
        case 1: return "SOFT";
        case 2: return "HARD";
        default: return "UNKNOWN";
    }
}
} // namespace

// Draws one line of text fitted into a box. It sets the context's colour and font, so callers must
// set their own colour again before their next shape.
void DynamicsVisualizer::drawSmallText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                        juce::Justification justification, juce::Colour colour, float size, bool bold)
{
    // Callers rely on this test: the cell rows and chips pass boxes that can shrink to nothing or
    // below.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;
    g.setColour (colour);
    g.setFont (juce::Font (bold ? OrluneFonts::getDisplayBoldTypeface() : OrluneFonts::getDisplayRegularTypeface())
                   .withHeight (size));
    // The box is rounded to whole pixels. Text that is too long is squeezed to no less than 72% of
    // its width before it is cut short.
    g.drawFittedText (text, area.toNearestInt(), justification, 1, 0.72f);
}

void DynamicsVisualizer::drawStraightLine (juce::Graphics& g, juce::Line<float> line, float thickness)
{
    // As drawLine draws it (butt ends), as a rectangle, which the renderer fills without an edge
    // table.
    const auto a = line.getStart(), b = line.getEnd();
    // An exact comparison is enough because callers pass the same variable for both ends. The
    // rectangle is centred on the line: y = 100 with a thickness of 2 covers 99 to 101. Slanted
    // lines and single points go to drawLine.
    if (a.y == b.y && a.x != b.x)
        g.fillRect (juce::Rectangle<float> (juce::jmin (a.x, b.x), a.y - thickness / 2.0f, std::abs (b.x - a.x), thickness));
    else if (a.x == b.x && a.y != b.y)
        g.fillRect (juce::Rectangle<float> (a.x - thickness / 2.0f, juce::jmin (a.y, b.y), thickness, std::abs (b.y - a.y)));
    else
        g.drawLine (line, thickness);
}

void DynamicsVisualizer::drawDashedStraightLine (juce::Graphics& g, juce::Line<float> line, const float* dashes,
                                                 int numDashes, float thickness)
{
    // The dashes drawDashedLine places, each drawn as a straight line.
    const auto delta = (line.getEnd() - line.getStart()).toDouble();
    // Positions along the line are kept as fractions of its length, which is why a line of almost
    // no length is turned away before the division.
    const double length = delta.getDistanceFromOrigin();
    if (length < 0.1)
        return;
    int n = 0;
    // With a length of 100 and dashes of 6 and 4, it draws 0 to 0.06, skips to 0.10, draws to 0.16
    // and so on. The entries must add up to more than zero, or the loop would not reach the end.
    for (double along = 0.0; along < 1.0;)
    {
        const double from = along;
        along += dashes[n] / length;
        n = (n + 1) % numDashes;
        // n has already moved on, so an odd n means that the entry just used was an even one.
        // Those are the drawn dashes; the odd entries are gaps. The end is limited to 1 so the
        // last dash stops with the line.
        if ((n & 1) != 0)
            drawStraightLine (g, {line.getStart() + (delta * from).toFloat(), line.getStart() + (delta * juce::jmin (1.0, along)).toFloat()},
                              thickness);
    }
}

// Mode 0 and unknown modes share the default colour.
juce::Colour DynamicsVisualizer::modeAccent (int mode)
{
    switch (mode)
    {
        case 1: return juce::Colour (0xffff3bbd);
        case 2: return juce::Colour (kAmber);
        case 3: return juce::Colour (0xffa66bff);
        case 4: return juce::Colour (kRed);
        default: return juce::Colour (kCyan);
    }
}

// The second colour of a mode, blended with modeAccent in the gradients of the plot's well and the
// transfer curve.
juce::Colour DynamicsVisualizer::pressureAccent (int mode)
{
    switch (mode)
    {
        case 1: return juce::Colour (0xffff49c1);
        case 2: return juce::Colour (kAmber).withRotatedHue (0.015f);
        case 3: return juce::Colour (0xffae78ff);
        case 4: return juce::Colour (0xffff5445);
        default: return juce::Colour (0xff65c9ff);
    }
}

// Identifies the static picture for both the cached backdrop and the plot layer. It has to list
// what drawStaticLayers depends on: size, view, mode, tone, plot and the theme colours used there.
// A colour newly read there but missing here would stay outdated after a theme change. Levels and
// parameter texts are left out because they are drawn over the backdrop.
OrluneUI::LayerKey DynamicsVisualizer::backdropKey (const OrluneUI::ThemeMaterials& materials) const
{
    const auto& d = materials.display;
    OrluneUI::LayerKey key;
    key.add ((float)getWidth()).add ((float)getHeight()).add ((std::uint32_t)viewMode).add ((std::uint32_t)params.mode);
    key.add ((std::uint32_t)materials.shell.tone).add (plotBounds);
    key.add (d.bezel).add (d.screenDeep).add (d.screenRim).add (d.screenTintTop).add (d.screenTintBottom);
    key.add (d.gridMajor).add (d.gridMinor).add (d.label).add (materials.shell.textPrimary);
    return key;
}

// withFrames is set for the cached backdrop, which also takes the boxes and labels. Without it
// paint() draws header and meters whole afterwards.
void DynamicsVisualizer::drawStaticLayers (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials,
                                           bool withFrames)
{
    // The frame comes first because it fills the panel and the screen on which the well and grid
    // are drawn.
    drawFrame (g, materials);
    if (hasArea (plotBounds))
        drawPlotGrid (g, materials);
    // The header cells lie clear of the well and grid, and nothing else is drawn there before them;
    // so do the expanded meters' housings (the compact ones lie close enough to the plot for the
    // threshold's marker to reach them).
    if (withFrames)
    {
        drawHeader (g, materials, CellParts::frames);
        if (isExpanded())
            drawEdgeMeters (g, CellParts::frames);
    }
}

// The order of the calls is the stacking order: backdrop, plot content, threshold and ceiling,
// meters, bay, dimming.
void DynamicsVisualizer::paint (juce::Graphics& g)
{
    if (!layoutValid)
        rebuildLayout();
    // layoutValid is tested again, so nothing is painted if the rebuild did not produce a usable
    // layout.
    if (getWidth() < 1 || getHeight() < 1 || !layoutValid)
        return;

    const auto& materials = getActiveThemeMaterials();
    const auto key = backdropKey (materials);
    // Decided anew on each paint, since it depends on the context being drawn into as well as on
    // the cache setting.
    pixelFills = cacheStaticLayers && drawsPixelForPixel (g);
    const bool layered = preparePlotLayer (g, key, materials);
    plotComposed = layered;
    if (cacheStaticLayers)
    {
        // Either way the backdrop already holds the header's boxes and labels, so the drawHeader
        // call that follows adds just the values.
        if (layered)
            blendBackdrop();
        else
            backdrop.draw (g, key, getLocalBounds().toFloat(),
                           [&] (juce::Graphics& layer) { drawStaticLayers (layer, materials, true); });
        drawHeader (g, materials, CellParts::values);
    }
    else
    {
        // Without the cache the static part leaves the header's frames out, and the header is
        // drawn complete in one call.
        drawStaticLayers (g, materials, false);
        drawHeader (g, materials, CellParts::all);
    }
    if (hasArea (plotBounds))
    {
        if (isMultibandView())
        {
            // Composing replaces the separate drawing of the spectrum traces and band regions. The
            // overlay with its markers and handles follows in both cases.
            if (layered)
                composePlotLayer (g);
            else
            {
                drawSpectrumTrace (g, plotBounds);
                drawBandRegions (g);
            }
            drawMultibandOverlay (g, plotBounds);
        }
        else
            drawTransferCurve (g, materials);
        // Drawn after the curve or the bands in both views, so the threshold marker and the
        // ceiling stay visible on top.
        drawThreshold (g);
        drawCeiling (g);
    }
    // Must mirror drawStaticLayers: the meters' housings are in the cached backdrop only in the
    // expanded view, so the compact meters are drawn whole here. Otherwise the housings would be
    // missing or painted twice.
    drawEdgeMeters (g, cacheStaticLayers && isExpanded() ? CellParts::values : CellParts::all);
    drawCeilingReductionBar (g);
    if (isMultibandView())
        drawMultibandControlBay (g, multibandBayBounds);
    else
        drawReadoutBay (g, materials);
    // Comes last so that its dark sheet covers the meters and the bay as well.
    drawDimming (g);
    // Cleared so that the member does not carry this paint's target over to the next one.
    targetImage = {};
}

void DynamicsVisualizer::drawFrame (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials)
{
    const bool E = isExpanded(), light = materials.shell.tone == 1;
    const auto accent = modeAccent (params.mode);
    const float k = E ? 26.0f : 16.0f;
    const auto frame = frameBounds;

    // scratchPath keeps the outer outline until it is stroked below, so the inner accent line goes
    // into curvePath in between.
    makeChamferedRect (scratchPath, frame, k);
    g.setGradientFill (juce::ColourGradient (
        light ? alpha (materials.display.bezel, 0xfa) : juce::Colour (0xfa070f18), frame.getTopLeft(),
        light ? alpha (materials.display.screenDeep, 0xfe) : juce::Colour (0xfe020409), frame.getBottomRight(), false));
    g.fillPath (scratchPath);
    makeChamferedRect (curvePath, frame.reduced (3.0f), k - 4.0f);
    g.setColour (alpha (accent, 0x1c));
    g.strokePath (curvePath, plainStroke (1.0f));
    g.setColour (light ? alpha (materials.display.screenRim, 0xd1) : juce::Colour (0xd11a2c3c));
    g.strokePath (scratchPath, plainStroke (1.35f));
    makeChamferedRect (scratchPath, frame.reduced (1.4f), k - 1.0f);
    g.setColour (alpha (juce::Colours::white, 0x0e));
    g.strokePath (scratchPath, plainStroke (0.7f));

    if (hasArea (plotBounds))
    {
        // The screen reaches past the plot by this much on each side. The compact light theme
        // grows only half as far vertically as the compact dark one.
        const auto grow = E ? juce::Point<float> (13.0f, 12.0f)
                            : juce::Point<float> (8.0f, light ? 3.5f : 7.0f);
        const auto screen = plotBounds.expanded (grow.x, grow.y);
        makeChamferedRect (scratchPath, screen, E ? 12.0f : 8.0f);
        if (light)
            g.setGradientFill (juce::ColourGradient (materials.display.screenTintTop, screen.getTopLeft(),
                                                     materials.display.screenTintBottom, screen.getBottomRight(), false));
        else
            g.setColour (juce::Colour (0xff02070d));
        g.fillPath (scratchPath);
        g.setColour (light ? alpha (materials.display.gridMajor, 0xb2) : juce::Colour (0xb2173044));
        g.strokePath (scratchPath, plainStroke (1.0f));
    }

    // A strip 2 pixels high along the top edge, in two halves that each fade in from the left. In
    // a frame 400 wide starting at 0, it runs from 28 to 372: the accent covers 28 to about 217
    // and the warm colour about 207 to 372, so they overlap by a few pixels at the middle.
    const float x = frame.getX() + 0.07f * frame.getWidth(), w = 0.86f * frame.getWidth(), y = frame.getY() + 2.0f;
    if (w > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (alpha (accent, 0), x, y, alpha (accent, 0x61), x + 0.5f * w, y, false));
        g.fillRect (juce::Rectangle<float> (x, y, 0.55f * w, 2.0f));
        const auto warm = juce::Colour (params.mode == kLimitMode ? kRed : kAmber);
        g.setGradientFill (
            juce::ColourGradient (alpha (warm, 0), x + 0.5f * w, y, alpha (warm, 0x61), x + w, y, false));
        g.fillRect (juce::Rectangle<float> (x + 0.52f * w, y, 0.48f * w, 2.0f));
    }
}

// parts selects the boxes with their labels, the values, or both. The geometry does not depend on
// it, so values drawn later land in boxes drawn earlier.
void DynamicsVisualizer::drawHeader (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials, CellParts parts)
{
    if (!hasArea (headerBounds))
        return;
    const bool E = isExpanded(), light = materials.shell.tone == 1;
    const auto valueColour = light ? materials.display.label : juce::Colour (kValueTextDark);
    const bool compactLight = light && !E;

    CellRowStyle style;
    style.gap = E ? 8.0f : 4.0f;
    style.cut = E ? 7.0f : 5.0f;
    style.outlineWidth = 0.8f;
    style.labelBox = E ? 38.0f : 23.0f;
    style.labelSize = E ? 9.2f : (compactLight ? 5.8f : 6.2f);
    style.valueSize = E ? 10.2f : (compactLight ? 6.0f : 6.6f);
    style.valueLabelGap = 2.0f;
    style.valueInset = 4.0f;
    style.fill = juce::Colour (light ? 0xeb020409 : 0xdb020409);
    style.outline = light ? alpha (materials.display.screenRim, 0xeb) : juce::Colour (0xd91a2c3c);
    style.valueColour = valueColour;

    auto row = E ? headerBounds.reduced (16.0f, 5.0f) : headerBounds.reduced (5.0f, compactLight ? 3.0f : 2.0f);
    if (compactLight)
        row.translate (0.0f, -2.0f);
    // The width for n cells with n - 1 gaps between them, but never under the minimum. On a narrow
    // header the minimum makes the cells run past the row, where drawCellRow trims them.
    const auto nominal = [&] (int n, float minimum)
    { return juce::jmax (minimum, (headerBounds.getWidth() - (float)(n - 1) * style.gap) / (float)n); };

    if (E)
    {
        style.nominalWidth = nominal (6, 34.0f);
        // The meters are shown in reading order, IN, GR, OUT, while their indices are 0, 2 and 1.
        const std::array<Cell, 6> cells {
            Cell {"THR", levelText (params.thresholdDb, true), juce::Colour (kOrange)},
            Cell {"RATIO", juce::String (params.ratio, 1) + " : 1", juce::Colour (kOrange)},
            Cell {"CEIL", levelText (params.ceilingDb, true), juce::Colour (kAmber)},
            Cell {"IN", levelText (smoothedMeters[0], true), juce::Colour (kCyan)},
            Cell {"GR", levelText (smoothedMeters[2], true), juce::Colour (kOrange)},
            Cell {"OUT", levelText (smoothedMeters[1], true), juce::Colour (kAmber)}};
        // CellParts::all differs from both values compared here, so it turns on frames and values
        // together.
        drawCellRow (g, scratchPath, row, cells, style, parts != CellParts::values, parts != CellParts::frames);
    }
    else
    {
        style.nominalWidth = nominal (3, 50.0f);
        const std::array<Cell, 3> cells {Cell {"THR", levelText (params.thresholdDb, false), juce::Colour (kOrange)},
                                         Cell {"GR", levelText (smoothedMeters[2], false), juce::Colour (kOrange)},
                                         Cell {"OUT", levelText (smoothedMeters[1], false), juce::Colour (kAmber)}};
        drawCellRow (g, scratchPath, row, cells, style, parts != CellParts::values, parts != CellParts::frames);
    }
}

void DynamicsVisualizer::drawPlotGrid (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials)
{
    const bool E = isExpanded(), light = materials.shell.tone == 1;
    const auto plot = plotBounds;
    // One pixel larger than the plot on each side, so the plot's outermost lines still lie on the
    // dark well.
    const auto well = juce::Rectangle<float> (plot.getX() - 1.0f, plot.getY() - 1.0f, plot.getWidth() + 2.0f,
                                              plot.getHeight() + 2.0f);
    makeChamferedRect (scratchPath, well, E ? 4.0f : 3.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xe6020409), well.getY(), juce::Colour (0xf5090e14),
                                                       well.getBottom()));
    g.fillPath (scratchPath);

    const auto grid = light ? plot.reduced (1.5f, 1.0f) : plot;
    g.setColour (alpha (light ? materials.display.gridMinor : juce::Colour (0xff0e1b28), E ? 0x47 : 0x38));
    const int divisions = E ? 18 : 10;
    // Starts at 1 and stops before the last division, so no minor line falls on the grid's own
    // edges. Rounding the position gives lines that fill one pixel column.
    if (grid.getHeight() > 0.0f)
        for (int i = 1; i < divisions; ++i)
            g.fillRect ((float)juce::roundToInt (grid.getX() + grid.getWidth() * (float)i / (float)divisions),
                        grid.getY(), 1.0f, grid.getHeight());
    // The limit lies slightly above -6 so that the -6 line is included. The expanded view draws
    // -54 to -6 in steps of 6, the compact one -48, -36, -24 and -12.
    if (grid.getWidth() > 0.0f)
        for (float v = E ? -54.0f : -48.0f; v <= -5.9f; v += E ? 6.0f : 12.0f)
            g.fillRect (grid.getX(), (float)juce::roundToInt (levelY (v)), grid.getWidth(), 1.0f);

    g.setColour (alpha (light ? materials.display.gridMajor : juce::Colour (0xff173044), E ? 0x8f : 0x75));
    // Drawn after the minor lines, so where both fall on the same level the stronger colour ends
    // up on top. This gives six lines each way, from -60 to 0 dB.
    for (float v = -60.0f; v <= 0.0f; v += 12.0f)
    {
        g.fillRect ((float)juce::roundToInt (levelX (v)), grid.getY(), 1.0f, grid.getHeight());
        g.fillRect (grid.getX(), (float)juce::roundToInt (levelY (v)), grid.getWidth(), 1.0f);
    }
    // The numbers stand to the left of the plot and are left out unless the expanded plot is wider
    // than 430 pixels.
    if (E && plot.getWidth() > 430.0f)
    {
        // The numbers sit on the dark screen in every theme, so the light theme draws them in its
        // screen label colour (its body text colour would vanish there).
        const auto colour = light ? alpha (materials.display.label, 0xd1) : juce::Colour (0xb87e98a8);
        for (int v = -60; v <= 0; v += 12)
        {
            const float y = levelY ((float)v);
            const auto box = light ? juce::Rectangle<float> (plot.getX() - 27.0f, y - 5.5f, 22.0f, 11.0f)
                                   : juce::Rectangle<float> (plot.getX() - 28.0f, y - 6.0f, 23.0f, 12.0f);
            drawSmallText (g, juce::String (v), box, juce::Justification::centredRight, colour, light ? 6.7f : 8.0f,
                           false);
        }
    }

    g.setColour (alpha (kAmber, params.mode == kLimitMode ? 0x38 : 0x1f));
    g.drawLine (grid.getX(), levelY (0.0f), grid.getRight(), levelY (0.0f), E ? 1.2f : 0.9f);
    // The diagonal where output equals input. It ends at 60 / 66 of the width and height, the
    // place of 0 dB in a range from -60 to +6 dB; in a grid 660 wide that is 600 from the left.
    g.setColour (alpha (juce::Colours::white, E ? 0x12 : 0x0e));
    g.drawLine (grid.getX(), grid.getBottom(), grid.getX() + (60.0f / 66.0f) * grid.getWidth(),
                grid.getBottom() - (60.0f / 66.0f) * grid.getHeight(), E ? 1.0f : 0.8f);

    // The well's outline again, for the mode's tint.
    makeChamferedRect (scratchPath, well, E ? 4.0f : 3.0f);
    g.setGradientFill (juce::ColourGradient (alpha (modeAccent (params.mode), 0x05), plot.getTopLeft(),
                                             alpha (pressureAccent (params.mode), 0x0d), plot.getBottomRight(), false));
    g.fillPath (scratchPath);
}

// Samples transferOutputDb across the plot, shades the area under it, strokes the curve and marks
// the current levels with a dot. The shading must come before the strokes, or it would tint the
// line.
void DynamicsVisualizer::drawTransferCurve (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials)
{
    const bool E = isExpanded(), light = materials.shell.tone == 1;
    const auto plot = plotBounds;
    const auto accent = modeAccent (params.mode), pressure = pressureAccent (params.mode);
    const int segments = E ? 128 : 80;

    curvePath.clear();
    areaPath.clear();
    for (int i = 0; i <= segments; ++i)
    {
        // Runs from -60 dB at i = 0 to +6 dB at the last step. In the compact view with 80
        // segments, i = 40 gives 33 - 60 = -27 dB.
        const float v = 66.0f * (float)i / (float)segments - 60.0f;
        const juce::Point<float> point (levelX (v), levelY (transferOutputDb (v)));
        if (i == 0)
        {
            curvePath.startNewSubPath (point);
            // The area starts on the plot's bottom below the first point and later returns along
            // the bottom, so it can be filled, while curvePath stays open for stroking.
            areaPath.startNewSubPath (point.x, plot.getBottom());
        }
        else
            curvePath.lineTo (point);
        areaPath.lineTo (point);
    }
    areaPath.lineTo (plot.getRight(), plot.getBottom());
    areaPath.closeSubPath();

    // A gain reduction of -9 dB gives 0.5, and -18 dB or deeper gives 1. It strengthens the
    // shading on the left and above, while amount strengthens the other end.
    const float pressureAmount = juce::jlimit (0.0f, 1.0f, smoothedMeters[2] / -18.0f);
    const float amount = juce::jlimit (0.0f, 1.0f, params.amount);
    g.setGradientFill (juce::ColourGradient (pressure.withAlpha (0.025f + 0.04f * pressureAmount), plot.getTopLeft(),
                                             accent.withAlpha (0.09f + 0.11f * amount), plot.getBottomRight(), false));
    g.fillPath (areaPath);

    const float xt = levelX (params.thresholdDb);
    // Shades the part right of the threshold. The margin of 2 pixels also makes sure that the
    // rectangle's width is positive.
    if (xt < plot.getRight() - 2.0f)
    {
        g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.018f + 0.06f * pressureAmount), xt, plot.getY(),
                                                 pressure.withAlpha (0.06f + 0.055f * amount), plot.getRight(),
                                                 plot.getBottom(), false));
        g.fillRect (juce::Rectangle<float> (xt, plot.getY(), plot.getRight() - xt, plot.getHeight()));
    }

    // Mode 2 adds a faint warm wash over the same area, and mode 1 adds three short slanted
    // strokes just above the curve at the threshold.
    if (params.mode == 2)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x0bffb03a), plot.getBottomLeft(),
                                                 juce::Colour (0x03ffb03a), plot.getTopRight(), false));
        g.fillPath (areaPath);
    }
    else if (params.mode == 1)
    {
        const juce::Point<float> p (xt, levelY (transferOutputDb (params.thresholdDb)));
        g.setColour (juce::Colour (0x6bff3bbd));
        // One stroke on either side of the point and one at its centre, 7 pixels apart when
        // expanded and 4 when compact.
        for (float o : {-1.0f, 0.0f, 1.0f})
        {
            if (E)
                g.drawLine (p.x + 7.0f * o, p.y - 18.0f, p.x + 7.0f * o + 4.0f, p.y - 5.0f, 1.0f);
            else
                g.drawLine (p.x + 4.0f * o, p.y - 10.0f, p.x + 4.0f * o + 2.5f, p.y - 3.0f, 0.75f);
        }
    }

    const float b = E ? 2.15f : 1.55f;
    const auto curveStroke = [&] (float width)
    { return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded); };
    // Three strokes of the same path, widest and faintest first, form a glow around the line.
    // Expanded they are 7.15, 4.15 and 2.15 wide.
    g.setColour (alpha (accent, 0x1c));
    g.strokePath (curvePath, curveStroke (b + 5.0f));
    g.setColour (alpha (accent, 0x33));
    g.strokePath (curvePath, curveStroke (b + 2.0f));
    g.setColour (accent);
    g.strokePath (curvePath, curveStroke (b));

    // Placed by the smoothed input level across and output level up, not by the transfer function,
    // so the dot need not lie on the curve.
    const juce::Point<float> live (levelX (smoothedMeters[0]), levelY (smoothedMeters[1]));
    const float R = E ? 7.0f : 4.8f;
    const auto dot = [&] (float diameter, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillEllipse (live.x - diameter / 2.0f, live.y - diameter / 2.0f, diameter, diameter);
    };
    // The discs share a centre, so the largest has to be drawn first for the smaller ones to show.
    dot (1.84f * R, alpha (accent, 0x38));
    dot (1.36f * R, alpha (juce::Colours::white, 0x4c));
    dot (0.88f * R, light ? alpha (materials.display.label, 0xeb) : juce::Colour (0xebc8e8f8));
}

// Draws a dashed line with a soft bar at the threshold's x and a round marker where the transfer
// function puts the output for that input. Dragging strengthens the line, the bar and the marker's
// halo.
void DynamicsVisualizer::drawThreshold (juce::Graphics& g)
{
    const bool E = isExpanded(), active = activeTarget == DragTarget::Threshold;
    const auto plot = plotBounds;
    const auto accent = modeAccent (params.mode);
    const float xt = levelX (params.thresholdDb);

    if (plot.getHeight() >= 0.1f)
    {
        const float dashes[] = {4.0f, 4.0f};
        g.setColour (alpha (accent, active ? 0xeb : 0x8f));
        drawDashedStraightLine (g, {xt, plot.getY(), xt, plot.getBottom()}, dashes, 2, active ? 1.45f : 1.0f);
    }
    // A translucent bar around the dashed line over the plot's full height, 10 pixels wide when
    // expanded.
    const float w = E ? 10.0f : 7.0f;
    g.setColour (alpha (accent, active ? 0x3d : 0x24));
    g.fillRoundedRectangle (xt - w / 2.0f, plot.getY(), w, plot.getHeight(), 0.45f * w);

    // The same point that the strokes of mode 1 are placed around in drawTransferCurve.
    const juce::Point<float> marker (xt, levelY (transferOutputDb (params.thresholdDb)));
    const float r = E ? 11.0f : 7.2f, small = 0.42f * r;
    g.setColour (alpha (accent, active ? 0x52 : 0x33));
    g.fillEllipse (marker.x - r, marker.y - r, 2.0f * r, 2.0f * r);
    g.setColour (accent);
    g.fillEllipse (marker.x - small, marker.y - small, 2.0f * small, 2.0f * small);
    g.setColour (alpha (juce::Colours::white, 0x61));
    g.drawEllipse (marker.x - small, marker.y - small, 2.0f * small, 2.0f * small, 0.75f);

    if (E)
        drawSmallText (g, "THRESHOLD", {xt - 44.0f, plot.getBottom() - 17.0f, 88.0f, 13.0f},
                       juce::Justification::centred, accent, 8.4f);
}

// Shades the zone above the ceiling, then draws the ceiling as a glowing line and, when expanded,
// a plate with its value.
void DynamicsVisualizer::drawCeiling (juce::Graphics& g)
{
    const bool E = isExpanded();
    const auto plot = plotBounds;
    // Engaged means red and stronger: the limit mode, a reported hit, or a ceiling reduction
    // deeper than 0.05 dB is enough on its own.
    const bool engaged = params.mode == kLimitMode || telemetry.ceilingHit || smoothedMeters[3] < -0.05f;
    const auto c = juce::Colour (engaged ? kRed : kAmber);
    const float yc = levelY (params.ceilingDb);
    // A ceiling reduction of -6 dB gives 0.5 and -12 dB the full 1, which deepens the zone's tint
    // and the line's glow.
    const float depth = juce::jlimit (0.0f, 1.0f, smoothedMeters[3] / -12.0f);

    // A ceiling at or above the plot's top leaves no zone to shade.
    if (yc > plot.getY())
    {
        const auto zone = juce::Rectangle<float> (plot.getX(), plot.getY(), plot.getWidth(), yc - plot.getY());
        // Strongest at the top, up to 0.09 + 0.16 = 0.25 when engaged, and fading to nothing at
        // the ceiling itself.
        const auto top = c.withAlpha ((engaged ? 0.09f : 0.032f) + 0.16f * depth), bottom = c.withAlpha (0.0f);
        // Tries the two row helpers in turn and uses the plain gradient if neither painted. The
        // short circuit matters: a second fill over the first would double the tint.
        if (!blendRowsOntoTarget (zone, top, bottom, true) && !fillGradientRows (g, zone, top, bottom))
        {
            g.setGradientFill (juce::ColourGradient::vertical (top, plot.getY(), bottom, yc));
            g.fillRect (zone);
        }
    }
    // Draws one horizontal line centred on y, straight onto the target if that works and through
    // the context otherwise.
    const auto line = [&] (float y, float thickness, juce::Colour colour)
    {
        const juce::Rectangle<float> r (plot.getX(), y - thickness / 2.0f, plot.getWidth(), thickness);
        if (!blendRowsOntoTarget (r, colour, colour, false))
        {
            g.setColour (colour);
            drawStraightLine (g, {plot.getX(), y, plot.getRight(), y}, thickness);
        }
    };
    const int glowLines = engaged ? 3 : 2;
    // Each glow line lies 1.65 pixels above the one before and is fainter. Engaged with no
    // reduction, the alphas are 0.15, 0.124 and 0.098.
    for (int i = 0; i < glowLines; ++i)
        line (yc - 1.65f * (float)i, engaged ? 2.0f : 1.25f,
              c.withAlpha (0.13f * depth + (engaged ? 0.15f : 0.07f) - 0.026f * (float)i));
    line (yc, engaged ? 2.25f : 1.45f, juce::Colour (engaged ? 0xfaff4a3a : 0x9effb03a));

    if (E)
    {
        // The plate starts 12 pixels above the line, which centres its height of 23 roughly on it.
        // Near the edges it stops 3 pixels below the plot's top or 1 pixel above its bottom.
        const float py = yc - 12.0f < plot.getY() + 3.0f ? plot.getY() + 3.0f : juce::jmin (yc - 12.0f, plot.getBottom() - 24.0f);
        const juce::Rectangle<float> plate (plot.getRight() - 76.0f, py, 72.0f, 23.0f);
        g.setColour (juce::Colour (0xd6020409));
        g.fillRoundedRectangle (plate, 5.0f);
        g.setColour (juce::Colour (engaged ? 0xe6ff4a3a : 0xa3ffb03a));
        g.drawRoundedRectangle (plate, 5.0f, 1.0f);
        const auto text = c.withAlpha (engaged ? 1.0f : 0.82f);
        drawSmallText (g, "CEILING", plate.withHeight (11.5f), juce::Justification::centred, text, 7.8f);
        drawSmallText (g, juce::String (params.ceilingDb, 1), plate.withTrimmedTop (11.5f).withHeight (11.5f),
                       juce::Justification::centred, text, 9.2f);
    }
}

// The same method serves the cached housings and the live levels, depending on parts.
void DynamicsVisualizer::drawEdgeMeters (juce::Graphics& g, CellParts parts)
{
    const auto& materials = getActiveThemeMaterials();
    drawMeter (g, inputMeterBounds, smoothedMeters[0], juce::Colour (kCyan), "IN", "INPUT", materials, parts);
    drawMeter (g, outputMeterBounds, smoothedMeters[1], juce::Colour (params.mode == kLimitMode ? kRed : kAmber), "OUT",
               "OUTPUT", materials, parts);
}

// Draws a vertical meter: a housing with labels as its fixed part, and the level, ticks and level
// line as its changing part. Both parts derive the well from m, so they line up when drawn in
// separate passes.
void DynamicsVisualizer::drawMeter (juce::Graphics& g, juce::Rectangle<float> m, float levelDb, juce::Colour colour,
                                    const char* shortLabel, const char* longLabel,
                                    const OrluneUI::ThemeMaterials& materials, CellParts parts)
{
    if (!hasArea (m))
        return;
    const bool frames = parts != CellParts::values, values = parts != CellParts::frames;
    const bool E = isExpanded(), light = materials.shell.tone == 1;
    const auto inner = E ? m.reduced (11.0f, 17.0f) : m.reduced (5.0f, 6.0f);
    // About a third of the inner width, no more than 10 pixels expanded or 7 compact, and never
    // under 5, even if the meter is narrower than that.
    const float ww = juce::jmax (5.0f, juce::jmin (0.36f * inner.getWidth(), E ? 10.0f : 7.0f));
    const juce::Rectangle<float> well (inner.getCentreX() - ww / 2.0f, inner.getY(), ww, inner.getHeight());
    const float e = E ? 5.0f : 3.0f;
    const juce::Rectangle<float> housing (well.getX() - e, well.getY() - 2.0f, ww + 2.0f * e, well.getHeight() + 4.0f);
    const auto line = light ? materials.display.gridMajor : juce::Colour (0xff173044);
    if (frames)
    {
        g.setColour (juce::Colour (0xbd020409));
        g.fillRoundedRectangle (housing, 3.0f);
        g.setColour (alpha (line, 0x4c));
        g.drawRoundedRectangle (housing, 3.0f, 0.65f);
    }
    // The labels lie above and below the housing, clear of the level.
    if (E && frames)
    {
        const auto text = light ? alpha (materials.shell.textPrimary, 0xd1) : juce::Colour (0xff7e98a8);
        drawSmallText (g, shortLabel, m.withHeight (12.0f), juce::Justification::centred, text, 7.2f);
        drawSmallText (g, longLabel, m.withTrimmedTop (m.getHeight() - 12.0f), juce::Justification::centred, text,
                       7.2f);
    }
    if (!values)
        return;

    // Maps -60 dB to an empty well and +6 dB to a full one: -27 dB gives 33 / 66 = 0.5 and 0 dB
    // about 0.91.
    const float u = levelDb < -60.0f ? 0.0f : juce::jlimit (0.0f, 1.0f, (levelDb + 60.0f) / 66.0f);
    const float fillTop = well.getBottom() - u * well.getHeight();
    if (u > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient::vertical (alpha (colour, 0x75), fillTop, alpha (colour, 0xf0),
                                                           well.getBottom()));
        g.fillRoundedRectangle (well.getX(), fillTop, ww, u * well.getHeight(), 2.0f);
    }

    // The ticks divide the well evenly and do not mark round levels: ten steps over 66 dB are 6.6
    // dB each. They include both ends and every second one is longer. They belong to the changing
    // part because they lie over the level.
    const int ticks = E ? 10 : 7;
    g.setColour (alpha (line, E ? 0xa8 : 0x75));
    for (int i = 0; i <= ticks; ++i)
    {
        const float y = well.getY() + well.getHeight() * (float)i / (float)ticks;
        const float t = i % 2 == 0 ? 5.0f : 3.0f;
        drawStraightLine (g, {well.getX() - t, y, well.getRight() + t, y}, 0.55f);
    }
    // The bright line at the top of the level is left out for the lowest 2% of the scale, about
    // 1.3 dB above -60.
    if (u > 0.02f)
    {
        const float y = juce::jlimit (well.getY(), well.getBottom(), fillTop);
        g.setColour (alpha (juce::Colours::white, 0x33));
        drawStraightLine (g, {well.getX() - 3.0f, y, well.getRight() + 3.0f, y}, 0.8f);
    }
}

void DynamicsVisualizer::drawCeilingReductionBar (juce::Graphics& g)
{
    // Only a reduction deeper than 0.18 dB (a hundredth of the bar's 18 dB) shows.
    const float cr = juce::jlimit (0.0f, 1.0f, smoothedMeters[3] / -18.0f);
    const auto o = outputMeterBounds;
    // Written as a negated comparison so that a NaN value also ends here.
    if (!(smoothedMeters[3] < -0.18f) || !hasArea (o))
        return;
    const bool E = isExpanded();
    const float v = E ? 10.0f : 7.0f;
    // A narrow track inside the right side of the output meter's bounds, shortened equally at top
    // and bottom.
    const juce::Rectangle<float> track (o.getRight() - (E ? 11.0f : 6.0f), o.getY() + v, E ? 7.0f : 4.0f,
                                        juce::jmax (0.0f, o.getHeight() - 2.0f * v));
    g.setColour (juce::Colour (0xf0ff4a3a));
    // Fills upwards from the bottom: a ceiling reduction of -9 dB reaches half the track's height.
    g.fillRoundedRectangle (track.getX(), track.getBottom() - cr * track.getHeight(), track.getWidth(),
                            cr * track.getHeight(), 2.0f);
    g.setColour (juce::Colour (0x38ff4a3a));
    g.drawRoundedRectangle (track, 2.0f, 0.7f);
}

// Draws the bay's cells for the full-band view; the multiband view uses drawMultibandControlBay
// instead. Boxes and values are drawn together on each paint.
void DynamicsVisualizer::drawReadoutBay (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials)
{
    if (!hasArea (bayBounds))
        return;
    const bool E = isExpanded(), light = materials.shell.tone == 1;

    CellRowStyle style;
    style.gap = E ? 7.0f : 6.0f;
    style.cut = E ? 6.0f : 5.0f;
    style.outlineWidth = 0.75f;
    style.labelBox = E ? 38.0f : 28.0f;
    style.labelSize = E ? 7.8f : 5.9f;
    style.valueSize = E ? 8.4f : 6.1f;
    style.valueLabelGap = 1.0f;
    style.valueInset = 2.0f;
    style.fill = juce::Colour (0xc2020409);
    style.outline = light ? alpha (materials.display.screenRim, 0x8c) : juce::Colour (0x8c1a2c3c);
    style.valueColour = light ? materials.display.label : juce::Colour (kValueTextDark);

    auto row = E ? bayBounds.reduced (12.0f, 2.5f) : bayBounds.reduced (26.0f, 1.0f);
    if (light && !E)
        row.translate (0.0f, 2.0f);
    // Shares the inset row evenly: 400 wide with five cells and gaps of 7 gives (400 - 28) / 5 =
    // 74.4 each. If the minimum is larger than that share, drawCellRow trims the cells at the
    // right.
    const auto nominal = [&] (int n, float minimum)
    { return juce::jmax (minimum, (row.getWidth() - (float)(n - 1) * style.gap) / (float)n); };

    if (E)
    {
        style.nominalWidth = nominal (5, 46.0f);
        const std::array<Cell, 5> cells {
            Cell {"KNEE", juce::String (params.kneeDb, 1) + " dB", juce::Colour (kOrange)},
            Cell {"MODE", modeText (params.mode, params.bandMode), modeAccent (params.mode)},
            Cell {"CLIP", clipText (params.clip), juce::Colour (kAmber)},
            Cell {"AUTO", params.autoMakeup ? "MAKEUP" : "MANUAL", juce::Colour (kCyan)},
            Cell {"MIX", percentText (params.mix), juce::Colour (kCyan)}};
        drawCellRow (g, scratchPath, row, cells, style);
    }
    else
    {
        // The compact row shows just two of the five values, the knee without its unit.
        style.nominalWidth = nominal (2, 56.0f);
        const std::array<Cell, 2> cells {Cell {"KNEE", juce::String (params.kneeDb, 1), juce::Colour (kOrange)},
                                         Cell {"MIX", percentText (params.mix), juce::Colour (kCyan)}};
        drawCellRow (g, scratchPath, row, cells, style);
    }
}

// Darkens the whole view when bypassed or when the telemetry has stopped, and adds a notice plate
// for the bypass.
void DynamicsVisualizer::drawDimming (juce::Graphics& g)
{
    const bool E = isExpanded();
    const float W = (float)getWidth(), H = (float)getHeight();
    // Stale needs at least one earlier telemetry, so a view that has not received any yet is not
    // dimmed. The limit is passed after more than 500 ms without an update.
    const bool stale = hasTelemetry && (std::int64_t)clock() - lastTelemetryMs > 500;
    if (bypassed || stale)
    {
        makeChamferedRect (scratchPath, {2.0f, 2.0f, juce::jmax (0.0f, W - 4.0f), juce::jmax (0.0f, H - 4.0f)},
                           E ? 22.0f : 14.0f);
        // The bypass takes the darker shade even if the telemetry is stale as well, so the two do
        // not add up.
        g.setColour (alpha (juce::Colours::black, bypassed ? 0x75 : 0x42));
        g.fillPath (scratchPath);
    }
    // Stale telemetry gets the dimming alone, without a plate.
    if (!bypassed)
        return;
    // 62% of the width up to 170 pixels: a view 200 wide gets a plate of 124.
    const float pw = juce::jmin (0.62f * W, 170.0f);
    const auto plate = juce::Rectangle<float> (pw, 32.0f).withCentre ({W / 2.0f, H / 2.0f});
    g.setColour (juce::Colour (0xd9020409));
    g.fillRoundedRectangle (plate, 5.0f);
    g.setColour (juce::Colour (0x85ff850d));
    g.drawRoundedRectangle (plate, 5.0f, 0.9f);
    const auto& materials = getActiveThemeMaterials();
    drawSmallText (g, "RIRAR BYPASSED", plate, juce::Justification::centred,
                   materials.shell.tone == 1 ? alpha (materials.display.label, 0xc7) : juce::Colour (0xc7c8e8f8), 10.0f);
}
} // namespace Zuzorudiv
