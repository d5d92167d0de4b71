/*
 * Models a creature's vocal tract in three pure stages, each feeding the next. The first blends a
 * vowel path with seeded, morph-dependent wobble into an articulation; the second bends the
 * species' resting tube with that articulation, section by section; the third reduces the tube to
 * reflections and shape measures. Nothing is kept between calls, so equal arguments give equal
 * results. The first two stages must be given the same parameters, because each looks up the
 * species row for itself.
 */
#include "dsp/generators/BioformantOrganismModel.h"

#include "dsp/generators/BoundedConversions.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::Generators::Bioformant
{
namespace
{
constexpr float kTwoPi = 6.2831855f;

// The row index is the species number, and the ten scalars after each profile are matched to the
// fields of Species by position alone. Reordering those fields would silently shift every row.
constexpr Species kSpeciesTable[kSpeciesCount] = {
    {{0.55f, 0.65f, 0.75f, 0.85f, 0.95f, 1.0f, 0.95f, 0.85f, 0.78f, 0.72f, 0.66f, 0.6f, 0.55f, 0.5f, 0.45f, 0.42f},
     1.0f, 0.1f, 0.55f, 0.45f, 0.0f, 1.0f, 0.5f, 0.05f, 6.5f, 1.0f},
    {{0.3f, 0.32f, 0.34f, 0.36f, 0.38f, 0.4f, 0.42f, 0.44f, 0.46f, 0.48f, 0.5f, 0.52f, 0.54f, 0.5f, 0.4f, 0.3f},
     0.85f, 0.0f, 0.7f, 0.25f, 0.05f, 0.86f, 0.4f, 0.85f, 9.5f, 0.4f},
    {{0.45f, 0.6f, 0.78f, 0.9f, 1.05f, 1.2f, 1.18f, 1.05f, 0.92f, 0.82f, 0.72f, 0.62f, 0.55f, 0.48f, 0.42f, 0.38f},
     1.2f, 0.18f, 0.6f, 0.55f, 0.15f, 0.92f, 0.55f, 0.18f, 5.8f, 0.85f},
    {{0.22f, 0.24f, 0.26f, 0.28f, 0.3f, 0.3f, 0.3f, 0.28f, 0.26f, 0.24f, 0.22f, 0.2f, 0.18f, 0.16f, 0.14f, 0.12f},
     0.55f, 0.04f, 0.8f, 0.18f, 0.1f, 1.4f, 0.3f, 0.65f, 11.0f, 0.3f},
    {{0.36f, 0.46f, 0.58f, 0.68f, 0.76f, 0.82f, 0.78f, 0.7f, 0.6f, 0.5f, 0.42f, 0.34f, 0.28f, 0.22f, 0.18f, 0.16f},
     0.78f, 0.06f, 0.65f, 0.22f, 0.2f, 1.18f, 0.25f, 0.4f, 8.0f, 0.55f},
    {{0.62f, 0.78f, 0.95f, 1.1f, 1.25f, 1.3f, 1.22f, 1.1f, 0.95f, 0.85f, 0.78f, 0.7f, 0.62f, 0.56f, 0.5f, 0.45f},
     1.35f, 0.22f, 0.4f, 0.85f, 0.05f, 0.78f, 0.62f, 0.05f, 4.2f, 1.1f},
    {{0.55f, 0.7f, 0.85f, 1.0f, 1.1f, 1.15f, 1.1f, 1.0f, 0.9f, 0.8f, 0.72f, 0.66f, 0.6f, 0.55f, 0.5f, 0.45f},
     1.05f, 0.2f, 0.55f, 0.4f, 0.0f, 1.0f, 0.55f, 0.04f, 5.0f, 0.95f},
    {{0.4f, 0.42f, 0.5f, 0.62f, 0.78f, 0.92f, 0.88f, 0.75f, 0.66f, 0.62f, 0.58f, 0.52f, 0.46f, 0.4f, 0.34f, 0.3f},
     0.95f, 0.12f, 0.72f, 0.32f, 0.35f, 1.1f, 0.42f, 0.32f, 7.5f, 0.6f},
};

// Three vowel targets (tongue place, tongue height, jaw, lips) per path: P0 -> P1 over the
// first half of the morph axis, P1 -> P2 over the second.
struct Vowel
{
    float a, b, c, d;
};

// Paths 3, 4 and 5 end on exactly the target they start from; path 7 ends only close to it.
constexpr Vowel kVowelPaths[kVowelPathCount][3] = {
    {{0.3f, 0.2f, 0.85f, 0.65f}, {0.65f, 0.55f, 0.55f, 0.55f}, {0.85f, 0.85f, 0.3f, 0.45f}},
    {{0.25f, 0.55f, 0.55f, 0.3f}, {0.2f, 0.8f, 0.25f, 0.2f}, {0.3f, 0.2f, 0.85f, 0.65f}},
    {{0.85f, 0.85f, 0.3f, 0.45f}, {0.3f, 0.2f, 0.85f, 0.65f}, {0.25f, 0.55f, 0.55f, 0.3f}},
    {{0.2f, 0.35f, 0.45f, 0.3f}, {0.15f, 0.2f, 0.55f, 0.25f}, {0.2f, 0.35f, 0.45f, 0.3f}},
    {{0.55f, 0.45f, 0.55f, 0.4f}, {0.8f, 0.65f, 0.4f, 0.3f}, {0.55f, 0.45f, 0.55f, 0.4f}},
    {{0.5f, 0.5f, 0.55f, 0.45f}, {0.52f, 0.5f, 0.56f, 0.46f}, {0.5f, 0.5f, 0.55f, 0.45f}},
    {{0.4f, 0.6f, 0.4f, 0.3f}, {0.55f, 0.55f, 0.55f, 0.55f}, {0.65f, 0.35f, 0.65f, 0.7f}},
    {{0.45f, 0.45f, 0.5f, 0.4f}, {0.55f, 0.5f, 0.6f, 0.5f}, {0.5f, 0.45f, 0.45f, 0.35f}},
    {{0.6f, 0.5f, 0.45f, 0.55f}, {0.8f, 0.85f, 0.2f, 0.2f}, {0.55f, 0.55f, 0.6f, 0.6f}},
};

// Flooring, unlike truncation, keeps negative input in the same sawtooth: -0.25 gives 0.75.
float fractionalPart (float x) noexcept
{
    return x - std::floor (x);
}

// The result is 1 at the centre and about 0.37 one width away, so width is not a standard
// deviation. It must not be zero.
float gaussianBump (float x, float centre, float width) noexcept
{
    const float z = (x - centre) / width;
    return std::exp (-(z * z));
}
} // namespace

const Species& speciesRow (int species) noexcept
{
    return kSpeciesTable[std::clamp (species, 0, kSpeciesCount - 1)];
}

int speciesOf (const Parameters& p) noexcept
{
    return Bounded::roundHalfAway (p[kSpecies], 0, kSpeciesCount - 1);
}

int vowelPathOf (const Parameters& p) noexcept
{
    return Bounded::roundHalfAway (p[kVowelPath], 0, kVowelPathCount - 1);
}

int exciterModeOf (const Parameters& p) noexcept
{
    return Bounded::roundHalfAway (p[kExciterMode], 0, 4);
}

int phaseLawOf (const Parameters& p) noexcept
{
    return Bounded::roundHalfAway (p[kPhaseLaw], 0, 3);
}

// The numbers refer to rows of kVowelPaths and must follow any reordering there. The recipe also
// uses this answer to decide whether a frame set's phases are closed into a loop.
bool isSteadyVowelPath (int vowelPath) noexcept
{
    return vowelPath == 3 || vowelPath == 4 || vowelPath == 5 || vowelPath == 7;
}

BioLatent computeOrganismState (const Parameters& p, uint32_t organismSeed, float t) noexcept
{
    const int vp = vowelPathOf (p);
    const Species& S = speciesRow (speciesOf (p));
    const float art = clamp01 (p[kArticulation]);
    const float ap = clamp01 (p[kAperture]);
    const float nas = clamp01 (p[kNasalBranch]);
    const float tur = clamp01 (p[kTurbulence]);
    const float grit = clamp01 (p[kGrit]);
    const float br = clamp01 (p[kBrightness]);
    const float mu = clamp01 (p[kMucosa]);
    const float fsp = Bounded::clamp (p[kFormantSpread], -1.0f, 1.0f);
    const float zc = Bounded::clamp (p[kZMigration], -1.0f, 1.0f);
    const float zAbs = std::min (1.0f, std::abs (p[kZMigration]));
    // Each salt picks its own repeatable value from the seed. With no running generator, draws can
    // be added or reordered without disturbing the others.
    const auto u = [organismSeed] (uint32_t salt) { return unitOf (mixCore (organismSeed ^ salt)); };

    // Vowel position along the path.
    const float e = 2.0f * clamp01 (t);
    // Limiting the leg to 1 lets t = 1 land on the third target (e = 2, lt = 1) instead of
    // indexing past it. At t = 0.75, e is 1.5, so path 0 takes a halfway between 0.65 and 0.85,
    // which is 0.75.
    const float leg = std::floor (e) > 0.0f ? 1.0f : 0.0f;
    const float lt = e - leg;
    const Vowel& from = kVowelPaths[vp][(int)leg];
    const Vowel& to = kVowelPaths[vp][(int)leg + 1];
    const float a = lerp (from.a, to.a, lt);
    const float b = lerp (from.b, to.b, lt);
    const float c = lerp (from.c, to.c, lt);
    const float d = lerp (from.d, to.d, lt);

    // Seeded wobble.
    const float uA = u (0xFB9D6DD5u);
    const float wD = (2.0f * u (0x5F1D0F8Cu) - 1.0f) * 0.6f;
    const float fr = fractionalPart (uA + t);
    // wD lies within 0.6 of zero, so the exponent stays between 0.04 and 1.96. Being positive, it
    // makes the warp vanish at both ends of the cycle, and cosv below still closes on itself.
    const float warp = std::pow (fr, 1.0f + 1.6f * wD) - fr;
    const float s1 = std::sin (kTwoPi * (u (0xB556A743u) + t));
    // The rates 1.3, 2.7 and 5.1 are not whole numbers, so this wobble does not return to its
    // start at t = 1. The tanh holds the seeded sum inside -1 to 1.
    const float tn = std::tanh (std::sin (kTwoPi * (1.3f * t + 0.17f)) * (2.0f * u (0xDEA73CA3u) - 1.0f) +
                                std::sin (kTwoPi * (2.7f * t + 0.43f)) * (2.0f * u (0xB306BD0Cu) - 1.0f) * 0.5f +
                                std::sin (kTwoPi * (5.1f * t + 0.71f)) * (2.0f * u (0x3E701784u) - 1.0f) * 0.25f);
    // One and two whole turns over the morph axis bring this wobble back to its starting value,
    // which a looping vowel needs. The weights add up to 1, so it stays within -1 to 1.
    const float vw = 0.72f * std::sin (kTwoPi * (u (0x39DDA4F9u) + t)) +
                     0.28f * std::sin (kTwoPi * (2.0f * t + 0.37f * uA + 0.19f));
    const float k1 = clamp01 (0.5f * wD + 0.5f);
    const float cosv = std::cos (kTwoPi * (fr + k1 * warp));

    const bool steady = isSteadyVowelPath (vp);
    const float m = steady ? Bounded::clamp (vw, -1.0f, 1.0f) : tn;
    const float mh = 0.5f * m + 0.5f;
    const float g0 = 0.5f * s1;
    const float g1 = -0.5f * cosv;

    // Signed depth of the migration. It can reach 1.12 * 1.3 = 1.456 in size, enough to push
    // targets out of 0 to 1, hence the limiting at the end. At zero migration only the vowel path
    // and the tiny jitter terms still move the tract.
    const float Z = (steady ? 0.82f : 1.0f) * (0.92f + 0.2f * tur) * (0.62f + 0.68f * art) * zc;
    const float absZ = std::abs (Z);

    // Articulated targets, then moved by the migration.
    const float Q0 = ap + 0.55f * art * (d - ap);
    const float Q1 = 0.5f + art * (a - 0.5f);
    const float Y0 = 0.5f + art * (b - 0.5f);
    const float Y1 = 0.5f + 0.7f * art * ((a + b) / 2.0f - 0.5f);
    const float L0 = 0.32f + 0.46f * clamp01 (0.4f * fsp + 0.5f);
    const float L1 = 0.3f + 0.55f * ap + 0.7f * art * (c - 0.3f - 0.55f * ap);
    // Every nasal term, here and in the moves below, carries the factor nas, so a nasal branch of
    // 0 gives a coupling of exactly 0.
    const float nasK = ((S.nasalScale + 0.5f) / 2.0f + 0.5f) * nas;

    float R0 = Q0 + Z * (0.34f * g0 - 0.09f * m);
    float R1 = Q1 + Z * (0.34f * g1 + 0.12f * m);
    float Ya = Y0 + Z * (0.1f * m + 0.28f * g1 - 0.1f * g0);
    float W0 = L0 + Z * (0.22f * m + 0.1f * g1);
    float W1 = L1 + Z * (-0.22f * g0 + 0.07f * g1);
    float W2 = nasK + nas * Z * (0.3f * g0 + 0.12f * m);
    float W3 = Y1 + Z * (0.24f * m + 0.12f * g1);
    // Reads R0 before the sweep below changes it; moving this line after that block would alter
    // the turbulence.
    float T0 = tur * absZ * (0.24f * mh + 0.2f) + 0.07f * grit * zAbs * (1.0f - R0) + 0.5f * tur + 0.2f * grit;
    float T1 = absZ * (0.1f * g1 - 0.07f * g0) + 0.055f * zc * m + 0.55f * S.brightBase + 0.3f;

    // The sweep drives the two ends of the morph axis apart, which would break a steady path's
    // loop. With zc = 1, R0 moves by -0.08 at t = 0 and by +0.08 at t = 1, and not at all in the
    // middle.
    if (!steady)
    {
        const float tc = t - 0.5f;
        const float sw = smoothstep (clamp01 ((t - 0.12f) / 0.82f));
        Ya += 0.12f * art * zc * (sw - 0.5f);
        R0 += 0.16f * zc * tc;
        R1 += 0.18f * art * zc * tc;
        W0 += 0.16f * zc * tc;
        W1 -= 0.1f * zc * tc;
        W2 += 0.13f * nas * zc * tc;
        W3 += 0.14f * art * zc * tc;
        T0 += 0.18f * tur * zAbs * sw;
        T1 += 0.07f * zc * tc;
    }

    const float jit = 0.01f * std::sin (kTwoPi * (u (0x1F0F735Eu) + t)) + 0.004f * m;
    const float s5 = std::sin (kTwoPi * (u (0x85BAC1D3u) + t));
    const float Pk = 0.1f * Z * m + 0.13f * zAbs * mh;
    const float Mu = 0.7f * mu + 0.3f * S.mucosaBase;
    const float T1Fine = T1 + 0.014f * s5;

    BioLatent latent{};
    // Limits are applied only now, so offsets of opposite sign can cancel before anything is cut
    // off.
    latent.tonguePlace = clamp01 (R1 + jit);
    latent.tongueHeight = clamp01 (Ya);
    latent.tongueMass = clamp01 (W3);
    latent.pinchPlace = clamp01 (W0);
    latent.turbulence = clamp01 (T0);
    latent.lipAperture = clamp01 (R0 + 0.5f * jit);
    latent.jawOpen = clamp01 (W1);
    latent.nasalCoupling = clamp01 (W2);
    // The brightness parameter has a 35 % say; the rest comes from the species and the movement.
    latent.brightness = clamp01 (lerp (T1Fine, br, 0.35f));
    latent.tissueLoad = clamp01 (0.85f * Mu + 0.1f + grit * Pk);
    latent.tractLength = (0.45f + 1.0999999f * clamp01 (p[kThroatLength])) * S.lengthScale;
    latent.ripple = S.ripple;
    return latent;
}

// Each section starts at its resting area and is scaled in turn by jaw, tongue, lips, wall ripple
// and pinch. The cavity step then blends back towards the resting area, so it has to come after
// those factors.
AreaFunction buildAreaFunction (const Parameters& p, const BioLatent& L) noexcept
{
    const Species& S = speciesRow (speciesOf (p));
    const float cavities = p[kCavityCount];
    // Fewer than 2 cavities count as 2. Seven give 0.583, and two give 0.167, which the next line
    // raises to 0.2.
    const float cf = cavities < 2.0f ? 1.0f / 6.0f : std::min (cavities, 12.0f) / 12.0f;
    const float cc = Bounded::clamp (cf, 0.2f, 1.0f);
    // Twelve cavities make cc equal to 1; the floor keeps the division below away from zero.
    const float ccw = std::max (1.0f - cc, 0.000001f);
    const float spreadK = 0.2f * Bounded::clamp (p[kFormantSpread], -1.0f, 1.0f);

    AreaFunction area{};
    for (int i = 0; i < kSections; ++i)
    {
        const float x = (float)i / 15.0f;
        const float P = S.profile[i];
        const float a0 = P * (1.0f + 0.55f * L.jawOpen * smoothstep (clamp01 ((x - 0.2f) / 0.6f)));
        // The hump's centre travels from 0.3 to 0.75 of the tube. At its centre the factor is 0.45
        // for a height of 0 and reaches the floor of 0.25 at a height of 0.5, so a higher tongue
        // then widens the narrow stretch instead of deepening it.
        const float a1 = a0 * Bounded::clamp (1.0f - (0.4f * L.tongueHeight + 0.55f) *
                                                         gaussianBump (x, 0.45f * L.tonguePlace + 0.3f, 0.18f),
                                              0.25f, 1.6f);
        const float a2 = a1 * Bounded::clamp (1.0f - 0.32f * L.tongueMass * gaussianBump (x, 0.55f, 0.12f), 0.4f, 1.6f);
        // Only the last three sections lie beyond x = 0.8. At the lips themselves the factor runs
        // from 0.45 closed to 1.3 fully open.
        const float a3 = a2 * (1.0f + smoothstep (clamp01 ((x - 0.8f) / 0.2f)) * ((0.85f * L.lipAperture + 0.45f) - 1.0f));
        // The bracketed sine term lies between -1 and 0, so ripple only ever narrows the tube.
        const float a4 =
            L.ripple <= 0.0f
                ? a3
                : a3 * (1.0f + 0.45f * L.ripple * (0.5f * std::sin (kTwoPi * (2.0f * L.ripple + 1.5f) * x) - 0.5f));
        const float a5 =
            a4 * Bounded::clamp (1.0f - 0.55f * L.turbulence * gaussianBump (x, L.pinchPlace, 0.1f), 0.2f, 1.0f);
        // Beyond cc the tube returns towards its resting shape, by 55 % at the lips; with twelve
        // cavities no section is affected.
        const float a6 = a5 + (P - a5) * 0.55f * smoothstep (clamp01 ((x - cc) / ccw));
        // Full spread tilts the areas by 10 % at each end, in opposite directions. The lower limit
        // keeps every area positive.
        area.area[(size_t)i] = Bounded::clamp (a6 * (1.0f + (x - 0.5f) * spreadK), 0.035f, 2.5f);
    }
    area.mouthScale = Bounded::clamp ((0.85f * L.lipAperture + 0.35f) * S.mouthBase, 0.1f, 1.4f);
    area.tractLength = L.tractLength;
    return area;
}

TopologyFeatures analyzeAreaTopology (const AreaFunction& A, float latentTurbulence) noexcept
{
    TopologyFeatures T{};

    float sum = 0.0f;
    float weighted = 0.0f;
    float weightedSquares = 0.0f;
    // Starting at the upper limit with a strict comparison means the section nearest the glottis
    // wins a tie, and a tube at 2.5 throughout keeps its constriction at 0.5.
    T.minArea = 2.5f;
    T.constrictionPlace = 0.5f;
    for (int i = 0; i < kSections; ++i)
    {
        const float x = (float)i / 15.0f;
        const float a = Bounded::clamp (A.area[(size_t)i], 0.035f, 2.5f);
        sum += a;
        weighted += a * x;
        weightedSquares += a * x * x;
        if (a < T.minArea)
        {
            T.minArea = a;
            T.constrictionPlace = x;
        }
    }
    sum = std::max (sum, 0.000001f);
    T.areaCentroid = clamp01 (weighted / sum);
    // Spread is the area-weighted standard deviation of position, times 3. Rounding could make the
    // difference slightly negative, so it is held at zero before the root. A uniform tube gives
    // about 0.92.
    T.areaSpread = std::min (1.0f, 3.0f * std::sqrt (std::max (0.0f, weightedSquares / sum -
                                                                         T.areaCentroid * T.areaCentroid)));

    float magnitudeSum = 0.0f;
    float placedSum = 0.0f;
    for (int i = 0; i < kSections - 1; ++i)
    {
        const float a = std::max (A.area[(size_t)i], 0.035f);
        const float b = std::max (A.area[(size_t)i + 1], 0.035f);
        // Positive where the tube widens towards the lips: areas 0.5 then 1.0 give 0.33.
        const float r = Bounded::clamp ((b - a) / (b + a + 0.000001f), -0.92f, 0.92f);
        T.reflection[(size_t)i] = r;
        magnitudeSum += std::abs (r);
        placedSum += ((float)i / 14.0f) * std::abs (r);
    }
    T.reflectivity = clamp01 (2.55f * magnitudeSum / 15.0f);
    // A uniform tube reflects nothing, and the floored divisor then yields 0.
    T.reflectionCentroid = clamp01 (placedSum / std::max (magnitudeSum, 0.000001f));
    T.lipRatio = Bounded::clamp (A.area[kSections - 1] / std::max (A.area[0], 0.035f), 0.2f, 4.0f);

    // Closure is 1 at the smallest allowed area of 0.035 and falls to 0 once the narrowest section
    // reaches 1.05.
    const float v = (1.05f - T.minArea) / 1.015f;
    const float closure = v < 0.0f ? 0.0f : std::min (1.0f, v);
    // The five weights add up to 1, so roughness stays a weighted mean of measures that each lie
    // in 0 to 1.
    T.roughness = clamp01 (0.2f * latentTurbulence + 0.34f * T.reflectivity + 0.28f * closure + 0.1f * T.areaSpread +
                           0.08f * clamp01 (0.55f * std::abs (T.lipRatio - 1.0f)));
    return T;
}
} // namespace ORLUNE::Generators::Bioformant
