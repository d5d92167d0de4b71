#pragma once

// Wall-clock limits in tests are meant for the plain build. Under a sanitizer every memory
// access is instrumented and a loaded machine slows it further, so a limit is scaled up
// there instead of being dropped.
namespace orlune::test
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr double kWallClockScale = 10.0;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
inline constexpr double kWallClockScale = 10.0;
#else
inline constexpr double kWallClockScale = 1.0;
#endif
#else
inline constexpr double kWallClockScale = 1.0;
#endif

// A limit in seconds for the build the tests run in.
constexpr double wallClockLimit (double plainBuildSeconds) noexcept
{
    return plainBuildSeconds * kWallClockScale;
}
} // namespace orlune::test
