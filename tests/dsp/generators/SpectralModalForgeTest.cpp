/*
 * Checks the modal forge stage by stage, then as a whole. The stages run from magnitudes to
 * candidate bins, from candidates to merged peaks, through an archetype that reshapes the peaks,
 * and from peaks to one rendered frame. The last tests call apply, which reads the first frame of
 * a table and overwrites the table in place. Random draws come from a generator passed in by the
 * caller, so a fixed seed repeats a result and the number of draws is part of what is checked.
 */
#include <gtest/gtest.h>

#include "RandomDraws.h"
#include "dsp/generators/SpectralModalForge.h"

#include <cmath>
#include <vector>

using namespace Orlune;

using orlune::test::drawsBetween;

namespace
{
constexpr int N = 2048;

// Magnitude of harmonic `bin` of a frame.
double harmonicMagnitude (const float* frame, int bin)
{
    // One bin of a plain Fourier sum, kept in double and independent of the FFT under test. It is
    // not normalised: a sine of amplitude 1 at this bin gives N / 2 = 1024, so results are only
    // compared with each other.
    double re = 0.0;
    double im = 0.0;
    for (int m = 0; m < N; ++m)
    {
        const double angle = 2.0 * M_PI * (double)bin * (double)m / (double)N;
        re += frame[m] * std::cos (angle);
        im -= frame[m] * std::sin (angle);
    }
    return std::hypot (re, im);
}

// Searches bins 1 to 63. Equal magnitudes keep the lower bin, and a silent frame returns 1.
int strongestHarmonic (const float* frame)
{
    int best = 1;
    double bestMagnitude = 0.0;
    for (int bin = 1; bin < 64; ++bin)
        if (const double m = harmonicMagnitude (frame, bin); m > bestMagnitude)
        {
            best = bin;
            bestMagnitude = m;
        }
    return best;
}
} // namespace

TEST (SpectralModalForge, CandidatesAreStrictLocalMaximaLargestFirst)
{
    juce::Array<int> candidates;

    // With 4 bins, the two ends, index 1 and count - 2 cover everything, so even the clear maximum
    // at index 2 gives no candidate.
    const float tooShort[4] = {0.0f, 0.0f, 5.0f, 0.0f};
    detail::findCandidatePeaks (tooShort, 4, 10, candidates);
    EXPECT_TRUE (candidates.isEmpty());

    // Index 1 and count - 2 are never candidates; a plateau gives none; equal maxima keep bin order.
    const float magnitudes[12] = {0.0f, 9.0f, 1.0f, 4.0f, 4.0f, 1.0f, 3.0f, 1.0f, 7.0f, 1.0f, 3.0f, 8.0f};
    // The 9 at index 1 is out of range, the two 4s form a plateau, and the 3 at index 10 is count
    // - 2 and also lies below its neighbour 8. That leaves 7 at index 8 and 3 at index 6, in order
    // of size.
    detail::findCandidatePeaks (magnitudes, 12, 10, candidates);
    EXPECT_EQ (candidates, juce::Array<int> ({8, 6}));

    const float ties[9] = {0.0f, 0.0f, 2.0f, 0.0f, 2.0f, 0.0f, 2.0f, 0.0f, 0.0f};
    detail::findCandidatePeaks (ties, 9, 10, candidates);
    EXPECT_EQ (candidates, juce::Array<int> ({2, 4, 6}));
    detail::findCandidatePeaks (ties, 9, 2, candidates);
    EXPECT_EQ (candidates, juce::Array<int> ({2, 4}));
    // A negative limit counts as none. The list still holds two bins from the call before, so it
    // must be emptied as well.
    detail::findCandidatePeaks (ties, 9, -3, candidates);
    EXPECT_TRUE (candidates.isEmpty());
}

