// The performance page's 2-D chrome over the scene: the title card, the preset pill, the macro
// banks, the top-right buttons, the camera stage widget and the dimming under the preset
// browser. Colours are the overlay's four hues at many alphas; texts use the default typeface.

#include "ui/performance/PerformancePagePanel.h"

#include "ui/foundation/text/OrluneFonts.h"

#include <cmath>

namespace
{
using Stage = orlune::performance::GenomeCameraStage;

const juce::Colour cyan (0xff14c7e6);
const juce::Colour orange (0xffff6b14);
const juce::Colour ink (0xffdbebf5);
const juce::Colour white (0xffffffff);
const juce::Colour black (0xff000000);

// Replaces the colour's alpha rather than scaling it. The limit comes before the cast to eight
// bits, so 300 gives 255 instead of wrapping to 44.
juce::Colour at (juce::Colour colour, int alpha)
{
    return colour.withAlpha ((juce::uint8)juce::jlimit (0, 255, alpha));
}

// 0 at or below 0, 255 at or above 1, else the nearest step (halves to even).
int alphaOfLevel (float level)
{
    // The test is negated so that NaN, which fails every ordered comparison, also returns 0 here
    // and does not reach the conversion to int.
    if (! (level > 0.0f))
        return 0;
    if (level >= 1.0f)
        return 255;
    return (int)std::nearbyint (255.0f * level);
}

juce::Font font (float size, bool bold)
{
    return juce::Font (size, bold ? juce::Font::bold : juce::Font::plain);
}

void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour,
               float size, bool bold, juce::Justification justification, bool ellipsis = false)
{
    g.setColour (colour);
    g.setFont (OrluneFonts::forText (font (size, bold), text)); // macro labels are the user's words
    g.drawText (text, area, justification, ellipsis);
}

// Moves all four edges inwards. The size stops at 0, so a 3 px wide area inset by 2 gets width 0
// rather than -1, though its origin still moves.
juce::Rectangle<float> insetBy (juce::Rectangle<float> area, float inset)
{
    return {area.getX() + inset, area.getY() + inset, std::max (area.getWidth() - 2.0f * inset, 0.0f),
            std::max (area.getHeight() - 2.0f * inset, 0.0f)};
}

// Every glass panel of the page: a dark vertical gradient, a tinted edge and an inner highlight.
void fillGlass (juce::Graphics& g, juce::Rectangle<float> area, float corner, float alpha, juce::Colour tint)
{
    // The top stop is 0.08 stronger than the rest, and the limit keeps it in range: the genome
    // picker passes 1.0, which would otherwise become 1.08. The other two stops take alpha as
    // given, so callers must pass 0 to 1.
    juce::ColourGradient gradient (black.withAlpha (juce::jlimit (0.0f, 1.0f, alpha + 0.08f)), area.getCentreX(),
                                   area.getY(), juce::Colour (0xff040608).withAlpha (alpha), area.getCentreX(),
                                   area.getBottom(), false);
    gradient.addColour (0.45, juce::Colour (0xff06090c).withAlpha (alpha));
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (area, corner);

    g.setColour (at (tint, 0x1c));
    // Inset by 0.8 px, the one-pixel edge stays inside the area. The highlight sits further in
    // with a corner 2 px tighter, which stops at 0 for small corners.
    g.drawRoundedRectangle (insetBy (area, 0.8f), corner, 1.0f);
    g.setColour (at (white, 0x0b));
    g.drawRoundedRectangle (insetBy (area, 2.2f), std::max (corner - 2.0f, 0.0f), 1.0f);
}

// Angles are in radians, clockwise from the top. The final true starts a new sub-path, so several
// arcs can be collected in one path without lines joining them.
void addArcSegment (juce::Path& path, juce::Point<float> centre, float radius, float startAngle, float endAngle)
{
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, endAngle, true);
}

juce::PathStrokeType roundStroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// The corners lie at 30, 90, 150 degrees and so on, which puts one point at the top and one at the
// bottom. verticalFactor flattens the shape: with radius 10 and factor 0.92 the lowest corner is
// 9.2 below the centre, while the sides reach 8.66 out.
juce::Path hexagon (juce::Point<float> centre, float radius, float verticalFactor)
{
    juce::Path path;
    for (int j = 0; j < 6; ++j)
    {
        const auto a = juce::degreesToRadians (30.0f + 60.0f * (float)j);
        const juce::Point<float> corner (centre.x + radius * std::cos (a), centre.y + verticalFactor * radius * std::sin (a));
        if (j == 0)
            path.startNewSubPath (corner);
        else
            path.lineTo (corner);
    }
    path.closeSubPath();
    return path;
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
}

void strokeCircle (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness)
{
    g.drawEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, thickness);
}

void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path path;
    path.addTriangle (a, b, c);
    g.fillPath (path);
}

// The bank's panel round its four orbs.
juce::Rectangle<float> bankPanel (const PerformancePagePanel::MacroBankLayout& layout, float width, bool leftBank)
{
    const auto d = layout.orbSize;
    const auto y0 = layout.firstRowY;
    // The panel starts 0.82 orb sizes above the first orb's centre and ends as far below the
    // fourth, three row steps further down. Its width is 314, so the right panel runs from width -
    // 340 to width - 26 and mirrors the left one.
    return {leftBank ? 26.0f : width - 340.0f, y0 - 0.82f * d, 314.0f, 1.64f * d + 3.0f * layout.rowStep};
}
} // namespace

// Horizontal places of the preset pill and its buttons. At width 1400 the pill is 644 wide from x
// 378; the step buttons start at 408 and 950, and being 42 px wide both keep 30 px from the pill's
// ends. Browse starts at 618 and is drawn 164 px wide, which centres it on 700.
PerformancePagePanel::ChromeLayout PerformancePagePanel::ChromeLayout::forWidth (float width) noexcept
{
    ChromeLayout layout;
    layout.pillWidth = juce::jlimit (560.0f, 720.0f, 0.46f * width);
    layout.pillX = width / 2.0f - layout.pillWidth / 2.0f;
    layout.previousX = layout.pillX + 30.0f;
    layout.nextX = layout.pillX + layout.pillWidth - 72.0f;
    layout.browseX = width / 2.0f - 82.0f;
    return layout;
}

// Rounds to a whole percent with halves going to even, so 0.125 gives 12%. The value is not
// limited here; drawMacroBank passes one already held to 0..1.
juce::String PerformancePagePanel::macroPercentText (float value)
{
    return juce::String ((int)std::nearbyint (value * 100.0f)) + "%";
}

// Hover and press count alike. Without the None test, asking for None would return true whenever
// hoveredButton or pressedButton holds None.
bool PerformancePagePanel::isLit (ButtonRole role) const noexcept
{
    return role != ButtonRole::None && (hoveredButton == role || pressedButton == role);
}

// The rectangle of the pill's glass in paintStaticChrome, grown by 2 px and out to whole pixels so
// that soft edges are covered. The numbers 22 and 158 appear in both places and have to change
// together.
juce::Rectangle<int> PerformancePagePanel::presetPillArea() const
{
    const auto layout = ChromeLayout::forWidth ((float)getWidth());
    return juce::Rectangle<float> (layout.pillX, 22.0f, layout.pillWidth, 158.0f).expanded (2.0f).getSmallestIntegerContainer();
}

