// Painting: in MSEG mode the time grid, step cells, curve, playhead, highlights, points,
// badge, selection frame and rubber band; in DAHDSR mode the fitted curve over an eighth grid.
// The curve is never rebuilt here: paint fills and strokes the cached envelopePath and builds
// only the short highlight paths of selected and hovered segments.

#include "ui/envelopes/GraphicalEnvelopeDisplay.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using OrluneUI::whiteWithAlpha;
using OrluneUI::withAlphaByte;
using Shape = GraphicalEnvelopeDisplay::EnvelopeSegment::Shape;

// Upper bounds on the lines one grid pass may draw. Spacing that is tiny against the view would
// otherwise ask for thousands of one-pixel fills per paint. The minor cap also limits the sync
// divisions and the step boundaries.
constexpr int kMaxMinorLines = 512;
constexpr int kMaxMajorLines = 256;

// Each channel moved the fraction f of the way to white; alpha kept.
juce::Colour lighter (juce::Colour colour, float f)
{
    // Shrinks the distance to 255 by f, so any f from 0 to 1 stays within a byte. With f = 0.31, a
    // channel of 100 becomes 255 - 155 * 0.69 = 148.
    const auto channel = [f] (juce::uint8 c) { return (juce::uint8)juce::roundToInt (255.0f - (255.0f - (float)c) * (1.0f - f)); };
    return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()), colour.getAlpha());
}

// Multiplies the three colour channels and keeps alpha. The factor must not exceed 1, since the
// cast to a byte does not clamp; with 1 / 1.2 a channel of 120 becomes 100.
juce::Colour scaledChannels (juce::Colour colour, float factor)
{
    const auto channel = [factor] (juce::uint8 c) { return (juce::uint8)juce::roundToInt ((float)c * factor); };
    return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()), colour.getAlpha());
}

juce::String bullet()
{
    // The bytes are UTF-8, so they go through fromUTF8; the plain char constructor of juce::String
    // expects ASCII.
    return juce::String::fromUTF8 ("\xe2\x80\xa2");
}

// Rounds x to a whole pixel so that a grid line fills one column and is not smeared over two.
void verticalLine (juce::Graphics& g, float x, int height)
{
    g.fillRect (juce::roundToInt (x), 0, 1, height);
}

// A 32-bit FNV-1a hash of a path's elements, to tell a changed curve from the cached one.
std::uint32_t hashOf (const juce::Path& path)
{
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash] (float value)
    {
        std::uint32_t bits = 0;
        // Copies the bit pattern, so even the smallest change of a coordinate alters the hash.
        // Converting the value to an integer would drop the fraction.
        std::memcpy (&bits, &value, sizeof (bits));
        hash = (hash ^ bits) * 16777619u;
    };
    juce::Path::Iterator it (path);
    while (it.next())
    {
        // The element type goes in as well, so a move and a line to the same coordinates hash
        // differently.
        hash = (hash ^ (std::uint32_t)it.elementType) * 16777619u;
        for (const auto value : {it.x1, it.y1, it.x2, it.y2, it.x3, it.y3})
            mix (value);
    }
    return hash;
}
} // namespace

// Colours and plot measures worked out once at the start of a paint and handed by reference to the
// helpers, so all layers of one paint agree.
struct GraphicalEnvelopeDisplay::Palette
{
    juce::Colour background, curve, highlight, gridMajor, gridMinor;
    float plotBottom = 0.0f; // h - 2
    float plotHeight = 0.0f; // max(h - 12, 0)
};

// Refreshes the materials member from the look and feel, which is why it is not const. Under a
// look and feel of another class, materials keeps its last value and the colours below are still
// built from it.
GraphicalEnvelopeDisplay::Palette GraphicalEnvelopeDisplay::makePalette()
{
    if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel()))
        materials = themed->materials;

    // A non-zero mode in either display material selects the screen colours, but the colours
    // themselves come from materials.display in both cases. The grid colours do not depend on this
    // choice.
    const bool screen = materials.display.mode != 0 || materials.displayAlt.mode != 0;
    Palette palette;
    palette.background = screen ? materials.display.screenTintBottom : scaledChannels (materials.shell.background, 1.0f / 1.2f);
    palette.curve = screen ? materials.display.trace : getLookAndFeel().findColour (juce::Slider::thumbColourId);
    palette.highlight = screen ? materials.display.secondTrace : lighter (palette.curve, 0.31f);
    palette.gridMajor = withAlphaByte (materials.display.gridMajor, 0x29);
    palette.gridMinor = withAlphaByte (materials.display.gridMinor, 0x14);
    palette.plotBottom = (float)(getHeight() - 2);
    // Clamped at zero so that a component under 12 pixels high does not give the step lanes a
    // negative height.
    palette.plotHeight = (float)std::max (getHeight() - 12, 0);
    return palette;
}

