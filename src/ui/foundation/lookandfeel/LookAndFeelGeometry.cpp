/*
 * Computes the measurements of knobs, detent crowns, label borders, combo boxes and bubbles from
 * plain numbers, and returns them by value. The functions keep no state, and most stand alone;
 * computeDetentCrown needs the result of computeKnobGeometry for the same knob.
 * computeComboBoxGeometry and comboBoxTextBounds use the same arrow width formula, so a change to
 * one belongs in the other, or the text and the arrow zone drift apart.
 */
#include "ui/foundation/lookandfeel/LookAndFeelGeometry.h"

#include <cmath>

namespace OrluneUI
{
float roundHalfEven (float value)
{
    // nearbyint follows the current rounding mode, round-to-nearest-even by default.
    return std::nearbyint (value);
}

KnobGeometry computeKnobGeometry (float width, float height, bool textBoxBelow, float textBoxHeight,
                                  bool modulatableKnob)
{
    KnobGeometry k;
    if (width <= 0.0f || height <= 0.0f)
        return k;

    // The jmin keeps h from going below 0 when the text box is taller than the slider.
    const float h = textBoxBelow ? height - juce::jmin (height, textBoxHeight + 0.5f) : height;
    const float side = juce::jmin (width, h);
    // A 60 x 80 slider with a 19.5 px text box leaves h = 60, so pad = 4.8, d = 50.4 and the bevel
    // is 0.16 x 25.2 = 4.032. As pad is at least 2, a side of 4 or less leaves no knob.
    const float pad = juce::jlimit (2.0f, 6.0f, 0.08f * side);
    const float d = side - 2.0f * pad;
    if (d <= 0.0f)
        return k;

    k.visible = true;
    k.diameter = d;
    k.radius = d * 0.5f;
    k.centre = {width * 0.5f, h * 0.5f};
    k.knob = juce::Rectangle<float> (d, d).withCentre (k.centre);
    k.bevel = juce::jlimit (2.0f, 7.0f, 0.16f * k.radius);
    k.cap = k.knob.reduced (k.bevel);
    k.capDiameter = juce::jmax (0.0f, d - 2.0f * k.bevel);
    k.capRadius = k.capDiameter * 0.5f;
    if (modulatableKnob)
    {
        k.arcRadius = 0.84f * k.radius;
        k.trackThickness = juce::jlimit (1.6f, 6.0f, 0.11f * k.radius);
    }
    else
    {
        k.arcRadius = 0.92f * k.radius;
        k.trackThickness = juce::jlimit (1.6f, 6.0f, 0.12f * k.radius);
    }
    return k;
}

DetentCrown computeDetentCrown (int steps, bool quietCrownEnabled, float proportion, const KnobGeometry& knob)
{
    DetentCrown crown;
    if (steps < 2 || !quietCrownEnabled || !knob.visible)
        return crown;

    const int last = steps - 1;
    crown.steps = steps;
    // With 5 steps, a proportion of 0.6 gives 2.4 and lights step 2, while 0.625 gives 2.5 and
    // lights step 3. The clamp keeps a proportion outside 0..1 on a real step.
    crown.litStep = juce::jlimit (0, last, (int)std::round ((float)last * proportion));
    crown.outerRadius = knob.arcRadius + juce::jlimit (3.0f, 8.0f, 0.1f * knob.radius);
    // The tick length stays below the offset just added, so ticks begin outside arcRadius: at
    // radius 30 they run from 0.75 to 3 px beyond it.
    crown.innerRadius = crown.outerRadius - juce::jlimit (2.0f, 5.0f, 0.075f * knob.radius);
    crown.lineThickness = juce::jlimit (0.8f, 1.4f, 0.028f * knob.radius);
    return crown;
}

float valueArcOriginProportion (bool drawBipolar, double rangeMinimum, double rangeMaximum, float zeroProportion)
{
    if (drawBipolar)
        return 0.5f;
    // Both comparisons are strict, so a range of 0..10 or -10..0 falls through to the start of the
    // travel.
    if (rangeMinimum < 0.0 && rangeMaximum > 0.0)
        return juce::jlimit (0.0f, 1.0f, zeroProportion);
    return 0.0f;
}

juce::BorderSize<int> paddedLabelBorder (juce::BorderSize<int> ownBorder, int padProperty, int defaultPad)
{
    int pad = padProperty;
    // One non-zero side is enough to drop defaultPad. Without a border, a property of 3 and a
    // default of 6 sum to 9, which the clamp cuts to 8.
    if (ownBorder.getTop() == 0 && ownBorder.getLeft() == 0 && ownBorder.getBottom() == 0 && ownBorder.getRight() == 0)
        pad += defaultPad;
    pad = juce::jlimit (0, 8, pad);
    return {ownBorder.getTop() + pad, ownBorder.getLeft() + pad, ownBorder.getBottom() + pad,
            ownBorder.getRight() + pad};
}

ComboBoxGeometry computeComboBoxGeometry (float width, float height)
{
    ComboBoxGeometry c;
    const float w = width, h = height;
    // A height of 30 gives 19; a height of 24 gives 17, raised to 18.
    c.arrowZone = juce::jmax (18, (int)roundHalfEven (0.3f * h + 10.0f));
    c.inset = juce::jlimit (1.0f, 3.5f, 0.09f * h);
    c.bodyWidth = juce::jmax (0.0f, w - 2.0f * c.inset);
    c.bodyHeight = juce::jmax (0.0f, h - 2.0f * c.inset);

    // In a narrow box the arrow takes the whole body instead of reaching past its left edge.
    const float aw = juce::jmin ((float)c.arrowZone, c.bodyWidth);
    const float ax = c.inset + c.bodyWidth - aw;
    c.arrow = {ax, c.inset, aw, c.bodyHeight};

    c.corner = juce::jlimit (3.0f, 10.0f, 0.22f * h);
    c.innerCorner = c.corner - c.inset;

    const float wellRight = ax - 0.9f;
    // Once the arrow fills the body, wellRight lies left of the inset; moving wellLeft along with
    // it keeps the well's width at 0, not negative.
    const float wellLeft = juce::jmin (c.inset, wellRight);
    c.well = {wellLeft, c.inset, wellRight - wellLeft, c.bodyHeight};

    const float pp = juce::jlimit (2.0f, 5.0f, 0.12f * h);
    // The intersection takes the larger inset on each axis. At height 30, pp = 3.6, so the sides
    // go in by 3.6 and the top and bottom by 2.592; at height 20 the latter would be 1.728, and 2
    // applies.
    c.chamber = c.well.reduced (2.0f).getIntersection (c.well.reduced (pp, 0.72f * pp));
    c.chamberCorner = 0.7f * c.innerCorner < 2.0f ? 2.0f : juce::jmin (c.corner, 0.7f * c.innerCorner);
    return c;
}

juce::Rectangle<int> comboBoxTextBounds (int boxWidth, int boxHeight)
{
    const int hb = juce::jmax (1, boxHeight);
    const int rightReserve = juce::jmax (18, (int)roundHalfEven (0.3f * (float)hb + 10.0f));
    // A 120 x 30 box gets a left inset of 7 and a reserve of 19, leaving 94 px for the text.
    const int leftInset = juce::jmax (6, (int)roundHalfEven (0.22f * (float)hb));
    return {leftInset, 0, boxWidth - leftInset - rightReserve, hb};
}

BubbleShape computeBubbleShape (juce::Point<float> tip, juce::Rectangle<float> body)
{
    constexpr float endClearance = 9.0f; // corner radius 3 plus half the base, 6
    constexpr float halfBase = 6.0f;

    BubbleShape s;
    const auto r = body.reduced (0.5f);
    s.body = r;
    if (tip.x == 0.0f && tip.y == 0.0f)
        return s;

    // Keeps the pointer's base off the rounded corners: with r from 10 to 110, a tip at x = 12
    // gives 19, so the base spans 13 to 25. Written without jlimit, which expects its lower bound
    // not to exceed the upper; that fails for a body under 18 px.
    const auto alongX = [&] {
        return tip.x < r.getX() + endClearance ? r.getX() + endClearance
                                               : juce::jmin (r.getRight() - endClearance, tip.x);
    };
    const auto alongY = [&]
    {
        return tip.y < r.getY() + endClearance ? r.getY() + endClearance
                                               : juce::jmin (r.getBottom() - endClearance, tip.y);
    };

    // Above and below are tested before left and right, so a tip diagonally off a corner gets its
    // pointer on the top or bottom edge. Each base lies 1 px inside the body, so the two shapes
    // overlap.
    if (tip.y < r.getY())
    {
        const float bx = alongX();
        s.base1 = {bx - halfBase, r.getY() + 1.0f};
        s.base2 = {bx + halfBase, r.getY() + 1.0f};
    }
    else if (tip.y > r.getBottom())
    {
        const float bx = alongX();
        s.base1 = {bx - halfBase, r.getBottom() - 1.0f};
        s.base2 = {bx + halfBase, r.getBottom() - 1.0f};
    }
    else if (tip.x < r.getX())
    {
        const float by = alongY();
        s.base1 = {r.getX() + 1.0f, by - halfBase};
        s.base2 = {r.getX() + 1.0f, by + halfBase};
    }
    else if (tip.x > r.getRight())
    {
        const float by = alongY();
        s.base1 = {r.getRight() - 1.0f, by - halfBase};
        s.base2 = {r.getRight() - 1.0f, by + halfBase};
    }
    else
    {
        return s;
    }
    s.hasPointer = true;
    return s;
}
} // namespace OrluneUI