// Paints from back to front, so the order decides what the browser backdrop dims: the overlay,
// genome map, camera widget and snipe display come before it, while the function inspector, debug
// overlay, genome picker and settings panel come after it and keep their full brightness.
void PerformancePagePanel::paint (juce::Graphics& g)
{
    // Behind the preset browser the page rests on a still, dark ground.
    if (backdropSnapshotActive)
    {
        g.fillAll (juce::Colour (0xff030507));
        drawPremiumBrowserBackdrop (g);
        return;
    }
    // Over the context the scene shows through (JUCE draws this painting into it); without
    // one the overlay gets an opaque ground of its own, which the static chrome's picture
    // carries (drawStaticChrome).
    drawProductOverlay (g);
    // Drawing the map also needs a filled strandOrder, not just a ready model. The region label
    // has its own condition, as it needs a focused item with a region name.
    const bool drawable = semanticSurfaceLive() && genomeModel.ready && ! genomeModel.snapshot.strandOrder.empty();
    if (semanticSurfaceLive() && genomeModel.ready && focus.index >= 0 && focus.region.isNotEmpty())
        drawSemanticRegionLabel (g);
    if (drawable)
        drawGenomeMap (g);
    // This tests the engine's mode flag and not semanticSurfaceLive, because the widget carries
    // the toggle for the semantic surface: tied to the surface, it would vanish together with it.
    // Pages under 520 by 320 go without the widget.
    if (renderEngine.performanceModeActive.load() && getWidth() >= 520 && getHeight() >= 320)
        drawCameraStageWidget (g);
    if (snipeActive && semanticSurfaceLive() && snipeIndex >= 0)
        drawSnipeHud (g);
    if (browserBackdropActive)
        drawPremiumBrowserBackdrop (g);
    if (functionInspectorVisible)
        drawFunctionInspector (g);
    if (debugOverlayVisible && renderEngine.debugOverlayVisible.load())
        renderEngine.drawDebugOverlay (g, getLocalBounds().toFloat());
    if (genomePickerOpen && semanticSurfaceLive() && ! genomePickerEntries.empty())
        drawGenomePicker (g);
    if (settingsPanelOpen)
        drawSettingsPanel (g);
}

// Needs both the render engine's mode flag and the view setting. paint uses it to gate the region
// label, the genome map, the snipe display and the picker.
bool PerformancePagePanel::semanticSurfaceLive() const
{
    return renderEngine.performanceModeActive.load() && viewSettings.semanticSurfaceVisible;
}

namespace
{
// Each channel limited to 0..1 and taken to the nearest of 0..255.
juce::Colour opaqueOf (float r, float g, float b)
{
    return juce::Colour::fromFloatRGBA (r, g, b, 1.0f);
}

void strokeChevron (juce::Graphics& g, juce::Point<float> centre, float halfWidth, float halfHeight, bool up,
                    juce::Colour colour, float thickness)
{
    // y grows downwards, so a negative tip lifts the middle point above the two ends. With a half
    // height of 2 and up set, the ends lie 2 px below the centre and the middle 2 px above it.
    const float tip = up ? -halfHeight : halfHeight;
    juce::Path chevron;
    chevron.startNewSubPath (centre.x - halfWidth, centre.y - tip);
    chevron.lineTo (centre.x, centre.y + tip);
    chevron.lineTo (centre.x + halfWidth, centre.y - tip);
    g.setColour (colour);
    g.strokePath (chevron, juce::PathStrokeType (thickness));
}

void fillMarkDot (juce::Graphics& g, bool primary, bool secondary, juce::Rectangle<float> box)
{
    if (! primary && ! secondary)
        return;
    // The primary mark wins when both are set, so an item with both gets a single orange dot.
    g.setColour (at (primary ? orange : cyan, 0xd9));
    g.fillEllipse (box);
}

// A text in a layer's key, as two words of its hash.
OrluneUI::LayerKey& addText (OrluneUI::LayerKey& key, const juce::String& text)
{
    const auto hash = (std::uint64_t)text.hashCode64();
    return key.add ((std::uint32_t)hash).add ((std::uint32_t)(hash >> 32));
}
} // namespace

// Builds the label's two texts apart from the drawing, so that drawSemanticRegionLabel can put
// them in its image key before anything is painted.
PerformancePagePanel::RegionLabelText PerformancePagePanel::semanticRegionLabelText() const
{
    const auto& snapshot = genomeModel.snapshot;
    // At least 1, so an empty model does not give a total of 0.
    const int n = std::max ((int)snapshot.strandOrder.size(), 1);
    int active = 0;
    // A run covers start up to but not including start + count: start 10 and count 5 take in 10 to
    // 14. If no run holds the focused index, the active count stays 0.
    for (const auto& run : snapshot.regionRuns)
        if (focus.index >= run.start && focus.index < run.start + run.count)
        {
            active = run.activeCount;
            break;
        }
    // Shown counting from 1, so index 11 of 40 reads 12 / 40. The limit keeps an index beyond the
    // strand from showing a position above the total.
    const int position = std::min (focus.index + 1, n);
    return {focus.region.toUpperCase(), juce::String (active) + " active  |  " + juce::String (position) + " / " + juce::String (n)};
}

// The label is painted into an image and repainted when its key changes. The key therefore has to
// hold everything the lambda reads: the rectangle, the region colour, the lit and open states and
// both texts.
void PerformancePagePanel::drawSemanticRegionLabel (juce::Graphics& g)
{
    const auto label = getSemanticRegionLabelBounds();
    if (label.isEmpty())
        return;
    const auto rc = opaqueOf (focus.regionColour[0], focus.regionColour[1], focus.regionColour[2]);
    const bool lit = genomePickerOpen || hoveredButton == ButtonRole::RegionLabel || pressedButton == ButtonRole::RegionLabel;
    const auto text = semanticRegionLabelText();
    OrluneUI::LayerKey key;
    // The leading 1 separates this image from the genome map (2) and the picker (3), which share
    // genomeLayerCache. Bit 0 is lit and bit 1 is an open picker; an open picker also lights the
    // label, so the pair comes out as 0, 1 or 3.
    key.add (std::uint32_t{1}).add (label).add (rc).add ((std::uint32_t)((lit ? 1 : 0) | (genomePickerOpen ? 2 : 0)));
    addText (addText (key, text.title), text.subtitle);
    // The extra pixel round the label leaves room for the soft edges of its outline; a tighter
    // image would cut them off.
    genomeLayerCache.draw (g, key, label.expanded (1.0f), [&] (juce::Graphics& layer)
    {
        fillGlass (layer, label, 14.0f, 0.2f, rc);
        if (lit)
        {
            layer.setColour (at (rc, 0x75));
            layer.drawRoundedRectangle (label.reduced (0.5f), 14.0f, 1.0f);
        }
        // The arrow points up while the picker is open and down while it is closed.
        strokeChevron (layer, {label.getRight() - 16.0f, label.getCentreY()}, 4.0f, 2.0f, genomePickerOpen,
                       at (ink, lit ? 0xcc : 0x75), 1.4f);
        layer.setColour (at (rc, 0xdb));
        layer.fillRoundedRectangle (label.getX(), label.getY() + 7.0f, 4.0f, std::max (label.getHeight() - 14.0f, 0.0f), 2.0f);
        drawText (layer, text.title, {label.getX() + 20.0f, label.getY() + 7.0f, label.getWidth() - 46.0f, 15.0f},
                  at (white, 0xe6), 13.0f, true, juce::Justification::centredLeft, true);
        drawText (layer, text.subtitle, {label.getX() + 20.0f, label.getY() + 22.0f, label.getWidth() - 46.0f, 14.0f},
                  at (ink, 0x99), 10.4f, false, juce::Justification::centredLeft, true);
    });
}

