/*
 * Fills in a plan whose defaults draw nothing, returning early when the active index is out of
 * range or when trace and ghosts are both suppressed.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasLiveLayerPlan.h"

#include <algorithm>
#include <cmath>

namespace orlune::ui
{
WavetableAtlasLiveLayerPlan WavetableAtlasLiveLayerPlan::make (const Inputs& in) noexcept
{
    WavetableAtlasLiveLayerPlan plan;
    const int a = in.active, n = in.slices;
    if (a < 0 || a >= n)
        return plan;

    plan.highlight = true;
    plan.trailReach = in.liveFrame ? (in.trueIsometric ? 1 : 2) : 0;
    plan.halo = in.showcase && !in.trueIsometric;
    plan.echoGhost = in.liveFrame && !in.trueIsometric && in.echoScale > 0.0f && in.activeHasPoints;
    if (in.traceAndGhostsSuppressed)
        return plan;
    plan.liveTrace = in.echoTrail;
    if (in.voiceCount >= 2 && in.unisonGhost && in.ghostScale > 0.0f)
    {
        // The reach is at least one slice. With a = 0, n = 8 and a spread of 0.6, 1.2 rounds to 1:
        // low is limited to 0, the active slice itself, and becomes -1, while high is 1.
        const int spread = std::max (1, (int)std::round (2.0f * in.unisonSpread));
        const int low = std::max (0, a - spread), high = std::min (n - 1, a + spread);
        plan.ghostLow = low != a ? low : -1;
        plan.ghostHigh = high != a ? high : -1;
    }
    return plan;
}
} // namespace orlune::ui
