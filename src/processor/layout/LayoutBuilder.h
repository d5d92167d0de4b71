#pragma once

#include "processor/layout/ParamSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace orlune::layout
{
// The working list of the parameter layout: parameters are appended in creation order,
// which is the parameter index order hosts see, and handed over whole at the end.
class LayoutBuilder
{
public:
    LayoutBuilder();

    void add (const juce::String& id, const juce::String& name, const ParamSpec& spec);
    // A float whose range carries conversion functions of its own.
    void addFloat (const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range,
                   float defaultValue);
    void addChoice (const juce::String& id, const juce::String& name, const juce::StringArray& labels,
                    int defaultIndex);

    int size() const noexcept { return (int)params.size(); }

    // Moves every parameter, in order, into the returned layout and leaves the list empty.
    juce::AudioProcessorValueTreeState::ParameterLayout takeLayout();

private:
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> params;
};
} // namespace orlune::layout
