#pragma once

#include "support/InertAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace orlune::test::ui
{
// A parameter tree of two parameters in an inert processor: enough for widgets that check
// ids against the tree, without building the real processor.
class SmallParameterTree
{
public:
    SmallParameterTree()
        : parameters (processor, nullptr, "PARAMS_V2", createLayout())
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"OSC1_LEVEL", 1}, "Level",
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.6f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"PAN", 1}, "Pan",
                                                                 juce::NormalisableRange<float> (-1.0f, 1.0f), 0.0f));
        return layout;
    }

    orlune::test::InertAudioProcessor processor{"Small"};
    juce::AudioProcessorValueTreeState parameters;
};
} // namespace orlune::test::ui
