/*
 * Separates the wanted interval from the underlying juce::Timer, which runs only while ticks are
 * wanted and the owner shows. The first startTimer registers this object as a listener on the
 * owner and its parents, and their callbacks lead to matchShowing, which starts or stops the
 * timer. Once the owner is deleted, the timer never runs again. Live objects also form a linked
 * list without a lock, so creating, destroying and visiting them must stay on one thread.
 */
#include "ui/foundation/ShowingTimer.h"

#include "ui/foundation/ShowingOnScreen.h"

#include <algorithm>

namespace OrluneUI
{
namespace
{
ShowingTimer* firstLiveShowingTimer = nullptr;
} // namespace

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
    // Needed when the owner outlives this object, or it would keep a dangling listener. If the
    // owner goes first, componentBeingDeleted has already cleared the links.
    stopWatching();
    unlinkLive();
}

void ShowingTimer::startTimer (int intervalMs)
{
    // At least 1, because 0 in this field means that no ticks are wanted.
    wantedIntervalMs = std::max (1, intervalMs);
    if (shownByGone)
        return;
    // With no component to follow, this behaves as a plain juce::Timer.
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
    // Whole milliseconds: 60 Hz gives 16 ms, and rates above 1000 divide to 0, which startTimer
    // raises to 1.
    if (timesPerSecond > 0)
        startTimer (1000 / timesPerSecond);
    else
        stopTimer();
}

void ShowingTimer::stopTimer()
{
    // The listeners stay registered; with the interval at 0, matchShowing does not restart the
    // timer.
    wantedIntervalMs = 0;
    juce::Timer::stopTimer();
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
    // The old chain is released first, so a parent that remains in the new one is not left with a
    // stale registration.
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
    const bool shouldTick = wantedIntervalMs > 0 && isShowingOnScreen (*shownBy, askWindowAgain);
    // Several notifications can arrive for one change. Only a real switch gets past here, so the
    // extra tick comes once per start.
    if (shouldTick == juce::Timer::isTimerRunning())
        return;
    if (!shouldTick)
    {
        // Stopped before the hook runs, so isTicking already answers false inside it.
        juce::Timer::stopTimer();
        stoppedShowing();
        return;
    }
    // Started before the callback, so a stopTimer or new interval set inside it has the last word.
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
    matchShowing (false);
}

void ShowingTimer::componentBeingDeleted (juce::Component& deleted)
{
    // A dying parent only leaves the list; the owner may live on elsewhere.
    if (&deleted != shownBy)
    {
        watchedParents.removeFirstMatchingValue (&deleted);
        return;
    }
    stopWatching();
    shownBy = nullptr;
    shownByGone = true;
    juce::Timer::stopTimer();
}

void ShowingTimer::forEach (const std::function<void (const ShowingTimer&)>& visit)
{
    // The next link is read after the visit, so a visitor must not destroy the timer it is given.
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
    // No previous entry means this timer is the head of the list.
    if (previousLive != nullptr)
        previousLive->nextLive = nextLive;
    else
        firstLiveShowingTimer = nextLive;
    if (nextLive != nullptr)
        nextLive->previousLive = previousLive;
}
} // namespace OrluneUI
