#include "core/RetiredThreads.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// A worker that notices its exit signal only after `lingerMs`, then finishes its work.
class SlowToStop final : public juce::Thread
{
public:
    SlowToStop (int linger, std::shared_ptr<std::atomic<bool>> done)
        : juce::Thread ("SlowToStop"), lingerMs (linger), finished (std::move (done))
    {
    }

    void run() override
    {
        while (! threadShouldExit())
            wait (5);
        juce::Thread::sleep (lingerMs);
        finished->store (true);
    }

private:
    const int lingerMs;
    const std::shared_ptr<std::atomic<bool>> finished;
};

TEST (RetiredThreads, AThreadPastItsWaitIsRetiredNotKilledAndGoesOnceEnded)
{
    ASSERT_EQ (orlune::countRetiredThreads(), 0);

    struct Case
    {
        const char* what;
        int lingerMs;
        int timeoutMs;
        int retired;
    };
    const Case cases[] = {
        { "ends within the wait", 0, 2000, 0 },
        { "outlives the wait", 400, 20, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto finished = std::make_shared<std::atomic<bool>> (false);
        auto thread = std::make_unique<SlowToStop> (c.lingerMs, finished);
        ASSERT_TRUE (thread->startThread());
        juce::Thread::sleep (20);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        orlune::stopOrRetireThread (std::move (thread), c.timeoutMs);
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, c.timeoutMs + 300.0);
        EXPECT_EQ (orlune::countRetiredThreads(), c.retired);
        EXPECT_EQ (finished->load(), c.retired == 0);

        // The retired one runs to its own end and is deleted by the next look.
        for (int waited = 0; waited < 5000 && ! finished->load(); waited += 10)
            juce::Thread::sleep (10);
        EXPECT_TRUE (finished->load()) << "never killed";
        for (int waited = 0; waited < 2000 && orlune::countRetiredThreads() > 0; waited += 10)
            juce::Thread::sleep (10);
        EXPECT_EQ (orlune::countRetiredThreads(), 0);
    }

    // Several at once share one deadline.
    std::vector<std::unique_ptr<juce::Thread>> threads;
    std::vector<std::shared_ptr<std::atomic<bool>>> flags;
    for (int i = 0; i < 3; ++i)
    {
        flags.push_back (std::make_shared<std::atomic<bool>> (false));
        threads.push_back (std::make_unique<SlowToStop> (300, flags.back()));
        threads.back()->startThread();
    }
    const auto start = juce::Time::getMillisecondCounterHiRes();
    orlune::stopOrRetireThreads (std::move (threads), 50);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 250.0);
    EXPECT_EQ (orlune::countRetiredThreads(), 3);
    for (int waited = 0; waited < 5000 && orlune::countRetiredThreads() > 0; waited += 10)
        juce::Thread::sleep (10);
    for (const auto& flag : flags)
        EXPECT_TRUE (flag->load());
}
} // namespace
