/*
 * Checks the lattice resonator from its static helpers up to whole rendered frames. The first
 * tests call buildLattice and limitFramePeak directly and compare them with counts and gains
 * worked out by hand. The later ones go through renderFrame or generateFrame on an instance, whose
 * frames come from a cache that parameter writes and the frame length affect. Most of those
 * compare samples exactly, so they depend on an instance rendering the same frame again for the
 * same state.
 */
#include <gtest/gtest.h>

#include "RenderFrame.h"
#include "dsp/generators/SpectralLatticeResonator.h"

#include <cmath>
#include <map>
#include <set>
#include <thread>
#include <tuple>

using namespace ORLUNE::Generators;
using orlune::test::renderFrame;

namespace
{
constexpr auto kPhaseRandom = SpectralLatticeResonator::kPhaseRandom;
constexpr auto kFundamental = SpectralLatticeResonator::kFundamental;

// Drops order and duplicates. The caller checks the size separately: 128 points matching a set of
// 128 distinct coordinates means that no point occurs twice.
std::set<std::tuple<int, int, int>> coordinatesOf (const std::vector<SpectralLatticeResonator::LatticePoint>& points)
{
    std::set<std::tuple<int, int, int>> coordinates;
    for (const auto& p : points)
        coordinates.insert ({p.i, p.j, p.k});
    return coordinates;
}
} // namespace

TEST (SpectralLatticeResonator, TheLatticeKeepsItsFirstPointsInGenerationOrder)
{
    // Density 16, square lattice: 288 candidates, of which the first 128 stay: every point with
    // i up to 6 (118) and the first ten of i = 7.
    const auto square = SpectralLatticeResonator::buildLattice (0.0f, 16.0f);
    ASSERT_EQ (square.size(), 128u);
    std::set<std::tuple<int, int, int>> expected;
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 16; ++j)
            if (i != 0 || j != 0)
                expected.insert ({i, j, 0});
    for (int j = 0; j <= 9; ++j)
        expected.insert ({7, j, 0});
    EXPECT_EQ (coordinatesOf (square), expected);

    // The set comparison above says nothing about order, so this checks that distances never fall.
    // Equal neighbours are allowed because a square lattice has many ties.
    for (size_t p = 1; p < square.size(); ++p)
        ASSERT_LE (square[p - 1].distance, square[p].distance) << p;
    // (0, 1) and (1, 0) are equally far from the origin. With i as the outer loop (0, 1) is
    // generated first, so a sort that reorders ties would swap these two.
    EXPECT_EQ (std::make_tuple (square[0].i, square[0].j), std::make_tuple (0, 1)) << "ties keep generation order";
    EXPECT_EQ (std::make_tuple (square[1].i, square[1].j), std::make_tuple (1, 0));

    struct Case
    {
        float type;
        float density;
        size_t points;
    };
    // The fractions of 1.4 and 2.4 have no effect here. Density 1.4 gives indices 0 and 1, so the
    // square has 2 x 2 - 1 = 3 points and the cube 2 x 2 x 2 - 1 = 7, the origin being left out.
    // Type 2 at density 16 is cut at 160 points, not at the 128 of the square.
    for (const auto& c : {Case{2.0f, 16.0f, 160u}, Case{0.0f, 1.4f, 3u}, Case{1.0f, 1.4f, 3u}, Case{2.0f, 1.4f, 7u},
                          Case{0.0f, 2.0f, 8u}, Case{2.4f, 1.0f, 7u}})
        EXPECT_EQ (SpectralLatticeResonator::buildLattice (c.type, c.density).size(), c.points)
            << c.type << " " << c.density;
}

TEST (SpectralLatticeResonator, PeakLimitingNeverRaisesTheLevel)
{
    struct Case
    {
        float normMode;
        float peak;
        float expectedPeak;
    };
    // Mode 0 lowers a peak of 2 to 0.988, but a peak of 10 only to 2, a gain of 0.2 where 0.0988
    // would be needed. Mode 1 goes all the way to 0.988. Peaks already below 0.988 stay as they
    // are in both modes.
    const Case cases[] = {{0.0f, 2.0f, 0.988f},   {0.0f, 10.0f, 2.0f},  {0.0f, 0.5f, 0.5f},   {1.0f, 2.0f, 0.988f},
                          {1.0f, 0.995f, 0.988f}, {1.0f, 0.98f, 0.98f}, {1.0f, 10.0f, 0.988f}};
    for (const auto& c : cases)
    {
        std::vector<float> frame (64);
        for (size_t t = 0; t < frame.size(); ++t)
            frame[t] = 0.5f * c.peak * std::sin (0.3f * (float)t);
        // The largest sample is negative and the sine around it reaches half that level at most,
        // so a limiter that looked at signed values would miss the peak.
        frame[7] = -c.peak;
        const auto before = frame;
        SpectralLatticeResonator::limitFramePeak (frame.data(), (int)frame.size(), c.normMode);

        float peak = 0.0f;
        for (const float v : frame)
            peak = std::max (peak, std::abs (v));
        EXPECT_NEAR (peak, c.expectedPeak, 1e-6f) << c.normMode << " " << c.peak;
        const float gain = c.expectedPeak / c.peak;
        for (size_t t = 0; t < frame.size(); ++t)
            ASSERT_NEAR (frame[t], before[t] * gain, 1e-6f) << "one gain for the whole frame";
    }
}

