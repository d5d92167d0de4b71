#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace orlune
{
// Ends worker threads without killing them. JUCE 7's stopThread kills a thread that misses
// its time-out, which can leave locks held and objects half-changed; here a thread that is
// still running after the wait is retired instead: kept in one process-wide list and deleted
// by a later call once it has ended on its own. Workers must notice threadShouldExit()
// (and their exit signal) promptly for this to stay short. Any thread.

// Signals the thread to exit, waits up to `timeoutMs` for it to end, then deletes it, or
// retires it when it still runs. Also deletes retired threads that have ended meanwhile.
void stopOrRetireThread (std::unique_ptr<juce::Thread> thread, int timeoutMs);

// The same for several threads: all are signalled first, then each is waited for until one
// shared deadline `timeoutMs` from now.
void stopOrRetireThreads (std::vector<std::unique_ptr<juce::Thread>> threads, int timeoutMs);

// How many retired threads have not been deleted yet (ended ones are deleted first).
int countRetiredThreads();
} // namespace orlune
