// How the dynamic EQ graph draws: grid and labels, spectra, the parameters' and the live
// curve with its halo, stems and nodes, the bypass veil and the chips.
#include "ui/fx/orluneeq/OrluneEQGraph.h"

#include "ui/fx/orluneeq/OrluneEQVisuals.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
using Visuals = OrluneEQVisuals;
using Scale = OrluneEQDisplay::GraphScale;
// Limit in pixels on a curve's y. The line's path and the halo both apply it, so a curve running
// far off the plot keeps bounded coordinates and the halo still starts on the line.
constexpr float kGraphCurveLimit = 2000.0f;
constexpr float kLabelScale = 0.86f;

// Joins the samples with straight segments. The shorter vector sets the count, so lists of unequal
// length are never read past their end, and empty ones give an empty path.
juce::Path graphPathThrough (const std::vector<float>& xs, const std::vector<float>& ys)
{
    juce::Path path;
    const size_t count = std::min (xs.size(), ys.size());
    // A Path stores a marker and two coordinates per point, hence three floats for each sample.
    path.preallocateSpace ((int)count * 3 + 3);
    for (size_t i = 0; i < count; ++i)
    {
        const float y = juce::jlimit (-kGraphCurveLimit, kGraphCurveLimit, ys[i]);
        if (i == 0)
            path.startNewSubPath (xs[i], y);
        else
            path.lineTo (xs[i], y);
    }
    return path;
}

// A spectrum of 128 dB bins from 20 Hz to 20 kHz on the spectrum scale; a bin that is not
// finite sits on the floor.
juce::Path graphSpectrumPath (const std::array<float, ORLUNE::DSP::OrluneEQSpectrumFrame::kBands>& bins,
                              const Scale& scale)
{
    juce::Path path;
    path.preallocateSpace ((int)bins.size() * 3 + 9);
    const auto& plot = scale.plot;
    const float span = scale.spectrumTopDb - scale.spectrumBottomDb;
    for (size_t i = 0; i < bins.size(); ++i)
    {
        // The bins are evenly spaced in log frequency: with 128 bins, bin 0 is 20 Hz, bin 64 about
        // 650 Hz and bin 127 20 kHz.
        const double f = 20.0 * std::pow (1000.0, (double)i / (double)(bins.size() - 1));
        // A NaN would pass through jlimit unchanged, since its comparisons are all false, and
        // would end up in the path. It has to be replaced before the clamp.
        const float v = std::isfinite (bins[i]) ? bins[i] : scale.spectrumBottomDb;
        // The top of the dB range maps to the plot's top edge and the bottom of the range to its
        // bottom edge. Bins beyond either end rest on that edge.
        const float y = plot.getY() + plot.getHeight() * juce::jlimit (0.0f, 1.0f, (scale.spectrumTopDb - v) / span);
        if (i == 0)
            path.startNewSubPath (scale.xOfFrequency (f), y);
        else
            path.lineTo (scale.xOfFrequency (f), y);
    }
    return path;
}

// Closes a copy of the line down to the plot's bottom edge, leaving the original free to be
// stroked. The corners come from the line's bounds, so it must run from left to right as one
// sub-path; otherwise the closing edges would cross it.
juce::Path graphAreaUnder (const juce::Path& line, const Scale& scale)
{
    auto area = line;
    const auto bounds = line.getBounds();
    area.lineTo (bounds.getRight(), scale.plot.getBottom());
    area.lineTo (bounds.getX(), scale.plot.getBottom());
    area.closeSubPath();
    return area;
}

