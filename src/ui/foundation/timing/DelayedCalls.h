#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace orlune::ui
{
// One-shot callbacks that belong to an object: each runs once on the message thread, never
// before its delay has passed, and those still waiting when the owner goes are dropped with
// it. Unlike juce::Timer::callAfterDelay, nothing is left in the timer list to run, or to be
// freed, after the owner (or the plug-in's code) has gone, and no call runs early. Message
// thread.
class DelayedCalls
{
public:
    DelayedCalls();
    ~DelayedCalls();

    // `callback` may schedule further calls and may delete the owner.
    void callAfterDelay (int delayMs, std::function<void()> callback);
    int getNumWaiting() const noexcept { return (int)waiting.size(); }

private:
    class Waiting;
    void forget (Waiting& call);

    std::vector<std::unique_ptr<Waiting>> waiting;

    DelayedCalls (const DelayedCalls&) = delete;
    DelayedCalls& operator= (const DelayedCalls&) = delete;
};
} // namespace orlune::ui
