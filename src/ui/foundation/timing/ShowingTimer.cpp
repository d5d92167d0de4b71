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
            return false;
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
        {
            auto* peer = timer->shownBy != nullptr ? timer->shownBy->getPeer() : nullptr;
            if (peer != nullptr && std::none_of (listeners.begin(), listeners.end(),
                                                 [peer] (const std::unique_ptr<Frames>& f) { return f->peer == peer; }))
            {
                listeners.push_back (std::make_unique<Frames> (*peer));
                peer->addVBlankListener (listeners.back().get());
            }
        }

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

    static bool stillPolls (const ShowingTimer& timer)
    {
        const auto& all = polling();
        return std::find (all.begin(), all.end(), &timer) != all.end();
    }

    // Asks the polling timers of one window (null: of every window).
    static void poll (const juce::ComponentPeer* peer)
    {
        // A tick may add or remove polling timers: the list is walked from a copy, and each
        // timer is asked only while it still polls.
        static std::vector<ShowingTimer*> asking;
        static bool walking = false;
        if (walking)
            return;
        walking = true;
        asking = polling();
        for (auto* timer : asking)
        {
            if (!stillPolls (*timer))
                continue;
            if (peer == nullptr || (timer->shownBy != nullptr && timer->shownBy->getPeer() == peer))
                timer->wakeIfWorkArrived();
        }
        walking = false;
    }

private:
    struct Frames final : juce::ComponentPeer::VBlankListener
    {
        explicit Frames (juce::ComponentPeer& p) : peer (&p), peerId (p.getUniqueID()) {}
        // The window still exists (a new one may take the old one's address, never its id).
        bool isLive() const { return juce::ComponentPeer::isValidPeer (peer) && peer->getUniqueID() == peerId; }
        void onVBlank() override { poll (peer); }

        juce::ComponentPeer* peer;
        juce::uint32 peerId;
    };

    static std::vector<ShowingTimer*>& polling()
    {
        static std::vector<ShowingTimer*> timers;
        return timers;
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
        juce::Timer::startTimer (wantedIntervalMs);
    else
        juce::Timer::stopTimer();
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
    juce::Timer::stopTimer();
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
    if (juce::Timer::isTimerRunning() || pollWhileHidden)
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
    if (shouldTick == juce::Timer::isTimerRunning())
        return;
    if (!shouldTick)
    {
        juce::Timer::stopTimer();
        stoppedShowing();
        return;
    }
    juce::Timer::startTimer (wantedIntervalMs);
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
    if (isPolling())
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
    juce::Timer::stopTimer();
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
