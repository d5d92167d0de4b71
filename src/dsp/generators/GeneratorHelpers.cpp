/*
 * Repairs and levels one cycle in a fixed order: samples are made finite first so that the sums
 * and comparisons hold, and DC and peak come last because the seam blend changes both.
 */
#include "dsp/generators/GeneratorHelpers.h"

#include <algorithm>
#include <cmath>

namespace GeneratorHelpers
{
namespace
{
constexpr std::size_t kSeamLength = 8;
constexpr float kTargetPeak = 0.9885531f; // -0.1 dBFS
constexpr double kSilenceThreshold = 1.0e-6;
} // namespace

void postProcessFrame (std::vector<float>& frame)
{
    const auto n = frame.size();

    for (auto& v : frame)
        if (!std::isfinite (v))
            v = 0.0f;

    // Start the cycle at the first upward zero crossing.
    for (std::size_t i = 1; i < n; ++i)
    {
        // Samples 0.5, -0.5, 0.3 become 0.3, 0.5, -0.5; without such a crossing the frame keeps
        // its start.
        if (frame[i - 1] <= 0.0f && frame[i] > 0.0f)
        {
            std::rotate (frame.begin(), frame.begin() + (std::ptrdiff_t)i, frame.end());
            break;
        }
    }

    // Pull the two ends of the cycle towards each other so the loop point does not click.
    if (n >= kSeamLength)
    {
        for (std::size_t k = 0; k < kSeamLength; ++k)
        {
            const float w = (float)k / (float)kSeamLength;
            auto& head = frame[k];
            auto& tail = frame[n - kSeamLength + k];
            head = head + (tail - head) * w;
            // Uses the head just moved: head 0 and tail 1 at w 0.5 become 0.5 and 0.75.
            tail = tail + (head - tail) * w;
        }
    }

    if (n == 0)
        return;

    double sum = 0.0;
    for (const auto v : frame)
        sum += v;
    const double mean = sum / (double)n;
    if (std::abs (mean) > kSilenceThreshold)
        for (auto& v : frame)
            v = (float)((double)v - mean);

    float peak = 0.0f;
    for (const auto v : frame)
        peak = std::max (peak, std::abs (v));
    if ((double)peak > kSilenceThreshold)
    {
        // Raises quiet frames as well: a peak of 0.5 gets a gain of about 1.98.
        const float gain = kTargetPeak / peak;
        for (auto& v : frame)
            v *= gain;
    }
}
} // namespace GeneratorHelpers
