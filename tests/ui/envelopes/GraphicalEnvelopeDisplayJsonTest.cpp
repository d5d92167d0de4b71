/*
 * Checks the JSON text form of an envelope shape: what the display writes, what it accepts back,
 * what it repairs and what it refuses. The tests set public fields of the fixture's display
 * directly, call pointsToJson or loadFromJsonString, and then compare fields or whole texts.
 * Reloading into a second display shows that the text alone carries the shape. A refused text must
 * leave the old shape in place, while an accepted one replaces points, segments and step grid
 * together and drops the selection, without publishing or touching the undo history.
 */
#include "ui/envelopes/EnvelopeDisplayFixture.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace
{
using orlune::test::ui::EnvelopeDisplayTest;
using orlune::test::ui::FakeClipboard;
using Shape = GraphicalEnvelopeDisplay::EnvelopeSegment::Shape;

// Lists property names in the order the object holds them, so a comparison also pins the order in
// which keys are written. A value that is not an object gives an empty list, and the comparison
// then fails instead of dereferencing null.
std::vector<std::string> keysOf (const juce::var& object)
{
    std::vector<std::string> keys;
    if (auto* dynamic = object.getDynamicObject())
        for (const auto& property : dynamic->getProperties())
            keys.push_back (property.name.toString().toStdString());
    return keys;
}

class ShapeText : public EnvelopeDisplayTest
{
};

TEST_F (ShapeText, RoundTripKeepsPointsInTimeOrderSegmentsTensionsAndTheStepGrid)
{
    // The points are out of time order on purpose: 0, 0.7, 0.3 must be written as 0, 0.3, 0.7,
    // with each level and curve travelling along with its time.
    display.points = {{0.0, 0.2, 0.1f}, {0.7, 0.9, -0.5f}, {0.3, 0.4, 0.0f}};
    display.segments = {{Shape::Sine, 0.0f}, {Shape::CustomCurve, 0.4f}};
    display.stepGridEnabled = true;
    display.stepGridSteps = 2;
    display.stepVisualStyle = 1;
    const auto text = display.pointsToJson();

    const auto parsed = juce::JSON::parse (text);
    EXPECT_EQ (keysOf (parsed), (std::vector<std::string>{"points", "segments", "segTension", "stepGridEnabled",
                                                          "stepGridSteps", "stepVisualStyle"}));
    EXPECT_EQ (keysOf (parsed["points"][0]), (std::vector<std::string>{"t", "l", "c"}));
    EXPECT_EQ (parsed["stepVisualStyle"].toString(), "sequencer");

    // The second display gets a clipboard of its own, so the text is the only thing the two
    // displays share.
    FakeClipboard otherClipboard;
    GraphicalEnvelopeDisplay other (otherClipboard);
    ASSERT_TRUE (other.loadFromJsonString (text));
    ASSERT_EQ (other.points.size(), 3u);
    const double expectedTimes[]{0.0, 0.3, 0.7}, expectedLevels[]{0.2, 0.4, 0.9};
    const float expectedCurves[]{0.1f, 0.0f, -0.5f};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ (other.points[i].time, expectedTimes[i]);
        EXPECT_DOUBLE_EQ (other.points[i].level, expectedLevels[i]);
        EXPECT_FLOAT_EQ (other.points[i].curve, expectedCurves[i]);
    }
    ASSERT_EQ (other.segments.size(), 2u); // written in their own order, not re-sorted
    EXPECT_EQ (other.segments[0].shape, Shape::Sine);
    EXPECT_EQ (other.segments[1].shape, Shape::CustomCurve);
    EXPECT_FLOAT_EQ (other.segments[1].tension, 0.4f);
    EXPECT_TRUE (other.stepGridEnabled);
    EXPECT_EQ (other.stepGridSteps, 2);
    EXPECT_EQ (other.stepVisualStyle, 1);
    // The extent follows the latest point, here 0.7.
    EXPECT_FLOAT_EQ (other.timeExtent, 0.7f);
    // Writing what was just loaded must give the same text again, so repeated saving and loading
    // does not drift.
    EXPECT_EQ (other.pointsToJson(), text);
}

