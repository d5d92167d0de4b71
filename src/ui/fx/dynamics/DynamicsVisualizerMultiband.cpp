/*
 * Draws the multiband view: the spectrum traces, the tinted band regions, the crossover markers
 * and trim handles, and the plate of value chips below the plot. Band mode 1 means two bands and 2
 * means three; other values leave the regions, overlay and bay undrawn, while the traces are still
 * drawn in one colour. drawTrace builds the shared paths and points first, and drawTraceSegment
 * then paints from them, so a segment is valid only straight after its trace was built. Positions
 * come from plotBounds and bandGeometry, and activeTarget decides which marker, handle or chip is
 * highlighted. Several fills first offer the work to a helper that reports whether it painted, and
 * fall back to plain Graphics calls if it did not.
 */
#include "ui/fx/dynamics/DynamicsVisualizer.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
// Packed as ARGB with full alpha; the drawing code replaces the alpha where it needs a fainter
// shade.
constexpr juce::uint32 kLowBand = 0xff26d9ff, kMidBand = 0xff31e58f, kHighBand = 0xff5e8cff;
constexpr juce::uint32 kAmber = 0xffffb03a;

// A comparison with NaN is false, so a rectangle with a NaN size counts as having no area and
// nothing is drawn into it.
bool hasArea (juce::Rectangle<float> r)
{
    return r.getWidth() > 0.0f && r.getHeight() > 0.0f;
}

bool isLight (const OrluneUI::ThemeMaterials& materials)
{
    return materials.shell.tone == 1;
}

// The value texts' colour; the chips give it an alpha of their own.
juce::Colour valueTextColour (const OrluneUI::ThemeMaterials& materials)
{
    return isLight (materials) ? materials.display.label : juce::Colour (0xffc8e8f8);
}

// Up to six significant digits without trailing zeros: 120, 547.723.
juce::String generalText (float value)
{
    return juce::String::formatted ("%g", (double)value);
}

// "120 Hz", "2.50 kHz", "12.5 kHz"; chips drop the space and the "Hz" of kilohertz.
juce::String frequencyText (float hz, bool chip)
{
    // The ranges are chosen before rounding, so values just under a limit keep the finer format:
    // 9999 Hz shows as "10.00 kHz", while 10000 Hz shows as "10.0 kHz".
    if (hz < 1000.0f)
        return generalText (hz) + (chip ? "Hz" : " Hz");
    return juce::String (hz / 1000.0f, hz < 10000.0f ? 2 : 1) + (chip ? "k" : " kHz");
}

juce::String trimText (float db)
{
    // Without this test a trim of 0.04 would round to zero and still get its plus sign, as "+0.0".
    // A trim of 2.5 gives "+2.5"; negative values bring their own sign.
    if (std::abs (db) < 0.05f)
        return "0.0";
    return (db > 0.0f ? "+" : "") + juce::String (db, 1);
}

juce::Colour chipLabelColour (juce::Colour c)
{
    // Shrinks the distance to full brightness by 1.18, which lightens dark channels more than
    // bright ones: 0 becomes 38, 255 stays 255. The result lies between those two, so the cast
    // cannot overflow; it drops the fraction.
    const auto lift = [] (juce::uint8 channel) { return (juce::uint8)(255.0f - (255.0f - (float)channel) / 1.18f); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}
} // namespace

// Draws the input as a thin plain line first and the output over it, filled and, in the multiband
// modes, split into the band colours. The parameter is used just for the size test, since
// drawTrace lays its points out in plotBounds.
void DynamicsVisualizer::drawSpectrumTrace (juce::Graphics& g, juce::Rectangle<float> plot)
{
    if (!hasArea (plot))
        return;
    const auto& materials = getActiveThemeMaterials();
    drawTrace (g, telemetry.inputSpectrum,
               isLight (materials) ? materials.display.label.withAlpha ((juce::uint8)0xad) : juce::Colour (0xff7e98a8),
               0.22f, false, false);
    drawTrace (g, telemetry.outputSpectrum, modeAccent (params.mode), 0.62f, true,
               params.bandMode == 1 || params.bandMode == 2);
}

