#include <gtest/gtest.h>

#include "dsp/generators/GeneratorHelpers.h"

#include <cmath>
#include <limits>

TEST (GeneratorHelpers, PostProcessRotatesBlendsCentresAndNormalises)
{
    // A cosine starts at its peak; its first upward zero crossing is at 3/4 of the cycle.
    constexpr int n = 2048;
    std::vector<float> frame (n);
    for (int i = 0; i < n; ++i)
        frame[(size_t)i] = 0.5f * std::cos (2.0f * (float)M_PI * ((float)i + 0.5f) / n) + 0.1f;
    frame[5] = std::numeric_limits<float>::quiet_NaN();

    auto expected = frame;
    expected[5] = 0.0f;
    std::size_t crossing = 1;
    while (!(expected[crossing - 1] <= 0.0f && expected[crossing] > 0.0f))
        ++crossing;
    std::rotate (expected.begin(), expected.begin() + (std::ptrdiff_t)crossing, expected.end());
    for (int k = 0; k < 8; ++k)
    {
        const float w = (float)k / 8.0f;
        expected[(size_t)k] += (expected[(size_t)(n - 8 + k)] - expected[(size_t)k]) * w;
        expected[(size_t)(n - 8 + k)] += (expected[(size_t)k] - expected[(size_t)(n - 8 + k)]) * w;
    }

    GeneratorHelpers::postProcessFrame (frame);

    double sum = 0.0;
    float peak = 0.0f;
    for (const auto v : frame)
    {
        sum += v;
        peak = std::max (peak, std::abs (v));
    }
    EXPECT_NEAR (sum / n, 0.0, 1.0e-7);
    EXPECT_NEAR (peak, 0.9885531f, 1.0e-6f);

    // Shape: the expected frame after its own centring and scaling.
    double expectedSum = 0.0;
    for (const auto v : expected)
        expectedSum += v;
    float expectedPeak = 0.0f;
    for (auto& v : expected)
    {
        v = (float)(v - expectedSum / n);
        expectedPeak = std::max (expectedPeak, std::abs (v));
    }
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR (frame[(size_t)i], expected[(size_t)i] * 0.9885531f / expectedPeak, 1.0e-6f) << i;
    EXPECT_GE (frame[0], frame[n - 1] - 0.01f); // the seam no longer jumps
}

TEST (GeneratorHelpers, PostProcessLeavesSilenceAndTinyFramesAlone)
{
    std::vector<float> silence (2048, 0.0f);
    GeneratorHelpers::postProcessFrame (silence);
    EXPECT_EQ (silence, std::vector<float> (2048, 0.0f));

    // No upward crossing: no rotation; shorter than the seam: no blend.
    std::vector<float> tiny{-1.0f, -0.5f, -0.25f};
    GeneratorHelpers::postProcessFrame (tiny);
    ASSERT_EQ (tiny.size(), 3u);
    EXPECT_NEAR (tiny[0], -0.9885531f, 1.0e-6f); // -5/12 after centring is the peak
    EXPECT_NEAR (tiny[2], 0.9885531f * 0.8f, 1.0e-6f);

    std::vector<float> empty;
    GeneratorHelpers::postProcessFrame (empty);
    EXPECT_TRUE (empty.empty());
}
