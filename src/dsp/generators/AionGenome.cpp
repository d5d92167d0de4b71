/*
 * Grows all that a rebuild needs to know before it touches a grid. makeSetting clamps and rounds
 * the parameters, looks up the world's constant rows and lets buildGenome hash World and Genome
 * Variant into the gene tables. computeWorldNegativeMask later reads those tables from the
 * finished Setting, so it needs a Setting that makeSetting has filled. Nothing here keeps state
 * between calls: results depend on the arguments and the constants alone, which is what makes
 * equal parameters repeat bit for bit.
 */
#include "dsp/generators/AionGenome.h"

#include "dsp/generators/AionMath.h"
#include "dsp/generators/BoundedConversions.h"

#include <algorithm>

namespace ORLUNE::Generators::Aion
{
namespace
{
// Each row follows the member order of WorldProfile, so reordering that struct silently reassigns
// these numbers. The last column replaces Transport Mode 3; world 8 names 3 itself and therefore
// keeps it.
constexpr WorldProfile kWorlds[kWorldCount] = {
    {1.06f, 0.14f, 0.22f, 0.055f, 0.16f, 0.48f, 0.38f, 0.9f, 0.58f, 0.65f, 5.0f, 1},
    {0.27f, 0.98f, 0.95f, 0.18f, 0.66f, 0.72f, 0.63f, 0.64f, 0.62f, 0.27f, 7.0f, 1},
    {0.86f, 0.54f, 0.48f, 0.095f, 0.94f, 0.34f, 0.72f, 0.97f, 0.54f, 0.53f, 7.3f, 1},
    {0.61f, 0.66f, 0.65f, 0.24f, 0.58f, 0.61f, 0.9f, 0.75f, 0.66f, 0.43f, 6.1f, 1},
    {0.48f, 0.69f, 0.8f, 0.15f, 0.59f, 0.93f, 0.55f, 0.78f, 0.57f, 0.36f, 6.3f, 1},
    {0.46f, 0.73f, 0.68f, 0.36f, 0.72f, 0.42f, 0.78f, 0.66f, 0.58f, 0.34f, 6.8f, 2},
    {0.9f, 0.21f, 0.35f, 0.045f, 0.23f, 0.55f, 0.62f, 0.87f, 0.74f, 0.58f, 4.7f, 1},
    {0.35f, 0.63f, 0.56f, 0.3f, 0.36f, 0.84f, 0.48f, 0.7f, 0.5f, 0.3f, 6.2f, 1},
    {0.69f, 0.54f, 0.58f, 0.18f, 0.5f, 0.63f, 0.69f, 0.77f, 0.62f, 0.47f, 6.0f, 3},
};

// Own strength of worlds 0 .. 7 and the three auxiliary values.
constexpr float kImprints[8][4] = {
    {0.34f, 0.24f, 0.0f, 0.34f},  {0.74f, 0.52f, 0.62f, 0.18f}, {0.82f, 0.7f, 0.72f, 0.68f},
    {0.72f, 0.44f, 0.48f, 0.38f}, {0.78f, 0.58f, 0.38f, 0.42f}, {0.76f, 0.5f, 0.58f, 0.44f},
    {0.78f, 0.26f, 0.68f, 0.26f}, {0.76f, 0.34f, 0.42f, 0.24f},
};

// The second salt splits one mixed key into two independent streams: the seed itself, and the key
// behind partials, formants and phases.
constexpr uint32_t kCoreSalt = 0xa10f1e1du;
constexpr uint32_t kSecondKeySalt = 0x6a09e667u;

// Salts of the gene groups; no two groups share one.
enum Salt : uint32_t
{
    // Changing a salt regrows its whole gene group for every world and variant, and so changes the
    // tables that stored parameters give.
    kSaltG1 = 0x1b873593u,
    kSaltG2 = 0xcc9e2d51u,
    kSaltG3 = 0xe6546b64u,
    kSaltRatios = 0x85ebca77u,
    kSaltFormantSpan = 0xc2b2ae3du,
    kSaltFormantWidth = 0x27d4eb2fu,
    kSaltPhases = 0x165667b1u,
    kSaltOffsets = 0xd3a2646cu,
    kSaltGains = 0xfd7046c5u,
    kSaltRates = 0xb55a4f09u,
    kSaltShapes = 0x9e3779b1u,
};

// The hash input of gene n of a group: the index is mixed with 0x9e3779b9 + n before the salt.
uint32_t gene (uint32_t key, uint32_t salt, uint32_t n) noexcept
{
    return lowbias32 (key ^ lowbias32 (0x9e3779b9u + n) ^ salt);
}

// Uniform in [0, 1), so a gene scaled as base + span * u stays within base .. base + span.
float unitGene (uint32_t key, uint32_t salt, uint32_t n) noexcept
{
    return unitHash (gene (key, salt, n));
}

float bipolarGene (uint32_t key, uint32_t salt, uint32_t n) noexcept
{
    return bipolarHash (gene (key, salt, n));
}

// World and variant are hashed separately before they are combined, so neighbouring pairs such as
// (1, 0) and (0, 1) do not meet in the same key.
uint32_t mixedKey (int world, int variant) noexcept
{
    return lowbias32 (((uint32_t)world ^ 0x20000u) + 0x9e3779b9u) ^ lowbias32 ((uint32_t)variant + 0x85ebca6bu) ^
           kCoreSalt;
}

// The frequency ratio of partial h (0 .. 15). The power 1.18 leans the random part F towards 0.
// Ratios need not ascend with h: in world 5, h / 3 is an integer division and h % 5 restarts, so h
// = 4 gives 3.833 + 0.25 F but h = 5 only 1.833 + 0.25 F.
float partialRatio (int world, int h, float levelSway, uint32_t key) noexcept
{
    const float F = std::pow (unitGene (key, kSaltRatios, (uint32_t)h), 1.18f);
    const auto hf = (float)h;
    float ratio = 0.0f;
    switch (world)
    {
    case 1:
        ratio = 1.0f + 0.31f * hf + (0.65f + 0.45f * F) * (1.618034f + 0.18f * levelSway);
        break;
    case 4:
        ratio = 1.2f + 0.48f * hf + 0.72f * F;
        break;
    case 5:
        ratio = 0.333f * (float)(h / 3) + 1.0f + 0.5f * (float)((h % 5) + 1) + 0.25f * F;
        break;
    case 7:
        ratio = 1.0f + (0.78f + 0.52f * F) * std::sqrt (hf + 1.0f);
        break;
    default:
        ratio = 1.0f + 0.42f * hf + 4.7f * F;
        break;
    }
    return std::max (ratio, 0.45f);
}
} // namespace

const WorldProfile& worldProfile (int world) noexcept
{
    // The clamp keeps any index inside the table. The reference points at static data and stays
    // valid for the whole run.
    return kWorlds[std::clamp (world, 0, kWorldCount - 1)];
}

WorldImprint worldImprint (int world) noexcept
{
    WorldImprint imprint;
    world = std::clamp (world, 0, kWorldCount - 1);
    // kImprints has only eight rows, so world 8 must take the other branch, which mixes worlds 0,
    // 3, 4 and 6. Strengths not set here stay 0.
    if (world < 8)
    {
        imprint.strength[(size_t)world] = kImprints[world][0];
        imprint.aux1 = kImprints[world][1];
        imprint.aux2 = kImprints[world][2];
        imprint.aux3 = kImprints[world][3];
    }
    else
    {
        imprint.strength[0] = 0.18f;
        imprint.strength[4] = 0.22f;
        imprint.strength[6] = 0.32f;
        imprint.strength[3] = 0.36f;
        imprint.aux1 = 0.42f;
        imprint.aux2 = 0.5f;
        imprint.aux3 = 0.32f;
    }
    return imprint;
}

uint32_t genomeSeed (int world, int variant) noexcept
{
    return lowbias32 (mixedKey (world, variant));
}

Genome buildGenome (int world, float genomeVariant) noexcept
{
    Genome g;
    // The variant is quantised to 24 bits before hashing: 0.5 becomes 8388607.5 and rounds to
    // 8388608. Values that round to the same integer share a genome; the next integer gives an
    // unrelated one.
    g.variant = (int)std::round (Bounded::clamp (genomeVariant, 0.0f, 1.0f) * 16777215.0f);
    const uint32_t s = genomeSeed (world, g.variant);
    const uint32_t second = lowbias32 (mixedKey (world, g.variant) ^ kSecondKeySalt);
    g.seed = s;

    // The first three of these values also become levelSway, phaseDrift and centreShift below.
    for (uint32_t group = 0; group < 4; ++group)
        for (uint32_t lane = 0; lane < 4; ++lane)
            g.g1[group * 4 + lane] = bipolarGene (s, kSaltG1 + group * 0x632be5abu, lane);
    // g2 and g3 use the same row keys; only their salts keep row n of one from repeating row n of
    // the other.
    for (uint32_t row = 0; row < 8; ++row)
        for (uint32_t i = 0; i < 16; ++i)
            g.g2[row * 16 + i] = bipolarGene (s ^ lowbias32 (0x9e3779b9u + row), kSaltG2, i);
    for (uint32_t row = 0; row < 12; ++row)
        for (uint32_t i = 0; i < 16; ++i)
            g.g3[row * 16 + i] = bipolarGene (s ^ lowbias32 (0x9e3779b9u + row), kSaltG3, i);

    // Maps -1 .. 1 to 0 .. 1. levelSway has to be set before the partial ratios, because world 1
    // reads it there.
    g.levelSway = clamp01 ((g.g1[0] + 1.0f) * 0.5f);
    g.phaseDrift = clamp01 ((g.g1[1] + 1.0f) * 0.5f);
    g.centreShift = clamp01 ((g.g1[2] + 1.0f) * 0.5f);

    for (int h = 0; h < 16; ++h)
        g.partialRatios[(size_t)h] = partialRatio (world, h, g.levelSway, second);

    // World 4 starts its formants higher and with a larger least width; world 1 allows the largest
    // widths, up to 15.
    const float base = world == 4 ? 44.0f : 26.0f;
    const float widthLow = world == 4 ? 3.2f : 1.5f;
    const float widthHigh = world == 1 ? 15.0f : 8.5f;
    constexpr float kUpperOffsets[4] = {136.0f, 170.0f, 204.0f, 238.0f};
    for (int i = 0; i < 8; ++i)
    {
        // r lies in about 17.3 .. 84.5 bins. Outside world 4 the first centre thus falls in 37.2
        // .. 80.9 and the second in 71.2 .. 114.9: the ranges overlap, so code reading the centres
        // must not assume ascending order.
        const float r = 96.0f * (0.7f * unitGene (second, kSaltFormantSpan, (uint32_t)i) + 0.18f);
        float centre = 0.0f;
        if (i < 3)
            centre = base + 0.65f * r + 34.0f * (float)i;
        else if (i == 3)
            centre = base + 102.0f + r;
        else
            centre = base + kUpperOffsets[i - 4] + r;
        g.formantCentres[(size_t)i] = std::clamp (centre, 14.0f, 760.0f);
        // The mask of world 4 multiplies the squared distance by this value, so there a larger
        // width makes a narrower peak.
        g.formantWidths[(size_t)i] =
            widthLow + unitGene (second, kSaltFormantWidth, (uint32_t)i) * (widthHigh - widthLow);
    }

    // The product spans two turns either way; wrapping brings it back into -pi .. pi.
    for (uint32_t i = 0; i < 32; ++i)
        g.partialPhases[i] = wrapPi (bipolarGene (second, kSaltPhases, i) * kTwoPi);
    for (uint32_t i = 0; i < 16; ++i)
    {
        // Offsets lie in -0.38 .. 0.38, gains in 0.18 .. 1. No gain reaches 0, so no band of the
        // envelope is silenced by its gene.
        g.bandOffsets[i] = 0.76f * unitGene (s, kSaltOffsets, i) - 0.38f;
        g.bandGains[i] = clamp01 (0.82f * unitGene (s, kSaltGains, i) + 0.18f);
    }
    for (uint32_t i = 0; i < 12; ++i)
        g.rateFactors[i] = 0.8f * unitGene (s, kSaltRates, i) + 0.62f;

    // Base and span are paired by index, and each shape has its own range: shapes[1] runs over 1.8
    // .. 5.9, shapes[2] over 5 .. 13. The mask formulas rely on these ranges.
    constexpr float kShapeBase[8] = {0.38f, 1.8f, 5.0f, 0.3f, 0.08f, 0.12f, 0.72f, 0.2f};
    constexpr float kShapeSpan[8] = {0.97f, 4.1f, 8.0f, 0.42f, 0.16f, 0.3f, 0.66f, 0.8f};
    for (uint32_t i = 0; i < 8; ++i)
        g.shapes[i] = kShapeBase[i] + kShapeSpan[i] * unitGene (s, kSaltShapes, i);

    for (int i = 0; i < kBins; ++i)
    {
        const auto fi = (float)i;
        // Three ramps over the bins: s1 rises from 16 to 90, s2 from 620 to 920 and s3 from 42 to
        // 480. Up to bin 16 the envelope is 0; at bin 500 the ramps sum to 1; from 920 on only the
        // 0.65 share is left.
        const float s1 = ss ((fi - 16.0f) / 74.0f);
        const float s2 = ss ((fi - 620.0f) / 300.0f);
        const float s3 = ss ((fi - 42.0f) / 438.0f);
        // One gain covers 29 bins, and the 16 gains repeat after 464 bins.
        const float gain = g.bandGains[(size_t)((i / 29) % 16)];
        g.envelope[(size_t)i] = clamp01 (((1.0f - s2) * s1 * 0.35f + 0.65f * s3) * (0.28f + 0.72f * gain));
    }
    return g;
}

Setting makeSetting (const Parameters& values) noexcept
{
    Setting setting;
    setting.values = values;
    // The stepped parameters are clamped here too, so a World of 3 reads as 1 in unit. Use world,
    // phaseLaw and transportMode for those.
    for (size_t id = 0; id < values.size(); ++id)
        setting.unit[id] = clamp01 (values[id]);
    setting.world = Bounded::roundHalfAway (values[kWorldType], 0, 8);
    setting.phaseLaw = Bounded::roundHalfAway (values[kPhaseLaw], 0, 5);
    setting.profile = worldProfile (setting.world);
    setting.imprint = worldImprint (setting.world);
    const int mode = Bounded::roundHalfAway (values[kTransportMode], 0, 3);
    // Needs the profile, and so the rounded world, to be set first.
    setting.transportMode = mode == 3 ? setting.profile.defaultTransportMode : mode;
    setting.genome = buildGenome (setting.world, values[kGenomeVariant]);
    return setting;
}

bool worldThreeDark (const Setting& setting) noexcept
{
    return setting.values[kLowBandAnchor] > 0.85f && setting.values[kBrightness] < 0.45f &&
           setting.values[kSpectralFertility] < 0.48f;
}

// Each threshold is stricter than in worldThreeDark, so whenever this holds, that holds as well.
bool worldThreeDarkFloor (const Setting& setting) noexcept
{
    return setting.values[kLowBandAnchor] > 0.86f && setting.values[kBrightness] < 0.42f &&
           setting.values[kSpectralFertility] < 0.46f;
}

// The world is passed separately and may differ from setting.world, but genes and parameters still
// come from the setting.
float computeWorldNegativeMask (const Setting& setting, int world, int bin, int frame) noexcept
{
    const Genome& g = setting.genome;
    const auto c = (float)std::max (bin, 1);
    const float e = std::log2 (1.0f + c);
    const float f = (float)frame / 63.0f;
    // A smoothstep over bins, 0 up to lo and 1 from lo + span. Each world multiplies its pattern
    // by one, so the lowest bins are never attenuated: world 0 starts at bin 128 and is in full
    // force at 720.
    const auto S = [c] (float lo, float span) { return ss ((c - lo) / span); };

    float mask = 0.0f;
    switch (std::clamp (world, 0, 8))
    {
    case 0:
        mask = 0.2f * S (128.0f, 592.0f) * (0.5f + 0.5f * sin2pi (4.0f * e + 0.11f * f));
        break;
    case 1:
    {
        // A comb with a period of about 15 bins that slides by 3.2 radians over the table. The
        // seventh power narrows the open teeth: at q = 0.9 the first term is already 0.38.
        const float q = clamp01 (0.5f + 0.5f * std::cos (0.41f * c + 3.2f * f));
        mask = ((1.0f - std::pow (q, 7.0f)) * 0.72f + 0.18f * square (std::sin (0.017f * c))) * S (48.0f, 672.0f);
        break;
    }
    case 2:
    {
        const float q = clamp01 (0.5f + 0.5f * std::sin (0.115f * c + 7.0f * f));
        mask = (1.0f - q * q) * 0.38f * S (64.0f, 556.0f);
        break;
    }
    case 3:
        // The dark case drops the moving ripple for a steady 0.72 from bin 360 up.
        if (worldThreeDark (setting))
            mask = 0.72f * S (46.0f, 314.0f);
        else
            mask = (1.0f - (0.5f + 0.5f * std::sin (g.shapes[1] * e + kTwoPi * g.shapes[0] * f))) * 0.22f *
                   S (96.0f, 664.0f);
        break;
    case 4:
    {
        constexpr float kRates[5] = {0.12f, 0.14f, 0.16f, 0.18f, 0.2f};
        float L = 0.0f;
        for (int n = 0; n < 5; ++n)
        {
            const float centre = g.formantCentres[(size_t)n] * (1.0f + 0.1f * sin2pi (kRates[n] * f));
            L += 1.0f / (square (e - std::log2 (1.0f + centre)) * 1.65f * g.formantWidths[(size_t)n] + 1.0f);
        }
        // Five peaks can add up to 1.25 after scaling, hence the limit to 1 below. A lone peak
        // gives L = 0.25 and a mask of 0.42.
        L *= 0.25f;
        mask = (L < 0.0f ? 0.56f : 0.56f * (1.0f - std::min (L, 1.0f))) * S (28.0f, 392.0f);
        break;
    }
    case 5:
    {
        // floor holds the comb still over a run of frames, then shifts it by 1.7 radians at once.
        const float qE = clamp01 (0.5f + 0.5f * std::cos (0.092f * c + 1.7f * std::floor (g.shapes[2] * f)));
        const float qF = clamp01 (0.5f + 0.5f * std::sin (0.043f * c + 4.0f * f));
        mask = ((1.0f - std::pow (qE, 4.0f)) * 0.62f + 0.2f * qF * qF) * S (42.0f, 658.0f);
        break;
    }
    case 6:
    {
        const auto n = (float)bandOfBin (bin);
        // Distance from a drifting centre in window widths: the mask is 0 at the centre and 0.28
        // one width away.
        const float z = (n / 255.0f - (g.shapes[3] + g.shapes[4] * sin2pi (0.31f * f))) / 0.085f;
        mask = (1.0f - std::exp (-z * z)) * 0.45f * S (72.0f, 648.0f);
        break;
    }
    case 7:
    {
        const float q = clamp01 (0.5f + 0.5f * std::sin (1.7f * std::sqrt (c) + 1.1f * f));
        // Stretches of 23 bins share a gain. Those above the threshold open down to 0.23; the rest
        // keep a flat 0.78.
        const float gain = g.bandGains[(size_t)((std::max (bin, 0) / 23) % 16)];
        mask = (gain > 0.78f - 0.18f * g.shapes[5] ? 0.78f - 0.55f * q * q * q : 0.78f) * S (22.0f, 738.0f);
        break;
    }
    default:
    {
        // Three phases along the table: frame 0 gives 0.26, frame 35 gives 0.16 (bump at 1), and
        // the last frame only the 0.34 ripple.
        const float r1 = ss ((f - 0.58f) / 0.32f);
        const float bump = ss ((f - 0.22f) / 0.32f) * (1.0f - ss ((f - 0.62f) / 0.28f));
        mask = (0.34f * r1 * square (std::sin (0.013f * c)) + 0.26f * (1.0f - r1) * (1.0f - bump) + 0.16f * bump) *
               S (70.0f, 670.0f);
        break;
    }
    }
    return clamp01 (mask);
}
} // namespace ORLUNE::Generators::Aion
