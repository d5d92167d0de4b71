/*
 * Designs one frame by building a log-magnitude and a phase for each harmonic and then mixing
 * noise into the pair. buildTractResponse turns the tract state into formant, nasal and
 * breath-place data, and designFrameSpectrum reads that data in both of its harmonic loops. The
 * first loop multiplies source, shimmer, grit and a blend of formant envelope and tube response.
 * The second adds breath as complex numbers, so it needs the finished magnitudes and phases, and
 * the band limits come last so that they cover the breath too. Random values are hashes of seed,
 * index and salt with no stored generator state, so skipping or reordering draws changes no other
 * draw.
 */
#include "dsp/generators/BioformantFrameSpectrum.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/PhaseWrap.h"

#include <cmath>

namespace ORLUNE::Generators::Bioformant
{
namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHzToBin = 0.04643991f; // 2048 / 44100
// One reflection sits between each pair of neighbouring sections, so T.reflection is read at
// indices 0 .. kReflections - 1.
constexpr int kReflections = kSections - 1;

// Indexed by the species number, as is the table below; a reordering of the species must reorder
// both.
constexpr float kBaseTransmission[kSpeciesCount] = {0.54f, 0.72f, 0.58f, 0.79f, 0.83f, 0.34f, 0.32f, 0.69f};
constexpr float kSpeciesFricationBias[kSpeciesCount] = {0.48f, 0.62f, 0.54f, 0.78f, 0.84f, 0.42f, 0.5f, 0.66f};

// Salts of the seeded draws: spacing of formants 5 .. 8, then gain and Q of formants 1 .. 8.
constexpr uint32_t kUpperFormantSalts[4] = {0x0930FF1Au, 0xC4D88181u, 0xBE0BFB3Eu, 0x5C149BDCu};
constexpr uint32_t kGainSalts[8] = {0x5A8D355Au, 0xC421863Cu, 0x5CEE9EC6u, 0x54FA5B3Eu,
                                    0x318C1F15u, 0xFC64618Eu, 0x86B71B31u, 0x64A87BD3u};
constexpr uint32_t kQSalts[8] = {0xD8DAE854u, 0x46765B32u, 0xDEB943C8u, 0xD6AD8630u,
                                 0xB3DBC21Bu, 0x7E33BC80u, 0x04E0C63Fu, 0xE6FFA6DDu};
// How strongly g2, the reflection-centroid term, acts on the gain of each formant: least on the
// lowest two, most on the top two.
constexpr float kGainShape[8] = {0.75f, 0.75f, 0.7535726f, 0.8245524f, 0.94371814f, 1.0543804f, 1.1f, 1.1f};

// Depends on the organism seed and the salt but not on the frame, so a formant keeps its drawn
// spacing, gain and Q through all frames. Two draws that share a salt would be equal.
float seeded (uint32_t organismSeed, uint32_t salt) noexcept
{
    return unitOf (mixCore (organismSeed ^ salt));
}

float binOf (float hz) noexcept
{
    return Bounded::clamp (hz * kHzToBin, 1.0f, (float)kHarmonics);
}

// The q floor of 1 keeps the division finite, and the floor of half a bin keeps a low, sharp band
// from falling between two harmonics. A centre of 100 with q 5 gives 20 bins.
float halfWidth (const FormantBand& band) noexcept
{
    return std::max (band.centerBin / std::max (band.q, 1.0f), 0.5f);
}

// A bell in dB, not in linear gain: the full gainDb at the centre and half of it one half-width
// away. A 10 dB band at bin 100 with q 5 gives 5 dB at bin 120. A negative gain makes a dip.
float resonance (const FormantBand& band, float h) noexcept
{
    const float x = (h - band.centerBin) / halfWidth (band);
    return band.gainDb / (1.0f + x * x);
}

// The third argument is a width, not an end point: ramp (h, 28, 142) leaves 0 at harmonic 28 and
// reaches 1 at 170. The width must not be 0.
float ramp (float x, float start, float width) noexcept
{
    return smoothstep (clamp01 ((x - start) / width));
}
} // namespace

// Rounds 0.6 formants per cavity and never returns fewer than 3: 8 cavities give 4.8, hence 5,
// while 1 cavity gives 1, raised to 3.
int formantCountFor (float cavityCount) noexcept
{
    const int r = cavityCount < 2.0f ? (int)std::round (1.2f)
                                     : Bounded::roundHalfAway (0.6f * std::min (cavityCount, 12.0f), 0, 8);
    return r >= 8 ? 8 : (r < 4 ? 3 : r);
}

