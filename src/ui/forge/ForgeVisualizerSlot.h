#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The Dedav page's large preview of the blended frame. So far it only takes its place at the
// top of the inspector; it draws nothing yet. Message thread.
class ForgeVisualizerSlot : public juce::Component
{
};
