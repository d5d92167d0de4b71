// A ShowingTimer ticks only while its component shows in a window, and catches up at once when
// the component shows again. One that polls sleeps without work and starts at once, on a
// frame of its window, when work arrives.
#include "ui/foundation/timing/ShowingTimer.h"
#include "support/MessagePump.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
struct Ticker : public juce::Component, public OrluneUI::ShowingTimer
{
    void timerCallback() override { ++ticks; }
    void stoppedShowing() override { ++hides; }
    int ticks = 0;
    int hides = 0;
};

// A timer that is a helper of another component, as a picture's animation object is.
struct Helper : public OrluneUI::ShowingTimer
{
    explicit Helper (juce::Component& owner) : ShowingTimer (owner) {}
    void timerCallback() override { ++ticks; }
    int ticks = 0;
};

// Polls for `work`; its tick does a step of it and stops once none is left.
struct Poller : public juce::Component, public OrluneUI::ShowingTimer
{
    bool workArrived() override { return work > 0; }
    void timerCallback() override
    {
        ++ticks;
        if (work > 0)
            --work;
        if (work == 0)
            stopTimer();
    }
    void pollingFramesChanged (bool asked) override { framesAsk.push_back (asked); }
    int work = 0;
    int ticks = 0;
    std::vector<bool> framesAsk;
};

// Notes the time of each tick, on the clock `now` reads.
struct TimedTicker : public juce::Component, public OrluneUI::ShowingTimer
{
    explicit TimedTicker (std::function<double()> clock) : now (std::move (clock)) { setBounds (0, 0, 10, 10); }
    void timerCallback() override { tickTimes.push_back (now()); }
    // The shortest and longest time between two ticks.
    std::pair<double, double> gapRange() const
    {
        double shortest = 1.0e9, longest = 0.0;
        for (size_t i = 1; i < tickTimes.size(); ++i)
        {
            shortest = std::min (shortest, tickTimes[i] - tickTimes[i - 1]);
            longest = std::max (longest, tickTimes[i] - tickTimes[i - 1]);
        }
        return {shortest, longest};
    }
    std::function<double()> now;
    std::vector<double> tickTimes;
};

// window > page > panel > ticker
struct Fixture
{
    Fixture()
    {
        window.setBounds (0, 0, 200, 200);
        for (auto* c : {&page, &panel, &otherPage})
            c->setBounds (0, 0, 200, 200);
        ticker.setBounds (0, 0, 20, 20);
        window.addAndMakeVisible (page);
        window.addAndMakeVisible (otherPage);
        page.addAndMakeVisible (panel);
        panel.addAndMakeVisible (ticker);
        window.addToDesktop (0);
        window.setVisible (true);
    }
    ~Fixture()
    {
        panel.removeAllChildren();
        otherPage.removeAllChildren();
    }

    orlune::test::ui::HeadlessWindow window;
    juce::Component page, panel, otherPage;
    Ticker ticker;
};