// Each channel moved towards white: 255 - (255 - channel) x 0.645.
juce::Colour graphLightened (juce::Colour c)
{
    // A channel of 100 becomes 255 - 155 x 0.645, rounded to 155, while 255 stays 255. Alpha is
    // kept as it is.
    const auto lift = [] (juce::uint8 v) { return (juce::uint8)juce::roundToInt (255.0f - (255.0f - (float)v) * 0.645f); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

// A fill or stroke with a gradient along x: on the plot's canvas when there is one.
void graphFill (juce::Graphics& g, OrluneEQPlotCanvas* canvas, const juce::Path& path, juce::ColourGradient gradient)
{
    // The canvas takes the gradient itself. Without one the gradient stays behind as g's fill, so
    // whatever is drawn next on g has to set its own colour.
    if (canvas != nullptr)
        return canvas->fillPath (path, gradient);
    g.setGradientFill (std::move (gradient));
    g.fillPath (path);
}

void graphStroke (juce::Graphics& g, OrluneEQPlotCanvas* canvas, const juce::Path& path,
                  const juce::PathStrokeType& type, juce::ColourGradient gradient)
{
    if (canvas != nullptr)
        return canvas->strokePath (path, type, gradient);
    g.setGradientFill (std::move (gradient));
    g.strokePath (path, type);
}

// Scales the colour channels and leaves alpha alone: 200 at k = 0.7407 gives 148. The limit only
// matters for k above 1, where a channel would otherwise wrap round in its byte.
juce::Colour graphRgbScaled (juce::Colour c, float k)
{
    const auto scaled = [k] (juce::uint8 v) { return (juce::uint8)juce::jlimit (0, 255, juce::roundToInt ((float)v * k)); };
    return juce::Colour (scaled (c.getRed()), scaled (c.getGreen()), scaled (c.getBlue()), c.getAlpha());
}
} // namespace

void OrluneEQGraph::paintGrid (juce::Graphics& g, const Scale& scale) const
{
    const auto& plot = scale.plot;
    for (const double f : {20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0})
    {
        // The loop runs over these same literals, so comparing doubles exactly works here. The two
        // outer lines get the full grid colour, those between them 0.8 of its alpha.
        const bool edge = f == 20.0 || f == 20000.0;
        g.setColour (edge ? material.gridLine : Visuals::alphaScaled (material.gridLine, 0.8f));
        // Grid lines are filled rectangles one unit thick at rounded positions, so that at a scale
        // of 1 each covers one pixel column or row instead of blurring over two.
        g.fillRect ((float)juce::roundToInt (scale.xOfFrequency (f)), plot.getY(), 1.0f, plot.getHeight());
    }
    for (const double db : {12.0, 6.0, -6.0, -12.0, -18.0})
    {
        g.setColour (material.gridLineLevel);
        g.fillRect (plot.getX(), (float)juce::roundToInt (scale.yOfDb (db)), plot.getWidth(), 1.0f);
    }
    // 0 dB is left out of the level loop and drawn after it in its own colour, which puts it over
    // the vertical lines it crosses.
    g.setColour (material.zeroLevelLine);
    g.fillRect (plot.getX(), (float)juce::roundToInt (scale.yOfDb (0.0)), plot.getWidth(), 1.0f);
    g.setColour (material.gridLine);
    g.fillRect (plot.getX(), (float)juce::roundToInt (plot.getBottom()), plot.getWidth(), 1.0f);
}

void OrluneEQGraph::paintAxisLabels (juce::Graphics& g, const Scale& scale) const
{
    const auto& plot = scale.plot;
    const auto font = Visuals::font (compact ? 7.6f : 13.4f, Visuals::Weight::Medium);
    const auto colour = material.axisText;
    const auto text = [&] (const juce::String& s, float x, float width, float y, juce::Justification j)
    { Visuals::drawTextCapCentred (g, s, x, width, y, font, colour, j, kLabelScale); };

    // The dB column is right-aligned and ends a fixed gap left of the plot: 3 units in the compact
    // view, 9 in the full one. Its left edge follows from that gap and the column width.
    const float columnWidth = compact ? 14.0f : 22.0f;
    const float columnX = plot.getX() - (compact ? 3.0f : 9.0f) - columnWidth;
    text ("dB", columnX, columnWidth, plot.getY() + (compact ? 2.2f : 1.0f), juce::Justification::right);
    // juce::String writes the minus sign itself, so only positive levels need a prefix and 0 stays
    // bare.
    for (const int db : {12, 6, 0, -6, -12, -18, -24})
        text ((db > 0 ? "+" : "") + juce::String (db), columnX, columnWidth, scale.yOfDb ((double)db),
              juce::Justification::right);

    const float labelY = plot.getBottom() + (compact ? 8.0f : 12.0f);
    // 20 kHz is missing from this table because its label is not centred on its line:
    // placeEdgeLabels positions it together with "Hz".
    static constexpr std::pair<double, const char*> frequencies[] = {
        {20.0, "20"}, {50.0, "50"}, {100.0, "100"}, {200.0, "200"}, {500.0, "500"},
        {1000.0, "1k"}, {2000.0, "2k"}, {5000.0, "5k"}, {10000.0, "10k"}};
    for (const auto& [f, label] : frequencies)
        text (label, scale.xOfFrequency (f) - 20.0f, 40.0f, labelY, juce::Justification::centred);

    // The widths must be measured with the font the labels are drawn in, since the placement of
    // "20k" and the decision to show "Hz" rest on them.
    const auto edge = placeEdgeLabels (font.getStringWidthFloat ("10k"), font.getStringWidthFloat ("20k"),
                                       font.getStringWidthFloat ("Hz"));
    text ("20k", edge.left20k, edge.width20k, labelY, juce::Justification::left);
    if (edge.showsHz)
        text ("Hz", edge.leftHz, font.getStringWidthFloat ("Hz"), labelY, juce::Justification::left);
}

void OrluneEQGraph::paintSpectra (juce::Graphics& g, const Scale& scale, OrluneEQPlotCanvas* canvas)
{
    // Any one of these leaves both spectra out, so a stale frame is not shown as if it were
    // current and a bypassed EQ shows none.
    if (!analyzerEnabled || !spectrumAvailable || !spectrumFresh || bypassed)
        return;
    const auto& plot = scale.plot;
    const bool light = material.lightTheme != 0;

    const auto pre = graphSpectrumPath (spectrumFrame.inputDb, scale);
    {
        // The pre spectrum's field lies straight on the static layer: both come from one
        // cached image of the plot, shown through the field's outline.
        const juce::Graphics::ScopedSaveState state (g);
        // The clip lasts until the end of this block. Without the saved state the spectrum lines
        // drawn below would be cut to this area too.
        g.reduceClipRegion (graphAreaUnder (pre, scale));
        // The same cache also serves the plain static layer. The two extra entries give this image
        // a key of its own and renew it when the fill colour changes.
        auto key = staticLayerKey();
        key.add ((std::uint32_t)2).add (material.spectrumPreFill);
        staticLayer.draw (
            g, key, plot,
            [this, &plot] (juce::Graphics& layer)
            {
                // The image holds the background as well as the field. Where the outline's soft
                // edge mixes it with the static layer underneath, the background mixes with itself
                // and only the field fades.
                paintStaticLayer (layer);
                // The fill keeps its full colour down to 35 % of the plot's height, then fades to
                // a quarter of its alpha at the bottom edge.
                layer.setGradientFill (juce::ColourGradient (
                    material.spectrumPreFill, 0.0f, plot.getY() + 0.35f * plot.getHeight(),
                    Visuals::alphaScaled (material.spectrumPreFill, 0.25f), 0.0f, plot.getBottom(), false));
                layer.fillRect (plot);
            },
            material.graphBackground.isOpaque());
    }
    g.setColour (material.spectrumPreLine);
    g.strokePath (pre, juce::PathStrokeType (compact ? 0.6f : 0.9f, juce::PathStrokeType::mitered,
                                             juce::PathStrokeType::butt));

    const auto post = graphSpectrumPath (spectrumFrame.outputDb, scale);
    const auto field = [&] (float alpha)
    { return makePostFieldGradient (plot.getX(), plot.getRight(), plot.getCentreY(), alpha); };
    graphFill (g, canvas, graphAreaUnder (post, scale), field (light ? 0.08f : (compact ? 0.12f : 0.16f)));
    const auto round = [] (float width)
    { return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded); };
    // The full view lays two wider, fainter strokes under the line as a glow. They go from widest
    // to narrowest so that the solid line ends up on top.
    if (!compact)
    {
        graphStroke (g, canvas, post, round (4.4f), field (light ? 0.07f : 0.12f));
        graphStroke (g, canvas, post, round (1.8f), field (0.4f));
    }
    graphStroke (g, canvas, post, round (compact ? 0.8f : 1.0f), field (1.0f));
    if (!compact)
    {
        g.setColour (material.spectrumPostHighlight);
        g.strokePath (post, round (0.35f));
    }
}

