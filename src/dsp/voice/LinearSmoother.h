#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

// A control value that moves linearly to each new target over a fixed number of steps. The
// voice sets targets once per control chunk and steps the value per sample (or advances it
// by a whole chunk at once). A ramp length of 0 makes every new target apply at once.
//
// Audio thread only (or whichever single thread owns it).
class LinearSmoother
{
public:
    // Equal within float precision: |a - b| no larger than the smallest normal float or than
    // float epsilon times the larger magnitude; exact comparison when either is not finite.
    static bool approximatelyEqual (float a, float b) noexcept
    {
        if (!std::isfinite (a) || !std::isfinite (b))
            return a == b;
        return std::abs (a - b) <= std::max (FLT_MIN, FLT_EPSILON * std::max (std::abs (a), std::abs (b)));
    }

    // Steps of the following ramps; a running ramp keeps its step.
    void setRampLength (int steps) noexcept { rampLength = std::max (steps, 0); }
    int getRampLength() const noexcept { return rampLength; }

    // Starts a ramp from the present value to a new target. A target approximately equal to
    // the present one changes nothing.
    void setTarget (float newTarget) noexcept
    {
        if (approximatelyEqual (newTarget, target))
            return;
        target = newTarget;
        if (rampLength <= 0)
        {
            jumpToTarget();
            return;
        }
        countdown = rampLength;
        step = (target - current) / (float)rampLength;
    }

    // Ends any ramp at the target.
    void jumpToTarget() noexcept
    {
        current = target;
        countdown = 0;
    }

    // Sets value and target at once.
    void setCurrentAndTarget (float value) noexcept
    {
        target = value;
        jumpToTarget();
    }

    // A ramp of a given length from one value to another, whatever the ramp length setting.
    void startRamp (float from, float to, int steps) noexcept
    {
        current = from;
        target = to;
        countdown = std::max (steps, 0);
        step = countdown > 0 ? (to - from) / (float)countdown : 0.0f;
        if (countdown == 0)
            current = to;
    }

    // One step; the last step of a ramp lands exactly on the target.
    float getNextValue() noexcept
    {
        if (countdown > 0)
            current = --countdown == 0 ? target : current + step;
        return current;
    }

    // Advances by several steps at once, landing on the target when the ramp ends inside them.
    void skip (int steps) noexcept
    {
        if (steps <= 0)
            return;
        if (countdown > steps)
        {
            current += step * (float)steps;
            countdown -= steps;
        }
        else
        {
            jumpToTarget();
        }
    }

    bool isRamping() const noexcept { return countdown > 0; }
    float getCurrentValue() const noexcept { return current; }
    float getTargetValue() const noexcept { return target; }
    int getCountdown() const noexcept { return countdown; }

private:
    float current = 0.0f;
    float target = 0.0f;
    int countdown = 0;
    float step = 0.0f;
    int rampLength = 0;
};
