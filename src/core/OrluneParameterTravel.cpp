#include "core/OrluneParameterTravel.h"

namespace OrluneParameterTravel
{
float applySignedNormalisedTravel (float baseValue, float signedTravel,
                                   const juce::NormalisableRange<float>& range) noexcept
{
    const auto start = range.start;
    const auto end = range.end;

    // Written so that a NaN base lands on the start and a NaN travel moves nothing.
    const auto base = baseValue > start ? juce::jmin (baseValue, end) : start;
    const auto travel = std::isnan (signedTravel) ? 0.0f : juce::jlimit (-1.0f, 1.0f, signedTravel);
    if (travel == 0.0f)
        return base; // exactly, without a round trip through the normalised position

    const auto position = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (base));

    const auto moved = travel >= 0.0f ? position + travel * (1.0f - position) : position + travel * position;

    const auto value = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, moved));
    return juce::jlimit (start, end, value);
}

float signedTravelBetween (float fromPosition, float toPosition) noexcept
{
    const auto from = fromPosition > 0.0f ? juce::jmin (fromPosition, 1.0f) : 0.0f;
    const auto to = toPosition > 0.0f ? juce::jmin (toPosition, 1.0f) : 0.0f;
    const auto distance = to >= from ? 1.0f - from : from;
    if (distance <= 0.000001f)
        return 0.0f;
    return juce::jlimit (-1.0f, 1.0f, (to - from) / distance);
}
} // namespace OrluneParameterTravel
