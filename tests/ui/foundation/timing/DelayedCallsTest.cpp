#include "ui/foundation/timing/DelayedCalls.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace delayed_calls_test
{
// A call due later than every call of a case: once it has run, the message loop has reached
// the time at which those were due too (timers fire in the order they fall due).
bool pumpPast (int delayMs)
{
    orlune::ui::DelayedCalls sentinel;
    bool ran = false;
    sentinel.callAfterDelay (delayMs, [&ran] { ran = true; });
    return orlune::test::pumpMessagesUntil ([&ran] { return ran; });
}

TEST (DelayedCalls, EachRunsOnceNeverEarlyAndMayScheduleAnother)
{
    orlune::ui::DelayedCalls calls;
    std::vector<int> ran;
    double ranAfterMs = 0.0;
    const auto scheduled = juce::Time::getMillisecondCounterHiRes();
    calls.callAfterDelay (0, [&] { ran.push_back (1); });
    calls.callAfterDelay (60, [&] {
        ranAfterMs = juce::Time::getMillisecondCounterHiRes() - scheduled;
        ran.push_back (2);
        calls.callAfterDelay (1, [&] { ran.push_back (3); });
    });
    EXPECT_EQ (calls.getNumWaiting(), 2);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return ran.size() >= 3; }));
    ASSERT_TRUE (pumpPast (30));
    EXPECT_EQ (ran, (std::vector<int>{1, 2, 3}));
    EXPECT_GE (ranAfterMs, 60.0) << "ran before its delay";
    EXPECT_EQ (calls.getNumWaiting(), 0);
}

TEST (DelayedCalls, WaitingCallsGoWithTheirOwnerAndACallMayDeleteIt)
{
    int ran = 0;
    {
        orlune::ui::DelayedCalls gone;
        gone.callAfterDelay (1, [&ran] { ++ran; });
    }
    ASSERT_TRUE (pumpPast (20));
    EXPECT_EQ (ran, 0) << "a call outlived its owner";

    // The first call deletes the owner; the second, due later, goes with it.
    auto owner = std::make_unique<orlune::ui::DelayedCalls>();
    owner->callAfterDelay (1, [&] {
        ++ran;
        owner.reset();
    });
    owner->callAfterDelay (10, [&ran] { ran += 100; });
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return owner == nullptr; }));
    ASSERT_TRUE (pumpPast (40));
    EXPECT_EQ (ran, 1);
}
} // namespace delayed_calls_test
