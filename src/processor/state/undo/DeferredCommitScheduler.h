#pragma once

#include <functional>

namespace orlune::state
{
// The clock of the undo history's deferred gesture commit: arm calls `due` once, delayMs
// later, unless it is armed again or disarmed first. The undo history runs it on a
// juce::Timer; tests step a clock of their own instead.
//
// Message thread only.
class DeferredCommitScheduler
{
public:
    virtual ~DeferredCommitScheduler() = default;

    virtual void arm (int delayMs, std::function<void()> due) = 0;
    virtual void disarm() = 0;
};
} // namespace orlune::state
