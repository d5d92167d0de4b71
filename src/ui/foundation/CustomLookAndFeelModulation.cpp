/*
 * Paints modulation feedback around a rotary slider, taking sizes from the geometry passed in and
 * storing nothing. Each route gets its own concentric ring, where one segment shows its depth and
 * a fainter one its live value, both drawn by the same segment helper. The drop-target ring is a
 * separate pass with its own checks and colour.
 */
#include "ui/foundation/CustomLookAndFeel.h"

#include "ui/panels/ModulationAdornmentGeometry.h"
#include "ui/panels/ModulationArcInfo.h"
#include "ui/panels/ModulationVisualState.h"

// The modulation adornments of a knob: route arcs on its rings and the drop-target ring.

void CustomLookAndFeel::drawRouteArcSegment (juce::Graphics& g, juce::Rectangle<float> ring, float rotaryStartAngle,
                                             float rotaryEndAngle, float from, float to, juce::Colour colour,
                                             float opacity, float ringStrokeWidth)
{
    // Proportions outside 0..1 are cut to the knob's sweep, so a route from 0.8 to 1.3 ends at 1.
    // Limiting comes before the length test, so a span wholly past one end collapses and draws
    // nothing.
    from = juce::jlimit (0.0f, 1.0f, from);
    to = juce::jlimit (0.0f, 1.0f, to);
    if (std::abs (to - from) <= 0.002f)
        return;

    const float range = rotaryEndAngle - rotaryStartAngle;
    juce::Path arc;
    // The ends are sorted, so a negative depth draws the same arc as a positive one over the same
    // span.
    arc.addCentredArc (ring.getCentreX(), ring.getCentreY(), ring.getWidth() * 0.5f, ring.getHeight() * 0.5f, 0.0f,
                       rotaryStartAngle + juce::jmin (from, to) * range,
                       rotaryStartAngle + juce::jmax (from, to) * range, true);

    // The colour's own alpha is replaced: glow, then core.
    const float alpha = juce::jlimit (0.0f, 1.0f, opacity);
    // The wide stroke goes first so that the narrower, stronger core lies on top of it.
    g.setColour (colour.withAlpha (0.48f * alpha));
    g.strokePath (arc, juce::PathStrokeType (ringStrokeWidth * 2.45f, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));
    g.setColour (colour.withAlpha (alpha));
    g.strokePath (arc, juce::PathStrokeType (ringStrokeWidth * 1.35f, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));
}

void CustomLookAndFeel::drawModulationArc (juce::Graphics& g, const ModulationAdornmentGeometry& geometry,
                                           juce::Slider& slider, const std::vector<ModulationArcInfo>& arcs)
{
    if (geometry.arcThickness <= 0.0f || geometry.ringBounds.isEmpty())
        return;

    const auto rotary = slider.getRotaryParameters();
    for (size_t k = 0; k < arcs.size(); ++k)
    {
        // Route 0 uses the full ring and each later one moves inwards by one pitch: at a pitch of
        // 4, route 2 is inset by 8 px on every side. The order of the vector therefore decides
        // which routes are dropped when space runs out.
        const auto ring = geometry.ringBounds.reduced ((float)k * geometry.ringPitch);
        if (ring.isEmpty())
            break; // no room for this route's ring or any further one

        // The base-to-depth span carries the route; the live span runs fainter over it.
        const auto& arc = arcs[k];
        // Active outranks hovered, and disabling halves either result. A hovered, disabled route
        // gets 0.45 for its depth span and 0.225 for its live span.
        float opacity = arc.active ? 0.98f : (arc.hovered ? 0.9f : 0.76f);
        if (!arc.enabled)
            opacity *= 0.5f;
        drawRouteArcSegment (g, ring, rotary.startAngleRadians, rotary.endAngleRadians, arc.baseProportion,
                             arc.endpointProportion, arc.colour, opacity, geometry.arcThickness);
        drawRouteArcSegment (g, ring, rotary.startAngleRadians, rotary.endAngleRadians, arc.baseProportion,
                             arc.liveProportion, arc.colour, 0.5f * opacity, geometry.arcThickness);
    }
}

void CustomLookAndFeel::drawModulationDragTarget (juce::Graphics& g, const ModulationAdornmentGeometry& geometry,
                                                  juce::Slider&, const ModulationVisualState& state)
{
    const float w = geometry.arcThickness;
    const bool usable = geometry.bounds.getWidth() > 0.0f && geometry.bounds.getHeight() > 0.0f &&
                        geometry.ringBounds.getWidth() > 0.0f && geometry.ringBounds.getHeight() > 0.0f && w > 0.0f &&
                        geometry.ringPitch > 0.0f;
    if (!usable || !state.enabled)
        return;

    // The colour is looked up on this look-and-feel, not on the slider, so a thumb colour set on
    // one slider has no effect here.
    const juce::Colour c = isColourSpecified (juce::Slider::thumbColourId) ? findColour (juce::Slider::thumbColourId)
                                                                           : juce::Colours::black;
    const auto outer = geometry.ringBounds.expanded (w * 0.5f);
    if (outer.isEmpty())
        return;

    // Insetting by the ring thickness plus half a pixel keeps the tint inside the ring band. On a
    // small knob nothing may remain, and then only the outline is drawn.
    const auto disc = outer.reduced (w + 0.5f);
    if (!disc.isEmpty())
    {
        // The cast selects the 0..255 overload of withAlpha; the float overload expects 0..1.
        g.setColour (c.withAlpha ((juce::uint8) (state.highlighted ? 0x1C : 0x1A)));
        g.fillEllipse (disc);
    }
    g.setColour (c.withAlpha ((juce::uint8) (state.highlighted ? 0x99 : 0x8F)));
    g.drawEllipse (outer, state.highlighted ? 1.6f : 1.5f);
}
