#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace OrluneUI
{
// A timer that ticks only while its component shows: the component and every parent visible,
// up to a window on the desktop (`isShowingOnScreen`). A picture on a hidden page, in a closed
// popup or in an editor covered by the performance page does not wake the message thread.
//
// It stands in for juce::Timer as a base class with the same calls: startTimer, startTimerHz
// and stopTimer say whether the owner wants ticks and how often; isTimerRunning and
// getTimerInterval answer for what it wants, showing or not. The underlying timer runs while
// it is wanted and the component shows. When the component comes to show again, the timer
// starts and ticks once at once, so the first frame drawn after showing is up to date.
//
// It follows the component's visibility and that of every parent (componentVisibilityChanged,
// componentParentHierarchyChanged), and the window's: the framework tells the top component
// when the window was minimised or restored where the window system reports it on a move or
// resize. Ticks that must skip work while a window is minimised still ask isShowingOnScreen.
//
// Derived from juce::Timer privately, so a juce::Timer& to it (which would start the underlying
// timer behind its back) does not compile. Message thread.
class ShowingTimer : private juce::Timer, private juce::ComponentListener
{
public:
    // The component this object is a part of (a class derived publicly from both
    // juce::Component and this) is the one that must show; it is found on the first startTimer.
    ShowingTimer();
    // For a timer that is a helper of `owner` rather than part of it.
    explicit ShowingTimer (juce::Component& owner);
    ~ShowingTimer() override;

    void startTimer (int intervalMs);
    void startTimerHz (int timesPerSecond);
    void stopTimer();
    // Whether ticks are wanted (the owner shows or not) and at what interval; 0 when not.
    bool isTimerRunning() const noexcept { return wantedIntervalMs > 0; }
    int getTimerInterval() const noexcept { return wantedIntervalMs; }

    // Whether the underlying timer runs now: wanted, and the owner showing.
    bool isTicking() const noexcept { return juce::Timer::isTimerRunning(); }
    const juce::Component* getShowingOwner() const noexcept { return shownBy; }

    // Every live ShowingTimer, for tests that look at which ones tick.
    static void forEach (const std::function<void (const ShowingTimer&)>& visit);

    using juce::Timer::timerCallback;

protected:
    // Called when the timer stops because the owner no longer shows (not when the owner goes),
    // for a tick that also withdraws something while hidden.
    virtual void stoppedShowing() {}

private:
    void componentVisibilityChanged (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    bool watchShownBy();
    void watchParentsOfShownBy();
    void stopWatching();
    // Starts or stops the underlying timer to match; ticks once when it starts on showing.
    void matchShowing (bool askWindowAgain);

    juce::Component* shownBy = nullptr;
    bool shownByGiven = false;
    bool shownByGone = false;
    bool watchingShown = false;
    int wantedIntervalMs = 0;
    juce::Array<juce::Component*> watchedParents;

    ShowingTimer* previousLive = nullptr;
    ShowingTimer* nextLive = nullptr;
    void linkLive();
    void unlinkLive();

    JUCE_DECLARE_NON_COPYABLE (ShowingTimer)
};
} // namespace OrluneUI
