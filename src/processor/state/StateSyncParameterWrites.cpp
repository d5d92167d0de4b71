/*
 * Writes parameters by native value for restores and migrations, either with host notification or
 * silently, and edits the state tree around them. Both writers limit the value to the parameter's
 * range before normalising it. The silent one has three places to keep in step: the parameter, its
 * raw value and its entry in the live state.
 */
#include "processor/state/StateSyncParameterWrites.h"

#include <cmath>

namespace orlune::state
{
namespace
{
const juce::Identifier idProperty{"id"};
} // namespace

void setDiscreteParameterByNativeValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id,
                                        float nativeValue)
{
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    const auto limited = juce::jlimit (range.start, range.end, nativeValue);
    // Limited again after the conversion, since rounding or a custom mapping may land just outside
    // 0..1. On a linear range of 0 to 10, a native 12 becomes 10 and then 1.0.
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (limited));
    if (std::abs (normalised - parameter->getValue()) > 0.000001f)
        parameter->setValueNotifyingHost (normalised);
}

void setParameterNativeValueForStateSync (juce::AudioProcessorValueTreeState& parameters, const juce::String& id,
                                          float nativeValue)
{
    auto* parameter = parameters.getParameter (id);
    auto* raw = parameters.getRawParameterValue (id);
    // Both lookups must succeed before anything is written, so the parameter and its raw value
    // cannot be left half updated.
    if (parameter == nullptr || raw == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    const auto limited = juce::jlimit (range.start, range.end, nativeValue);

    // setValue (unlike setValueNotifyingHost) tells no one. The raw value goes first: the
    // parameter tree reacts to the entry's new "value" only when it differs from the raw
    // value, and would then notify.
    parameter->setValue (juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (limited)));
    raw->store (limited);

    // The parameter's own "PARAM" entry of the live state (found without a search).
    parameters.getParameterAsValue (id) = limited;
}

float loadParamSafe (juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    if (const auto* raw = parameters.getRawParameterValue (id))
        return raw->load();
    return 0.0f;
}

float getNativeValue (const juce::RangedAudioParameter& parameter)
{
    // The normalised value is limited first because the conversion expects 0..1.
    return parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue()));
}

bool valueTreeHasParameterId (const juce::ValueTree& tree, const juce::String& id)
{
    if (!tree.isValid())
        return false;
    // The node itself is tested before its children, so the root counts too, and the search stops
    // at the first match at any depth.
    if (tree.getProperty (idProperty).toString() == id)
        return true;
    for (const auto& child : tree)
        if (valueTreeHasParameterId (child, id))
            return true;
    return false;
}

void replaceStateChild (juce::ValueTree& parent, const juce::ValueTree& child)
{
    // An invalid child returns before the removal, so the parent keeps what it has.
    if (!child.isValid())
        return;
    // Counts down because each removal shifts the later children forward. Every child of that type
    // goes, including duplicates.
    for (int i = parent.getNumChildren(); --i >= 0;)
        if (parent.getChild (i).getType() == child.getType())
            parent.removeChild (i, nullptr);
    // The new child lands at the end, not in the old one's place. It is the same node the caller
    // holds, so later changes through either handle show in both.
    parent.appendChild (child, nullptr);
}
} // namespace orlune::state