TEST (ShowingTimerTest, StopsWhileAnythingAboveItIsHiddenAndTicksAtOnceWhenItShowsAgain)
{
    struct Case
    {
        const char* name;
        std::function<void (Fixture&, bool shown)> set;
    };
    const Case cases[] = {
        {"its page hidden", [] (Fixture& f, bool shown) { f.page.setVisible (shown); }},
        {"its panel hidden", [] (Fixture& f, bool shown) { f.panel.setVisible (shown); }},
        {"itself hidden", [] (Fixture& f, bool shown) { f.ticker.setVisible (shown); }},
        {"the window hidden", [] (Fixture& f, bool shown) { f.window.setVisible (shown); }},
        {"taken off its panel",
         [] (Fixture& f, bool shown)
         {
             if (shown)
                 f.panel.addAndMakeVisible (f.ticker);
             else
                 f.panel.removeChildComponent (&f.ticker);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f;
        f.ticker.startTimer (16);
        EXPECT_TRUE (f.ticker.isTicking());
        EXPECT_EQ (f.ticker.ticks, 0) << "a start while showing waits for the interval";

        c.set (f, false);
        EXPECT_FALSE (f.ticker.isTicking());
        EXPECT_TRUE (f.ticker.isTimerRunning()) << "still wanted";
        EXPECT_EQ (f.ticker.getTimerInterval(), 16);
        EXPECT_EQ (f.ticker.hides, 1);

        c.set (f, true);
        EXPECT_TRUE (f.ticker.isTicking());
        EXPECT_EQ (f.ticker.ticks, 1) << "the first frame after showing is up to date";
    }
}

TEST (ShowingTimerTest, WhatIsAskedWhileHiddenTakesEffectWhenItShows)
{
    Fixture f;
    f.page.setVisible (false);

    f.ticker.startTimer (16);
    EXPECT_FALSE (f.ticker.isTicking());
    EXPECT_TRUE (f.ticker.isTimerRunning());
    f.page.setVisible (true);
    EXPECT_TRUE (f.ticker.isTicking());
    EXPECT_EQ (f.ticker.ticks, 1);

    f.page.setVisible (false);
    f.ticker.stopTimer();
    f.page.setVisible (true);
    EXPECT_FALSE (f.ticker.isTicking()) << "stopped while hidden stays stopped";
    EXPECT_FALSE (f.ticker.isTimerRunning());
    EXPECT_EQ (f.ticker.ticks, 1);
}

TEST (ShowingTimerTest, FollowsTheParentsOfWhereverItMoves)
{
    Fixture f;
    f.ticker.startTimer (16);
    f.otherPage.addAndMakeVisible (f.ticker);
    EXPECT_TRUE (f.ticker.isTicking());

    f.page.setVisible (false); // the page it left
    EXPECT_TRUE (f.ticker.isTicking());
    f.otherPage.setVisible (false); // the page it is on now
    EXPECT_FALSE (f.ticker.isTicking());
    f.otherPage.setVisible (true);
    EXPECT_TRUE (f.ticker.isTicking());
}

TEST (ShowingTimerTest, OutOfAWindowItDoesNotTickAndComesAliveWhenTheWindowOpens)
{
    juce::Component parent;
    parent.setBounds (0, 0, 100, 100);
    Ticker ticker;
    parent.addAndMakeVisible (ticker);
    ticker.startTimer (16);
    EXPECT_FALSE (ticker.isTicking());

    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 100, 100);
    window.addAndMakeVisible (parent);
    window.addToDesktop (0);
    EXPECT_FALSE (ticker.isTicking()) << "the window is not visible yet";
    window.setVisible (true);
    EXPECT_TRUE (ticker.isTicking());
    EXPECT_EQ (ticker.ticks, 1);
    window.removeChildComponent (&parent);
    EXPECT_FALSE (ticker.isTicking());
}

TEST (ShowingTimerTest, AHelperFollowsItsOwnerAndOutlivesItAndItsParents)
{
    auto f = std::make_unique<Fixture>();
    auto owner = std::make_unique<juce::Component>();
    f->panel.addAndMakeVisible (*owner);
    Helper helper (*owner);
    helper.startTimer (16);
    EXPECT_TRUE (helper.isTicking());
    owner->setVisible (false);
    EXPECT_FALSE (helper.isTicking());
    owner->setVisible (true);
    EXPECT_EQ (helper.ticks, 1);

    f.reset(); // its parents go first
    EXPECT_FALSE (helper.isTicking());
    owner.reset();
    helper.startTimer (16); // an owner gone: wanted, never ticks
    EXPECT_FALSE (helper.isTicking());
}

TEST (ShowingTimerTest, ListsEveryLiveTimer)
{
    const auto count = []
    {
        int n = 0;
        OrluneUI::ShowingTimer::forEach ([&n] (const OrluneUI::ShowingTimer&) { ++n; });
        return n;
    };
    const int before = count();
    {
        Ticker a, b;
        Ticker c;
        EXPECT_EQ (count(), before + 3);
    }
    EXPECT_EQ (count(), before);
}
} // namespace

