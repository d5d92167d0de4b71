#pragma once

#include "ui/presets/PresetBrowserOverlay.h"

// Runs the browser's fade to its end without waiting for its timer; returns the number of
// steps it took.
inline int finishBrowserFade (orlune::PresetBrowserOverlay& browser)
{
    int steps = 0;
    while (browser.isTimerRunning() && steps < 1000)
    {
        browser.timerCallback();
        ++steps;
    }
    return steps;
}
