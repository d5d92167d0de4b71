/*
 * Computes one waveform frame from three parameters and a morph position. Whatever is constant
 * over the frame is worked out first, into one table of events and one of harmonics. Each sample
 * then sums the events into a time shift F and a phase shift W, evaluates the saturated body at
 * the shifted position, and mixes in a plain layer that the events do not touch. Mean removal,
 * clearing of non-finite samples and peak limiting follow in that order. The constant tables are
 * read-only, so the parameters are the only state.
 */
#include "dsp/generators/PhaseScatter.h"

#include "core/Lowbias32.h"
#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/FramePeak.h"
#include "dsp/generators/IdParameterTable.h"
#include "dsp/generators/MutationWalk.h"

#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kHarmonics = PhaseScatter::kMaxHarmonics;
constexpr int kEvents = PhaseScatter::kMaxEvents;

constexpr IdParameter kParameters[PhaseScatter::kParameterCount] = {
    {"Scatter", 0.0f, 1.0f, 0.3f},
    {"Spread", 0.0f, 1.0f, 0.6f},
    {"Mix", 0.0f, 1.0f, 0.8f},
};

// Per-harmonic offsets in [-1, 1), hashed from fixed seeds.
struct HarmonicJitter
{
    // Harmonic k reads index k - 1, and index 0 goes unused because the body starts at harmonic 2.
    // The first array varies the level with scatter; the second varies it with spread and also
    // sets a fixed phase.
    float a[kHarmonics];
    float b[kHarmonics];
};

// Keeps 24 bits, which a float holds exactly, so the largest result is 16777215 / 16777216 and 1
// is never reached.
constexpr float hashedUnit (uint32_t x)
{
    return (float)(lowbias32 (x) & 0xFFFFFFu) / 16777216.0f;
}

// The two seed sequences start one apart and both advance by 5, so they share no seed. Changing a
// seed changes the sound of existing settings.
constexpr HarmonicJitter makeHarmonicJitter()
{
    HarmonicJitter jitter{};
    for (uint32_t i = 0; i < (uint32_t)kHarmonics; ++i)
    {
        jitter.a[i] = 2.0f * hashedUnit (0x50685363u + 5u * i) - 1.0f;
        jitter.b[i] = 2.0f * hashedUnit (0x50685364u + 5u * i) - 1.0f;
    }
    return jitter;
}

constexpr HarmonicJitter kHarmonicJitter = makeHarmonicJitter();

// Per-event constants.
constexpr float kEventCentre[kEvents] = {0.0264523663f, 0.240714043f, 0.259062141f,
                                         0.315807492f,  0.340607613f, 0.184439614f};
constexpr float kEventWidth[kEvents] = {0.0761225596f, 0.101877101f, 0.0759781823f,
                                        0.0921147913f, 0.0902240053f, 0.0981661677f};
constexpr float kEventSign[kEvents] = {1.0f, 1.0f, -1.0f, -1.0f, 1.0f, -1.0f};
constexpr float kEventPhase[kEvents] = {1.29487813f, 5.51436043f, 0.52845645f,
                                        4.95429277f, 2.75178409f, 5.15321589f};

float clamp01 (float x) noexcept
{
    return Bounded::clamp (x, 0.0f, 1.0f);
}

// Wraps a position into the cycle, also from below: -0.25 gives 0.75.
float fractionalPart (float x) noexcept
{
    return x - std::floor (x);
}

// Has height 1 at mu rather than unit area, so the factors in front of it are the actual peak
// changes.
float gaussian (float a, float mu, float sigma) noexcept
{
    const float z = (a - mu) / sigma;
    return std::exp (-0.5f * z * z);
}

// What one event contributes, fixed for the frame.
struct Event
{
    float offset;      // floor (x) - x of the event's moving centre x
    float width1, bendPhase, bendWeight;
    float width2, waveA, waveB;
    float sign, phase;
};

