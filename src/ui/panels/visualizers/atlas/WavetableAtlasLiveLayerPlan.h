#pragma once

namespace orlune::ui
{
// What the live layers over the frame stack draw for the active slice: the neighbour trail,
// the four highlight strokes (the first, a wide halo, only outside the true-isometric camera in
// a showcase), the echo ghost, the live trace and the unison ghosts.
struct WavetableAtlasLiveLayerPlan
{
    struct Inputs
    {
        int active = 0;
        int slices = 0;
        bool liveFrame = false;
        bool trueIsometric = false;
        bool showcase = false;
        bool activeHasPoints = false;
        float echoScale = 0.0f;
        bool echoTrail = false;
        bool unisonGhost = false;
        bool traceAndGhostsSuppressed = false; // echo and ghost both suppressed
        int voiceCount = 1;
        float unisonSpread = 0.0f;
        float ghostScale = 0.0f;
    };

    bool highlight = false;
    int trailReach = 0; // the trail covers the slices within this distance (0: no trail)
    bool halo = false;
    bool echoGhost = false;
    bool liveTrace = false;
    int ghostLow = -1, ghostHigh = -1; // the ghosted slices; -1 none

    static WavetableAtlasLiveLayerPlan make (const Inputs&) noexcept;
};
} // namespace orlune::ui