// Turns one spectrum into curvePath, areaPath, spectrumPoints and traceOutline, then has
// drawTraceSegment paint them in one piece or band by band. These members are overwritten on each
// call, so the input trace must be painted before the output trace is built.
void DynamicsVisualizer::drawTrace (juce::Graphics& g,
                                    const std::array<float, DynamicsTelemetry::kNumSpectrumBands>& spectrum,
                                    juce::Colour colour, float strength, bool fill, bool perBand)
{
    const auto plot = plotBounds;
    curvePath.clear();
    areaPath.clear();
    // Dividing by the last index instead of the count puts the first point on the plot's left edge
    // and the last one exactly on its right edge.
    const int last = DynamicsTelemetry::kNumSpectrumBands - 1;
    for (int i = 0; i <= last; ++i)
    {
        // Maps -78 to the bottom of the plot and +6 to the top, a span of 84. A value of -36 gives
        // 42 / 84 = 0.5, half way up. The clamp keeps the trace inside the plot.
        const float s = juce::jlimit (0.0f, 1.0f, (spectrum[(size_t)i] + 78.0f) / 84.0f);
        const juce::Point<float> point (plot.getX() + plot.getWidth() * (float)i / (float)last,
                                        plot.getBottom() - s * plot.getHeight());
        // Kept beside the path because fillLayerUnder in drawTraceSegment takes the raw points.
        spectrumPoints[(size_t)i] = point;
        if (i == 0)
            curvePath.startNewSubPath (point);
        else
            curvePath.lineTo (point);
        if (fill)
        {
            // The area begins in the bottom left corner, so its first edge rises to the first
            // point; the two calls after the loop bring it down to the right and close it along
            // the bottom.
            if (i == 0)
                areaPath.startNewSubPath (plot.getX(), plot.getBottom());
            areaPath.lineTo (point);
        }
    }
    if (fill)
    {
        areaPath.lineTo (plot.getRight(), plot.getBottom());
        areaPath.closeSubPath();
    }
    // The line's outline once for all segments; each segment fills it inside its clip.
    juce::PathStrokeType (fill ? 1.15f : 0.65f).createStrokedPath (traceOutline, curvePath);

    // One segment over the full width, which draws its own outline.
    if (!perBand)
    {
        drawTraceSegment (g, colour, plot.getX(), plot.getRight(), strength, fill, true);
        return;
    }
    const auto bands = bandGeometry (params.bandMode);
    const bool three = params.bandMode == 2;
    // With two bands the second segment is the high band, so it takes the high colour and the
    // third entry goes unread.
    const std::array<juce::Colour, 3> colours {juce::Colour (kLowBand), juce::Colour (three ? kMidBand : kHighBand),
                                               juce::Colour (kHighBand)};
    // Segment i runs from edge i to edge i + 1. With two bands just the first three entries are
    // read: left edge, crossover, right edge.
    const std::array<float, 4> edges {plot.getX(), bands.x1, three ? bands.x2 : plot.getRight(), plot.getRight()};
    const int segments = three ? 3 : 2;
    // Composed, the outline is filled once with each segment's colour in its columns.
    const bool oneOutline = pixelTarget != nullptr;
    for (int i = 0; i < segments; ++i)
        drawTraceSegment (g, colours[(size_t)i], edges[(size_t)i], edges[(size_t)i + 1], strength, fill, !oneOutline);
    if (oneOutline)
    {
        std::array<juce::Rectangle<int>, 3> columns;
        std::array<juce::Colour, 3> lineColours;
        for (int i = 0; i < segments; ++i)
        {
            // The same clip function that drawTraceSegment uses, so the line changes colour in the
            // same pixel column as the area under it. A segment that is too narrow leaves an empty
            // rectangle in its slot, which keeps columns and colours matched by index.
            columns[(size_t)i] = traceSegmentClip (edges[(size_t)i], edges[(size_t)i + 1]);
            lineColours[(size_t)i] = colours[(size_t)i].withAlpha (strength);
        }
        fillOutlineInColumns (traceOutline, columns, lineColours, segments);
    }
}