// Draws the map in two layers: a cached image for what rests on the layout and the focused
// segment, then the window band, selection and focus marks directly on top, since these can move
// without a new layout.
void PerformancePagePanel::drawGenomeMap (juce::Graphics& g)
{
    // Runs first because the bounds, the segments and the generation number read below all belong
    // to the rebuilt layout.
    rebuildGenomeMapLayoutIfNeeded();
    const auto map = genomeMapBounds;
    if (map.isEmpty())
        return;

    // The glass, the segments with their ticks, marks and labels, and the legend change only
    // with the layout and the focused segment: they come from an image.
    const bool legend = ! genomeMapCollapsed && ! genomeMapSegments.empty() && (float)getHeight() - map.getBottom() >= 12.0f;
    // Stays -1 when no segment holds the focused index. Adding 1 in the key below turns that into
    // 0 and keeps it apart from segment 0, which becomes 1.
    int focusedSegment = -1;
    for (size_t i = 0; i < genomeMapSegments.size(); ++i)
        if (focus.index >= genomeMapSegments[i].start && focus.index < genomeMapSegments[i].start + genomeMapSegments[i].count)
        {
            focusedSegment = (int)i;
            break;
        }
    OrluneUI::LayerKey key;
    // The segments enter the key only through genomeMapLayoutGeneration. A change to their
    // rectangles, colours, marks or labels must come with a new generation number, or the old
    // image stays on screen.
    key.add (std::uint32_t{2}).add (genomeMapLayoutGeneration).add (map).add ((std::uint32_t)(focusedSegment + 1))
        .add ((std::uint32_t)((genomeMapCollapsed ? 1 : 0) | (legend ? 2 : 0)));
    // Trimming by -12 extends the image downwards for the legend. With the one-pixel margin it
    // reaches 13 px below the map, just past the legend texts, which end at 12.5.
    genomeLayerCache.draw (g, key, map.expanded (1.0f).withTrimmedBottom (legend ? -12.0f : 0.0f),
                           [&] (juce::Graphics& layer) { paintGenomeMapLayout (layer, focusedSegment, legend); });
    if (genomeMapCollapsed || genomeMapSegments.empty())
        return;

    // The strip spans from the first segment to the last and gives the marks their top and height.
    // A last segment without area is left out, which leaves the first segment's rectangle.
    const auto& last = genomeMapSegments.back();
    const auto strip = last.bounds.getWidth() > 0.0f && last.bounds.getHeight() > 0.0f
                           ? genomeMapSegments.front().bounds.getUnion (last.bounds)
                           : genomeMapSegments.front().bounds;
    const auto& snapshot = genomeModel.snapshot;
    const int n = std::max ((int)snapshot.strandOrder.size(), 1);
    // Both ends are limited to indices that exist, and the end is the last item inside the window.
    // With 40 items, a window of 20 starting at 30 would end at 49 and is drawn from 30 to 39.
    const float x0 = genomeMapXForIndex (juce::jlimit (0, n - 1, snapshot.windowStart));
    const float x1 = genomeMapXForIndex (juce::jlimit (0, n - 1, snapshot.windowStart + std::max (snapshot.windowSize, 1) - 1));
    // At least 3 px wide, so a window of a single item, where both ends give the same x, can still
    // be seen.
    const juce::Rectangle<float> band (x0, strip.getY(), std::max (x1 - x0, 3.0f), strip.getHeight());
    g.setColour (at (ink, 0x1f));
    g.fillRect (band);
    g.setColour (at (ink, 0x80));
    g.drawRect (band, 1.0f);
    if (selectionValid && selectionIndex >= 0)
    {
        const float sx = genomeMapXForIndex (selectionIndex);
        g.setColour (at (orange, 0xeb));
        // The triangle stands on the strip's top edge and points down at the selected item,
        // leaving the segments themselves uncovered.
        fillTriangle (g, {sx - 4.0f, strip.getY() - 6.0f}, {sx + 4.0f, strip.getY() - 6.0f}, {sx, strip.getY()});
    }
    if (focus.index >= 0)
    {
        const float fx = genomeMapXForIndex (focus.index);
        g.setColour (at (opaqueOf (focus.regionColour[0], focus.regionColour[1], focus.regionColour[2]).brighter (0.3f), 0xf2));
        // The focus line is 2 px wide, centred on its item, and sticks out 2 px above and below
        // the strip. Drawn last, it stays visible over the window band.
        g.fillRect (fx - 1.0f, strip.getY() - 2.0f, 2.0f, strip.getHeight() + 4.0f);
    }
}

// Fills the cached image, so it runs when drawGenomeMap's key changes and not at every paint.
// Anything new that it reads must also join that key. The focused segment and the legend flag
// arrive as arguments because the caller has already put them there.
void PerformancePagePanel::paintGenomeMapLayout (juce::Graphics& g, int focusedSegment, bool legend)
{
    const auto map = genomeMapBounds;
    fillGlass (g, map, 12.0f, 0.16f, cyan);
    strokeChevron (g, {map.getRight() - 12.0f, map.getY() + 10.0f}, 3.0f, 2.0f, ! genomeMapCollapsed, at (ink, 0x80), 1.3f);

    // The collapsed map is one row: a 4 px colour bar per segment along the middle with the title
    // over it. It returns before the ticks, labels and legend.
    if (genomeMapCollapsed)
    {
        for (const auto& segment : genomeMapSegments)
        {
            g.setColour (at (opaqueOf (segment.r, segment.g, segment.b), 0x9e));
            g.fillRect (segment.bounds.getX(), map.getY() + map.getHeight() / 2.0f - 2.0f, segment.bounds.getWidth(), 4.0f);
        }
        // The 26 px taken off the right keep the title clear of the chevron, whose centre is 12 px
        // from that edge.
        drawText (g, "GENOME MAP", {map.getX() + 8.0f, map.getY(), std::max (map.getWidth() - 8.0f, 0.0f) - 26.0f, map.getHeight()},
                  at (ink, 0x6b), 8.5f, true, juce::Justification::centredLeft);
        return;
    }

    for (size_t i = 0; i < genomeMapSegments.size(); ++i)
    {
        const auto& segment = genomeMapSegments[i];
        const auto& b = segment.bounds;
        const auto colour = opaqueOf (segment.r, segment.g, segment.b);
        const bool focused = (int)i == focusedSegment;
        g.setColour (at (colour, focused ? 0x6b : 0x3d));
        g.fillRect (b);
        g.setColour (at (colour, focused ? 0xd9 : 0x75));
        g.drawRect (b, 1.0f);
        // At most one tick per 4 px, no more than 40, and no more than the segment has items. A
        // segment 100 px wide with 30 items gets 25 ticks; one 200 px wide with 60 items gets 40.
        const int ticks = std::min ({(int)(b.getWidth() * 0.25f), 40, segment.count});
        // Spacing divides by ticks - 1, so a single tick would divide by zero; segments with fewer
        // than two get none.
        if (ticks > 1)
        {
            // One fill for the segment's ticks (0.6 px wide), in a path whose storage is kept.
            genomeMapTickPath.clear();
            for (int t = 0; t < ticks; ++t)
            {
                // The first tick sits on the left edge and the last on the right: 5 ticks over 80
                // px are 20 px apart.
                const float x = b.getX() + (float)t / (float)(ticks - 1) * b.getWidth();
                genomeMapTickPath.addRectangle (x - 0.3f, b.getBottom() - 5.0f, 0.6f, 5.0f);
            }
            g.setColour (at (colour, 0x4c));
            g.fillPath (genomeMapTickPath);
        }
        fillMarkDot (g, segment.primaryMark, segment.secondaryMark, {b.getRight() - 7.0f, b.getY() + 3.0f, 4.0f, 4.0f});
        if (b.getWidth() > 42.0f)
        {
            // A label that does not fit gives way to its short key, else ends in an ellipsis.
            const juce::Rectangle<float> labelArea{b.getX() + 3.0f, map.getY() + 5.0f, b.getWidth() - 6.0f, 12.0f};
            constexpr float labelHeight = 9.5f;
            // Measured with the same size and weight that drawText is given below, so the choice
            // of label matches what is drawn.
            const bool fits = font (labelHeight, true).getStringWidthFloat (segment.label) <= labelArea.getWidth();
            drawText (g, fits || segment.shortLabel.isEmpty() ? segment.label : segment.shortLabel, labelArea,
                      at (ink, focused ? 0xd9 : 0xa6), labelHeight, true, juce::Justification::centredLeft, true);
        }
    }

    if (! legend)
        return;
    float x = map.getX(), remaining = map.getWidth();
    for (const auto& [text, swatch] : {std::pair{"FOCUS", at (cyan, 0xe6)}, std::pair{"SELECTED", at (orange, 0xe6)},
                                       std::pair{"WINDOW", at (ink, 0xe6)}})
    {
        // Each entry takes up to 96 px from what is left of the map's width, so a map 250 px wide
        // gives 96, 96 and 58. The loop's x and remaining have to move together.
        const float w = std::min (96.0f, remaining);
        const float sw = std::min (w, 8.0f);
        g.setColour (swatch);
        g.fillRect (x + (sw - 8.0f) / 2.0f, map.getBottom() + 5.0f, 8.0f, 3.0f);
        drawText (g, text, {x + sw + 3.0f, map.getBottom() + 0.5f, w - sw - 3.0f, 12.0f}, at (ink, 0xa6), 9.5f, false,
                  juce::Justification::centredLeft);
        x += w;
        remaining -= w;
    }
}

