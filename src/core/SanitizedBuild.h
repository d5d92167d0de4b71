#pragma once

// True in a build instrumented by AddressSanitizer or ThreadSanitizer (GCC or Clang). Such a
// build runs many times slower than the plain one, so wall-clock budgets grow with it.
namespace orlune
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// How much slower a wall-clock budget is allowed to run out in this build.
inline constexpr double kSanitizedSlowdown = kSanitizedBuild ? 10.0 : 1.0;
} // namespace orlune