// Gives the whole-pixel columns for the part of the plot between two x positions, or an empty
// rectangle if less than one pixel is left after limiting both to the plot.
juce::Rectangle<int> DynamicsVisualizer::traceSegmentClip (float xa, float xb) const
{
    const auto plot = plotBounds;
    const auto limit = [&] (float x) { return x < plot.getX() ? plot.getX() : juce::jmin (x, plot.getRight()); };
    xa = limit (xa);
    xb = limit (xb);
    if (xb - xa < 1.0f)
        return {};
    // Both ends are rounded the same way, so neighbouring segments meet without a gap or an
    // overlap: a shared edge at 100.4 ends one at 100 and starts the next at 100. The height is
    // rounded outwards instead, so y from 10.3 to 50.2 covers the rows 10 to 50.
    const int left = juce::roundToInt (xa), top = (int)std::floor (plot.getY());
    return {left, top, juce::jmax (1, juce::roundToInt (xb) - left), juce::jmax (1, (int)std::ceil (plot.getBottom()) - top)};
}

// Paints one stretch of the trace that drawTrace has just built. With outline false only the area
// is drawn, and the caller fills the line itself.
void DynamicsVisualizer::drawTraceSegment (juce::Graphics& g, juce::Colour c, float xa, float xb, float strength,
                                           bool fill, bool outline)
{
    const auto plot = plotBounds;
    const auto clip = traceSegmentClip (xa, xb);
    if (clip.isEmpty())
        return;
    // Clip regions can only shrink, so without restoring the old one here the next segment would
    // be cut down to nothing.
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (clip);
    if (fill)
    {
        const auto upper = c.withAlpha (0.11f * strength), lower = c.withAlpha (0.035f * strength);
        // A true result means the area is already painted. Otherwise the same gradient is filled
        // through areaPath, so both ways use the same colours between the same heights.
        if (!fillLayerUnder (spectrumPoints.data(), (int)spectrumPoints.size(), (float)clip.getX(),
                             (float)clip.getRight(), plot.getBottom(), upper, plot.getY(), lower, plot.getBottom()))
        {
            g.setGradientFill (juce::ColourGradient::vertical (upper, plot.getY(), lower, plot.getBottom()));
            g.fillPath (areaPath);
        }
    }
    if (outline)
    {
        g.setColour (c.withAlpha (strength));
        g.fillPath (traceOutline);
    }
}

// The slots are low, mid and high in both modes, so the high band is at index 2 even with two
// bands. It then starts at the first crossover, and the callers do not draw the middle slot.
std::array<juce::Rectangle<float>, 3> DynamicsVisualizer::bandRegionRects (int bands) const
{
    const auto plot = plotBounds;
    const auto geometry = bandGeometry (bands);
    // If the crossovers come out in the wrong order, the width becomes zero instead of negative,
    // and the drawing methods skip that region.
    const auto region = [&] (float from, float to)
    { return juce::Rectangle<float> (from, plot.getY(), juce::jmax (0.0f, to - from), plot.getHeight()); };
    return {region (plot.getX(), geometry.x1), region (geometry.x1, geometry.x2),
            bands == 2 ? region (geometry.x2, plot.getRight()) : region (geometry.x1, plot.getRight())};
}

