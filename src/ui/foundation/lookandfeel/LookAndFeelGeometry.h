#pragma once

#include <juce_graphics/juce_graphics.h>

// The measurements of the themed look-and-feel's widgets, as pure functions of sizes and
// states, so that the drawing code and its tests share one source of numbers. Angles are
// JUCE's rotary convention: radians, 0 at twelve o'clock, growing clockwise. Any thread.
namespace OrluneUI
{
// A rotary knob inside a slider of width x height.
struct KnobGeometry
{
    bool visible = false;        // false: the area is too small, nothing is drawn
    float diameter = 0.0f;       // d, the side of the knob square
    float radius = 0.0f;         // r = d / 2
    juce::Point<float> centre;   // c
    juce::Rectangle<float> knob; // K, side d around c
    float bevel = 0.0f;          // b
    juce::Rectangle<float> cap;  // N, K reduced by b
    float capDiameter = 0.0f;    // dc
    float capRadius = 0.0f;      // rc
    float arcRadius = 0.0f;      // ra, the track and value-arc radius
    float trackThickness = 0.0f; // tw
};

// The text box below the knob (textBoxBelow) takes min(height, textBoxHeight + 0.5) off the
// height; a modulatable knob gets the narrower track.
KnobGeometry computeKnobGeometry (float width, float height, bool textBoxBelow, float textBoxHeight,
                                  bool modulatableKnob);

// The tick marks around a stepped knob.
struct DetentCrown
{
    int steps = 0;    // 0: no crown
    int litStep = -1; // the step nearest the position
    float outerRadius = 0.0f;
    float innerRadius = 0.0f;
    float lineThickness = 0.0f;
};

// A crown needs at least two steps and its "quiet" property switched on.
DetentCrown computeDetentCrown (int steps, bool quietCrownEnabled, float proportion, const KnobGeometry& knob);

// Where the value arc starts, as a proportion of the travel: the middle for a bipolar knob,
// the value 0 when the range runs from below 0 to above 0 (zeroProportion is where 0 lies),
// else the start.
float valueArcOriginProportion (bool drawBipolar, double rangeMinimum, double rangeMaximum, float zeroProportion);

// The angle of a proportion of the travel.
inline float rotaryAngle (float proportion, float startAngle, float endAngle)
{
    return startAngle + proportion * (endAngle - startAngle);
}

// A label's text border: its own border plus a padding on every side. The padding is the
// label's "orluneLabelPadPx", plus defaultPad when the label has no border of its own,
// clamped to 0..8.
juce::BorderSize<int> paddedLabelBorder (juce::BorderSize<int> ownBorder, int padProperty, int defaultPad);

// JUCE's combo box body. Rectangles are in the box's local coordinates.
struct ComboBoxGeometry
{
    int arrowZone = 0;              // the arrow zone's width before the body limits it
    float inset = 0.0f;             // i
    float bodyWidth = 0.0f;         // bw
    float bodyHeight = 0.0f;        // bh
    float corner = 0.0f;            // R
    float innerCorner = 0.0f;       // Ri
    juce::Rectangle<float> arrow;   // A
    juce::Rectangle<float> well;    // T, the text well left of the arrow zone
    juce::Rectangle<float> chamber; // Q, inside the well
    float chamberCorner = 0.0f;     // Rq
};

ComboBoxGeometry computeComboBoxGeometry (float width, float height);

// The combo box's own label: left inset and the arrow zone's reserve on the right.
juce::Rectangle<int> comboBoxTextBounds (int boxWidth, int boxHeight);

// A bubble's body and the base of its pointer towards the tip.
struct BubbleShape
{
    juce::Rectangle<float> body; // the body reduced by 0.5
    bool hasPointer = false;     // no pointer for a tip at (0, 0) or inside the body
    juce::Point<float> base1;
    juce::Point<float> base2;
};

BubbleShape computeBubbleShape (juce::Point<float> tip, juce::Rectangle<float> body);

// Round to the nearest integer, a half to the even neighbour.
float roundHalfEven (float value);
} // namespace OrluneUI
