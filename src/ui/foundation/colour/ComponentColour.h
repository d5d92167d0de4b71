#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrluneUI
{
// What `c.findColour (colourId)` gives: the colour set on the component itself, else its
// look-and-feel's. The framework makes the colour's property name again on every call and
// looks it up in the process's string pool (a lock and a search), several times for each
// caption or knob painted; this keeps each name once, made on its first use in the thread.
juce::Colour componentColour (const juce::Component& c, int colourId);
} // namespace OrluneUI
