#pragma once

// A slider whose own mouse-down may hand the press to a Key Seal per-note lock gesture. The
// slider decides before its mouse listeners run; readouts that listen to it stay hidden
// while the press belongs to Key Seal. Message thread.
class KeysealGestureSource
{
public:
    // 0: no Key Seal gesture, the slider behaves as a plain slider. 1: a per-note lock gesture
    // is in progress (drags edit the lock, not the parameter). 2: Key Seal took the press
    // without a lock gesture (drags do nothing).
    virtual int getKeysealGestureState() const noexcept = 0;

protected:
    ~KeysealGestureSource() = default;
};
