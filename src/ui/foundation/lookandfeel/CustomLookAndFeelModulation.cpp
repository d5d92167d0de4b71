/*
 * Paints modulation onto a knob in two separate passes: the routes' rings with their handles and
 * live dots, and the ring that marks the knob as a drop target. Both take their positions from a
 * ModulationAdornmentGeometry and draw nothing when it is not usable. Route values are proportions
 * from 0 to 1, mapped linearly onto the slider's rotary angles. The state rules for hovered,
 * grabbed, emphasised and disabled routes sit in one function that fills a style record, and the
 * ring drawing just reads that record.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"

#include "ui/panels/ModulationAdornmentGeometry.h"
#include "ui/panels/ModulationArcInfo.h"
#include "ui/panels/ModulationVisualState.h"

#include <cmath>

// The modulation adornments of a knob: route arcs on its rings and the drop-target ring.

void CustomLookAndFeel::drawRouteArcSegment (juce::Graphics& g, juce::Rectangle<float> ring, float rotaryStartAngle,
                                             float rotaryEndAngle, float from, float to, juce::Colour colour,
                                             float opacity, float ringStrokeWidth)
{
    // Clamping comes before the length test, so a segment that lies wholly outside the travel
    // collapses and is skipped: 1.2 to 1.5 becomes 1 to 1.
    from = juce::jlimit (0.0f, 1.0f, from);
    to = juce::jlimit (0.0f, 1.0f, to);
    // The rounded caps would turn an almost empty segment into a visible dot.
    if (std::abs (to - from) <= 0.002f)
        return;

    const float range = rotaryEndAngle - rotaryStartAngle;
    juce::Path arc;
    // The ends may arrive in either order; the path runs from the smaller to the larger angle.
    arc.addCentredArc (ring.getCentreX(), ring.getCentreY(), ring.getWidth() * 0.5f, ring.getHeight() * 0.5f, 0.0f,
                       rotaryStartAngle + juce::jmin (from, to) * range,
                       rotaryStartAngle + juce::jmax (from, to) * range, true);

    // The colour's own alpha is replaced: glow, then core.
    const float alpha = juce::jlimit (0.0f, 1.0f, opacity);
    // With an opacity of 0.3 and a stroke width of 4, the glow is 9.8 wide at alpha 0.144 and the
    // core 5.4 wide at alpha 0.3. The core comes second, or the glow would tint it.
    g.setColour (colour.withAlpha (0.48f * alpha));
    g.strokePath (arc, juce::PathStrokeType (ringStrokeWidth * 2.45f, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));
    g.setColour (colour.withAlpha (alpha));
    g.strokePath (arc, juce::PathStrokeType (ringStrokeWidth * 1.35f, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));
}

namespace
{
// How one route's ring is drawn in its state: at rest, hovered, grabbed, and on a disabled
// knob or a route without a contract.
struct RouteStyle
{
    float arcAlpha, arcWidthFactor;
    // The outline alpha applies to the window background colour and the inner alpha to white; the
    // fill and glow alphas apply to the route's colour.
    float handleFillAlpha, handleOutlineAlpha, handleInnerAlpha, handleGlowAlpha;
    float handleRadius, handleOutlineWidth;
    float liveDotAlpha;
    // An 8-bit alpha among floats: 0x1f is about 12 %. The type picks the withAlpha overload, so
    // changing it to float would change what the number means.
    juce::uint8 liveHaloAlpha;
};

// Picks a base style, with grabbed ahead of hovered ahead of resting, then applies emphasis and
// last the disabled dimming. The order matters: an emphasised, disabled route at rest gets an
// outline of 0.58 * 0.45 = 0.261, whereas dimming first would let the emphasis lift it back to
// 0.58.
RouteStyle styleOf (const ModulationArcInfo& arc, float restingHandleRadius)
{
    // This list and the two below fill RouteStyle by position, so reordering its fields can shift
    // the values without a compile error.
    RouteStyle s{0.76f, 1.0f, 0.9f, 0.42f, 0.12f, 0.0f, restingHandleRadius, 1.1f, 0.82f, 0x1f};
    if (arc.active)
        s = {0.98f, 1.1f, 1.0f, 0.78f, 0.25f, 0.22f, restingHandleRadius + 1.55f, 1.6f, 0.86f, 0x1f};
    else if (arc.hovered)
        s = {0.9f, 1.06f, 1.0f, 0.64f, 0.2f, 0.12f, restingHandleRadius + 1.05f, 1.1f, 0.82f, 0x1f};

    // Emphasis sets lower limits: a resting outline rises from 0.42 to 0.58, while a hovered one
    // keeps its 0.64.
    if (arc.emphasised)
    {
        s.handleOutlineAlpha = juce::jmax (s.handleOutlineAlpha, 0.58f);
        s.handleInnerAlpha = juce::jmax (s.handleInnerAlpha, 0.16f);
    }
    if (!arc.enabled)
    {
        s.arcAlpha *= 0.5f;
        s.handleFillAlpha *= 0.55f;
        s.handleOutlineAlpha *= 0.45f;
        s.handleInnerAlpha *= 0.35f;
        s.handleGlowAlpha = 0.0f;
        // These are 0.45 times the enabled alphas, 0.86 * 0.45 = 0.387 and 0.82 * 0.45 = 0.369,
        // written out; a change to the enabled values does not carry over.
        s.liveDotAlpha = arc.active ? 0.387f : 0.369f;
        s.liveHaloAlpha = 0x0b;
    }
    return s;
}

// The glow of a hovered or grabbed route over the whole knob face.
struct GlowStyle
{
    // glowAlpha is the alpha at the centre. A zero ringAlpha or outlineAlpha leaves that circle
    // out.
    float glowAlpha, ringAlpha, outlineAlpha, outlineWidth;
};

// Gives the radius of the largest circle around p that stays inside the area, negative once p is
// outside. In an area from 0 to 40 both ways, the point (30, 20) gives 10.
float distanceToEdges (juce::Point<float> p, juce::Rectangle<float> area) noexcept
{
    return juce::jmin (p.x - area.getX(), area.getRight() - p.x, p.y - area.getY(), area.getBottom() - p.y);
}

void strokeCircle (juce::Graphics& g, juce::Point<float> centre, float radius, float width)
{
    // Callers subtract margins without checking the result; a radius of zero or less draws
    // nothing.
    if (radius > 0.0f)
        g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), width);
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    if (radius > 0.0f)
        g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
}

void drawRouteGlow (juce::Graphics& g, const ModulationAdornmentGeometry& geometry, juce::Colour colour,
                    const GlowStyle& style)
{
    const float a = geometry.arcThickness;
    // The disc reaches the outer edge of the ring's stroke unless the bounds are nearer. A ring 40
    // wide with thickness 4 gives 22; a centre 24 from the nearest edge with an edge margin of 2
    // allows 24 - 2.5 = 21.5, which wins.
    const float radius =
        juce::jmin (0.5f * geometry.ringBounds.getWidth() + 0.5f * a,
                    distanceToEdges (geometry.centre, geometry.bounds) - (0.5f * geometry.edgeMargin + 1.5f));
    if (radius <= 0.0f)
        return;

    const auto c = geometry.centre;
    // The second point lies on the disc's rim, so the fade to a tenth of the alpha ends where the
    // fill does.
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (style.glowAlpha), c,
                                             colour.withAlpha (0.1f * style.glowAlpha), {c.x, c.y + radius}, true));
    fillCircle (g, c, radius);
    if (style.ringAlpha > 0.0f)
    {
        g.setColour (colour.withAlpha (style.ringAlpha));
        strokeCircle (g, c, radius - (a + 1.0f), 1.0f);
    }
    if (style.outlineAlpha > 0.0f)
    {
        g.setColour (colour.brighter (0.18f).withAlpha (style.outlineAlpha));
        // Moved in by 0.75 so that the widest outline used here, 1.35, stays within the disc.
        strokeCircle (g, c, radius - 0.75f, style.outlineWidth);
    }
}

// The three proportions of a route that arrived without them: plain offsets over the
// slider's range.
void resolveProportions (ModulationArcInfo& arc, juce::Slider& slider)
{
    // hi is never below lo, which jlimit requires of its limits.
    const double lo = slider.getMinimum(), hi = juce::jmax (slider.getMinimum(), slider.getMaximum());
    const double v = slider.getValue();
    const auto proportionOf = [&] (double value)
    {
        // An empty slider range can give 0/0, and NaN passes through jlimit unchanged, so the
        // finite check turns it into 0.
        const auto p = (float)slider.valueToProportionOfLength (juce::jlimit (lo, hi, value));
        return std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : 0.0f;
    };
    // On a linear slider from 0 to 10 at value 4, a depth of 0.5 swings by 5: base 0.4, endpoint
    // 0.9, and a live value of -0.5 gives 0.15. The offset is added in slider values and mapped
    // afterwards, so a skewed slider bends the result.
    const double swing = (double)arc.depth * (hi - lo);
    arc.baseProportion = proportionOf (v);
    arc.endpointProportion = proportionOf (v + swing);
    arc.liveProportion = proportionOf (v + swing * (double)arc.liveValue);
}
} // namespace

void CustomLookAndFeel::drawModulationArc (juce::Graphics& g, const ModulationAdornmentGeometry& geometry,
                                           juce::Slider& slider, const std::vector<ModulationArcInfo>& arcs)
{
    if (!geometry.isUsable())
        return;

    const float a = geometry.arcThickness;
    const auto rotary = slider.getRotaryParameters();
    const float startAngle = rotary.startAngleRadians, travel = rotary.endAngleRadians - rotary.startAngleRadians;
    const auto angleOf = [&] (float proportion) { return startAngle + juce::jlimit (0.0f, 1.0f, proportion) * travel; };
    // Counts the leading routes that have a ring and stops at the first without one; routes after
    // that are not drawn.
    const int drawn = [&]
    {
        int k = 0;
        while (k < (int)arcs.size() && geometry.isRingDrawn (k))
            ++k;
        return k;
    }();

    // Glows get a loop of their own because they cover the knob face; drawn with the rings, a
    // later route's glow would tint the rings before it.
    for (int k = 0; k < drawn; ++k)
    {
        const auto& arc = arcs[(size_t)k];
        if (!arc.enabled || !(arc.hovered || arc.active))
            continue;
        drawRouteGlow (g, geometry, arc.colour,
                       arc.active ? GlowStyle{0.22f, 0.14f, 0.36f, 1.35f} : GlowStyle{0.12f, 0.08f, 0.22f, 1.05f});
    }

    const auto handleOutline = findColour (juce::ResizableWindow::backgroundColourId);
    for (int k = 0; k < drawn; ++k)
    {
        // A copy, so that proportions resolved here do not alter the caller's vector.
        auto arc = arcs[(size_t)k];
        if (!arc.proportionsResolved)
            resolveProportions (arc, slider);
        const auto style = styleOf (arc, geometry.handleRadius);
        const auto ring = geometry.getRing (k);
        const auto band = [&] (float from, float to, juce::Colour colour, float alpha)
        { drawRouteArcSegment (g, ring, startAngle, rotary.endAngleRadians, from, to, colour, alpha, a); };

        // The swing band: a bipolar source's two halves, else the whole range.
        if (arc.positiveBand.visible || arc.negativeBand.visible)
        {
            if (arc.negativeBand.visible)
                band (arc.negativeBand.start, arc.negativeBand.end, arc.negativeBand.colour,
                      arc.previewOnly ? 0.18f : 0.3f);
            if (arc.positiveBand.visible)
                band (arc.positiveBand.start, arc.positiveBand.end, arc.colour, arc.previewOnly ? 0.15f : 0.24f);
        }
        else if (arc.rangeVisible)
        {
            band (arc.rangeStart, arc.rangeEnd, arc.colour, arc.previewOnly ? 0.1f : 0.16f);
        }

        // The depth arc, from the value to where the depth takes it.
        const float from = angleOf (juce::jmin (arc.baseProportion, arc.endpointProportion));
        const float to = angleOf (juce::jmax (arc.baseProportion, arc.endpointProportion));
        // Equal angles are skipped because the rounded caps would leave a dot. A negative depth
        // was already put in order by jmin and jmax above.
        if (to > from)
        {
            juce::Path depthArc;
            depthArc.addCentredArc (ring.getCentreX(), ring.getCentreY(), 0.5f * ring.getWidth(),
                                    0.5f * ring.getHeight(), 0.0f, from, to, true);
            g.setColour (arc.colour.withAlpha (style.arcAlpha));
            g.strokePath (depthArc, juce::PathStrokeType (a * style.arcWidthFactor, juce::PathStrokeType::curved,
                                                          juce::PathStrokeType::rounded));
        }

        // The live dot, where the source takes the value now.
        const auto live = geometry.getPointOnRing (angleOf (arc.liveProportion), k);
        g.setColour (arc.colour.withAlpha (style.liveHaloAlpha));
        fillCircle (g, live, geometry.liveHaloRadius);
        g.setColour (arc.colour.brighter (0.2f).withAlpha (style.liveDotAlpha));
        fillCircle (g, live, geometry.liveDotRadius);

        // The depth handle.
        const auto handle = geometry.getPointOnRing (angleOf (arc.endpointProportion), k);
        const float r = style.handleRadius;
        if (style.handleGlowAlpha > 0.0f)
        {
            g.setColour (arc.colour.withAlpha (0.55f * style.handleGlowAlpha));
            // Near the edge of the bounds the glow shrinks to keep the margin, and fillCircle
            // drops it if nothing remains.
            fillCircle (g, handle,
                        juce::jmin (r + (arc.active ? 3.0f : 2.0f),
                                    distanceToEdges (handle, geometry.bounds) - geometry.edgeMargin));
        }
        g.setColour (arc.colour.withAlpha (style.handleFillAlpha));
        fillCircle (g, handle, r);
        g.setColour (handleOutline.withAlpha (style.handleOutlineAlpha));
        strokeCircle (g, handle, r, style.handleOutlineWidth);
        if (style.handleInnerAlpha > 0.0f)
        {
            g.setColour (juce::Colours::white.withAlpha (style.handleInnerAlpha));
            strokeCircle (g, handle, juce::jmax (r - 1.0f, 0.0f), 1.0f);
        }
    }
}

void CustomLookAndFeel::drawModulationDragTarget (juce::Graphics& g, const ModulationAdornmentGeometry& geometry,
                                                  juce::Slider&, const ModulationVisualState& state)
{
    const float w = geometry.arcThickness;
    if (!geometry.isUsable() || !state.enabled)
        return;

    const juce::Colour c = isColourSpecified (juce::Slider::thumbColourId) ? findColour (juce::Slider::thumbColourId)
                                                                           : juce::Colours::black;
    // ringBounds follows the middle of the stroke, so half a thickness more reaches its outer
    // edge.
    const auto outer = geometry.ringBounds.expanded (w * 0.5f);
    if (outer.isEmpty())
        return;

    // With a ring 40 wide and thickness 4, outer is 44 wide and the disc 44 - 9 = 35, half a pixel
    // clear of the stroke's inner edge.
    const auto disc = outer.reduced (w + 0.5f);
    if (!disc.isEmpty())
    {
        // The cast selects the 0 to 255 alpha overload: 0x1C is about 11 %, 0x1A about 10 %.
        g.setColour (c.withAlpha ((juce::uint8) (state.highlighted ? 0x1C : 0x1A)));
        g.fillEllipse (disc);
    }
    g.setColour (c.withAlpha ((juce::uint8) (state.highlighted ? 0x99 : 0x8F)));
    g.drawEllipse (outer, state.highlighted ? 1.6f : 1.5f);
}
