#include "processor/state/restore/StateSyncParameterWrites.h"

#include <cmath>

namespace orlune::state
{
namespace
{
const juce::Identifier idProperty{"id"};
const juce::Identifier valueProperty{"value"};
const juce::Identifier parameterEntryType{"PARAM"};

// Sets a parameter and its cached raw value to a legal native value without telling anyone.
// setValue (unlike setValueNotifyingHost) notifies no listener; the raw value is what the
// audio block's parameter push reads and what the parameter tree compares against the
// entry's "value" before it writes or notifies.
void setRawValueSilently (juce::RangedAudioParameter& parameter, std::atomic<float>& raw, float nativeValue)
{
    parameter.setValue (juce::jlimit (0.0f, 1.0f, parameter.convertTo0to1 (nativeValue)));
    raw.store (nativeValue);
}

// The native value to write: a stored value that is no finite number (a damaged file's "nan"
// or "inf") gives the parameter's default, any other is limited to the range.
float legalNativeValue (const juce::RangedAudioParameter& parameter, float nativeValue)
{
    if (!std::isfinite (nativeValue))
        return parameter.convertFrom0to1 (parameter.getDefaultValue());
    const auto& range = parameter.getNormalisableRange();
    return juce::jlimit (range.start, range.end, nativeValue);
}
} // namespace

void setDiscreteParameterByNativeValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id,
                                        float nativeValue)
{
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
        return;

    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (legalNativeValue (*parameter, nativeValue)));
    if (std::abs (normalised - parameter->getValue()) > 0.000001f)
        parameter->setValueNotifyingHost (normalised);
}

void setParameterNativeValueForStateSync (juce::AudioProcessorValueTreeState& parameters, const juce::String& id,
                                          float nativeValue)
{
    auto* parameter = parameters.getParameter (id);
    auto* raw = parameters.getRawParameterValue (id);
    if (parameter == nullptr || raw == nullptr)
        return;

    const auto limited = legalNativeValue (*parameter, nativeValue);

    // The raw value goes first: the parameter tree reacts to the entry's new "value" only
    // when it differs from the raw value, and would then notify.
    setRawValueSilently (*parameter, *raw, limited);

    // The parameter's own "PARAM" entry of the live state (found without a search).
    parameters.getParameterAsValue (id) = limited;
}

void keepStoredParameterValuesAfterReplace (juce::AudioProcessorValueTreeState& parameters,
                                            const juce::ValueTree& installed)
{
    // The live state is a copy of `installed` (plus entries for parameters it lacked, at the
    // end), so each stored entry sits at the same position there.
    auto& live = parameters.state;
    for (int i = 0; i < installed.getNumChildren() && i < live.getNumChildren(); ++i)
    {
        const auto source = installed.getChild (i);
        const auto* stored = source.hasType (parameterEntryType) ? source.getPropertyPointer (valueProperty) : nullptr;
        if (stored == nullptr)
            continue;

        const auto id = source.getProperty (idProperty).toString();
        auto entry = live.getChild (i);
        auto* parameter = parameters.getParameter (id);
        auto* raw = parameters.getRawParameterValue (id);
        if (parameter == nullptr || raw == nullptr || !entry.hasType (parameterEntryType) ||
            entry.getProperty (idProperty).toString() != id)
            continue;

        // Only round-trip drift is undone: a value outside the range, or between the whole
        // numbers of a selector, switch or count, stays as the parameter tree made it.
        const auto value = (float)(double)*stored;
        const auto& range = parameter->getNormalisableRange();
        if (value == raw->load() || !std::isfinite (value) || value < range.start || value > range.end ||
            (range.interval >= 1.0f && range.snapToLegalValue (value) != value))
            continue;

        // The raw value first: with it equal, the parameter tree ignores the entry's change.
        setRawValueSilently (*parameter, *raw, value);
        entry.setProperty (valueProperty, *stored, nullptr);
    }
}

float loadParamSafe (juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    if (const auto* raw = parameters.getRawParameterValue (id))
        return raw->load();
    return 0.0f;
}

float getNativeValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue()));
}

bool valueTreeHasParameterId (const juce::ValueTree& tree, const juce::String& id)
{
    if (!tree.isValid())
        return false;
    if (tree.getProperty (idProperty).toString() == id)
        return true;
    for (const auto& child : tree)
        if (valueTreeHasParameterId (child, id))
            return true;
    return false;
}

void replaceStateChild (juce::ValueTree& parent, const juce::ValueTree& child)
{
    if (!child.isValid())
        return;
    for (int i = parent.getNumChildren(); --i >= 0;)
        if (parent.getChild (i).getType() == child.getType())
            parent.removeChild (i, nullptr);
    parent.appendChild (child, nullptr);
}
} // namespace orlune::state
