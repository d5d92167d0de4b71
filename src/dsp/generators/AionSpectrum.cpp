/*
 * Turns a setting and the workspace's field and transport rows into a magnitude and a phase for
 * each bin of each frame, written in place. buildBaseSpectra clears the frames and sums the first
 * magnitudes, shapeSpectra blends in texture, adds detail and balances four bands, and
 * synthesisePhases turns the phases left by those passes into the final ones. They must run in
 * that order, because each starts from what the one before left in the workspace. The world index,
 * 0 to 8, selects formulas and constants along the way, and frame time t is j / 63. Bins 0 and
 * kBins - 1 are held at zero.
 */
#include "dsp/generators/AionSpectrum.h"

#include "dsp/generators/AionGenome.h"
#include "dsp/generators/AionMath.h"

#include <algorithm>

namespace ORLUNE::Generators::Aion
{
namespace
{
constexpr int kTopBin = kBins - 2; // 1023, the highest bin ever rendered

// The logarithmic band of every bin, computed once per process.
struct BinBands
{
    std::array<int, kBins> band{};
    BinBands() noexcept
    {
        for (int h = 0; h < kBins; ++h)
            band[(size_t)h] = bandOfBin (h);
    }
};

// The first call fills the table and later calls only read it. The language guarantees that a
// local static is initialised once even if several threads arrive together. The index is not
// checked, so h must lie from 0 to kBins - 1.
int bandOf (int h) noexcept
{
    static const BinBands bands;
    return bands.band[(size_t)h];
}

// The control can raise the anchor but not push it below 0.6 times the profile's floor. With a
// floor of 0.5, a control at 0.1 still yields 0.3, while a control at 0.8 yields 0.8.
// synthesisePhases uses a factor of 0.55 instead.
float effectiveAnchor (const Setting& s) noexcept
{
    return std::max (0.6f * s.profile.lowAnchorFloor, s[kLowBandAnchor]);
}

// Base level that lowSupport scales. With both inputs from 0 to 1 it runs from 0.024 to 0.092, so
// these two inputs cannot remove the support.
float lowAmplitude (const Setting& s) noexcept
{
    return 0.024f + 0.042f * s.profile.fundamentalFloor + 0.026f * s[kHarmonicGravity];
}

// The floor strength kf of the low-band floor.
float floorStrength (const Setting& s) noexcept
{
    // One entry per world, indexed without a check. A further world would need a value here and in
    // kWorldJitter, and the world switches would send it to their default branches.
    constexpr float kFloorStrength[kWorldCount] = {0.96f, 0.28f, 1.0f, 0.56f, 0.36f, 0.3f, 0.72f, 0.2f, 0.58f};
    if (s.world == 3 && worldThreeDarkFloor (s))
        return 0.92f;
    return kFloorStrength[s.world];
}

// The world weight w(k) of the low-band support and floor at frame time t.
float worldWeight (const Setting& s, int k, float t) noexcept
{
    const Genome& g = s.genome;
    const auto kf = (float)k;
    // The branches stay above zero, so the weight shapes the support without switching it off:
    // world 1 swings between 0.58 and 0.82, world 7 between 0.5 and 0.86.
    switch (s.world)
    {
    case 0:
        return 1.08f + 0.06f * sin2pi (0.19f * t + 0.071f * kf);
    case 1:
        return 0.7f + 0.12f * std::sin (0.73f * kf + 0.4f * t);
    case 2:
        return (k < 4 ? 1.72f : 1.42f) + 0.05f * std::sin (kPi * t);
    case 3:
        return 1.02f + 0.22f * sin2pi (0.42f * std::log2 (kf + 1.0f) + g.shapes[0] * t);
    case 4:
        return 1.0f + 0.18f / (square ((kf - 7.0f - 3.0f * g.shapes[6]) / 5.5f) + 1.0f);
    case 5:
        // The floor holds this term still between steps of g.shapes[2] * t, so the weight jumps
        // instead of gliding. The same stepped time returns in this world's band shape, texture,
        // detail and jitter.
        return 0.96f + 0.24f * (0.5f + 0.5f * sin2pi (0.17f * std::floor (g.shapes[2] * t) + 0.11f * kf));
    case 6:
        return k == 2 || k == 3 ? 1.26f : 1.1f;
    case 7:
        return 0.68f + 0.18f * sin2pi (0.19f * std::sqrt (kf) + 0.11f * t);
    default:
        return 0.96f + 0.18f * ss (t) + 0.1f * sin2pi (0.25f * t + 0.05f * kf);
    }
}

// The low-band support of bin k (k >= 1) under an anchor.
float lowSupport (const Setting& s, int k, float t, float anchor) noexcept
{
    // k = 0 would divide by zero. At k = 1 the power term drops out, and with an exponent of 1 bin
    // 8 gets an eighth of that level, the world weight aside. An anchor of 0 still leaves 0.3 of
    // the level that an anchor of 1 gives.
    const float level = (0.82f + 0.42f * s.imprint.aux3) * lowAmplitude (s) /
                        std::pow ((float)k, 0.82f + 0.18f * s.genome.shapes[6]) * worldWeight (s, k, t) *
                        (0.3f + 0.7f * anchor);
    // std::max returns its first argument when the comparison is false, so a NaN level becomes 0.
    // With the arguments swapped the NaN would pass through.
    return std::max (0.0f, level);
}

// Maps NaN, infinities and negative values to zero. One such bin would otherwise spoil the energy
// sums from which the match and balance gains are taken.
float finiteMagnitude (float m) noexcept
{
    return std::isfinite (m) && m > 0.0f ? m : 0.0f;
}

// Per-frame reads of the fields and the transport row at a bin's band.
struct FrameFields
{
    // Borrowed pointers into the workspace, usable only while it lives. They are indexed by band
    // and not by bin, so callers go through bandOf first.
    const float* F[kFieldCount];
    const float* transport;

