#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orlune::state
{
// Parameter writes of restores and state migrations, by native (real) value. Message
// thread only.

// Limits `nativeValue` to the parameter's range and sets it with host notification, only
// when the normalised value really changes (by more than 0.000001). An unknown ID does
// nothing.
void setDiscreteParameterByNativeValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id,
                                        float nativeValue);

// The parameter's cached raw (native) value, or 0 for an unknown ID.
float loadParamSafe (juce::AudioProcessorValueTreeState& parameters, const juce::String& id);
} // namespace orlune::state
