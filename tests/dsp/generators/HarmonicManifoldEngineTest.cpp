/*
 * Checks HarmonicManifoldEngine against a second, slower calculation of the same frame. Simple
 * settings put partials on exact DFT bins, where binMagnitude can count them. For the rest,
 * valuesOf reads the stored parameters back and referenceFrame rebuilds the samples from them,
 * including the random partial table. Other cases follow the life of that table through renders,
 * parameter writes and mutate, so the order of calls inside them matters. The last two cover
 * stored values and the output buffer.
 */
#include <gtest/gtest.h>

#include "RenderFrame.h"
#include "dsp/generators/HarmonicManifoldEngine.h"

#include <array>
#include <bit>
#include <cmath>

using namespace ORLUNE::Generators;
using orlune::test::renderFrame;

namespace
{
constexpr int N = 2048;
constexpr float kRate = 44100.0f;
constexpr float kBin = kRate / N; // a fundamental of k bins repeats exactly k times per frame

using Engine = HarmonicManifoldEngine;
constexpr auto kFundamental = Engine::kFundamental;
constexpr auto kDensity = Engine::kDensity;
constexpr auto kBaseCurvature = Engine::kBaseCurvature;
constexpr auto kCurvatureMotion = Engine::kCurvatureMotion;
constexpr auto kSpreadBase = Engine::kSpreadBase;
constexpr auto kSpreadMotion = Engine::kSpreadMotion;
constexpr auto kSpreadCurve = Engine::kSpreadCurve;
constexpr auto kClusterBase = Engine::kClusterBase;
constexpr auto kClusterMotion = Engine::kClusterMotion;
constexpr auto kBody = Engine::kBody;
constexpr auto kBrightness = Engine::kBrightness;
constexpr auto kOddEven = Engine::kOddEven;
constexpr auto kEnvelopeShape = Engine::kEnvelopeShape;
constexpr auto kNormMode = Engine::kNormMode;

using Values = std::array<float, HarmonicManifoldEngine::kParameterCount>;

Values valuesOf (HarmonicManifoldEngine& engine)
{
    Values values{};
    for (int id = 0; id < (int)values.size(); ++id)
        values[(size_t)id] = engine.getParameterValue (id);
    return values;
}

// A straight harmonic series: no curvature, spread or attractors.
void makePlainSeries (HarmonicManifoldEngine& engine, float fundamental)
{
    // With these at zero the exponent is 1 and both the spread and attraction branches are
    // skipped, so partial k lies at k times the fundamental. The spread curve can keep its value
    // because it only shapes a nonzero spread.
    for (const int id : {kBaseCurvature, kCurvatureMotion, kSpreadBase, kSpreadMotion, kClusterBase, kClusterMotion})
        engine.setParameter (id, 0.0f);
    engine.setParameter (kFundamental, fundamental);
}

double binMagnitude (const std::vector<float>& frame, int bin)
{
    // A direct DFT of one bin, without scaling: a sine of amplitude a that repeats exactly in the
    // frame gives a * size / 2. Callers therefore compare magnitudes with each other, not with
    // fixed levels.
    double re = 0.0;
    double im = 0.0;
    for (size_t m = 0; m < frame.size(); ++m)
    {
        const double angle = 2.0 * M_PI * bin * (double)m / (double)frame.size();
        re += frame[m] * std::cos (angle);
        im -= frame[m] * std::sin (angle);
    }
    return std::hypot (re, im);
}

// The frame written out from the recipe's definition in double precision: the partial table
// drawn from the hash of four parameters, the partial frequencies and amplitudes and the DC
// removal. A partial at or above 0.45 x 44100 Hz ends the partial loop, or with endAtLimit
// false is only skipped.
std::vector<double> referenceFrame (const Values& p, float m, int n, bool endAtLimit = true)
{
    // Rounding comes before the clamp: 8.6 gives 9 partials, while 2 gives 8.
    const auto rounded = (int)std::round (p[kDensity]);
    const int count = std::clamp (rounded, 8, 128);

    // Each step mixes in shifts of the previous hash, so the order of the ids is part of the
    // result. The raw float bits are hashed, not the rounded count: densities 12.0 and 12.4 both
    // give 12 partials but hash different bits.
    uint32_t h = 0;
    for (const int id : {kFundamental, kDensity, kBaseCurvature, kSpreadCurve})
        h ^= std::bit_cast<uint32_t> (p[(size_t)id]) + 0x9e3779b9u + (h << 6) + (h >> 2);
    juce::Random random ((juce::int64) (uint64_t)(84675356u ^ h));
    struct Entry
    {
        double sign, gain, phase;
    };
    std::vector<Entry> table ((size_t)count);
    // The draws come from one sequence, so each entry must take its bool and two floats in exactly
    // this order; an extra or swapped draw would change the entries after it.
    for (auto& entry : table)
    {
        entry.sign = random.nextBool() ? 1.0 : -1.0;
        // Maps a draw in [0, 1) to a gain from 0.98 up to 1.02.
        entry.gain = 1.0 + 0.02 * (2.0 * random.nextFloat() - 1.0);
        entry.phase = 2.0 * M_PI * random.nextFloat();
    }

    // The limit is 19845 Hz and the fade starts at 15435 Hz. Between them the level falls
    // linearly, so a partial at 17640 Hz, halfway, is scaled by 0.5.
    const double limit = 0.45 * kRate;
    const double fadeStart = 0.35 * kRate;
    const double e = 1.0 + p[kBaseCurvature] + p[kCurvatureMotion] * m;
    const double spread = std::clamp ((double)p[kSpreadBase] + p[kSpreadMotion] * m, 0.0, 0.5);
    const double pull = std::clamp ((double)p[kClusterBase] + p[kClusterMotion] * m, 0.0, 1.0);
    const double centres[3] = {2.0 * (1.0 + 0.1 * m), 3.0 * (1.0 - 0.05 * m), 5.0 * (1.0 + 0.15 * m)};
    const double widths[3] = {0.6 + 0.2 * m, 0.9 + 0.3 * m, 1.2 + 0.4 * m};
    // The envelope falls as the morph rises. With a shape of 0.25 the exponent is 1, so morph 0.5
    // gives 0.02 + 0.98 * 0.5 = 0.51; at morph 1 the floor of 0.02 remains, which keeps the last
    // frame from being silent.
    const double v = m < 0.0f ? 1.0 : 1.0 - std::min (1.0, (double)m);
    const double envelope = 0.02 + 0.98 * std::pow (v, 0.5 + 2.0 * p[kEnvelopeShape]);
    // The two weights add up to 1: a value of 0.5 gives odd partials 0.75 and even ones 0.25, and
    // 0 gives both 0.5.
    const double odd = 0.5 + 0.5 * p[kOddEven];

    std::vector<double> frame ((size_t)n, 0.0);
    for (int i = 1; i <= count; ++i)
    {
        const double k = i;
        const double w = std::pow (k, e);
        double spreadFactor = 1.0;
        // The sign from the table decides whether a partial moves up or down. For spread 0.45,
        // curve 0.5 and partial 16 of 64, the shift is 0.45 * sqrt (0.25) = 0.225, so the factor
        // is 1.225 or 0.775.
        if (spread > 0.00001)
            spreadFactor += spread * std::pow (std::min (1.0, k / count), (double)p[kSpreadCurve]) *
                            table[(size_t)std::min (count - 1, i - 1)].sign;
        double attraction = 0.0;
        if (pull > 0.00001)
        {
            double g[3];
            for (int j = 0; j < 3; ++j)
                g[j] = std::exp (-(w - centres[j]) * (w - centres[j]) / (2.0 * widths[j] * widths[j]));
            // The attraction is an average of the three offsets weighted by closeness, in units of
            // the fundamental. Far from all centres the weights vanish together, and this check
            // avoids dividing by almost nothing.
            if (g[0] + g[1] + g[2] > 0.000001)
                attraction = pull * (0.25 * g[0] - 0.4 * g[1] + 0.6 * g[2]) / (g[0] + g[1] + g[2]);
        }
        const double f = (w * spreadFactor + attraction) * p[kFundamental];
        if (f >= limit)
        {
            if (endAtLimit)
                break;
            continue;
        }
        const double weight = i % 2 == 1 ? odd : 1.0 - odd;
        const double fade = f <= fadeStart ? 1.0 : 1.0 - (f - fadeStart) / (limit - fadeStart);
        // Level falls with the partial's index and again with its actual frequency ratio, so a
        // shifted partial also changes in level. The floor of 0.001 keeps the base of the second
        // power positive.
        const double a = std::pow (k, -(double)p[kBody]) *
                         std::pow (std::max (f / p[kFundamental], 0.001), -(1.5 - p[kBrightness])) * weight * envelope *
                         fade * table[(size_t)i - 1].gain;
        for (int t = 0; t < n; ++t)
            frame[(size_t)t] += a * std::sin (2.0 * M_PI * f * t / kRate + table[(size_t)i - 1].phase);
    }

    double sum = 0.0;
    for (const double x : frame)
        sum += x;
    for (auto& x : frame)
        x -= sum / n;
    return frame;
}

template <typename A, typename B> double rmsDifference (const std::vector<A>& a, const std::vector<B>& b)
{
    // Needs a non-empty first vector and a second one at least as long. Against a vector of zeros
    // the result is the plain RMS of the first.
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += ((double)a[i] - (double)b[i]) * ((double)a[i] - (double)b[i]);
    return std::sqrt (sum / (double)a.size());
}
} // namespace

