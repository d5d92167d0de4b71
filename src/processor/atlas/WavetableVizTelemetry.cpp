/*
 * Checks that a telemetry record is usable by testing its normalised values in one loop.
 */
#include "processor/atlas/WavetableVizTelemetry.h"

#include <cmath>
#include <initializer_list>

namespace ORLUNE::Visualization::Atlas
{
bool WavetableVizTelemetry::isValid() const noexcept
{
    // The finite test is needed beside the range test: a NaN makes both comparisons false and
    // would otherwise pass.
    for (const float x : {scanPosition, level, warp, mutate, warpMagnitude, mutateMagnitude, cutoffNorm, resonance,
                          cutoffMotion, transient, unisonSpread, swarmDrive, swarmSpread, pitchOffsetNorm, scanVelocity,
                          scanAcceleration, warpVelocity, mutateVelocity, eventEnvelope})
        if (!std::isfinite (x) || x < 0.0f || x > 1.0f)
            return false;
    return voiceCount > 0;
}
} // namespace ORLUNE::Visualization::Atlas
