#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrluneUI
{
// Whether `screenPoint` lies on a shown window of the app, by the windows' bounds (asking the
// window system which window is there would cost a round trip). Message thread.
bool isOverAWindowOfTheApp (juce::Point<int> screenPoint);
} // namespace OrluneUI
