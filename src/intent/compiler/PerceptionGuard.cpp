/*
 * Turns a wavetable behaviour model into a harshness, a trust factor and a distance from a prompt.
 * Harshness and trust are clamped to 0..1 and need an available model, while the distance is an
 * unclamped weighted sum.
 */
#include "intent/compiler/PerceptionGuard.h"

#include "intent/OrluneIntentTypes.h"
#include "intent/perception/WavetableBehaviorModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orlune::intent
{
namespace
{
// NaN (a seed may store "nan") reads as 0.
float clamp01 (float value) noexcept
{
    // The test must keep this form: NaN fails every ordered comparison and lands on 0, while
    // std::clamp would pass it through.
    return value > 0.0f ? std::min (value, 1.0f) : 0.0f;
}

// Linear reading of equally spaced values over positions 0..1.
float readCurve (const std::vector<float>& values, float position) noexcept
{
    // Needs a non-empty curve and a position already clamped to 0..1. With 5 values, position 0.6
    // gives t = 2.4, so the result lies 0.4 of the way from values[2] to values[3].
    const auto last = values.size() - 1;
    const float t = position * (float)last;
    const auto i = std::min ((size_t)std::floor (t), last);
    const auto j = std::min (i + 1, last);
    return values[i] + (values[j] - values[i]) * (t - (float)i);
}
} // namespace

float harshnessAt (const ORLUNE::Perception::WavetableBehaviorModel* model, float position) noexcept
{
    if (model == nullptr || !model->aggregate.available)
        return 0.0f;

    const auto& aggregate = model->aggregate;
    float rough = aggregate.roughness01;
    float bright = aggregate.brightnessProxy01;
    if (model->curve.authoritative && model->curve.isValid())
    {
        const float c = clamp01 (position);
        if (!model->curve.brightness01.empty())
            bright = readCurve (model->curve.brightness01, c);
        if (!model->curve.roughness01.empty())
            rough = readCurve (model->curve.roughness01, c);
    }
    // The weights add up to 1; only roughness and brightness can come from the curve.
    return clamp01 (0.34f * rough + 0.25f * bright + 0.15f * aggregate.flatness01 + 0.12f * aggregate.volatility01 +
                    0.08f * aggregate.zeroCrossDensity01 + 0.06f * aggregate.centroidJitter01);
}

float modelTrust (const ORLUNE::Perception::WavetableBehaviorModel* model) noexcept
{
    if (model == nullptr || !model->aggregate.available)
        return 0.0f;
    float trust = std::min (model->aggregate.brightnessConfidence01, model->aggregate.confidence01);
    // Aggregate confidences of 0.8 and 0.6 give 0.6, which becomes 0.33 without an authoritative
    // curve.
    trust = model->curve.authoritative ? std::min (trust, model->curve.curveConfidence01) : 0.55f * trust;
    return clamp01 (trust);
}

float tableDistance (const ORLUNE::Perception::WavetableBehaviorModel& model, const OrluneIntentSpec& spec) noexcept
{
    const auto& aggregate = model.aggregate;
    // The strongest wish counts, not the sum: digital 1, metallic 0.5 and aggression 0.3 give
    // 0.65.
    const float roughWish = clamp01 (std::max ({0.65f * spec.digital, 0.8f * spec.metallic, spec.aggression}));
    return 0.34f * std::abs (aggregate.brightnessProxy01 - clamp01 (spec.brightness)) +
           0.42f * std::abs (aggregate.roughness01 - roughWish) +
           0.16f * std::abs (aggregate.flatness01 - clamp01 (0.85f * spec.digital)) + 0.08f * (1.0f - aggregate.confidence01);
}
} // namespace orlune::intent
