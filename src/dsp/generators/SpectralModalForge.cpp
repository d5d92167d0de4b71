/*
 * A wavetable's first frame is analysed once, and the leading frames are then overwritten with
 * frames synthesised from the modes found in it. apply drives the sequence: windowed transform,
 * candidate maxima, merging into peaks, a random reshaping, decay rates, then one rendered frame
 * per step. The helpers in detail pass their results through containers owned by the caller and
 * keep no state between calls. The order matters: the analysis must finish before the first frame
 * is overwritten, and the decay rates need the bins as the reshaping leaves them.
 */
#include "dsp/generators/SpectralModalForge.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/Radix2Fft.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orlune
{
namespace
{
using ORLUNE::Generators::Radix2Fft;
namespace Bounded = ORLUNE::Generators::Bounded;

constexpr float kTwoPi = 6.2831855f;
// Peaks that have faded below this level are skipped when a frame is rendered.
constexpr float kMinAmplitude = 1.0e-6f;

// The peak that stands in when a spectrum has none, so a forged table is never silent.
constexpr ModalPeak kFallbackPeak{3, 1.0f, 2.0f, 0.0f, 0.999f};

// Bins stay far inside int range whatever a caller's peaks hold.
constexpr int kBinLimit = 1 << 24;
} // namespace

namespace detail
{
// Both comparisons are strict, so a flat top yields no candidate. For magnitudes 0 1 5 2 7 3 0,
// bins 2 and 4 qualify and come out as 4, 2, the largest first.
void findCandidatePeaks (const float* magnitudes, int count, int maxCandidates, juce::Array<int>& candidates)
{
    candidates.clearQuick();
    if (count >= 5)
        for (int i = 2; i <= count - 3; ++i)
            if (magnitudes[i] > magnitudes[i - 1] && magnitudes[i] > magnitudes[i + 1])
                candidates.add (i);

    // Candidates never hold NaN (a NaN is greater than nothing), so this is a strict order.
    std::stable_sort (candidates.begin(), candidates.end(),
                      [magnitudes] (int a, int b) { return magnitudes[a] > magnitudes[b]; });

    // A negative limit counts as 0 and leaves the list empty.
    const int keep = std::max (0, maxCandidates);
    if (candidates.size() > keep)
        candidates.removeRange (keep, candidates.size() - keep);
}

// Because the candidates arrive largest first, each centre is the strongest one not yet merged.
// With radius 3 and bins 10, 20, 12 of magnitude 4, 2, 1, the first peak merges 10 and 12: the
// mean is 52 / 5 = 10.4, so it sits at bin 10 with amplitude 4, and 20 becomes the next centre.
void buildModalPeaksFromCandidates (const float* magnitudes, const juce::Array<int>& candidates, int radius,
                                    int maxPeaks, std::vector<ModalPeak>& peaks)
{
    peaks.clear();
    const int count = candidates.size();
    std::vector<char> merged ((size_t)count, 0);
    const auto reach = (int64_t)radius;

    int centre = 0;
    while ((int)peaks.size() < maxPeaks)
    {
        while (centre < count && merged[(size_t)centre] != 0)
            ++centre;
        if (centre == count)
            break;

        const int c = candidates[centre];
        float total = 0.0f;
        float weighted = 0.0f;
        float largest = 0.0f;
        for (int q = centre; q < count; ++q)
        {
            const int b = candidates[q];
            // The difference is taken in 64 bits so that bins far apart cannot overflow it.
            if (std::abs ((int64_t)b - (int64_t)c) > reach)
                continue;
            merged[(size_t)q] = 1;
            const float m = magnitudes[b];
            total += m;
            weighted += m * (float)b;
            largest = std::max (largest, m);
        }

        // A group without any magnitude yields no peak, which also avoids 0 / 0. Its candidates
        // stay marked, so the search moves on.
        if (total > 0.0f)
        {
            // The weighted mean lies within the merged bins; an overflowing sum keeps the centre.
            float mean = weighted / total;
            if (!std::isfinite (mean))
                mean = (float)c;
            peaks.push_back (
                {Bounded::roundHalfEven (mean, -kBinLimit, kBinLimit), largest, (float)radius, 0.0f, 0.999f});
        }
    }
}

void applyHarmonicArchetype (std::vector<ModalPeak>& peaks, juce::Random& random, int frameSize, int archetype)
{
    if (peaks.empty())
        return;

    // Cases 1 and 2 choose peaks by index, so the order by bin makes index 0 the lowest mode,
    // which both of them leave untouched.
    std::stable_sort (peaks.begin(), peaks.end(),
                      [] (const ModalPeak& a, const ModalPeak& b) { return a.bin < b.bin; });

    // This draw comes before the others, so asking for a fixed archetype shifts the random
    // sequence that follows.
    if (archetype < 0)
        archetype = random.nextInt (5);

    const float h = (float)(frameSize / 2);
    switch (archetype)
    {
    case 0: // stretched: higher peaks move up more
    {
        const float s = 1.0f + 0.02f * random.nextFloat();
        for (auto& peak : peaks)
        {
            const float bin = (float)peak.bin;
            // With a frame of 2048 samples h is 1024, so at s = 1 bin 100 moves to 109.8 and
            // rounds to 110, while bin 10 stays at 10. The amplitude below keeps between 55 and
            // 100 percent of its value.
            peak.bin = Bounded::roundHalfEven (bin * (1.0f + s * bin / h), -kBinLimit, kBinLimit);
            peak.amplitude *= 1.0f - 0.45f * random.nextFloat();
            peak.width += random.nextFloat();
        }
        break;
    }
    case 1: // sparse, nudged
        for (size_t i = 1; i < peaks.size(); ++i)
        {
            // About 15 percent of the peaks fall silent and about half move up one bin. The two
            // draws are independent, so a silenced peak may be moved too.
            if (random.nextFloat() > 0.85f)
                peaks[i].amplitude = 0.0f;
            if (random.nextFloat() >= 0.5f && peaks[i].bin < std::numeric_limits<int32_t>::max())
                peaks[i].bin += 1;
        }
        break;
    case 2: // thinned: every other peak from the third on may go
        for (size_t i = 2; i < peaks.size(); i += 2)
            if (random.nextFloat() < 0.7f)
                peaks[i].amplitude = 0.0f;
        break;
    case 3: // low cut
        for (auto& peak : peaks)
            if ((float)peak.bin / h < 0.25f && random.nextFloat() < 0.8f)
                peak.amplitude = 0.0f;
        break;
    default:
        break;
    }

    // Comes last so that silenced peaks draw no phase; the number of draws therefore depends on
    // how many peaks remain.
    for (auto& peak : peaks)
        if (peak.amplitude > 0.0f)
            peak.phase = random.nextFloat() * kTwoPi;
}

void renderFrameFromPeaks (const std::vector<ModalPeak>& peaks, int t, const SpectralModalForgeConfig& config,
                           std::vector<std::complex<float>>& spectrum, std::vector<float>& frame)
{
    const int n = config.frameSize;
    const auto* fft = Radix2Fft::forSize (n);
    if (fft == nullptr || spectrum.size() < (size_t)n || frame.size() < (size_t)n)
        return;

    std::fill_n (spectrum.begin(), n, std::complex<float>{});
    const int h = n / 2;

    // The level climbs over the first steps: 0.7, 0.8, 0.9, then 1 from t = 3 on. The width
    // meanwhile shrinks to half by the last step of frameCount, so the modes narrow as they fade.
    const float attack = t < 4 ? 0.7f + 0.3f * (float)t / 3.0f : 1.0f;
    const float widthScale = config.frameCount > 1 ? 1.0f - 0.5f * (float)t / (float)(config.frameCount - 1) : 1.0f;

    for (const auto& peak : peaks)
    {
        if (!(peak.amplitude > 0.0f))
            continue;
        const float a = peak.amplitude * attack * std::pow (peak.decay, (float)t);
        if (a < kMinAmplitude)
            continue;

        // The spread's shape depends on its full half-width; only the offsets that land inside
        // (0, h) are visited, so a huge width costs no more than a narrow one.
        const float w = std::ceil (std::max (peak.width * widthScale, 0.4f));
        const int c = std::max (1, std::min (peak.bin, h - 1));
        const int reach = Bounded::roundHalfAway (w, 0, n);
        // These limits keep k within 1 .. h - 1, so the DC and Nyquist bins are never touched and
        // k cannot coincide with its mirror n - k.
        const int first = std::max (-reach, 1 - c);
        const int last = std::min (reach, h - 1 - c);
        const float re = std::cos (peak.phase);
        const float im = std::sin (peak.phase);
        for (int o = first; o <= last; ++o)
        {
            const float x = (float)o / w;
            const float g = a * std::exp (-2.0f * x * x);
            const int k = c + o;
            spectrum[(size_t)k] += std::complex<float> (g * re, g * im);
            // The mirrored conjugate makes the transform's result real, up to rounding. That is
            // why only the real part is read afterwards, and why a forward transform can serve for
            // the synthesis.
            spectrum[(size_t)(n - k)] += std::complex<float> (g * re, -g * im);
        }
    }

    spectrum[0] += std::complex<float> (0.0001f, 0.0f);
    fft->perform (spectrum.data(), Radix2Fft::Direction::forward);

    const float scale = 1.0f / (float)n;
    for (int m = 0; m < n; ++m)
        frame[(size_t)m] = spectrum[(size_t)m].real() * scale;

    // Brings both ends of the frame down to 0 ahead of the DC blocker. The length test keeps the
    // four samples at each end from overlapping.
    if (n >= 9)
    {
        constexpr float kTaper[4] = {0.0f, 0.25f, 0.5f, 0.75f};
        for (int i = 0; i < 4; ++i)
        {
            frame[(size_t)i] *= kTaper[i];
            frame[(size_t)(n - 1 - i)] *= kTaper[i];
        }
    }

    // The filter starts from zero for each frame, so frames do not influence one another. With p =
    // 0.995 a constant input of 1 comes out as 1, 0.995, 0.990 and so on, decaying towards 0.
    const float p = config.dcBlockCoeff;
    float previousIn = 0.0f;
    float previousOut = 0.0f;
    for (int m = 0; m < n; ++m)
    {
        const float x = frame[(size_t)m];
        const float y = x - previousIn + p * previousOut;
        frame[(size_t)m] = y;
        previousIn = x;
        previousOut = y;
    }
}
} // namespace detail

void SpectralModalForge::apply (std::vector<float>& table, float decay, juce::Random& random,
                                const SpectralModalForgeConfig& config, const std::atomic<bool>* abort)
{
    const int n = config.frameSize;
    const auto* fft = Radix2Fft::forSize (n);
    if (table.empty() || fft == nullptr)
        return;

    // Only whole frames count: a table of 5000 samples with frames of 2048 has two, and its last
    // 904 samples are not resynthesised.
    const auto available = (int64_t)(table.size() / (size_t)n);
    const int frames = (int)std::min<int64_t> (std::max (config.frameCount, 0), available);
    if (frames < 1)
        return;

    // Analysis of the first frame, scaled to peak 1 under a symmetric Hann window. Samples that
    // are not finite count as silence here.
    std::vector<std::complex<float>> spectrum ((size_t)n);
    float peak = 0.0f;
    for (int k = 0; k < n; ++k)
        if (std::isfinite (table[(size_t)k]))
            peak = std::max (peak, std::abs (table[(size_t)k]));
    // A silent first frame keeps scale 1 instead of dividing by zero. It then has no maxima, and
    // the fallback peak takes over further down.
    const float scale = peak > 0.0f ? 1.0f / peak : 1.0f;
    for (int k = 0; k < n; ++k)
    {
        const float x = std::isfinite (table[(size_t)k]) ? table[(size_t)k] : 0.0f;
        const float window = 0.5f * (1.0f - std::cos (kTwoPi * (float)k / (float)(n - 1)));
        spectrum[(size_t)k] = {x * scale * window, 0.0f};
    }
    fft->perform (spectrum.data(), Radix2Fft::Direction::forward);

    const int bins = n / 2;
    std::vector<float> magnitudes ((size_t)bins);
    for (int k = 0; k < bins; ++k)
        magnitudes[(size_t)k] = std::hypot (spectrum[(size_t)k].real(), spectrum[(size_t)k].imag());

    const int maxPeaks = std::max (0, config.maxPeaks);
    juce::Array<int> candidates;
    // Asks for twice as many candidates as peaks, 96 for the default 48, since merging reduces
    // their number. The product is formed in 64 bits so that a large maxPeaks cannot overflow.
    detail::findCandidatePeaks (magnitudes.data(), bins, (int)std::min<int64_t> (2 * (int64_t)maxPeaks, bins),
                                candidates);
    std::vector<ModalPeak> peaks;
    detail::buildModalPeaksFromCandidates (magnitudes.data(), candidates, config.mergeRadius, maxPeaks, peaks);
    if (peaks.empty())
        peaks.push_back (kFallbackPeak);

    detail::applyHarmonicArchetype (peaks, random, n, -1);

    // Higher modes fade faster; 0.099000037f is 0.999 - 0.9 in single precision.
    const float base = 0.9f + 0.099000037f * decay;
    for (auto& p : peaks)
        p.decay = std::pow (base, 1.0f + 0.79999995f * (float)p.bin / (float)bins);

    std::vector<float> frame ((size_t)n);
    for (int j = 0; j < frames; ++j)
    {
        // Leaving here also skips the final gain, so frames already written keep their unscaled
        // level.
        if (abort != nullptr && abort->load (std::memory_order_relaxed))
            return;

        // Time runs backwards through the table: with 4 frames, j = 0 renders step 3 and j = 3
        // renders the attack, step 0. The analysis spectrum is no longer needed and serves as
        // scratch.
        detail::renderFrameFromPeaks (peaks, frames - 1 - j, config, spectrum, frame);
        // Unit RMS takes out the overall fade and the attack's level, so only the balance and
        // width of the modes still change between frames. Frames with almost no energy are left as
        // rendered rather than blown up.
        if (config.keepFrameLevels == 0)
        {
            float sum = 0.0f;
            for (const float v : frame)
                sum += v * v;
            const float rms = std::sqrt (sum / (float)n);
            if (rms > 1.0e-7f)
                for (auto& v : frame)
                    v /= rms;
        }
        std::copy (frame.begin(), frame.end(), table.begin() + (std::ptrdiff_t)j * n);
    }

    // The scan and the gain cover the whole table, so samples beyond the rendered frames also
    // influence the peak and are scaled with it. An all-zero table is left unchanged.
    float largest = 0.0f;
    for (const float v : table)
        largest = std::max (largest, std::abs (v));
    if (largest > 0.0f)
    {
        const float gain = config.outputPeak / largest;
        for (auto& v : table)
            v *= gain;
    }
}
} // namespace Orlune