// Draws the open list of regions. The hovered row is worked out afresh at each paint from the
// mouse position, so no hover state is kept for it here.
void PerformancePagePanel::drawGenomePicker (juce::Graphics& g)
{
    const auto list = genomePickerListBounds();
    if (list.isEmpty())
        return;
    // Both the hover test and the painting take rows from here, so the highlight falls on the row
    // under the pointer. Rows are 26 px high after a 6 px margin, which puts row 2 at 58 px below
    // the list's top.
    const auto rowAt = [&list] (size_t i)
    {
        return juce::Rectangle<float> (list.getX() + 6.0f, list.getY() + 6.0f + 26.0f * (float)i, list.getWidth() - 12.0f, 26.0f);
    };

    // The mouse source reports screen coordinates; a null source component makes getLocalPoint
    // convert from those to the page's own.
    const auto pointer = getLocalPoint (nullptr, juce::Desktop::getInstance().getMainMouseSource().getScreenPosition()).roundToInt();
    int hovered = -1;
    for (size_t i = 0; i < genomePickerEntries.size() && hovered < 0; ++i)
        if (rowAt (i).contains (pointer.toFloat()))
            hovered = (int)i;

    // The whole list comes from an image per layout and hovered row.
    OrluneUI::LayerKey key;
    // Entry names, colours, counts and marks are not in the key themselves. The generation number
    // and the number of entries stand for them, so a change to an entry's content needs a new
    // generation. Adding 1 maps no hovered row to 0.
    key.add (std::uint32_t{3}).add (genomeMapLayoutGeneration).add (list).add ((std::uint32_t)(hovered + 1))
        .add ((std::uint32_t)genomePickerEntries.size());
    genomeLayerCache.draw (g, key, list.expanded (1.0f), [&] (juce::Graphics& layer)
    {
        // Opaque: the page's macro names and values lie under the rows.
        fillGlass (layer, list, 10.0f, 1.0f, cyan);
        for (size_t i = 0; i < genomePickerEntries.size(); ++i)
        {
            const auto& entry = genomePickerEntries[i];
            const auto row = rowAt (i);
            if ((int)i == hovered)
            {
                layer.setColour (at (cyan, 0x29));
                layer.fillRoundedRectangle (row, 4.0f);
            }
            layer.setColour (at (opaqueOf (entry.r, entry.g, entry.b), 0xe6));
            layer.fillRoundedRectangle (row.getX(), row.getY() + 5.0f, 4.0f, 16.0f, 2.0f);
            // Room left after the colour bar and the margins. A row 288 px wide has 262 available:
            // the name takes 170 and the count 82, with 10 to spare. In narrow rows the name keeps
            // up to 60 px and the count shrinks towards 0.
            const float available = std::max (std::max (row.getWidth() - 20.0f, 0.0f) - 6.0f, 0.0f);
            const juce::Rectangle<float> name (row.getX() + 16.0f, row.getY(), std::min (available, std::max (available - 92.0f, 60.0f)), 26.0f);
            drawText (layer, entry.label, name, at (ink, 0xe6), 11.0f, true, juce::Justification::centredLeft, true);
            drawText (layer, juce::String (entry.activeCount) + " active",
                      {name.getRight(), row.getY(), std::max (available - name.getWidth() - 10.0f, 0.0f), 26.0f}, at (ink, 0x8c),
                      9.5f, false, juce::Justification::centredRight);
            fillMarkDot (layer, entry.primaryMark, entry.secondaryMark, {row.getRight() - 9.0f, row.getY() + 11.0f, 4.0f, 4.0f});
        }
    });
}

// Dims the whole page with two translucent gradients, a dark one from top to bottom and a colour
// tint from corner to corner. paint uses it both on the still ground and over the live overlay, so
// it must not count on what lies beneath.
void PerformancePagePanel::drawPremiumBrowserBackdrop (juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    juce::ColourGradient dim (at (juce::Colour (0xff030507), 0x94), w / 2.0f, 0.0f, at (black, 0x6b), w / 2.0f, h, false);
    dim.addColour (0.42, at (juce::Colour (0xff05080a), 0x7a));
    g.setGradientFill (dim);
    g.fillRect (0.0f, 0.0f, w, h);

    juce::ColourGradient tint (at (cyan, 0x1a), 0.0f, 0.0f, at (orange, 0x13), w, h, false);
    tint.addColour (0.52, at (white, 0x08));
    g.setGradientFill (tint);
    g.fillRect (0.0f, 0.0f, w, h);

    g.setColour (at (white, 0x09));
    // Two hairline frames 3 px apart; the inner corner is 25 against 28, so the curves keep the
    // same distance as the straight edges. The sizes stop at 0 on very small pages.
    g.drawRoundedRectangle (42.0f, 34.0f, std::max (w - 84.0f, 0.0f), std::max (h - 68.0f, 0.0f), 28.0f, 1.0f);
    g.setColour (at (cyan, 0x0f));
    g.drawRoundedRectangle (45.0f, 37.0f, std::max (w - 90.0f, 0.0f), std::max (h - 74.0f, 0.0f), 25.0f, 1.0f);
}

