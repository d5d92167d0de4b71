#pragma once

#include "core/SanitizedBuild.h"

// Wall-clock limits in tests are meant for the plain build. Under a sanitizer every memory
// access is instrumented and a loaded machine slows it further, so a limit is scaled up
// there instead of being dropped.
namespace orlune::test
{
inline constexpr double kWallClockScale = orlune::kSanitizedSlowdown;

// A limit in seconds for the build the tests run in.
constexpr double wallClockLimit (double plainBuildSeconds) noexcept
{
    return plainBuildSeconds * kWallClockScale;
}

// Rounds of a long randomised or repeated test: fewer under a sanitizer, where each round
// costs many times more and the instrumentation, not the count, finds the faults.
constexpr int roundsForBuild (int plainBuildRounds, int sanitizedBuildRounds) noexcept
{
    return orlune::kSanitizedBuild ? sanitizedBuildRounds : plainBuildRounds;
}
} // namespace orlune::test
