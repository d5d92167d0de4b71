/*
 * Turns a setting into a distribution of spectral mass over the bands for each of the 64 frames,
 * in stages that hand over through the workspace. Control fields are built and diffused, then bent
 * in place by the world imprint. Keyframe envelopes sample fields 0, 1, 3 and 4 at eight frames,
 * and the transport stage fills the frames between neighbouring keyframes. The stages have to run
 * in that order, and the imprint once per build, because a second run would compound its factors.
 */
#include "dsp/generators/AionFields.h"

#include "dsp/generators/AionMath.h"

#include <algorithm>

namespace ORLUNE::Generators::Aion
{
namespace
{
// Smallest value a band may hold. It also bounds the divisors below, so an all-zero row gives a
// flat row at the floor instead of a division by zero. Flooring after the division can lift a
// row's sum above 1 by at most 256 x 1e-8, about 2.6e-6.
constexpr float kFloor = 1.0e-8f;

// Band 0 maps to 0 and band 255 to exactly 1, so the upper end of a curve over x is reached.
float bandPosition (int b) noexcept
{
    return (float)b / 255.0f;
}

// A row divided by its sum (floored at 1e-8), then every value floored at 1e-8.
void normaliseDistribution (float* row) noexcept
{
    double sum = 0.0;
    for (int b = 0; b < kBands; ++b)
        sum += (double)row[b];
    const auto scale = (float)(1.0 / std::max (sum, (double)kFloor));
    for (int b = 0; b < kBands; ++b)
        row[b] = std::max (row[b] * scale, kFloor);
}

// Multiplier for band b of keyframe k. The caller normalises the row afterwards, so a gain common
// to all bands cancels and what counts is the shape across them. A world outside 0 to 7 takes the
// default branch.
float worldShapingFactor (const Setting& s, int k, int b) noexcept
{
    const Genome& g = s.genome;
    const float x = bandPosition (b);
    const float t = (float)k / 7.0f;
    switch (s.world)
    {
    case 0:
    {
        const float q = clamp01 (0.5f + 0.5f * sin2pi (10.0f * x + 0.23f * t));
        return (1.0f - 0.38f * ss ((x - 0.42f) / 0.58f)) * (0.72f + 0.34f * q * q);
    }
    case 1:
    {
        // The ninth power leaves narrow ridges: halfway up, 0.5 becomes about 0.002, so between
        // ridges the second factor sits near 0.32. Each keyframe has its own phase from
        // partialRatios.
        const float P =
            std::pow (clamp01 (0.5f + 0.5f * std::cos (54.0f * x + 5.0f * t + g.partialRatios[(size_t)k])), 9.0f);
        return (0.72f + 0.55f * ss ((x - 0.22f) / 0.78f)) * (0.32f + 0.98f * P);
    }
    case 2:
    {
        // Bands 0 to 45 (45 / 255 = 0.176) get a flat lift that is the same in every keyframe; the
        // ripple starts at band 46.
        if (x < 0.18f)
            return 1.42f;
        const float q = clamp01 (0.5f + 0.5f * std::sin (72.0f * x + 3.0f * t));
        return (0.82f + 0.45f * q * q) * (0.7f + 0.5f * ss ((x - 0.23f) / 0.52f));
    }
    case 3:
        return (0.92f + 0.24f * ss ((x - 0.12f) / 0.38f)) *
               (0.72f + 0.56f * (0.5f + 0.5f * std::sin ((4.0f * g.shapes[1] + 10.0f) * x + kTwoPi * g.shapes[0] * t)));
    case 4:
    {
        // The centre drifts with the keyframe, from about 0.5 at k = 0 to about 0.57 at k = 7, and
        // the second, lower hump follows 0.18 above it.
        const float c = 0.4f + 0.17f * sin2pi (0.18f * t + 0.1f);
        const float g1 = std::exp (-square ((x - c) / 0.12f));
        const float g2 = std::exp (-square ((x - c - 0.18f) / 0.16f));
        return 0.58f + 0.78f * g1 + 0.52f * g2;
    }
    case 5:
    {
        // Holds time in steps so that neighbouring keyframes share a pattern. With shapes[2] = 4
        // the eight keyframes give 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75 and 1. The lower bound on the
        // divisor covers a shape value of 0.
        const float step = std::floor (t * g.shapes[2]) / std::max (g.shapes[2], 1.0f);
        const float P = std::pow (clamp01 (0.5f + 0.5f * std::cos (80.0f * x + 9.0f * step)), 4.0f);
        const float q = clamp01 (0.5f + 0.5f * std::sin (39.0f * x + 5.0f * step));
        return (0.4f + 0.96f * P) * (1.0f - 0.38f * q * q * ss ((x - 0.18f) / 0.7f));
    }
    case 6:
        return 0.74f + 0.92f * std::exp (-square ((x - (g.shapes[3] + g.shapes[4] * sin2pi (0.31f * t))) / 0.08f)) +
               0.16f * std::exp (-square ((x - 0.16f) / 0.1f));
    case 7:
    {
        const float P =
            std::pow (clamp01 (0.5f + 0.5f * std::sin (0.7f * std::sqrt ((float)b + 1.0f) + 1.8f * t)), 3.0f);
        // A gain above 0.74 opens a group of 13 bands. There are more groups than gains, so bands
        // 208 to 255 wrap round and reuse gains 0 to 3.
        const float f = g.bandGains[(size_t)((b / 13) % 16)] > 0.74f ? 1.0f : 0.0f;
        return 0.28f + 0.95f * f * P + 0.22f * std::exp (-square ((x - 0.2f) / 0.16f));
    }
    default:
    {
        const float gate = std::exp (-square ((x - (0.45f + 0.18f * sin2pi (t))) / 0.12f));
        const float R0 = ss ((t - 0.58f) / 0.32f);
        const float R1 = ss ((t - 0.24f) / 0.3f) * (1.0f - ss ((t - 0.58f) / 0.3f));
        // Weight left over by the other two phases: 1 while R0 and R1 are both 0, and 0 as soon as
        // either reaches 1. The constant 0.62 below stays under all three.
        const float M = (1.0f - R0) * (1.0f - R1);
        return M * (1.18f - 0.45f * ss ((x - 0.45f) / 0.55f)) + 0.62f + (0.58f + 1.02f * gate) * R0 +
               (0.76f + 0.62f * std::sin (18.0f * x + 5.0f * t)) * R1;
    }
    }
}

// Cumulative sums of a distribution whose values are floored at 1e-8 and divided by their
// floored total.
void cumulativeOf (const float* row, float* cumulative) noexcept
{
    double total = 0.0;
    for (int b = 0; b < kBands; ++b)
        total += (double)std::max (row[b], kFloor);
    const double scale = 1.0 / std::max (total, (double)kFloor);
    double running = 0.0;
    for (int b = 0; b < kBands; ++b)
    {
        // Summed in double, because adding a floor-sized share to a float near 1 would be lost
        // before the last bands.
        running += (double)std::max (row[b], kFloor) * scale;
        cumulative[b] = (float)running;
    }
}

// Inverse lookup: the band that holds rank q of the mass. The comparison is strict, so with sums
// 0.2, 0.5, 1.0 a q of 0.5 gives index 2, not 1. The last band is the answer when rounding keeps
// every sum at or below q.
int firstBandAbove (const float* cumulative, float q) noexcept
{
    for (int b = 0; b < kBands; ++b)
        if (cumulative[b] > q)
            return b;
    return kBands - 1;
}

// A Gaussian spread in bands: how far to write on each side, and the divisor of the squared
// distance, which is twice sigma squared.
struct Kernel
{
    int halfWidth;
    float variance;
};

Kernel kernelOf (float sigma) noexcept
{
    // Cut at three sigma within 2 to 10 bands. Sigma 0.65 gives a half width of 2 and a divisor of
    // 0.845; sigma 3.4 would need 11 bands and is held at 10. The 0.01 bound keeps the divisor
    // above zero.
    return {std::clamp ((int)std::ceil (3.0f * sigma), 2, 10), std::max (2.0f * sigma * sigma, 0.01f)};
}

// Adds to the row, so the caller has to clear it first. The weights do not sum to 1 and are cut
// off at the edges, hence the caller also normalises the row afterwards.
void deposit (float* row, float mass, float centre, Kernel kernel) noexcept
{
    // Only the write window is clamped to the bands. The distance is still measured from the true
    // centre, so a centre far outside leaves almost nothing at the edge.
    const int C = (int)std::clamp (std::round (centre), 0.0f, 255.0f);
    for (int n = std::max (C - kernel.halfWidth, 0); n <= std::min (C + kernel.halfWidth, kBands - 1); ++n)
        row[n] += mass * std::exp (-square ((float)n - centre) / kernel.variance);
}
} // namespace

void diffuseField (const Workspace::FieldGrid& raw, Workspace::FieldGrid& diffused, float zCoherence) noexcept
{
    const float amount = 0.72f * clamp01 (zCoherence) + 0.25f;
    // Neighbours beyond an edge repeat the nearest edge cell, so the weights hold everywhere.
    const auto at = [&raw] (int j, int b)
    { return raw[(size_t)(std::clamp (j, 0, kFrames - 1) * kBands + std::clamp (b, 0, kBands - 1))]; };
    for (int j = 0; j < kFrames; ++j)
        for (int b = 0; b < kBands; ++b)
        {
            const float c = at (j, b);
            // The weights add up to 5 + 1.44 + 1.1 + 0.48 = 8.02, so a constant field passes
            // unchanged. A lone 1 among zeros blurs to 0.623 and, at full coherence (amount 0.97),
            // ends at about 0.635.
            const float blur = (5.0f * c + 0.72f * (at (j - 1, b) + at (j + 1, b)) +
                                0.55f * (at (j, b - 1) + at (j, b + 1)) + 0.24f * (at (j, b - 2) + at (j, b + 2))) /
                               8.02f;
            diffused[(size_t)(j * kBands + b)] = clamp01 (c + (blur - c) * amount);
        }
}

// Each cell mixes three travelling sines with three noises into N; the five fields are differently
// weighted views of N and its parts, which keeps them related.
void buildControlFields (const Setting& s, Workspace& w) noexcept
{
    const Genome& g = s.genome;
    const WorldProfile& profile = s.profile;
    const float p1 = s[kLatentComplexity], p2 = s[kMorphogenesis], p5 = s[kSpectralFertility];
    const float p6 = s[kTransportTension], p9 = s[kBodyResonance], p11 = s[kChaosTemperature];
    const float bodyCentre = 0.13f + 0.32f * profile.bodyBias + 0.15f * g.centreShift;
    const float bodyWidth = 0.13f + 0.2f * p9;

    for (int j = 0; j < kFrames; ++j)
    {
        const float t = (float)j / 63.0f;
        for (int b = 0; b < kBands; ++b)
        {
            const float x = bandPosition (b);
            // The power below 1 stretches the low end, so the ripples are denser in low bands than
            // in high ones.
            const float xp = std::pow (x, 0.72f);
            const float T1 =
                sin2pi (xp * (2.2f * p1 + 1.1f) + t * (0.7f * p6 + 1.8f * p2 + 0.75f) * (0.45f * g.levelSway + 0.35f) +
                        0.17f * g.g1[3]);
            const float T2 =
                sin2pi (t * (profile.driftRate + 1.2f) - xp * (profile.rippleDensity + 1.7f) + 0.23f * g.g1[4]);
            const float T3 =
                sin2pi (std::sqrt (x) * (1.8f * p5 + 2.4f) + t * t * (1.15f * p2 + 0.45f) + 0.31f * g.g1[5]);
            // A different constant is mixed into the seed for each noise, so that the three do not
            // repeat one pattern at different scales.
            const float V1 = valueNoise (x * (10.0f * p1 + 4.0f), t * (7.0f * p2 + 2.0f), g.seed ^ 0x653b5185u);
            const float V2 = valueNoise (x * (22.0f * p1 + 12.0f), t * (10.0f * p2 + 5.0f), g.seed ^ 0x353289ddu);
            const float V3 = valueNoise (7.0f * x + 1.3f * t, 2.0f * x + 8.0f * t, g.seed ^ 0x4250d8e0u);
            // The sine weights add up to 1. Chaos Temperature scales just the third noise; the
            // first two remain when it is 0.
            const float N = 0.43f * T1 + 0.32f * T2 + 0.25f * T3 + 0.22f * V1 + 0.08f * V2 + 0.12f * p11 * V3;
            const float Bb = p9 * profile.bodyBias * std::exp (-square ((x - bodyCentre) / bodyWidth));
            const float P = std::pow (x, 0.65f);

            const auto cell = (size_t)(j * kBands + b);
            w.rawFields[0][cell] = clamp01 (0.5f + 0.38f * N);
            w.rawFields[1][cell] = clamp01 (0.34f + 0.44f * (0.35f * V1 + 0.65f * N) + 0.2f * p5 * P);
            w.rawFields[2][cell] = clamp01 (0.5f + 0.4f * (0.45f * V2 + T2) + 0.15f * profile.phaseBias * P -
                                            0.22f * (1.0f - ss (x / 0.18f)));
            w.rawFields[3][cell] = clamp01 (Bb + 0.18f + 0.15f * (0.5f + 0.5f * T3));
            w.rawFields[4][cell] = clamp01 (0.25f + 0.52f * p5 * (0.5f + 0.5f * N) + 0.18f * p2 * P);
        }
    }

    // Diffusion looks one frame ahead as well as back, so it has to wait until the raw grids are
    // complete.
    for (int f = 0; f < kFieldCount; ++f)
        diffuseField (w.rawFields[(size_t)f], w.fields[(size_t)f], s.values[kZCoherence]);
}

// Works cell by cell without looking at neighbours, so the loop order is free, but it overwrites
// the diffused fields.
void applyWorldImprint (const Setting& s, Workspace& w) noexcept
{
    const Genome& g = s.genome;
    const auto& strength = s.imprint.strength;
    const float p2 = s[kMorphogenesis], p15 = s[kEdgeIntensity];

    for (int j = 0; j < kFrames; ++j)
    {
        const float t = (float)j / 63.0f;
        // Late and middle time ramps, used by the default world alone.
        const float r1 = ss ((t - 0.58f) / 0.42f);
        const float r2 = ss ((t - 0.2f) / 0.52f);
        for (int b = 0; b < kBands; ++b)
        {
            const float x = bandPosition (b);
            const float xp = std::pow (x, 0.72f);
            const float o = g.bandOffsets[(size_t)(b / 16)];
            const float sa = clamp01 ((x - 0.04f) / 0.16f);
            const float sb = ss ((x - 0.22f) / 0.64f);
            // Neutral values, so a world sets only what it changes. The digits do not all match
            // the fields: m0 scales field 1 and m1 field 4, while a0, a2 and a3 are added to
            // fields 0, 2 and 3.
            float m0 = 1.0f, m1 = 1.0f, a0 = 0.0f, a2 = 0.0f, a3 = 0.0f;
            switch (s.world)
            {
            case 0:
            {
                const float q = 0.5f + 0.5f * sin2pi (x * (5.0f + o) + 0.28f * t);
                m0 = 1.0f + 0.2f * strength[0] * q * (1.0f - sb);
                m1 = 1.0f + 0.16f * strength[0] * q;
                a2 = 0.05f * sb * q;
                break;
            }
            case 1:
            {
                // A comb of 37 teeth across the bands. The offset o is constant within 16 bands,
                // so the teeth shift in phase from group to group.
                const float P = std::pow (clamp01 (0.5f + 0.5f * std::cos (kTwoPi * (37.0f * x + 3.0f * o))), 5.0f);
                m0 = 0.52f + 0.18f * (1.0f - sb) + sb * (1.85f * P + 0.2f) * strength[1];
                m1 = 0.66f + 0.62f * P;
                a2 = 0.18f * P * sb;
                break;
            }
            case 2:
            {
                const float v = ss ((x - 0.22f) / 0.6f);
                const float q = (0.5f + 0.5f * sin2pi (18.0f * x + 1.7f * t + o)) * v;
                m0 = 1.0f + 0.36f * strength[2] * q;
                m1 = 1.0f + 0.36f * q;
                a2 = 0.3f * q * p15;
                a3 = -0.04f * sb;
                break;
            }
            case 3:
            {
                const float sw = sin2pi (g.shapes[1] * xp + g.shapes[0] * t);
                const float gate = std::exp (-square ((x - (0.42f + 0.24f * sin2pi (0.37f * t))) / 0.26f));
                m0 = 1.0f + 0.24f * strength[3] * gate * sw;
                m1 = 1.0f + 0.18f * strength[3] * gate;
                a0 = 0.1f * gate * (0.5f + 0.5f * sw);
                break;
            }
            case 4:
            {
                const float c = 0.2f + 0.36f * (0.5f + 0.5f * sin2pi (0.23f * t + o));
                const float gate = std::exp (-square ((x - c) / 0.12f));
                // Away from the moving bump field 1 keeps 72 % of its value, while fields 2 and 3
                // get nothing added, so the bump stands out by contrast.
                m0 = 0.72f + 0.58f * strength[4] * gate;
                a3 = 0.48f * strength[4] * gate;
                a2 = 0.16f * gate;
                break;
            }
            case 5:
            {
                const float T = std::floor (t * g.shapes[2]) / std::max (g.shapes[2], 1.0f) * g.shapes[2];
                const float v = ss ((0.5f + 0.5f * sin2pi (12.0f * x + T) - 0.18f) / 0.68f);
                const float q = 0.38f * v + 0.3f * (0.5f + 0.5f * std::cos (kTwoPi * x * (8.0f * o + 18.0f)));
                m0 = 0.62f + strength[5] * q;
                m1 = 0.58f + 0.76f * v;
                a2 = 0.18f * v * sb;
                break;
            }
            case 6:
            {
                // Follows the same moving centre as the ridge in worldShapingFactor, displaced
                // slightly per band group; change both together to keep them aligned.
                const float gate =
                    std::exp (-square ((x - (g.shapes[3] + g.shapes[4] * sin2pi (0.31f * t + 0.12f * o))) / 0.1f));
                m0 = 0.78f + 0.54f * strength[6] * gate;
                m1 = 0.74f + 0.34f * gate;
                a3 = 0.16f * gate;
                a2 = 0.05f * gate;
                break;
            }
            case 7:
            {
                // Groups are 16 bands here and the threshold falls with shapes[5]: at 1 it is
                // 0.56, so a gain of 0.6 opens this gate but not the one in worldShapingFactor.
                const float f = g.bandGains[(size_t)(b / 16)] > 0.74f - 0.18f * g.shapes[5] ? 1.0f : 0.0f;
                const float P =
                    std::pow (clamp01 (0.5f + 0.5f * sin2pi (9.0f * std::sqrt (x + 0.01f) + 0.21f * t + o)), 3.0f);
                const float q = 0.18f * P + 0.66f * f * sb;
                m0 = 0.38f + strength[7] * q;
                m1 = 0.44f + 0.42f * f;
                a3 = 0.2f * P;
                break;
            }
            default:
            {
                const float f1 = (0.5f + 0.5f * sin2pi (5.5f * xp + 0.25f * t)) * (1.0f - r2);
                const float f2 = sin2pi (g.shapes[1] * xp + g.shapes[0] * t) * (1.0f - r1) * r2;
                const float gate = std::exp (-square ((x - (g.shapes[3] + 0.1f * sin2pi (0.35f * t))) / 0.12f));
                m0 = 1.0f + 0.15f * f1 + 0.22f * f2 + 0.24f * gate * r1;
                m1 = 1.0f + 0.16f * r2;
                a2 = 0.08f * sb * r2;
                a3 = 0.08f * r2;
                break;
            }
            }
            const auto cell = (size_t)(j * kBands + b);
            // Each result is clamped again, so the fields stay within 0 to 1 whatever factor a
            // world applies.
            w.fields[1][cell] = clamp01 (w.fields[1][cell] * m0);
            w.fields[4][cell] = clamp01 (w.fields[4][cell] * m1);
            // With Morphogenesis at 0, 35 % of the world's addition still remains.
            w.fields[2][cell] = clamp01 (w.fields[2][cell] + a2 * (0.35f + 0.65f * p2));
            w.fields[3][cell] = clamp01 (w.fields[3][cell] + a3);
            w.fields[0][cell] = clamp01 (w.fields[0][cell] + a0 - 0.03f * (1.0f - ss (sa)) * strength[7]);
        }
    }
}

void buildKeyframeEnvelopes (const Setting& s, Workspace& w) noexcept
{
    const Genome& g = s.genome;
    const WorldProfile& profile = s.profile;
    const float p1 = s[kLatentComplexity], p3 = s[kHarmonicGravity], p4 = s[kInharmonicPressure];
    const float p5 = s[kSpectralFertility], p9 = s[kBodyResonance], p10 = s[kStochasticMatter];
    const float p13 = s[kBrightness], p15 = s[kEdgeIntensity];

    // The added 0.035 here and 0.11 in the next weight keep two parts sounding when their
    // parameters are 0. The other three weights can reach 0, so without these a row could consist
    // of floor values alone.
    const float wi = (p4 * profile.inharmonicBias + 0.035f) * (s.world == 1 ? 1.18f : (s.world == 4 ? 1.08f : 1.0f));
    const float wh = p3 * profile.harmonicBias + 0.11f;
    const float wb = p9 * profile.bodyBias * (s.world == 4 ? 1.16f : (s.world == 7 ? 1.1f : 1.0f));
    const float wn = p10 * profile.stochasticBias;
    const float wf = p5 * (s.world == 5 ? 0.208f : (s.world == 3 ? 0.176f : 0.16f));
    // Runs from 1.85 at a ripple density of 0 down to 0.65 at 1, so sparse ripples are sharper and
    // dense ones flatter.
    const float ripplePower = (1.0f - profile.rippleDensity) * 1.2f + 0.65f;

    for (int k = 0; k < kKeyframes; ++k)
    {
        const float t = (float)k / 7.0f;
        // Keyframe k reads frame 9k: 0, 9, 18 and so on to 63. The transport stage reaches
        // keyframe k at exactly that frame, so the two mappings have to change together.
        const int fi = std::clamp ((int)std::round (63.0f * t), 0, kFrames - 1);
        const float* F0 = w.field (0, fi);
        const float* F1 = w.field (1, fi);
        const float* F3 = w.field (3, fi);
        const float* F4 = w.field (4, fi);
        float* row = &w.keyframes[(size_t)(k * kBands)];
        for (int b = 0; b < kBands; ++b)
        {
            const float x = bandPosition (b);
            const float xp = std::pow (x, 0.72f);
            const float m = std::min (x, 1.0f);
            const float N = clamp01 (
                0.5f + 0.5f * valueNoise (x * (12.0f * p1 + 7.0f), t * (3.0f * p15 + 3.0f), g.seed ^ 0x35ff643du));
            // The sine keeps the base between 0.23 and 0.89, so the ripple never closes a band
            // completely. Keyframe k takes entry 3 + k of the array, up to entry 10.
            const float Pb = std::pow (clamp01 (0.56f + 0.33f * sin2pi (0.2f * g.g1[(size_t)(3 + k)] +
                                                                        x * (6.0f * profile.rippleDensity + 3.0f) +
                                                                        t * (profile.driftRate + 0.9f))),
                                       ripplePower);
            const float G =
                std::exp (-square ((x - (0.18f + 0.36f * g.centreShift + 0.08f * t)) / (0.1f + 0.16f * p9)));
            // A brightness tilt times the sum of five parts: noise, rippled field 1, a harmonic
            // slope that falls to about 6 % at the top band, the body bell and the fertility part.
            // Normalising removes the overall level, so Brightness moves mass upwards instead of
            // making the row louder.
            float e = (0.72f + 0.7f * p13 * std::pow (m, 0.55f)) *
                      (0.2f * wn * N + wi * F1[b] * Pb +
                       wh * (1.0f + 0.18f * sin2pi (0.7f * t + 6.0f * x)) * std::exp (-2.75f * xp) + wb * F3[b] * G +
                       wf * (0.35f + 0.65f * F0[b]) * std::pow (m, 0.35f) * F4[b]);
            if (s.world == 6)
                e *= 0.96f + 0.18f * std::pow (m, 1.25f);
            // Bands 0 to 40; together with the flat 1.42 from worldShapingFactor they are raised
            // by about 1.62.
            if (s.world == 2 && x < 0.16f)
                e *= 1.14f;
            row[b] = std::max (e * worldShapingFactor (s, k, b), kFloor);
        }
        normaliseDistribution (row);
    }
}

// Mode 0 cross-fades neighbouring keyframes. Other modes move mass: each keyframe is split into
// 256 parcels of equal rank, and a parcel glides from its band in one to its band in the next.
// Halfway, a peak going from band 40 to band 80 sits near 60, where a cross-fade would show two
// half peaks. Mode 1 also anchors parcels and mode 2 splits them.
void buildTransportField (const Setting& s, Workspace& w) noexcept
{
    const Genome& g = s.genome;
    const WorldProfile& profile = s.profile;
    const auto& strength = s.imprint.strength;
    const int mode = s.transportMode;
    const float tau = s[kTransportTension];
    const float p3 = s[kHarmonicGravity], p5 = s[kSpectralFertility], p19 = s[kLowBandAnchor];
    const float looseness = s.values[kZCoherence] < 0.0f ? 1.0f : 1.0f - s.values[kZCoherence];
    // Tension sharpens and looseness blurs: 3.4 bands at tension 0 and looseness 1, 0.65 at
    // tension 1 and looseness 0.
    const float sigma = 2.7f - 2.05f * tau + 0.7f * looseness;
    const Kernel wide = kernelOf (sigma);
    const Kernel wider = kernelOf (1.2f * sigma);
    const float shift = s.imprint.aux3 * (9.0f * tau + 3.0f);

    for (int j = 0; j < kFrames; ++j)
    {
        // Seven segments of nine frames. Frame 13 gives 1.444, that is keyframe 1 with f = 0.444.
        const float u = (float)(7 * j) / 63.0f;
        const int k = std::clamp ((int)std::floor (u), 0, kKeyframes - 1);
        const float f = u - (float)k;
        // At the last frame k is 7 and n is 7 too, so both ends are the final keyframe and no row
        // past the end is read.
        const int n = std::min (k, 6) + 1;
        const float* Kk = &w.keyframes[(size_t)(k * kBands)];
        const float* Kn = &w.keyframes[(size_t)(n * kBands)];
        float* row = &w.transport[(size_t)(j * kBands)];

        if (mode == 0)
        {
            // This branch leaves early, so the band shift, the world pulls and the anchoring below
            // do not apply in mode 0.
            const float blend = ss (f);
            for (int b = 0; b < kBands; ++b)
                row[b] = Kk[b] + (Kn[b] - Kk[b]) * blend;
            normaliseDistribution (row);
            continue;
        }

        float A[kBands], B[kBands];
        cumulativeOf (Kk, A);
        cumulativeOf (Kn, B);
        // A mix of straight and eased time: the eased share is 0.35 at tension 0 and 0.9 at
        // tension 1.
        const float eased = f + (ss (f) - f) * (0.55f * tau + 0.35f);
        std::fill (row, row + kBands, 0.0f);
        for (int i = 0; i < kBands; ++i)
        {
            // Middle of the parcel's rank, from 1/512 to 511/512, which stays clear of both ends
            // of the cumulative sums.
            const float q = ((float)i + 0.5f) / 256.0f;
            const int a = firstBandAbove (A, q);
            const int bq = firstBandAbove (B, q);
            // Taken from the starting band, so the position-dependent weights of a parcel stay
            // constant while it glides through a segment.
            const float pa = (float)a / 255.0f;
            // The offset is picked by the parcel's rank, not by its band, so 16 neighbouring
            // parcels shift by a common offset.
            float p = (float)a + (float)(bq - a) * eased +
                      ss ((pa - 0.16f) / 0.76f) * g.bandOffsets[(size_t)(i / 16)] * shift;

            if (s.world == 6)
                p += ((g.shapes[3] + g.shapes[4] * sin2pi (0.33f * (float)j / 64.0f)) * 255.0f - p) *
                     ss ((pa - 0.28f) / 0.62f) * strength[6] * 0.1f;
            else if (s.world == 5)
            {
                // Parcels are drawn part of the way to the nearest multiple of the period. With
                // shapes[2] = 5 the period is 10, and a pull of 0.12 moves 43 to 42.64. The bound
                // of 3 keeps the period positive.
                const float period = std::max (15.0f - g.shapes[2], 3.0f);
                p += (std::round (p / period) * period - p) * (0.12f + 0.42f * strength[5] * ss ((pa - 0.14f) / 0.74f));
            }
            else if (s.world == 1)
            {
                const float period = 7.0f * strength[1] + 4.0f;
                p += (std::round (p / period) * period - p) * (0.18f + 0.38f * strength[1] * ss ((pa - 0.18f) / 0.78f));
            }

            // Pulls the parcel back to the band it started from; at full weight it would not move
            // within the segment. Harmonic Gravity and Low Band Anchor multiply, so either at 0
            // switches this off.
            const float anchored = mode == 1 ? p + ((float)a - p) * (1.0f - ss ((pa - 0.07f) / 0.17f)) * p3 * p19 : p;
            if (mode == 2)
            {
                const float v = valueNoise (0.031f * (float)i, 0.047f * (float)j, g.seed ^ 0x2f68b83eu);
                const float d =
                    ss ((pa - 0.18f) / 0.74f) * tau * p5 * (8.0f * v + 2.0f) *
                    sin2pi (0.17f * g.phaseDrift + q * (5.0f * profile.rippleDensity + 2.0f) + 0.013f * (float)j);
                // The two shares add up to the parcel's 1/256. They part in opposite directions:
                // with d = 10 one lands 10 bands up and the other 6.2 bands down, blurred more
                // widely.
                deposit (row, 0.58f / 256.0f, anchored + d, wide);
                deposit (row, 0.42f / 256.0f, anchored - 0.62f * d, wider);
            }
            else
                deposit (row, 1.0f / 256.0f, anchored, wide);
        }
        normaliseDistribution (row);
    }
}
} // namespace ORLUNE::Generators::Aion
