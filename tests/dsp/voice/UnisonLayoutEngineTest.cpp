/*
 * Checks the unison layout calculation in two ways: against tables of worked numbers, and against
 * a double-precision model that rebuilds the layout from its formulas. The model works in two
 * stages: a placement per voice (detune, pan, raw level, interval), then a shared finishing step
 * that derives pitch ratio, stereo gains, normalised level and start phase. Random draws are
 * checked by running a second generator from the same seed and comparing the two generator states
 * afterwards, so the number of draws matters as much as their values. The remaining tests pin
 * properties instead of numbers: unit total power, clamped voice counts, bounded jitter and the
 * sizing of the caller's vector.
 */
#include "dsp/voice/UnisonLayoutEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

namespace
{
// Holds the independent results of one voice. The right gain and the pitch ratio are left out
// because the test derives them: gainR through gainL² + gainR² = 1, the pitch ratio from
// detuneNorm and intervalRatio.
struct Expected
{
    float detuneNorm, gainL, level, intervalRatio;
};

// Detune is fixed at 1 here, so a test that needs another amount overwrites p.detune on the
// returned value. The default spread of 0.8 is the one the worked table was computed with;
// changing it invalidates the gainL column.
UnisonCoreParams params (int mode, int count, float blend = 0.0f, float spread = 0.8f, float phaseRandom = 0.0f)
{
    UnisonCoreParams p;
    p.mode = mode;
    p.voiceCount = count;
    p.blend = blend;
    p.spread = spread;
    p.detune = 1.0f;
    p.phaseRandom = phaseRandom;
    return p;
}

// Sums squared levels in double so that rounding in the sum stays far below the 1e-6 tolerance.
// Pan gains are left out, since their squares add up to 1 for a voice and do not change the total.
double power (const UnisonLayoutEngine::Layout& layout, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += (double)layout[(size_t)i].level * layout[(size_t)i].level;
    return sum;
}

// One voice as the layout's first step places it: detune position, pan position, level before
// normalisation and interval in semitones.
struct Placed
{
    // The defaults let a brace list stop early: the modes without intervals give three values and
    // get 0 semitones, a ratio of 1.
    double detuneNorm = 0.0, pan = 0.0, level = 1.0, semitones = 0.0;
};

double unitDraw (std::mt19937& generator)
{
    return generator() / 4294967296.0;
}

// The first step of the six modes that draw nothing, written out from their formulas.
Placed placeDeterministic (int mode, int i, int count, double blend)
{
    // Blend 0 gives the first value and blend 1 the second, so each pair below reads as the two
    // ends of the blend control.
    const auto lerp = [blend] (double from, double to) { return from + (to - from) * blend; };
    // Spreads the voices evenly over -1..1; four voices sit at -1, -1/3, 1/3 and 1. The count must
    // be at least 2, or this divides by zero. Mode 4 must not be passed in either, as it would
    // fall through to the last branch.
    const double x = -1.0 + 2.0 * i / (count - 1);
    const double a = std::fabs (x);
    const double s = x < 0.0 ? -1.0 : 1.0;

    // The exponent bends the even spacing while the sign is kept apart, because pow of a negative
    // base with a fractional exponent is NaN. With four voices and blend 0 the inner detune is
    // (1/3)^1.6 = 0.1724. Levels favour the centre at blend 0 (1.1 against 0.7) and the edges at
    // blend 1; at 0.5 both ends are 0.9, hence the equal levels in the table.
    if (mode == 0)
        return {s * std::pow (a, lerp (1.6, 0.85)), x, (1.0 - a) * lerp (1.1, 0.7) + a * lerp (0.7, 1.1)};
    // Outer voices go beyond ±1 here: the detune scale runs from 0.9 to 1.7, which sets the
    // largest magnitude that the constant-power test allows.
    if (mode == 1)
        return {s * std::pow (a, lerp (2.4, 0.9)) * lerp (0.9, 1.7), x * lerp (0.55, 1.0),
                (1.0 - a) * lerp (1.15, 0.65) + a * lerp (0.65, 1.15)};
    if (mode == 2)
    {
        // Width of the bell curve for the levels. At blend 0 the outermost voices get exp(-12.5),
        // about 3.7e-6, so with four voices they are nearly silent; two voices sit at equal
        // distance and still normalise to 0.7071 each.
        const double sigma = lerp (0.2, 0.6);
        // The pan argument is in radians. 132 is about 0.053 more than 21 full turns, so voice 0
        // is centred and the following pans creep outwards slowly, which is why the four-voice
        // rows show gains so close to the centre.
        return {s * std::sin (a * std::numbers::pi / 2.0), std::sin (132.0 * i),
                std::exp (-0.5 * std::pow (x / sigma, 2.0))};
    }
    if (mode == 3)
    {
        // Integer division puts voices 0 and 1 in pair 0, voices 2 and 3 in pair 1, and so on. The
        // even voice goes left and the odd one right by the same distance, so partners share a
        // level.
        const int pair = i / 2;
        // Later pairs move inwards. With four voices the weights are 1 and 2/3, so at blend 0 the
        // second pair has p = ±(2/3)^1.6 × 0.6 = ±0.3136 and a detune of 0.7 × 0.3136 = 0.2195.
        // The + 1.0 keeps the last pair's weight above 0 and makes the division floating-point.
        const double w = std::clamp (1.0 - pair / (count / 2 + 1.0), 0.0, 1.0);
        const double p = (i % 2 == 1 ? 1.0 : -1.0) * std::pow (w, lerp (1.6, 0.8)) * lerp (0.6, 1.0);
        return {lerp (0.7, 1.15) * p, p, (1.0 - std::fabs (p)) * lerp (1.1, 0.8) + std::fabs (p) * lerp (0.8, 1.2)};
    }
    if (mode == 5)
    {
        // Two voices have no room for an octave on both sides, so only the upper one is shifted;
        // from three voices on, the first goes down and the last goes up.
        double semitones = 0.0;
        if (count == 2 && i == 1)
            semitones = 12.0;
        else if (count >= 3 && i == 0)
            semitones = -12.0;
        else if (count >= 3 && i == count - 1)
            semitones = 12.0;
        // Blend is the level of the octave voices alone. At 0 they are silent but keep their
        // interval ratio; at 0.5 two voices have raw levels 1 and 0.5, which normalise to 0.8944
        // and 0.4472.
        return {x * lerp (0.35, 0.7), x * lerp (0.35, 0.85), semitones == 0.0 ? 1.0 : blend, semitones};
    }
    // Fifth: root, fifth and octave in turn, alternately left and right.
    const double levels[] = {lerp (1.15, 0.8), lerp (0.85, 1.1), lerp (0.7, 0.95)};
    // Indexed with i % 3 together with the levels, so voice 3 of four is a root again. At blend 0
    // the raw levels 1.15, 0.85, 0.7 and 1.15 have a root sum of squares of 1.964, which gives
    // voice 0 a level of 0.5855.
    const double semitones[] = {0.0, 7.0, 12.0};
    return {x * lerp (0.25, 0.6), (i % 2 == 0 ? -lerp (0.6, 0.9) : lerp (0.6, 0.9)), levels[i % 3], semitones[i % 3]};
}

// Checks a computed layout against placed voices, finishing them as the second pass and the
// power normalisation describe: ratio from the mode's cents and the detune amount, constant-power
// gains from pan × spread, and one phase draw per voice from `phases` when randomisation is on.
void expectFinishedLayout (const UnisonLayoutEngine::Layout& layout, int count, const std::vector<Placed>& placed,
                           const UnisonCoreParams& p, std::mt19937& phases, const std::string& where)
{
    // Detune range in cents, indexed by mode. A voice with detuneNorm -1 in mode 0 at full detune
    // has a ratio of 2^(-40/1200), about 0.9772, before its interval is applied.
    const double cents[] = {40.0, 110.0, 70.0, 60.0, 180.0, 25.0, 30.0};
    // Two modes rescale the phase amount: mode 0 halves it, and mode 4 multiplies it by 1.5 with a
    // cap of 1, so 0.4 becomes 0.6 and 0.9 becomes 1.
    double phaseAmount = p.phaseRandom;
    if (p.mode == 0)
        phaseAmount = 0.5 * p.phaseRandom;
    else if (p.mode == 4)
        phaseAmount = std::min (1.0, 1.5 * p.phaseRandom);

    // Needs the whole set of voices before any single level can be checked. Negative raw levels
    // count as 0 here and again in the loop, so both uses must keep the same floor; at least one
    // level has to be positive, or the division below has no finite result.
    double sumOfSquares = 0.0;
    for (const Placed& v : placed)
        sumOfSquares += std::max (v.level, 0.0) * std::max (v.level, 0.0);

    // The tolerance is absolute for expected values up to 1 and relative above that, so phases of
    // several radians are not held to a tighter bound than a float can meet.
    const auto near = [] (float actual, double expected)
    { return std::abs (actual - expected) <= 1.0e-6 * std::max (1.0, std::abs (expected)); };
    for (int i = 0; i < count; ++i)
    {
        const Placed& v = placed[(size_t)i];
        const UnisonVoiceDSPState& r = layout[(size_t)i];
        const double interval = std::pow (2.0, v.semitones / 12.0);
        // Pan × spread is clamped to -1..1 and mapped to an angle of 0..π/2. Pan -1 at spread 0.8
        // gives 0.157 rad, so gainL is cos(0.157) = 0.9877, the value in the table.
        const double theta = (std::clamp (v.pan * p.spread, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
        // Draws only when the amount is above the threshold, so `phases` advances by either
        // `count` outputs or none. The caller relies on this when it compares generator states
        // after the call.
        const double phase = phaseAmount > 1.0e-6 ? unitDraw (phases) * 2.0 * std::numbers::pi * phaseAmount : 0.0;
        const double level = std::max (v.level, 0.0) / std::sqrt (sumOfSquares);
        const auto at = testing::Message() << where << ", voice " << i;

        EXPECT_PRED2 (near, r.detuneNorm, v.detuneNorm) << at;
        EXPECT_PRED2 (near, r.intervalRatio, interval) << at;
        EXPECT_PRED2 (near, r.pitchRatio, std::pow (2.0, v.detuneNorm * cents[p.mode] * p.detune / 1200.0) * interval)
            << at;
        EXPECT_PRED2 (near, r.gainL, std::cos (theta)) << at;
        EXPECT_PRED2 (near, r.gainR, std::sin (theta)) << at;
        EXPECT_PRED2 (near, r.level, level) << at;
        EXPECT_PRED2 (near, r.phaseOffset, phase) << at;
    }
}
} // namespace

// Worked values of the six deterministic modes at spread 0.8 and detune 1, with and without
// blend.
TEST (UnisonLayout, DeterministicModesMatchTheirCurves)
{
    // The two-voice rows show the outer positions alone, and the four-voice rows add the inner
    // ones, where the exponents and level curves take effect.
    const struct
    {
        int mode, count;
        float blend;
        std::vector<Expected> voices;
    } cases[] = {
        {0, 2, 0.0f, {{-1.0f, 0.9876883f, 0.7071068f, 1.0f}, {1.0f, 0.1564345f, 0.7071068f, 1.0f}}},
        {0, 2, 0.5f, {{-1.0f, 0.9876883f, 0.7071068f, 1.0f}, {1.0f, 0.1564345f, 0.7071068f, 1.0f}}},
        {0,
         4,
         0.0f,
         {{-1.0f, 0.9876883f, 0.4147251f, 1.0f},
          {-0.1724273f, 0.8386706f, 0.5727156f, 1.0f},
          {0.1724273f, 0.544639f, 0.5727156f, 1.0f},
          {1.0f, 0.1564345f, 0.4147251f, 1.0f}}},
        {0,
         4,
         0.5f,
         {{-1.0f, 0.9876883f, 0.5f, 1.0f},
          {-0.2603313f, 0.8386706f, 0.5f, 1.0f},
          {0.2603313f, 0.544639f, 0.5f, 1.0f},
          {1.0f, 0.1564345f, 0.5f, 1.0f}}},
        {1, 2, 0.0f, {{-0.9f, 0.9048271f, 0.7071068f, 1.0f}, {0.9f, 0.4257793f, 0.7071068f, 1.0f}}},
        {1, 2, 0.5f, {{-1.3f, 0.955793f, 0.7071068f, 1.0f}, {1.3f, 0.2940403f, 0.7071068f, 1.0f}}},
        {1,
         4,
         0.0f,
         {{-0.9f, 0.9048271f, 0.389922f, 1.0f},
          {-0.0644394f, 0.7836935f, 0.589882f, 1.0f},
          {0.0644394f, 0.6211478f, 0.589882f, 1.0f},
          {0.9f, 0.4257793f, 0.389922f, 1.0f}}},
        {1,
         4,
         0.5f,
         {{-1.3f, 0.955793f, 0.5f, 1.0f},
          {-0.2121745f, 0.8120835f, 0.5f, 1.0f},
          {0.2121745f, 0.5835412f, 0.5f, 1.0f},
          {1.3f, 0.2940403f, 0.5f, 1.0f}}},
        {2, 2, 0.0f, {{-1.0f, 0.7071068f, 0.7071068f, 1.0f}, {1.0f, 0.6831335f, 0.7071068f, 1.0f}}},
        {2, 2, 0.5f, {{-1.0f, 0.7071068f, 0.7071068f, 1.0f}, {1.0f, 0.6831335f, 0.7071068f, 1.0f}}},
        {2,
         4,
         0.0f,
         {{-1.0f, 0.7071068f, 1.056795e-05f, 1.0f},
          {-0.5f, 0.6831335f, 0.7071068f, 1.0f},
          {0.5f, 0.6584711f, 0.7071068f, 1.0f},
          {1.0f, 0.6332257f, 1.056795e-05f, 1.0f}}},
        {2,
         4,
         0.5f,
         {{-1.0f, 0.7071068f, 0.0438807f, 1.0f},
          {-0.5f, 0.6831335f, 0.7057439f, 1.0f},
          {0.5f, 0.6584711f, 0.7057439f, 1.0f},
          {1.0f, 0.6332257f, 0.0438807f, 1.0f}}},
        {3, 2, 0.0f, {{-0.42f, 0.9177546f, 0.7071068f, 1.0f}, {0.42f, 0.3971479f, 0.7071068f, 1.0f}}},
        {3, 2, 0.5f, {{-0.74f, 0.9602937f, 0.7071068f, 1.0f}, {0.74f, 0.2789911f, 0.7071068f, 1.0f}}},
        {3,
         4,
         0.0f,
         {{-0.42f, 0.9177546f, 0.4772207f, 1.0f},
          {0.42f, 0.3971479f, 0.4772207f, 1.0f},
          {-0.2195348f, 0.8318607f, 0.5217857f, 1.0f},
          {0.2195348f, 0.5549844f, 0.5217857f, 1.0f}}},
        {3,
         4,
         0.5f,
         {{-0.74f, 0.9602937f, 0.5039066f, 1.0f},
          {0.74f, 0.2789911f, 0.5039066f, 1.0f},
          {-0.4549066f, 0.888653f, 0.4960627f, 1.0f},
          {0.4549066f, 0.4585802f, 0.4960627f, 1.0f}}},
        {5, 2, 0.0f, {{-0.35f, 0.8443279f, 1.0f, 1.0f}, {0.35f, 0.5358268f, 0.0f, 2.0f}}},
        {5, 2, 0.5f, {{-0.525f, 0.9177546f, 0.8944272f, 1.0f}, {0.525f, 0.3971479f, 0.4472136f, 2.0f}}},
        {5,
         4,
         0.0f,
         {{-0.35f, 0.8443279f, 0.0f, 0.5f},
          {-0.1166667f, 0.7569951f, 0.7071068f, 1.0f},
          {0.1166667f, 0.6534206f, 0.7071068f, 1.0f},
          {0.35f, 0.5358268f, 0.0f, 2.0f}}},
        {5,
         4,
         0.5f,
         {{-0.525f, 0.9177546f, 0.3162278f, 0.5f},
          {-0.175f, 0.790155f, 0.6324555f, 1.0f},
          {0.175f, 0.6129071f, 0.6324555f, 1.0f},
          {0.525f, 0.3971479f, 0.3162278f, 2.0f}}},
        {6, 2, 0.0f, {{-0.25f, 0.9177546f, 0.8041761f, 1.0f}, {0.25f, 0.3971479f, 0.5943911f, 1.498307f}}},
        {6, 2, 0.5f, {{-0.425f, 0.9510565f, 0.7071068f, 1.0f}, {0.425f, 0.309017f, 0.7071068f, 1.498307f}}},
        {6,
         4,
         0.0f,
         {{-0.25f, 0.9177546f, 0.5855242f, 1.0f},
          {-0.08333333f, 0.3971479f, 0.4327788f, 1.498307f},
          {0.08333333f, 0.9177546f, 0.3564061f, 2.0f},
          {0.25f, 0.3971479f, 0.5855242f, 1.0f}}},
        {6,
         4,
         0.5f,
         {{-0.425f, 0.9510565f, 0.5187565f, 1.0f},
          {-0.1416667f, 0.309017f, 0.5187565f, 1.498307f},
          {0.1416667f, 0.9510565f, 0.4389478f, 2.0f},
          {0.425f, 0.309017f, 0.5187565f, 1.0f}}},
    };

    // Indexed by mode like the table in the helper, so the entry for mode 4 has to stay in place
    // although no case here uses it.
    const float spreadCents[] = {40.0f, 110.0f, 70.0f, 60.0f, 180.0f, 25.0f, 30.0f};
    for (const auto& c : cases)
    {
        UnisonLayoutEngine::Layout layout{};
        int count = 0;
        std::mt19937 generator (1);
        // Same seed as the generator passed in; equality after the call proves that nothing was
        // drawn.
        const std::mt19937 untouched (1);
        UnisonLayoutEngine::computeLayoutFixed (params (c.mode, c.count, c.blend), layout, count, generator);

        ASSERT_EQ (count, c.count);
        EXPECT_EQ (generator, untouched) << "no draws without phase randomisation";
        for (int i = 0; i < count; ++i)
        {
            const auto& r = layout[(size_t)i];
            const auto& e = c.voices[(size_t)i];
            const auto where = testing::Message() << "mode " << c.mode << ", count " << c.count << ", blend " << c.blend
                                                  << ", voice " << i;
            EXPECT_NEAR (r.detuneNorm, e.detuneNorm, 1.0e-6f) << where;
            EXPECT_NEAR (r.gainL, e.gainL, 1.0e-6f) << where;
            // Checks the gain that the table leaves out: both gains must lie on the unit circle.
            EXPECT_NEAR (r.gainL * r.gainL + r.gainR * r.gainR, 1.0f, 1.0e-6f) << where;
            EXPECT_NEAR (r.level, e.level, 1.0e-6f) << where;
            EXPECT_NEAR (r.intervalRatio, e.intervalRatio, 1.0e-6f) << where;
            // Rebuilt from the tabulated values, not from the computed ones. For the second of two
            // voices in mode 6 at blend 0 it is 2^(0.25 × 30 / 1200) × 1.498307, about 1.5048.
            EXPECT_NEAR (r.pitchRatio, std::exp2 (e.detuneNorm * spreadCents[c.mode] / 1200.0f) * e.intervalRatio,
                         1.0e-6f)
                << where;
            EXPECT_EQ (r.phaseOffset, 0.0f) << where;
        }
    }
}

// Sixteen voices in every mode that draws nothing but start phases, against the layout formulas:
// the diffused pans past the first four voices, all eight binaural pairs, the fifth's repeating
// root/fifth/octave, the hyper and classic curves at the inner positions.
TEST (UnisonLayout, SixteenVoicesFollowTheFormulasInEveryDeterministicMode)
{
    // Each mode runs twice: once at blend 0, full spread and detune without random phases, and
    // once with intermediate or mixed settings, so that a control that is ignored or applied twice
    // shows up.
    const struct
    {
        int mode;
        float blend, spread, detune, phaseRandom;
    } cases[] = {
        {0, 0.0f, 1.0f, 1.0f, 0.0f},   {0, 0.65f, 0.7f, 0.4f, 0.8f}, {1, 0.0f, 1.0f, 1.0f, 0.0f},
        {1, 1.0f, 0.9f, 0.6f, 0.3f},   {2, 0.0f, 1.0f, 1.0f, 0.0f},  {2, 0.4f, 0.75f, 0.5f, 1.0f},
        {3, 0.0f, 1.0f, 1.0f, 0.0f},   {3, 0.8f, 0.6f, 0.3f, 0.55f}, {5, 0.0f, 1.0f, 1.0f, 0.0f},
        {5, 0.35f, 0.85f, 0.7f, 0.2f}, {6, 0.0f, 1.0f, 1.0f, 0.0f},  {6, 0.9f, 0.5f, 0.9f, 0.65f},
    };

    for (const auto& c : cases)
    {
        UnisonCoreParams p = params (c.mode, 16, c.blend, c.spread, c.phaseRandom);
        p.detune = c.detune;
        UnisonLayoutEngine::Layout layout{};
        int count = 0;
        // Two generators with one seed: the layout code advances the first, and the helper
        // advances the second by the draws it expects.
        std::mt19937 generator (2024), phases (2024);
        UnisonLayoutEngine::computeLayoutFixed (p, layout, count, generator);

        ASSERT_EQ (count, 16);
        std::vector<Placed> placed;
        for (int i = 0; i < 16; ++i)
            placed.push_back (placeDeterministic (c.mode, i, 16, c.blend));
        const std::string where = "mode " + std::to_string (c.mode) + ", blend " + std::to_string (c.blend);
        expectFinishedLayout (layout, count, placed, p, phases, where);
        // Must come after the helper, which does the reference draws. The comparison covers the
        // whole generator state, so one draw too many fails even if the layout values agree.
        EXPECT_EQ (generator, phases) << where << ": one draw per voice with phase randomisation, none without";
    }
}

// Normalisation has to hold whatever the raw levels are, including mode 5 at blend 0, where the
// octave voices contribute nothing, and a single voice, whose level of 1 is the entire power.
TEST (UnisonLayout, EveryModeAndCountKeepsConstantPower)
{
    for (int mode = 0; mode <= 6; ++mode)
        for (int count : {1, 2, 4, 16})
            for (float blend : {0.0f, 0.3f, 1.0f})
            {
                UnisonLayoutEngine::Layout layout{};
                int n = 0;
                std::mt19937 generator (7);
                UnisonLayoutEngine::computeLayoutFixed (params (mode, count, blend, 1.0f, 0.5f), layout, n, generator);
                ASSERT_EQ (n, count);
                EXPECT_NEAR (power (layout, n), 1.0, 1.0e-6) << "mode " << mode << ", count " << count;
                for (int i = 0; i < n; ++i)
                {
                    EXPECT_GE (layout[(size_t)i].level, 0.0f);
                    // 1.7 is the outermost detune of mode 1 at blend 1; mode 4 is clamped earlier,
                    // at 1.5.
                    EXPECT_LE (std::abs (layout[(size_t)i].detuneNorm), 1.7f);
                }
            }
}

// Counts below 1 are raised to 1 and counts above 16 lowered to 16. Mode 4 with full blend and
// phase randomisation would draw for two or more voices, so the unchanged generator shows that a
// single voice bypasses the mode altogether.
TEST (UnisonLayout, SingleVoiceIsTheDefaultRecordWithoutDraws)
{
    for (int voices : {0, 1, -5})
    {
        UnisonLayoutEngine::Layout layout{};
        // Marker values: the first must be overwritten with the default level, the second must
        // survive.
        layout[0].level = 0.3f;
        layout[1].level = 0.3f;
        int count = 0;
        std::mt19937 generator (3);
        const std::mt19937 untouched (3);
        UnisonLayoutEngine::computeLayoutFixed (params (4, voices, 1.0f, 1.0f, 1.0f), layout, count, generator);

        EXPECT_EQ (count, 1);
        EXPECT_EQ (generator, untouched);
        const UnisonVoiceDSPState& r = layout[0];
        EXPECT_EQ (r.pitchRatio, 1.0f);
        // Compared exactly with the rounded constant 0.7071, which differs from the cos(π/4) that
        // the multi-voice path produces.
        EXPECT_EQ (r.gainL, 0.7071f);
        EXPECT_EQ (r.gainR, 0.7071f);
        EXPECT_EQ (r.phaseOffset, 0.0f);
        EXPECT_EQ (r.level, 1.0f);
        EXPECT_EQ (r.detuneNorm, 0.0f);
        EXPECT_EQ (r.intervalRatio, 1.0f);
        EXPECT_EQ (layout[1].level, 0.3f) << "records beyond the count are left alone";
    }

    UnisonLayoutEngine::Layout layout{};
    int count = 0;
    std::mt19937 generator (3);
    // Requests 40 voices, more than the 16 the result is limited to.
    UnisonLayoutEngine::computeLayoutFixed (params (0, 40), layout, count, generator);
    EXPECT_EQ (count, 16);
}

TEST (UnisonLayout, ChaosJittersAroundTheEvenSpread)
{
    // Blend 0: jitter of at most 0.15 in detune and 0.2 in pan, levels 1 - 0.2|x| normalised.
    UnisonLayoutEngine::Layout layout{};
    int count = 0;
    std::mt19937 generator (11);
    UnisonLayoutEngine::computeLayoutFixed (params (4, 5, 0.0f, 1.0f), layout, count, generator);

    const float x[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    // Sum of the squared raw levels: 2 × 0.64 + 2 × 0.81 + 1 = 3.9, so the outer voices end at 0.8
    // / √3.9, about 0.405.
    double levelPower = 0.0;
    for (float xi : x)
        levelPower += (1.0 - 0.2 * std::abs (xi)) * (1.0 - 0.2 * std::abs (xi));
    float detuneJitter = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const auto& r = layout[(size_t)i];
        EXPECT_LE (std::abs (r.detuneNorm - x[i]), 0.15f + 1.0e-6f);
        EXPECT_NEAR (r.level, (1.0 - 0.2 * std::abs (x[i])) / std::sqrt (levelPower), 1.0e-6);
        detuneJitter += std::abs (r.detuneNorm - x[i]);
    }
    // The bounds above would also hold for a layout without any jitter; this rules that out.
    EXPECT_GT (detuneJitter, 0.0f);

    // Same generator state, same layout; the stream moves on, so a second call differs.
    std::mt19937 a (99), b (99);
    UnisonLayoutEngine::Layout first{}, second{}, third{};
    UnisonLayoutEngine::computeLayoutFixed (params (4, 8, 0.6f, 1.0f, 0.4f), first, count, a);
    UnisonLayoutEngine::computeLayoutFixed (params (4, 8, 0.6f, 1.0f, 0.4f), second, count, b);
    // Uses b again without reseeding, so it continues after the draws made for `second`.
    UnisonLayoutEngine::computeLayoutFixed (params (4, 8, 0.6f, 1.0f, 0.4f), third, count, b);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (first[(size_t)i].detuneNorm, second[(size_t)i].detuneNorm);
        EXPECT_EQ (first[(size_t)i].phaseOffset, second[(size_t)i].phaseOffset);
    }
    EXPECT_NE (first[0].detuneNorm, third[0].detuneNorm);
}

// Chaos against a generator of its own: three draws per voice (detune, pan, level jitter), voice
// by voice, then one phase draw per voice, and nothing more. Blend 1 reaches the detune and pan
// clamps; phase randomisation 0.9 reaches the phase amount's cap of 1.
TEST (UnisonLayout, ChaosDrawsInTheFixedOrder)
{
    const struct
    {
        float blend, phaseRandom;
    } settings[] = {{0.0f, 0.0f}, {0.6f, 0.4f}, {1.0f, 0.9f}};

    // Starts at two voices because the even spacing divides by voices - 1.
    for (int voices : {2, 4, 16})
        for (const auto& setting : settings)
        {
            UnisonCoreParams p =
                params (UnisonCoreParams::kChaosMode, voices, setting.blend, 0.9f, setting.phaseRandom);
            p.detune = 0.8f;
            UnisonLayoutEngine::Layout layout{};
            int count = 0;
            std::mt19937 generator (777), reference (777);
            UnisonLayoutEngine::computeLayoutFixed (p, layout, count, generator);
            ASSERT_EQ (count, voices);

            const double b = setting.blend;
            std::vector<Placed> placed;
            for (int i = 0; i < voices; ++i)
            {
                const double x = -1.0 + 2.0 * i / (voices - 1);
                // Separate declarators are evaluated from left to right, which fixes which draw
                // serves detune, pan and level. All three are taken even at blend 0, where the
                // level draw has no effect on the result.
                const double r1 = unitDraw (reference), r2 = unitDraw (reference), r3 = unitDraw (reference);
                const double even = 1.0 - 0.2 * std::fabs (x);
                // At blend 1 the detune jitter reaches ±0.9, so a voice at x = 1 could land at 1.9
                // and is held at 1.5; pan is held at ±1. The level moves from the even curve at
                // blend 0 to 0.7 + 0.6 × r3 at blend 1.
                placed.push_back ({std::clamp (x + (2.0 * r1 - 1.0) * (0.15 + 0.75 * b), -1.5, 1.5),
                                   std::clamp (x + (2.0 * r2 - 1.0) * (0.2 + 0.8 * b), -1.0, 1.0),
                                   even + (0.7 + 0.6 * r3 - even) * b});
            }
            const std::string where = "count " + std::to_string (voices) + ", blend " + std::to_string (setting.blend);
            // By now the reference has made three draws per voice, so the helper's phase draws
            // follow them: 16 voices use 48 draws, or 64 with random phases.
            expectFinishedLayout (layout, count, placed, p, reference, where);
            EXPECT_EQ (generator, reference) << where;
        }

    // The member form draws the same stream from its own generator once reseeded.
    UnisonLayoutEngine engine;
    engine.reseed (777);
    std::vector<UnisonVoiceDSPState> member;
    UnisonLayoutEngine::Layout fixed{};
    int count = 0;
    std::mt19937 generator (777);
    const UnisonCoreParams p = params (UnisonCoreParams::kChaosMode, 16, 0.6f, 0.9f, 0.4f);
    engine.computeLayout (p, member);
    UnisonLayoutEngine::computeLayoutFixed (p, fixed, count, generator);
    ASSERT_EQ (member.size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        // Exact equality is intended: both forms must do the same arithmetic on the same draws.
        EXPECT_EQ (member[(size_t)i].detuneNorm, fixed[(size_t)i].detuneNorm);
        EXPECT_EQ (member[(size_t)i].gainL, fixed[(size_t)i].gainL);
        EXPECT_EQ (member[(size_t)i].phaseOffset, fixed[(size_t)i].phaseOffset);
    }
}

TEST (UnisonLayout, PhasesAndPans)
{
    // Phase randomisation draws once per voice, scaled per mode: Classic by half.
    for (int mode : {0, 2})
    {
        UnisonLayoutEngine::Layout layout{};
        int count = 0;
        std::mt19937 generator (5);
        UnisonLayoutEngine::computeLayoutFixed (params (mode, 16, 0.0f, 0.0f, 1.0f), layout, count, generator);
        // A draw below 1 keeps the phase under this limit, π for mode 0 and 2π for mode 2.
        const float limit = 2.0f * 3.14159265f * (mode == 0 ? 0.5f : 1.0f);
        float largest = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_GE (layout[(size_t)i].phaseOffset, 0.0f);
            EXPECT_LT (layout[(size_t)i].phaseOffset, limit);
            largest = std::max (largest, layout[(size_t)i].phaseOffset);
            // Spread 0 centres every voice.
            EXPECT_FLOAT_EQ (layout[(size_t)i].gainL, std::cos (3.14159265f / 4.0f));
            EXPECT_FLOAT_EQ (layout[(size_t)i].gainR, std::sin (3.14159265f / 4.0f));
        }
        // Shows that the range is really used; the fixed seed makes the outcome repeatable.
        EXPECT_GT (largest, limit * 0.5f);
    }

