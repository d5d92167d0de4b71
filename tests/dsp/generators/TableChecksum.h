#pragma once

#include <cmath>
#include <cstdlib>
#include <vector>

namespace orlune::test
{
// Two fingerprints of a table's samples: the energy and a sum weighted by a fixed
// pseudo-random pattern, so a change in any region of any frame moves the second one.
struct Checksum
{
    double energy;
    double weighted;
};

class ChecksumAccumulator
{
public:
    void add (const float* samples, size_t count)
    {
        for (size_t k = 0; k < count; ++k)
        {
            const auto v = (double)samples[k];
            sum.energy += v * v;
            sum.weighted += v * ((double)((index++ * 7919u) % 1000u) / 1000.0 - 0.5);
        }
    }

    void add (const std::vector<float>& samples) { add (samples.data(), samples.size()); }

    Checksum result() const { return sum; }

private:
    Checksum sum{0.0, 0.0};
    size_t index = 0;
};

inline Checksum checksumOf (const std::vector<std::vector<float>>& frames)
{
    ChecksumAccumulator accumulator;
    for (const auto& frame : frames)
        accumulator.add (frame);
    return accumulator.result();
}

// Golden references are printed instead of checked when ORLUNE_REGENERATE_GOLDEN is set.
inline bool regeneratingGolden()
{
    return std::getenv ("ORLUNE_REGENERATE_GOLDEN") != nullptr;
}

// Whether a checksum matches its reference, relative to the reference energy.
inline bool matchesGolden (const Checksum& sum, const Checksum& golden)
{
    const double tolerance = 1e-6 * std::max (1.0, std::abs (golden.energy));
    return std::abs (sum.energy - golden.energy) <= tolerance && std::abs (sum.weighted - golden.weighted) <= tolerance;
}
} // namespace orlune::test
