/*
 * Turns blocks of samples into FFT magnitudes and condenses those into logarithmic bands in
 * decibels. The constructor fills the window that transform applies; the band functions are
 * static, and the map given to bandPeak has to be made for the sample rate of the analysed signal.
 */
#include "dsp/analysis/SpectrumBandAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ORLUNE::Analysis
{
SpectrumBandAnalysis::SpectrumBandAnalysis()
{
    // Dividing by 2047 makes both end samples zero.
    for (int i = 0; i < kFftSize; ++i)
        hann[(size_t)i] = (float)(0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * i / (kFftSize - 1)));
}

double SpectrumBandAnalysis::topFrequency (double sampleRate) noexcept
{
    const double binWidth = sampleRate / kFftSize;
    // The lower limit keeps the top above 20 Hz, so the band edges still rise at tiny sample
    // rates.
    return std::max (std::min (sampleRate / 2.0 - binWidth, 20000.0), 20.2);
}

double SpectrumBandAnalysis::bandEdgeHz (double sampleRate, int edge) noexcept
{
    const double ratio = topFrequency (sampleRate) / 20.0;
    return 20.0 * std::pow (ratio, (double)edge / kBands);
}

SpectrumBandAnalysis::BandMap SpectrumBandAnalysis::makeBandMap (double sampleRate, int lowestBin) noexcept
{
    BandMap map;
    const double binWidth = sampleRate / kFftSize;
    for (int j = 0; j < kBands; ++j)
    {
        const auto first = (int32_t)std::clamp (std::floor (bandEdgeHz (sampleRate, j) / binWidth), (double)lowestBin,
                                                (double)(kHopSize - 1));
        const auto end = (int32_t)std::ceil (bandEdgeHz (sampleRate, j + 1) / binWidth);
        map.first[(size_t)j] = first;
        // Low bands are narrower than a bin. At 48 kHz with lowestBin 1, band 0 (20 to 21.1 Hz)
        // gives first 1 and end 1, so end becomes 2.
        map.end[(size_t)j] = end > first ? std::min (end, (int32_t)kHopSize) : first + 1;
    }
    return map;
}

void SpectrumBandAnalysis::transform (const Window& samples, Magnitudes& magnitudes) noexcept
{
    for (int i = 0; i < kFftSize; ++i)
        work[(size_t)i] = samples[(size_t)i] * hann[(size_t)i];
    // The transform works in place on twice the FFT size and leaves real and imaginary parts
    // interleaved.
    std::fill (work.begin() + kFftSize, work.end(), 0.0f);
    fft.performRealOnlyForwardTransform (work.data());
    for (int k = 0; k < kHopSize; ++k)
        magnitudes[(size_t)k] = std::hypot (work[(size_t)(2 * k)], work[(size_t)(2 * k + 1)]);
}

float SpectrumBandAnalysis::bandPeak (const BandMap& map, int band, const Magnitudes& left,
                                      const Magnitudes& right) noexcept
{
    float peakLeft = 0.0f;
    float peakRight = 0.0f;
    for (int k = map.first[(size_t)band]; k < map.end[(size_t)band]; ++k)
    {
        peakLeft = std::max (peakLeft, left[(size_t)k]);
        peakRight = std::max (peakRight, right[(size_t)k]);
    }
    return std::sqrt ((peakLeft * peakLeft + peakRight * peakRight) * 0.5f);
}

float SpectrumBandAnalysis::toDecibels (float v) noexcept
{
    // Written as a negation so that NaN is caught too.
    if (!(v > 0.0f) || !std::isfinite (v))
        return kFloorDb;
    return std::max (20.0f * std::log10 (v), kFloorDb);
}
} // namespace ORLUNE::Analysis