// Keeps the parts of the page that do not react to the pointer, presets or macros in one picture,
// and copies that at each paint. It is rebuilt when the page size, pixel scale or pixel format
// changes.
void PerformancePagePanel::drawStaticChrome (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    // The picture is made in physical pixels so that it stays sharp on dense displays: a page of
    // 1200 by 800 at scale 2 needs 2400 by 1600. The limit bounds its size.
    const auto scale = juce::jlimit (1.0f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto imageWidth = (int)std::ceil ((float)w * scale);
    const auto imageHeight = (int)std::ceil ((float)h * scale);
    // Over a context the picture is translucent, for the scene to show through; without one
    // it is opaque, drawn on the page's ground, and its copy replaces every pixel under it.
    const auto format = openGLContext->isAttached() ? juce::Image::ARGB : juce::Image::RGB;
    // The scale is compared as well as the size because rounding up can hide a change: a side of
    // 100 gives 200 px at both 1.999 and 2. The format changes when a context is attached or
    // detached.
    if (staticChromeImage.getWidth() != imageWidth || staticChromeImage.getHeight() != imageHeight
        || staticChromeScale != scale || staticChromeImage.getFormat() != format)
    {
        staticChromeImage = juce::Image (format, imageWidth, imageHeight, true);
        staticChromeScale = scale;
        juce::Graphics image (staticChromeImage);
        if (format == juce::Image::RGB)
            image.fillAll (juce::Colour (unattachedFill));
        // Lets paintStaticChrome work in page units whatever the scale; the inverse transform in
        // the final draw brings the picture back to page size.
        image.addTransform (juce::AffineTransform::scale (scale));
        paintStaticChrome (image, (float)w, (float)h);
    }
    g.drawImageTransformed (staticChromeImage, juce::AffineTransform::scale (1.0f / scale));
}

// Runs when drawStaticChrome rebuilds its picture, so it may depend on nothing but the page size
// and constants. Hover, preset or macro state drawn here would freeze until the next resize; that
// belongs in drawProductOverlay.
void PerformancePagePanel::paintStaticChrome (juce::Graphics& g, float w, float h)
{
    // Vignettes: black fading out from each edge.
    const auto vignette = [&g] (juce::Point<float> from, juce::Point<float> to, int alpha, juce::Rectangle<float> area)
    {
        g.setGradientFill (juce::ColourGradient (at (black, alpha), from, black.withAlpha ((juce::uint8)0), to, false));
        g.fillRect (area);
    };
    // Each filled area reaches past the point where its gradient has faded out, so no edge shows.
    // On the left the fade ends at 0.3 of the width while the fill goes on to 0.36; the other
    // three sides do the same.
    vignette ({0.0f, h / 2.0f}, {0.3f * w, h / 2.0f}, 0x85, {0.0f, 0.0f, 0.36f * w, h});
    vignette ({w, h / 2.0f}, {0.7f * w, h / 2.0f}, 0x85, {0.64f * w, 0.0f, 0.36f * w, h});
    vignette ({w / 2.0f, 0.0f}, {w / 2.0f, 0.28f * h}, 0x9e, {0.0f, 0.0f, w, 0.34f * h});
    vignette ({w / 2.0f, h}, {w / 2.0f, 0.7f * h}, 0xb2, {0.0f, 0.62f * h, w, 0.38f * h});

    // Title card.
    fillGlass (g, {44.0f, 28.0f, 274.0f, 78.0f}, 18.0f, 0.2f, cyan);
    drawText (g, "O R L U N E", {70.0f, 38.0f, 222.0f, 28.0f}, at (white, 0xe8), 25.0f, true,
              juce::Justification::centredLeft);
    g.setColour (at (cyan, 0x3d));
    g.drawLine (70.0f, 72.0f, 292.0f, 72.0f, 1.0f);
    drawText (g, "P E R F O R M A N C E   M O D E", {70.0f, 78.0f, 222.0f, 22.0f}, at (orange, 0xe0), 11.5f, true,
              juce::Justification::centredLeft);

    // The preset pill's glass, its top hairline and its caption.
    const auto chrome = ChromeLayout::forWidth (w);
    const auto pw = chrome.pillWidth;
    const auto px = chrome.pillX;
    fillGlass (g, {px, 22.0f, pw, 158.0f}, 24.0f, 0.3f, orange);
    g.setGradientFill (juce::ColourGradient (at (orange, 0x2e), px + 60.0f, 22.0f, at (cyan, 0x1a), px + pw - 60.0f,
                                             22.0f, false));
    g.fillRoundedRectangle (px + 74.0f, 29.0f, pw - 148.0f, 2.0f, 1.0f);
    drawText (g, "CURRENT PRESET", {px, 40.0f, pw, 18.0f}, at (white, 0x85), 10.5f, true, juce::Justification::centred);

    // The banks' edge shades and panels.
    const auto layout = MacroBankLayout::forSize (w, h);
    for (const bool left : {true, false})
    {
        const auto panel = bankPanel (layout, w, left);
        const auto d = layout.orbSize;
        const auto midY = layout.firstRowY + 1.5f * layout.rowStep;
        // The shade fades to nothing 282 px in from the page's edge, and the fill is 292 px wide
        // so that its border falls in the transparent part. It extends 0.08 orb sizes above and
        // below the panel.
        g.setGradientFill (juce::ColourGradient (at (black, 0x40), left ? 0.0f : w, midY, black.withAlpha ((juce::uint8)0),
                                                 left ? 282.0f : w - 282.0f, midY, false));
        g.fillRect (left ? 0.0f : w - 292.0f, panel.getY() - 0.08f * d, 292.0f, panel.getHeight() + 0.16f * d);

        juce::ColourGradient face (at (black, 0x36), panel.getX(), panel.getY(),
                                   at (juce::Colour (0xff010305), 0x0e), left ? panel.getRight() : panel.getX(),
                                   panel.getBottom(), false);
        face.addColour (0.52, at (juce::Colour (0xff010203), 0x21));
        g.setGradientFill (face);
        g.fillRoundedRectangle (panel, 24.0f);

        g.setColour (at (left ? cyan : orange, 0x0e));
        // The widths here and in the next outline are the 314 px of bankPanel less twice the
        // inset: 312.6 for 0.7 and 309.6 for 2.2. They are written out, so a new panel width means
        // changing them too.
        g.drawRoundedRectangle (panel.getX() + 0.7f, panel.getY() + 0.7f, 312.6f, std::max (panel.getHeight() - 1.4f, 0.0f),
                                23.0f, 0.8f);
        g.setColour (at (ink, 0x09));
        g.drawRoundedRectangle (panel.getX() + 2.2f, panel.getY() + 2.2f, 309.6f, std::max (panel.getHeight() - 4.4f, 0.0f),
                                21.0f, 0.7f);
    }
}

// Lays the parts that depend on state over the static picture: step buttons, star, preset name,
// browse button, macro banks and the top-right controls. The picture goes first, as in its opaque
// form it would cover anything already drawn.
void PerformancePagePanel::drawProductOverlay (juce::Graphics& g)
{
    const auto w = (float)getWidth();
    drawStaticChrome (g);

    const auto chrome = ChromeLayout::forWidth (w);
    const auto pw = chrome.pillWidth;
    const auto px = chrome.pillX;

    // Step buttons.
    for (const bool previous : {true, false})
    {
        // Both buttons are 42 px circles at the x positions of ChromeLayout. A change of the size
        // here also changes the margin that forWidth leaves at the pill's right end.
        const auto role = previous ? ButtonRole::PreviousPreset : ButtonRole::NextPreset;
        const auto x = previous ? chrome.previousX : chrome.nextX;
        const auto accent = previous ? cyan : orange;
        const bool lit = isLit (role);
        g.setColour (at (black, lit ? 0x85 : 0x61));
        g.fillEllipse (x, 82.0f, 42.0f, 42.0f);
        g.setColour (at (accent, lit ? 0x6b : 0x38));
        g.drawEllipse (x + 0.8f, 82.8f, 40.4f, 40.4f, 1.0f);
        g.setColour (at (white, 0x0d));
        g.drawEllipse (x + 4.0f, 86.0f, 34.0f, 34.0f, 1.0f);
        g.setColour (at (ink, 0xd1));
        if (previous)
            fillTriangle (g, {x + 24.84f, 97.0f}, {x + 16.44f, 103.0f}, {x + 24.84f, 109.0f});
        else
            fillTriangle (g, {x + 17.16f, 97.0f}, {x + 25.56f, 103.0f}, {x + 17.16f, 109.0f});
    }

    // The preset star.
    {
        juce::Path star;
        // The star has five points with an outer radius of 2.52 px, so the rounded stroke makes up
        // most of what is seen. It brightens on hover alone, unlike the buttons that go through
        // isLit.
        star.addStar ({w / 2.0f, 66.0f}, 5, 2.52f * 0.43f, 2.52f);
        g.setColour (ink.withAlpha (hoveredButton == ButtonRole::PresetStar ? 0.42f : 0.22f));
        g.strokePath (star, roundStroke (1.45f));
    }

    // The preset's name, squeezed a little before it is shortened.
    g.setColour (at (white, 0xf0));
    // The name starts 98 px in from both ends of the pill. The step buttons end 72 px in, which
    // leaves 26 px between them and the longest name.
    g.setFont (OrluneFonts::forText (font (32.0f, false), presetName));
    g.drawFittedText (presetName, (int)std::lround (px + 98.0f), 74, (int)std::lround (pw - 196.0f), 39,
                      juce::Justification::centred, 1, 0.86f);

    // Browse.
    {
        const juce::Rectangle<float> area (chrome.browseX, 142.0f, 164.0f, 28.0f);
        const bool hovered = hoveredButton == ButtonRole::PresetBrowser;
        g.setColour (at (black, hovered ? 0x6b : 0x4c));
        g.fillRoundedRectangle (area, 13.5f);
        g.setColour (at (cyan, hovered ? 0x73 : 0x3d));
        g.drawRoundedRectangle (area, 13.5f, 1.0f);
        drawText (g, "BROWSE", area, at (ink, 0xbd), 10.5f, true, juce::Justification::centred);
    }

    drawMacroBank (g, true);
    drawMacroBank (g, false);
    drawTopRightControls (g);
}

// Places the three buttons from the page's right edge. They stand 14 px apart and the last ends 40
// px from the edge; at width 1400 it spans 1288 to 1360.
void PerformancePagePanel::drawTopRightControls (juce::Graphics& g)
{
    const auto w = (float)getWidth();
    struct Control
    {
        const char* label;
        ButtonRole role;
        juce::Rectangle<float> area;
        juce::Colour accent;
    };
    const Control controls[] = {
        {"VELMIRA", ButtonRole::PromptPanel, {w - 306.0f, 31.0f, 88.0f, 34.0f}, cyan},
        {"SETTINGS", ButtonRole::Settings, {w - 204.0f, 31.0f, 78.0f, 34.0f}, cyan},
        {"EXIT", ButtonRole::Close, {w - 112.0f, 31.0f, 72.0f, 34.0f}, orange},
    };
    for (const auto& control : controls)
    {
        const bool lit = isLit (control.role);
        g.setColour (at (black, lit ? 0x7a : 0x52));
        // A radius of 17 is half the 34 px height, so the ends are full half circles.
        g.fillRoundedRectangle (control.area, 17.0f);
        g.setColour (at (control.accent, lit ? 0x80 : 0x3d));
        g.drawRoundedRectangle (control.area, 17.0f, 1.0f);
        drawText (g, control.label, control.area, at (ink, lit ? 0xdb : 0x9e), 10.5f, true, juce::Justification::centred);
    }
}

// Draws the stage name, two toggles and five stage buttons as one image at a fixed place. The
// widget is 198 px wide and starts 238 px from the right, so it ends 40 px from the edge, in line
// with the buttons above it.
void PerformancePagePanel::drawCameraStageWidget (juce::Graphics& g)
{
    const auto x = (float)getWidth() - 238.0f;
    const bool warmStage = cameraStage == Stage::Inspection || cameraStage == Stage::Free;

    // The whole widget comes from an image per stage, toggles and lit buttons.
    std::uint32_t litButtons = 0;
    // Packs one bit per button in list order, the first role ending up in bit 6 and the last in
    // bit 0. Hovering StageRegion alone gives 8. A button added to the widget must join this list,
    // or its highlight will not bring a new image.
    for (const auto role : {ButtonRole::SemanticSurfaceToggle, ButtonRole::AutoOrbitToggle, ButtonRole::StageOverview,
                            ButtonRole::StageRegion, ButtonRole::StageDetail, ButtonRole::StageInspection,
                            ButtonRole::StageFree})
        litButtons = (litButtons << 1) | (isLit (role) ? 1u : 0u);
    OrluneUI::LayerKey key;
    // The 3 sets this image apart from the orbs (1) and cards (2) in chromeLayerCache; the
    // picker's 3 is in another cache. The stage value covers the name, the glass tint and the
    // current button.
    key.add (std::uint32_t{3}).add (x).add ((std::uint32_t)cameraStage).add (litButtons)
        .add ((std::uint32_t)((viewSettings.semanticSurfaceVisible ? 1 : 0) | (viewSettings.autoOrbitEnabled ? 2 : 0)));
    const juce::Rectangle<float> widget (x, 88.0f, 198.0f, 104.0f);
    chromeLayerCache.draw (g, key, widget.expanded (1.0f), [&] (juce::Graphics& layer)
    {
        fillGlass (layer, widget, 15.0f, 0.2f, warmStage ? orange : cyan);
        drawText (layer, "CAMERA STAGE", {x + 16.0f, 98.0f, 166.0f, 14.0f}, at (ink, 0x8a), 10.0f, true,
                  juce::Justification::centredLeft);
        drawText (layer, orlune::performance::cameraStageLabel (cameraStage), {x + 16.0f, 113.0f, 100.0f, 24.0f},
                  at (ink, 0xf0), 18.0f, false, juce::Justification::centredLeft, true);

        // The two icon toggles: the genome surface and the auto-orbit.
        const auto iconBox = [&layer] (float left, juce::Colour accent, bool on, bool lit)
        {
            layer.setColour (at (black, lit ? 0x66 : 0x3d));
            layer.fillRoundedRectangle (left, 97.0f, 22.0f, 18.0f, 4.5f);
            // Being switched on outranks being lit: a toggle that is on keeps 189 under the
            // pointer, one that is off goes from 56 to 112.
            layer.setColour (at (accent, on ? 189 : (lit ? 112 : 56)));
            layer.drawRoundedRectangle (left + 0.5f, 97.5f, 21.0f, 17.0f, 4.5f, 1.0f);
        };
        {
            const bool on = viewSettings.semanticSurfaceVisible;
            const bool lit = isLit (ButtonRole::SemanticSurfaceToggle);
            iconBox (x + 134.0f, orange, on, lit);
            const auto cx = x + 145.0f;
            layer.setColour (orange.withAlpha (on ? (lit ? 0.92f : 0.76f) : (lit ? 0.52f : 0.36f)));
            // Two mirrored sine curves make the double strand. Each takes one full turn over 10.8
            // px in ten steps and swings 3 px to either side, so the curves cross at the top, the
            // middle and the bottom.
            for (const float side : {1.0f, -1.0f})
            {
                juce::Path strand;
                for (int i = 0; i <= 10; ++i)
                {
                    const auto t = 0.1f * (float)i;
                    const juce::Point<float> p (cx + side * 3.0f * std::sin (juce::MathConstants<float>::twoPi * t),
                                                100.6f + 10.8f * t);
                    if (i == 0)
                        strand.startNewSubPath (p);
                    else
                        strand.lineTo (p);
                }
                layer.strokePath (strand, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved,
                                                                juce::PathStrokeType::butt));
            }
            // The rungs lie a quarter and three quarters of the way down, at 100.6 + 2.7 and 100.6
            // + 8.1, where the strands are furthest apart at 3 px each side.
            layer.drawLine (cx - 3.0f, 103.3f, cx + 3.0f, 103.3f, 0.9f);
            layer.drawLine (cx - 3.0f, 108.7f, cx + 3.0f, 108.7f, 0.9f);
        }
        {
            const bool on = viewSettings.autoOrbitEnabled;
            const bool lit = isLit (ButtonRole::AutoOrbitToggle);
            iconBox (x + 160.0f, cyan, on, lit);
            const auto cx = x + 171.0f;
            // Turns an angle counted clockwise from the top into a point on a circle of radius
            // 4.6; cosine is subtracted because y grows downwards.
            const auto pointAt = [cx] (float a)
            { return juce::Point<float> (cx + 4.6f * std::sin (a), 106.0f - 4.6f * std::cos (a)); };
            const auto pi = juce::MathConstants<float>::pi;
            juce::Path orbit;
            orbit.startNewSubPath (pointAt (0.34f * pi));
            for (float a = 0.34f * pi + 0.05f; a < 1.82f * pi; a += 0.05f)
                orbit.lineTo (pointAt (a));
            // The steps of 0.05 stop short of the end angle, so the exact end point is added by
            // hand.
            orbit.lineTo (pointAt (1.82f * pi));
            layer.setColour (cyan.withAlpha (on ? (lit ? 0.96f : 0.82f) : (lit ? 0.56f : 0.40f)));
            layer.strokePath (orbit, roundStroke (1.2f));
            // The arrowhead surrounds the start of the arc, near cx + 4.03 and y 103.78. Its
            // corners are fixed numbers, so they have to be worked out again if the radius or the
            // start angle changes.
            fillTriangle (layer, {cx + 5.277f, 105.730f}, {cx + 5.522f, 101.264f}, {cx + 1.131f, 104.050f});
        }

        // The stage buttons; the snipe zoom has none.
        struct StageButton
        {
            Stage stage;
            const char* label;
            ButtonRole role;
            int column;
        };
        const StageButton buttons[] = {
            {Stage::Overview, "OVR", ButtonRole::StageOverview, 0},
            {Stage::Region, "REG", ButtonRole::StageRegion, 1},
            {Stage::Detail, "DET", ButtonRole::StageDetail, 2},
            {Stage::Inspection, "INS", ButtonRole::StageInspection, 3},
            {Stage::Free, "FREE", ButtonRole::StageFree, 4},
        };
        for (const auto& button : buttons)
        {
            // Buttons are 30.8 px wide at a pitch of 34.8, leaving gaps of 4. The fifth ends 184
            // px in, which leaves the same 14 px margin on the right as on the left.
            const auto bx = x + 14.0f + 34.8f * (float)button.column;
            const bool current = button.stage == cameraStage;
            const bool lit = isLit (button.role);
            const auto accent = button.stage == Stage::Inspection || button.stage == Stage::Free ? orange : cyan;
            layer.setColour (at (black, current ? 0x75 : (lit ? 0x57 : 0x38)));
            layer.fillRoundedRectangle (bx, 158.0f, 30.8f, 22.0f, 5.0f);
            layer.setColour (at (accent, current ? 189 : (lit ? 112 : 56)));
            layer.drawRoundedRectangle (bx + 0.5f, 158.5f, 29.8f, 21.0f, 5.0f, 1.0f);
            drawText (layer, button.label, {bx, 158.0f, 30.8f, 22.0f}, at (ink, current ? 0xeb : 0x94), 9.0f, true,
                      juce::Justification::centred);
        }
    });
}

