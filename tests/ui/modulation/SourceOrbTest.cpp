/*
 * Drives a source orb by calling its mouse handlers directly with synthetic events, then checks
 * its value, its armed flag and the order of its hook calls. The press, drag and release helpers
 * carry the same press point through a gesture, so the orb can measure a drag from where it began.
 * RecordingOrb turns the hooks into lines of text, which lets a whole gesture be compared as one
 * list. Popup menus go to a recorder, and the test itself then delivers the menu's result.
 */
#include "ui/modulation/SimpleSourceOrb.h"
#include "ui/modulation/SourceOrb.h"

#include "ui/support/RecordedMenus.h"
#include "ui/support/SmallParameterTree.h"
#include "ui/support/SyntheticMouseEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orlune::test::sourceorb
{
const juce::ModifierKeys kLeft (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys kRight (juce::ModifierKeys::rightButtonModifier);
const juce::ModifierKeys kCtrlLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

// An orb that records its value operations; with `withValue` false it behaves as an orb
// without a value, as the simple orbs do.
class RecordingOrb final : public SourceOrb
{
public:
    RecordingOrb (juce::AudioProcessorValueTreeState& tree, bool withValue,
                  SourceDetailRequest::Kind kind = SourceDetailRequest::None, int index = -1, DetailHandler handler = {})
        : SourceOrb (tree, 25, juce::Colour (0xff00aeef), "MW", kind, index, std::move (handler))
    {
        // Decides whether the ring and the wheel may change the value; a press in the centre arms
        // a drag either way.
        macroEnabled = withValue;
        // kCentre and kRing are worked out for this size, so a test that resizes the orb has to
        // check where its points now fall.
        setSize (40, 40);
    }

    // Records the call only. The new value is kept by the base class, so tests read orb.value
    // separately from this list.
    void onMacroChanged (float newValue) override { calls.push_back ("change " + juce::String (newValue).toStdString()); }
    void onMacroGestureBegin() override { calls.push_back ("begin"); }
    void onMacroGestureEnd() override { calls.push_back ("end"); }
    void paintPreview (juce::Graphics&, juce::Rectangle<float>) override {}
    void buildContextMenu (juce::PopupMenu& menu) override
    {
        // The menu is empty until a test sets withMenu, which is how the case of an orb with
        // nothing to show is reached.
        if (withMenu)
            menu.addItem (7, "Seven");
    }
    void handleContextMenuResult (int id) override { calls.push_back ("menu " + std::to_string (id)); }

    bool withMenu = false;
    std::vector<std::string> calls;
};

void pressOrb (SourceOrb& orb, juce::Point<float> at, juce::ModifierKeys mods = kLeft, int clicks = 1)
{
    orb.mouseDown (orlune::test::ui::syntheticMouseEvent (orb, at, at, mods, clicks));
}

void dragOrb (SourceOrb& orb, juce::Point<float> from, juce::Point<float> to)
{
    // The event takes the current position first and the press point second, the reverse of this
    // helper's arguments.
    orb.mouseDrag (orlune::test::ui::syntheticMouseEvent (orb, to, from, kLeft));
}

void releaseOrb (SourceOrb& orb, juce::Point<float> from, juce::Point<float> to)
{
    orb.mouseUp (orlune::test::ui::syntheticMouseEvent (orb, to, from, {}));
}

void wheelOrb (SourceOrb& orb, juce::Point<float> at, float deltaY)
{
    // Value-initialised, so the horizontal delta and the flags are zero and only the vertical step
    // can act.
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = deltaY;
    orb.mouseWheelMove (orlune::test::ui::syntheticMouseEvent (orb, at, at, {}), wheel);
}

// On a 40 x 40 orb the circle square is (3, 3, 34, 34) and the centre square about
// (10.5, 10.5, 19, 19).
const juce::Point<float> kCentre{20.0f, 20.0f}, kRing{20.0f, 5.0f};

TEST (SourceOrbGestures, TableOfPressesDragsAndWheelSteps)
{
    struct Case
    {
        const char* name;
        bool withValue;
        juce::Point<int> size;
        float startValue;
        std::function<void (RecordingOrb&)> act;
        float value;
        std::vector<std::string> calls;
        bool armedAfter;
    };
    // A full ring sweep is 180 px. From 0.5, 120 px up would give 1.167 and is cut to 1, while 90
    // px down takes off exactly 0.5 and lands on 0.
    const auto ringDrag = [] (float dy)
    {
        return [dy] (RecordingOrb& orb)
        {
            pressOrb (orb, kRing);
            dragOrb (orb, kRing, kRing.translated (0.0f, dy));
            releaseOrb (orb, kRing, kRing.translated (0.0f, dy));
        };
    };
    // The circle keeps 3 px from each edge, so a side of 5 px leaves no circle at all: presses,
    // drags and wheel steps there must neither change the value nor arm a drag.
    const Case cases[] = {
        {"ring drag 120 px up stops at 1", true, {40, 40}, 0.5f, ringDrag (-120.0f), 1.0f, {"begin", "change 1", "end"},
         false},
        {"ring drag 90 px down gives exactly 0", true, {40, 40}, 0.5f, ringDrag (90.0f), 0.0f,
         {"begin", "change 0", "end"}, false},
        {"wheel 0.5 at 0.98 stops at 1", true, {40, 40}, 0.98f, [] (RecordingOrb& orb) { wheelOrb (orb, kCentre, 0.5f); },
         1.0f, {"begin", "change 1", "end"}, false},
        {"wheel outside the circle", true, {40, 40}, 0.5f, [] (RecordingOrb& orb) { wheelOrb (orb, {1.0f, 1.0f}, 0.5f); },
         0.5f, {}, false},
        {"centre press arms the drag", true, {40, 40}, 0.5f, [] (RecordingOrb& orb) { pressOrb (orb, kCentre); }, 0.5f,
         {}, true},
        {"no value: ring press and drag do nothing", false, {40, 40}, 0.5f, ringDrag (-60.0f), 0.5f, {}, false},
        {"no value: centre press arms the drag", false, {40, 40}, 0.5f, [] (RecordingOrb& orb) { pressOrb (orb, kCentre); },
         0.5f, {}, true},
        {"no value: the wheel does nothing", false, {40, 40}, 0.5f,
         [] (RecordingOrb& orb) { wheelOrb (orb, kCentre, 1.0f); }, 0.5f, {}, false},
        {"no container: a drag past 3 px disarms", false, {40, 40}, 0.5f,
         [] (RecordingOrb& orb)
         {
             // This orb has no drag container above it, so no drag can start; the armed flag must
             // clear all the same once the pointer has gone 10 px.
             pressOrb (orb, kCentre);
             dragOrb (orb, kCentre, kCentre.translated (10.0f, 0.0f));
         },
         0.5f, {}, false},
        {"5 px wide: centre press", true, {5, 40}, 0.5f, [] (RecordingOrb& orb) { pressOrb (orb, {2.5f, 20.0f}); }, 0.5f,
         {}, false},
        {"5 px high: ring press and drag", true, {40, 5}, 0.5f, ringDrag (-40.0f), 0.5f, {}, false},
        {"5 px wide: wheel", true, {5, 40}, 0.5f, [] (RecordingOrb& orb) { wheelOrb (orb, {2.5f, 20.0f}, 1.0f); }, 0.5f,
         {}, false},
    };

    orlune::test::ui::SmallParameterTree tree;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new orb for each case, so no calls or flags carry over from the one before.
        RecordingOrb orb (tree.parameters, c.withValue);
        orb.setSize (c.size.x, c.size.y);
        // Written straight to the field, which calls no hook, so the recorded list holds only what
        // the gesture caused.
        orb.value = c.startValue;
        c.act (orb);
        // Compared exactly: the limits 0 and 1 must be reached without a rounding remainder, and
        // an ignored gesture must leave the value untouched.
        EXPECT_EQ (orb.value, c.value);
        EXPECT_EQ (orb.calls, c.calls);
        EXPECT_EQ (orb.dragArmed, c.armedAfter);
        // Holds for the wheel too, since one step begins and ends its own gesture.
        EXPECT_FALSE (orb.valueGestureActive);
    }
}

TEST (SourceOrbGestures, ARingDragFollowsThePointerFromWhereItWasPressed)
{
    orlune::test::ui::SmallParameterTree tree;
    RecordingOrb orb (tree.parameters, true);
    orb.value = 0.5f;
    pressOrb (orb, kRing);
    EXPECT_TRUE (orb.valueGestureActive);
    dragOrb (orb, kRing, kRing.translated (0.0f, -18.0f));
    // 18 px up of 180 adds 0.1 to the value at the press. The next step ends 9 px below the press
    // point and gives 0.5 - 0.05 = 0.45; adding it to 0.6 would be wrong.
    EXPECT_FLOAT_EQ (orb.value, 0.6f);
    // Back down past the press point: measured from the press, not from the last step.
    dragOrb (orb, kRing, kRing.translated (0.0f, 9.0f));
    EXPECT_FLOAT_EQ (orb.value, 0.45f);
    releaseOrb (orb, kRing, kRing.translated (0.0f, 9.0f));
    EXPECT_FALSE (orb.valueGestureActive);
    // One begin, one change for each of the two drag steps, and one end; the release at the last
    // position adds no further change.
    ASSERT_EQ (orb.calls.size(), 4u);
    EXPECT_EQ (orb.calls.front(), "begin");
    EXPECT_EQ (orb.calls.back(), "end");
}

// Right click and Ctrl-click are popup clicks: they open the orb's menu when it has items,
// never start a value gesture or arm a drag, and an orb whose menu is empty shows none.
TEST (SourceOrbGestures, PopupClicksOpenOnlyAMenuWithItems)
{
    // In place before the first press, so that each menu an orb opens is recorded.
    orlune::test::ui::RecordedMenus menus;
    orlune::test::ui::SmallParameterTree tree;
    SimpleSourceOrb simple (tree.parameters, 13, juce::Colours::lime, "VEL");
    simple.setSize (40, 40);
    RecordingOrb withValue (tree.parameters, true);

    for (const auto mods : {kRight, kCtrlLeft})
    {
        SCOPED_TRACE (mods.getRawFlags());
        for (const auto at : {kCentre, kRing})
        {
            pressOrb (simple, at, mods);
            pressOrb (withValue, at, mods);
            EXPECT_FALSE (simple.dragArmed || withValue.dragArmed || withValue.valueGestureActive);
        }
    }
    EXPECT_TRUE (menus.menus.empty());
    EXPECT_TRUE (withValue.calls.empty());

    withValue.withMenu = true;
    pressOrb (withValue, kCentre, kCtrlLeft);
    pressOrb (withValue, kRing, kRight);
    ASSERT_EQ (menus.menus.size(), 2u);
    EXPECT_EQ (menus.menus[0].target, &withValue);
    // Zero is the result of a menu closed without a choice. It must not reach the orb, so only
    // "menu 7" is recorded below.
    menus.menus[0].onResult (0); // dismissed
    menus.menus[1].onResult (7);
    EXPECT_EQ (withValue.calls, std::vector<std::string> ({"menu 7"}));
}

TEST (SourceOrbGestures, AMenuResultAfterTheOrbWentIsDropped)
{
    orlune::test::ui::RecordedMenus menus;
    orlune::test::ui::SmallParameterTree tree;
    // Held by pointer so that the orb can be destroyed while its menu is still waiting for a
    // result.
    auto orb = std::make_unique<RecordingOrb> (tree.parameters, true);
    orb->withMenu = true;
    pressOrb (*orb, kCentre, kRight);
    ASSERT_EQ (menus.menus.size(), 1u);
    orb.reset();
    menus.menus[0].onResult (7); // reaches nothing, and nothing crashes
}

// A left double click asks for the editor only with a handler, an editor kind and an index.
TEST (SourceOrbGestures, DoubleClickAsksForTheEditorOnlyWithTheLeftButtonAndAHandler)
{
    orlune::test::ui::SmallParameterTree tree;
    std::vector<SourceDetailRequest> asked;
    const auto handler = [&asked] (const SourceDetailRequest& request) { asked.push_back (request); };

    struct Case
    {
        SourceDetailRequest::Kind kind;
        int index;
        bool withHandler;
        juce::ModifierKeys mods;
        bool asks;
    };
    const Case cases[] = {
        {SourceDetailRequest::Lfo, 2, true, kLeft, true},
        {SourceDetailRequest::Envelope, 0, true, kLeft, true},
        {SourceDetailRequest::Lfo, 2, true, kRight, false},
        {SourceDetailRequest::Lfo, 2, false, kLeft, false},
        {SourceDetailRequest::None, 2, true, kLeft, false},
        {SourceDetailRequest::Envelope, -1, true, kLeft, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int)c.kind) + " " + juce::String (c.index) + " " + juce::String (c.withHandler ? 1 : 0)
                      + " " + juce::String (c.mods.getRawFlags()));
        asked.clear();
        RecordingOrb orb (tree.parameters, true, c.kind, c.index,
                          c.withHandler ? SourceOrb::DetailHandler (handler) : SourceOrb::DetailHandler());
        // Called without a press before it, so the request can come only from the double click
        // handler. Kind, index, handler and button must all fit; index 0 is valid and -1 is not.
        orb.mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (orb, kCentre, kCentre, c.mods, 2));
        ASSERT_EQ (asked.size(), c.asks ? 1u : 0u);
        if (c.asks)
        {
            EXPECT_EQ (asked[0].kind, c.kind);
            EXPECT_EQ (asked[0].index, c.index);
        }
    }
}

} // namespace orlune::test::sourceorb