TEST (SpectralModalForge, MergedCandidatesMayFeedTwoPeaks)
{
    std::vector<float> magnitudes (64, 0.0f);
    magnitudes[40] = 5.0f;
    magnitudes[44] = 4.0f;
    magnitudes[42] = 3.0f;
    // Largest first, as findCandidatePeaks delivers them. With a merge distance of 3, bin 42 is
    // near both 40 and 44, while those two are 4 apart and stay separate. Bin 42 gets no peak of
    // its own once 40 has taken it.
    const juce::Array<int> candidates ({40, 44, 42});

    std::vector<ModalPeak> peaks;
    detail::buildModalPeaksFromCandidates (magnitudes.data(), candidates, 3, 8, peaks);
    ASSERT_EQ (peaks.size(), 2u);
    EXPECT_EQ (peaks[0].bin, 41); // (5 x 40 + 3 x 42) / 8 = 40.75
    // The amplitude is that of the leading candidate. Merging moves the bin but does not add the
    // levels up.
    EXPECT_EQ (peaks[0].amplitude, 5.0f);
    EXPECT_EQ (peaks[1].bin, 43); // 44 takes 42 again: (4 x 44 + 3 x 42) / 7
    EXPECT_EQ (peaks[1].amplitude, 4.0f);
    for (const auto& peak : peaks)
    {
        EXPECT_EQ (peak.width, 3.0f);
        EXPECT_EQ (peak.phase, 0.0f);
        EXPECT_EQ (peak.decay, 0.999f);
    }

    // The last number limits the peaks. The vector still holds two from before, so the call must
    // replace its content and not append.
    detail::buildModalPeaksFromCandidates (magnitudes.data(), candidates, 3, 1, peaks);
    EXPECT_EQ (peaks.size(), 1u);

    // A weighted mean of exactly .5 goes to the even bin.
    std::vector<float> even (64, 0.0f);
    even[10] = 1.0f;
    even[11] = 1.0f;
    detail::buildModalPeaksFromCandidates (even.data(), juce::Array<int> ({10, 11}), 3, 8, peaks);
    ASSERT_EQ (peaks.size(), 1u);
    EXPECT_EQ (peaks[0].bin, 10);
}

TEST (SpectralModalForge, ThinningDrawsOnlyForEvenPositionsFromTheThird)
{
    for (juce::int64 seed = 1; seed <= 40; ++seed)
    {
        // Given out of order so that the sort by bin shows: the archetype counts positions after
        // sorting, and the peak at bin 30 becomes the third.
        std::vector<ModalPeak> peaks{{30, 1.0f}, {10, 1.0f}, {20, 1.0f}};
        juce::Random random (seed);
        detail::applyHarmonicArchetype (peaks, random, N, 2);

        ASSERT_EQ (peaks[0].bin, 10);
        EXPECT_EQ (peaks[1].bin, 20);
        EXPECT_EQ (peaks[2].bin, 30);
        EXPECT_GT (peaks[0].amplitude, 0.0f);
        EXPECT_GT (peaks[1].amplitude, 0.0f);
        // The draw decides whether the third peak is silenced. The total is then 1 + 3 = 4 draws
        // if it sounds and 1 + 2 = 3 if not, so a silenced peak must not use up a phase draw.
        const int sounding = peaks[2].amplitude > 0.0f ? 3 : 2;
        EXPECT_EQ (drawsBetween (seed, random), 1 + sounding) << "one thinning draw, one phase per sounding peak";
    }
}

TEST (SpectralModalForge, APeakRendersAsACosineAtItsBinAndPhase)
{
    SpectralModalForgeConfig config;
    config.frameCount = 8;
    // Bin, amplitude, width, phase and decay, in that order.
    const ModalPeak peak{100, 1.0f, 0.4f, 0.7f, 0.9f};
    const int t = 5;
    std::vector<std::complex<float>> spectrum (N);
    std::vector<float> frame (N);
    detail::renderFrameFromPeaks ({peak}, t, config, spectrum, frame);

    // The same frame from its definition: three lines (half-width ceil (0.4 x 1 - 0.5 x 5 / 7) = 1),
    // a tiny DC term, the edge taper and the DC blocker.
    const double a = std::pow (0.9, t);
    std::vector<double> expected (N);
    for (int m = 0; m < N; ++m)
    {
        double v = 0.0001 / N;
        for (int o = -1; o <= 1; ++o)
        {
            // The side lines stand at exp (-2) = 0.135 of the centre line. The factor 2 / N below
            // is the inverse transform's 1 / N, doubled because each line has a mirrored partner
            // at the negative frequency.
            const double g = a * std::exp (-2.0 * o * o);
            v += 2.0 * g / N * std::cos (2.0 * M_PI * (100 + o) * m / N - 0.7);
        }
        expected[(size_t)m] = v;
    }
    const double taper[4] = {0.0, 0.25, 0.5, 0.75};
    for (int i = 0; i < 4; ++i)
    {
        expected[(size_t)i] *= taper[i];
        expected[(size_t)(N - 1 - i)] *= taper[i];
    }
    // Has to run after the taper: the filter carries its state forward, so the altered edge
    // samples affect those behind them. It starts from zero, as if silence came before the frame.
    double previousIn = 0.0;
    double previousOut = 0.0;
    for (auto& v : expected)
    {
        const double y = v - previousIn + 0.995 * previousOut;
        previousIn = v;
        previousOut = y;
        v = y;
    }

    // The frame peaks near 2 x 0.59 x 1.27 / 2048 = 7e-4, so 2e-6 leaves room for float rounding
    // but not for a wrong phase or line.
    for (int m = 0; m < N; ++m)
        ASSERT_NEAR (frame[(size_t)m], expected[(size_t)m], 2e-6) << m;
}

