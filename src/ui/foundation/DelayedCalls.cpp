/*
 * Runs callbacks once after a delay, each held by its own timer in a list that owns it. A timer
 * that fires removes itself before its callback runs, and destroying the list drops the calls
 * still waiting.
 */
#include "ui/foundation/DelayedCalls.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace orlune::ui
{
class DelayedCalls::Waiting final : public juce::Timer
{
public:
    Waiting (DelayedCalls& list, std::function<void()> toRun)
        : owner (list)
        , callback (std::move (toRun))
    {
    }

    void timerCallback() override
    {
        stopTimer();
        // The callback must leave the timer before forget destroys it. Running it last also lets
        // it queue further calls.
        auto toRun = std::move (callback);
        owner.forget (*this); // deletes this timer; nothing of it is touched below
        if (toRun)
            toRun();
    }

private:
    DelayedCalls& owner;
    std::function<void()> callback;
};

DelayedCalls::DelayedCalls() = default;

DelayedCalls::~DelayedCalls() = default;

void DelayedCalls::callAfterDelay (int delayMs, std::function<void()> callback)
{
    waiting.push_back (std::make_unique<Waiting> (*this, std::move (callback)));
    // A zero or negative delay becomes 1 ms, so the callback never runs inside this call.
    waiting.back()->startTimer (std::max (1, delayMs));
}

void DelayedCalls::forget (Waiting& call)
{
    const auto found = std::find_if (waiting.begin(), waiting.end(), [&call] (const auto& w) { return w.get() == &call; });
    if (found != waiting.end())
        waiting.erase (found);
}
} // namespace orlune::ui
