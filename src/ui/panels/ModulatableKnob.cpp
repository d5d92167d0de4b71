#include "ui/panels/ModulatableKnob.h"

ModulatableKnob::ModulatableKnob (const juce::AudioProcessorValueTreeState& parametersToUse)
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
    , parameters (parametersToUse)
{
}

void ModulatableKnob::setParameterTarget (const juce::String& newParameterId, const juce::String& newDisplayName)
{
    if (newDisplayName.isNotEmpty())
        displayName = newDisplayName;

    const auto id = newParameterId.trim();
    parameterId = id.isNotEmpty() && parameters.getParameter (id) != nullptr ? id : juce::String();
}