    // Classic at full spread puts the outer voices hard left and hard right.
    UnisonLayoutEngine::Layout layout{};
    int count = 0;
    std::mt19937 generator (5);
    UnisonLayoutEngine::computeLayoutFixed (params (0, 2, 0.0f, 1.0f), layout, count, generator);
    EXPECT_NEAR (layout[0].gainL, 1.0f, 1.0e-6f);
    EXPECT_NEAR (layout[0].gainR, 0.0f, 1.0e-6f);
    EXPECT_NEAR (layout[1].gainL, 0.0f, 1.0e-6f);
    EXPECT_NEAR (layout[1].gainR, 1.0f, 1.0e-6f);
}

// The vector starts longer than needed, so the call has to shrink it from nine records to three.
// Mode 5 makes the first and last voices recognisable by their octave ratios, which are set even
// though blend 0 silences both.
TEST (UnisonLayout, MemberFormSizesTheVector)
{
    UnisonLayoutEngine engine;
    std::vector<UnisonVoiceDSPState> layout (9);
    engine.computeLayout (params (5, 3), layout);
    ASSERT_EQ (layout.size(), 3u);
    EXPECT_EQ (layout[0].intervalRatio, 0.5f);
    EXPECT_EQ (layout[2].intervalRatio, 2.0f);
}
