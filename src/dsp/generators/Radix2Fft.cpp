/*
 * Builds and runs Fourier transforms whose only state is a half-length table of twiddle factors.
 * forSize turns a length into an order and constructs that order's transform once; perform
 * reorders the data by bit reversal, then runs the butterfly stages in place, only reading the
 * table.
 */
#include "dsp/generators/Radix2Fft.h"

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <utility>

namespace ORLUNE::Generators
{
Radix2Fft::Radix2Fft (int order)
    : twiddles ((size_t)1 << (order - 1))
{
    const double n = (double)((size_t)1 << order);
    for (size_t j = 0; j < twiddles.size(); ++j)
    {
        const double angle = -2.0 * 3.14159265358979323846 * (double)j / n;
        twiddles[j] = {(float)std::cos (angle), (float)std::sin (angle)};
    }
}

const Radix2Fft* Radix2Fft::forSize (int n)
{
    // n & (n - 1) clears the lowest set bit, so only a power of two gives 0: 8 & 7 is 0, but 12 &
    // 11 is 8.
    if (n < 2 || n > (1 << kMaxOrder) || (n & (n - 1)) != 0)
        return nullptr;

    int order = 0;
    while ((1 << order) < n)
        ++order;

    static std::array<std::once_flag, kMaxOrder + 1> built;
    static std::array<std::unique_ptr<const Radix2Fft>, kMaxOrder + 1> transforms;
    std::call_once (built[(size_t)order], [order] { transforms[(size_t)order].reset (new Radix2Fft (order)); });
    return transforms[(size_t)order].get();
}

void Radix2Fft::perform (std::complex<float>* data, Direction direction) const noexcept
{
    const size_t n = twiddles.size() * 2;

    for (size_t i = 1, j = 0; i < n; ++i)
    {
        // Adds 1 to j from the top bit down, so j is i with its bits reversed: for n = 8, i = 1,
        // 2, 3 gives j = 4, 2, 6. Swapping only when i < j moves each pair once.
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j)
            std::swap (data[i], data[j]);
    }

    // The butterflies are written out in real arithmetic: std::complex multiplication
    // takes a slow library path to handle infinities.
    const float sign = direction == Direction::forward ? 1.0f : -1.0f;
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const size_t half = length >> 1;
        const size_t stride = n / length;
        for (size_t start = 0; start < n; start += length)
        {
            for (size_t k = 0; k < half; ++k)
            {
                const auto w = twiddles[k * stride];
                const float wr = w.real();
                const float wi = sign * w.imag();
                auto& a = data[start + k];
                auto& b = data[start + k + half];
                const float br = b.real() * wr - b.imag() * wi;
                const float bi = b.real() * wi + b.imag() * wr;
                // b is written first because a's old value is needed for both results.
                b = {a.real() - br, a.imag() - bi};
                a = {a.real() + br, a.imag() + bi};
            }
        }
    }
}
} // namespace ORLUNE::Generators