// ---- Texts ----------------------------------------------------------------------------------------

juce::String GraphicalEnvelopeDisplay::stepValueText (double level)
{
    // Maps level 0..1 to -24..+24 with 0.5 as zero: 0.75 gives +12 and 0.25 gives -12. Zero is
    // shown as +0, and negative numbers bring their own sign.
    const auto value = juce::roundToInt ((level - 0.5) * 48.0);
    return (value >= 0 ? "+" : "") + juce::String (value);
}

juce::String GraphicalEnvelopeDisplay::stepTooltipText (int segmentIndex) const
{
    // The segment index is also used to read the point where the step starts, so it is checked
    // against both arrays. Index 2 of 8 segments at level 0.75 gives "S3/8  +12"; a bad index
    // gives an empty string.
    if (!juce::isPositiveAndBelow (segmentIndex, (int)segments.size()) || (size_t)segmentIndex >= points.size())
        return {};
    return "S" + juce::String (segmentIndex + 1) + "/" + juce::String ((int)segments.size()) + "  " +
           stepValueText (points[(size_t)segmentIndex].level);
}

juce::String GraphicalEnvelopeDisplay::statusBadgeText() const
{
    if (!interactive)
        return "DAHDSR";
    if (syncMode == 1)
    {
        // In sync mode 1 either a Step segment or the enabled step grid is enough for the step
        // wording, the same test paint uses for its step view.
        if (!hasStepSegment() && !stepGridEnabled)
            return "LFO MSEG";
        auto text = "LFO Step " + bullet() + (stepVisualStyle == 1 ? " Sequencer" : " Classic");
        // A positive grid count wins over the number of segments, and a count of zero leaves the
        // steps part out of the text.
        const auto count = stepGridSteps > 0 ? stepGridSteps : (int)segments.size();
        if (count > 0)
            text << " " << bullet() << " " << count << " steps";
        return text;
    }
    // The second branch is wrapped in juce::String because both sides of the conditional need a
    // common type.
    return points.size() <= 3 ? "Env MSEG " + bullet() + " anchored" : juce::String ("Env MSEG");
}

// ---- Paint ----------------------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::paint (juce::Graphics& g)
{
    // Must come first: it updates materials, and each helper below draws with the palette it
    // returns.
    const auto palette = makePalette();
    g.fillAll (palette.background);

    if (msegMode == 0)
    {
        paintDahdsr (g, palette);
        return;
    }

    // Step view needs sync mode 1 together with the step grid or at least one Step segment. The
    // fill under the curve is dropped only when the grid is on with one or more steps; a step view
    // that comes from Step segments alone keeps it.
    const bool stepView = syncMode == 1 && (stepGridEnabled || hasStepSegment());
    const bool fillCurve = !(stepView && stepGridEnabled && stepGridSteps >= 1);

    paintMsegGrid (g, palette, stepView);
    // paintStepCells reads points[i + 1] for segment i without checking, so this test that there
    // is exactly one more point than segments is what keeps it in bounds.
    if (stepView && interactive && points.size() >= 2 && segments.size() == points.size() - 1)
        paintStepCells (g, palette);

    // A negative snapGuideTime means there is no guide. The guide is a white column with a fainter
    // highlight column on each side, and it lies beneath the curve because it is drawn first.
    if (interactive && pointDragMoved && snapGuideTime >= 0.0)
    {
        const auto x = juce::roundToInt (mapPointToXY (snapGuideTime, 0.0).x);
        if (x >= 0 && x < getWidth())
        {
            g.setColour (whiteWithAlpha (0xE6));
            g.fillRect (x, 0, 1, getHeight());
            g.setColour (withAlphaByte (palette.highlight, 0x66));
            g.fillRect (x - 1, 0, 1, getHeight());
            g.fillRect (x + 1, 0, 1, getHeight());
        }
    }

    // The order from here is the stacking order: curve, playhead, segment highlights, points, then
    // the badge and selection overlays on top.
    paintCurve (g, palette, stepView, fillCurve);
    paintPlayhead (g, palette);

    if (interactive)
    {
        g.setColour (withAlphaByte (palette.curve, 0xB2));
        for (int k = 0; k < selectedSegments.size(); ++k)
        {
            juce::Path highlight;
            buildSegmentVisualPath (selectedSegments[k], highlight);
            g.strokePath (highlight, juce::PathStrokeType (3.0f));
        }
        // Drawn after the selection strokes and narrower, 2 pixels against 3, so a segment that is
        // both selected and hovered shows both.
        if (hoverSegmentIndex >= 0)
        {
            juce::Path hovered;
            buildSegmentVisualPath (hoverSegmentIndex, hovered);
            g.setColour (withAlphaByte (palette.highlight, 0xE6));
            g.strokePath (hovered, juce::PathStrokeType (2.0f));
        }
        paintPoints (g, palette, stepView);
    }
    paintOverlays (g, palette);
}

