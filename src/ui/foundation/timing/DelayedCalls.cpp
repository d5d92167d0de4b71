#include "ui/foundation/timing/DelayedCalls.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>

namespace orlune::ui
{
class DelayedCalls::Waiting final : public juce::Timer
{
public:
    Waiting (DelayedCalls& list, int delayMs, std::function<void()> toRun)
        : owner (list)
        , dueMs (juce::Time::getMillisecondCounterHiRes() + delayMs)
        , callback (std::move (toRun))
    {
        startTimer (std::max (1, delayMs));
    }

    void timerCallback() override
    {
        // JUCE's timer thread counts a new timer down from its own last wake, before the timer
        // was started, so a timer can fire early; a call is never run before its delay.
        const auto leftMs = dueMs - juce::Time::getMillisecondCounterHiRes();
        if (leftMs > 0.0)
        {
            startTimer (std::max (1, (int)std::ceil (leftMs)));
            return;
        }
        stopTimer();
        auto toRun = std::move (callback);
        owner.forget (*this); // deletes this timer; nothing of it is touched below
        if (toRun)
            toRun();
    }

private:
    DelayedCalls& owner;
    const double dueMs;
    std::function<void()> callback;
};

DelayedCalls::DelayedCalls() = default;

DelayedCalls::~DelayedCalls() = default;

void DelayedCalls::callAfterDelay (int delayMs, std::function<void()> callback)
{
    waiting.push_back (std::make_unique<Waiting> (*this, delayMs, std::move (callback)));
}

void DelayedCalls::forget (Waiting& call)
{
    const auto found = std::find_if (waiting.begin(), waiting.end(), [&call] (const auto& w) { return w.get() == &call; });
    if (found != waiting.end())
        waiting.erase (found);
}
} // namespace orlune::ui
