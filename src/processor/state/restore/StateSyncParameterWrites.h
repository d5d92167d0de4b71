#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orlune::state
{
// Parameter writes of restores and state migrations, by native (real) value, and the small
// tree helpers they use. Message thread only.

// Limits `nativeValue` to the parameter's range and sets it with host notification, only
// when the normalised value really changes (by more than 0.000001). A value that is no finite
// number gives the parameter's default. An unknown ID does nothing.
void setDiscreteParameterByNativeValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id,
                                        float nativeValue);

// Limits `nativeValue` to the parameter's range and sets it silently: no host or listener
// notification, no automation record. The parameter's value, its cached raw value (what
// the audio block's parameter push reads) and the "value" of its "PARAM" entry in the
// state all take the limited native value; a value that is no finite number (a stored "nan"
// or "inf") gives them the parameter's default. An unknown ID does nothing.
void setParameterNativeValueForStateSync (juce::AudioProcessorValueTreeState& parameters, const juce::String& id,
                                          float nativeValue);

// After the parameter tree replaced its state with a copy of `installed`: JUCE sends each
// changed stored value through its normalised form, which can land a few float steps off the
// stored value (skewed and stepped ranges), and writes that value back into the state. Each
// parameter whose stored value lies in its range (and, for a selector, switch or count, is
// one of its whole numbers) gets the stored value back, silently as above, and its entry the
// stored property as installed (a re-written float would turn "0.3" into
// "0.300000011920929"). A state copied afterwards then carries exactly the installed values.
void keepStoredParameterValuesAfterReplace (juce::AudioProcessorValueTreeState& parameters,
                                            const juce::ValueTree& installed);

// The parameter's cached raw (native) value, or 0 for an unknown ID.
float loadParamSafe (juce::AudioProcessorValueTreeState& parameters, const juce::String& id);

// The parameter's native value as its normalised value (limited to 0..1) gives it.
float getNativeValue (const juce::RangedAudioParameter& parameter);

// Whether the tree or any node below it, of any type, has an "id" property equal to `id`.
// False for an invalid tree. Depth first, in child order.
bool valueTreeHasParameterId (const juce::ValueTree& tree, const juce::String& id);

// Removes every child of `parent` of the new child's type (last to first) and appends the
// new child at the end; no undo record. An invalid child changes nothing.
void replaceStateChild (juce::ValueTree& parent, const juce::ValueTree& child);
} // namespace orlune::state