void GraphicalEnvelopeDisplay::paintMsegGrid (juce::Graphics& g, const Palette& palette, bool stepView) const
{
    const int w = getWidth(), h = getHeight();
    const double viewStart = viewStartTime();
    // The visible time range follows from the zoom: 400 pixels at 0.005 seconds each span 2
    // seconds. Lines later than this are not drawn by timeLines.
    const double viewEnd = viewStart + (double)std::max (w, 1) * secondsPerPixel;

    g.setColour (palette.gridMinor);
    for (int i = 0; i <= 8; ++i)
        g.fillRect (0, juce::roundToInt (mapPointToXY (0.0, i / 8.0).y), w, 1);

    // Lines every `step` seconds across the view, at most `cap` of them.
    const auto timeLines = [&] (double step, juce::Colour colour, int cap)
    {
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // steps; the division below needs a positive step.
        if (!(step > 0.0))
            return;
        g.setColour (colour);
        // The first multiple of step at or after the view start: a start of 0.3 with a step of
        // 0.25 gives ceil(1.2) * 0.25 = 0.5. Lines thus stay fixed in time while the view scrolls.
        const double first = std::ceil (viewStart / step) * step;
        for (int n = 0; n < cap; ++n)
        {
            // Computed from n each time and not by repeated addition, so rounding errors do not
            // build up across hundreds of lines.
            const double time = first + n * step;
            if (time > viewEnd)
                break;
            verticalLine (g, mapPointToXY (time, 0.0).x, h);
        }
    };

    double length = lastPointTime();
    if (syncMode == 1)
    {
        // An envelope without length would put every division at time 0, so the grid is spread
        // over one second instead.
        if (length <= 1.0e-6)
            length = 1.0;
        const int divisions = syncGridDivisions;
        if (divisions > 1)
        {
            g.setColour (withAlphaByte (palette.gridMajor, stepView ? 0x66 : 0x47));
            // Only the inner boundaries are drawn: 4 divisions of a 1 second envelope give lines
            // at 0.25, 0.5 and 0.75. The cap counts divisions from the start of the envelope,
            // visible or not.
            for (int i = 1; i < divisions && i <= kMaxMinorLines; ++i)
            {
                const auto x = mapPointToXY (i * length / divisions, 0.0).x;
                if (x >= 0.0f && x <= (float)w)
                    verticalLine (g, x, h);
            }
        }
    }
    else if (interactive && tempoSyncEnabled && hostBpm > 0.0)
    {
        // Snap lines go first so that the stronger beat lines cover them where they coincide. At
        // 120 BPM with snapBeats 0.25 they are 0.125 s apart and beats 0.5 s apart. A snapBeats of
        // zero draws no snap lines, because timeLines returns at once.
        timeLines ((double)snapBeats * 60.0 / hostBpm, palette.gridMinor, kMaxMinorLines);
        timeLines (60.0 / hostBpm, palette.gridMajor, kMaxMajorLines);
    }
    else if (interactive && stepGridEnabled && stepGridSteps >= 1 && length > 0.0)
    {
        // Only the boundaries within -1 .. w + 1 pixels, found from the view.
        const double perStep = length / stepGridSteps;
        // Starts at the first boundary that can be visible, one pixel early. With 0.25 s per step,
        // a view start of 1.0 and 0.01 s per pixel, ceil(0.99 / 0.25) = 4. The max stops a view
        // that begins before time 0 from giving negative steps.
        const auto firstStep = std::max (0, (int)std::ceil ((viewStart - secondsPerPixel) / perStep));
        const auto brighter = palette.curve.brighter (0.6f);
        for (int i = firstStep, drawn = 0; i <= stepGridSteps && drawn < kMaxMinorLines; ++i)
        {
            const auto x = mapPointToXY (i * perStep, 0.0).x;
            if (x > (float)w + 1.0f)
                break;
            if (x < -1.0f)
                continue;
            // Boundaries 0, 4, 8 and so on are stronger, to mark groups of four steps.
            g.setColour (withAlphaByte (brighter, i % 4 == 0 ? 0x40 : 0x26));
            verticalLine (g, x, h);
            ++drawn;
        }
    }
    else
    {
        // Without a musical grid the spacing comes from the zoom. The minor lines are half a step
        // apart, so every second one falls under a major line, which is drawn later.
        const auto step = zoomGridStep();
        timeLines (step / 2.0, palette.gridMinor, kMaxMinorLines);
        timeLines (step, palette.gridMajor, kMaxMajorLines);
    }
}

