/*
 * Maps a presentation mode to its feature switches by comparing the mode's number with a threshold
 * for each, so switches accumulate as the number grows.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasPresentation.h"

namespace orlune::ui
{
WavetableAtlasPresentationFlags makePresentationFlags (WavetableAtlasPresentationMode mode) noexcept
{
    WavetableAtlasPresentationFlags flags;
    const int m = (int)mode;
    if (m < 1 || m > 8)
        return flags;

    const bool camera = m >= 2;
    flags.cameraV2 = flags.cameraFit = flags.frontDepthBoost = flags.isometricBoost = camera;
    flags.instrumentation = camera;
    // Modes 3 and 4 pass the same thresholds and get identical flags.
    flags.stableFallback = m >= 3;
    flags.materialV2 = m >= 5;
    flags.sculptedFallback = m >= 6;
    flags.runtimeOwnership = m >= 7;
    flags.frontLite = m == 8;
    return flags;
}
} // namespace orlune::ui
