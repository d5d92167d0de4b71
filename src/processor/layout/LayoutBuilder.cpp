/*
 * Collects parameters one by one and finally hands them over as a single JUCE layout. The family
 * functions call add with a ParamSpec, which selects the JUCE parameter class; float and choice
 * specs pass through addFloat and addChoice. Insertion order is preserved.
 */
#include "processor/layout/LayoutBuilder.h"

#include "processor/layout/ParameterFamilies.h"

namespace orlune::layout
{
namespace
{
// Every parameter has version hint 0 and no attributes of its own.
juce::ParameterID idOf (const juce::String& id)
{
    return {id, 0};
}
} // namespace

LayoutBuilder::LayoutBuilder()
{
    // Only reserves capacity; adding more than this count still works, at the cost of a
    // reallocation.
    params.reserve ((size_t)kNumParameters);
}

// IDs must be unique across all families, as nothing here checks for repeats.
void LayoutBuilder::add (const juce::String& id, const juce::String& name, const ParamSpec& spec)
{
    switch (spec.kind)
    {
    case ParamSpec::Kind::Float:
        addFloat (id, name, {spec.start, spec.end, spec.interval, spec.skew, false}, spec.defaultValue);
        return;
    case ParamSpec::Kind::Int:
        // A spec holds its numbers as floats, so integer bounds and defaults are rounded back.
        params.push_back (std::make_unique<juce::AudioParameterInt> (idOf (id), name, juce::roundToInt (spec.start),
                                                                     juce::roundToInt (spec.end),
                                                                     juce::roundToInt (spec.defaultValue)));
        return;
    case ParamSpec::Kind::Bool:
        // The default is a float here too, with 0.5 and above meaning on.
        params.push_back (std::make_unique<juce::AudioParameterBool> (idOf (id), name, spec.defaultValue >= 0.5f));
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
}

void LayoutBuilder::addFloat (const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range,
                              float defaultValue)
{
    params.push_back (std::make_unique<juce::AudioParameterFloat> (idOf (id), name, std::move (range), defaultValue));
}

void LayoutBuilder::addChoice (const juce::String& id, const juce::String& name, const juce::StringArray& labels,
                               int defaultIndex)
{
    params.push_back (std::make_unique<juce::AudioParameterChoice> (idOf (id), name, labels, defaultIndex));
}

juce::AudioProcessorValueTreeState::ParameterLayout LayoutBuilder::takeLayout()
{
    // The layout takes ownership by moving each pointer out, leaving null entries behind. Clearing
    // removes them, so the builder ends up empty and a second call returns an empty layout.
    juce::AudioProcessorValueTreeState::ParameterLayout layout{params.begin(), params.end()};
    params.clear();
    return layout;
}
} // namespace orlune::layout