    FrameFields (Workspace& w, int j) noexcept
        : transport (&w.transport[(size_t)(j * kBands)])
    {
        for (int f = 0; f < kFieldCount; ++f)
            F[f] = w.field (f, j);
    }
};

// World constants of the base stage at frame time t.
struct BaseBand
{
    // start is the bin where the world band begins to fade in, and weight scales that band. In
    // buildBaseSpectra suppression deepens the cut made in the other components, and addition sets
    // how much of the band is mixed in.
    float start, weight, suppression, addition;
};

BaseBand baseBand (const Setting& s, float t) noexcept
{
    switch (s.world)
    {
    case 0:
        return {118.0f, 0.18f, 0.32f, 0.16f};
    case 1:
        return {80.0f, 0.62f, 0.7f, 0.32f};
    case 2:
        return {48.0f, 0.36f, 0.38f, 0.1f};
    case 3:
        // The dark variant keeps start and weight but raises suppression from 0.24 to 0.46 and
        // drops addition from 0.42 to 0.06, so the band mostly takes away.
        return worldThreeDark (s) ? BaseBand{68.0f, 0.42f, 0.46f, 0.06f} : BaseBand{68.0f, 0.42f, 0.24f, 0.42f};
    case 4:
        return {154.0f, 0.22f, 0.48f, 0.14f};
    case 5:
        return {72.0f, 0.44f, 0.66f, 0.24f};
    case 6:
        return {96.0f, 0.7f, 0.22f, 0.54f};
    case 7:
        return {132.0f, 0.2f, 0.78f, 0.12f};
    default:
        // World 8 moves in stages: the start jumps from bin 122 to 88 at t = 0.34 and to 96 at t =
        // 0.7, while addition ramps from 0.36 to 0.52 between t = 0.58 and 0.88.
        return {t < 0.34f ? 122.0f : (t < 0.7f ? 88.0f : 96.0f), 0.5f, 0.42f, 0.36f + 0.16f * ss ((t - 0.58f) / 0.3f)};
    }
}

// Shape of the world band at bin h, with xc as the bin's position relative to the ceiling. World 8
// can dip to about -0.02, so buildBaseSpectra clamps the result before use.
float worldBandShape (const Setting& s, int h, float t, float xc) noexcept
{
    const Genome& g = s.genome;
    const auto hf = (float)h;
    // Bins share a gain in runs of 37, and the sixteen gains repeat after 592 bins: h = 600 gives
    // 600 / 37 = 16, which wraps to entry 0.
    const float gain = g.bandGains[(size_t)((h / 37) % 16)];
    const float lg = std::log2 (hf + 1.0f);
    switch (s.world)
    {
    case 0:
    {
        const float q = clamp01 (0.5f + 0.5f * std::sin (6.0f * lg + 0.7f * t));
        return 0.25f * q * q;
    }
    case 1:
        // The tenth power narrows the raised cosine to thin peaks: 0.8 falls to about 0.11.
        return std::pow (clamp01 (0.5f + 0.5f * std::cos (0.41f * hf + 4.1f * t + gain)), 10.0f);
    case 2:
        return std::pow (clamp01 (0.5f + 0.5f * std::sin (3.0f * gain + 0.115f * hf + 8.0f * t)), 3.0f) *
               (0.55f + 0.45f * square (std::sin (0.037f * hf)));
    case 3:
        return 0.5f + 0.5f * std::sin (g.shapes[1] * lg + kTwoPi * g.shapes[0] * t + gain);
    case 4:
        return 0.46f + 0.54f * valueNoise (9.0f * xc, 3.0f * t, g.seed ^ 0x9c386d8bu);
    case 5:
        return std::pow (clamp01 (0.5f + 0.5f * std::cos (0.092f * hf + 1.7f * std::floor (g.shapes[2] * t))), 5.0f);
    case 6:
        return std::exp (-square ((xc - (g.shapes[3] + g.shapes[4] * sin2pi (0.31f * t + 0.1f * gain))) / 0.12f));
    case 7:
        // Runs whose gain misses the threshold stay silent, which leaves gaps in the band. Raising
        // g.shapes[5] from 0 to 1 lowers the threshold from 0.72 to 0.54 and lets more runs
        // through.
        return gain > 0.72f - 0.18f * g.shapes[5]
                   ? square (clamp01 (0.5f + 0.5f * std::sin (1.3f * std::sqrt (hf) + 1.1f * t)))
                   : 0.0f;
    default:
        return 0.34f + 0.36f * std::sin (g.shapes[1] * lg + 2.0f * t) +
               0.3f * std::exp (-square ((xc - g.shapes[3]) / 0.16f));
    }
}

// The texture settings of pass 2.
struct Texture
{
    // Qa scales the texture's phase and how far the stored phases are pulled towards it, Qb scales
    // its level and Qf the depth of the negative mask. Qc, Qd and Qg feed single terms of
    // particular worlds and stay zero elsewhere.
    float Qa, Qb, Qf, Qc = 0.0f, Qd = 0.0f, Qg = 0.0f;
};

Texture textureOf (const Setting& s) noexcept
{
    const float p2 = s[kMorphogenesis], p3 = s[kHarmonicGravity], p4 = s[kInharmonicPressure],
                p5 = s[kSpectralFertility];
    const float p8 = s[kPhaseTopology], p9 = s[kBodyResonance], p10 = s[kStochasticMatter], p15 = s[kEdgeIntensity];
    // Shared values come first and the switch overrides only what a world changes, so world 5,
    // which has no case, keeps these three as they are.
    Texture q{0.18f + 0.76f * p8, 0.2f + 0.72f * p5, 0.1f + 0.55f * (1.0f - p3) + 0.15f * p10};
    switch (s.world)
    {
    case 0:
        q.Qc = 0.28f + 0.25f * p2;
        break;
    case 1:
        q.Qa = 0.52f + 0.42f * p8;
        q.Qb = 0.28f + 0.34f * p5;
        q.Qd = 0.66f + 0.3f * p4;
        break;
    case 2:
        q.Qa = 0.58f + 0.4f * p8;
        q.Qb = 0.4f + 0.3f * p5;
        q.Qc = 0.66f + 0.3f * p15;
        break;
    case 3:
        q.Qb = 0.46f + 0.5f * p5;
        q.Qf = 0.22f;
        break;
    case 4:
        q.Qg = 0.7f + 0.3f * p9;
        break;
    case 6:
        q.Qa = 0.18f + 0.28f * p8;
        q.Qb = 0.3f + 0.3f * p5;
        break;
    case 7:
        q.Qb = 0.16f + 0.25f * p5;
        q.Qf = 0.72f;
        break;
    case 8:
        q.Qa = 0.36f + 0.46f * p8;
        q.Qb = 0.36f + 0.48f * p5;
        break;
    default:
        break;
    }
    return q;
}

// Share of the texture in the blend for one frame. worldTexturePass lowers it further for the
// bottom bins and also derives the phase pull from it.
float blendWeight (const Setting& s, float t) noexcept
{
    const float p2 = s[kMorphogenesis], p4 = s[kInharmonicPressure], p5 = s[kSpectralFertility], p9 = s[kBodyResonance];
    const float p11 = s[kChaosTemperature], p13 = s[kBrightness], p15 = s[kEdgeIntensity];
    float beta = 0.0f;
    switch (s.world)
    {
    case 0:
        beta = 0.4f + 0.1f * p2;
        break;
    case 1:
        beta = 0.66f + 0.14f * p4;
        break;
    case 2:
        beta = 0.58f + 0.16f * p15;
        break;
    case 3:
        // A low-band anchor above 0.86 together with a brightness under 0.42 fixes the weight at
        // 0.7, and spectral fertility then has no effect. Otherwise fertility moves it from 0.48
        // to 0.65.
        beta = s.values[kLowBandAnchor] > 0.86f && s.values[kBrightness] < 0.42f ? 0.7f : 0.48f + 0.17f * p5;
        break;
    case 4:
        beta = 0.66f + 0.14f * p9;
        break;
    case 5:
        beta = 0.72f + 0.13f * p11;
        break;
    case 6:
        beta = 0.52f + 0.18f * p13;
        break;
    case 7:
        beta = 0.76f + 0.12f * (1.0f - p5);
        break;
    default:
        // World 8 leans on the texture more as the frames advance: the ramp runs from t = 0.18 to
        // 0.92, and the bump adds up to 0.1 around t = 0.5.
        beta = 0.46f + 0.36f * ss ((t - 0.18f) / 0.74f) + 0.1f * std::exp (-square ((t - 0.5f) / 0.2f));
        break;
    }
    return std::clamp (beta, 0.28f, 0.9f);
}

// Texture magnitude and phase of one bin (pass 2, step 1).
struct TextureBin
{
    float magnitude, phase;
};

// Values that depend on the frame but not on the bin, worked out once per frame so that textureBin
// need not repeat them for each bin. They are filled whatever the world is.
struct TextureFrame
{
    float t;
    float partials[16];  // world 1
    float formants[6];   // world 4: log2 (C + 1)
    float formantsHi[6]; // world 4: log2 (1.33 C + 1)
    float sharpness[6];  // world 4
    float teeth[12];     // world 5
    float step;          // world 5
};

TextureFrame textureFrame (const Setting& s, float t) noexcept
{
    const Genome& g = s.genome;
    TextureFrame frame{};
    frame.t = t;
    // Before scaling, partial k sits at bin 2.7k + 5, from 5 to 45.5 over the sixteen entries. Its
    // ratio then moves it and a 3 percent sway follows, at a rate that grows with k so the
    // partials do not drift in step.
    for (int k = 0; k < 16; ++k)
        frame.partials[k] = (2.7f * (float)k + 5.0f) * g.partialRatios[(size_t)k] *
                            (1.0f + 0.03f * sin2pi ((0.017f * (float)k + 0.11f) * t + g.bandOffsets[(size_t)k]));
    for (int i = 0; i < 6; ++i)
    {
        const float C =
            g.formantCentres[(size_t)i] * (1.0f + 0.15f * sin2pi ((0.1f + 0.021f * (float)i) * t + 0.17f * (float)i));
        // Stored as logarithms to match lg in textureBin, which makes a formant's width a matter
        // of octaves rather than bins. The higher set lies about a third above each centre and is
        // used there to carve a dip.
        frame.formants[i] = std::log2 (C + 1.0f);
        frame.formantsHi[i] = std::log2 (1.33f * C + 1.0f);
        frame.sharpness[i] = g.formantWidths[(size_t)i] * (1.2f + 1.4f * s[kBodyResonance]);
    }
    constexpr float kTeeth[12] = {6.0f, 15.6f, 28.0f, 43.2f, 34.0f, 49.2f, 67.2f, 88.0f, 62.0f, 82.8f, 106.4f, 132.8f};
    // Time in steps: a shape of 8 at t = 0.3 gives floor (2.4) = 2 and a step of 0.25. Shapes
    // below 1 divide by 1, which rules out division by zero.
    frame.step = std::floor (g.shapes[2] * t) / std::max (g.shapes[2], 1.0f);
    for (int m = 0; m < 12; ++m)
        frame.teeth[m] = kTeeth[m] * (1.0f + 0.04f * std::sin (kTwoPi * frame.step + (float)m));
    return frame;
}

// Evaluates the raw texture of one bin, which must be at least 1 because several branches divide
// by a power of it. worldTexturePass later scales, masks and level-matches the magnitude, so the
// proportions between bins matter more here than the absolute level.
TextureBin textureBin (const Setting& s, const Texture& q, const TextureFrame& tf, const FrameFields& fields,
                       int h) noexcept
{
    const Genome& g = s.genome;
    const float t = tf.t;
    const auto hf = (float)h;
    const int n = bandOf (h);
    const float x = (float)n / 255.0f;
    const float lg = std::log2 (hf + 1.0f);
    const float F0 = fields.F[0][n], F2 = fields.F[2][n], F3 = fields.F[3][n], T = fields.transport[n];
    const float p3 = s[kHarmonicGravity], p4 = s[kInharmonicPressure], p5 = s[kSpectralFertility];
    const float p9 = s[kBodyResonance], p13 = s[kBrightness], p15 = s[kEdgeIntensity];
    // Ramps shared by the worlds, in bins: s18 falls from 1 at 18 to 0 at 72, s48 rises from 48 to
    // 640, and bp opens between 40 and 96 and closes between 420 and 820.
    const float s18 = 1.0f - ss ((hf - 18.0f) / 54.0f);
    const float s48 = ss ((hf - 48.0f) / 592.0f);
    const float bp = (1.0f - ss ((hf - 420.0f) / 400.0f)) * ss ((hf - 40.0f) / 56.0f);
    // Takes the raw anchor control, not effectiveAnchor, so the texture's low end can lie under
    // the level that holdLowSupport restores later. As a lambda it costs nothing in worlds that do
    // not call it.
    const auto ownSupport = [&] { return lowSupport (s, h, t, s[kLowBandAnchor]); };

    switch (s.world)
    {
    case 0:
    {
        const float qq = clamp01 (0.5f + 0.5f * sin2pi (9.0f * x + 0.17f * t));
        const float m = (1.0f - 0.72f * ss ((x - 0.52f) / 0.48f)) *
                        ((0.2f + 1.25f * p3) * (0.8f + 0.36f * qq * qq) *
                             (1.0f + 0.16f * g.rateFactors[(size_t)(h % 12)] * sin2pi (0.19f * t + 0.021f * hf)) /
                             std::pow (hf, 1.05f + 0.35f * (1.0f - p13)) +
                         0.045f * q.Qc * F0 * std::exp (-square ((x - 0.24f) / 0.2f)));
        return {m, 0.1f * q.Qa * sin2pi (0.23f * t + 1.4f * x)};
    }
    case 1:
    {
        float S = 0.0f;
        float dmin = 1.0e30f;
        for (const float P : tf.partials)
        {
            S += (0.018f + 0.06f * p4) / (1.0f + (0.018f + 0.16f * q.Qd) * square (hf - P));
            dmin = std::min (dmin, std::abs (hf - P));
        }
        // The last factor hollows the partials: a bin within 0.6 of the nearest one is scaled by
        // 0.32, rising to 1.18 at a distance of 6.5 bins.
        const float m =
            ((1.0f + 0.8f * s48) * S + 0.01f * (0.4f + p13) * T) * (0.32f + 0.86f * ss ((dmin - 0.6f) / 5.9f));
        return {m, (0.16f * lg + 0.12f * std::sin (0.027f * hf + 3.0f * t)) * s48 * q.Qa};
    }
    case 2:
    {
        const float m = ownSupport() * (1.0f + 1.2f * s18) +
                        square (clamp01 (0.5f + 0.5f * std::sin ((0.12f + 0.03f * p15) * hf + 8.0f * t))) * s48 *
                            (0.02f + 0.105f * p15) * (1.0f + 0.4f * q.Qc) / std::pow (1.0f + 0.004f * hf, 0.34f);
        return {m, s48 * q.Qa * (0.55f * std::sin (0.024f * hf + 6.0f * t) + 0.34f * F2)};
    }
    case 3:
    {
        const float a = 0.5f + 0.5f * std::sin (g.shapes[1] * lg + kTwoPi * g.shapes[0] * t + g.levelSway);
        const float gate = std::exp (-square ((x - (0.22f + 0.22f * sin2pi (0.19f * t))) / 0.3f));
        // In the dark variant the low support leads with a weight of 1.6 to 2.4 and the transport
        // term is gone. Otherwise the support is a small addition of 0.025 to 0.05, and the gate
        // and transport carry the texture.
        const float m = worldThreeDarkFloor (s)
                            ? (1.6f + 0.8f * s18) * ownSupport() + 0.02f * (1.0f - s48) * gate + 0.006f * bp * a
                            : 0.04f * (0.6f + p5) * (0.8f + 0.6f * a) * gate + 0.045f * T * (1.0f + 0.5f * F0) +
                                  0.025f * (1.0f + s18) * ownSupport();
        return {m, 0.22f * q.Qa * s48 * a};
    }
    case 4:
    {
        float SA = 0.0f, SB = 0.0f;
        for (int i = 0; i < 6; ++i)
        {
            SA += (0.018f + 0.06f * q.Qg) / (1.0f + tf.sharpness[i] * square (lg - tf.formants[i]));
            SB += 1.0f / (1.0f + 1.8f * tf.sharpness[i] * square (lg - tf.formantsHi[i]));
        }
        // With non-negative sharpness SB cannot exceed 6, one per formant, so the dip removes at
        // most 0.22 * 0.6, about 13 percent.
        const float m = ((F3 + 0.7f) * SA + 0.03f * ownSupport()) * (1.0f - 0.22f * bp * std::min (1.0f, 0.1f * SB));
        return {m, q.Qa * (0.24f * F3 + 0.18f * std::sin (2.1f * lg + 2.0f * t))};
    }
    case 5:
    {
        float S = 0.0f;
        for (const float tooth : tf.teeth)
            S += (0.02f + 0.04f * p15) / (1.0f + 0.035f * square (hf - tooth));
        // The comb's cut grows from bin 28 to bin 560, where it reaches 55 percent at the peaks of
        // the sine. It moves with tf.step, so it holds still between steps.
        const float m = (1.0f - 0.55f * ss ((hf - 28.0f) / 532.0f) *
                                    square (clamp01 (0.5f + 0.5f * std::sin (0.045f * hf + 13.0f * tf.step)))) *
                        (S + 0.02f * (q.Qb + 0.4f) * T);
        return {m, 0.22f * q.Qa * s48 * std::sin (0.035f * hf + 9.0f * tf.step)};
    }
    case 6:
    {
        const float gate =
            std::exp (-square ((x - (g.shapes[3] + g.shapes[4] * sin2pi (0.33f * t + 0.08f * g.levelSway))) / 0.075f));
        const float m = (0.16f + 0.65f * p3) * (1.0f + 0.7f * s18) / std::pow (hf, 1.12f) +
                        (0.4f + 0.6f * ss ((hf - 44.0f) / 376.0f)) * (0.026f + 0.09f * p13) * gate;
        return {m, 0.08f * q.Qa * gate * std::sin (kTwoPi * t + 2.0f * x)};
    }
    case 7:
    {
        const float rootH = std::sqrt (hf);
        const float P5 = std::pow (clamp01 (0.5f + 0.5f * std::sin ((1.1f + 0.6f * p4) * rootH + 2.1f * t)), 5.0f);
        const float P4 = std::pow (clamp01 (0.5f + 0.5f * std::sin (1.45f * rootH + 1.7f * t)), 4.0f);
        const float on = g.bandGains[(size_t)((h / 31) % 16)] > 0.72f ? 1.0f : 0.0f;
        // P4 and P5 are multiplied, so the ripple survives only where both patterns are high, and
        // then only in runs of 31 bins whose gain passes 0.72.
        const float m = 0.01f * ownSupport() + (0.012f + 0.05f * p9) * ss ((hf - 42.0f) / 718.0f) * P4 * P5 * on +
                        0.01f * p9 * std::exp (-square ((x - 0.24f) / 0.18f));
        return {m, 0.12f * q.Qa * P5 * std::sin (1.9f * lg + t)};
    }
    default:
    {
        const float R1 = (1.0f - ss ((t - 0.56f) / 0.18f)) * ss ((t - 0.22f) / 0.26f);
        const float R2 = ss ((t - 0.58f) / 0.34f);
        // At t = 0 both R1 and R2 are zero and only the decaying harmonic term remains. R1 is
        // fully open from t = 0.48 to 0.56, and by t = 1 R2 has faded the other terms out, leaving
        // the band whose centre moves with t.
        const float m =
            (1.0f - R1) * (1.0f - R2) * (p3 + 0.2f) * (1.0f - 0.45f * ss (2.0f * x - 1.0f)) / std::pow (hf, 1.05f) +
            0.035f * (0.6f + p5) * (0.5f + 0.5f * std::sin (g.shapes[1] * lg + 4.0f * t)) * R1 +
            0.065f * R2 * std::exp (-square ((x - (0.46f + 0.17f * sin2pi (t))) / 0.1f)) +
            0.028f * ss ((t - 0.36f) / 0.26f) * (1.0f - R2) /
                (1.0f + 6.0f * square (lg - std::log2 (g.formantCentres[2] + 1.0f)));
        return {m, q.Qa * (0.2f * R1 * std::sin (2.0f * lg + t) + 0.1f * R2 * std::sin (8.0f * x))};
    }
    }
}

// Makes two sweeps per frame: the first fills the texture and sums both energies, the second
// blends. They cannot be merged, because the match gain needs the totals of the whole frame.
void worldTexturePass (const Setting& s, Workspace& w) noexcept
{
    const Texture q = textureOf (s);
    const float kf = floorStrength (s);
    // Left uninitialised on purpose of the loops below: slots 1 to kTopBin are written before they
    // are read, and the two edge slots are not touched.
    std::array<float, kBins> texture;
    std::array<float, kBins> texturePhase;

    for (int j = 0; j < kFrames; ++j)
    {
        const float t = (float)j / 63.0f;
        const FrameFields fields (w, j);
        const TextureFrame tf = textureFrame (s, t);
        float* mag = w.magnitude (j);
        float* phase = w.phase (j);

        double textureEnergy = 0.0, energy = 0.0;
        for (int h = 1; h <= kTopBin; ++h)
        {
            const TextureBin bin = textureBin (s, q, tf, fields, h);
            float A = bin.magnitude * (0.72f + 0.62f * q.Qb) *
                      (1.0f - clamp01 (0.26f * q.Qf * computeWorldNegativeMask (s, s.world, h, j)));
            // The test has to come before the energy sum, since a single NaN would spread through
            // the match gain to the whole frame.
            A = std::isfinite (A) ? std::max (A, 1.0e-8f) : 1.0e-8f;
            texture[(size_t)h] = A;
            texturePhase[(size_t)h] = std::isfinite (bin.phase) ? bin.phase : 0.0f;
            textureEnergy += (double)A * (double)A;
            energy += (double)mag[h] * (double)mag[h];
        }
        // Brings the texture to the energy of the base frame. The ratio is clamped, so the gain
        // stays between about 0.42 and 2.83: a base energy of 2 against a texture energy of 0.01
        // gives 200, which is cut to 8.
        const auto match = (float)std::sqrt (std::clamp (energy / std::max (textureEnergy, 1.0e-8), 0.18, 8.0));

        const float beta = blendWeight (s, t);
        const float wp = clamp01 (beta * (0.35f + 0.5f * q.Qa));
        for (int h = 1; h <= kTopBin; ++h)
        {
            const auto hf = (float)h;
            const float A = texture[(size_t)h] * match;
            // The bottom bins take less texture where the floor is strong: at bin 8 with kf = 1
            // the weight is 0.66 of beta, and it is back to beta by bin 36. The upper limit leaves
            // at least 8 percent of the base power in the mix.
            const float wm = std::clamp (beta * (1.0f - 0.34f * (1.0f - ss ((hf - 8.0f) / 28.0f)) * kf), 0.12f, 0.92f);
            const float m = mag[h];
            // Blends power rather than amplitude: m = 1, A = 2 and wm = 0.5 give the root of 2.5,
            // about 1.58.
            mag[h] = std::sqrt (std::max (0.0f, m * m + (A * A - m * m) * wm));
            // Goes the shorter way round the circle: from -3 towards 3 the full step is about
            // -0.28, not 6.
            phase[h] += wrapPi (texturePhase[(size_t)h] - phase[h]) * wp;
        }
        mag[0] = mag[kBins - 1] = phase[0] = phase[kBins - 1] = 0.0f;
    }
}

// After the detail and balance passes: the lowest bins keep their support, magnitudes stay
// finite and non-negative.
void holdLowSupport (const Setting& s, float t, float* mag) noexcept
{
    const float anchor = effectiveAnchor (s);
    // With the support as first argument, a NaN magnitude loses the comparison and is replaced by
    // the support. Bin 18 is also the last bin of the first balance band.
    for (int h = 1; h <= 18; ++h)
        mag[h] = std::max (lowSupport (s, h, t, anchor), mag[h]);
    for (int h = 1; h <= kTopBin; ++h)
        mag[h] = finiteMagnitude (mag[h]);
}

// Lays each world's finer structure over the blended spectrum, scaled by that world's entry in
// strength, and shifts the phases by dphi, scaled by aux1. Nothing inside the bin loop limits m,
// so holdLowSupport has to close each frame.
void worldDetailPass (const Setting& s, Workspace& w) noexcept
{
    const Genome& g = s.genome;
    const auto& strength = s.imprint.strength;
    const float aux1 = s.imprint.aux1;
    const float p3 = s[kHarmonicGravity], p4 = s[kInharmonicPressure], p5 = s[kSpectralFertility];
    const float p9 = s[kBodyResonance], p13 = s[kBrightness], p15 = s[kEdgeIntensity];

    for (int j = 0; j < kFrames; ++j)
    {
        const float t = (float)j / 63.0f;
        float* mag = w.magnitude (j);
        float* phase = w.phase (j);

        float partials[16] = {};
        float formantLogs[5] = {}, formantSharpness[5] = {};
        if (s.world == 1)
            for (int k = 0; k < 16; ++k)
            {
                const float ratio = g.partialRatios[(size_t)k];
                partials[k] = ratio * (5.0f + 2.0f * g.levelSway) * (1.0f + 0.08f * sin2pi (0.31f * t + 0.07f * ratio));
            }
        if (s.world == 4)
        {
            constexpr float kRates[5] = {0.13f, 0.16f, 0.19f, 0.22f, 0.25f};
            for (int i = 0; i < 5; ++i)
            {
                const float C = g.formantCentres[(size_t)i] *
                                (1.0f + 0.1f * sin2pi (kRates[i] * t + 0.07f * g.partialPhases[(size_t)i]));
                formantLogs[i] = std::log2 (C + 1.0f);
                formantSharpness[i] = g.formantWidths[(size_t)i] * (1.4f + 1.2f * p9);
            }
        }
        const float st = std::floor (g.shapes[2] * t) / std::max (g.shapes[2], 1.0f);

        for (int h = 1; h <= kTopBin; ++h)
        {
            const auto hf = (float)h;
            const float x = (float)bandOf (h) / 255.0f;
            const float lg = std::log2 (hf + 1.0f);
            float m = mag[h];
            float dphi = 0.0f;
            switch (s.world)
            {
            case 0:
            {
                const float q =
                    square (clamp01 (0.5f + 0.5f * sin2pi ((g.rateFactors[(size_t)(h % 12)] + 2.0f) * lg + 0.17f * t)));
                m *= 1.0f + (1.0f - ss ((hf - 120.0f) / 600.0f)) * p3 * strength[0] * q;
                // Bins 1, 4, 7 and so on up to 94 get a lift that shrinks with h. Being added and
                // not multiplied, it also reaches a bin that was silent.
                if (h <= 96 && h % 3 == 1)
                    m += 0.012f * strength[0] * p3 / std::pow (hf, 0.72f);
                dphi = 0.05f * aux1 * q * ss ((hf - 32.0f) / 224.0f);
                break;
            }
            case 1:
            {
                float S = 0.0f;
                // The width is 6 percent of the partial's position but at least 2 bins: a partial
                // at 20 uses 2, one at 100 uses 6. The lower limit also keeps the divisor away
                // from zero.
                for (const float P : partials)
                    S += 1.0f / (1.0f + 52.0f * strength[1] * square ((hf - P) / std::max (0.06f * P, 2.0f)));
                const float f = clamp01 (0.28f * S);
                m = m * (0.76f + 0.52f * f) + ss ((hf - 18.0f) / 742.0f) * strength[1] * (0.014f + 0.105f * p4) * f;
                dphi = 0.16f * aux1 * f * lg;
                break;
            }
            case 2:
            {
                const float e = (0.65f + 0.35f * std::sin (0.17f * hf + 9.0f * t)) * ss ((hf - 48.0f) / 336.0f);
                const float q = square (clamp01 (
                    0.5f + 0.5f * std::sin (0.091f * hf + 7.0f * t + g.partialPhases[(size_t)((h / 17) % 32)])));
                m *= 1.0f + strength[2] * p15 * e * (0.18f + 0.52f * q);
                dphi = aux1 * p15 * e * (0.22f * q + 0.05f * std::sin (0.013f * hf));
                break;
            }
            case 3:
            {
                const float sw = std::sin (g.shapes[1] * lg + kTwoPi * g.shapes[0] * t);
                const float gate = std::exp (-square ((x - (0.42f + 0.22f * sw)) / 0.24f));
                m = m * (1.0f + 0.28f * p5 * strength[3] * sw * gate) +
                    0.02f * strength[3] * gate * (0.6f + p13) / std::sqrt (hf);
                dphi = 0.12f * aux1 * gate * sw;
                break;
            }
            case 4:
            {
                float sum = 0.0f;
                for (int i = 0; i < 5; ++i)
                    sum += 1.0f / (1.0f + formantSharpness[i] * square (lg - formantLogs[i]));
                const float f = clamp01 (0.22f * sum);
                m = m * (0.88f + 0.36f * f) + strength[4] * p9 * (0.024f + 0.132f * f) / std::pow (hf, 0.34f);
                dphi = 0.28f * aux1 * f * (0.4f + p9);
                break;
            }
            case 5:
            {
                const float a = clamp01 (0.5f + 0.5f * std::cos (0.073f * hf + 5.0f * st));
                const float b = clamp01 (0.5f + 0.5f * sin2pi (11.0f * x + st * g.shapes[2]));
                const float a3 = a * a * a;
                m *= 1.0f + (0.34f * a3 + 0.2f * b * b) * strength[5] * ss ((hf - 16.0f) / 664.0f);
                // From bin 29 up, the gaps of the comb drop to 0.72 of their level; a3 below 0.18
                // means that a is below about 0.56.
                if (h >= 29 && a3 < 0.18f)
                    m *= 0.72f;
                dphi = 0.14f * aux1 * b * b * ss ((hf - 48.0f) / 464.0f);
                break;
            }
            case 6:
            {
                const float gate = std::exp (-square ((x - (g.shapes[3] + g.shapes[4] * sin2pi (0.31f * t))) / 0.07f));
                // Far from the gate a bin falls to 0.88 of its level. At the gate's centre, with
                // brightness and strength at 1, it rises to 1.78 times before the small added
                // term.
                m = m * (0.88f + (0.28f + 0.62f * p13) * strength[6] * gate) +
                    0.009f * strength[6] * gate * ss ((hf - 96.0f) / 524.0f);
                dphi = 0.04f * aux1 * gate;
                break;
            }
            case 7:
            {
                const float on = g.bandGains[(size_t)((h / 23) % 16)] > 0.7f ? 1.0f : 0.0f;
                const float P = square (clamp01 (0.5f + 0.5f * std::sin (1.9f * std::sqrt (hf) + 1.3f * t))) * on;
                // Thins the spectrum first, to 0.82 up to bin 24 and down to 0.58 by bin 720, then
                // adds the pulses from bin 116 upwards.
                m = m * (0.58f + 0.24f * (1.0f - ss ((hf - 24.0f) / 696.0f))) +
                    strength[7] * (0.004f + 0.05f * P) *
                        (0.45f + 1.0f / (1.0f + 0.14f * square (hf - 18.0f * g.partialRatios[(size_t)(h % 16)]))) *
                        ss ((hf - 116.0f) / 644.0f);
                dphi = 0.08f * aux1 * P;
                break;
            }
            default:
            {
                const float A = 0.22f * (1.0f - ss ((t - 0.2f) / 0.38f)) *
                                square (clamp01 (0.5f + 0.5f * sin2pi (4.5f * lg + 0.15f * t)));
                const float sw = std::sin (g.shapes[1] * lg + kTwoPi * g.shapes[0] * t);
                const float gate = std::exp (-square ((x - g.shapes[3]) / 0.13f));
                const float B = ss ((t - 0.18f) / 0.54f) * (1.0f - ss ((t - 0.72f) / 0.28f));
                const float Cg = ss ((t - 0.58f) / 0.42f);
                // The three patterns hand over across the frames: A fades out between t = 0.2 and
                // 0.58, B peaks at 0.72, and Cg grows from 0.58 to the end.
                m *= 1.0f + A + 0.28f * B * sw + 0.32f * Cg * gate;
                dphi = 0.08f * aux1 * (B * sw + Cg * gate);
                break;
            }
            }
            mag[h] = m;
            // synthesisePhases multiplies the stored phase by a fraction, so leftover full turns
            // would change its result. Wrapping here removes them.
            phase[h] = wrapPi (phase[h] + dphi);
        }
        holdLowSupport (s, t, mag);
    }
}

// Mask depth, balance strength, tolerance and target energy fractions of the four bands.
struct Balance
{
    // The targets are compared with shares of the frame's energy, so the four must sum to 1, as
    // they do in each world. tolerance is the distance from a target within which a band is left
    // alone.
    float depth, strength, tolerance;
    float target[4];
};

Balance balanceOf (const Setting& s, float t) noexcept
{
    switch (s.world)
    {
    case 0:
        return {0.32f, 0.62f, 0.055f, {0.55f, 0.3f, 0.11f, 0.04f}};
    case 1:
        return {0.7f, 0.72f, 0.06f, {0.2f, 0.23f, 0.3f, 0.27f}};
    case 2:
        return {0.38f, 0.7f, 0.045f, {0.72f, 0.18f, 0.07f, 0.03f}};
    case 3:
        return worldThreeDark (s) ? Balance{0.46f, 0.76f, 0.05f, {0.66f, 0.25f, 0.07f, 0.02f}}
                                  : Balance{0.24f, 0.56f, 0.065f, {0.36f, 0.36f, 0.18f, 0.1f}};
    case 4:
        return {0.48f, 0.7f, 0.055f, {0.38f, 0.4f, 0.17f, 0.05f}};
    case 5:
        return {0.66f, 0.7f, 0.06f, {0.3f, 0.29f, 0.26f, 0.15f}};
    case 6:
        return {0.22f, 0.55f, 0.06f, {0.38f, 0.27f, 0.23f, 0.12f}};
    case 7:
        return {0.78f, 0.62f, 0.05f, {0.33f, 0.27f, 0.18f, 0.22f}};
    default:
    {
        // The two ramps do not overlap: u shifts the early targets between t = 0.24 and 0.54, then
        // blend carries them to the late ones between 0.58 and 0.88. The shifts of -0.22, 0.08,
        // 0.1 and 0.04 cancel, which keeps the sum at 1.
        const float u = ss ((t - 0.24f) / 0.3f);
        const float early[4] = {0.56f - 0.22f * u, 0.3f + 0.08f * u, 0.1f + 0.1f * u, 0.04f + 0.04f * u};
        const float late[4] = {0.28f, 0.25f, 0.27f, 0.2f};
        const float blend = ss ((t - 0.58f) / 0.3f);
        Balance b{0.42f, 0.66f, 0.06f, {}};
        for (int i = 0; i < 4; ++i)
            b.target[i] = early[i] + (late[i] - early[i]) * blend;
        return b;
    }
    }
}

int balanceBandOf (int h) noexcept
{
    return h <= 18 ? 0 : (h <= 64 ? 1 : (h <= 192 ? 2 : 3));
}

// Nudges the four bands of each frame towards their target shares, then applies the negative mask
// and a slow ripple. The gains come from energies measured before the mask and are applied once,
// so the targets are approached rather than met.
void bandBalancePass (const Setting& s, Workspace& w) noexcept
{
    constexpr float kWorldJitter[kWorldCount] = {0.008f, 0.035f, 0.015f, 0.035f, 0.025f, 0.04f, 0.018f, 0.018f, 0.04f};
    const Genome& g = s.genome;
    const float jw = kWorldJitter[s.world];

    for (int j = 0; j < kFrames; ++j)
    {
        const float t = (float)j / 63.0f;
        float* mag = w.magnitude (j);
        const Balance balance = balanceOf (s, t);

        double bandEnergy[4] = {};
        for (int h = 1; h <= kTopBin; ++h)
            bandEnergy[balanceBandOf (h)] += (double)mag[h] * (double)mag[h];
        const double total = bandEnergy[0] + bandEnergy[1] + bandEnergy[2] + bandEnergy[3];
        float gain[4];
        for (int i = 0; i < 4; ++i)
        {
            const auto f = (float)(bandEnergy[i] / std::max (total, 1.0e-8));
            gain[i] = 1.0f;
            // An empty band keeps a gain of 1, since no factor can lift silence.
            if (f > 1.0e-8f && std::abs (f - balance.target[i]) > balance.tolerance)
            {
                const float r = std::clamp (balance.target[i] / std::max (f, 1.0e-8f), 0.28f, 3.2f);
                // The root turns the energy ratio into an amplitude gain, and strength applies
                // part of it. In world 0 a first-band share of 0.8 against a target of 0.55 gives
                // r = 0.69, a root of 0.83 and a gain of about 0.89.
                gain[i] = std::clamp (1.0f + (std::sqrt (r) - 1.0f) * balance.strength, 0.45f, 1.85f);
            }
        }

        const float jitterRate = t * (0.45f + 2.2f * s.profile.driftRate);
        for (int h = 1; h <= kTopBin; ++h)
        {
            const auto hf = (float)h;
            float m = mag[h] * gain[balanceBandOf (h)] *
                      (1.0f - clamp01 (balance.depth * computeWorldNegativeMask (s, s.world, h, j)));
            const float lg = std::log2 (hf + 1.0f);
            const float J = jw * sin2pi ((0.09f + 0.11f * g.levelSway) * lg + jitterRate);
            // Worlds 1 and 7 take the full depth of J and the default branch 45 percent of it.
            // World 5 uses its own stepped ripple of up to 16 percent, and world 8 ignores J for
            // two swells in time.
            switch (s.world)
            {
            case 1:
            case 7:
                m *= 1.0f + J * ss ((hf - 64.0f) / 556.0f);
                break;
            case 5:
                m *= 1.0f + 4.0f * jw * sin2pi (0.13f * std::floor (g.shapes[2] * t) + 0.011f * hf) *
                                ss ((hf - 32.0f) / 388.0f);
                break;
            case 8:
                // The swells peak near t = 0.33 and t = 0.72. At the first, bins from 420 up gain
                // 0.35 * 0.15, about 5 percent.
                m *= 1.0f + (0.35f * std::exp (-square ((t - 0.33f) / 0.1f)) +
                             0.3f * std::exp (-square ((t - 0.72f) / 0.12f))) *
                                (0.07f + 0.08f * ss ((hf - 28.0f) / 392.0f));
                break;
            default:
                m *= 1.0f + 0.45f * J * ss ((hf - 24.0f) / 496.0f);
                break;
            }
            mag[h] = m;
        }
        holdLowSupport (s, t, mag);
    }
}
} // namespace

// Gives the bin where the fade to silence starts and the bin where it ends. buildBaseSpectra also
// places its world band and several ramps relative to the first.
CeilingBins ceilingBins (const Setting& s) noexcept
{
    const float worldScale = s.world == 1 ? 1.04f : (s.world == 2 ? 0.92f : (s.world == 6 ? 1.08f : 1.0f));
    const float raw = 768.0f * s.profile.ceilingBias * (1.0f - 0.28f * s[kPerceptualFocus]) *
                      (0.55f + 0.45f * s[kBrightness]) * (0.35f + 0.65f * s[kSpectralCeiling]) * worldScale;
    // With all factors at 1 and no focus the ceiling is 768 and the limit min (1536, 1024) = 1024.
    // The smallest ceiling, 96, gives a limit of 192, so the fade keeps a real width.
    const int ceiling = std::clamp ((int)std::round (raw), 96, 896);
    return {ceiling, std::max (std::min (2 * ceiling, 1024), ceiling + 64)};
}

void buildBaseSpectra (const Setting& s, Workspace& w) noexcept
{
    const Genome& g = s.genome;
    const WorldProfile& profile = s.profile;
    const float p1 = s[kLatentComplexity], p2 = s[kMorphogenesis], p3 = s[kHarmonicGravity],
                p4 = s[kInharmonicPressure];
    const float p5 = s[kSpectralFertility], p6 = s[kTransportTension], p8 = s[kPhaseTopology], p9 = s[kBodyResonance];
    const float p10 = s[kStochasticMatter], p11 = s[kChaosTemperature], p12 = s[kPerceptualFocus], p13 = s[kBrightness];
    const float p15 = s[kEdgeIntensity];
    const CeilingBins bins = ceilingBins (s);
    const auto Bc = (float)bins.ceiling;
    const auto L = (float)bins.limit;
    const float La = effectiveAnchor (s);
    const float kf = floorStrength (s);
    const float ff = profile.fundamentalFloor;
    const float bandScale = (0.35f + 0.65f * g.shapes[7]) * (0.35f + 0.65f * s.imprint.aux2);

    for (int j = 0; j < kFrames; ++j)
    {
        const float t = (float)j / 63.0f;
        const FrameFields fields (w, j);
        float* mag = w.magnitude (j);
        // Both rows are cleared, so nothing from an earlier run survives. The phases stay at zero
        // until worldTexturePass pulls them towards the texture.
        std::fill (mag, mag + kBins, 0.0f);
        std::fill (w.phase (j), w.phase (j) + kBins, 0.0f);
        // Transport enters as a share of its frame's peak, which makes it independent of the row's
        // scale. The lower limit avoids dividing by zero when the row is empty.
        const float maxT = std::max (1.0e-8f, *std::max_element (fields.transport, fields.transport + kBands));

        // Slope of the harmonic part: focus steepens it, brightness flattens it, and the limit of
        // 0.35 keeps it falling. At 1.67 bin 3 gets about 0.16 of bin 1.
        const float e = std::max (1.67f + 0.29f * p12 - 0.9f * p13 - 0.1f * g.levelSway, 0.35f);
        const float A = 0.08f + 1.12f * profile.harmonicBias * p3;
        const float f1 = 18.0f + 84.0f * profile.bodyBias + 72.0f * g.centreShift + 30.0f * sin2pi (0.42f * t + 0.07f);
        const float f2 = (2.05f + 0.65f * profile.inharmonicBias + 0.3f * g.levelSway) * f1;
        const float w1 = 72.0f - 52.0f * p9;
        const float w2 = 128.0f - 92.0f * p9;
        // N1 uses n / Wg as an integer division, so the noise is constant over groups of Wg bands,
        // 28 wide at complexity 0 and 10 at complexity 1. The lower limit of 4 keeps the divisor
        // from reaching zero.
        const int Wg = std::clamp ((int)std::round (28.0f - 18.0f * p1), 4, 40);
        const BaseBand band = baseBand (s, t);

        double harmonicEnergy = 0.0, energy = 0.0;
        for (int h = 1; h <= kTopBin; ++h)
        {
            const auto hf = (float)h;
            const int n = bandOf (h);
            const float x = (float)n / 255.0f;
            const float F0 = fields.F[0][n], F1 = fields.F[1][n], F2 = fields.F[2][n], F3 = fields.F[3][n],
                        F4 = fields.F[4][n];
            const float T = fields.transport[n];
            const float xc = clamp01 (hf / std::max (Bc, 64.0f));

            // Even bins weaken as edge intensity rises, from a factor of 0.94 down to 0.58, which
            // tilts the balance towards odd harmonics.
            const float H = (h % 2 == 0 ? 0.94f - 0.36f * p15 : 1.0f) * A / std::pow (hf, e);
            const float R =
                0.54f +
                0.26f * std::sin (hf * (0.017f + 0.021f * profile.rippleDensity) +
                                  kTwoPi * (t * (0.6f + 0.5f * p2) + 0.19f * g.g1[7])) +
                0.2f * std::cos (std::log2 (hf + 1.0f) * (1.7f + 4.0f * profile.inharmonicBias + 1.5f * g.levelSway) -
                                 kTwoPi * t * (profile.driftRate + 0.35f));
            // R spans about 0.08 to 1. The clamp guards the fractional power, which would return
            // NaN for a negative base.
            const float I = F1 * std::pow (clamp01 (R), 1.7f - profile.rippleDensity) *
                            (0.018f + 0.58f * p4 * profile.inharmonicBias) /
                            std::pow (1.0f + 0.018f * hf, 1.18f - 0.7f * p9);
            const float B = F3 * profile.bodyBias * p9 *
                            (0.15f / (1.0f + square ((hf - f1) / w1)) + 0.1f / (1.0f + square ((hf - f2) / w2))) /
                            std::sqrt (hf);
            // Each noise mixes the seed with its own key, so N1 and N2 do not draw on the same
            // pattern.
            const float N1 = valueNoise ((float)(n / Wg), (2.0f + 5.0f * p2) * t, g.seed ^ 0x768f2f3eu);
            const float N2 = valueNoise (hf * (0.013f + 0.018f * p1), (2.0f + 8.0f * p2) * t, g.seed ^ 0xf13775c0u);
            const float Gt = (0.03f + 0.08f * std::sqrt (std::min (1.0f, hf / 512.0f))) *
                             clamp01 (0.5f + 0.34f * N1 + 0.16f * N2) * profile.stochasticBias * p10;
            const float Tt = (0.82f + 0.18f * F0) * (0.25f + 0.75f * F1) * (T / maxT) *
                             (0.02f + 0.125f * profile.driftRate * p6) /
                             std::pow (1.0f + 0.0035f * hf, 0.8f - 0.28f * p13);
            const float E = ss ((hf - 18.0f) / 238.0f) * F2 * 0.045f * p8 * profile.phaseBias;
            const float Fe =
                ss ((hf - 20.0f) / std::max (Bc - 20.0f, 1.0e-6f)) * (0.12f + 0.52f * F4) * p5 *
                (0.5f + 0.5f * sin2pi (0.11f * g.g1[6] + x * (0.85f + 1.75f * p2) + (profile.driftRate + 0.42f) * t));
            const float Sw = std::sin (0.029f * hf + kTwoPi * t * (1.3f + 2.0f * profile.phaseBias)) *
                             (0.075f + 0.06f * profile.stochasticBias) * p11;
            float m = (Tt + H + I + B + Gt + E) * (1.0f + Sw) * (1.0f + Fe);

            // The band fades in from band.start to 0.92 Bc and out again by 1.55 Bc. With a low
            // ceiling the start can lie above 0.92 Bc; the span is then held at a tiny positive
            // value and the fade-in becomes a step at band.start.
            const float HB = bandScale * clamp01 (worldBandShape (s, h, t, xc)) * band.weight *
                             ss ((hf - band.start) / std::max (0.92f * Bc - band.start, 1.0e-6f)) *
                             (1.0f - ss ((hf - 0.92f * Bc) / std::max (0.63f * Bc, 1.0e-6f)));
            const float s42 = ss ((hf - 42.0f) / std::max (Bc - 42.0f, 1.0e-6f));
            const float D = s42 * band.suppression * HB * (0.01f + 0.034f * (1.0f - band.addition));
            m = m * (1.0f - clamp01 (D)) + HB * band.addition * (0.004f + 0.03f * p13) * s42;

            if (h <= 48)
            {
                const float LS = lowSupport (s, h, t, La);
                // Up to bin 18 the support is a hard minimum. From 19 to 48 a bin below the scaled
                // support is only drawn part of the way up, by an amount that fades out at bin 48
                // and grows with gravity, anchor and kf.
                const float M = h <= 18 ? std::max (LS, m) : m;
                m = M +
                    (std::max ((0.55f + 0.45f * ff) * LS, M) - M) * (1.0f - ss ((hf - 8.0f) / 40.0f)) * p3 * La * kf;
            }
            // Fades from the ceiling to silence at the limit. The ceiling is at least 96, so the
            // low floor set above, which ends at bin 48, is not affected.
            m *= 1.0f - ss ((hf - Bc) / std::max (L - Bc, 1.0e-6f));
            m = finiteMagnitude (m);
            mag[h] = m;
            harmonicEnergy += (double)H * (double)H;
            energy += (double)m * (double)m;
        }

        // Compares the energy of the H terms alone, taken before gains and floors, with the energy
        // of the finished frame. The result can therefore exceed 1.
        const auto ratio = (float)(harmonicEnergy / std::max (energy, 1.0e-8));
        if (ratio < ff)
        {
            // The lift grows with the shortfall: ff = 0.5 and a ratio of 0.2 give 0.6 times kf.
            // The limit of 0.1 keeps a tiny ff from being used as divisor.
            const float d = kf * clamp01 ((ff - ratio) / std::max (ff, 0.1f));
            for (int k = 1; k <= 36; ++k)
                mag[k] += lowSupport (s, k, t, La) * d * (0.26f + 0.44f * La);
        }
        mag[0] = mag[kBins - 1] = 0.0f;
    }
}

// Needs the magnitudes of buildBaseSpectra, since the texture is matched to their energy.
// Balancing comes last so that it measures the spectrum with texture and detail already in it.
void shapeSpectra (const Setting& s, Workspace& w) noexcept
{
    worldTexturePass (s, w);
    worldDetailPass (s, w);
    bandBalancePass (s, w);
}

// Works in place: the phase left by shapeSpectra is one ingredient of the result, so a second run
// would feed on its own output. Frames must be handled in rising order, because each is unwrapped
// against the finished one before it.
void synthesisePhases (const Setting& s, Workspace& w) noexcept
{
    const Genome& g = s.genome;
    const WorldProfile& profile = s.profile;
    const float p2 = s[kMorphogenesis], p3 = s[kHarmonicGravity], p8 = s[kPhaseTopology], p9 = s[kBodyResonance];
    const float p15 = s[kEdgeIntensity], p19 = s[kLowBandAnchor];
    const float aux1 = s.imprint.aux1;
    const int law = s.phaseLaw;
    // Width in bins of the lattice columns of law 3, from 18 at a phase topology of 0 to 8 at 1.
    // The result is at least 3, so h / groupWidth cannot divide by zero.
    const int groupWidth = [p8]
    {
        const int width = std::min ((int)std::round (18.0f - 10.0f * p8), 28);
        return width < 4 ? 3 : width;
    }();
    const uint32_t latticeKey = g.seed ^ 0x46804e86u;
    const float anchor = std::max (p19, 0.55f * profile.lowAnchorFloor);

    for (int j = 0; j < kFrames; ++j)
    {
        const float t = (float)j / 63.0f;
        const float sigma = sin2pi (t);
        const FrameFields fields (w, j);
        float* phase = w.phase (j);
        const float* previous = j > 0 ? w.phase (j - 1) : nullptr;
        // Frame time walks through the lattice rows, 1 of them at morphogenesis 0 and 7 at 1. Law
        // 3 blends from row to row + 1 so that the phase moves smoothly between them.
        const float rowPosition = t * (6.0f * p2 + 1.0f);
        const int row = (int)std::floor (rowPosition);
        const float rowBlend = ss (rowPosition - (float)row);

        for (int h = 1; h <= kTopBin; ++h)
        {
            const auto hf = (float)h;
            const int n = bandOf (h);
            const float x = (float)n / 255.0f;
            const float a = fields.F[2][n], b = fields.F[3][n];
            // Zero up to bin 10 and full from bin 128, so most phase terms leave the lowest bins
            // alone.
            const float wh = ss ((hf - 10.0f) / 118.0f);
            const float u = (2.0f * a - 1.0f) * (1.05f * p8 + 0.22f) * profile.phaseBias;
            const float v = b * p9 * profile.bodyBias * std::log2 (hf + 1.0f) * (0.032f * p8 + 0.018f);

            float phi = 0.0f;
            switch (law)
            {
            case 0:
                phi = (std::log1p (hf) * -(0.68f * p8 + 0.12f) * (b + 0.5f) + 0.16f * u) * wh;
                break;
            case 1:
                // A phase proportional to the bin number acts as a shift in time. The factor t -
                // 0.5 makes it zero at mid-run and opposite in sign on either side.
                phi = -kTwoPi * hf * (0.022f * p2 + 0.002f) * (t - 0.5f);
                break;
            case 2:
                phi = 0.32f * u * wh + v * (1.0f + 0.45f * sigma);
                break;
            case 3:
            {
                const int column = h / groupWidth;
                const float V0 = latticeValue (column, row, latticeKey);
                const float q = V0 + (latticeValue (column, row + 1, latticeKey) - V0) * rowBlend;
                const float z = u + 0.7f * q;
                // The power is taken of the absolute value and the sign put back, because a
                // negative base with a fractional exponent gives NaN.
                const float P = std::copysign (std::pow (std::abs (z), 1.35f), z);
                phi = wh * (0.82f * (P + 0.4f * p15 * wh * sin2pi (3.2f * x + 1.35f * t)) + 0.06f * hf * p15 * sigma);
                break;
            }
            case 4:
                // The floor groups bands by nine, so neighbouring bands move together and the
                // phase changes in plateaus across the spectrum.
                phi = (0.42f * u +
                       (0.55f * p8 + 0.65f) * sin2pi (0.071f * std::floor ((float)n / 9.0f) + t * (0.88f * p2 + 0.27f) +
                                                      0.31f * g.phaseDrift) +
                       0.12f * sin2pi (2.1f * (float)n / 255.0f + t)) *
                      wh;
                break;
            default:
            {
                const float sw =
                    sin2pi (0.4f * b + t * (0.45f * profile.driftRate + 0.22f) + 0.65f * (float)n / 255.0f);
                phi = ((1.0f + 0.8f * sw) * v + 0.5f * u + 0.28f * sw * profile.bodyBias) * wh;
                break;
            }
            }

            // Adds a small envelope-weighted ripple to the law's phase, then the phase from
            // shapeSpectra at a weight that grows from 0.25 with aux1. Band 255 reads entry 255 /
            // 8 = 31 of partialPhases.
            float psi = g.envelope[(size_t)h] * aux1 * wh *
                            (0.1f * sin2pi (((float)n / 255.0f) * (0.7f * g.phaseDrift + 1.4f) +
                                            t * (0.23f * profile.driftRate + 0.11f)) +
                             0.05f * g.partialPhases[(size_t)(n / 8)]) +
                        phi + wh * phase[h] * (0.45f * aux1 + 0.25f);
            // Draws the low bins towards phase zero so that they stay aligned. With gravity and
            // anchor at 1 the phase vanishes up to bin 6, and the effect is gone by bin 32.
            const float lowCoherence = clamp01 ((1.0f - ss ((hf - 6.0f) / 26.0f)) * (0.35f + 0.65f * p3) * anchor);
            psi *= 1.0f - lowCoherence;
            // Picks the equivalent angle nearest to the previous frame, so values may leave the
            // range of half a turn: after 3.0, a new phase of -3.0 is stored as about 3.28. This
            // avoids jumps of a full turn between frames.
            if (previous != nullptr)
                psi = previous[h] + wrapPi (psi - previous[h]);
            // The next frame reads this value as its reference, so a NaN left here would carry
            // through the bin's remaining frames.
            phase[h] = std::isfinite (psi) ? psi : 0.0f;
        }
        phase[0] = phase[kBins - 1] = 0.0f;
    }
}
} // namespace ORLUNE::Generators::Aion
