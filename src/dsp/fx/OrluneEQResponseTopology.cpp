/*
 * Evaluates biquad transfer functions on the unit circle, so that a snapshot of filters becomes
 * the level at one frequency. The level function multiplies the band sections of the current bank
 * and, during a transition, of the previous bank too, and mixes the two complex products before it
 * takes a magnitude. Nothing here keeps state; each result depends on the arguments alone.
 */
#include "dsp/fx/OrluneEQResponseTopology.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::DSP
{
namespace
{
using Complex = std::complex<double>;

Complex stageResponse (const OrluneEQResponseSnapshot::Stage& s, double frequencyHz, double fs) noexcept
{
    if (!(std::isfinite (s.b0) && std::isfinite (s.b1) && std::isfinite (s.b2) && std::isfinite (s.a1) &&
          std::isfinite (s.a2)) ||
        !(std::isfinite (fs) && fs > 0.0))
        return 1.0;
    // Frequencies above half the rate are held there, so omega stops at pi: at 44100 Hz a request
    // for 30000 Hz gives the response at 22050 Hz.
    const double omega = 2.0 * M_PI * std::min (frequencyHz, fs * 0.5) / fs;
    const Complex z1 = std::polar (1.0, -omega);
    const Complex z2 = z1 * z1;
    const Complex denominator = 1.0 + s.a1 * z1 + s.a2 * z2;
    const double size = std::abs (denominator);
    if (!std::isfinite (size) || size <= 1.0e-18)
        return 0.0;
    const Complex h = (s.b0 + s.b1 * z1 + s.b2 * z2) / denominator;
    return std::isfinite (h.real()) && std::isfinite (h.imag()) ? h : Complex (0.0);
}
} // namespace

std::complex<double> orluneEQSectionTransfer (const OrluneEQResponseSnapshot::Section& section, double frequencyHz,
                                              double sampleRate) noexcept
{
    Complex h = 1.0;
    if (!section.on || section.stageCount <= 0)
        return h;
    const int stages = std::min<int> (section.stageCount, OrluneEQResponseSnapshot::kMaxStages);
    for (int i = 0; i < stages; ++i)
        h *= stageResponse (section.stages[(size_t)i], frequencyHz, sampleRate);
    return h;
}

std::complex<double> orluneEQResponseTopologyTransfer (const OrluneEQResponseSnapshot& snapshot, double frequencyHz,
                                                       bool previousTopology) noexcept
{
    if (!std::isfinite (frequencyHz) || frequencyHz < 0.0)
        return 1.0;
    Complex h = 1.0;
    for (const auto& band : snapshot.bands)
        h *= orluneEQSectionTransfer (previousTopology ? band.bankB : band.bankA, frequencyHz, snapshot.sampleRate);
    return h;
}

double orluneEQDisplayedLevelDb (const OrluneEQResponseSnapshot& snapshot, double frequencyHz) noexcept
{
    Complex h = orluneEQResponseTopologyTransfer (snapshot, frequencyHz, false);
    if (snapshot.transitioning)
    {
        const double mix = std::clamp ((double)snapshot.progress, 0.0, 1.0);
        // The mix is made on complex values, so phase counts: responses of 1 and -1 at progress
        // 0.5 cancel to 0 and draw as -160 dB, where mixed magnitudes would give 0 dB.
        h = mix * h + (1.0 - mix) * orluneEQResponseTopologyTransfer (snapshot, frequencyHz, true);
    }
    double magnitude = std::abs (h) * std::pow (10.0, (double)snapshot.outputGain / 20.0);
    if (!std::isfinite (magnitude) || magnitude < 0.0)
        magnitude = 0.0;
    return magnitude > 0.0 ? std::max (20.0 * std::log10 (magnitude), -160.0) : -160.0;
}
} // namespace ORLUNE::DSP
