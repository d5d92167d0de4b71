/*
 * Compares the transform with its defining sum, then checks the gain of a forward and inverse pair
 * and which sizes exist. A transform is obtained with forSize, which hands out the same pointer
 * for the same size, and perform overwrites the array it is given.
 */
#include <gtest/gtest.h>

#include "dsp/generators/Radix2Fft.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <complex>
#include <vector>

using ORLUNE::Generators::Radix2Fft;

namespace
{
// The transform written out as its sum, in double precision.
std::vector<std::complex<double>> directTransform (const std::vector<std::complex<float>>& x, double sign)
{
    const size_t n = x.size();
    std::vector<std::complex<double>> out (n);
    for (size_t k = 0; k < n; ++k)
        for (size_t m = 0; m < n; ++m)
        {
            // Reducing k * m modulo n drops whole turns only, so the angle is the same but stays
            // below one turn and keeps its precision. For n = 8, k = 3, m = 5 the product 15
            // becomes 7, an angle of 7/8 turn.
            const double angle = sign * 2.0 * M_PI * (double)((k * m) % n) / (double)n;
            out[k] += std::complex<double> (x[m]) * std::complex<double> (std::cos (angle), std::sin (angle));
        }
    return out;
}
} // namespace

TEST (Radix2Fft, BothDirectionsMatchTheirSumsWithoutScaling)
{
    for (const int n : {2, 8, 64, 512})
    {
        std::vector<std::complex<float>> input ((size_t)n);
        // Seeding with the size gives the same input on every run.
        juce::Random random (n);
        for (auto& v : input)
            v = {random.nextFloat() * 2.0f - 1.0f, random.nextFloat() * 2.0f - 1.0f};

        const auto* fft = Radix2Fft::forSize (n);
        ASSERT_NE (fft, nullptr) << n;
        EXPECT_EQ (fft->size(), n);
        EXPECT_EQ (Radix2Fft::forSize (n), fft) << "one shared transform per size";

        for (const auto& [direction, sign] :
             {std::pair{Radix2Fft::Direction::forward, -1.0}, std::pair{Radix2Fft::Direction::inverse, 1.0}})
        {
            // perform works in place, so it gets a copy; the untouched input is still needed for
            // the sum and for the other direction.
            auto data = input;
            fft->perform (data.data(), direction);
            const auto expected = directTransform (input, sign);
            for (size_t k = 0; k < data.size(); ++k)
            {
                // The unscaled bins grow with the number of terms, and so does the tolerance: 2e-5
                // * 512 is about 0.01.
                EXPECT_NEAR (data[k].real(), expected[k].real(), 2e-5 * n) << n << " bin " << k;
                EXPECT_NEAR (data[k].imag(), expected[k].imag(), 2e-5 * n) << n << " bin " << k;
            }
        }
    }
}

TEST (Radix2Fft, InverseOfForwardRestoresTheSignalTimesItsLength)
{
    constexpr int n = 2048;
    std::vector<std::complex<float>> signal (n);
    for (int m = 0; m < n; ++m)
        signal[(size_t)m] = {std::sin (0.37f * (float)m) + 0.25f * std::cos (0.011f * (float)m * (float)m), 0.0f};

    auto data = signal;
    const auto* fft = Radix2Fft::forSize (n);
    fft->perform (data.data(), Radix2Fft::Direction::forward);
    fft->perform (data.data(), Radix2Fft::Direction::inverse);
    for (int m = 0; m < n; ++m)
    {
        // Neither direction divides by the length, so the pair multiplies the signal by 2048,
        // which is divided out here.
        EXPECT_NEAR (data[(size_t)m].real() / n, signal[(size_t)m].real(), 1e-5f) << m;
        EXPECT_NEAR (data[(size_t)m].imag() / n, 0.0f, 1e-5f) << m;
    }
}

TEST (Radix2Fft, OnlyPowersOfTwoUpToTheLimitHaveATransform)
{
    // 1 has no transform although it is a power of two. 3 << 10 is 3072, not a power of two; 1 <<
    // 17 is one, but lies above the limit.
    for (const int n : {-8, 0, 1, 3, 2047, 2049, 3 << 10, 1 << 17})
        EXPECT_EQ (Radix2Fft::forSize (n), nullptr) << n;
    EXPECT_NE (Radix2Fft::forSize (1 << Radix2Fft::kMaxOrder), nullptr);
}
