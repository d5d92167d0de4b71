#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrluneUI
{
// Whether `component` shows: it and every parent visible, up to a window on the desktop
// that is not minimised, as juce::Component::isShowing tells. The framework asks the window
// system whether the window is minimised on every call, a round trip to the X server; this
// asks it at most once a second per window (each round trip wakes the thread once more), so a
// picture ticking at 60 Hz may ask every frame; a minimised window's pictures stop within a
// second. `askWindowAgain` asks afresh (after the window said it was minimised or restored).
// Message thread.
bool isShowingOnScreen (const juce::Component& component, bool askWindowAgain = false);
} // namespace OrluneUI