// One row holds a text and the full state expected after loading it. The vectors describe gaps as
// well as points: n times go with n - 1 shapes and n - 1 tensions.
struct LoadCase
{
    const char* name;
    const char* json;
    int startStyle; // the display's style before loading
    std::vector<double> times;
    std::vector<Shape> shapes;
    std::vector<float> tensions;
    bool stepGrid;
    int steps;
    int style;
};

TEST_F (ShapeText, LoadsWhatItCanAndRepairsTheRest)
{
    // The rows run one after another on the same display, so each load must also replace what the
    // row before left behind. Three codes for two gaps are dropped altogether, and both gaps
    // become custom curves with tension 0. In the two rows without grid keys, the gaps decide: a
    // last gap of 0.26 is 4 % above the first gap of 0.25 and passes, while 0.3 is 20 % above it
    // and does not.
    const LoadCase cases[]{
        {"the page's default",
         R"({"points":[{"t":0.0,"l":0.5,"c":0.0},{"t":0.5,"l":1.0,"c":0.0},{"t":1.0,"l":0.5,"c":0.0}],"segments":[1,1]})", 0,
         {0.0, 0.5, 1.0}, {Shape::Linear, Shape::Linear}, {0.0f, 0.0f}, false, 0, 0},
        {"wrong segment count",
         R"({"points":[{"t":0},{"t":0.5},{"t":1}],"segments":[2,3,4],"segTension":[0.5,0.5,0.5]})", 0,
         {0.0, 0.5, 1.0}, {Shape::CustomCurve, Shape::CustomCurve}, {0.0f, 0.0f}, false, 0, 0},
        {"tensions of the wrong length drop only the tensions",
         R"({"points":[{"t":0},{"t":0.5},{"t":1}],"segments":[2,3],"segTension":[0.5]})", 0,
         {0.0, 0.5, 1.0}, {Shape::Sine, Shape::Triangle}, {0.0f, 0.0f}, false, 0, 0},
        {"elements that are not points are skipped",
         R"({"points":[{"t":0},7,"x",{"t":1}],"segments":[5]})", 0, {0.0, 1.0}, {Shape::RampUp}, {0.0f}, false, 0, 0},
        {"steps 0 turn the grid off",
         R"({"points":[{"t":0},{"t":1}],"segments":[16],"stepGridEnabled":true,"stepGridSteps":0})", 0, {0.0, 1.0},
         {Shape::Step}, {0.0f}, false, 0, 0},
        {"an enabled grid without a style is classic",
         R"({"points":[{"t":0},{"t":1}],"segments":[16],"stepGridEnabled":true,"stepGridSteps":4})", 1, {0.0, 1.0},
         {Shape::Step}, {0.0f}, true, 4, 0},
        {"older equal steps within 5 % are a classic grid",
         R"({"points":[{"t":0},{"t":0.25},{"t":0.5},{"t":0.76}],"segments":[16,16,16]})", 1,
         {0.0, 0.25, 0.5, 0.76}, {Shape::Step, Shape::Step, Shape::Step}, {0.0f, 0.0f, 0.0f}, true, 3, 0},
        {"older steps with an uneven last gap are no grid",
         R"({"points":[{"t":0},{"t":0.25},{"t":0.5},{"t":0.8}],"segments":[16,16,16]})", 1,
         {0.0, 0.25, 0.5, 0.8}, {Shape::Step, Shape::Step, Shape::Step}, {0.0f, 0.0f, 0.0f}, false, 0, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starting from style 1 tells a load that sets the classic style 0 apart from one that
        // leaves the style alone, as the uneven row does.
        display.stepVisualStyle = c.startStyle;
        ASSERT_TRUE (display.loadFromJsonString (c.json));
        EXPECT_EQ (times(), c.times);
        EXPECT_EQ (shapes(), c.shapes);
        std::vector<float> tensions;
        for (const auto& s : display.segments)
            tensions.push_back (s.tension);
        EXPECT_EQ (tensions, c.tensions);
        EXPECT_EQ (display.stepGridEnabled, c.stepGrid);
        EXPECT_EQ (display.stepGridSteps, c.steps);
        EXPECT_EQ (display.stepVisualStyle, c.style);
        // The saved copy of the flag must follow the loaded one, or it would still hold the value
        // of an earlier shape.
        EXPECT_EQ (display.savedStepGridEnabled, c.stepGrid);
    }
}

TEST_F (ShapeText, RefusesTextWithoutTwoPointsAndKeepsTheShape)
{
    load ({{0.0, 0.1, 0.0f}, {0.4, 0.6, 0.0f}, {0.8, 0.3, 0.0f}}, {Shape::Sine, Shape::Bounce});
    const auto before = display.pointsToJson();

    // The list covers a single point, an array at the top level, text that is not JSON, an object
    // without points and a bare number. Comparing the whole written text also catches a partial
    // load, such as taking the one segment code from the object without points.
    for (const auto* text : {R"({"points":[{"t":0.2,"l":1}],"segments":[]})", R"([{"t":0},{"t":1}])", "not json", "",
                             R"({"segments":[1]})", "42"})
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (display.loadFromJsonString (text));
        EXPECT_EQ (display.pointsToJson(), before);
    }
}

