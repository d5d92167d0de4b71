#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace juce
{
// JUCE's Linux event loop step; the test binary is the message thread.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace orlune::test
{
// Runs the message loop on the calling (message) thread until `done` returns true or
// `timeoutMs` pass. Returns `done()`.
inline bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs = 60000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    return done();
}

// Runs the message loop until every message posted before this call has been dispatched
// (the queue is first in, first out). Returns false on timeout.
inline bool pumpPostedMessages (int timeoutMs = 60000)
{
    auto reached = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([reached] { reached->store (true); });
    return pumpMessagesUntil ([reached] { return reached->load(); }, timeoutMs);
}

// Runs the message loop for `durationMs`, dispatching whatever arrives.
inline void pumpMessagesFor (int durationMs)
{
    pumpMessagesUntil ([] { return false; }, durationMs);
}
} // namespace orlune::test