void GraphicalEnvelopeDisplay::paintStepCells (juce::Graphics& g, const Palette& palette) const
{
    const auto w = (float)getWidth();
    const float H = palette.plotHeight;
    const bool sequencer = stepVisualStyle == 1;
    // Level 0.5 is the base line of the sequencer style: its bars grow up or down from here, while
    // the classic bars stand on the plot bottom.
    const auto centreY = mapPointToXY (0.0, 0.5).y;
    const juce::Font numberFont (9.0f), valueFont (8.0f);

    // Splits the plot into header, lane and value bands by share of the height. For H = 100 the
    // header runs from 10 to 24, the lane from 26 to 94, and the value text from 95 for 12 pixels.
    const float headerTop = 10.0f, headerBottom = 0.18f * H + 6.0f;
    const float laneTop = 0.18f * H + 8.0f, laneBottom = 0.86f * H + 8.0f;
    const float valueTop = 0.86f * H + 9.0f, valueHeight = 0.14f * H - 2.0f;

    for (size_t i = 0; i < segments.size(); ++i)
    {
        if (segments[i].shape != Shape::Step)
            continue;
        const auto startX = mapPointToXY (points[i].time, 0.0).x;
        const auto endX = mapPointToXY (points[i + 1].time, 0.0).x;
        // Skips steps wholly outside the view. Those partly inside are clipped to it below, so
        // their outlines and texts sit on the visible part.
        if (endX <= 0.0f || startX >= w)
            continue;
        const auto left = std::max (startX, 0.0f), right = std::min (endX, w);

        const auto index = (int)i;
        const bool hovered = hoverSegmentIndex == index;
        const bool selected = selectedSegments.contains (index);
        const bool accented = accentedSteps.contains (index);
        const bool previewed = accentHover && accentHoverSegment == index;
        const double level = points[i].level;
        const auto levelY = mapPointToXY (0.0, level).y;

        if (!sequencer)
        {
            const juce::Rectangle<float> bar (left, levelY, right - left, palette.plotBottom - levelY);
            // Levels from 0.48 to 0.52 count as centred and take the plain tint; higher and lower
            // steps get their own tint and alpha.
            auto fill = level > 0.52   ? withAlphaByte (palette.curve, compactMode ? 0x42 : 0x4C)
                        : level < 0.48 ? withAlphaByte (palette.curve.withMultipliedBrightness (0.75f), compactMode ? 0x4C : 0x57)
                                       : withAlphaByte (palette.curve, compactMode ? 0x38 : 0x42);
            // Selection wins over hover. Only the channels are lightened, so the bar stays
            // translucent and the grid beneath still shows.
            if (selected)
                fill = lighter (fill, 0.565f);
            else if (hovered)
                fill = lighter (fill, 0.535f);
            g.setColour (fill);
            g.fillRoundedRectangle (bar, 2.5f);

            // The top shine grows with the bar's width: 10 pixels give 1.2, and 1.5 is the limit.
            // Bars narrower than about 6 pixels fall below the 0.7 threshold and get none.
            const auto shine = juce::jlimit (0.6f, 1.5f, 0.12f * bar.getWidth());
            if (shine > 0.7f)
            {
                g.setColour (whiteWithAlpha (0x12));
                g.fillRoundedRectangle (bar.withHeight (shine), 1.75f);
            }

            // The first match decides: accent, then selection or hover, then the level. An
            // accented step therefore keeps its strong outline whatever else applies.
            const auto outline = accented                ? withAlphaByte (palette.highlight, 0xF2)
                                 : (hovered || selected) ? withAlphaByte (palette.highlight, selected ? 0xF2 : 0xBF)
                                 : level > 0.52          ? withAlphaByte (palette.curve, compactMode ? 0xCC : 0xE6)
                                               : withAlphaByte (palette.curve.darker (0.4f), compactMode ? 0xD9 : 0xF2);
            g.setColour (outline);
            g.drawRoundedRectangle (bar, 2.5f, accented ? 1.5f : 1.0f);

            if (previewed)
            {
                // A ghost of the bar at accentHoverLevel, laid over the real one so that both
                // heights can be compared.
                const auto previewY = mapPointToXY (0.0, accentHoverLevel).y;
                const juce::Rectangle<float> preview (left, previewY, right - left, palette.plotBottom - previewY);
                g.setColour (withAlphaByte (palette.highlight, 0x40));
                g.fillRoundedRectangle (preview, 2.5f);
                g.setColour (withAlphaByte (palette.highlight, 0xD9));
                g.drawRoundedRectangle (preview, 2.5f, 1.3f);
            }
        }
        else
        {
            const juce::Rectangle<float> cell (left + 1.0f, laneTop, right - left - 2.0f, laneBottom - laneTop);
            // The one-pixel inset on each side leaves a gap between neighbours, so a step up to 3
            // pixels wide has no room left. The continue also skips its texts and preview.
            if (cell.getWidth() <= 1.0f)
                continue;
            // The cast to uint8 selects the overload of withAlpha that takes a byte; the other
            // takes a float from 0 to 1.
            g.setColour (palette.background.interpolatedWith (withAlphaByte (palette.curve, 0x66), 0.12f).withAlpha ((juce::uint8)0xE6));
            g.fillRoundedRectangle (cell, 2.5f);

            // A narrower band than the one for the colour below: level 0.515 has the plain curve
            // colour but is not dimmed as neutral.
            const bool neutral = std::abs (level - 0.5) <= 0.01;
            const auto barEnd = juce::jlimit (laneTop, laneBottom, levelY);
            const auto barColour = level > 0.52   ? palette.curve.brighter (0.15f)
                                   : level < 0.48 ? palette.curve.darker (0.35f).withRotatedHue (0.05f)
                                                  : palette.curve;
            // The product is capped at 1, so the boosts only show on neutral cells: selected and
            // accented there gives 1.25 * 0.6 * 1.15 = 0.86. Other cells are at full opacity
            // already.
            const auto opacity = std::min (1.0f, (selected ? 1.25f : hovered ? 1.1f : 1.0f) * (neutral ? 0.6f : 1.0f) *
                                                     (accented ? 1.15f : 1.0f));
            const auto barHeight = std::abs (barEnd - centreY);
            // A neutral or very short bar becomes a 1.5 pixel line across the centre so that it
            // stays visible. Otherwise the smaller y is the top edge, because y grows downwards,
            // and this serves levels on both sides of 0.5.
            const auto bar = neutral || barHeight < 1.5f
                                 ? juce::Rectangle<float> (cell.getX(), centreY - 0.75f, cell.getWidth(), 1.5f)
                                 : juce::Rectangle<float> (cell.getX(), std::min (barEnd, centreY), cell.getWidth(), barHeight);
            g.setColour (barColour.withAlpha (opacity));
            g.fillRoundedRectangle (bar, 2.0f);
            g.setColour (lighter (barColour, 0.23f).withAlpha (0.8f * opacity));
            g.drawRoundedRectangle (bar, 2.0f, accented ? 2.0f : 1.0f);

            if (accented)
            {
                juce::Path mark;
                mark.addTriangle (cell.getX(), headerTop, cell.getX() + 6.0f, headerTop, cell.getX(), headerTop + 6.0f);
                g.setColour (withAlphaByte (palette.highlight, 0xE6));
                g.fillPath (mark);
            }

            g.setFont (numberFont);
            g.setColour (whiteWithAlpha (0xE6));
            g.drawText (juce::String (index + 1),
                        juce::Rectangle<float> (cell.getX(), headerTop, cell.getWidth() - 2.0f, headerBottom - headerTop),
                        juce::Justification::centredRight, false);
            g.setFont (valueFont);
            g.setColour (whiteWithAlpha (neutral ? 0x80 : 0xD9));
            g.drawText (stepValueText (level), juce::Rectangle<float> (cell.getX(), valueTop, cell.getWidth(), valueHeight),
                        juce::Justification::centred, false);

            if (previewed)
            {
                // Clamped to the lane like the real bar, and given at least 1.5 pixels of height
                // so that a preview at the centre can still be seen.
                const auto previewY = juce::jlimit (laneTop, laneBottom, mapPointToXY (0.0, accentHoverLevel).y);
                const juce::Rectangle<float> preview (cell.getX(), std::min (previewY, centreY), cell.getWidth(),
                                                      std::max (std::abs (previewY - centreY), 1.5f));
                g.setColour (withAlphaByte (palette.highlight, 0x40));
                g.fillRoundedRectangle (preview, 2.0f);
                g.setColour (withAlphaByte (palette.highlight, 0xD9));
                g.drawRoundedRectangle (preview, 2.0f, 1.3f);
            }
        }
    }

    // The hovered step's tooltip.
    if (stepHoverHighlight && juce::isPositiveAndBelow (hoverSegmentIndex, (int)segments.size()) &&
        segments[(size_t)hoverSegmentIndex].shape == Shape::Step)
    {
        // Drawn after the loop so that later cells do not cover it. Reading index + 1 relies on
        // the size check paint makes before calling.
        const auto index = (size_t)hoverSegmentIndex;
        const auto text = stepTooltipText (hoverSegmentIndex);
        const juce::Font font (10.0f);
        const auto middle = mapPointToXY (0.5 * (points[index].time + points[index + 1].time), points[index].level);
        juce::Rectangle<float> box (font.getStringWidthFloat (text) + 8.0f, font.getHeight() + 4.0f);
        // Centres the box over the step with its lower edge 10 pixels above the level, then moves
        // it back inside the component if it would cross an edge.
        box = box.withCentre ({middle.x, middle.y - 10.0f - box.getHeight() / 2.0f})
                  .constrainedWithin (getLocalBounds().toFloat());
        g.setColour (palette.background.brighter (0.25f).withAlpha ((juce::uint8)0xF2));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (withAlphaByte (palette.highlight, 0xE6));
        g.drawRoundedRectangle (box, 4.0f, 1.0f);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText (text, box, juce::Justification::centred, false);
    }
}