TEST (SpectralModalForge, FadedPeaksAreSkippedAndBinsAreClampedIntoTheBand)
{
    SpectralModalForgeConfig config;
    std::vector<std::complex<float>> spectrum (N);
    std::vector<float> silent (N), below (N), above (N), edge (N);

    // 1e-6 times the attack of 0.7 falls below 1e-6: the peak is skipped entirely.
    detail::renderFrameFromPeaks ({}, 0, config, spectrum, silent);
    detail::renderFrameFromPeaks ({{50, 1.0e-6f, 2.0f, 0.0f, 0.999f}}, 0, config, spectrum, below);
    EXPECT_EQ (below, silent);

    // All these calls share one spectrum. Lines left over from the previous peak would make the
    // second frame of a pair differ from the first.
    detail::renderFrameFromPeaks ({{-7, 1.0f, 0.4f, 0.0f, 1.0f}}, 0, config, spectrum, edge);
    detail::renderFrameFromPeaks ({{1, 1.0f, 0.4f, 0.0f, 1.0f}}, 0, config, spectrum, above);
    EXPECT_EQ (edge, above) << "bin -7 renders at bin 1";
    detail::renderFrameFromPeaks ({{5000, 1.0f, 0.4f, 0.0f, 1.0f}}, 0, config, spectrum, edge);
    // 1023 is N / 2 - 1, the last bin below Nyquist.
    detail::renderFrameFromPeaks ({{1023, 1.0f, 0.4f, 0.0f, 1.0f}}, 0, config, spectrum, above);
    EXPECT_EQ (edge, above) << "bin 5000 renders at bin 1023";

    // A peak of any width costs only the bins inside the band.
    detail::renderFrameFromPeaks ({{300, 1.0f, 1.0e30f, 0.0f, 1.0f}}, 0, config, spectrum, edge);
    for (const float v : edge)
        ASSERT_TRUE (std::isfinite (v));
}

TEST (SpectralModalForge, ASilentFirstFrameResonatesAtTheDefaultPeak)
{
    SpectralModalForgeConfig config;
    config.frameCount = 8;
    std::vector<float> table (8 * N, 0.0f);
    juce::Random random (5);
    SpectralModalForge::apply (table, 0.0f, random, config);

    float peak = 0.0f;
    for (const float v : table)
        peak = std::max (peak, std::abs (v));
    // The source was silence, so this level can only come from the fallback peak, scaled to 0.988
    // over the whole table.
    EXPECT_NEAR (peak, 0.988f, 1e-6f);
    for (int f = 0; f < 8; ++f)
        EXPECT_EQ (strongestHarmonic (table.data() + f * N), 3) << "frame " << f;

    // The last frame carries the attack (0.7), the first has decayed for seven steps (0.9^7).
    EXPECT_GT (harmonicMagnitude (table.data() + 7 * N, 3), 1.3 * harmonicMagnitude (table.data(), 3));
}

TEST (SpectralModalForge, ResonatesTheStrongestHarmonicsOfTheFirstFrame)
{
    SpectralModalForgeConfig config;
    config.frameCount = 2;
    config.maxPeaks = 4;
    std::vector<float> table (2 * N, 0.25f); // the second frame's content is never read
    for (int m = 0; m < N; ++m)
        table[(size_t)m] = std::sin (2.0f * 3.14159265f * 12.0f * (float)m / N) +
                           0.5f * std::sin (2.0f * 3.14159265f * 30.0f * (float)m / N);

    juce::Random random (11);
    SpectralModalForge::apply (table, 1.0f, random, config);

    const float* last = table.data() + N;
    // Modes sit where the source had its energy (an archetype may nudge a bin by one); the
    // floor between them is the broadband trace of the edge taper.
    const double floor = harmonicMagnitude (last, 21);
    EXPECT_GT (harmonicMagnitude (last, 12), 10.0 * floor);
    EXPECT_GT (std::max (harmonicMagnitude (last, 30), harmonicMagnitude (last, 31)), 10.0 * floor);
}

TEST (SpectralModalForge, AnAbortedForgeLeavesTheTableAlone)
{
    SpectralModalForgeConfig config;
    config.frameCount = 2;
    std::vector<float> table (2 * N, 0.3f);
    const auto before = table;
    // Already set when apply starts, so nothing may have been written by the time it returns.
    const std::atomic<bool> abort{true};
    juce::Random random (1);
    SpectralModalForge::apply (table, 0.5f, random, config, &abort);
    EXPECT_EQ (table, before);

    // One sample short of a single frame: there is no first frame to read, and the table must come
    // back unchanged.
    std::vector<float> tooShort (N - 1, 0.3f);
    const auto shortBefore = tooShort;
    SpectralModalForge::apply (tooShort, 0.5f, random, config);
    EXPECT_EQ (tooShort, shortBefore);
}
