#pragma once

#include "processor/state/undo/DeferredCommitScheduler.h"

#include <functional>

namespace orlune::test
{
// A clock the test steps by hand in place of the message loop's timer that commits a
// parameter gesture's undo step.
struct ManualCommitClock final : orlune::state::DeferredCommitScheduler
{
    double now = 0.0;
    double dueAt = -1.0;
    std::function<void()> due;

    void arm (int delayMs, std::function<void()> callback) override
    {
        dueAt = now + delayMs;
        due = std::move (callback);
    }

    void disarm() override { dueAt = -1.0; }

    void advanceTo (double ms)
    {
        now = ms;
        if (dueAt >= 0.0 && now >= dueAt)
        {
            dueAt = -1.0;
            due();
        }
    }
};
} // namespace orlune::test
