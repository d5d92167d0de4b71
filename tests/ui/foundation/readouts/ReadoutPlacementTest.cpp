/*
 * Checks where a readout box lands beside a control and when it stays put. Each placement test
 * builds a Request, passes it to place and reads the slot, box and lock back from a State that
 * carries one result into the next call. Tests that reuse a State therefore depend on the order of
 * their calls. The last test hands finished boxes straight to isLockedBoundsStillValid.
 */
#include "ui/foundation/readouts/ReadoutPlacement.h"

#include <gtest/gtest.h>

namespace
{
using namespace OrluneReadoutPlacement;
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

// A request in a host of the given size for a control rectangle (host coordinates).
Request requestFor (float hostW, float hostH, Rect control, Point anchor, Point size, bool locking = false)
{
    Request request;
    request.anchor = anchor;
    request.avoid = avoidRectangle (control);
    request.safe = safeArea (hostW, hostH);
    request.size = size;
    // lockMatches is not set here: a test that wants a lock reused sets it on the returned
    // request.
    request.locking = locking;
    return request;
}

struct FirstPlacement
{
    const char* name;
    float hostW, hostH;
    Rect control;
    Point anchor;
    Point size;
    Slot slot;
    Rect box;
};

TEST (ReadoutPlacement, FirstPlacementOfARequest)
{
    const Rect control (100, 200, 40, 40);
    const Point small (164, 44);
    // A side box stands 20 px from the control, centred on the anchor's height: 140 + 20 = 160 and
    // 220 - 44 / 2 = 198; on the left, 950 - 20 - 164 = 766. Above and below leave 18 px: 300 - 18
    // - 44 = 238 and 50 + 18 = 68. Which side is tried first depends on the anchor against the
    // control's own centre, here 420, not the host's.
    const FirstPlacement cases[] = {
        {"beside the control", 1000, 600, control, {120, 220}, small, Slot::right, {160, 198, 164, 44}},
        {"with a note", 1000, 600, control, {120, 220}, {164, 58}, Slot::right, {160, 191, 164, 58}},
        {"at the right edge", 1000, 600, {950, 200, 40, 40}, {970, 220}, small, Slot::left, {766, 198, 164, 44}},
        {"anchor at the centre: right first", 1000, 600, {400, 200, 40, 40}, {420, 220}, small, Slot::right,
         {460, 198, 164, 44}},
        {"anchor left of the centre: left first", 1000, 600, {400, 200, 40, 40}, {410, 220}, small, Slot::left,
         {216, 198, 164, 44}},
        {"a full-width strip: above", 1000, 600, {0, 300, 1000, 40}, {500, 320}, small, Slot::above,
         {418, 238, 164, 44}},
        {"a strip at the top: below", 1000, 600, {0, 10, 1000, 40}, {500, 30}, small, Slot::below,
         {418, 68, 164, 44}},
        // Nothing fits a host smaller than the box: the bottom-right fallback overflows from x 8.
        {"host too small", 150, 100, {10, 10, 10, 10}, {15, 15}, small, Slot::bottomRight, {8, 40, 164, 44}},
        // The control covers every candidate, the bottom-right box too: bottom-left.
        {"control covers the host", 1000, 600, {20, 20, 960, 560}, {500, 300}, small, Slot::bottomLeft,
         {8, 540, 164, 44}},
    };

    for (const auto& c : cases)
    {
        // A new State for each row, so no earlier slot or box sways the choice.
        State state;
        place (state, requestFor (c.hostW, c.hostH, c.control, c.anchor, c.size));
        EXPECT_TRUE (state.placed) << c.name;
        EXPECT_EQ (state.slot, c.slot) << c.name;
        EXPECT_EQ (state.targetBounds, c.box) << c.name << ": " << state.targetBounds.toString();
        EXPECT_FALSE (state.lockArmed) << c.name << ": a hover arms no lock";
    }
}

TEST (ReadoutPlacement, HoverDriftKeepsTheBoxUntilAJumpOfMoreThanFourPixels)
{
    const Rect control (100, 200, 40, 40);
    State state;
    Point anchor (120, 220);
    place (state, requestFor (1000, 600, control, anchor, {164, 44}));
    const auto first = state.targetBounds;

    for (int i = 0; i < 6; ++i)
    {
        // Six steps of 3 px add up to 18, yet the box stays: a jump is measured from the previous
        // request's anchor, not from the one the box was placed at.
        anchor.y += 3.0f;
        place (state, requestFor (1000, 600, control, anchor, {164, 44}));
        EXPECT_EQ (state.targetBounds, first) << "after " << (i + 1) * 3 << " px of drift";
    }

    anchor.y += 5.0f; // 243: re-placed in its slot around the new anchor
    place (state, requestFor (1000, 600, control, anchor, {164, 44}));
    EXPECT_EQ (state.slot, Slot::right);
    EXPECT_EQ (state.targetBounds, Rect (160, 221, 164, 44));

    // A size change of more than 1 px re-places as well.
    place (state, requestFor (1000, 600, control, anchor, {170, 44}));
    EXPECT_EQ (state.targetBounds, Rect (160, 221, 170, 44));
}

TEST (ReadoutPlacement, DragLockHoldsWhileTextsShrinkAndMovesWhenTheyNeedMore)
{
    // A box on the left of a control at the right edge, so a re-placement moves it.
    auto drag = [&] (State& state, float width, Rect at = {950, 200, 40, 40})
    {
        auto request = requestFor (1000, 600, at, at.getCentre(), {width, 44}, true);
        // The first call finds no lock and places freely; later calls offer the lock armed before
        // them.
        request.lockMatches = state.lockArmed;
        place (state, request);
    };

    State state;
    drag (state, 200);
    ASSERT_TRUE (state.lockArmed);
    const Rect locked (730, 198, 200, 44);
    ASSERT_EQ (state.targetBounds, locked);

    struct Step
    {
        float width;
        Rect expected;
    };
    // The rows run in order on one State. A width of 170 is 30 px off and would re-place a hover,
    // but the lock holds. 200.75 is more than 0.5 over 200, so the box moves: 950 - 20 - 200.75 =
    // 729.25.
    const Step steps[] = {
        {170, locked},                       // texts shrink: the locked box holds
        {164, locked},                       //
        {200.5f, locked},                    // within 0.5 px
        {200.75f, {729.25f, 198, 200.75f, 44}}, // needs more: re-placed (and locked there)
        {190, {729.25f, 198, 200.75f, 44}},     // holds again at the new lock
    };
    for (const auto& step : steps)
    {
        drag (state, step.width);
        EXPECT_EQ (state.targetBounds, step.expected) << "width " << step.width;
        EXPECT_EQ (state.lockedBounds, state.targetBounds) << "width " << step.width;
    }

    // The control moves under the box: the lock no longer holds.
    drag (state, 190, {700, 200, 40, 40});
    EXPECT_EQ (state.slot, Slot::left);
    EXPECT_EQ (state.targetBounds, Rect (490, 198, 190, 44));

    // A lock that does not belong to the request is never reused.
    State other;
    drag (other, 200);
    auto request = requestFor (1000, 600, {100, 200, 40, 40}, {120, 220}, {200, 44}, true);
    request.lockMatches = false;
    place (other, request);
    EXPECT_EQ (other.targetBounds, Rect (160, 198, 200, 44));
    EXPECT_EQ (other.lockedBounds, other.targetBounds);
}

TEST (ReadoutPlacement, LockedBoundsValidity)
{
    const auto safe = safeArea (1000, 600);
    const auto avoid = avoidRectangle ({100, 200, 40, 40});
    const Rect box (160, 198, 164, 44);
    struct Case
    {
        const char* name;
        Rect box;
        Slot slot;
        Point size;
        bool valid;
    };
    // Size and margin each have half a pixel of slack. The right limit is 1000 - 8 = 992: 828.5 +
    // 164 = 992.5 passes, 830 + 164 = 994 fails.
    const Case cases[] = {
        {"fits", box, Slot::right, {164, 44}, true},
        {"larger than needed", box, Slot::right, {150, 40}, true},
        {"needs 0.5 px more", box, Slot::right, {164.5f, 44}, true},
        {"needs more", box, Slot::right, {165, 44}, false},
        {"no slot", box, Slot::none, {164, 44}, false},
        {"out of range slot", box, (Slot)9, {164, 44}, false},
        {"wrong side", box, Slot::left, {164, 44}, false},
        {"over the control", box.withX (140), Slot::topRight, {164, 44}, false},
        {"touching the control", box.withX (148), Slot::topRight, {164, 44}, true},
        {"past the margin", box.withX (830), Slot::right, {164, 44}, false},
        {"within half a pixel of the margin", box.withX (828.5f), Slot::right, {164, 44}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ (isLockedBoundsStillValid (c.box, c.slot, safe, avoid, c.size), c.valid) << c.name;
}
} // namespace
