#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class WavetableSet;

// Draws one cycle of a wavetable at a table position into channel 0 of a display buffer:
// frames f0 and f0 + 1 around position x (F - 1), each read with linear interpolation at
// i / N of its 2048 samples, then crossfaded. Without a set the buffer keeps its content; a
// set without frames leaves it cleared. Allocates nothing; any thread.
void drawVisualizerWaveform (const WavetableSet* set, float position, juce::AudioBuffer<float>& buffer) noexcept;