void OrluneEQGraph::renderHalo (const Scale& scale, float pixelScale)
{
    glowImageStale = false;
    glowImageScale = pixelScale;
    const size_t count = std::min ({curveX.size(), liveCurveY.size(), bandInfluence.size(), pointTint.size()});
    // Interpolating between samples needs at least two of them. Dropping the image and its pieces
    // leaves paintCurves no old halo to draw.
    if (count < 2)
    {
        glowImage = {};
        glowPieces.clear();
        return;
    }
    ++haloRenders;
    const auto& plot = scale.plot;
    const int width = std::max (juce::roundToInt (plot.getWidth() * pixelScale), 1);
    const int height = std::max (juce::roundToInt (plot.getHeight() * pixelScale), 1);
    // An image of the right size is reused, and only the areas of the old pieces are cleared. A
    // piece's own bounds start at 0, so its origin is added to find its place in the image.
    if (!glowImage.isValid() || glowImage.getWidth() != width || glowImage.getHeight() != height)
        glowImage = juce::Image (juce::Image::ARGB, width, height, true);
    else
        for (const auto& piece : glowPieces) // the last render wrote nothing outside its pieces
            glowImage.clear (piece.image.getBounds() + piece.origin);
    // Has to come after the clearing above, which reads the old pieces. Their prepared copies go
    // with them, since they show the previous curve.
    glowPieces.clear();

    // The fade length in image rows: 38 points in the compact view at 2 pixels per point make 76
    // rows.
    const float falloff = (compact ? 38.0f : 70.0f) * pixelScale;
    const float strength = material.lightTheme != 0 ? 0.1f : (compact ? 0.17f : 0.24f);
    const float firstX = curveX.front(), spanX = curveX.back() - curveX.front();
    constexpr int stripWidth = 64;
    // One row range per strip of 64 columns, rounded up: 130 columns need 3 strips, the last only
    // 2 wide. Narrow strips let the lit area follow the curve instead of spanning its full height
    // everywhere.
    std::vector<juce::Range<int>> litRows ((size_t)((width + stripWidth - 1) / stripWidth));

    // Per column: where the curve crosses it (in rows), how strongly the bands act there and
    // their colour; a column no band acts on keeps influence 0 and stays clear.
    haloColumns.assign (5 * (size_t)width, 0.0f);
    // The five values share one block, each a run of `width` floats: with 100 columns the
    // influences start at 100 and the reds at 200.
    float* const columnY = haloColumns.data();
    float* const columnInfluence = columnY + width;
    float* const columnRed = columnInfluence + width;
    float* const columnGreen = columnRed + width;
    float* const columnBlue = columnGreen + width;
    for (int column = 0; column < width; ++column)
    {
        // Takes the centre of the pixel column, converted back to the points curveX is measured
        // in.
        const float x = plot.getX() + ((float)column + 0.5f) / pixelScale;
        // The fractional sample index, found by proportion, which relies on curveX being evenly
        // spaced. With 301 samples over 300 points, a column 75.25 points in lies a quarter of the
        // way from sample 75 to 76.
        const float position = spanX > 0.0f ? juce::jlimit (0.0f, (float)(count - 1),
                                                            (x - firstX) / spanX * (float)(count - 1))
                                            : 0.0f;
        const auto i0 = (size_t)position;
        const auto i1 = std::min (i0 + 1, count - 1);
        const float t = position - (float)i0;
        // Colours are weighted by influence as well as by distance. With t = 0.25 and influences
        // of 0.8 and 0.4 the weights are 0.6 and 0.1, so a sample that no band acts on adds none
        // of its colour.
        const float w0 = (1.0f - t) * bandInfluence[i0], w1 = t * bandInfluence[i1];
        const float influence = w0 + w1;
        // Also keeps `channel` below from dividing by zero.
        if (influence <= 0.001f)
            continue;
        const auto channel = [&] (juce::uint8 a, juce::uint8 b) { return ((float)a * w0 + (float)b * w1) / influence; };
        const auto c0 = pointTint[i0], c1 = pointTint[i1];
        const float curveY = ((1.0f - t) * liveCurveY[i0] + t * liveCurveY[i1]);
        const float yc = (juce::jlimit (-kGraphCurveLimit, kGraphCurveLimit, curveY) - plot.getY()) * pixelScale;
        // The rows this column can light, with the end excluded: a curve at row 100.4 with a
        // falloff of 76 gives 100 to 177. If the curve lies below the image, the range is empty
        // and the column is skipped.
        const int first = std::max ((int)std::floor (yc), 0);
        const int last = std::min ((int)std::ceil (yc + falloff), height);
        if (first >= last)
            continue;
        auto& lit = litRows[(size_t)(column / stripWidth)];
        // The first range replaces the empty one rather than joining it, because a union with (0,
        // 0) would stretch the strip up to row 0.
        lit = lit.isEmpty() ? juce::Range<int> (first, last) : lit.getUnionWith ({first, last});
        columnY[column] = yc;
        columnInfluence[column] = influence * strength;
        columnRed[column] = channel (c0.getRed(), c1.getRed());
        columnGreen[column] = channel (c0.getGreen(), c1.getGreen());
        columnBlue[column] = channel (c0.getBlue(), c1.getBlue());
    }

    // Row by row through each lit strip: a pixel is covered by the part of it below the
    // curve, and fades out linearly over `falloff` rows; outside that its alpha is 0.
    // Each pixel is written as one native ARGB word, alpha in the top byte.
    jassert (juce::PixelARGB (1, 2, 3, 4).getNativeARGB() == 0x01020304u);
    juce::Image::BitmapData pixels (glowImage, juce::Image::BitmapData::writeOnly);
    for (size_t strip = 0; strip < litRows.size(); ++strip)
    {
        const auto rows = litRows[strip];
        const int left = (int)strip * stripWidth, right = std::min (left + stripWidth, width);
        for (int row = rows.getStart(); row < rows.getEnd(); ++row)
        {
            auto* const line = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (row));
            const float top = (float)row;
            for (int column = left; column < right; ++column)
            {
                const float yc = columnY[column];
                // With the curve at row 100.4, row 99 gets 0, row 100 gets 0.6 and row 101 gets 1,
                // which smooths the halo's upper edge.
                const float coverage = std::min (std::max (top + 1.0f - yc, 0.0f), 1.0f);
                // (clamping 1 - d rather than d keeps the loop vectorisable)
                const float fade = std::min (std::max (1.0f - (top + 0.5f - yc) / falloff, 0.0f), 1.0f);
                const float alpha = fade * columnInfluence[column] * coverage;
                // The image stores colours multiplied by their alpha, so each channel is scaled by
                // it: at alpha 0.2 a red of 200 is written as 40 beside an alpha byte of 51. No
                // level exceeds 255, so none spills into the neighbouring byte.
                const auto level = [alpha] (float full) { return (juce::uint32)(int)(full * alpha + 0.5f); };
                line[column] = (level (255.0f) << 24) | (level (columnRed[column]) << 16) |
                               (level (columnGreen[column]) << 8) | level (columnBlue[column]);
            }
        }
    }
    for (size_t strip = 0; strip < litRows.size(); ++strip)
        if (const auto rows = litRows[strip]; !rows.isEmpty())
        {
            const juce::Rectangle<int> area ((int)strip * stripWidth, rows.getStart(),
                                             std::min (stripWidth, width - (int)strip * stripWidth), rows.getLength());
            // A clipped image refers to glowImage's pixels instead of copying them. The new piece
            // starts unprepared, with no draws counted.
            glowPieces.push_back ({glowImage.getClippedImage (area), area.getPosition(), {}, 0});
        }
}

