#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>

namespace ORLUNE::Analysis
{
// The spectrum pictures of the filter view and the dynamic EQ panels: 2048-point Hann-windowed
// transforms of 50 % overlapping hops, read as 128 logarithmic bands from 20 Hz up to
// min(Nyquist - one bin, 20 kHz), each band the loudest bin it covers.
//
// One instance per analysing thread: transform uses member work buffers.
class SpectrumBandAnalysis
{
public:
    static constexpr int kFftOrder = 11;
    static constexpr int kFftSize = 1 << kFftOrder; // 2048
    static constexpr int kHopSize = kFftSize / 2;   // 1024 frames, also the bins read
    static constexpr int kBands = 128;
    static constexpr float kFloorDb = -96.0f;

    using Window = std::array<float, kFftSize>;
    using Magnitudes = std::array<float, kHopSize>;

    // The first FFT bin and the end bin (exclusive) of every band.
    struct BandMap
    {
        std::array<int32_t, kBands> first{};
        std::array<int32_t, kBands> end{};
    };

    SpectrumBandAnalysis();

    // The top of the band range at a sample rate: Nyquist less one bin width, at most 20 kHz
    // and at least 20.2 Hz.
    static double topFrequency (double sampleRate) noexcept;
    // Edge e (0..128) of the bands in Hz: band j spans edges j and j + 1.
    static double bandEdgeHz (double sampleRate, int edge) noexcept;
    // The bins of every band; a band's first bin is at least lowestBin and it covers at least
    // one bin.
    static BandMap makeBandMap (double sampleRate, int lowestBin) noexcept;

    // |X[k]| for the first 1024 bins of the windowed, unnormalised forward transform of 2048
    // samples.
    void transform (const Window& samples, Magnitudes& magnitudes) noexcept;

    // The loudest of the left and right bins of band j, as the root mean square of the two.
    static float bandPeak (const BandMap& map, int band, const Magnitudes& left, const Magnitudes& right) noexcept;
    // 20 log10 (v), at least -96 dB (also for 0 or a non-finite v).
    static float toDecibels (float v) noexcept;

private:
    juce::dsp::FFT fft{kFftOrder};
    Window hann{};
    std::array<float, 2 * kFftSize> work{};
};
} // namespace ORLUNE::Analysis