TractResponse buildTractResponse (const Parameters& p, uint32_t organismSeed, const BioLatent& L,
                                  const AreaFunction& A, const TopologyFeatures& T) noexcept
{
    const Species& S = speciesRow (speciesOf (p));
    const float mu = clamp01 (p[kMucosa]);
    const float nb = clamp01 (p[kNasalBranch]);

    // The floors bound the divisions below, so a very short tract cannot push the formants up
    // without limit. The first four formants divide by tl2, the spacing of the upper ones by tl.
    const float tl = std::max (A.tractLength, 0.45f);
    const float tl2 = std::max (0.85f * tl, 0.5f);
    // Closure: 0 while the narrowest area is 1.05 or more, 1 once it is down to 0.035.
    const float cl = clamp01 ((1.05f - T.minArea) / 1.015f);
    // The two lip measures overlap: lipShut runs from 0 at a ratio of 1.1 to 1 at 0.2, lipOpen
    // from 0 at 0.65 to 1 at 3.0. A ratio of 0.9 therefore gives a little of both.
    const float lipShut = clamp01 ((1.1f - T.lipRatio) / 0.9f);
    const float lipOpen = clamp01 ((T.lipRatio - 0.65f) / 2.35f);

    float F[8];
    // The first four formants are in Hz and each follows its own part of the latent pose. With
    // jawOpen 0.5, tl 1, lipOpen 0.5 and cl 0.5 the first is 500 / 0.85 x 0.99 x 1, about 582 Hz
    // or harmonic 27.
    F[0] = (280.0f + 440.0f * L.jawOpen) / tl2 * (1.06f - 0.14f * lipOpen) * (0.82f + 0.36f * cl);
    F[1] = (800.0f + 1400.0f * L.tonguePlace) / tl2 * (0.85f + 0.4f * T.areaCentroid) * (0.96f + 0.16f * lipShut);
    F[2] = (1900.0f + 1100.0f * L.tongueHeight) / tl2 * (0.96f + 0.18f * T.reflectivity) *
           (0.9f + 0.45f * T.reflectionCentroid);
    F[3] = (2800.0f + 1000.0f * (0.5f * L.tongueMass + 0.5f)) / tl2 * (0.9f + 0.38f * T.constrictionPlace) *
           (0.96f + 0.2f * T.areaSpread);

    // Formants 5 .. 8 are stacked on the fourth, each one seeded step above the last, so a change
    // to F[3] moves the four together. The spread control scales the step by 0.75 .. 1.25.
    const float spacing = (1.0f + 0.25f * Bounded::clamp (p[kFormantSpread], -1.0f, 1.0f)) * S.formantSpacing *
                          (0.92f + 0.24f * T.areaSpread) * 700.0f / tl;
    for (int i = 4; i < 8; ++i)
        F[i] = F[i - 1] + (0.85f + 0.4f * seeded (organismSeed, kUpperFormantSalts[i - 4])) * spacing;

    TractResponse R;
    R.formantCount = formantCountFor (p[kCavityCount]);
    const float g1 = 5.3f * T.roughness - 1.5f;
    const float g2 = 2.3f * T.reflectionCentroid - 0.9f;
    // Entries from formantCount upward keep their defaults, so readers must stop at formantCount.
    for (int i = 0; i < R.formantCount; ++i)
    {
        const auto fi = (float)i;
        // Grows with the index and is exactly 1 for the first formant, so topology shifts the
        // higher formants more than the low ones.
        const float displacement = Bounded::clamp (1.0f + (T.areaCentroid - 0.5f) * 0.01f * fi +
                                                       (T.reflectivity - 0.35f) * 0.018f * fi,
                                                   0.86f, 1.2f);
        const float hz = F[i] * displacement;

        // The roughness share g1 falls from 1.15 on the first formant to 0.70 on an eighth, while
        // the share of g2 follows kGainShape. The seeded part is constant over the frames.
        float gain = g2 * kGainShape[i] + g1 * (1.15f - 0.45f * fi / 7.0f) +
                     7.0f * seeded (organismSeed, kGainSalts[i]) - 2.5f;
        if (i == 0)
            gain += 4.1f - 1.8f * lipOpen;
        else if (i == 1)
            gain += 1.6f * T.areaCentroid + 1.0f;
        else if (i == 2)
            gain += 1.8f * T.reflectivity - 0.4f;

        // Mucosa damps the resonances: at 1 it takes 45 % off the Q and so widens the bands.
        const float q = (0.6f + 0.8f * seeded (organismSeed, kQSalts[i])) * S.formantQ * (1.0f - 0.45f * mu) *
                        (0.8f + 0.68f * T.reflectivity) * (1.08f - 0.2f * T.areaSpread);

        auto& band = R.formants[i];
        // Limits the centre to 90 .. 18000 Hz, about bins 4.2 .. 835.9, which keeps every oral
        // formant inside the designed harmonics.
        band.centerBin = Bounded::clamp (hz < 90.0f ? 90.0f * kHzToBin : std::min (hz, 18000.0f) * kHzToBin, 1.0f,
                                         (float)kHarmonics);
        band.q = Bounded::clamp (q, 2.0f, 22.0f);
        band.gainDb = Bounded::clamp (gain, -10.5f, 11.5f);
    }

    // The product is 0 when the nasal branch or the nasal coupling is 0. Then both nasal counts
    // stay 0 and the later loops over poles and zeros do nothing.
    const float G = clamp01 ((0.9f + 0.28f * T.reflectivity) * (0.82f + 0.44f * T.roughness) * nb * L.nasalCoupling *
                             S.nasalGain);
    if (G > 0.02f)
    {
        const float s = 0.88f + 0.34f * T.reflectivity;
        R.nasalPoleCount = 2;
        R.nasalPoles[0] = {binOf ((0.84f + 0.32f * T.areaCentroid) * 280.0f / tl), 5.0f * s, 4.8f * G};
        R.nasalPoles[1] = {binOf ((0.88f + 0.36f * T.reflectionCentroid) * 2400.0f / tl), 6.0f * s, 3.8f * G};
        R.nasalZeroCount = 3;
        // The zeros are bands with negative gain, so they dip the envelope by a finite amount.
        // With G 0.5 this one is -(6 + 2.5) = -8.5 dB at its centre.
        R.nasalZeros[0] = {binOf ((0.86f + 0.32f * T.constrictionPlace) * 1100.0f / tl), 8.0f * s,
                           -(12.0f * G + 2.5f)};
        R.nasalZeros[1] = {binOf ((0.9f + 0.34f * T.reflectionCentroid) * 1700.0f / tl), 7.5f * s, -(9.0f * G + 2.0f)};
        R.nasalZeros[2] = {binOf ((0.94f + 0.36f * T.areaCentroid) * 2300.0f / tl), 6.5f * s, -(7.0f * G + 1.5f)};
    }

    // Roughness moves the place from the pinch towards the constriction, by at most 65 % of the
    // way.
    R.breathPlace = lerp (L.pinchPlace, T.constrictionPlace, 0.65f * T.roughness) * 0.75f + 0.15f;
    R.mouthScale = A.mouthScale;
    return R;
}