void OrluneEQGraph::buildCurveOutlines (const Scale& scale, float pixelScale)
{
    auto& outlines = curveOutlines;
    // Set before the early return below, so that a graph without a live curve does not rebuild its
    // outlines at every paint.
    outlines.valid = true;
    outlines.pixelScale = pixelScale;
    outlines.parameterDashes.clear();
    if (parameterResponseValid && !curveX.empty())
    {
        const float dashes[] = {compact ? 2.4f : 3.6f, compact ? 2.0f : 3.0f};
        juce::PathStrokeType (compact ? 0.8f : 1.1f)
            .createDashedStroke (outlines.parameterDashes, graphPathThrough (curveX, parameterCurveY), dashes, 2);
    }
    // Cleared before the check that may return, so that neither a lost live response nor a band
    // switched off leaves its old outline behind.
    for (auto& stroke : outlines.liveStrokes)
        stroke.clear();
    for (auto& stem : outlines.stems)
        stem.clear();
    if (!liveResponseValid || curveX.empty())
        return;

    const float w = compact ? 1.35f : 2.0f;
    const auto live = graphPathThrough (curveX, liveCurveY);
    // From wide to narrow, in the order paintCurves fills them: 8.4, 4.4 and 2 in the full view.
    const float widths[] = {4.2f * w, 2.2f * w, w};
    for (size_t i = 0; i < outlines.liveStrokes.size(); ++i)
        juce::PathStrokeType (widths[i], juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (outlines.liveStrokes[i], live, {}, pixelScale);

    const auto& plot = scale.plot;
    const float dashes[] = {compact ? 1.3f : 1.8f, compact ? 1.5f : 2.2f};
    const juce::PathStrokeType stem (compact ? 0.9f : 1.2f);
    for (int b = 0; b < 6; ++b)
    {
        if (!liveResponse.bands[(size_t)b].on)
            continue;
        // Moves the stem to the middle of a whole unit, 123.7 to 123.5, so it stays crisp and does
        // not shimmer between columns as the node moves.
        const float x = std::floor (nodePosition (b).x) + 0.5f;
        juce::Path line;
        line.startNewSubPath (x, plot.getY());
        line.lineTo (x, plot.getBottom());
        stem.createDashedStroke (outlines.stems[(size_t)b], line, dashes, 2);
    }
}

void OrluneEQGraph::paintCurves (juce::Graphics& g, const Scale& scale, OrluneEQPlotCanvas* canvas)
{
    // Only the halo uses the limited scale, which bounds the size of its image. The outlines take
    // the window's real factor.
    const float pixelScale = juce::jlimit (1.0f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (!curveOutlines.valid || curveOutlines.pixelScale != g.getInternalContext().getPhysicalPixelScaleFactor())
        buildCurveOutlines (scale, g.getInternalContext().getPhysicalPixelScaleFactor());
    // Drawn ahead of the live response check, so the parameters' curve shows even when there is no
    // live one, and lies under it when there is.
    if (!curveOutlines.parameterDashes.isEmpty())
    {
        g.setColour (bypassed ? Visuals::alphaScaled (material.parameterCurve, 0.6f) : material.parameterCurve);
        g.fillPath (curveOutlines.parameterDashes);
    }
    if (!liveResponseValid || curveX.empty())
        return;

    if (glowImageStale || !glowImage.isValid() || std::abs (pixelScale - glowImageScale) > 0.01f)
        renderHalo (scale, pixelScale);
    // The halo at the dashed curve's opacity (dimmed while bypassed).
    const float haloOpacity = bypassed ? 0.6f : 1.0f;
    g.setOpacity (haloOpacity);
    for (auto& piece : glowPieces)
    {
        // Turns image pixels back into points: at 2 pixels per point, a piece with origin (128,
        // 40) lands 64 right of and 20 below the plot's corner.
        const auto placed = juce::AffineTransform::scale (1.0f / glowImageScale)
                                .translated (scale.plot.getX() + (float)piece.origin.x / glowImageScale,
                                             scale.plot.getY() + (float)piece.origin.y / glowImageScale);
        if (canvas != nullptr)
        {
            // Preparing costs about one draw: worth it from the second draw of a render on.
            if (piece.prepared.width == 0 && piece.canvasDraws++ > 0)
                piece.prepared = OrluneEQPlotCanvas::prepare (piece.image);
            // The canvas is handed the opacity as a byte, 153 while bypassed; the direct drawing
            // below takes it from g.setOpacity.
            canvas->drawImage (piece.image, placed, juce::Colours::black.withAlpha (haloOpacity).getAlpha(),
                               piece.prepared.width > 0 ? &piece.prepared : nullptr);
        }
        else
            g.drawImageTransformed (piece.image, placed);
    }

    const float tint = material.lightTheme != 0 ? 0.85f : (compact ? 0.42f : 0.8f);
    const auto& strokes = curveOutlines.liveStrokes;
    graphFill (g, canvas, strokes[0], makeTintGradient (1.0f, bypassed ? 0.1f : 0.16f, false));
    graphFill (g, canvas, strokes[1], makeTintGradient (1.0f, bypassed ? 0.18f : 0.32f, false));
    graphFill (g, canvas, strokes[2], makeTintGradient (tint, bypassed ? 0.55f : 1.0f, true));
}

void OrluneEQGraph::paintNodes (juce::Graphics& g) const
{
    // Uses the stems that buildCurveOutlines made, so paintCurves has to run first. All stems are
    // filled before any node, which keeps one band's stem from crossing another band's node.
    for (int b = 0; b < 6; ++b)
        if (liveResponse.bands[(size_t)b].on)
        {
            g.setColour (Visuals::alphaScaled (material.bandColours[b], bypassed ? 0.425f : 0.85f));
            g.fillPath (curveOutlines.stems[(size_t)b]);
        }

    const float radius = compact ? 3.4f : 6.2f;
    const auto disc = [&g] (juce::Point<float> c, float r) { g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r); };
    for (int b = 0; b < 6; ++b)
    {
        if (!liveResponse.bands[(size_t)b].on)
            continue;
        const bool selected = b == selectedBand;
        auto colour = material.bandColours[b];
        if (bypassed)
            colour = Visuals::alphaScaled (colour, 0.55f);
        const auto node = nodePosition (b);
        // Each node is built from the back forwards: a soft ring, a shadow shifted down, a darker
        // rim, the lit core and a small highlight.
        g.setColour (Visuals::alphaScaled (colour, selected ? 0.3f : 0.18f));
        disc (node, 1.75f * radius);
        g.setColour (material.nodeShadow);
        disc (node.translated (0.0f, 0.8f), radius + 1.0f);
        g.setColour (selected ? graphRgbScaled (colour, 0.8f).withRotatedHue (-0.03f) : graphRgbScaled (colour, 0.7407f));
        disc (node, radius);
        // A selected node has the smaller core, so more of its rim shows: at a radius of 6.2 the
        // core is about 4.1 instead of 4.6.
        const float core = (selected ? 0.66f : 0.74f) * radius;
        g.setGradientFill (juce::ColourGradient (graphLightened (colour), node.x - 0.4f * core, node.y - 0.6f * core,
                                                 colour, node.x + 0.4f * core, node.y + core, true));
        disc (node, core);
        g.setColour (Visuals::alphaScaled (material.nodeHighlight, 0.55f));
        g.fillEllipse (node.x - 0.45f * core, node.y - 0.65f * core, 0.7f * core, 0.55f * core);
    }
}

void OrluneEQGraph::paintChip (juce::Graphics& g, const juce::String& text, juce::Colour colour, bool right) const
{
    const auto scale = Scale::forView (compact, getWidth());
    const auto font = Visuals::font (compact ? 7.0f : 11.5f, Visuals::Weight::SemiBold, 0.08f);
    const float height = compact ? 10.0f : 16.0f;
    const float width = font.getStringWidthFloat (text) + (compact ? 8.0f : 14.0f);
    const float inset = compact ? 4.0f : 7.0f;
    // Both chips keep the same inset from their side of the plot. The right one is placed by its
    // right edge, so longer text grows to the left.
    const float x = right ? scale.plot.getRight() - inset - width : scale.plot.getX() + inset;
    const juce::Rectangle<float> chip (x, scale.plot.getY() + inset, width, height);
    g.setColour (Visuals::alphaScaled (material.graphBackground, 0.85f));
    g.fillRoundedRectangle (chip, height * 0.5f);
    g.setColour (Visuals::alphaScaled (colour, 0.75f));
    // The outline is pulled in by one unit and its corner radius shrinks by the same amount, so it
    // runs parallel to the chip's edge.
    g.drawRoundedRectangle (chip.reduced (1.0f), height * 0.5f - 1.0f, 1.0f);
    Visuals::drawTextCapCentred (g, text, chip.getX(), chip.getWidth(), chip.getCentreY(), font, colour,
                                 juce::Justification::centred, kLabelScale);
}

void OrluneEQGraph::paintStaticLayer (juce::Graphics& g) const
{
    const auto scale = Scale::forView (compact, getWidth());
    const auto& plot = scale.plot;
    g.fillAll (material.graphBackground);
    g.setGradientFill (juce::ColourGradient (material.plotGradientTop, 0.0f, plot.getY(), material.plotGradientBottom,
                                             0.0f, plot.getBottom(), false));
    g.fillRect (plot);
    paintGrid (g, scale);
    paintAxisLabels (g, scale);
}

// Has to cover whatever paintStaticLayer reads: the view, the bounds and seven colours. A colour
// newly used there must be added here, or the cached image would stay as it was when that colour
// changes.
OrluneUI::LayerKey OrluneEQGraph::staticLayerKey() const
{
    OrluneUI::LayerKey key;
    key.add ((std::uint32_t)(compact ? 1 : 0)).add (getLocalBounds().toFloat());
    for (const auto colour : {material.graphBackground, material.plotGradientTop, material.plotGradientBottom,
                              material.gridLine, material.gridLineLevel, material.zeroLevelLine, material.axisText})
        key.add (colour);
    return key;
}

void OrluneEQGraph::paint (juce::Graphics& g)
{
    // Comes first because the halo, the outlines and the nodes are drawn from what the rebuild
    // produces.
    if (curvesDirty)
        rebuildCurves();
    const auto scale = Scale::forView (compact, getWidth());
    const auto& plot = scale.plot;

    // The plot goes through its canvas where the window's pixels allow: drawn there over a
    // copy of the static layer and copied to g in one piece.
    const bool opaque = material.graphBackground.isOpaque();
    const auto paintStatic = [this, opaque] (juce::Graphics& target)
    {
        staticLayer.draw (
            target, staticLayerKey(), getLocalBounds().toFloat(),
            [this] (juce::Graphics& layer) { paintStaticLayer (layer); }, opaque);
    };
    const auto paintPlot = [this, &scale] (juce::Graphics& target, OrluneEQPlotCanvas* canvas)
    {
        paintSpectra (target, scale, canvas);
        paintCurves (target, scale, canvas);
    };
    // The stems, nodes and veil go straight to g: their round gradients land on the
    // window's own pixel grid.
    const auto paintOverPlot = [this, &plot] (juce::Graphics& target)
    {
        const juce::Graphics::ScopedSaveState clip (target);
        target.reduceClipRegion (plot.toNearestInt());
        // The stems and nodes come from the live response, so without one only the veil can be
        // drawn here.
        if (liveResponseValid && !curveX.empty())
            paintNodes (target);
        if (bypassed)
        {
            target.setColour (material.bypassVeil);
            target.fillRect (plot);
        }
    };
    // The canvas is used only over an opaque background; when that is missing or begin refuses,
    // the branch below draws the same layers straight to g.
    if (opaque && plotCanvas.begin (g, plot))
    {
        {
            const juce::Graphics::ScopedSaveState state (g);
            // The plot is left out here because finish fills it from the canvas. The saved state
            // lifts the exclusion again before that copy.
            g.excludeClipRegion (plot.toNearestInt());
            paintStatic (g);
        }
        paintStatic (plotCanvas.graphics());
        paintPlot (plotCanvas.graphics(), &plotCanvas);
        // Must come before paintOverPlot, since the copied plot would cover the stems, nodes and
        // veil.
        plotCanvas.finish (g);
    }
    else
    {
        paintStatic (g);
        const juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (plot.toNearestInt());
        paintPlot (g, nullptr);
    }
    paintOverPlot (g);
    // The chips are drawn last, outside the plot's clip and over the veil, so the veil does not
    // dim their text.
    if (const auto text = rightChipText(); text.isNotEmpty())
        paintChip (g, text, bypassed ? material.bypassChip : material.idleChip, true);
    if (const auto text = leftChipText(); text.isNotEmpty())
        paintChip (g, text, material.segmentText, false);
}
} // namespace Zuzorudiv
