#include "processor/state/StateSyncParameterWrites.h"

#include <cmath>

namespace orlune::state
{
void setDiscreteParameterByNativeValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id,
                                        float nativeValue)
{
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    const auto limited = juce::jlimit (range.start, range.end, nativeValue);
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (limited));
    if (std::abs (normalised - parameter->getValue()) > 0.000001f)
        parameter->setValueNotifyingHost (normalised);
}

float loadParamSafe (juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    if (const auto* raw = parameters.getRawParameterValue (id))
        return raw->load();
    return 0.0f;
}
} // namespace orlune::state