// What one harmonic of the body contributes, fixed for the frame.
struct Harmonic
{
    // shape sets how strongly F and W bend this harmonic, on top of the bend that all harmonics
    // share.
    float level, shape, phase;
};
} // namespace

PhaseScatter::PhaseScatter()
    : IdParameterRecipe (kParameters, kScatter)
{
}

// Spread 0 gives 14, 0.6 gives 34 (from 34.4) and 1 gives 48. The lower limit matters only for a
// spread below 0, which can be stored; the upper one keeps the count within the harmonic arrays.
int PhaseScatter::harmonicCount (float spread) noexcept
{
    return Bounded::roundHalfEven (34.0f * spread + 14.0f, 12, kHarmonics);
}

// Spread 0.6 gives 2.4, rounded to 2, plus 2: four events. The limit of 4 before the addition
// keeps the count within the six-entry tables.
int PhaseScatter::eventCount (float spread) noexcept
{
    return Bounded::roundHalfEven (4.0f * spread, 0, 4) + 2;
}

void PhaseScatter::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    buffer.clear();
    const int n = buffer.getNumSamples();
    // The buffer is already cleared, so returning here leaves silence; an empty frame would
    // otherwise divide by zero below.
    if (n <= 0 || buffer.getNumChannels() < 1)
        return;

    const float scatter = value (kScatter);
    const float spread = value (kSpread);
    const float mix = value (kMix);
    const int M = harmonicCount (spread);
    const int E = eventCount (spread);
    const float wOut = 0.4f + 0.1f * spread + 0.04f * scatter;
    const float wHarm = 0.16f + 0.24f * spread + 0.08f * scatter;
    const float drive = 1.35f + 3.9f * scatter + 1.3f * spread;
    const float sA = 0.35f * std::sin (0.22f * kPi * morph);
    const float sB = 0.06f * std::sin (0.34f * kPi * morph);
    // Centres on a scale where the fundamental is 0 and the top harmonic 1: mu1 places a shallow
    // dip in the levels, mu2 and mu3 two raised bands.
    const float mu1 = 0.12f + 0.08f * spread;
    const float sigma1 = 0.08f - 0.02f * spread;
    const float mu2 = 0.68f + 0.14f * spread;
    const float sigma2 = std::max (0.11f - 0.03f * spread, 0.05f);
    const float mu3 = 0.28f + 0.18f * spread;
    const float sigma3 = std::max (0.16f - 0.04f * spread, 0.07f);
    // Spread flattens the spectrum: harmonic 8 is scaled by about 0.044 at spread 0 and 0.22 at
    // spread 1.
    const float P = 1.5f - 0.78f * spread;
    const float P2 = 1.55f - 0.85f * spread;
    const float X = 0.12f * spread;
    const float Y = 0.18f * scatter;
    const float wOdd = 1.08f + 0.14f * scatter;
    const float wEven = 0.9f + 0.1f * spread;

    Event events[kEvents]{};
    for (int e = 0; e < E; ++e)
    {
        auto& event = events[e];
        const auto ef = (float)e;
        const float x =
            kEventCentre[e] + 0.055f * spread * std::sin (kTwoPi * 0.09f * (ef + 1.0f) * morph + kEventPhase[e]);
        // Holds the centre as a negative fraction. For x = -0.02 it is -0.98; at c = 0 the wrap in
        // the sample loop turns that into 0.02, the true distance.
        event.offset = std::floor (x) - x;
        // The floor keeps the divisor positive in the sample loop; for a spread of 0 or more the
        // table widths stay above it.
        event.width1 = std::max (kEventWidth[e] * (0.46f + 0.6f * spread), 0.025f);
        event.bendPhase = kTwoPi * (0.19f + 0.04f * ef) * morph + kEventPhase[e];
        const float K = std::sin (kTwoPi * (0.15f + 0.03f * ef) * morph + kEventPhase[e]);
        event.bendWeight = (0.82f + 0.34f * K) * (0.05f + 0.24f * scatter) * kEventSign[e];
        event.width2 = std::max (kEventWidth[e] * (0.38f + 0.5f * spread), 0.02f);
        event.waveA = kTwoPi * (0.27f + 0.05f * ef) * morph;
        event.waveB = kTwoPi * (0.18f + 0.03f * ef) * morph;
        event.sign = kEventSign[e];
        event.phase = kEventPhase[e];
    }
    const float waveRateA = kTwoPi * (3.2f + 3.8f * spread);
    const float waveRateB = kTwoPi * (6.0f + 2.0f * spread);

    Harmonic harmonics[kHarmonics]{};
    // The fundamental is left out because the body adds it separately as ac.
    for (int k = 2; k <= M; ++k)
    {
        auto& harmonic = harmonics[k - 1];
        const float a = (float)(k - 1) / (float)(M - 1);
        const float amp = (1.0f - 0.22f * gaussian (a, mu1, sigma1)) *
                          (1.0f + 0.7f * gaussian (a, mu2, sigma2) + 0.55f * gaussian (a, mu3, sigma3)) /
                          std::pow ((float)k, P) * (k % 2 != 0 ? wOdd : wEven);
        // Holds the lowest harmonics back from bending: factor 0.55 for harmonic 2, 0.75 for 3 and
        // 4, 0.92 for 5 to 8.
        const float q = k == 2 ? 0.55f : (k <= 4 ? 0.75f : (k <= 8 ? 0.92f : 1.0f));
        const float s = clamp01 (std::pow (a, P2) * q);
        const float v = Bounded::clamp (0.4f + 0.9f * s + Y * kHarmonicJitter.a[k - 1] + X * kHarmonicJitter.b[k - 1],
                                        0.18f, 1.55f);
        harmonic.level = amp * v;
        harmonic.shape = s;
        harmonic.phase = 0.14f * kHarmonicJitter.b[k - 1];
    }

    // Dividing the body by this makes a tanh input of exactly drive come out as 1, so more drive
    // changes the shape more than the level.
    const float saturation = std::tanh (drive);
    const float rampLevel = 0.18f + 0.22f * spread;
    const float anRate = kTwoPi * (2.1f + 0.7f * spread);
    const float arRate = kTwoPi * (6.0f + 5.0f * spread);

    float* out = buffer.getWritePointer (0);
    for (int i = 0; i < n; ++i)
    {
        const float c = (float)i / (float)n;

        float sum1 = 0.0f;
        float sum2 = 0.0f;
        for (int e = 0; e < E; ++e)
        {
            const auto& event = events[e];
            float d = event.offset + c;
            // Takes the shortest way round the cycle, giving -0.5 up to 0.5, so an event near one
            // end also acts at the other.
            d -= std::floor (d + 0.5f);

            const float z1 = d / event.width1;
            const float g1 = std::exp (-(z1 * z1));
            const float J = std::sin (1.25f * kPi * z1 + event.bendPhase);
            sum1 += event.bendWeight * g1 * (0.78f * J + 0.34f * z1);

            const float z2 = d / event.width2;
            const float g2 = std::exp (-(z2 * z2));
            const float Mv = std::sin (event.waveA + waveRateA * c + event.phase);
            const float Nv = std::sin (event.waveB + waveRateB * c - event.phase);
            // The first term follows the second derivative of a Gaussian, changing sign at |z2|
            // near 0.71; the second is odd around the centre.
            sum2 += ((1.0f - 2.0f * z2 * z2) * g2 * 0.85f * Mv + z2 * g2 * 0.32f * Nv) * event.sign;
        }

        // Fades F and W out towards both ends of the frame, where the event waves need not
        // complete a whole cycle. The lower limit keeps rounding from giving pow a negative base.
        const float env = std::max (std::sin (kPi * c), 0.0f);
        const float F = Bounded::clamp (std::pow (env, 1.35f) * sum1, -0.33f, 0.33f);
        const float W = std::pow (env, 1.15f) * sum2;
        const float c2 = fractionalPart (c + F);
        const float h = fractionalPart (c + 0.018f * std::sin (kTwoPi * c + sA));

        float harm = 0.0f;
        for (int k = 2; k <= M; ++k)
        {
            const auto& harmonic = harmonics[k - 1];
            // F counts twice here, once inside c2 and once scaled by shape: with shape 1 and F =
            // 0.1 the harmonic moves by 0.158 of a cycle.
            harm += harmonic.level * std::sin (harmonic.phase + kTwoPi * (float)k * (c2 + 0.58f * harmonic.shape * F) +
                                               0.32f * harmonic.shape * W);
        }

        const float ap = kTwoPi * c2;
        const float sp = std::sin (ap);
        const float cp = std::cos (ap);
        const float an = std::sin (anRate * c2 + 0.75f * W);
        const float ao = std::sin (0.24f * W + 4.0f * kPi * c2 + 0.4f * F);
        const float ar = std::sin (arRate * c2 + 1.65f * W);
        const float ac = std::sin (ap + 0.62f * scatter * an);
        const float a1 = std::sin (10.0f * kPi * c2 + 0.18f * W);
        const float a3 = std::sin (6.0f * kPi * c2 + 0.28f * sp);
        const float jv = std::sin (14.0f * kPi * c2 + 0.15f * F);
        // The plain layer uses h, which depends on position and morph alone, so scatter and spread
        // do not alter it.
        const float am = std::sin (4.0f * kPi * h + 0.12f);
        const float ab = std::sin (kTwoPi * h);
        const float z6 = std::sin (6.0f * kPi * h + sB);
        const float a4 = std::sin (10.0f * kPi * h + 0.1f);
        const float a2 = std::sin (8.0f * kPi * h);

        // The ramp jumps from 1 to -1 where c2 wraps; the cosine factor scales it to 0.45 there,
        // which makes the jump smaller.
        const float body =
            std::tanh (drive * (0.88f * ac + 0.44f * ao + 0.26f * a3 + 0.18f * a1 + 0.12f * jv +
                                (0.18f + 0.26f * scatter) * ar + (2.0f * c2 - 1.0f) * rampLevel * (1.0f - 0.55f * cp) +
                                (0.22f + 0.34f * scatter) * W + wHarm * harm));

        out[i] = mix * wOut * (0.06f * std::sin (4.0f * kPi * c2 + 0.1f) + 0.84f * body / saturation + 0.1f * sp) +
                 (1.0f - mix) * 0.54f * (0.82f * ab + 0.24f * am + 0.15f * z6 + 0.09f * a4 - 0.05f * a2);
    }

    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += out[i];
    const float mean = sum / (float)n;
    // If the sum is NaN this test is false, so the finite samples stay as they are and only the
    // bad ones are zeroed next.
    if (std::abs (mean) > 0.000001f)
        for (int i = 0; i < n; ++i)
            out[i] -= mean;

    for (int i = 0; i < n; ++i)
        if (!std::isfinite (out[i]))
            out[i] = 0.0f;

    // Measured last, because removing the mean moves the peak. Quieter frames are not raised; a
    // peak of 1.2 needs a gain of 0.8.
    const float peak = FramePeak::of (out, n);
    if (peak > 0.96f)
        FramePeak::scale (out, n, FramePeak::gainTo (0.96f, peak));
}

juce::String PhaseScatter::getRecipeName() const
{
    return "Phase Scatter";
}

// One walk serves all three parameters, with the widest step for scatter and the narrowest for
// mix.
void PhaseScatter::mutate (float amount)
{
    MutationWalk walk (amount);
    walk.step (value (kScatter), 0.18f);
    walk.step (value (kSpread), 0.14f);
    walk.step (value (kMix), 0.12f);
}

std::unique_ptr<IGenerator> createPhaseScatter()
{
    return std::make_unique<PhaseScatter>();
}
} // namespace ORLUNE::Generators
