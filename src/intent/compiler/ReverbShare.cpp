/*
 * Converts a reverb mix to its wet-over-dry level in dB and back, with both directions sharing one
 * mix ceiling.
 */
#include "intent/compiler/ReverbShare.h"

#include <algorithm>
#include <cmath>

namespace orlune::intent
{
namespace
{
constexpr float kHighestMix = 0.98f;
constexpr float kSilent = -200.0f;
} // namespace

float reverbWetOverDryDb (int engine, float mix) noexcept
{
    // The cap keeps 1 - m at 0.02 or more, so the division below stays finite.
    const float m = std::clamp (mix, 0.0f, kHighestMix);
    if (!(m > 0.0f))
        return kSilent;
    const float wet = engine == 0 ? m * m : m;
    return 20.0f * std::log10 (wet / (1.0f - m));
}

float reverbMixForWetOverDryDb (int engine, float dB) noexcept
{
    if (!(dB > kSilent))
        return 0.0f;
    // On engine 0, -6.02 dB gives ratio 0.5 and m = 0.5 * (1.5 - 0.5) = 0.5.
    const double ratio = std::pow (10.0, (double)dB / 20.0);
    // Legacy: m² = r (1 − m); the others: m = r (1 − m).
    const double m = engine == 0 ? 0.5 * (std::sqrt (ratio * ratio + 4.0 * ratio) - ratio) : ratio / (1.0 + ratio);
    return std::clamp ((float)m, 0.0f, kHighestMix);
}
} // namespace orlune::intent