TEST (HarmonicManifoldEngine, DensityRoundsToTheNumberOfPartials)
{
    struct Case
    {
        float density;
        int partials;
    };
    for (const auto& c : {Case{8.4f, 8}, Case{8.6f, 9}, Case{12.0f, 12}, Case{2.0f, 8}})
    {
        auto engine = HarmonicManifoldEngine();
        makePlainSeries (engine, 4.0f * kBin);
        engine.setParameter (kDensity, c.density);

        // Partial k sits exactly on bin 4k; nothing else sounds.
        const auto frame = renderFrame (engine, 0.0f);
        const double first = binMagnitude (frame, 4);
        int sounding = 0;
        // Twenty candidates reach well past the largest expected count of 12, so surplus partials
        // would be counted too. The highest, bin 80, is about 1723 Hz, far below the fade.
        for (int k = 1; k <= 20; ++k)
            if (binMagnitude (frame, 4 * k) > 1e-3 * first)
                ++sounding;
        EXPECT_EQ (sounding, c.partials) << c.density;
        // Bin 6 lies midway between partials 1 and 2, on bins 4 and 8, and would show a detuned
        // partial or leakage.
        EXPECT_LT (binMagnitude (frame, 6), 1e-4 * first) << c.density;
    }
}

TEST (HarmonicManifoldEngine, APartialAtTheBandLimitEndsThePartialLoop)
{
    // With a wide spread the upper partials that spread upwards cross 19845 Hz while those that
    // spread downwards stay far below it: the first crossing ends the loop for all of them.
    HarmonicManifoldEngine engine;
    // At morph 0.5 the spread is 0.3 + 0.3 * 0.5 = 0.45. An upward partial 36 lands at 19260 Hz
    // and an upward 37 at about 19864 Hz, so the first crossing can come from 37 on. The downward
    // partials peak at 14080 Hz for number 64.
    const std::pair<int, float> settings[] = {{kFundamental, 400.0f},   {kDensity, 64.0f},     {kBaseCurvature, 0.0f},
                                              {kCurvatureMotion, 0.0f}, {kSpreadBase, 0.3f},   {kSpreadMotion, 0.3f},
                                              {kSpreadCurve, 0.5f},     {kBody, 0.5f},         {kBrightness, 1.0f},
                                              {kClusterBase, 0.0f},     {kClusterMotion, 0.0f}};
    for (const auto& [id, value] : settings)
        engine.setParameter (id, value);

    const auto frame = renderFrame (engine, 0.5f);
    const auto ended = referenceFrame (valuesOf (engine), 0.5f, N);
    const auto skipped = referenceFrame (valuesOf (engine), 0.5f, N, false);
    const double missing = rmsDifference (ended, skipped);
    // If both references were nearly equal, the next check could not tell ending the loop from
    // skipping a partial.
    ASSERT_GT (missing, 1e-3) << "partials after the end would sound";
    EXPECT_LT (rmsDifference (frame, ended), 0.02 * missing);

    // The same definition holds at the defaults (attractors, curvature and envelope at work).
    HarmonicManifoldEngine defaults;
    for (const float morph : {0.0f, 0.7f, 1.0f})
    {
        const auto plain = renderFrame (defaults, morph);
        const auto expected = referenceFrame (valuesOf (defaults), morph, N);
        // The tolerance is relative to the frame's own RMS, because the envelope makes frames at
        // morph 1 much quieter.
        EXPECT_LT (rmsDifference (plain, expected), 1e-3 * rmsDifference (expected, std::vector<double> (N, 0.0)))
            << morph;
    }
}