void designFrameSpectrum (const Parameters& p, uint32_t organismSeed, int k, const BioLatent& L,
                          const AreaFunction& A, const TopologyFeatures& T, float* magnitudes, float* phases) noexcept
{
    // Both arrays must hold kBins floats. The loops below write harmonics 1 .. kHarmonics only, so
    // this clearing is what leaves bin 0 and the top bins silent.
    std::fill (magnitudes, magnitudes + kBins, 0.0f);
    std::fill (phases, phases + kBins, 0.0f);

    const TractResponse R = buildTractResponse (p, organismSeed, L, A, T);
    const int sp = speciesOf (p);
    const int ex = exciterModeOf (p);
    const int pl = phaseLawOf (p);
    const Species& S = speciesRow (sp);
    const float br = clamp01 (p[kBrightness]);
    const float gr = clamp01 (p[kGrit]);
    const float mu = clamp01 (p[kMucosa]);
    const float nb = clamp01 (p[kNasalBranch]);
    const float tu = clamp01 (p[kTurbulence]);
    const float bm = clamp01 (p[kBreathMix]);
    // Position of the frame in a 64-frame cycle: k 0 gives 0 and k 63 gives 1.
    const float t = (float)k / 63.0f;
    // Phase law 2 turns the formant and dispersion phases the opposite way to the other laws.
    const float lawSign = pl == 2 ? 1.0f : -1.0f;

    // Per-frame hashes: the frame seed, the frame noise and the per-harmonic draws.
    const uint32_t fs = mixCore (mix32 ((uint32_t)k + 0x85EBCA6Bu) ^ organismSeed ^ 0xDB474B16u);
    // One value for the whole frame; it shifts the grit ripple sn from frame to frame.
    const float fn = 2.0f * unitOf (mixCore ((fs ^ (fs >> 16)) ^ 0x3FA82431u)) - 1.0f;
    // A pure function of frame, harmonic and salt. Each use needs its own salt, or two effects on
    // the same harmonic would move together.
    const auto rnd = [fs] (uint32_t h, uint32_t salt)
    {
        const uint32_t y = mixCore (h + 0x9E3779B9u) ^ fs;
        return unitOf (mixCore ((y ^ (y >> 16)) ^ salt));
    };

    // The tube: section delays and reflection weights for the magnitude (a) and the phase (b).
    const float omegaScale = kTwoPi * (0.74f + 0.88f * clamp01 ((A.tractLength - 0.45f) / 1.25f));
    const float loss = 0.955f - 0.23f * L.tissueLoad;
    float tau[kReflections];
    float weightA[kReflections];
    float weightB[kReflections];
    for (int j = 0; j < kReflections; ++j)
    {
        const float position = (float)(j + 1) / 16.0f;
        // Delays grow along the tube, and the sine term bends their even spacing so that the
        // echoes do not line up in one regular comb.
        tau[j] = 0.2f + 3.85f * position + 0.16f * std::sin (kTwoPi * (position + T.areaCentroid));
        const float lossJ = std::pow (loss, (float)(j + 1));
        // Magnitude and phase share the delays but not the weights: the phase version is weaker
        // and more tightly clamped. The loss is raised to the section number, so deeper
        // reflections count less.
        weightA[j] = Bounded::clamp (lossJ * T.reflection[(size_t)j] * (0.55f + 0.63f * T.roughness), -0.48f, 0.48f);
        weightB[j] = Bounded::clamp (lossJ * T.reflection[(size_t)j] * (0.45f + 0.63f * T.roughness), -0.42f, 0.42f);
    }
    const float m = A.mouthScale;
    // 0 when the mouth scale is 1, negative when the mouth is wider and positive when it is
    // narrower: a scale of 3 gives -0.5.
    const float mouthReflection = (1.0f - m) / (m + 1.0f + 0.000001f);
    const float loss16 = std::pow (loss, 16.0f);
    const float lipAmpA = (0.82f - 0.4f * L.lipAperture) * loss16 * Bounded::clamp (mouthReflection, -0.62f, 0.62f);
    const float lipAmpB = (0.72f - 0.36f * L.lipAperture) * loss16 * Bounded::clamp (mouthReflection, -0.52f, 0.52f);
    const float lipDelay = 3.75f + 0.8f * L.lipAperture;
    const float a0 = std::max (A.area[0], 0.035f);
    // Changes sign at an area of 0.75. An area of 2.25 gives 0.5, clamped to 0.45, so an amplitude
    // of 0.162. The term enters the magnitude response but not the phase response.
    const float glotAmp = 0.36f * Bounded::clamp ((a0 - 0.75f) / (a0 + 0.75f), -0.45f, 0.45f);
    const float nasalNotch = nb * L.nasalCoupling;

    const float cl = clamp01 ((1.05f - T.minArea) / 1.015f);
    // The share of the tube response against the formant envelope, used for the magnitude blend
    // and again to scale the tube phase. The clamp keeps some of both at any setting.
    const float beta = Bounded::clamp (kBaseTransmission[sp] + 0.03f * clamp01 ((1.08f - T.lipRatio) / 0.88f) +
                                           0.05f * cl + 0.12f * T.reflectivity + 0.08f * T.roughness -
                                           0.12f * L.tissueLoad,
                                       0.15f, 0.9f);
    // The harmonic where the roll-off ends; it starts at 0.65 of this. Brightness 0 fades over 273
    // .. 420, brightness 1 over 585 .. 900.
    const float cutoff = 420.0f + 480.0f * br;
    const float radiationPower = 0.18f * (0.45f + 0.65f * L.lipAperture);
    // The source slope in dB per octave divided by 20: -15 dB at brightness 0 and -4.5 dB at 1.
    const float tiltPower = 0.05f * (10.5f * br - 15.0f);
    const float gritK = ex == 2 ? 1.36f : (ex == 4 ? 1.22f : (ex == 3 ? 0.62f : 1.0f));
    const float gritPhaseK = ex == 2 ? 1.42f : (ex == 3 ? 0.58f : (ex == 4 ? 1.24f : 1.0f));
    const float shimmerDepth = ex == 1 ? S.shimmer : (ex == 4 ? S.shimmer * 0.55f : 0.0f);
    const float gritBody = 0.72f * (1.2f - 0.38f * L.lipAperture) * (0.88f + 0.36f * L.turbulence) *
                           (0.94f + 0.28f * mu) * (0.88f + 0.47f * L.tissueLoad);

    for (int h = 1; h <= kHarmonics; ++h)
    {
        const auto hf = (float)h;
        const bool odd = (h & 1) != 0;
        const float position = clamp01 (hf / (float)kHarmonics);

        // Source.
        const float fade = 1.0f - ramp (hf, 28.0f, 142.0f);
        // The product of a lift on the lowest harmonics, the octave slope, a broader brightness
        // lift and two grit gains. Grit favours odd harmonics by 18 % and trims even ones by 5 %,
        // fading out by harmonic 170.
        const float base = (1.0f + (0.47f * L.lipAperture + 0.35f) * std::exp (-0.4f * (hf - 1.0f))) *
                           std::pow (10.0f, tiltPower * std::log2 (hf + 1.0e-8f)) *
                           (1.0f + (0.7f * L.brightness + 0.25f) * std::exp (-0.045f * hf)) *
                           (1.0f + gr * fade * gritBody) * (1.0f + gr * fade * (odd ? 0.18f : -0.05f));
        float factor = 1.0f;
        switch (ex)
        {
        case 1:
            // Even harmonics drop to 0.65 as the latent brightness reaches 1, which leaves the odd
            // ones dominant.
            factor = odd ? 1.0f : 0.65f + 0.35f * (1.0f - L.brightness);
            break;
        case 2:
            factor = (1.0f - 0.45f * std::min (1.0f, 0.04f * hf)) *
                     (1.0f + gr * (0.95f * fade + 0.28f * std::exp (-0.018f * hf))) * (odd ? 1.0f : 1.18f);
            break;
        case 3:
            // A steep slope of 3 dB plus 0.55 dB per harmonic on top of the octave slope: harmonic
            // 100 loses 58 dB.
            factor = std::pow (10.0f, -0.05f * (0.55f * hf + 3.0f));
            break;
        case 4:
        {
            // A ripple between 0 and 1 that repeats about every 17 harmonics; it scales the source
            // between 0.58 and 1.32 before grit.
            const float q = 0.5f * std::sin (0.37f * hf + 1.7f) + 0.5f;
            factor = (1.0f + gr * (0.52f * fade + 0.32f * q * std::exp (-0.011f * hf))) * (0.74f * q + 0.58f);
            break;
        }
        default:
            break;
        }
        const float src = Bounded::clamp (base * factor, 0.0f, 8.0f);
        const float shimmer =
            shimmerDepth != 0.0f
                ? 1.0f + shimmerDepth * std::sin (kTwoPi * (0.11f * L.tractLength + 0.1f) * hf + 1.2f) *
                             std::exp (-0.015f * hf)
                : 1.0f;

        // Grit jitter.
        const float band = (1.0f - ramp (hf, 240.0f, 380.0f)) * ramp (hf, 28.0f, 64.0f);
        const float fadeB = 1.0f - ramp (hf, 36.0f, 174.0f);
        const float za = 2.0f * rnd ((uint32_t)h, 0x1D492474u) - 1.0f;
        const float zb = rnd ((uint32_t)h, 0xDD7A2FEBu);
        const float sn = 0.22f * std::sin (0.41f * fn + 0.73f * hf + 1.9f * L.brightness);
        // Each term after the leading 1 carries the grit amount, so grit 0 gives exactly 1. The
        // lower clamp keeps the factor positive, so jitter cannot silence a harmonic.
        const float J = Bounded::clamp (
            1.0f + (0.3f * za + sn) * (0.74f + 0.64f * L.tissueLoad) * gr * fadeB * (1.18f - 0.36f * L.lipAperture) +
                gr * fadeB * gritK * (0.2f * (0.35f * L.turbulence + L.tissueLoad) + 0.06f) +
                (2.0f * zb - 1.0f) * gritK * (0.8f + 0.52f * L.turbulence) * band * gr * 0.2f,
            0.42f, 1.92f);

        // Formant envelope (dB).
        float envelope = 0.0f;
        for (int i = 0; i < R.formantCount; ++i)
            envelope += resonance (R.formants[i], hf);
        for (int i = 0; i < R.nasalPoleCount; ++i)
            envelope += resonance (R.nasalPoles[i], hf);
        for (int i = 0; i < R.nasalZeroCount; ++i)
            envelope += resonance (R.nasalZeros[i], hf);

        // Tube response: H for the magnitude, H' for the phase, on the same delays.
        const float omega = position * omegaScale;
        float reA = 1.0f, imA = 0.0f, reB = 1.0f, imB = 0.0f;
        for (int j = 0; j < kReflections; ++j)
        {
            const float c = std::cos (omega * tau[j]);
            const float s = std::sin (omega * tau[j]);
            reA += weightA[j] * c;
            imA += weightA[j] * s;
            reB += weightB[j] * c;
            imB += weightB[j] * s;
        }
        const float lipC = std::cos (omega * lipDelay);
        const float lipS = std::sin (omega * lipDelay);
        reA += lipAmpA * lipC;
        imA += lipAmpA * lipS;
        reB += lipAmpB * lipC;
        imB += lipAmpB * lipS;
        reA += glotAmp * std::cos (0.42f * omega);
        imA += glotAmp * std::sin (0.42f * omega);
        // The floor limits a deep cancellation to about -25 dB and keeps the logarithm finite.
        float tube = 20.0f * std::log10 (std::max (std::sqrt (reA * reA + imA * imA), 0.055f));
        if (nasalNotch > 0.001f)
        {
            const float n1 = 0.5f * std::cos (kPi * T.areaCentroid + omega * (1.25f + 1.6f * T.constrictionPlace)) + 0.5f;
            const float n2 =
                0.5f * std::cos (kPi * T.constrictionPlace + omega * (2.1f + 1.65f * T.reflectionCentroid)) + 0.5f;
            // The high powers narrow the cosine peaks into notches, at most 5.2 and 3.8 dB deep
            // times the nasal amount.
            tube -= 5.2f * nasalNotch * std::pow (n1, 4.0f) + 3.8f * nasalNotch * std::pow (n2, 5.0f);
        }

        // Scales the tube's dB value, not its level: full effect up to harmonic 738, then down to
        // 70 % of it at 900.
        const float hiRoll = 0.7f + 0.3f * (1.0f - ramp (position, 0.82f, 0.18f));
        const float comb =
            Bounded::clamp (lerp (envelope, Bounded::clamp (hiRoll * tube, -12.0f, 10.0f), beta), -13.5f, 11.0f);
        const float roll = 1.0f - smoothstep (clamp01 ((hf - 0.65f * cutoff) / std::max (0.35f * cutoff, 0.000001f)));
        const float radiation = std::pow (std::max (hf, 1.0f) / 64.0f, radiationPower);
        // The factors are added as natural logarithms, and 0.11512925 is ln (10) / 20, which
        // converts the dB blend. The 1.0e-8 floors keep each logarithm finite when the source is 0
        // or the roll-off has closed.
        const float logMagnitude = std::log (std::max (src * shimmer * std::abs (J), 1.0e-8f)) + comb * 0.11512925f +
                                   std::log (std::max (radiation, 1.0e-8f)) +
                                   std::log (std::max (roll + 1.0e-8f, 1.0e-8f));
        // The clamp bounds the result to about 8.3e-7 .. 665 before breath and band limits, so no
        // designed harmonic is exactly 0 at this point.
        magnitudes[h] = std::exp (Bounded::clamp (logMagnitude, -14.0f, 6.5f));

        // Phase: the law's base term, the formants, dispersion, the tube and grit.
        float phi0 = 0.0f;
        switch (pl)
        {
        case 0:
            // Linear in the harmonic number, so it acts as a small time shift of the waveform; it
            // passes through 0 in the middle of the frame cycle and changes sign there.
            phi0 = -kTwoPi * 0.0048f * (t - 0.5f) * hf;
            break;
        case 1:
            phi0 = 0.62f * std::sin (0.087f * hf) + 0.000378f * hf;
            break;
        case 2:
            phi0 = 0.2399963f * hf;
            break;
        default:
        {
            uint32_t x = mixCore ((uint32_t)h + 0x9E3779B9u) ^ fs ^ mixCore ((uint32_t)k + 0x85EBCA6Bu);
            x ^= x >> 16;
            x ^= x >> 16;
            x *= 0x7FEB352Du;
            x ^= x >> 15;
            x *= 0x846CA68Bu;
            // The hash mixes harmonic and frame, so the phases scatter anew in each frame. Grit
            // widens the scatter from 0.6 pi to the full pi.
            phi0 = (2.0f * unitOf (x) - 1.0f) * (0.6f + 0.4f * gr) * kPi;
            break;
        }
        }
        phi0 = wrapPhase (phi0);

        // Each formant adds 0 at its centre and 45 degrees one half-width above it. The nasal
        // zeros are subtracted in fp, so they turn the phase against the formants.
        float formantPhase = 0.0f;
        for (int i = 0; i < R.formantCount; ++i)
            formantPhase += std::atan2 (hf - R.formants[i].centerBin, halfWidth (R.formants[i]));
        float zeroPhase = 0.0f;
        for (int i = 0; i < R.nasalZeroCount; ++i)
            zeroPhase += std::atan2 (hf - R.nasalZeros[i].centerBin, halfWidth (R.nasalZeros[i]));
        const float fp = 0.45f * lawSign * formantPhase - 0.3f * lawSign * zeroPhase;

        const float x = kTwoPi * position;
        float D = 0.0f;
        for (int i = 0; i < kReflections; ++i)
        {
            const auto fi = (float)i;
            D += 0.12f * (1.0f - 0.035f * fi) * T.reflection[(size_t)i] * std::sin (x * (0.5625f + 0.2125f * fi));
        }
        D += 0.32f * (T.areaCentroid - 0.5f) * position;
        // Bounds the dispersion before the law sign is applied, so the reflections bend the phase
        // by at most 0.72 rad.
        const float Dc = Bounded::clamp ((0.35f + 0.65f * T.roughness) * D, -0.72f, 0.72f);

        const float tp = std::atan2 (imB, reB);

        float gp = 0.0f;
        // Grit 0 would give 0 here anyway, so the test only saves the work.
        if (gr > 0.0f)
        {
            const float a = 1.0f - ramp (hf, 42.0f, 198.0f);
            const float c = (1.0f - ramp (hf, 320.0f, 420.0f)) * ramp (hf, 36.0f, 104.0f);
            const float gq = 2.0f * rnd ((uint32_t)h, 0x4043D46Au) - 1.0f;
            const float sn2 = std::sin (0.91f * L.pinchPlace + 0.41f * hf + 1.37f * L.brightness);
            gp = Bounded::clamp ((0.085f * c * sn2 + 0.24f * a * gq) * gr * gritPhaseK *
                                     (1.15f - 0.33f * L.lipAperture) * (0.78f + 0.52f * L.turbulence) *
                                     (0.72f + 0.74f * L.tissueLoad),
                                 -0.46f, 0.46f);
        }

        // The sum may leave the principal range, which is why it is wrapped before it is stored.
        float phi = Bounded::clamp (tp, -0.85f, 0.85f) * beta + phi0 + lawSign * Dc + fp + gp;
        if (pl == 3)
            phi += (2.0f * rnd ((uint32_t)h, 0x54E8401Bu) - 1.0f) * 0.11f * gr;
        phases[h] = wrapPhase (phi);
    }

    // Breath noise, from harmonic 12 up.
    if ((tu + 0.2f) * bm >= 0.0001f)
    {
        const float bp0 = (0.12f + 0.14f * T.roughness) * (T.constrictionPlace - 0.5f) + 0.18f * L.lipAperture - 0.1f +
                          kSpeciesFricationBias[sp] + (0.22f + 0.16f * L.turbulence) * (L.pinchPlace - 0.5f) +
                          0.18f * tu - 0.05f + 0.14f * (T.reflectionCentroid - 0.5f);
        // The limits hold the breath place off both ends of the spectrum; 64 % comes from the
        // friction estimate and the rest from the tract.
        const float bp =
            Bounded::clamp (lerp (R.breathPlace, Bounded::clamp (bp0, 0.08f, 0.94f), 0.64f), 0.08f, 0.94f);
        const float fg = Bounded::clamp (
            ((0.82f + 0.48f * T.reflectivity) * (0.62f + 0.8f * bp) * ramp (L.turbulence, 0.18f, 0.68f) * 0.78f + 0.46f) *
                (0.22f + 0.98f * tu) * bm * (1.2f - 0.52f * L.lipAperture) * (1.0f + 0.34f * nb * L.nasalCoupling) *
                (ex == 3 ? 1.34f : 1.0f),
            0.0f, 1.55f);
        // The noise peak as a fraction of the harmonic range: a place of 0.5 gives 0.46, or
        // harmonic 414.
        const float peakPos = 0.4f * bp + 0.26f;
        const float peakW = std::max (0.28f - 0.13f * clamp01 (0.35f * T.reflectivity + L.turbulence), 0.05f);
        const float tilt = Bounded::clamp (0.7f * bp + 0.18f * tu - 0.1f * L.lipAperture + 0.22f, 0.12f, 1.15f);
        // An exponent below 1 lifts weak draws, and turbulence lowers it for a more even noise: a
        // draw of 0.25 becomes 0.32 at turbulence 0 and 0.47 at 1.
        const float grain = 0.82f - 0.28f * tu;
        // Holds no frame number, so the grain and the base phase of the noise are the same in each
        // frame. Adding k here would make the noise jump between frames.
        const uint32_t ns = ((uint32_t)sp * 0x045D9F3Bu) ^ organismSeed;
        const float qScale = 0.82f + 0.36f * T.reflectivity;
        const float resonanceScale = (0.36f + 0.76f * bp) * (0.72f + 0.5f * T.roughness);

        // How much each formant colours the breath depends only on its distance from the place.
        float formantWeight[8];
        for (int i = 0; i < R.formantCount; ++i)
            formantWeight[i] =
                1.16f - 0.64f * ramp (std::abs (clamp01 (R.formants[i].centerBin / (float)kHarmonics) - bp), 0.1f, 0.42f);

        for (int h = 12; h <= kHarmonics; ++h)
        {
            const auto hf = (float)h;
            const float hp = std::min (1.0f, hf / (float)kHarmonics);
            const uint32_t hn = mix32 ((uint32_t)h + 0x9E3779B9u) ^ ns;
            const auto r = [hn] (uint32_t salt) { return unitOf (mixCore (hn ^ salt)); };

            const float dPeak = (hp - peakPos) / peakW;
            const float pk = 0.7f + 0.72f * std::exp (-(dPeak * dPeak));
            const float gn = std::pow (clamp01 (0.5f * (r (0x11EC22ACu) + r (0x411FDDADu))), grain);
            const float gt = std::pow (std::max (hp, 0.0001f), tilt);

            float res = 0.0f;
            for (int i = 0; i < R.formantCount; ++i)
            {
                const auto& f = R.formants[i];
                // The same bell as resonance, but with a Q scaled by reflectivity and a wider
                // floor, so the noise needs its own width here.
                const float xw = (hf - f.centerBin) / std::max (f.centerBin / std::max (f.q * qScale, 1.0f), 0.65f);
                res += f.gainDb * resonanceScale * formantWeight[i] / (1.0f + xw * xw);
            }
            for (int i = 0; i < R.nasalPoleCount; ++i)
            {
                const auto& f = R.nasalPoles[i];
                const float xw = (hf - f.centerBin) / std::max (f.centerBin / std::max (f.q, 1.0f), 1.0f);
                res += f.gainDb * 0.55f * nb / (1.0f + xw * xw);
            }

            const float dBody = (hp - (0.45f * bp + 0.25f)) / 0.24f;
            const float nd = std::exp (-(dBody * dBody)) * (5.2f * T.roughness - 1.8f) + res +
                             ramp (hp, 0.18f, 0.6f) * (4.2f * T.reflectivity - 2.4f);
            const float lin = std::pow (10.0f, Bounded::clamp (nd, -10.5f, 8.0f) / 20.0f);
            // The noise is held to 16 % up to harmonic 34, opens fully by 190, and fades from 648
            // to nothing at 900.
            const float amp = pk * gn * gt * fg * lin * (0.16f + 0.84f * ramp (hf, 34.0f, 156.0f)) *
                              (1.0f - ramp (hf, 648.0f, 252.0f));
            const float nAmp = Bounded::clamp (
                amp * (1.0f - 0.52f * bm * (1.0f - ramp (hf, 55.0f, 95.0f)) * (1.0f - 0.35f * tu)) *
                    (0.84f + 0.16f * tu) * (0.72f + 0.28f * ramp (hf, 96.0f, 164.0f)) *
                    (0.9f + 0.1f * std::sin (kTwoPi * (0.013f * hf + 0.17f * bp + t))),
                0.0f, 1.15f);
            const float phiN = kTwoPi * r (0x3D11F6BDu) +
                               (0.035f + 0.105f * tu) * std::sin (kTwoPi * (0.031f * hf + (0.36f + 0.74f * tu) * t + bp));

            const float mag = magnitudes[h];
            // Breath and tone add as complex numbers, so they can cancel as well as reinforce.
            // Both parts must be computed before the magnitude and phase are overwritten.
            const float re = mag * std::cos (phases[h]) + nAmp * std::cos (phiN);
            const float im = mag * std::sin (phases[h]) + nAmp * std::sin (phiN);
            // Two vectors cannot sum to more than their lengths added, so the minimum only removes
            // rounding excess.
            magnitudes[h] = std::min (std::sqrt (re * re + im * im), mag + nAmp);
            phases[h] = std::atan2 (im, re);
        }
    }

    // Band energy limits.
    const struct
    {
        // The limit is on the sum of squared magnitudes in the band. The ranges join without
        // overlap, so no harmonic is scaled twice.
        int first, last;
        float limit;
    } bands[] = {{1, 32, 390.0f}, {33, 160, 240.0f + 140.0f * br}, {161, kHarmonics, 110.0f + 190.0f * br}};
    for (const auto& band : bands)
    {
        double energy = 0.0;
        for (int h = band.first; h <= band.last; ++h)
            energy += (double)magnitudes[h] * (double)magnitudes[h];
        if (energy > (double)band.limit && energy > 1.0e-8)
        {
            // The square root turns an energy ratio into an amplitude gain: an energy of 1560
            // against a limit of 390 gives 0.5. Quieter bands are never raised, and phases stay as
            // they are.
            const auto gain = (float)std::sqrt ((double)band.limit / energy);
            for (int h = band.first; h <= band.last; ++h)
                magnitudes[h] *= gain;
        }
    }
}
} // namespace ORLUNE::Generators::Bioformant