TEST_F (ShapeText, LoadingClearsSelectionAndHistoryStaysUntouched)
{
    display.selectedPoints.addRange ({0, 2});
    display.selectedSegments.addRange ({0, 1});
    display.hoverPointIndex = 1;
    display.pushUndoState();
    // These points are only 0.004 apart, which is below the smallest extent allowed.
    ASSERT_TRUE (display.loadFromJsonString (R"({"points":[{"t":0},{"t":0.004,"l":1}],"segments":[1]})"));

    EXPECT_TRUE (display.selectedPoints.isEmpty());
    EXPECT_TRUE (display.selectedSegments.isEmpty());
    EXPECT_EQ (display.hoverPointIndex, -1);
    EXPECT_FLOAT_EQ (display.timeExtent, 0.01f); // at least 10 ms
    // The one entry is the push made above: loading neither adds an entry nor clears the stack.
    EXPECT_EQ (display.undoStack.size(), 1u);
    EXPECT_TRUE (published.empty());
}

// Numbers written beyond the double range saturate, so the shape writes back as numbers and
// reloads the same; outsized shape codes and step counts paint without harm.
TEST_F (ShapeText, OutsizedNumbersSaturateAndWriteBackAsNumbers)
{
    ASSERT_TRUE (display.loadFromJsonString (
        R"({"points":[{"t":0,"l":1e999,"c":-1e999},{"t":1e999,"l":-5},{"t":2,"l":0.5}],"segments":[1e12,-7],)"
        R"("stepGridEnabled":true,"stepGridSteps":1e12})"));
    const auto max = std::numeric_limits<double>::max();
    // Loading keeps the points in list order, so the largest time stays in the middle. Sorting
    // happens only when the text is written.
    EXPECT_EQ (times(), (std::vector<double>{0.0, max, 2.0}));
    EXPECT_EQ (levels(), (std::vector<double>{max, -5.0, 0.5}));
    // The curve is a float, so it stops at the float limit and not at the double limit used for
    // time and level.
    EXPECT_EQ (display.points[0].curve, -std::numeric_limits<float>::max());
    // 1e12 does not fit 32 bits and is held at 2147483647.
    EXPECT_EQ (display.stepGridSteps, std::numeric_limits<int32_t>::max());

    const auto text = display.pointsToJson();
    const auto written = juce::JSON::parse (text);
    ASSERT_NE (written["points"].getArray(), nullptr);
    // JSON has no number for infinity, so an unclamped value could not come back as a double here.
    for (const auto& point : *written["points"].getArray())
        for (const auto* key : {"t", "l", "c"})
            EXPECT_TRUE (point[key].isDouble()) << key << " in " << text;

    GraphicalEnvelopeDisplay reloaded (clipboard);
    ASSERT_TRUE (reloaded.loadFromJsonString (text));
    EXPECT_EQ (reloaded.pointsToJson(), text);

    display.syncMode = 1;
    for (const int style : {0, 1})
    {
        display.stepVisualStyle = style;
        // The width is a formality. What counts is that painting returns at all with these step
        // counts and shape codes, in both visual styles.
        EXPECT_EQ (orlune::test::ui::paintToImage (display).getWidth(), 500);
    }
}
} // namespace
