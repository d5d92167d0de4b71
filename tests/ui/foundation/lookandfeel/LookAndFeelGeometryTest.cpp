#include "ui/foundation/lookandfeel/LookAndFeelGeometry.h"

#include <gtest/gtest.h>

namespace
{
using namespace OrluneUI;

TEST (LookAndFeelGeometry, KnobSizeFollowsTheSmallerSideAndTheTextBoxBelow)
{
    struct Case
    {
        float width, height;
        bool textBoxBelow;
        float textBoxHeight;
        bool visible;
        float diameter;
        float centreY;
    };
    const Case cases[] = {
        {30.0f, 30.0f, false, 0.0f, true, 25.2f, 15.0f}, // pad 2.4 on each side
        {4.0f, 4.0f, false, 0.0f, false, 0.0f, 0.0f},    // pad floor 2 leaves nothing
        {3.0f, 50.0f, false, 0.0f, false, 0.0f, 0.0f},
        {100.0f, 100.0f, false, 0.0f, true, 88.0f, 50.0f}, // pad ceiling 6
        {60.0f, 80.0f, true, 20.0f, true, 49.98f, 29.75f}, // 20.5 px go to the text box: side 59.5
        {60.0f, 80.0f, false, 20.0f, true, 50.4f, 40.0f},  // a text box elsewhere takes nothing
        {60.0f, 10.0f, true, 20.0f, false, 0.0f, 0.0f},    // the text box takes the whole height
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height << (c.textBoxBelow ? " below" : ""));
        const auto k = computeKnobGeometry (c.width, c.height, c.textBoxBelow, c.textBoxHeight, false);
        EXPECT_EQ (k.visible, c.visible);
        if (!c.visible)
            continue;
        EXPECT_NEAR (k.diameter, c.diameter, 1.0e-4f);
        EXPECT_NEAR (k.centre.x, c.width * 0.5f, 1.0e-4f);
        EXPECT_NEAR (k.centre.y, c.centreY, 1.0e-4f);
        EXPECT_NEAR (k.knob.getWidth(), k.diameter, 1.0e-4f);
        EXPECT_NEAR (k.cap.getWidth(), k.diameter - 2.0f * k.bevel, 1.0e-4f);
    }
}

TEST (LookAndFeelGeometry, ModulatableKnobsGetTheNarrowerTrack)
{
    // r = 40: bevel 6.4; track 0.84 r and 0.11 r for a modulatable knob, 0.92 r and 0.12 r
    // for any other; thickness limited to 1.6..6.
    const auto plain = computeKnobGeometry (92.0f, 92.0f, false, 0.0f, false);
    const auto modulatable = computeKnobGeometry (92.0f, 92.0f, false, 0.0f, true);
    ASSERT_FLOAT_EQ (plain.radius, 40.0f);
    EXPECT_FLOAT_EQ (plain.arcRadius, 36.8f);
    EXPECT_FLOAT_EQ (plain.trackThickness, 4.8f);
    EXPECT_FLOAT_EQ (modulatable.arcRadius, 33.6f);
    EXPECT_FLOAT_EQ (modulatable.trackThickness, 4.4f);
    EXPECT_FLOAT_EQ (plain.bevel, 6.4f);

    const auto small = computeKnobGeometry (14.0f, 14.0f, false, 0.0f, true);
    EXPECT_FLOAT_EQ (small.trackThickness, 1.6f);
}

TEST (LookAndFeelGeometry, DetentCrownLightsTheNearestStep)
{
    const auto knob = computeKnobGeometry (92.0f, 92.0f, false, 0.0f, false);
    struct Case
    {
        int steps;
        bool quiet;
        float proportion;
        int expectedSteps;
        int lit;
    };
    const Case cases[] = {
        {5, true, 0.5f, 5, 2},  {4, true, 0.5f, 4, 2}, // 1.5 rounds away from zero
        {4, true, 0.0f, 4, 0},  {4, true, 1.0f, 4, 3},  {2, true, 0.49f, 2, 0},
        {1, true, 0.5f, 0, -1}, {0, true, 0.5f, 0, -1}, {5, false, 0.5f, 0, -1}, // the property is off or absent
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.steps << " steps at " << c.proportion);
        const auto crown = computeDetentCrown (c.steps, c.quiet, c.proportion, knob);
        EXPECT_EQ (crown.steps, c.expectedSteps);
        EXPECT_EQ (crown.litStep, c.lit);
    }

    // r = 40: outer ra + 4, tick 3, thickness 1.12.
    const auto crown = computeDetentCrown (5, true, 0.5f, knob);
    EXPECT_FLOAT_EQ (crown.outerRadius, 40.8f);
    EXPECT_FLOAT_EQ (crown.innerRadius, 37.8f);
    EXPECT_FLOAT_EQ (crown.lineThickness, 1.12f);
}

TEST (LookAndFeelGeometry, ValueArcStartsAtMiddleZeroOrStart)
{
    EXPECT_EQ (valueArcOriginProportion (true, 0.0, 1.0, 0.0f), 0.5f);
    EXPECT_EQ (valueArcOriginProportion (true, -1.0, 3.0, 0.25f), 0.5f);
    EXPECT_EQ (valueArcOriginProportion (false, -1.0, 3.0, 0.25f), 0.25f);
    EXPECT_EQ (valueArcOriginProportion (false, 0.0, 1.0, 0.0f), 0.0f);
    EXPECT_EQ (valueArcOriginProportion (false, -2.0, 0.0, 1.0f), 0.0f); // 0 is an end, not inside
}

