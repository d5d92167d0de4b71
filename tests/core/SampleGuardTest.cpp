#include "core/SampleGuard.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// The guard itself: NaN and the infinities become 0, finite values beyond the bound become the
// bound with their sign, and every other finite value, subnormal ones included, passes bit for
// bit.
TEST (SampleGuard, ZeroesNonFiniteAndBoundsHugeSamples)
{
    constexpr float bound = orlune::SampleGuard::kLargestSample;
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f},
        {-0.0f, -0.0f},
        {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min()},
        {bound, bound},
        {-bound, -bound},
        {std::nextafter (bound, 0.0f), std::nextafter (bound, 0.0f)},
        {std::nextafter (bound, 2.0f * bound), bound},
        {1.0e8f, bound},
        {-3.0e38f, -bound},
        {std::numeric_limits<float>::max(), bound},
        {-std::numeric_limits<float>::max(), -bound},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {-std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::signaling_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
    };
    float samples[std::size (cases)];
    for (size_t i = 0; i < std::size (cases); ++i)
        samples[i] = cases[i].first;

    orlune::SampleGuard::sanitize (samples, std::size (samples));

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        EXPECT_EQ (std::bit_cast<uint32_t> (samples[i]), std::bit_cast<uint32_t> (cases[i].second))
            << i << ": " << cases[i].first << " became " << samples[i];
    }
}
} // namespace
