/*
 * Works out from a knob's size where its concentric route rings lie and how thick their strokes
 * are. forKnob does the sizing once and the other methods only read the stored result, so a
 * resized knob needs a new geometry. getRing derives the inner rings from ringBounds and
 * ringPitch; isRingDrawn and getPointOnRing build on it.
 */
#include "ui/panels/ModulationAdornmentGeometry.h"

#include <cmath>

ModulationAdornmentGeometry ModulationAdornmentGeometry::forKnob (float width, float height, bool textBoxBelow,
                                                                  float textBoxHeight)
{
    ModulationAdornmentGeometry g;
    // The jmin keeps the face height from going below 0 when the text box is taller than the knob.
    const float faceHeight = textBoxBelow ? height - juce::jmin (height, textBoxHeight + 0.5f) : height;
    g.bounds = {0.0f, 0.0f, width, height};
    g.centre = {width * 0.5f, faceHeight * 0.5f};
    // Leaves ringBounds empty and the thicknesses at 0, so isUsable is false.
    if (width < 1.0f || height < 1.0f)
        return g;

    // The room around the centre, measured to the full height (the text box counts).
    const float m = juce::jmin (g.centre.x, width - g.centre.x, g.centre.y, height - g.centre.y);
    const float t = juce::jmax (m - 7.0f, 0.0f);
    g.arcThickness = juce::jlimit (2.0f, 4.0f, 0.1f * t);
    g.trackThickness = juce::jlimit (1.0f, 1.6f, 0.04f * t);
    g.ringGap = juce::jlimit (1.5f, 3.0f, 0.05f * t);
    g.ringPitch = g.ringGap + g.arcThickness;
    // Width 60, height 80 and a 19.5 text box give centre (30, 30), m = 30, t = 23, arc 2.3, pitch
    // 3.8 and side 46.
    const float side =
        2.0f * juce::jmax (m - juce::jmax (g.arcThickness * 0.5f, g.trackThickness * 0.5f, 6.0f) - 1.0f, 0.0f);
    g.ringBounds = juce::Rectangle<float> (side, side).withCentre (g.centre);
    return g;
}

bool ModulationAdornmentGeometry::isUsable() const noexcept
{
    return bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f && ringBounds.getWidth() > 0.0f &&
           ringBounds.getHeight() > 0.0f && arcThickness > 0.0f && ringPitch > 0.0f;
}

juce::Rectangle<float> ModulationAdornmentGeometry::getRing (int ring) const noexcept
{
    if (ring < 0)
        return {};
    const float inset = (float)ring * ringPitch;
    const auto c = ringBounds.getCentre();
    return juce::Rectangle<float> (juce::jmax (0.0f, ringBounds.getWidth() - 2.0f * inset),
                                   juce::jmax (0.0f, ringBounds.getHeight() - 2.0f * inset))
        .withCentre (c);
}

bool ModulationAdornmentGeometry::isRingDrawn (int ring) const noexcept
{
    const auto r = getRing (ring);
    return ring >= 0 && r.getWidth() > 4.0f * arcThickness && r.getHeight() > 4.0f * arcThickness;
}

juce::Point<float> ModulationAdornmentGeometry::getPointOnRing (float angle, int ring) const noexcept
{
    if (ring < 0 || !isUsable())
        return centre;
    const auto r = getRing (ring);
    const float radius = 0.5f * juce::jmin (r.getWidth(), r.getHeight());
    // y grows downwards, hence the minus: angle 0 lands above the centre.
    return {centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle)};
}