void GraphicalEnvelopeDisplay::paintCurve (juce::Graphics& g, const Palette& palette, bool stepView, bool fillCurve) const
{
    if (envelopePath.isEmpty())
        return;

    // The release tail is a straight line from the last point down to level 0, releaseTailSpan
    // seconds later. It is not part of envelopePath and is added only here.
    const bool tail = interactive && releaseTailSpan > 0.0f && points.size() >= 2;
    const auto first = points.empty() ? juce::Point<float>() : mapPointToXY (points.front().time, points.front().level);
    const auto last = points.empty() ? juce::Point<float>() : mapPointToXY (points.back().time, points.back().level);
    // Without a tail this equals the last point, so the fill below can drop to the base line from
    // tailEnd in both cases.
    const auto tailEnd = tail ? mapPointToXY (points.back().time + (double)releaseTailSpan, 0.0) : last;

    // Stroking a long sampled curve is the dear part of a paint, and most repaints (hover,
    // playhead) leave it as it was: the curve is kept as one image until anything it is
    // drawn from changes.
    OrluneUI::LayerKey key;
    // The key must hold everything the drawing code below depends on. A new input that is left out
    // here would leave the old image on screen when only that input changes.
    key.add (hashOf (envelopePath))
        .add (palette.curve)
        .add ((std::uint32_t)((stepView ? 1 : 0) | (fillCurve ? 2 : 0) | (tail ? 4 : 0)))
        .add (first.x)
        .add (last.x)
        .add (last.y)
        .add (tailEnd.x)
        .add (tailEnd.y)
        .add (palette.plotBottom)
        .add (getLocalBounds().toFloat());
    if (!(key == curveLayerKey))
    {
        // Releases the image of the old curve before the new one is stored, so zooming or dragging
        // does not pile up images.
        curveLayer.clear(); // one image at a time
        curveLayerKey = key;
    }

    curveLayer.draw (g, key, getLocalBounds().toFloat(), [&] (juce::Graphics& layer)
    {
        // A copy, because the tail must not be added to the cached envelopePath, which the strokes
        // below also use without it.
        auto traced = envelopePath;
        if (tail)
            traced.lineTo (tailEnd);

        if (fillCurve)
        {
            auto area = traced;
            // Closes the outline along the plot bottom: down from the end of the curve or tail,
            // then back to below the first point.
            area.lineTo (tailEnd.x, palette.plotBottom);
            area.lineTo (first.x, palette.plotBottom);
            area.closeSubPath();
            layer.setGradientFill (juce::ColourGradient (withAlphaByte (palette.curve, 0x8C), 0.0f, 6.0f,
                                                         withAlphaByte (palette.curve, 0x0A), 0.0f, palette.plotBottom, false));
            layer.fillPath (area);
        }

        if (stepView)
        {
            layer.setColour (withAlphaByte (palette.curve, 0xB2));
            // The default mitred joints keep the corners of the steps sharp; the branch below uses
            // curved joints for smooth curves.
            layer.strokePath (envelopePath, juce::PathStrokeType (1.7f));
        }
        else
        {
            const auto joints = juce::PathStrokeType::curved;
            layer.setColour (withAlphaByte (palette.curve, 0x26));
            // The wide faint glow follows the tail too, while the main line stops at the last
            // point. The tail then gets its own thinner, paler line and an end dot.
            layer.strokePath (traced, juce::PathStrokeType (6.0f, joints, juce::PathStrokeType::rounded));
            layer.setColour (palette.curve);
            layer.strokePath (envelopePath, juce::PathStrokeType (2.6f, joints, juce::PathStrokeType::rounded));
        }

        if (tail)
        {
            layer.setColour (withAlphaByte (palette.curve, 0x59));
            layer.drawLine ({last, tailEnd}, 2.0f);
            layer.setColour (withAlphaByte (palette.curve, 0x99));
            layer.fillEllipse (juce::Rectangle<float> (4.8f, 4.8f).withCentre (tailEnd));
        }
    });
}

