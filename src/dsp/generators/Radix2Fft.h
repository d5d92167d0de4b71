#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace ORLUNE::Generators
{
// In-place complex FFT of a power-of-two length: bit-reversal permutation, then
// decimation-in-time stages of length 2, 4, ... n. The offline table builders that
// resynthesise frames from spectra share it, so their results do not depend on which
// FFT engine JUCE picked on a machine.
//
// forward: X[k] = sum over m of x[m] e^(-2 pi i k m / n); inverse: the same with
// e^(+2 pi i k m / n). Neither direction scales; callers divide by n where they need to.
//
// Instances are immutable after construction: one transform may run on several threads
// at once on different data. Offline use only (not realtime safe to create).
class Radix2Fft
{
public:
    enum class Direction
    {
        forward,
        inverse
    };

    static constexpr int kMaxOrder = 16;

    // The process-wide transform of n points, built on first use; null when n is not a
    // power of two from 2 to 2^kMaxOrder. Any thread.
    static const Radix2Fft* forSize (int n);

    int size() const noexcept { return (int)twiddles.size() * 2; }

    // Transforms size() values in place. Allocates nothing.
    void perform (std::complex<float>* data, Direction direction) const noexcept;

private:
    explicit Radix2Fft (int order);

    // e^(-2 pi i j / n) for j = 0 .. n/2 - 1, rounded from double precision.
    std::vector<std::complex<float>> twiddles;
};
} // namespace ORLUNE::Generators
