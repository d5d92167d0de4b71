#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The rotary control of every modulatable parameter. The themed look-and-feel recognises it
// and draws it with the narrower track that leaves room for the route rings. Message
// thread.
class ModulatableKnob : public juce::Slider
{
public:
    // parameters: the processor's parameter tree; it must outlive the knob.
    explicit ModulatableKnob (const juce::AudioProcessorValueTreeState& parameters);

    // A non-empty displayName replaces the knob's name. The id is trimmed; it becomes the
    // knob's parameter when the tree has a parameter of exactly that id, otherwise the knob
    // has none. Nothing is repainted.
    void setParameterTarget (const juce::String& parameterId, const juce::String& displayName);

    // The knob's parameter id, empty when none.
    const juce::String& getParameterId() const noexcept { return parameterId; }
    const juce::String& getDisplayName() const noexcept { return displayName; }

private:
    const juce::AudioProcessorValueTreeState& parameters;
    juce::String parameterId;
    juce::String displayName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulatableKnob)
};