void GraphicalEnvelopeDisplay::paintPlayhead (juce::Graphics& g, const Palette& palette) const
{
    // A hidden playhead is still drawn while its alpha is above zero, which allows it to fade out.
    // A visible one with zero alpha is stopped by the next check.
    if (!playheadVisible && !(playheadAlpha > 0.0f))
        return;
    const auto alpha = juce::jlimit (0.0f, 1.0f, playheadAlpha);
    if (alpha <= 0.0f)
        return;

    // In DAHDSR mode time and level are clamped, so the dot stays within the fitted curve. In MSEG
    // mode they are not, and the dot may leave the view when scrolled.
    const auto position = msegMode != 0 ? mapPointToXY (playheadTime, playheadLevel)
                                        : mapPointToXY (juce::jlimit (0.0, (double)dahdsrSpan, playheadTime),
                                                        juce::jlimit (0.0f, 1.0f, playheadLevel));
    g.setColour (palette.highlight.withAlpha (0.22f * alpha));
    g.fillRect (juce::Rectangle<float> ((float)juce::roundToInt (position.x), 6.0f, 1.0f, palette.plotBottom - 6.0f));
    g.setColour (palette.highlight.withAlpha (0.3f * alpha));
    g.fillEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre (position));
    g.setColour (palette.highlight.withAlpha (0.95f * alpha));
    g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (position));
}

