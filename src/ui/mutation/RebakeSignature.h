#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The rebake signature: one line naming every input of an oscillator's automatic re-mutation
// (oscillator, Dedav or wavetable path, ZOZ flux, mode, amount, the three satellites, the seed
// and the source identity), e.g.
//   osc=1|forge=0|zoz=0|mode=2|amt=0.5000000|a=1.0000000|b=1.0000000|c=1.0000000|seed=auto_bootstrap:table:3|table:3
// Both mutation surfaces skip a re-mutation whose signature equals their last successful one.
// `osc` is written as given; 1 reads the OSC1_ ids, anything else the OSC2_ ones. `zozFlux` is
// the caller's own reading of the oscillator's ZOZ flux. Message thread.
namespace orlune::ui
{
juce::String buildRebakeSignature (juce::AudioProcessorValueTreeState& tree, int osc, bool zozFlux);
} // namespace orlune::ui
