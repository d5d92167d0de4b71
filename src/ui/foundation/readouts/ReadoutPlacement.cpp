/*
 * Turns a request and the remembered State into a box for the readout. A slot gives a raw box, the
 * box is pushed inside the safe area, and only then is it tested against the control. place tries
 * the steadiest answer first: the armed lock, the kept box, the same slot at the new anchor, and
 * last a search over the slots. The results go back into State, so each call depends on the one
 * before it.
 */
#include "ui/foundation/readouts/ReadoutPlacement.h"

namespace OrluneReadoutPlacement
{
namespace
{
constexpr float gap = 12.0f;          // between the control's avoid rectangle and a side box
constexpr float slack = 0.5f;         // tolerance of the validity tests
constexpr float cornerTop = 52.0f;    // the top corners sit below the host's header row
constexpr float moveThreshold = 4.0f; // anchor travel that re-places a kept box
// Compared with the distance between two (width, height) points: 0.8 px wider and 0.8 px taller is
// about 1.13 and counts as a resize, while either change alone does not.
constexpr float resizeThreshold = 1.0f;

// Interiors overlap; touching edges and empty rectangles do not count.
bool interiorsOverlap (juce::Rectangle<float> a, juce::Rectangle<float> b) noexcept
{
    return a.getWidth() > 0.0f && a.getHeight() > 0.0f && b.getWidth() > 0.0f && b.getHeight() > 0.0f
           && a.getX() < b.getRight() && b.getX() < a.getRight() && a.getY() < b.getBottom()
           && b.getY() < a.getBottom();
}

bool fitsSize (juce::Rectangle<float> box, juce::Point<float> size) noexcept
{
    return size.x <= box.getWidth() + slack && size.y <= box.getHeight() + slack;
}

void commit (State& state, juce::Rectangle<float> box, Slot slot, juce::Point<float> size) noexcept
{
    state.targetBounds = box;
    state.slot = slot;
    state.lastSize = size;
    state.placed = true;
}

void search (State& state, const Request& request) noexcept
{
    // The side nearer the anchor is tried first, and an anchor exactly on the centre line counts
    // as right. The corners come last because they have no tie to the control's position.
    const bool rightFirst = request.anchor.x >= request.avoid.getCentreX();
    const Slot order[] = {rightFirst ? Slot::right : Slot::left,
                          rightFirst ? Slot::left : Slot::right,
                          Slot::above,
                          Slot::below,
                          Slot::topRight,
                          Slot::topLeft,
                          Slot::bottomRight,
                          Slot::bottomLeft};
    for (const auto slot : order)
    {
        // Fitting comes before the test, so a box that crosses a margin gets a chance to slide
        // inside. If the slide takes it too close to the control, the test refuses it and the next
        // slot is tried.
        const auto box = fitIntoSafeArea (slotBox (slot, request), request.safe);
        if (isValidFor (box, slot, request.safe, request.avoid))
        {
            commit (state, box, slot, request.size);
            return;
        }
    }

    // No room anywhere: a bottom corner that leaves the control visible if one does.
    auto slot = Slot::bottomRight;
    auto box = fitIntoSafeArea (slotBox (slot, request), request.safe);
    // The left corner is taken without a further test, so a search ends with a committed box even
    // when the host is too small for it.
    if (interiorsOverlap (box, request.avoid))
    {
        slot = Slot::bottomLeft;
        box = fitIntoSafeArea (slotBox (slot, request), request.safe);
    }
    commit (state, box, slot, request.size);
}
} // namespace

void State::reset() noexcept
{
    placed = false;
    // With no slot remembered, the next place goes straight to the search.
    slot = Slot::none;
    lockArmed = false;
    lockedBounds = {};
}

juce::Rectangle<float> avoidRectangle (juce::Rectangle<float> control) noexcept
{
    return control.expanded (8.0f, 6.0f);
}

juce::Rectangle<float> safeArea (float hostWidth, float hostHeight) noexcept
{
    // A 400 by 300 host gives 384 by 284 at (8, 8). A host under 16 px gives a zero size, not a
    // negative one.
    return {8.0f, 8.0f, juce::jmax (hostWidth - 16.0f, 0.0f), juce::jmax (hostHeight - 16.0f, 0.0f)};
}

juce::Rectangle<float> slotBox (Slot slot, const Request& request) noexcept
{
    const auto w = request.size.x;
    const auto h = request.size.y;
    const auto& avoid = request.avoid;
    const auto& safe = request.safe;
    const auto& anchor = request.anchor;

    switch (slot)
    {
        case Slot::right: return {avoid.getRight() + gap, anchor.y - h / 2.0f, w, h};
        case Slot::left: return {avoid.getX() - w - gap, anchor.y - h / 2.0f, w, h};
        case Slot::above: return {anchor.x - w / 2.0f, avoid.getY() - h - gap, w, h};
        case Slot::below: return {anchor.x - w / 2.0f, avoid.getBottom() + gap, w, h};
        case Slot::topRight: return {safe.getRight() - w, cornerTop, w, h};
        case Slot::topLeft: return {8.0f, cornerTop, w, h};
        // The bottom corners keep 8 px more below them than the safe area does: with a host 300 px
        // high the area ends at 292, so a box 40 px high runs from 244 to 284.
        case Slot::bottomRight: return {safe.getRight() - w, safe.getBottom() - 8.0f - h, w, h};
        case Slot::bottomLeft: return {8.0f, safe.getBottom() - 8.0f - h, w, h};
        case Slot::none: break;
    }
    return {};
}

juce::Rectangle<float> fitIntoSafeArea (juce::Rectangle<float> box, juce::Rectangle<float> safe) noexcept
{
    // The right edge is handled before the left so that the left wins when both cannot hold: a box
    // 500 wide in an area from 8 to 392 goes to x -108 first, then to 8. The vertical pair works
    // the same way.
    if (box.getRight() > safe.getRight())
        box.setX (safe.getRight() - box.getWidth());
    if (box.getX() < safe.getX())
        box.setX (safe.getX());
    if (box.getBottom() > safe.getBottom())
        box.setY (safe.getBottom() - box.getHeight());
    if (box.getY() < safe.getY())
        box.setY (safe.getY());
    return box;
}

bool isValidFor (juce::Rectangle<float> box, Slot slot, juce::Rectangle<float> safe,
                 juce::Rectangle<float> avoid) noexcept
{
    if (slot == Slot::none)
        return false;
    if (box.getX() < safe.getX() - slack || box.getY() < safe.getY() - slack
        || box.getRight() > safe.getRight() + slack || box.getBottom() > safe.getBottom() + slack)
        return false;
    if (interiorsOverlap (box, avoid))
        return false;

    switch (slot)
    {
        // Here the slack asks for extra distance instead of forgiving an overrun. With the avoid
        // rectangle ending at 200, a right box starts at 212 and may be pushed left as far as
        // 200.5; at 200 it is refused.
        case Slot::right: return box.getX() >= avoid.getRight() + slack;
        case Slot::left: return box.getRight() <= avoid.getX() - slack;
        case Slot::above: return box.getBottom() <= avoid.getY() - slack;
        case Slot::below: return box.getY() >= avoid.getBottom() + slack;
        case Slot::topRight:
        case Slot::topLeft:
        case Slot::bottomRight:
        case Slot::bottomLeft: return true;
        case Slot::none: break;
    }
    return false;
}

bool isLockedBoundsStillValid (juce::Rectangle<float> box, Slot slot, juce::Rectangle<float> safe,
                               juce::Rectangle<float> avoid, juce::Point<float> size) noexcept
{
    const auto index = (int)slot;
    if (index < 1 || index > 8)
        return false;
    return isValidFor (box, slot, safe, avoid) && fitsSize (box, size);
}

void place (State& state, const Request& request) noexcept
{
    if (request.locking && state.lockArmed && request.lockMatches
        && isLockedBoundsStillValid (state.lockedBounds, state.slot, request.safe, request.avoid, request.size))
    {
        // The box ignores the anchor while the lock holds, but the anchor is still recorded. The
        // first request after the gesture is then compared with where the gesture ended, and a
        // long drag alone does not make the box jump.
        state.targetBounds = state.lockedBounds;
        state.lastSize = request.size;
        state.placed = true;
        state.lastAnchor = request.anchor;
        return;
    }

    // Anchor travel is measured from the previous request, since every path records the anchor; a
    // step of 3 px keeps the box and one of 5 px re-places it. Size is compared with the one last
    // committed or taken with a lock.
    const bool moved = !state.placed || request.anchor.getDistanceFrom (state.lastAnchor) > moveThreshold
                       || request.size.getDistanceFrom (state.lastSize) > resizeThreshold;

    if (state.slot == Slot::none)
    {
        search (state, request);
    }
    else if (isValidFor (state.targetBounds, state.slot, request.safe, request.avoid) && !moved
             && fitsSize (state.targetBounds, request.size))
    {
        // Kept: the box stays where it is.
    }
    else
    {
        // The current slot is tried again before any search, so the box does not swap sides merely
        // because the anchor crossed the control's centre.
        const auto box = fitIntoSafeArea (slotBox (state.slot, request), request.safe);
        if (isValidFor (box, state.slot, request.safe, request.avoid))
            commit (state, box, state.slot, request.size);
        else
            search (state, request);
    }

    if (request.locking && state.placed)
    {
        // Arming again on each gesture request that gets here replaces a lock that no longer fits
        // with the box just chosen.
        state.lockArmed = true;
        state.lockedBounds = state.targetBounds;
    }
    state.lastAnchor = request.anchor;
}
} // namespace OrluneReadoutPlacement
