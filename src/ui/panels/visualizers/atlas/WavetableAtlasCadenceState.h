#pragma once

namespace orlune::ui
{
// The atlas timer's animation state: times of the last tick and motion rebuild, the activity
// peak, the scan cursor and wake, and the motion phases with their snapshot at the last
// motion rebuild.
struct WavetableAtlasCadenceState
{
    double lastTickTime = 0.0; // seconds; 0: none
    float pulseLevel = 0.0f;
    float scanCursor = 0.0f;
    float scanWake = 0.0f;
    float motionLevel = 0.0f;
    float breathPhase = 0.0f;
    float driftPhase = 0.0f;
    float swayPhase = 0.0f; // cycles
    // breathPhase, driftPhase, motionLevel, pitchOffsetNorm, level, swayPhase
    float motionSnapshot[6] = {};
    double lastMotionTime = 0.0; // seconds
};
} // namespace orlune::ui