void GraphicalEnvelopeDisplay::paintPoints (juce::Graphics& g, const Palette& palette, bool stepView) const
{
    const auto disc = [&g] (juce::Point<float> centre, float radius, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
    };

    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto index = (int)i;
        const auto centre = mapPointToXY (points[i].time, points[i].level);
        const bool selected = selectedPoints.contains (index);
        const bool hovered = hoverPointIndex == index;

        if (!compactMode)
        {
            const auto radius = selected ? 8.0f : 6.0f;
            disc (centre, radius, hovered ? lighter (palette.curve, 0.444f) : palette.curve);
            if (selected)
            {
                g.setColour (whiteWithAlpha (0xE6));
                g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), 1.5f);
            }
            continue;
        }

        // In compact step view the point that starts a step appears only when selected or hovered,
        // because the cell already shows its level. The last point starts no segment and so falls
        // through to the normal dot.
        if (stepView && i < segments.size() && segments[i].shape == Shape::Step)
        {
            if (selected)
                disc (centre, 3.0f, withAlphaByte (palette.highlight, 0xE6));
            else if (hovered)
                disc (centre, 2.0f, withAlphaByte (palette.curve, 0xD9));
            continue;
        }

        if (selected)
        {
            // The halo goes beneath the dot and appears only in these two drag modes.
            if (dragMode == 1 || dragMode == 2)
                disc (centre, 8.0f, withAlphaByte (palette.highlight, 0x40));
            disc (centre, 5.0f, withAlphaByte (palette.curve, 0xFA));
            g.setColour (withAlphaByte (palette.highlight, 0xD9));
            g.drawEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (centre), 1.0f);
        }
        else
        {
            disc (centre, 4.0f, hovered ? withAlphaByte (palette.curve, 0xF2)
                                        : withAlphaByte (scaledChannels (palette.curve, 1.0f / 1.1f), 0xE6));
        }
    }
}

