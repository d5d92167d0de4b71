#include "ui/editor/ProcessorTimerWatch.h"

#include "processor/PluginProcessor.h"

ProcessorTimerWatch::ProcessorTimerWatch (juce::Component& editor, MirewhelpAudioProcessor& processorToWatch)
    : ShowingTimer (editor)
    , processor (processorToWatch)
{
    startPolling (16, true);
}

ProcessorTimerWatch::~ProcessorTimerWatch()
{
    stopPolling();
    processor.setTimerWorkWatched (false);
}

bool ProcessorTimerWatch::workArrived()
{
    return processor.timerHasWork();
}

void ProcessorTimerWatch::pollingFramesChanged (bool asked)
{
    processor.setTimerWorkWatched (asked);
}

void ProcessorTimerWatch::timerCallback()
{
    // One look per frame is the watch; the processor's own timer does the work at its rate.
    stopTimer();
    processor.wakeTimer();
}