TEST (HarmonicManifoldEngine, ThePartialTableChangesOnlyWithDensityOrMutation)
{
    const auto renderedFresh = [] (float fundamental)
    {
        HarmonicManifoldEngine engine;
        engine.setParameter (kFundamental, fundamental);
        return renderFrame (engine, 0.3f);
    };

    // Drawn at the first render from the values then set.
    const auto drawnAt200 = renderedFresh (200.0f);

    HarmonicManifoldEngine kept;
    // This render is needed for its side effect: it draws the table while the fundamental is still
    // at its default.
    renderFrame (kept, 0.3f);
    kept.setParameter (kFundamental, 200.0f);
    EXPECT_NE (renderFrame (kept, 0.3f), drawnAt200) << "the table drawn at 110 Hz stays";

    // Writing back the same value still counts as setting Density.
    kept.setParameter (kDensity, kept.getParameterValue (kDensity));
    EXPECT_EQ (renderFrame (kept, 0.3f), drawnAt200) << "setting Density redraws it from the current values";

    HarmonicManifoldEngine mutated;
    renderFrame (mutated, 0.3f);
    mutated.setParameter (kFundamental, 200.0f);
    const auto before = valuesOf (mutated);
    mutated.mutate (0.0f);
    EXPECT_EQ (valuesOf (mutated), before) << "amount 0 moves nothing and never toggles Norm Mode";
    EXPECT_EQ (renderFrame (mutated, 0.3f), drawnAt200) << "but mutate redraws the table";
}

