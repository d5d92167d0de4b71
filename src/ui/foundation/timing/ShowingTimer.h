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
// A timer whose work can arrive without anything on the message thread telling it (a note
// from a MIDI keyboard, sound reaching the meters) polls for it instead of ticking idle: while
// it is not wanted and its component shows, every frame of the component's window (the
// window's vertical blank, on which its repaints are drawn) asks `workArrived`, and on true
// the timer starts and ticks at once, so the frame drawn then already shows the work. Its
// tick stops it again once the work is done. One frame clock serves every such timer of a
// window, so the polling wakes the message thread no more than the window's own frames do.
//
// Ticks share one clock: a running timer whose interval is a frame or longer ticks on the
// frames of its component's window, on the first frame at or after it is due, so every picture
// of a window that animates steps in the same wake-up of the message thread as the window's
// own frame, and a 33 ms one ticks on every second frame of a 60 Hz window. The ticks follow the
// frame's drawing, so what a tick repaints shows on the next frame. Where no frames
// come (a window the test made, with no display behind it), one timer at the frame rate stands
// in for them (within half a second of their stopping). A timer with a shorter interval, or with
// no component to follow, runs its own underlying timer.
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

    // Whether it ticks now: wanted, and the owner showing.
    bool isTicking() const noexcept { return onSharedFrames || juce::Timer::isTimerRunning(); }
    // Whether it ticks on the shared frames rather than on its own underlying timer.
    bool ticksOnSharedFrames() const noexcept { return onSharedFrames; }
    const juce::Component* getShowingOwner() const noexcept { return shownBy; }

    // Every live ShowingTimer, for tests that look at which ones tick.
    static void forEach (const std::function<void (const ShowingTimer&)>& visit);

    // Polls for work while the timer is not wanted (see above); when work arrives the timer
    // starts at `intervalMs`. Polling goes on, across starts and stops, until stopPolling.
    // `evenWhileHidden` polls on every frame of the component's window whether it shows or not
    // (for work that is not the component's picture).
    void startPolling (int intervalMs, bool evenWhileHidden = false);
    void stopPolling();
    bool isPolling() const noexcept { return pollIntervalMs > 0; }
    // Asks every polling timer that is not wanted and whose component shows, as a frame of its
    // window does.
    static void pollForWorkNow();

    // The shortest interval that ticks on the shared frames (a frame of a 60 Hz window).
    static constexpr int shortestSharedIntervalMs = 16;
    // Ticks every timer on the shared frames that is due at `nowMs` (on the scale of
    // juce::Time::getMillisecondCounterHiRes), as a frame does.
    static void tickSharedFramesNow (double nowMs);
    // How many shared frames have ticked the timers on them, for tests and measurements.
    static juce::int64 getSharedFramesServiced() noexcept;

    using juce::Timer::timerCallback;

protected:
    // Called when the timer stops because the owner no longer shows (not when the owner goes),
    // for a tick that also withdraws something while hidden.
    virtual void stoppedShowing() {}
    // Asked by the frame poll while polling: whether there is work for a tick now. Cheap (a few
    // atomic loads), and changes nothing.
    virtual bool workArrived() { return false; }
    // While polling: the component came into a window, whose frames now ask this timer (true),
    // or left every window, or polling stopped (false). Not called from the destructor.
    virtual void pollingFramesChanged (bool /*asked*/) {}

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

    // The frame poll: the windows whose frames ask the polling timers, and the asking.
    class FramePoll;
    int pollIntervalMs = 0;
    bool pollWhileHidden = false;
    bool pollFramesAsk = false; // what pollingFramesChanged last said
    // Starts the timer and ticks once when it is not wanted, its component shows and work arrived.
    void wakeIfWorkArrived();

    // The shared frames: the timers on them, their due times and the frame clock.
    class SharedFrames;
    bool onSharedFrames = false;
    double sharedDueMs = 0.0;
    // Runs the ticks at `intervalMs` on the shared frames or on the underlying timer.
    void runTicks (int intervalMs);
    void haltTicks();

    ShowingTimer* previousLive = nullptr;
    ShowingTimer* nextLive = nullptr;
    void linkLive();
    void unlinkLive();

    JUCE_DECLARE_NON_COPYABLE (ShowingTimer)
};
} // namespace OrluneUI