void DynamicsVisualizer::drawBandRegions (juce::Graphics& g)
{
    const int bands = params.bandMode;
    if (!hasArea (plotBounds) || (bands != 1 && bands != 2))
        return;
    const auto regions = bandRegionRects (bands);
    // Indexed low, mid, high like the regions, so with two bands the high level still comes from
    // index 2.
    const auto& activity = telemetry.bandLevel;
    drawBandRegion (g, regions[0], juce::Colour (kLowBand), activity[0], params.lowTrimDb);
    if (bands == 2)
        drawBandRegion (g, regions[1], juce::Colour (kMidBand), activity[1], params.midTrimDb);
    drawBandRegion (g, regions[2], juce::Colour (kHighBand), activity[2], params.highTrimDb);
}

// Draws what lies on top of the traces and regions. The frequency lines come first, so the markers
// and handles cover them, and the thin border in the mode's colour comes last.
void DynamicsVisualizer::drawMultibandOverlay (juce::Graphics& g, juce::Rectangle<float> plot)
{
    const int bands = params.bandMode;
    if (!hasArea (plot) || (bands != 1 && bands != 2))
        return;
    const bool E = isExpanded();
    const auto& materials = getActiveThemeMaterials();
    const auto geometry = bandGeometry (bands);
    const auto regions = bandRegionRects (bands);
    const auto &low = regions[0], &mid = regions[1], &high = regions[2];
    const auto& gain = telemetry.bandGainDb;

    if (E)
    {
        const auto line = isLight (materials) ? materials.display.gridMinor.withAlpha ((juce::uint8)0x57)
                                              : juce::Colour (0x570e1b28);
        const auto text = isLight (materials) ? materials.display.label.withAlpha ((juce::uint8)0xa3)
                                              : juce::Colour (0xa37e98a8);
        for (const float f : {20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f})
        {
            const float x = frequencyX (f);
            g.setColour (line);
            drawStraightLine (g, {x, plot.getY(), x, plot.getBottom()}, 0.55f);
            // Gives "500", "5.0k" and "10k" for 500, 5000 and 10000.
            const auto label = f < 1000.0f    ? generalText (f)
                               : f < 10000.0f ? juce::String (f / 1000.0f, 1) + "k"
                                              : generalText (f / 1000.0f) + "k";
            // A box 36 wide centred on its line, ending 3 pixels above the bottom of the plot.
            drawSmallText (g, label, {x - 18.0f, plot.getBottom() - 14.0f, 36.0f, 11.0f}, juce::Justification::centred,
                           text, 7.0f, false);
        }
    }

    drawCrossoverMarker (g, geometry.x1, bands == 1 ? "SPLIT" : "LOW / MID", frequencyText (geometry.split, false),
                         juce::Colour (kLowBand), activeTarget == DragTarget::LowCrossover);
    if (bands == 2)
        drawCrossoverMarker (g, geometry.x2, "MID / HIGH", frequencyText (params.highCrossoverHz, false),
                             juce::Colour (kHighBand), activeTarget == DragTarget::HighCrossover);

    drawBandHandle (g, low, "LOW", params.lowTrimDb, gain[0], juce::Colour (kLowBand), DragTarget::LowTrim);
    if (bands == 2)
        drawBandHandle (g, mid, "MID", params.midTrimDb, gain[1], juce::Colour (kMidBand), DragTarget::MidTrim);
    drawBandHandle (g, high, "HIGH", params.highTrimDb, gain[2], juce::Colour (kHighBand), DragTarget::HighTrim);

    // The inset exceeds half the stroke's width, so the border stays inside the plot.
    const float inset = E ? 2.0f : 1.4f;
    g.setColour (modeAccent (params.mode).withAlpha ((juce::uint8)(E ? 0x38 : 0x29)));
    g.drawRoundedRectangle (plot.reduced (inset), E ? 5.0f : 3.0f, E ? 1.1f : 0.8f);
}