TEST (LookAndFeelGeometry, ComboBoxBodyScalesWithItsHeight)
{
    struct Case
    {
        float height;
        float inset, corner;
        int arrowZone;
    };
    const Case cases[] = {
        {20.0f, 1.8f, 4.4f, 18}, // round (16) = 16, raised to 18
        {40.0f, 3.5f, 8.8f, 22},  {10.0f, 1.0f, 3.0f, 18},
        {25.0f, 2.25f, 5.5f, 18}, {50.0f, 3.5f, 10.0f, 25}, // inset and corner at their ceilings
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        const auto geo = computeComboBoxGeometry (200.0f, c.height);
        EXPECT_NEAR (geo.inset, c.inset, 1.0e-5f);
        EXPECT_NEAR (geo.corner, c.corner, 1.0e-5f);
        EXPECT_EQ (geo.arrowZone, c.arrowZone);
        EXPECT_NEAR (geo.arrow.getRight(), 200.0f - geo.inset, 1.0e-4f);
        EXPECT_NEAR (geo.arrow.getWidth(), (float)c.arrowZone, 1.0e-4f);
        EXPECT_NEAR (geo.well.getRight(), geo.arrow.getX() - 0.9f, 1.0e-4f);
    }

    const auto h40 = computeComboBoxGeometry (200.0f, 40.0f);
    EXPECT_EQ (h40.arrow, juce::Rectangle<float> (174.5f, 3.5f, 22.0f, 33.0f));
    EXPECT_EQ (h40.well, juce::Rectangle<float> (3.5f, 3.5f, 170.1f, 33.0f));
    // The chamber: 4.8 px in from the well's sides, 3.456 from its top and bottom.
    EXPECT_NEAR (h40.chamber.getX(), 8.3f, 1.0e-4f);
    EXPECT_NEAR (h40.chamber.getY(), 6.956f, 1.0e-4f);
    EXPECT_NEAR (h40.chamberCorner, 3.71f, 1.0e-4f);

    // Too narrow for arrow zone and insets: the body is all arrow zone, the well is empty.
    const auto narrow = computeComboBoxGeometry (20.0f, 40.0f);
    EXPECT_FLOAT_EQ (narrow.arrow.getWidth(), 13.0f);
    EXPECT_FLOAT_EQ (narrow.well.getWidth(), 0.0f);
    EXPECT_TRUE (narrow.chamber.isEmpty());
}

TEST (LookAndFeelGeometry, ComboBoxLabelLeavesRoomForTheArrow)
{
    EXPECT_EQ (comboBoxTextBounds (200, 40), juce::Rectangle<int> (9, 0, 169, 40));
    EXPECT_EQ (comboBoxTextBounds (200, 20), juce::Rectangle<int> (6, 0, 176, 20));
    EXPECT_EQ (comboBoxTextBounds (200, 0), juce::Rectangle<int> (6, 0, 176, 1));
}

TEST (LookAndFeelGeometry, BubblePointerBaseStaysNinePixelsInsideTheBody)
{
    const juce::Rectangle<float> body (10.5f, 20.5f, 101.0f, 41.0f); // r = (11, 21, 100, 40)
    struct Case
    {
        juce::Point<float> tip;
        bool pointer;
        juce::Point<float> base1, base2;
    };
    const Case cases[] = {
        {{60.0f, 5.0f}, true, {54.0f, 22.0f}, {66.0f, 22.0f}},     // above
        {{0.5f, 5.0f}, true, {14.0f, 22.0f}, {26.0f, 22.0f}},      // above and left: the top wins, kept 9 in
        {{200.0f, 5.0f}, true, {96.0f, 22.0f}, {108.0f, 22.0f}},   // above and right: kept 9 in
        {{60.0f, 90.0f}, true, {54.0f, 60.0f}, {66.0f, 60.0f}},    // below
        {{2.0f, 40.0f}, true, {12.0f, 34.0f}, {12.0f, 46.0f}},     // left
        {{150.0f, 22.0f}, true, {110.0f, 24.0f}, {110.0f, 36.0f}}, // right, near the top: kept 9 in
        {{0.0f, 0.0f}, false, {}, {}},                             // no tip
        {{60.0f, 40.0f}, false, {}, {}},                           // inside the body
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.tip.x << ", " << c.tip.y);
        const auto shape = computeBubbleShape (c.tip, body);
        EXPECT_EQ (shape.body, juce::Rectangle<float> (11.0f, 21.0f, 100.0f, 40.0f));
        EXPECT_EQ (shape.hasPointer, c.pointer);
        if (c.pointer)
        {
            EXPECT_EQ (shape.base1, c.base1);
            EXPECT_EQ (shape.base2, c.base2);
        }
    }

    // A body narrower than 18 px: the centre may sit left of r.x + 9.
    const auto narrow = computeBubbleShape ({30.0f, 0.0f}, {10.5f, 10.5f, 11.0f, 11.0f}); // r = (11, 11, 10, 10)
    ASSERT_TRUE (narrow.hasPointer);
    EXPECT_FLOAT_EQ (narrow.base1.x + 6.0f, 12.0f); // min (21 - 9, 30)
}
} // namespace
