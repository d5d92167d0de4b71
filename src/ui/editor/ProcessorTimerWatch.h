#pragma once

#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;

// Lets the processor's 16 ms timer sleep while it has no work. What gives that timer work
// unannounced (a change another thread only noted for it) is looked for on every frame of the
// editor's window, shown or not, and wakes the timer at once; while the editor lies in no
// window, or once the watch goes, the timer never sleeps. Message thread only.
class ProcessorTimerWatch final : private OrluneUI::ShowingTimer
{
public:
    ProcessorTimerWatch (juce::Component& editor, MirewhelpAudioProcessor& processor);
    ~ProcessorTimerWatch() override;

private:
    bool workArrived() override;
    void pollingFramesChanged (bool asked) override;
    void timerCallback() override;

    MirewhelpAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (ProcessorTimerWatch)
};