// Tints one band and draws a wavy level shape at its foot. The activity raises the wave and
// strengthens the colours, and the trim shifts the wave up or down.
void DynamicsVisualizer::drawBandRegion (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c, float activity,
                                         float trimDb)
{
    if (!hasArea (r))
        return;
    // The lower limit keeps a faint wave and tint in a band without any activity.
    const float a = juce::jlimit (0.04f, 1.0f, activity);
    // Maps a trim from -12 to +12 dB onto -0.025 to +0.04, limited at both ends. At 0 dB it is 12
    // * 0.065 / 24 - 0.025 = 0.0075, a lift of under one percent of the region's height.
    const float tn = trimDb < -12.0f ? -0.025f : (juce::jmin (trimDb, 12.0f) + 12.0f) * 0.065f / 24.0f - 0.025f;
    // Only a positive offset brightens the top; a negative one lowers the wave but leaves the tint
    // alone.
    const auto top = c.withAlpha (juce::jmax (tn, 0.0f) + 0.035f + 0.065f * a), bottom = c.withAlpha (0.09f + 0.115f * a);
    if (!tintLayerRect (r, top, bottom))
    {
        g.setGradientFill (juce::ColourGradient::vertical (top, r.getY(), bottom, r.getBottom()));
        g.fillRect (r);
    }

    const int segments = isExpanded() ? 26 : 12;
    // The rest height of the wave grows from about 19% of the region at the lowest activity to 46%
    // at full activity.
    const float baseline = r.getBottom() - (0.18f + 0.28f * a) * r.getHeight();
    wavePath.clear();
    wavePath.startNewSubPath (r.getX(), r.getBottom());
    for (int j = 0; j <= segments; ++j)
    {
        const float t = (float)j / (float)segments;
        // The sine runs through 1.7 turns across the region with up to 3% of its height. Since y
        // grows downwards, subtracting the trim's offset raises the wave for a boost.
        float y = baseline + 0.03f * a * r.getHeight() * std::sin (juce::MathConstants<float>::twoPi * 1.7f * t) -
                  tn * r.getHeight();
        // Keeps the crest 10 pixels below the region's top and the trough 8 above its bottom; the
        // top limit is tested first.
        y = y < r.getY() + 10.0f ? r.getY() + 10.0f : juce::jmin (y, r.getBottom() - 8.0f);
        wavePath.lineTo (r.getX() + r.getWidth() * t, y);
        // The wave's points without the two bottom corners, for fillLayerUnder. The array must
        // hold segments + 1 entries, 27 in the expanded view.
        wavePoints[(size_t)j] = {r.getX() + r.getWidth() * t, y};
    }
    wavePath.lineTo (r.getRight(), r.getBottom());
    wavePath.closeSubPath();
    const auto fill = c.withAlpha (0.05f + 0.06f * a);
    if (!fillLayerUnder (wavePoints.data(), segments + 1, r.getX(), r.getRight(), r.getBottom(), fill, r.getY(), fill,
                         r.getBottom()))
    {
        g.setColour (fill);
        g.fillPath (wavePath);
    }
    // The path is closed, so this stroke also runs along the region's sides and bottom.
    g.setColour (c.withAlpha (0.16f + 0.2f * a));
    g.strokePath (wavePath, juce::PathStrokeType (isExpanded() ? 0.75f : 0.55f));
}

