#include "dsp/voice/SimdTargets.h"
#include "dsp/voice/VoiceRunKernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<uint32_t> bitsOf (const std::vector<float>& values)
{
    std::vector<uint32_t> bits (values.size());
    std::memcpy (bits.data(), values.data(), values.size() * sizeof (float));
    return bits;
}

// Values that test every branch: inside and outside 0..1, both zeros, tiny and huge ones,
// infinities and NaN, spread over runs that are and are not whole vectors.
std::vector<float> awkwardValues (size_t count)
{
    const float specials[] = {0.5f, -0.0f, 0.0f, 1.0f, 1.5f, -0.25f, 1.0e-30f, -1.0e-30f, 3.0e38f, kInf, -kInf, kNaN};
    std::vector<float> values (count);
    for (size_t i = 0; i < count; ++i)
        values[i] = i % 3 == 0 ? specials[(i / 3) % std::size (specials)] : 0.013f * (float)(i % 97) - 0.2f;
    return values;
}
} // namespace

// Every instruction set the CPU runs gives the plain loops' results bit for bit: the limited
// gains, the mix of both slots into one or two channels, a channel added at a gain, and
// whether a run holds a sample that is not finite (at each place of a run, or none).
TEST (VoiceRunKernel, EveryBuildGivesThePlainLoopsResults)
{
    for (int target = 0; target < SimdTargets::available(); ++target)
    {
        SimdTargets::use (target);
        SCOPED_TRACE (SimdTargets::activeName());
        for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{16}, size_t{37}, size_t{64}})
        {
            SCOPED_TRACE (count);
            auto gains = awkwardValues (count), plainGains = gains;
            VoiceRunKernel::limitGains (gains.data(), count);
            VoiceRunKernel::limitGainsPlainly (plainGains.data(), count);
            EXPECT_EQ (bitsOf (gains), bitsOf (plainGains));

            const auto aL = awkwardValues (count + 5), aR = awkwardValues (count + 1), bL = awkwardValues (count + 2),
                       bR = awkwardValues (count + 3), g = awkwardValues (count + 4);
            for (const bool stereo : {true, false})
            {
                std::vector<float> left (count, 9.0f), right (count, 9.0f), plainLeft (left), plainRight (right);
                VoiceRunKernel::Mix m{aL.data(), aR.data(), bL.data(), bR.data(), g.data(), 0.7f, 0.4f, 0.35f,
                                      left.data(), stereo ? right.data() : nullptr, count};
                VoiceRunKernel::mix (m);
                m.outLeft = plainLeft.data();
                m.outRight = stereo ? plainRight.data() : nullptr;
                VoiceRunKernel::mixPlainly (m);
                EXPECT_EQ (bitsOf (left), bitsOf (plainLeft)) << stereo;
                EXPECT_EQ (bitsOf (right), bitsOf (plainRight)) << stereo;
            }

            auto sum = awkwardValues (count + 6), plainSum = sum;
            VoiceRunKernel::addScaled (sum.data(), aL.data(), 0.625f, count);
            VoiceRunKernel::addScaledPlainly (plainSum.data(), aL.data(), 0.625f, count);
            EXPECT_EQ (bitsOf (sum), bitsOf (plainSum));

            std::vector<float> samples (count, 0.25f);
            EXPECT_TRUE (VoiceRunKernel::allFinite (samples.data(), count));
            for (size_t at = 0; at < count; ++at)
                for (const float bad : {kInf, -kInf, kNaN})
                {
                    samples[at] = bad;
                    EXPECT_FALSE (VoiceRunKernel::allFinite (samples.data(), count)) << at;
                    samples[at] = -0.0f;
                }
            EXPECT_TRUE (VoiceRunKernel::allFinite (samples.data(), count));
        }
    }
    SimdTargets::use (0);
}
