/*
 * Supplies an audio processor whose state is a parameter tree of five entries, rooted at the same
 * PARAMS_V2 type that sound() in LockTrees.h builds. The constructor feeds createLayout into that
 * tree, and tests then change values in native units through setRaw.
 */
#pragma once

#include "support/InertAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace orlune::test::keyseal
{
// A processor with a handful of lockable parameters: enough sound state for the Key Seal
// controller tests without building the whole layout. SYNC_MODE is a plain float so a
// test can park it between two choices.
class SmallSoundProcessor : public orlune::test::InertAudioProcessor
{
public:
    // The base class is constructed first, which matters because the parameter tree registers its
    // parameters with *this. The nullptr means that no UndoManager is attached.
    SmallSoundProcessor() : InertAudioProcessor ("Small"), parameters (*this, nullptr, "PARAMS_V2", createLayout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "OSC1_FINE", 1 }, "Fine",
                                                                 juce::NormalisableRange<float> (-100.0f, 100.0f), 0.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "OSC1_LEVEL", 1 }, "Level",
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.6f));
        // The 0.45 skew gives low values more of the normalised travel: 1000 sits at about 0.26,
        // not 0.05.
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "FILTER1_CUTOFF", 1 }, "Cutoff",
                                                                 juce::NormalisableRange<float> (20.0f, 20000.0f, 0.01f, 0.45f),
                                                                 1000.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "SYNC_MODE", 1 }, "Sync Mode",
                                                                 juce::NormalisableRange<float> (-1.0f, 4.0f), 1.0f));
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "OSC1_WAVE", 1 }, "Wave",
                                                                  juce::StringArray { "Saw", "Square", "Sine", "Triangle" }, 0));
        return layout;
    }

    // The host-facing setter expects 0..1, hence the conversion. SYNC_MODE at 1.5 becomes (1.5 +
    // 1) / 5 = 0.5. The id must belong to the layout, since an unknown one yields a null
    // parameter.
    void setRaw (const juce::String& id, float value)
    {
        auto* parameter = parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    juce::AudioProcessorValueTreeState parameters;
};
} // namespace orlune::test::keyseal