// Draws a dashed vertical line, a glowing diamond on it and a plate with the crossover's value at
// the top. Dragging raises the alphas and thickens the dashed line.
void DynamicsVisualizer::drawCrossoverMarker (juce::Graphics& g, float x, const juce::String& label,
                                              const juce::String& value, juce::Colour c, bool active)
{
    const bool E = isExpanded();
    const auto plot = plotBounds;
    const float dashes[] = {6.0f, 4.0f};
    g.setColour (c.withAlpha ((juce::uint8)(active ? 0xf2 : 0x9e)));
    drawDashedStraightLine (g, {x, plot.getY(), x, plot.getBottom()}, dashes, 2, active ? 1.55f : 1.0f);

    // The diamond sits 36% of the way down the plot, and s is the distance from its centre to each
    // corner.
    const float y0 = plot.getY() + 0.36f * plot.getHeight(), s = E ? 8.0f : 5.8f;
    const float glow = 3.8f * s;
    g.setColour (c.withAlpha ((juce::uint8)(active ? 0x57 : 0x33)));
    g.fillEllipse (x - glow / 2.0f, y0 - glow / 2.0f, glow, glow);
    scratchPath.clear();
    scratchPath.startNewSubPath (x, y0 - s);
    scratchPath.lineTo (x + s, y0);
    scratchPath.lineTo (x, y0 + s);
    scratchPath.lineTo (x - s, y0);
    scratchPath.closeSubPath();
    g.setColour (c.withAlpha ((juce::uint8)(active ? 0xf5 : 0xc7)));
    g.fillPath (scratchPath);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x57));
    g.strokePath (scratchPath, juce::PathStrokeType (0.75f));

    const float pw = E ? 78.0f : 50.0f, ph = E ? 27.0f : 15.0f;
    // Moves just the plate to stay inside the plot; line and diamond keep the true x. With a plot
    // from 0 to 400 and a plate 78 wide, a marker at 20 gets its plate centred at 39 and one at
    // 390 at 361.
    const float cx = x < plot.getX() + pw / 2.0f ? plot.getX() + pw / 2.0f : juce::jmin (x, plot.getRight() - pw / 2.0f);
    const auto plate = juce::Rectangle<float> (pw, ph).withCentre ({cx, plot.getY() + (E ? 20.0f : 10.0f)});
    g.setColour (juce::Colour (0xc7020409));
    g.fillRoundedRectangle (plate, E ? 4.0f : 3.0f);
    g.setColour (c.withAlpha ((juce::uint8)(active ? 0xe0 : 0x94)));
    g.drawRoundedRectangle (plate, E ? 4.0f : 3.0f, 0.8f);

    const auto& materials = getActiveThemeMaterials();
    // The expanded plate is 27 high: 12 for the label and 15 for the value. The compact plate has
    // room for the value alone.
    if (E)
    {
        drawSmallText (g, label, plate.withHeight (12.0f), juce::Justification::centred, c.withAlpha (1.0f), 7.0f);
        drawSmallText (g, value, {plate.getX(), plate.getY() + 12.0f, 78.0f, 15.0f}, juce::Justification::centred,
                       valueTextColour (materials), 8.0f);
    }
    else
        drawSmallText (g, value, {plate.getX() + 2.0f, plate.getY(), 46.0f, 15.0f}, juce::Justification::centred,
                       valueTextColour (materials), 5.4f);
}

