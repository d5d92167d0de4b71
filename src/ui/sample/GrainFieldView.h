#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The grain field inside the compact sample waveform: where the grains of the oscillator's
// grain field sit in the sample. For now an empty view that its host shows and places; the
// grains and the position drag come with the grain field's own work. Message thread.
class GrainFieldView : public juce::Component
{
};