void GraphicalEnvelopeDisplay::paintOverlays (juce::Graphics& g, const Palette& palette) const
{
    if (showStatusBadge && !compactMode)
    {
        const auto text = statusBadgeText();
        const juce::Font font (11.0f, juce::Font::bold);
        // The pill leaves 7 pixels on each side of the text: it starts at 8, the text at 15, and
        // the width is the text plus 14.
        const juce::Rectangle<float> pill (8.0f, 12.0f, font.getStringWidthFloat (text) + 14.0f, 20.0f);
        g.setColour (withAlphaByte (lighter (palette.background, 0.2f), 0xEB));
        g.fillRoundedRectangle (pill, 10.0f);
        g.setColour (withAlphaByte (palette.curve, 0xBF));
        g.drawRoundedRectangle (pill, 10.0f, 1.0f);
        g.setColour (whiteWithAlpha (0xEB));
        g.setFont (font);
        g.drawText (text, juce::Rectangle<float> (15.0f, pill.getY(), pill.getRight() - 15.0f, pill.getHeight()),
                    juce::Justification::centredLeft, false);
    }

    // The frame waits until the rubber band is gone, and a single point needs none.
    if (selectedPoints.size() >= 2 && !marqueeActive)
    {
        bool any = false;
        double minTime = 0.0, maxTime = 0.0, minLevel = 0.0, maxLevel = 0.0;
        for (int k = 0; k < selectedPoints.size(); ++k)
        {
            const auto index = selectedPoints[k];
            // Indices that no longer match a point are skipped; if none is left, any stays false
            // and no frame is drawn.
            if (!juce::isPositiveAndBelow (index, (int)points.size()))
                continue;
            const auto& p = points[(size_t)index];
            minTime = any ? std::min (minTime, p.time) : p.time;
            maxTime = any ? std::max (maxTime, p.time) : p.time;
            minLevel = any ? std::min (minLevel, p.level) : p.level;
            maxLevel = any ? std::max (maxLevel, p.level) : p.level;
            any = true;
        }
        if (any)
        {
            // The highest level gives the top edge, since y grows downwards, so the corners pair
            // minTime with maxLevel and maxTime with minLevel.
            const auto frame = juce::Rectangle<float> (mapPointToXY (minTime, maxLevel), mapPointToXY (maxTime, minLevel));
            g.setColour (whiteWithAlpha (0x99));
            g.drawRect (frame, 1.0f);
            g.setColour (juce::Colours::white);
            // Three x and three y positions without the centre give eight handles. If all the
            // points coincide, every position equals the centre and no handle is drawn.
            for (const auto x : {frame.getX(), frame.getCentreX(), frame.getRight()})
                for (const auto y : {frame.getY(), frame.getCentreY(), frame.getBottom()})
                    if (x != frame.getCentreX() || y != frame.getCentreY())
                        g.fillRect (juce::Rectangle<float> (5.0f, 5.0f).withCentre ({x, y}));
        }
    }

    if (marqueeActive && marqueeEnd.x > 0 && marqueeEnd.y > 0)
    {
        // marqueeEnd is passed as width and height, not as the opposite corner, which is why both
        // of its values must be positive above.
        const juce::Rectangle<int> band (marqueeStart.x, marqueeStart.y, marqueeEnd.x, marqueeEnd.y);
        g.setColour (withAlphaByte (palette.highlight, 0x29));
        g.fillRect (band);
        g.setColour (withAlphaByte (palette.highlight, 0xCC));
        g.drawRect (band, 1);
    }
}

void GraphicalEnvelopeDisplay::paintDahdsr (juce::Graphics& g, const Palette& palette) const
{
    const int w = getWidth();
    // The plot keeps 2 pixels free on each side. A width of 404 gives 400, so the vertical lines
    // stand 50 pixels apart from x = 2 to x = 402.
    const float plotWidth = (float)std::max (w - 4, 0);
    for (int i = 0; i <= 8; ++i)
    {
        g.setColour (i % 4 == 0 ? palette.gridMajor : palette.gridMinor);
        g.fillRect (2, juce::roundToInt (mapPointToXY (0.0, i / 8.0).y), std::max (w - 4, 0), 1);
        const auto x = juce::roundToInt (2.0f + plotWidth * (float)i / 8.0f);
        const auto top = 6, bottom = juce::roundToInt (mapPointToXY (0.0, 0.0).y);
        g.fillRect (x, top, 1, std::max (bottom - top, 0));
    }

    if (!envelopePath.isEmpty())
    {
        const auto bottom = mapPointToXY (0.0, 0.0).y;
        auto area = envelopePath;
        // The fill is closed at the fixed plot edges, not at the path's own ends, so it relies on
        // the fitted curve spanning the full plot width.
        area.lineTo ((float)(w - 2), bottom);
        area.lineTo (2.0f, bottom);
        area.closeSubPath();
        g.setGradientFill (juce::ColourGradient (withAlphaByte (palette.curve, 0x8C), 0.0f, 6.0f,
                                                 withAlphaByte (palette.curve, 0x0A), 0.0f, palette.plotBottom, false));
        g.fillPath (area);

        g.setColour (withAlphaByte (palette.curve, 0x1F));
        // Three strokes from wide and faint to narrow and solid make the glow; the solid line must
        // be last to stay on top. This mode strokes directly, without the cached image of
        // paintCurve.
        g.strokePath (envelopePath, juce::PathStrokeType (9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (withAlphaByte (palette.curve, 0x2E));
        g.strokePath (envelopePath, juce::PathStrokeType (4.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (palette.curve);
        g.strokePath (envelopePath, juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    paintPlayhead (g, palette);
}