// Draws a vertical track for the trim with a knob on it, a bar for the band's gain reduction and a
// plate with the band's name.
void DynamicsVisualizer::drawBandHandle (juce::Graphics& g, juce::Rectangle<float> r, const char* name, float trimDb,
                                         float gainDb, juce::Colour c, DragTarget target)
{
    // A band squeezed below 16 pixels loses its whole handle, name plate included.
    if (r.getWidth() < 16.0f || r.getHeight() <= 0.0f)
        return;
    const bool E = isExpanded(), active = activeTarget == target;
    const float yTop = r.getY() + (E ? 18.0f : 10.0f), yBot = r.getBottom() - (E ? 22.0f : 13.0f);
    const float cx = r.getCentreX();
    g.setColour (c.withAlpha ((juce::uint8)(active ? 0x7a : 0x47)));
    drawStraightLine (g, {cx, yBot, cx, yTop}, active ? 1.25f : 0.8f);

    // -12 dB puts the knob at the bottom of the track, +12 dB at the top and 0 dB in the middle. A
    // trim outside that range stops at the end, while the text below still shows its real value.
    const float ty = yBot + (yTop - yBot) * (juce::jlimit (-12.0f, 12.0f, trimDb) + 12.0f) / 24.0f;
    // -9 dB gives half a bar and -18 dB a full one. A positive gain turns negative here and is
    // limited to zero, so boosts show no bar.
    const float reduction = juce::jlimit (0.0f, 1.0f, gainDb / -18.0f);
    if (reduction > 0.01f)
    {
        const float bw = E ? 5.0f : 3.0f, bx = cx + (E ? 12.0f : 7.0f);
        g.setColour (juce::Colour (kAmber).withAlpha (0.2f + 0.42f * reduction));
        // Hangs from the top of the track and grows downwards as the reduction deepens.
        g.fillRoundedRectangle (bx - bw / 2.0f, yTop, bw, reduction * (yBot - yTop), 2.0f);
    }

    const float h = E ? 5.4f : 4.0f, glow = 3.8f * h;
    g.setColour (c.withAlpha ((juce::uint8)(active ? 0x61 : 0x38)));
    g.fillEllipse (cx - glow / 2.0f, ty - glow / 2.0f, glow, glow);
    g.setColour (c.withAlpha (active ? 1.0f : 0.84f));
    g.fillEllipse (cx - h, ty - h, 2.0f * h, 2.0f * h);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x47));
    g.drawEllipse (cx - h, ty - h, 2.0f * h, 2.0f * h, 0.7f);

    const float pw = E ? 62.0f : 36.0f, ph = E ? 14.0f : 9.0f;
    const auto plate = juce::Rectangle<float> (pw, ph).withCentre ({cx, r.getBottom() - (E ? 8.0f : 5.0f)});
    g.setColour (juce::Colour (0x9e020409));
    g.fillRoundedRectangle (plate, E ? 3.0f : 2.0f);
    const auto text = E ? juce::String (name) + " " + juce::String (trimDb, 1) : juce::String (name);
    drawSmallText (g, text, {plate.getX() + 1.0f, plate.getY(), pw - 2.0f, ph}, juce::Justification::centred,
                   c.withAlpha ((juce::uint8)0xf2), E ? 7.0f : 5.0f);
}

// Draws the chip plate directly, or through bayLayer when layers are cached.
void DynamicsVisualizer::drawMultibandControlBay (juce::Graphics& g, juce::Rectangle<float> bay)
{
    const int bands = params.bandMode;
    if (!hasArea (bay) || (bands != 1 && bands != 2))
        return;
    const bool E = isExpanded();
    const auto& materials = getActiveThemeMaterials();
    const auto plate = E ? bay.reduced (11.0f, 4.0f) : bay.reduced (6.0f, 2.0f);
    // Tested again because the inset can use up a small bay: one 8 pixels high has nothing left in
    // the expanded view.
    if (!hasArea (plate))
        return;
    if (!cacheStaticLayers)
    {
        drawControlBayPlate (g, plate);
        return;
    }
    // The plate and chips change only with the values they show and the chip being dragged.
    const auto geometry = bandGeometry (bands);
    // The key has to cover the values that drawControlBayPlate and drawChip read. A new value
    // shown there but not added here would keep its old picture until something else in the key
    // changed.
    OrluneUI::LayerKey key;
    key.add ((float)getWidth()).add ((float)getHeight()).add ((std::uint32_t)viewMode).add ((std::uint32_t)bands);
    key.add ((std::uint32_t)activeTarget).add ((std::uint32_t)materials.shell.tone).add (plate);
    key.add (materials.display.screenRim).add (materials.display.label).add (params.upDownBalance).add (geometry.split);
    key.add (params.highCrossoverHz).add (params.lowTrimDb).add (params.midTrimDb).add (params.highTrimDb);
    // The extra pixel around the plate leaves room for the half of its outline that falls outside.
    bayLayer.draw (g, key, plate.expanded (1.0f), [&] (juce::Graphics& layer) { drawControlBayPlate (layer, plate); });
}