namespace
{
TEST (ShowingTimerTest, APollingTimerSleepsWithoutWorkAndTicksAtOnceWhenItArrives)
{
    Fixture f;
    Poller poller;
    f.panel.addAndMakeVisible (poller);
    poller.startPolling (16);
    EXPECT_TRUE (poller.isPolling());
    EXPECT_FALSE (poller.isTimerRunning());
    OrluneUI::ShowingTimer::pollForWorkNow();
    EXPECT_EQ (poller.ticks, 0) << "no work, no tick";

    poller.work = 3;
    OrluneUI::ShowingTimer::pollForWorkNow();
    EXPECT_EQ (poller.ticks, 1) << "the frame that finds the work ticks";
    EXPECT_TRUE (poller.isTicking());
    EXPECT_EQ (poller.getTimerInterval(), 16);
    OrluneUI::ShowingTimer::pollForWorkNow();
    EXPECT_EQ (poller.ticks, 1) << "a running timer is not asked";
    poller.timerCallback();
    poller.timerCallback();
    EXPECT_FALSE (poller.isTimerRunning()) << "its tick stopped it once the work was done";

    // Hidden, it is not asked; shown again with work waiting, it ticks at once.
    f.page.setVisible (false);
    poller.work = 1;
    OrluneUI::ShowingTimer::pollForWorkNow();
    EXPECT_EQ (poller.ticks, 3);
    f.page.setVisible (true);
    EXPECT_EQ (poller.ticks, 4);

    poller.stopPolling();
    poller.work = 1;
    OrluneUI::ShowingTimer::pollForWorkNow();
    EXPECT_EQ (poller.ticks, 4);
    f.panel.removeChildComponent (&poller);
}

TEST (ShowingTimerTest, TheFramesOfARealWindowPollAndSayWhenTheyBeginAndStop)
{
    // A window of the display: its frames (the vertical blank) run the poll.
    orlune::test::ui::ignoreXErrorsOnABareServer();
    juce::Component window;
    window.setBounds (0, 0, 100, 100);
    Poller poller;
    poller.setBounds (0, 0, 10, 10);
    window.addAndMakeVisible (poller);
    poller.startPolling (16, true);
    EXPECT_TRUE (poller.framesAsk.empty()) << "in no window yet";

    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_EQ (poller.framesAsk, std::vector<bool> ({true}));
    poller.work = 1;
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return poller.ticks == 1; }, 5000));

    // Polled even while hidden, as it asked.
    poller.setVisible (false);
    poller.work = 1;
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return poller.ticks == 2; }, 5000));

    window.removeChildComponent (&poller);
    EXPECT_EQ (poller.framesAsk, std::vector<bool> ({true, false}));
    window.removeFromDesktop();
}
TEST (ShowingTimerTest, TimersOfAFrameOrLongerTickTogetherOnTheSharedFramesEachAtItsOwnRate)
{
    // A second of 60 Hz frames, with three pictures at 16, 33 and 40 ms and an 8 ms timer.
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 100, 100);
    double frameNow = juce::Time::getMillisecondCounterHiRes();
    const auto clock = [&frameNow] { return frameNow; };
    TimedTicker every16 (clock), every33 (clock), every40 (clock), every8 (clock);
    for (auto* t : {&every16, &every33, &every40, &every8})
        window.addAndMakeVisible (t);
    window.addToDesktop (0);
    window.setVisible (true);
    // A timer falls due one interval after it started, by the real clock, and the frames count
    // from just before the starts. Starts that a busy machine held up by more than a
    // millisecond are made again: a few ms between the frames' count and a timer's start put
    // its ticks a frame early or, as its whole-ms interval slips against the frames, late.
    double start = 0.0;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        start = juce::Time::getMillisecondCounterHiRes();
        every16.startTimer (16);
        every33.startTimer (33);
        every40.startTimer (40);
        every8.startTimer (8);
        if (juce::Time::getMillisecondCounterHiRes() - start < 1.0)
            break;
    }
    frameNow = start;
    for (auto* t : {&every16, &every33, &every40})
        EXPECT_TRUE (t->ticksOnSharedFrames());
    EXPECT_TRUE (every8.isTicking());
    EXPECT_FALSE (every8.ticksOnSharedFrames()) << "shorter than a frame: its own timer";

    const double frameMs = 1000.0 / 60.0;
    const auto servicedBefore = OrluneUI::ShowingTimer::getSharedFramesServiced();
    for (int frame = 1; frame <= 60; ++frame)
    {
        frameNow = start + frame * frameMs;
        OrluneUI::ShowingTimer::tickSharedFramesNow (frameNow);
    }
    EXPECT_EQ (OrluneUI::ShowingTimer::getSharedFramesServiced() - servicedBefore, 60);

    struct Expect
    {
        const char* name;
        const TimedTicker& ticker;
        size_t ticks;
        int framesApart;
    };
    const Expect expected[] = {{"16 ms", every16, 60, 1}, {"33 ms", every33, 30, 2}, {"40 ms", every40, 25, 3}};
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.name);
        EXPECT_NEAR (static_cast<double> (e.ticker.tickTimes.size()), static_cast<double> (e.ticks), 1.0);
        const auto [shortest, longest] = e.ticker.gapRange();
        // Each gap is a whole number of frames, at most one frame off the interval.
        EXPECT_GE (shortest, (e.framesApart == 3 ? 2 : e.framesApart) * frameMs - 0.01);
        EXPECT_LE (longest, e.framesApart * frameMs + 0.01);
    }
    EXPECT_TRUE (every8.tickTimes.empty()) << "the frames leave the 8 ms timer alone";

    // Hidden, a picture leaves the frames; shown, it joins them again.
    every33.setVisible (false);
    EXPECT_FALSE (every33.isTicking());
    every33.setVisible (true);
    EXPECT_TRUE (every33.ticksOnSharedFrames());
    for (auto* t : {&every16, &every33, &every40, &every8})
        t->stopTimer();
    window.removeFromDesktop();
}

