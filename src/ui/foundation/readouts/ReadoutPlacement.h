#pragma once

#include <juce_graphics/juce_graphics.h>

// Where a value readout box sits in its host: beside the control, never over it, inside the
// host's 8 px margins, and still while a gesture goes on. Pure geometry on host coordinates,
// so the overlay's placement is a function of the request and the previous state.
namespace OrluneReadoutPlacement
{
// Where a box of the desired size sits; each side slot also has a rule the box must meet.
enum class Slot : int
{
    none = 0,    // not placed
    right = 1,   // right of the control, centred on the anchor's y
    left = 2,    // left of the control, centred on the anchor's y
    above = 3,   // above the control, centred on the anchor's x
    below = 4,   // below the control, centred on the anchor's x
    topRight = 5,
    topLeft = 6,
    bottomRight = 7,
    bottomLeft = 8
};

// One request in host coordinates.
struct Request
{
    juce::Point<float> anchor;      // the anchor point
    juce::Rectangle<float> avoid;   // the control grown by 8 px left and right, 6 px top and bottom
    juce::Rectangle<float> safe;    // the host less its 8 px margin
    juce::Point<float> size;        // desired width and height
    bool locking = false;           // a gesture request (press, drag, dragOver, release)
    bool lockMatches = false;       // the armed lock belongs to this request's owner, host and key
};

// What placement remembers from one commit to the next.
struct State
{
    bool placed = false;
    Slot slot = Slot::none;
    juce::Rectangle<float> targetBounds;
    juce::Point<float> lastAnchor;
    juce::Point<float> lastSize;
    bool lockArmed = false;
    juce::Rectangle<float> lockedBounds;

    // Forgets the placement and the lock; the last anchor, size and bounds stay for comparison.
    void reset() noexcept;
};

// The avoid rectangle of a control rectangle, and the safe area of a host of that size.
juce::Rectangle<float> avoidRectangle (juce::Rectangle<float> control) noexcept;
juce::Rectangle<float> safeArea (float hostWidth, float hostHeight) noexcept;

// The box of the desired size at the slot's origin (an empty rectangle for `none`).
juce::Rectangle<float> slotBox (Slot slot, const Request& request) noexcept;

// The box moved left and up until it ends inside the safe area, but never left of or above
// its left and top edges (a box too large for the area overflows right or down).
juce::Rectangle<float> fitIntoSafeArea (juce::Rectangle<float> box, juce::Rectangle<float> safe) noexcept;

// Inside the safe area (0.5 px of slack), clear of the avoid rectangle, and on its slot's side.
bool isValidFor (juce::Rectangle<float> box, Slot slot, juce::Rectangle<float> safe,
                 juce::Rectangle<float> avoid) noexcept;

// Whether a locked box may be reused: valid for its slot and at least the desired size
// (0.5 px of slack); a box larger than needed stays valid.
bool isLockedBoundsStillValid (juce::Rectangle<float> box, Slot slot, juce::Rectangle<float> safe,
                               juce::Rectangle<float> avoid, juce::Point<float> size) noexcept;

// Places the box for one request: reuses the gesture's lock, keeps a box whose anchor and
// size have not moved, re-places it in its slot, or searches the slots; then arms the lock
// for gesture requests and remembers the anchor. The caller resets the state first when the
// request belongs to another owner, trigger class or host, or the box was hidden.
void place (State& state, const Request& request) noexcept;
} // namespace OrluneReadoutPlacement
