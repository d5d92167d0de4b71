#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// JUCE's Linux event loop step; the test binary is the message thread.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace orlune::test
{
// Runs the message loop on the calling (message) thread until `done` returns true or
// `timeoutMs` pass. Returns `done()`.
inline bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    return done();
}

// Runs the message loop for `durationMs`, dispatching whatever arrives.
inline void pumpMessagesFor (int durationMs)
{
    pumpMessagesUntil ([] { return false; }, durationMs);
}
} // namespace orlune::test