// The plate must be filled and stroked before the first chip, because drawChip rebuilds the same
// scratchPath.
void DynamicsVisualizer::drawControlBayPlate (juce::Graphics& g, juce::Rectangle<float> plate)
{
    const int bands = params.bandMode;
    const bool E = isExpanded();
    const auto& materials = getActiveThemeMaterials();
    makeChamferedRect (scratchPath, plate, E ? 7.0f : 4.0f);
    g.setColour (juce::Colour (0xe0020409));
    g.fillPath (scratchPath);
    g.setColour (isLight (materials) ? materials.display.screenRim.withAlpha ((juce::uint8)0xad)
                                     : juce::Colour (0xad1a2c3c));
    g.strokePath (scratchPath, juce::PathStrokeType (0.85f));

    const bool three = bands == 2;
    const auto lowColour = juce::Colour (kLowBand), midColour = juce::Colour (kMidBand),
               highColour = juce::Colour (kHighBand);
    // With two bands slot 2 stays empty and slot 4 holds HIGH instead of MID. The targets table in
    // drawChip follows the same numbering, so the two have to change together.
    drawChip (g, 0, "UP/DN", juce::String (juce::roundToInt (params.upDownBalance * 100.0f)) + "%",
              juce::Colour (0xffa66bff));
    drawChip (g, 1, three ? "LOW/MID" : "SPLIT", frequencyText (bandGeometry (bands).split, true), lowColour);
    if (three)
        drawChip (g, 2, "MID/HIGH", frequencyText (params.highCrossoverHz, true), highColour);
    drawChip (g, 3, "LOW", trimText (params.lowTrimDb), lowColour);
    if (three)
    {
        drawChip (g, 4, "MID", trimText (params.midTrimDb), midColour);
        drawChip (g, 5, "HIGH", trimText (params.highTrimDb), highColour);
    }
    else
        drawChip (g, 4, "HIGH", trimText (params.highTrimDb), highColour);
}

void DynamicsVisualizer::drawChip (juce::Graphics& g, int slot, const juce::String& label, const juce::String& value,
                                   juce::Colour c)
{
    const auto chip = chipGeometry().slot (slot);
    if (!hasArea (chip))
        return;
    const bool E = isExpanded();
    // Indexed by slot, from 0 to 5, to find which drag lights the chip up. Slot 4 depends on the
    // band mode, as in drawControlBayPlate.
    const DragTarget targets[] = {DragTarget::UpDownBalance, DragTarget::LowCrossover, DragTarget::HighCrossover,
                                  DragTarget::LowTrim,
                                  params.bandMode == 1 ? DragTarget::HighTrim : DragTarget::MidTrim,
                                  DragTarget::HighTrim};
    const bool active = activeTarget == targets[slot];
    makeChamferedRect (scratchPath, chip, E ? 5.0f : 3.0f);
    // A nearly opaque dark base goes under the coloured tint, so the chip's shade hardly depends
    // on what lies behind it.
    g.setColour (juce::Colour (active ? 0xf5020409 : 0xe6020409));
    g.fillPath (scratchPath);
    g.setColour (c.withAlpha ((juce::uint8)(active ? 0x4c : 0x2e)));
    g.fillPath (scratchPath);
    g.setColour (c.withAlpha ((juce::uint8)(active ? 0xe0 : 0x94)));
    g.strokePath (scratchPath, juce::PathStrokeType (active ? 1.15f : 0.8f));

    // The label takes its height first. In a chip no higher than that the value's box has no
    // height left, and drawSmallText skips it.
    const float lh = juce::jmin (chip.getHeight(), E ? 13.0f : 8.0f);
    drawSmallText (g, label, {chip.getX() + 2.0f, chip.getY(), chip.getWidth() - 4.0f, lh},
                   juce::Justification::centred, chipLabelColour (c), E ? 7.2f : 5.0f);
    drawSmallText (g, value, {chip.getX() + 2.0f, chip.getY() + lh, chip.getWidth() - 4.0f, chip.getHeight() - lh},
                   juce::Justification::centred, valueTextColour (getActiveThemeMaterials()).withAlpha ((juce::uint8)0xf5), E ? 8.2f : 5.5f);
}
} // namespace Zuzorudiv
