#include "core/RetiredThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// A worker that, once told to exit, waits for `release` (if any) before it finishes its work,
// so the test decides whether it outlives a stop's wait instead of a clock.
class SlowToStop final : public juce::Thread
{
public:
    SlowToStop (std::shared_ptr<juce::WaitableEvent> gate, std::shared_ptr<std::atomic<bool>> done)
        : juce::Thread ("SlowToStop"), release (std::move (gate)), finished (std::move (done))
    {
    }

    void run() override
    {
        while (! threadShouldExit())
            wait (5);
        if (release != nullptr)
            release->wait (-1);
        finished->store (true);
    }

private:
    const std::shared_ptr<juce::WaitableEvent> release;
    const std::shared_ptr<std::atomic<bool>> finished;
};

// Opens the gates after a long while, so a stop that waits for its threads to end fails its
// checks instead of hanging the test.
class GateWatchdog
{
public:
    explicit GateWatchdog (std::vector<std::shared_ptr<juce::WaitableEvent>> toOpen)
        : gates (std::move (toOpen)), watcher ([this] {
              if (! stopped.wait (20000))
                  openAll();
          })
    {
    }
    ~GateWatchdog()
    {
        stopped.signal();
        watcher.join();
    }
    void openAll()
    {
        for (auto& gate : gates)
            gate->signal();
    }

private:
    std::vector<std::shared_ptr<juce::WaitableEvent>> gates;
    juce::WaitableEvent stopped;
    std::thread watcher;
};

TEST (RetiredThreads, AThreadPastItsWaitIsRetiredNotKilledAndGoesOnceEnded)
{
    ASSERT_EQ (orlune::countRetiredThreads(), 0);

    struct Case
    {
        const char* what;
        bool outlivesTheWait;
        int timeoutMs;
        int retired;
    };
    const Case cases[] = {
        { "ends within the wait", false, 20000, 0 },
        { "outlives the wait", true, 20, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto finished = std::make_shared<std::atomic<bool>> (false);
        auto gate = c.outlivesTheWait ? std::make_shared<juce::WaitableEvent> (true) : nullptr;
        GateWatchdog watchdog (gate != nullptr ? std::vector{ gate } : std::vector<std::shared_ptr<juce::WaitableEvent>>{});
        auto thread = std::make_unique<SlowToStop> (gate, finished);
        ASSERT_TRUE (thread->startThread());

        // A held thread cannot end before the call returns, so returning at all shows the
        // call did not wait for it.
        orlune::stopOrRetireThread (std::move (thread), c.timeoutMs);
        EXPECT_EQ (finished->load(), c.retired == 0);
        EXPECT_EQ (orlune::countRetiredThreads(), c.retired);

        // The retired one runs to its own end and is deleted by the next look.
        watchdog.openAll();
        for (int waited = 0; waited < 20000 && ! finished->load(); waited += 10)
            juce::Thread::sleep (10);
        EXPECT_TRUE (finished->load()) << "never killed";
        for (int waited = 0; waited < 20000 && orlune::countRetiredThreads() > 0; waited += 10)
            juce::Thread::sleep (10);
        EXPECT_EQ (orlune::countRetiredThreads(), 0);
    }

    // Several at once: none is waited for past the one deadline.
    std::vector<std::unique_ptr<juce::Thread>> threads;
    std::vector<std::shared_ptr<std::atomic<bool>>> flags;
    std::vector<std::shared_ptr<juce::WaitableEvent>> gates;
    for (int i = 0; i < 3; ++i)
    {
        flags.push_back (std::make_shared<std::atomic<bool>> (false));
        gates.push_back (std::make_shared<juce::WaitableEvent> (true));
        threads.push_back (std::make_unique<SlowToStop> (gates.back(), flags.back()));
        threads.back()->startThread();
    }
    GateWatchdog watchdog (gates);
    orlune::stopOrRetireThreads (std::move (threads), 50);
    for (const auto& flag : flags)
        EXPECT_FALSE (flag->load()) << "waited for a held thread";
    EXPECT_EQ (orlune::countRetiredThreads(), 3);
    watchdog.openAll();
    for (int waited = 0; waited < 20000 && orlune::countRetiredThreads() > 0; waited += 10)
        juce::Thread::sleep (10);
    EXPECT_EQ (orlune::countRetiredThreads(), 0);
    for (const auto& flag : flags)
        EXPECT_TRUE (flag->load());
}
} // namespace