TEST (HarmonicManifoldEngine, WritesAreClampedAndNonNumbersIgnored)
{
    HarmonicManifoldEngine engine;
    // The stored range stops at 64, although the clamp in referenceFrame reaches 128.
    engine.setParameter (kDensity, 200.0f);
    EXPECT_EQ (engine.getParameterValue (kDensity), 64.0f);
    engine.setParameter (kFundamental, -1.0e30f);
    EXPECT_EQ (engine.getParameterValue (kFundamental), 20.0f);
    // Infinities are dropped like NaN instead of being clamped to an end of the range, so the
    // default 1.3 stays.
    for (const float bad : {std::nanf (""), INFINITY, -INFINITY})
    {
        engine.setParameter (kBody, bad);
        EXPECT_EQ (engine.getParameterValue (kBody), 1.3f);
    }
    // Valid ids run from 0 to 13; this one is just past the end, so the write has no effect and
    // the read gives 0.
    engine.setParameter (14, 0.5f);
    EXPECT_EQ (engine.getParameterValue (14), 0.0f);
    engine.setParameter ("HME Body", 2.0f);
    EXPECT_EQ (engine.getParameterValue (kBody), 1.3f) << "no key resolves";

    const auto snapshots = engine.getParameterSnapshots();
    ASSERT_EQ (snapshots.size(), 14u);
    EXPECT_EQ (snapshots[1].value, 64.0f);
    EXPECT_TRUE (snapshots[13].key.isEmpty());
}

TEST (HarmonicManifoldEngine, EveryChannelIsClearedAndTheFrameHasNoDc)
{
    HarmonicManifoldEngine engine;
    juce::AudioBuffer<float> buffer (2, N);
    buffer.clear();
    // Filling the second channel with a nonzero level makes the clearing visible.
    for (int t = 0; t < N; ++t)
        buffer.setSample (1, t, 0.5f);
    engine.generateFrame (0.4f, buffer);

    double sum = 0.0;
    for (int t = 0; t < N; ++t)
    {
        EXPECT_EQ (buffer.getSample (1, t), 0.0f);
        sum += buffer.getSample (0, t);
    }
    EXPECT_NEAR (sum / N, 0.0, 1e-6);

    // Norm Mode is stored but not rendered.
    HarmonicManifoldEngine other;
    // Exact equality works across two objects because each draws its table from the same default
    // values, and Norm Mode is not part of that hash.
    other.setParameter (kNormMode, 1.0f);
    EXPECT_EQ (renderFrame (other, 0.4f),
               std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + N));
}
