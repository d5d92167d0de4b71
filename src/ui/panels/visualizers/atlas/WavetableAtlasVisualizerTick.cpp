#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

namespace orlune::ui
{
void WavetableAtlasVisualizer::timerCallback()
{
    // The tick (telemetry smoothing, animation, cadences and rebuilds) comes with the frame
    // stack; until then the atlas changes only when it is given something.
}

void WavetableAtlasVisualizer::resetCadence()
{
    cadence.lastTickTime = 0.0;
    cadence.lastMotionTime = 0.0;
    cadence.motionSnapshot[0] = cadence.breathPhase;
    cadence.motionSnapshot[1] = cadence.driftPhase;
    cadence.motionSnapshot[2] = cadence.motionLevel;
    cadence.motionSnapshot[3] = smoothedTelemetry.pitchOffsetNorm;
    cadence.motionSnapshot[4] = smoothedTelemetry.level;
    cadence.motionSnapshot[5] = cadence.swayPhase;
}

float WavetableAtlasVisualizer::getShellCadenceSeconds() const
{
    if (guardMode)
        return 0.25f;
    const bool fullHero = showcaseSurface.showcaseLevel == WavetableAtlasShowcaseLevel::FullHero;
    if (cameraOverride == WavetableAtlasCameraOverride::TrueIsometric)
    {
        const bool prism = viewportShape == 1;
        if (fullHero)
            return prism ? 0.24f : 0.18f;
        return prism ? 0.30f : 0.24f;
    }
    return fullHero ? 0.12f : 0.18f;
}
} // namespace orlune::ui
