/*
 * Checks plain model values from the inside out: the unit-interval test serves the aggregate and
 * the curve, and a model is valid only when both parts and its own identity fields pass.
 */
#include "intent/perception/WavetableBehaviorModel.h"

#include <cmath>

namespace ORLUNE::Perception
{
bool isUnitInterval (float value) noexcept
{
    // NaN and infinities are refused here, so the callers need no test of their own.
    return std::isfinite (value) && value >= 0.0f && value <= 1.0f;
}

bool WavetableBehaviorAggregate::isValid() const noexcept
{
    if (displayClass < 0 || displayClass > 3)
        return false;
    for (const float value : {roughness01, flatness01, volatility01, crestFactor01, entropy01, centroidJitter01,
                              frameDeltaEnergy01, continuity01, correlationMean01, correlationMin01,
                              zeroCrossDensity01, derivativeEnergy01, outlierEnergy01, resolutionAdequacy01,
                              classMargin01, shellWorthiness01, brightnessProxy01, brightnessConfidence01,
                              confidence01})
        if (!isUnitInterval (value))
            return false;
    return true;
}

bool WavetablePositionCurve::isValid() const noexcept
{
    // An empty curve returns here, so its region, onset and confidence values are not checked.
    if (points == 0)
        return brightness01.empty() && roughness01.empty() && !authoritative;
    // The sign is tested before the cast, because -1 as size_t would become a huge count.
    if (points < 0 || brightness01.size() != (size_t)points || roughness01.size() != (size_t)points)
        return false;
    for (const auto* list : {&brightness01, &roughness01})
        for (const float value : *list)
            if (!isUnitInterval (value))
                return false;
    for (const float value : {calmRegionStart01, calmRegionEnd01, dangerOnset01, curveConfidence01})
        if (!isUnitInterval (value))
            return false;
    // A region of zero width, start equal to end, passes.
    if (calmRegionEnd01 < calmRegionStart01)
        return false;
    return !authoritative || curveConfidence01 > 0.0f;
}

bool WavetableBehaviorModel::isValid() const noexcept
{
    return slot >= 1 && stableId.trim().isNotEmpty() && origin >= 0 && origin <= 4 && aggregate.isValid()
           && curve.isValid() && analysisVersion.trim().isNotEmpty();
}
} // namespace ORLUNE::Perception
