/*
 * Draws the master knob in layers from back to front: track arc, value arc with a wider
 * translucent copy over it, shaded body, pointer. Slider position gives one angle, shared by the
 * value arcs and the pointer, and one colour from valueColour. Lengths follow the shorter side of
 * the bounds, apart from a few fixed pixel offsets.
 */
#include "ui/master/MasterReactorPanel.h"

// The master section's knob look.

namespace
{
using juce::Colour;

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float width)
{
    juce::Path arc;
    // Angles are radians clockwise from twelve o'clock, the same zero the pointer's rotation uses
    // below.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

//==============================================================================
juce::Colour MasterReactorPanel::ReactorKnobLookAndFeel::valueColour (float p) const
{
    if (isLightTheme)
        return palette.orbAccent;
    const Colour green (0xFF00FF88u), cyan (0xFF00E0FFu), orange (0xFFFF4400u);
    // Both halves meet at pure cyan when p is 0.5. For example, 0.25 is midway from green to cyan
    // and 0.75 midway from cyan to orange.
    return p < 0.5f ? green.interpolatedWith (cyan, 2.0f * p) : cyan.interpolatedWith (orange, 2.0f * (p - 0.5f));
}

void MasterReactorPanel::ReactorKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width,
                                                                   int height, float sliderPos, float rotaryStartAngle,
                                                                   float rotaryEndAngle, juce::Slider&)
{
    const juce::Point<float> centre ((float)x + (float)width / 2.0f, (float)y + (float)height / 2.0f);
    // A 40 px knob gives R 19.2, arc radius 17.28 and track 2.3; the widest arc then ends near
    // 18.7, inside the bounds.
    const float R = 0.48f * (float)juce::jmin (width, height);
    const float arcRadius = 0.9f * R;
    const float track = 0.12f * R;
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (isLightTheme ? palette.ringTrack : Colour (0xFF050505u));
    strokeArc (g, centre, arcRadius, rotaryStartAngle, rotaryEndAngle, track);

    const auto value = valueColour (sliderPos);
    g.setColour (value);
    strokeArc (g, centre, arcRadius, rotaryStartAngle, angle, 0.4f * track);
    // The cast selects the 0..255 alpha overload, not the 0..1 float one.
    g.setColour (value.withAlpha ((juce::uint8) (isLightTheme ? 0x47 : 0x66)));
    strokeArc (g, centre, arcRadius, rotaryStartAngle, angle, 1.2f * track);

    const float body = 0.65f * R;
    const auto bodyBox = juce::Rectangle<float> (2.0f * body, 2.0f * body).withCentre (centre);
    g.setGradientFill (juce::ColourGradient::vertical (
        isLightTheme ? palette.orbBody.brighter (0.12f) : Colour (0xFF202225u), bodyBox.getY(),
        isLightTheme ? palette.orbBody.darker (0.18f) : Colour (0xFF101113u), bodyBox.getBottom()));
    g.fillEllipse (bodyBox);
    g.setColour (isLightTheme ? palette.orbRing : juce::Colours::white.withAlpha (0.1f));
    g.drawEllipse (bodyBox, 1.0f);

    // The pointer's shapes are turned rather than the context, so the drawing stays plain fills.
    const auto turn = juce::AffineTransform::rotation (angle, centre.x, centre.y);
    juce::Path shadow;
    // Twice the pointer's width and starting 2 px further out, so a dark rim shows around it.
    shadow.addRoundedRectangle (centre.x - 2.0f, centre.y - body + 2.0f, 4.0f, 0.5f * body, 2.0f);
    g.setColour (juce::Colours::black.withAlpha (isLightTheme ? 0.55f : 0.8f));
    g.fillPath (shadow, turn);
    juce::Path pointer;
    pointer.addRoundedRectangle (centre.x - 1.0f, centre.y - body + 4.0f, 2.0f, 0.4f * body, 1.0f);
    g.setColour (value);
    g.fillPath (pointer, turn);
}