TEST (SpectralLatticeResonator, FramesAreServedAndBlendedFromTheCache)
{
    SpectralLatticeResonator lattice;
    // Morph spans 64 cached frames, so k / 63 lands on frame k.
    const auto frame31 = renderFrame (lattice, 31.0f / 63.0f);
    const auto frame32 = renderFrame (lattice, 32.0f / 63.0f);
    // If the two neighbours were equal, the blend check below would pass without any blending.
    ASSERT_NE (frame31, frame32);

    // 0.5 x 63 = 31.5, halfway between frames 31 and 32. Both weights are exactly 0.5, which is
    // why the samples can be compared without a tolerance.
    const auto middle = renderFrame (lattice, 0.5f);
    for (size_t t = 0; t < middle.size(); ++t)
        ASSERT_EQ (middle[t], 0.5f * frame31[t] + 0.5f * frame32[t]) << t;

    // Morphs outside 0 .. 1 clamp to the nearer end, and NaN reads as 0.
    EXPECT_EQ (renderFrame (lattice, 1.7f), renderFrame (lattice, 1.0f));
    EXPECT_EQ (renderFrame (lattice, -0.5f), renderFrame (lattice, 0.0f));
    EXPECT_EQ (renderFrame (lattice, std::nanf ("")), renderFrame (lattice, 0.0f));
    EXPECT_EQ (renderFrame (lattice, 0.5f), middle) << "a second request reads the same cache";

    // Every channel is cleared; the frame goes to channel 0.
    juce::AudioBuffer<float> stereo (2, 2048);
    stereo.clear();
    // Channel 1 starts at 0.5 so that the zeros found afterwards must come from generateFrame.
    for (int t = 0; t < 2048; ++t)
        stereo.setSample (1, t, 0.5f);
    lattice.generateFrame (0.5f, stereo);
    EXPECT_EQ (std::vector<float> (stereo.getReadPointer (0), stereo.getReadPointer (0) + 2048), middle);
    for (int t = 0; t < 2048; ++t)
        ASSERT_EQ (stereo.getSample (1, t), 0.0f);
}

// Two threads may render from one instance, each at its own frame length: every frame each
// thread gets is the frame a lone instance renders at that length. (The length used to
// change before the lock was taken, so one thread filled the cache at the other's length and
// wrote past its end; run under `make test-asan` and `make test-tsan` too.)
TEST (SpectralLatticeResonator, TwoThreadsRenderTheirOwnLengthsFromOneInstance)
{
    const float morphs[] = {0.0f, 0.3f, 0.5f, 1.0f};
    // Filled before the second thread starts and then only read. The lambda uses at() because
    // operator[] may insert, which is not allowed while another thread reads the map.
    std::map<int, std::vector<std::vector<float>>> expected;
    for (const int length : {2048, 4096})
    {
        SpectralLatticeResonator alone;
        for (const float morph : morphs)
            expected[length].push_back (renderFrame (alone, morph, length));
    }

    SpectralLatticeResonator shared;
    // Each thread counts mismatches in an int of its own, so the resonator is the only object both
    // of them change.
    const auto render = [&] (int length, int& wrong)
    {
        for (int round = 0; round < 3; ++round)
            for (size_t m = 0; m < std::size (morphs); ++m)
                if (renderFrame (shared, morphs[m], length) != expected.at (length)[m])
                    ++wrong;
    };
    int wrongShort = 0, wrongLong = 0;
    std::thread other ([&] { render (4096, wrongLong); });
    render (2048, wrongShort);
    // The join must come before wrongLong is read; until then the other thread may still be
    // writing it.
    other.join();
    EXPECT_EQ (wrongShort, 0);
    EXPECT_EQ (wrongLong, 0);
}

TEST (SpectralLatticeResonator, BasePhasesAreRedrawnOnlyWithTheLatticeOrPhaseRandom)
{
    SpectralLatticeResonator drawnAt200;
    // Set before the first render, so this instance draws its phases at 200 Hz.
    drawnAt200.setParameter (kFundamental, 200.0f);
    const auto expected = renderFrame (drawnAt200, 0.2f);

    SpectralLatticeResonator kept;
    // The result is dropped on purpose. This render makes the instance draw its phases at the
    // default fundamental before that changes.
    renderFrame (kept, 0.2f);
    kept.setParameter (kFundamental, 200.0f);
    EXPECT_NE (renderFrame (kept, 0.2f), expected) << "the phases drawn at 110 Hz stay";

    // Writes back the value already stored. The redraw follows from the write itself, not from a
    // changed value, so skipping equal writes in setParameter would break this.
    kept.setParameter (kPhaseRandom, kept.getParameterValue (kPhaseRandom));
    EXPECT_EQ (renderFrame (kept, 0.2f), expected) << "setting Phase Random redraws them at once";
}

TEST (SpectralLatticeResonator, WritesAreClampedAndNonNumbersIgnored)
{
    SpectralLatticeResonator lattice;
    lattice.setParameter (2, 40.0f);
    EXPECT_EQ (lattice.getParameterValue (2), 16.0f);
    lattice.setParameter (4, -1.0e30f);
    EXPECT_EQ (lattice.getParameterValue (4), -3.0f);
    // Infinities are ignored like NaN and not clamped: parameter 3 keeps its 2.0, while the finite
    // -1e30 above ends at the lower limit of -3.
    for (const float bad : {std::nanf (""), INFINITY, -INFINITY})
    {
        lattice.setParameter (3, bad);
        EXPECT_EQ (lattice.getParameterValue (3), 2.0f);
    }
    // There are 13 parameters, and reading id 13 gives 0.
    EXPECT_EQ (lattice.getParameterValue (13), 0.0f);
    EXPECT_EQ (lattice.getParameterSnapshots().size(), 13u);

    const auto before = lattice.getParameterSnapshots();
    // A mutation of strength 0 must leave every parameter exactly where it was.
    lattice.mutate (0.0f);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (lattice.getParameterSnapshots()[i].value, before[i].value) << i;
}
