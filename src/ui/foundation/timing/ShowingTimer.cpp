#include "ui/foundation/timing/ShowingTimer.h"

#include "ui/foundation/timing/ShowingOnScreen.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace OrluneUI
{
namespace
{
ShowingTimer* firstLiveShowingTimer = nullptr;
} // namespace

// The timers that tick on the shared frames. The frames of the windows they lie in tick them;
// a timer at the frame rate stands in while no window's frames come.
class ShowingTimer::SharedFrames final : private juce::Timer
{
public:
    static void add (ShowingTimer& timer)
    {
        auto& all = clock().timers;
        if (std::find (all.begin(), all.end(), &timer) == all.end())
            all.push_back (&timer);
        if (!clock().isTimerRunning())
            clock().startTimer (shortestSharedIntervalMs);
    }

    static void remove (ShowingTimer& timer)
    {
        auto& all = clock().timers;
        all.erase (std::remove (all.begin(), all.end(), &timer), all.end());
        if (all.empty())
            clock().stopTimer();
    }

    static bool holdsATimerOf (const juce::ComponentPeer* peer)
    {
        return std::any_of (clock().timers.begin(), clock().timers.end(), [peer] (const ShowingTimer* timer)
                            { return timer->shownBy != nullptr && timer->shownBy->getPeer() == peer; });
    }

    template <typename Visit>
    static void forEachWindow (Visit&& visit)
    {
        for (const auto* timer : clock().timers)
            if (timer->shownBy != nullptr)
                visit (timer->shownBy->getPeer());
    }

    // A frame of a window: while frames come the stand-in only watches for their stopping, at a
    // slow rate. (Pushing it back on every frame instead would take the framework's timer lock
    // and wake its timer thread once a frame.)
    static void frameOfAWindow()
    {
        auto& shared = clock();
        if (shared.timers.empty())
            return;
        const auto nowMs = juce::Time::getMillisecondCounterHiRes();
        shared.lastFrameMs = nowMs;
        if (shared.getTimerInterval() != watchIntervalMs)
            shared.startTimer (watchIntervalMs);
        tick (nowMs);
    }

    static void tick (double nowMs)
    {
        auto& shared = clock();
        if (shared.walking || shared.timers.empty())
            return;
        shared.walking = true;
        ++shared.serviced;
        // A tick may start, stop or end timers: the list is walked from a copy, and each timer
        // is ticked only while it is still on the frames (onSharedFrames says so; one that
        // ended was taken out of the copy).
        shared.ticking = shared.timers;
        for (auto* timer : shared.ticking)
        {
            if (timer == nullptr || !timer->onSharedFrames || nowMs + earlyByMs < timer->sharedDueMs)
                continue;
            // Due again one interval on; one that fell a whole interval behind (the thread was
            // busy) starts afresh rather than catching up with a burst.
            const auto intervalMs = static_cast<double> (timer->wantedIntervalMs);
            timer->sharedDueMs += intervalMs;
            if (timer->sharedDueMs <= nowMs)
                timer->sharedDueMs = nowMs + intervalMs;
            timer->timerCallback();
        }
        shared.walking = false;
    }

    static juce::int64 getServiced() noexcept { return clock().serviced; }

    // A timer that goes while the frames tick is left out of the rest of their walk.
    static void forget (const ShowingTimer& timer)
    {
        auto& shared = clock();
        if (shared.walking)
            std::replace (shared.ticking.begin(), shared.ticking.end(), const_cast<ShowingTimer*> (&timer),
                          static_cast<ShowingTimer*> (nullptr));
    }

private:
    // A frame comes a few ms early or late; a timer due within this ticks on the frame, so a
    // 16 ms timer ticks on every frame of a 60 Hz window and a 33 ms one on every second.
    static constexpr double earlyByMs = 4.0;
    // Frames that stop for this long leave the ticking to the stand-in.
    static constexpr double standInAfterMs = 3.0 * shortestSharedIntervalMs;
    // How often the stand-in looks whether frames still come, while they do.
    static constexpr int watchIntervalMs = 500;

    void timerCallback() override
    {
        const auto nowMs = juce::Time::getMillisecondCounterHiRes();
        if (getTimerInterval() == watchIntervalMs && nowMs - lastFrameMs < standInAfterMs)
            return; // frames still come
        if (getTimerInterval() != shortestSharedIntervalMs)
            startTimer (shortestSharedIntervalMs);
        tick (nowMs);
    }

    static SharedFrames& clock()
    {
        static SharedFrames shared;
        return shared;
    }

    std::vector<ShowingTimer*> timers, ticking;
    double lastFrameMs = 0.0;
    bool walking = false;
    juce::int64 serviced = 0;
};

// The polling timers, and one listener to the frames of each window their components lie in.
class ShowingTimer::FramePoll
{
public:
    static void add (ShowingTimer& timer)
    {
        auto& all = polling();
        if (std::find (all.begin(), all.end(), &timer) == all.end())
            all.push_back (&timer);
        followWindows();
    }

    static void remove (ShowingTimer& timer)
    {
        auto& all = polling();
        all.erase (std::remove (all.begin(), all.end(), &timer), all.end());
        followWindows();
    }

    // Listens to the frames of exactly the windows that hold a polling timer's component.
    static void followWindows()
    {
        auto& listeners = windows();
        const auto wanted = [] (const juce::ComponentPeer* peer)
        {
            for (const auto* timer : polling())
                if (timer->shownBy != nullptr && timer->shownBy->getPeer() == peer)
                    return true;
            return SharedFrames::holdsATimerOf (peer);
        };
        listeners.erase (std::remove_if (listeners.begin(), listeners.end(),
                                         [&wanted] (const std::unique_ptr<Frames>& frames)
                                         {
                                             if (!frames->isLive())
                                                 return true; // the window went with its listeners
                                             if (wanted (frames->peer))
                                                 return false;
                                             frames->peer->removeVBlankListener (frames.get());
                                             return true;
                                         }),
                         listeners.end());
        for (const auto* timer : polling())
            if (timer->shownBy != nullptr)
                listenTo (timer->shownBy->getPeer());
        SharedFrames::forEachWindow (listenTo);

        // Each polling timer hears when frames begin or stop asking it (a copy: a timer's answer
        // may change the list).
        const auto timers = polling();
        for (auto* timer : timers)
        {
            const bool asked = timer->shownBy != nullptr && timer->shownBy->getPeer() != nullptr;
            if (asked != timer->pollFramesAsk && stillPolls (*timer))
            {
                timer->pollFramesAsk = asked;
                timer->pollingFramesChanged (asked);
            }
        }
    }

    // Listens to the frames of `peer` (if any) unless it does already.
    static void listenTo (juce::ComponentPeer* peer)
    {
        auto& listeners = windows();
        if (peer != nullptr && std::none_of (listeners.begin(), listeners.end(),
                                             [peer] (const std::unique_ptr<Frames>& f) { return f->peer == peer && f->isLive(); }))
        {
            listeners.push_back (std::make_unique<Frames> (*peer));
            peer->addVBlankListener (listeners.back().get());
        }
    }

    static bool stillPolls (const ShowingTimer& timer)
    {
        const auto& all = polling();
        return std::find (all.begin(), all.end(), &timer) != all.end();
    }

    // Asks the polling timers of one window (null: of every window).
    static void poll (const juce::ComponentPeer* peer)
    {
        // A tick may add, remove or end polling timers: the list is walked from a copy, and
        // each timer is asked only while it still polls (isPolling says so; one that ended was
        // taken out of the copy).
        auto& walk = walked();
        if (walk.walking)
            return;
        walk.walking = true;
        walk.asking = polling();
        for (auto* timer : walk.asking)
        {
            // What needs no walk up to the window first: most polling timers are running, or
            // not wanted where nothing shows them.
            if (timer == nullptr || !timer->isPolling() || timer->wantedIntervalMs > 0 || timer->shownBy == nullptr
                || !timer->watchingShown)
                continue;
            if (peer == nullptr || timer->shownBy->getPeer() == peer)
                timer->wakeIfWorkArrived();
        }
        walk.walking = false;
    }

    // A polling timer that goes while the frames ask is left out of the rest of their walk.
    static void forget (const ShowingTimer& timer)
    {
        auto& walk = walked();
        if (walk.walking)
            std::replace (walk.asking.begin(), walk.asking.end(), const_cast<ShowingTimer*> (&timer),
                          static_cast<ShowingTimer*> (nullptr));
    }

private:
    // A window's frame: the framework first tells its listeners, then sends the last frame's
    // drawing to the window system and draws what was asked to be repainted since. The ticks run
    // just after that drawing, in the same wake-up of the message thread, and what they repaint
    // is drawn on the next frame: a uniform lag of one frame for every picture. Ticking before
    // the drawing left the thread only the drawing to do once the last frame's had been sent, and
    // it often slept before the window system's answer that it was shown came, to wake again
    // for it; with the ticks after the drawing, the answer more often comes while it works.
    struct Frames final : juce::ComponentPeer::VBlankListener, private juce::AsyncUpdater
    {
        explicit Frames (juce::ComponentPeer& p) : peer (&p), peerId (p.getUniqueID()) {}
        ~Frames() override { cancelPendingUpdate(); }
        // The window still exists (a new one may take the old one's address, never its id).
        bool isLive() const { return juce::ComponentPeer::isValidPeer (peer) && peer->getUniqueID() == peerId; }
        void onVBlank() override { triggerAsyncUpdate(); }
        void handleAsyncUpdate() override
        {
            if (!isLive())
                return;
            // A tick may end this listener (its window no longer wanted): nothing of it is used after.
            poll (peer);
            SharedFrames::frameOfAWindow();
        }

        juce::ComponentPeer* peer;
        juce::uint32 peerId;
    };

    static std::vector<ShowingTimer*>& polling()
    {
        static std::vector<ShowingTimer*> timers;
        return timers;
    }
    struct Walk
    {
        std::vector<ShowingTimer*> asking;
        bool walking = false;
    };
    static Walk& walked()
    {
        static Walk walk;
        return walk;
    }
    static std::vector<std::unique_ptr<Frames>>& windows()
    {
        static std::vector<std::unique_ptr<Frames>> listeners;
        return listeners;
    }
};

ShowingTimer::ShowingTimer()
{
    linkLive();
}

ShowingTimer::ShowingTimer (juce::Component& owner) : shownBy (&owner), shownByGiven (true)
{
    linkLive();
}

ShowingTimer::~ShowingTimer()
{
    SharedFrames::forget (*this);
    FramePoll::forget (*this);
    haltTicks();
    stopWatching();
    if (isPolling())
    {
        pollIntervalMs = 0;
        FramePoll::remove (*this);
    }
    unlinkLive();
}

void ShowingTimer::startTimer (int intervalMs)
{
    wantedIntervalMs = std::max (1, intervalMs);
    if (shownByGone)
        return;
    if (!watchShownBy())
    {
        juce::Timer::startTimer (wantedIntervalMs);
        return;
    }
    if (isShowingOnScreen (*shownBy))
        runTicks (wantedIntervalMs);
    else
        haltTicks();
}

void ShowingTimer::startTimerHz (int timesPerSecond)
{
    if (timesPerSecond > 0)
        startTimer (1000 / timesPerSecond);
    else
        stopTimer();
}

void ShowingTimer::stopTimer()
{
    wantedIntervalMs = 0;
    haltTicks();
}

void ShowingTimer::runTicks (int intervalMs)
{
    auto* peer = shownBy != nullptr && watchingShown ? shownBy->getPeer() : nullptr;
    if (intervalMs < shortestSharedIntervalMs || peer == nullptr)
    {
        if (std::exchange (onSharedFrames, false))
            SharedFrames::remove (*this);
        juce::Timer::startTimer (intervalMs);
        return;
    }
    juce::Timer::stopTimer();
    sharedDueMs = juce::Time::getMillisecondCounterHiRes() + intervalMs;
    onSharedFrames = true;
    SharedFrames::add (*this);
    FramePoll::listenTo (peer);
}

void ShowingTimer::haltTicks()
{
    juce::Timer::stopTimer();
    if (std::exchange (onSharedFrames, false))
        SharedFrames::remove (*this);
}

void ShowingTimer::tickSharedFramesNow (double nowMs)
{
    SharedFrames::tick (nowMs);
}

juce::int64 ShowingTimer::getSharedFramesServiced() noexcept
{
    return SharedFrames::getServiced();
}

void ShowingTimer::startPolling (int intervalMs, bool evenWhileHidden)
{
    pollIntervalMs = std::max (1, intervalMs);
    pollWhileHidden = evenWhileHidden;
    if (!shownByGone)
        watchShownBy();
    FramePoll::add (*this);
    wakeIfWorkArrived();
}

void ShowingTimer::stopPolling()
{
    if (!isPolling())
        return;
    pollIntervalMs = 0;
    FramePoll::remove (*this);
    if (std::exchange (pollFramesAsk, false))
        pollingFramesChanged (false);
}

void ShowingTimer::pollForWorkNow()
{
    FramePoll::poll (nullptr);
}

void ShowingTimer::wakeIfWorkArrived()
{
    if (!isPolling() || wantedIntervalMs > 0 || shownBy == nullptr || !watchingShown
        || (!pollWhileHidden && !isShowingOnScreen (*shownBy)) || !workArrived())
        return;
    startTimer (pollIntervalMs);
    if (isTicking() || pollWhileHidden)
        timerCallback();
}

bool ShowingTimer::watchShownBy()
{
    if (watchingShown)
        return true;
    if (!shownByGiven)
    {
        // Derived from juce::Component too; found once the derived object exists.
        shownBy = dynamic_cast<juce::Component*> (this);
        shownByGiven = true;
        jassert (shownBy != nullptr); // derive publicly from both, or name the owner
    }
    if (shownBy == nullptr)
        return false;
    shownBy->addComponentListener (this);
    watchParentsOfShownBy();
    watchingShown = true;
    return true;
}

void ShowingTimer::watchParentsOfShownBy()
{
    for (auto* parent : watchedParents)
        parent->removeComponentListener (this);
    watchedParents.clearQuick();
    for (auto* parent = shownBy->getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        parent->addComponentListener (this);
        watchedParents.add (parent);
    }
}

void ShowingTimer::stopWatching()
{
    for (auto* parent : watchedParents)
        parent->removeComponentListener (this);
    watchedParents.clear();
    if (watchingShown && shownBy != nullptr)
        shownBy->removeComponentListener (this);
    watchingShown = false;
}

void ShowingTimer::matchShowing (bool askWindowAgain)
{
    if (shownBy == nullptr || !watchingShown)
        return;
    if (wantedIntervalMs == 0)
    {
        // A polling timer that comes to show looks for work at once, as a wanted one ticks.
        if (isPolling() && isShowingOnScreen (*shownBy, askWindowAgain))
            wakeIfWorkArrived();
        return;
    }
    const bool shouldTick = wantedIntervalMs > 0 && isShowingOnScreen (*shownBy, askWindowAgain);
    if (shouldTick == isTicking())
        return;
    if (!shouldTick)
    {
        haltTicks();
        stoppedShowing();
        return;
    }
    runTicks (wantedIntervalMs);
    // What changed while hidden is drawn in the first frame, not one interval later.
    timerCallback();
}

void ShowingTimer::componentVisibilityChanged (juce::Component& changed)
{
    // The top component hears of its window being minimised or restored this way.
    matchShowing (changed.isOnDesktop());
}

void ShowingTimer::componentParentHierarchyChanged (juce::Component&)
{
    if (shownBy == nullptr || !watchingShown)
        return;
    watchParentsOfShownBy();
    if (isPolling() || onSharedFrames)
        FramePoll::followWindows(); // it may lie in another window now
    matchShowing (false);
}

void ShowingTimer::componentBeingDeleted (juce::Component& deleted)
{
    if (&deleted != shownBy)
    {
        watchedParents.removeFirstMatchingValue (&deleted);
        return;
    }
    stopWatching();
    shownBy = nullptr;
    shownByGone = true;
    haltTicks();
    if (isPolling())
        FramePoll::followWindows();
}

void ShowingTimer::forEach (const std::function<void (const ShowingTimer&)>& visit)
{
    for (auto* timer = firstLiveShowingTimer; timer != nullptr; timer = timer->nextLive)
        visit (*timer);
}

void ShowingTimer::linkLive()
{
    nextLive = firstLiveShowingTimer;
    if (firstLiveShowingTimer != nullptr)
        firstLiveShowingTimer->previousLive = this;
    firstLiveShowingTimer = this;
}

void ShowingTimer::unlinkLive()
{
    if (previousLive != nullptr)
        previousLive->nextLive = nextLive;
    else
        firstLiveShowingTimer = nextLive;
    if (nextLive != nullptr)
        nextLive->previousLive = previousLive;
}
} // namespace OrluneUI
