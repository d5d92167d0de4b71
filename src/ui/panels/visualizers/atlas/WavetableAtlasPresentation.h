#pragma once

#include <cstdint>

namespace orlune::ui
{
// Which presentation features the atlas uses, from the plain first look (1) to everything (8).
// A value outside 1..8 gets the features of FullFirstMilestone but the label of
// FullPresentationV2.
enum class WavetableAtlasPresentationMode : int32_t
{
    LegacyBaseline = 1,
    CameraV2 = 2,
    CameraV2StableFallbackRevision = 3,
    FullFirstMilestone = 4,
    CameraV2MaterialV2 = 5,
    CameraV2MaterialV2SculptedFallback = 6,
    CameraV2MaterialV2SculptedFallbackRuntimeOwnership = 7,
    FullPresentationV2 = 8
};

// The ten feature switches a presentation mode selects.
struct WavetableAtlasPresentationFlags
{
    bool cameraV2 = true;          // recorded in the metrics only
    bool cameraFit = true;         // the camera is fitted into the viewport content
    bool frontDepthBoost = true;   // deeper framing of the front-readable Auto camera
    bool isometricBoost = true;    // the boosted true-isometric camera
    bool stableFallback = true;    // the adapter keeps the analytic fallback's revision stable
    bool instrumentation = true;   // drawing and cache build times are measured
    bool materialV2 = false;       // the lit slice material
    bool sculptedFallback = false; // the sculpted surface for estimated tables
    bool frontLite = false;        // the baked front scene
    bool runtimeOwnership = false; // the host lets the atlas own the telemetry

    bool operator== (const WavetableAtlasPresentationFlags&) const = default;
};

// The flags of a mode; the defaults above are those of FullFirstMilestone.
WavetableAtlasPresentationFlags makePresentationFlags (WavetableAtlasPresentationMode mode) noexcept;
} // namespace orlune::ui