TEST (ShowingTimerTest, ATickThatEndsTimersLaterInTheFramesWalkLeavesThemOutAndGoesOn)
{
    // Three pictures on the shared frames and three polling timers, in the order they started;
    // the first of each ends the second in its tick. The frame goes on to the third.
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 100, 100);
    window.addToDesktop (0);
    window.setVisible (true);
    double frameNow = juce::Time::getMillisecondCounterHiRes();
    const auto clock = [&frameNow] { return frameNow; };

    struct Ending : TimedTicker
    {
        using TimedTicker::TimedTicker;
        void timerCallback() override
        {
            TimedTicker::timerCallback();
            victim.reset();
        }
        std::unique_ptr<juce::Component> victim;
    };
    Ending first (clock);
    auto second = std::make_unique<TimedTicker> (clock);
    TimedTicker third (clock);
    for (auto* t : std::initializer_list<TimedTicker*> {&first, second.get(), &third})
    {
        window.addAndMakeVisible (t);
        t->startTimer (16);
        ASSERT_TRUE (t->ticksOnSharedFrames());
    }
    first.victim = std::move (second);
    frameNow = juce::Time::getMillisecondCounterHiRes() + 20.0; // all three due
    OrluneUI::ShowingTimer::tickSharedFramesNow (frameNow);
    EXPECT_EQ (first.tickTimes.size(), 1u);
    EXPECT_EQ (first.victim, nullptr);
    EXPECT_EQ (third.tickTimes.size(), 1u) << "the walk went on past the timer that ended";

    struct EndingPoller : Poller
    {
        void timerCallback() override
        {
            Poller::timerCallback();
            victim.reset();
        }
        std::unique_ptr<juce::Component> victim;
    };
    EndingPoller firstPoller;
    auto secondPoller = std::make_unique<Poller>();
    Poller thirdPoller;
    for (auto* p : std::initializer_list<Poller*> {&firstPoller, secondPoller.get(), &thirdPoller})
    {
        p->setBounds (0, 0, 10, 10);
        window.addAndMakeVisible (p);
        p->startPolling (16);
        p->work = 1;
    }
    firstPoller.victim = std::move (secondPoller);
    OrluneUI::ShowingTimer::pollForWorkNow();
    EXPECT_EQ (firstPoller.ticks, 1);
    EXPECT_EQ (firstPoller.victim, nullptr);
    EXPECT_EQ (thirdPoller.ticks, 1) << "the poll went on past the timer that ended";

    for (auto* t : std::initializer_list<TimedTicker*> {&first, &third})
        t->stopTimer();
    for (auto* p : std::initializer_list<Poller*> {&firstPoller, &thirdPoller})
        p->stopPolling();
    window.removeAllChildren();
    window.removeFromDesktop();
}

