#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The zoomable marker editor of one slot's sample. For now it only carries the zero-crossing
// snap flag the popup's SNAP ZERO writes. Message thread.
class SampleWaveformEditor : public juce::Component
{
public:
    // Marker drags snap to the nearest zero crossing while set.
    bool snapToZeroCrossings = true;
};
