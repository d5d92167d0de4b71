#pragma once

#include <juce_core/juce_core.h>

// The id of one of an oscillator's granular parameters: "OSC" + 1 or 2 + "_GRAIN_" + suffix,
// for example "OSC1_GRAIN_SIZE_MS". Oscillator numbers of 0 or less count as 1, of 3 or more
// as 2.
inline juce::String grainParameterId (int oscillator, const char* suffix)
{
    return "OSC" + juce::String (juce::jlimit (1, 2, oscillator)) + "_GRAIN_" + suffix;
}
