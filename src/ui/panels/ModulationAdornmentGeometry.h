#pragma once

#include <juce_graphics/juce_graphics.h>

// Where a modulatable knob draws its route rings, in the knob's local coordinates. Route k's
// ring is ringBounds shrunk by k * ringPitch on every side; arcs on a ring are stroked
// arcThickness wide. Angles are JUCE's rotary convention: radians, 0 at twelve o'clock,
// growing clockwise.
struct ModulationAdornmentGeometry
{
    juce::Rectangle<float> bounds;     // the knob's local area
    juce::Rectangle<float> ringBounds; // the outermost route ring (route 0)
    juce::Point<float> centre;         // the centre of the knob face and of every ring
    float arcThickness = 0.0f;         // stroke width of the arcs on a ring
    float trackThickness = 0.0f;       // stroke width of a ring's track
    float ringGap = 0.0f;              // space between two rings' arcs
    float ringPitch = 0.0f;            // inset from one route's ring to the next
    float handleRadius = 4.0f;         // a depth handle at rest
    float liveDotRadius = 2.4f;
    float liveHaloRadius = 4.0f;
    float edgeMargin = 1.0f; // kept between glows and the knob's edges

    // The rings of a knob w x h; a text box below the knob takes its height + 0.5 off the
    // face. Below 1 px either way only bounds, centre and the constants are set.
    static ModulationAdornmentGeometry forKnob (float width, float height, bool textBoxBelow, float textBoxHeight);

    // Positive bounds and ring, arc thickness and ring pitch.
    bool isUsable() const noexcept;
    // Ring k, its size floored at 0; a negative k gives an empty ring.
    juce::Rectangle<float> getRing (int ring) const noexcept;
    // Ring k is drawn (and its handle hit) only while both sides exceed 4 * arcThickness;
    // the first ring that fails ends the list.
    bool isRingDrawn (int ring) const noexcept;
    // The point at that angle on ring `ring`, whose radius is half its smaller side; a
    // negative ring or an unusable geometry gives the centre.
    juce::Point<float> getPointOnRing (float angle, int ring) const noexcept;
};
