#include "processor/layout/LayoutBuilder.h"

#include "processor/layout/ParameterFamilies.h"

namespace orlune::layout
{
LayoutBuilder::LayoutBuilder()
{
    params.reserve ((size_t)kNumParameters);
}

void LayoutBuilder::add (const juce::String& id, const juce::String& name, const ParamSpec& spec)
{
    const juce::ParameterID parameterId{id, 0};
    switch (spec.kind)
    {
    case ParamSpec::Kind::Float:
        params.push_back (std::make_unique<juce::AudioParameterFloat> (
            parameterId, name, juce::NormalisableRange<float> (spec.start, spec.end, spec.interval, spec.skew, false),
            spec.defaultValue));
        return;
    case ParamSpec::Kind::Int:
        params.push_back (std::make_unique<juce::AudioParameterInt> (parameterId, name, juce::roundToInt (spec.start),
                                                                     juce::roundToInt (spec.end),
                                                                     juce::roundToInt (spec.defaultValue)));
        return;
    case ParamSpec::Kind::Bool:
        params.push_back (std::make_unique<juce::AudioParameterBool> (parameterId, name, spec.defaultValue >= 0.5f));
        return;
    case ParamSpec::Kind::Choice:
    {
        juce::StringArray labels;
        for (const auto* label : spec.labels)
            labels.add (label);
        addChoice (id, name, labels, juce::roundToInt (spec.defaultValue));
        return;
    }
    }
    jassertfalse;
}

void LayoutBuilder::addChoice (const juce::String& id, const juce::String& name, const juce::StringArray& labels,
                               int defaultIndex)
{
    params.push_back (
        std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{id, 0}, name, labels, defaultIndex));
}

juce::AudioProcessorValueTreeState::ParameterLayout LayoutBuilder::takeLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout{params.begin(), params.end()};
    params.clear();
    return layout;
}
} // namespace orlune::layout