TEST (ShowingTimerTest, TheFramesOfARealWindowTickItsPicturesInTheSameWakeUps)
{
    // A second of a window of the display: three pictures tick on its frames, so the frames
    // that ticked anything are fewer than the ticks, and each picture keeps its rate.
    orlune::test::ui::ignoreXErrorsOnABareServer();
    juce::Component window;
    window.setBounds (0, 0, 100, 100);
    const auto clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    TimedTicker every16 (clock), every33 (clock), every40 (clock);
    for (auto* t : {&every16, &every33, &every40})
        window.addAndMakeVisible (t);
    window.addToDesktop (0);
    window.setVisible (true);
    const auto servicedBefore = OrluneUI::ShowingTimer::getSharedFramesServiced();
    const auto start = clock();
    every16.startTimer (16);
    every33.startTimer (33);
    every40.startTimer (40);
    orlune::test::pumpMessagesFor (1000);
    const auto seconds = (clock() - start) / 1000.0;
    const auto frames = OrluneUI::ShowingTimer::getSharedFramesServiced() - servicedBefore;
    const auto ticks = every16.tickTimes.size() + every33.tickTimes.size() + every40.tickTimes.size();
    EXPECT_GT (frames, 0);
    EXPECT_LT (static_cast<size_t> (frames), ticks) << "pictures share their wake-ups";
    struct Expect
    {
        const char* name;
        const TimedTicker& ticker;
        double intervalMs;
    };
    for (const auto& e : {Expect {"16 ms", every16, 16.0}, Expect {"33 ms", every33, 33.0}, Expect {"40 ms", every40, 40.0}})
    {
        SCOPED_TRACE (e.name);
        const auto rate = static_cast<double> (e.ticker.tickTimes.size()) / seconds;
        // Within a fifth of its rate: the machine may be busy, and the frames come at the
        // display's rate.
        EXPECT_NEAR (rate, 1000.0 / e.intervalMs, 0.2 * 1000.0 / e.intervalMs);
    }
    for (auto* t : {&every16, &every33, &every40})
        t->stopTimer();
    window.removeFromDesktop();
}

TEST (ShowingTimerTest, AFramesDrawingComesBeforeItsTicksSoATickIsDrawnOnTheNextFrame)
{
    // The ticks of a window's frame run after the framework drew the frame: what a tick
    // repaints is drawn a frame later, not in the same wake-up just after the tick (after which
    // the thread would sleep and wake once more for the window system's answer to the drawing).
    orlune::test::ui::ignoreXErrorsOnABareServer();
    struct Picture : public juce::Component, public OrluneUI::ShowingTimer
    {
        void timerCallback() override
        {
            ticks.push_back (juce::Time::getMillisecondCounterHiRes());
            repaint();
        }
        void paint (juce::Graphics& g) override
        {
            paints.push_back (juce::Time::getMillisecondCounterHiRes());
            g.fillAll (juce::Colours::black);
        }
        std::vector<double> ticks, paints;
    };
    juce::Component window;
    window.setBounds (0, 0, 100, 100);
    Picture picture;
    picture.setBounds (0, 0, 50, 50);
    window.addAndMakeVisible (picture);
    window.addToDesktop (0);
    window.setVisible (true);
    picture.startTimer (16);
    orlune::test::pumpMessagesFor (1000);
    picture.stopTimer();

    int drawnRightAfterATick = 0, drawnAfterATick = 0;
    for (const auto paintMs : picture.paints)
    {
        const auto tick = std::upper_bound (picture.ticks.begin(), picture.ticks.end(), paintMs);
        if (tick == picture.ticks.begin())
            continue;
        ++drawnAfterATick;
        if (paintMs - *std::prev (tick) < 1.0)
            ++drawnRightAfterATick;
    }
    ASSERT_GT (drawnAfterATick, 20) << "the picture is drawn on the frames";
    EXPECT_LT (drawnRightAfterATick * 5, drawnAfterATick) << "a frame drew what its own tick had just asked for";
    window.removeFromDesktop();
}
} // namespace