// Draws four orbs with their cards, macros 0 to 3 on the left and 4 to 7 on the right. Each macro
// uses two cached images, and only the value arc, bar and percentage are drawn afresh, so dragging
// a value repaints little.
void PerformancePagePanel::drawMacroBank (juce::Graphics& g, bool leftBank)
{
    const auto layout = MacroBankLayout::forSize ((float)getWidth(), (float)getHeight());
    const auto d = layout.orbSize;
    const auto r = 0.5f * d;
    const auto pi = juce::MathConstants<float>::pi;
    // Counted clockwise from the top, the ring begins at 129.6 degrees on the lower right, runs
    // 284.4 degrees past the bottom, left and top, and ends at 54 degrees on the upper right. The
    // opening faces right in both banks.
    const auto sweepStart = 0.72f * pi;
    const auto sweep = 1.58f * pi;

    for (int i = leftBank ? 0 : 4; i < (leftBank ? 4 : 8); ++i)
    {
        const auto c = layout.centreOf (i);
        const auto accent = (i == 0 || i == 2 || i == 5 || i == 7) ? orange : cyan;
        const bool pressed = pressedMacro == i;
        const bool hovered = hoveredMacro == i;
        const float k = pressed ? 0.52f : (hovered ? 0.36f : 0.2f);
        const auto shown = macroDisplayValues[(size_t)i];
        // NaN would pass through jlimit and on into the arc and bar shapes, so a value that is not
        // finite is shown as 0.
        const auto v = std::isfinite (shown) ? juce::jlimit (0.0f, 1.0f, shown) : 0.0f;
        // The card stands on the inner side of its orb, 0.58 orb sizes from the centre. macroArea
        // allows for the same distance and the 132 px width, so a change here must be made there
        // as well.
        const juce::Rectangle<float> card (leftBank ? c.x + 0.58f * d : c.x - 0.58f * d - 132.0f, c.y - 24.0f, 132.0f,
                                           50.0f);
        // The value ring has 31 segments, lit from its start up to the value.
        int litSegments = 0;
        // The test includes equality, so the first segment is lit even at 0. A value of 0.5 lights
        // 16 segments, 0 to 15, and 1 lights all 31, where the first condition ends the loop.
        while (litSegments < 31 && v >= (float)litSegments / 31.0f)
            ++litSegments;
        const auto label = macroLabel (i);

        // The orb comes from an image per lit segment count and state, the card but for the
        // value's bar and percentage from one per label; the value moves only what is drawn
        // over them.
        OrluneUI::LayerKey orbKey;
        // The accent follows from i, and the glow strength k from the last word, so neither needs
        // its own place in the key. The exact value is left out on purpose: with it, every small
        // move would need a new image.
        orbKey.add (std::uint32_t{1}).add ((std::uint32_t)i).add (c.x).add (c.y).add (d)
            .add ((std::uint32_t)litSegments).add ((std::uint32_t)(pressed ? 2 : (hovered ? 1 : 0)));
        // The square reaches 1.2 radii from the centre, just beyond the shell's 1.18, and the 2 px
        // margin takes in the outline's width.
        chromeLayerCache.draw (g, orbKey, juce::Rectangle<float> (2.4f * r, 2.4f * r).withCentre (c).expanded (2.0f),
                               [&] (juce::Graphics& layer)
        {
            // Shell, glow, body, rim and ring.
            const auto shell = hexagon (c, 1.18f * r, 0.92f);
            layer.setColour (at (black, 0x6b));
            layer.fillPath (shell);
            // k lifts the edge with the state: 0.2 + 0.12 gives alpha 82 at rest, 0.48 gives 122
            // when hovered and 0.64 gives 163 when pressed.
            layer.setColour (at (accent, alphaOfLevel (k + 0.12f)));
            layer.strokePath (shell,
                              juce::PathStrokeType (1.35f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            layer.setColour (at (accent, alphaOfLevel (0.055f * k + 0.035f)));
            fillCircle (layer, c, 1.18f * r);
            juce::ColourGradient body (at (juce::Colour (0xff080b0e), 0xfe), c.x - 0.3f * r, c.y - 0.4f * r,
                                       at (black, 0xfe), c.x + 0.36f * r, c.y + 0.52f * r, true);
            body.addColour (0.48, at (juce::Colour (0xff030406), 0xfe));
            layer.setGradientFill (body);
            fillCircle (layer, c, 0.7f * r);
            layer.setColour (at (white, 0x12));
            strokeCircle (layer, c, 0.69f * r, 1.0f);
            layer.setColour (at (accent, alphaOfLevel (0.23f * k + 0.16f)));
            strokeCircle (layer, c, 0.86f * r, 1.2f);

            // Lit and unlit segments are stroked as one path each (they never overlap).
            juce::Path lit, unlit;
            for (int s = 0; s < 31; ++s)
            {
                const auto t0 = (float)s / 31.0f;
                // A dash fills 0.62 of its slot and leaves the rest as a gap. One slot is about
                // 9.2 degrees of the ring, so a dash is about 5.7 before its rounded ends.
                const auto t1 = std::min (((float)s + 0.62f) / 31.0f, 1.0f);
                addArcSegment (s < litSegments ? lit : unlit, c, 0.88f * r, sweepStart + sweep * t0,
                               sweepStart + sweep * t1);
            }
            layer.setColour (at (ink, 0x1d));
            layer.strokePath (unlit, roundStroke (1.1f));
            // For hovered and pressed orbs the level goes above 1, to 1.06 and 1.22, and
            // alphaOfLevel holds it at 255.
            layer.setColour (at (accent, alphaOfLevel (k + 0.7f)));
            layer.strokePath (lit, roundStroke (3.2f));

            // Core and highlight.
            const auto core = hexagon (c, 0.22f * r, 0.9f);
            layer.setColour (at (accent, alphaOfLevel (0.2f * k + 0.26f)));
            layer.fillPath (core);
            layer.setColour (at (ink, 0x36));
            layer.strokePath (core, juce::PathStrokeType (0.8f));
            layer.setColour (at (white, pressed || hovered ? 0x40 : 0x24));
            layer.fillEllipse (c.x - 0.24f * r, c.y - 0.42f * r, 0.22f * r, 0.11f * r);
        });

        // The card: connector, face, caption, label and the value bar's track.
        OrluneUI::LayerKey cardKey;
        // Hover and press are missing from this key because the card looks the same in every
        // state. A highlight added to the card would need its state here.
        cardKey.add (std::uint32_t{2}).add ((std::uint32_t)i).add (c.x).add (c.y).add (d);
        addText (cardKey, label);
        // A strip 2 px high round the line between orb and card. The line starts outside the card,
        // so the image's area has to include this strip or the line would be cut off. The right
        // bank swaps the ends to keep left below right.
        const auto connector = juce::Rectangle<float>::leftTopRightBottom (
            leftBank ? c.x + 0.45f * d : card.getRight() - 2.0f, c.y - 1.0f,
            leftBank ? card.getX() + 2.0f : c.x - 0.45f * d, c.y + 1.0f);
        chromeLayerCache.draw (g, cardKey, card.expanded (1.0f).getUnion (connector), [&] (juce::Graphics& layer)
        {
            layer.setColour (at (accent, 0x3d));
            if (leftBank)
                layer.drawLine (c.x + 0.45f * d, c.y, card.getX() + 2.0f, c.y, 1.05f);
            else
                layer.drawLine (c.x - 0.45f * d, c.y, card.getX() + 130.0f, c.y, 1.05f);
            layer.setGradientFill (juce::ColourGradient (at (black, 0x6e), card.getTopLeft(), at (black, 0x45),
                                                         card.getBottomRight(), false));
            layer.fillRoundedRectangle (card, 15.0f);
            layer.setColour (at (accent, 0x33));
            layer.drawRoundedRectangle (card.getX() + 0.6f, card.getY() + 0.6f, 130.8f, 48.8f, 15.0f, 0.95f);

            const auto align = leftBank ? juce::Justification::centredLeft : juce::Justification::centredRight;
            drawText (layer, "MACRO " + juce::String (i + 1), {card.getX() + 14.0f, card.getY() + 6.0f, 104.0f, 12.0f},
                      at (ink, 0x8a), 9.2f, true, align);
            drawText (layer, label, {card.getX() + 14.0f, card.getY() + 19.0f, 104.0f, 16.0f}, at (ink, 0xf5), 13.0f,
                      true, align);
            layer.setColour (at (ink, 0x29));
            // The track is 104 px long, the full length of the value bar drawn over it further
            // down; the two have to agree in place and size.
            layer.fillRoundedRectangle (card.getX() + 14.0f, card.getY() + 41.0f, 104.0f, 2.0f, 1.0f);
        });

        // Of what the two images hold, the arc round a hovered or pressed orb crosses only the
        // shell's edge and the connector, both in the arc's colour: drawn over them, it shows
        // as it did drawn between them.
        if (pressed || hovered)
        {
            // The path is a member and is cleared before each use, so its storage can serve again.
            // The arc is stroked before the value bar below takes over the same path.
            macroValuePath.clear();
            addArcSegment (macroValuePath, c, r, sweepStart, sweepStart + sweep * v);
            g.setColour (at (accent, pressed ? 0x73 : 0x33));
            g.strokePath (macroValuePath, roundStroke (1.5f));
        }
        // The bar starts at the left end of the track in the left bank and at the right end in the
        // right bank. At 0.25 it is 26 px long, and on the right it covers 92 to 118 px from the
        // card's left side.
        const auto fill = 104.0f * v;
        macroValuePath.clear();
        macroValuePath.addRoundedRectangle (leftBank ? card.getX() + 14.0f : card.getX() + 118.0f - fill,
                                            card.getY() + 41.0f, fill, 2.0f, 1.0f);
        g.setColour (at (accent, 0xbd));
        g.fillPath (macroValuePath);
        // The percentage shares the caption's row but takes the opposite end: on the right for
        // left-aligned captions, on the left for right-aligned ones.
        drawText (g, macroPercentText (v),
                  {leftBank ? card.getX() + 84.0f : card.getX() + 14.0f, card.getY() + 6.0f, 34.0f, 13.0f},
                  at (ink, 0xa8), 9.5f, true, juce::Justification::centred);
    }
}

// Finds where the reticle and the text panel go. It is not const because the current pick frame is
// copied into a member that serves as scratch space.
PerformancePagePanel::SnipeHudGeometry PerformancePagePanel::snipeHudGeometry()
{
    const float w = (float)getWidth(), h = (float)getHeight();
    SnipeHudGeometry geometry{{w / 2.0f, h / 2.0f}, {}};
    // The frame is copied only when the handle is valid and the model ready. If the copy fails or
    // no entry has the parameter's id, the reticle stays at the centre of the page.
    if (snipeHandle.isValid() && genomeModel.ready && copyCurrentPickFrame (pickFrameScratch))
        for (const auto& entry : pickFrameScratch.entries)
            if (entry.parameterId == snipeHandle.toString())
            {
                geometry.reticle = pageFromViewport (pickFrameScratch, entry);
                break;
            }
    // Without a descriptor or a value there is nothing to write, so the panel is left empty;
    // drawSnipeHud tests for that.
    if (genomeModel.findDescriptor (snipeHandle) == nullptr || genomeModel.findValueCell (snipeHandle) == nullptr)
        return geometry;
    const auto p = geometry.reticle;
    // The panel goes 130 px right of the reticle but stays 40 px inside the page, and its top lies
    // between 132 and h - 208, with 132 winning on low pages. On a page of 1400 by 800, a reticle
    // at 1200, 100 puts it at 1082, 132.
    geometry.panel = {std::min (p.x + 130.0f, w - 318.0f), p.y - 68.0f < 132.0f ? 132.0f : std::min (p.y - 68.0f, h - 208.0f),
                      278.0f, 150.0f};
    return geometry;
}

// Returns the title, value, section and return note. An item without a region shows its control
// type as the section, so that row has a fallback.
PerformancePagePanel::SnipeHudText PerformancePagePanel::snipeHudText (const orlune::performance::GenomeParameterDescriptor& descriptor,
                                                                     const orlune::performance::ParameterValueCell& cell) const
{
    return {descriptor.display.toUpperCase(), semanticPrimaryText (descriptor, cell),
            descriptor.region.isNotEmpty() ? descriptor.region : descriptor.controlType,
            snipeReturnPending ? "Returns after edit" : "Release to return"};
}

// Draws the rings and cross lines first, whatever is known about the parameter, and adds the panel
// and its pointer line only if the descriptor and value are there.
void PerformancePagePanel::drawSnipeHud (juce::Graphics& g)
{
    const auto geometry = snipeHudGeometry();
    const auto p = geometry.reticle;
    g.setColour (at (cyan, 0x38));
    g.drawEllipse (p.x - 92.0f, p.y - 92.0f, 184.0f, 184.0f, 1.0f);
    g.setColour (at (ink, 0x5c));
    g.drawEllipse (p.x - 28.0f, p.y - 28.0f, 56.0f, 56.0f, 1.0f);
    g.drawLine (p.x - 135.0f, p.y, p.x - 38.0f, p.y, 1.0f);
    g.drawLine (p.x + 38.0f, p.y, p.x + 135.0f, p.y, 1.0f);
    g.drawLine (p.x, p.y - 116.0f, p.x, p.y - 38.0f, 1.0f);
    g.drawLine (p.x, p.y + 38.0f, p.x, p.y + 116.0f, 1.0f);

    const auto* descriptor = genomeModel.findDescriptor (snipeHandle);
    const auto* cell = genomeModel.findValueCell (snipeHandle);
    // Both pointers are looked up again here, as snipeHudGeometry returns rectangles only, and
    // have to be tested before the dereferences below.
    if (geometry.panel.isEmpty() || descriptor == nullptr || cell == nullptr)
        return;
    const auto c = orlune::performance::GenomeSemanticModelBridge::regionColorFor (descriptor->region);
    const auto tint = opaqueOf (c.r, c.g, c.b);
    const auto text = snipeHudText (*descriptor, *cell);

    // The panel sits on whole pixels and is drawn from an image made at its own origin, so
    // the same picture follows the reticle until its texts change.
    const auto origin = geometry.panel.getPosition().roundToInt();
    const juce::Rectangle<float> panel (geometry.panel.getWidth(), geometry.panel.getHeight());
    OrluneUI::LayerKey key;
    key.add (std::uint32_t{4}).add (panel).add (tint);
    addText (addText (addText (addText (key, text.title), text.value), text.section), text.returnText);
    {
        // The scope restores the old origin before the pointer line is drawn, since that line uses
        // page coordinates.
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (origin);
        snipePanelCache.draw (g, key, panel.expanded (1.0f), [&] (juce::Graphics& layer)
        {
            fillGlass (layer, panel, 8.0f, 0.72f, tint);
            // The content keeps 20 px at the sides and 18 px above and below in a panel of 278 by
            // 150. The title takes 28 px and the three rows 24 each, so 100 of the 114 px are
            // used.
            auto content = juce::Rectangle<float> (20.0f, 18.0f, 238.0f, 114.0f);
            drawText (layer, text.title, content.removeFromTop (28.0f), at (ink, 0xf5), 18.0f, true,
                      juce::Justification::centredLeft, true);
            // Each call cuts its strip off the top of content, so the order of the calls below is
            // the order on screen. Labels take 78 px and values start at 86.
            const auto row = [&layer, &content] (const char* label, const juce::String& value, juce::Colour colour)
            {
                auto area = content.removeFromTop (std::min (content.getHeight(), 24.0f));
                drawText (layer, label, area.withWidth (78.0f), at (ink, 0x8a), 10.5f, false, juce::Justification::centredLeft, true);
                drawText (layer, value, area.withTrimmedLeft (86.0f), colour, 11.4f, false, juce::Justification::centredLeft, true);
                layer.setColour (at (ink, 0x14));
                layer.drawLine (area.getX(), area.getBottom(), area.getRight(), area.getBottom(), 0.8f);
            };
            row ("VALUE", text.value, at (cyan, 0xeb));
            row ("SECTION", text.section, at (ink, 0xd6));
            row ("RETURN", text.returnText, at (orange, 0xdb));
        });
    }
    // The rounded origin is used again so that the dot and line meet the panel where it was really
    // drawn. The dot is centred on its left edge at 75 px, half of its height, and the line runs
    // from there to the reticle's centre.
    const auto x = (float)origin.x, y = (float)origin.y;
    g.setColour (at (orange, 0xd1));
    g.fillEllipse (x - 7.0f, y + 68.0f, 14.0f, 14.0f);
    g.drawLine (x - 1.0f, y + 75.0f, p.x, p.y, 1.0f);
}
