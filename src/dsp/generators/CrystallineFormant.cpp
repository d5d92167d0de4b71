/*
 * Synthesises one frame from six parameters and a morph position. Control runs one way:
 * computeLatentState derives the latent controls, planSections turns those into seven filter
 * frequencies and Qs, and generateFrame renders a source and sends it through the filters. Source
 * time is measured in frame lengths, while the filters assume a fixed sample rate. No filter or
 * noise state survives a call, so the same parameters, morph and length give the same frame.
 * Parameters other than Gain are limited where they are read, not where they are stored.
 */
#include "dsp/generators/CrystallineFormant.h"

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
constexpr float kTwoPi = 6.2831855f;
// Used for the filters only. The source counts cycles per frame, so in a 2048-sample frame partial
// k lies at k x 21.5 Hz as the filters see it.
constexpr float kSampleRate = 44100.0f;
constexpr int kMaxPartials = 32;
constexpr int kGrains = 10;

using Latent = CrystallineFormant::CrystalLatentState;

// Rows follow the order of ParameterId, starting at kVowel.
constexpr IdParameter kParameters[CrystallineFormant::kParameterCount] = {
    {"Vowel (AEIOU)", 0.0f, 1.0f, 0.0f}, {"Bandwidth (Q)", 0.5f, 10.0f, 4.0f}, {"Noise Color", 0.0f, 1.0f, 0.5f},
    {"Crackliness", 0.0f, 1.0f, 0.0f},   {"Formant Spread", 0.0f, 1.0f, 0.0f}, {"Gain", 0.0f, 2.0f, 0.8f},
};

// Per-partial constants of the harmonic source.
constexpr float kPartialPhase[kMaxPartials] = {
    0.537878f,  0.338267f,  0.964126f, 0.690976f, 0.118237f,  0.188291f, 0.497136f,  0.697856f,
    0.879444f,  0.98316f,   0.608981f, 0.940513f, 0.492994f,  0.88656f,  0.910369f,  0.0129229f,
    0.0204086f, 0.310614f,  0.493583f, 0.462903f, 0.0428807f, 0.322959f, 0.566221f,  0.906025f,
    0.501777f,  0.924315f,  0.209524f, 0.526881f, 0.265324f,  0.692208f, 0.278961f,  0.26801f};
// Signed, and used twice: for the small drift of each partial and again for the bend of the upper
// ones.
constexpr float kPartialDrift[kMaxPartials] = {
    -0.764244f, 0.443914f,  -0.141502f,  -0.0284215f, -0.350622f,  0.94697f,  -0.470731f, 0.637948f,
    0.861701f,  -0.430948f, -0.771266f,  -0.737364f,  -0.808263f,  0.479601f, 0.624174f,  -0.242563f,
    0.276942f,  0.938861f,  0.0139599f,  -0.438973f,  -0.648614f,  -0.417798f, 0.527025f, 0.856409f,
    -0.282331f, -0.169004f, -0.0380214f, -0.0293134f, -0.0164479f, -0.704549f, 0.929374f, -0.430224f};
constexpr float kPartialTilt[kMaxPartials] = {
    0.648939f,  0.342247f,  0.769782f,  0.226945f,  -0.913783f, 0.725578f,  -0.350863f, -0.00043714f,
    0.567144f,  -0.534222f, -0.500832f, -0.854288f, -0.820284f, 0.0854964f, 0.72117f,   -0.234806f,
    -0.323789f, -0.639248f, 0.696739f,  -0.170474f, -0.48318f,  -0.529132f, 0.619753f,  -0.0688133f,
    0.242663f,  0.46993f,   -0.388078f, -0.872964f, 0.854817f,  -0.610587f, 0.909102f,  -0.605697f};
// Also scales the bend of the upper partials, so a change here moves phases as well as levels.
constexpr float kPartialLevel[kMaxPartials] = {
    -0.733094f, 0.04329f,   0.344141f,  -0.20481f,  0.928655f,   -0.70454f,    0.567395f,  0.415745f,
    0.15749f,   -0.221018f, 0.765f,     0.91904f,   -0.0209483f, -0.00638258f, -0.702584f, -0.1561f,
    0.928152f,  -0.204119f, 0.0236057f, 0.954258f,  0.52413f,    -0.195869f,   -0.969358f, 0.630461f,
    0.276089f,  -0.28042f,  -0.212301f, -0.499822f, -0.142122f,  -0.936935f,   0.780034f,  0.12459f};

// Per-grain constants of the crackle.
constexpr float kGrainCentre[kGrains] = {0.269308f, 0.462632f, 0.921425f, 0.409388f, 0.361093f,
                                         0.62452f,  0.0266324f, 0.757402f, 0.419453f, 0.0558023f};
// A phase in cycles, but it also sets the grains' relative weights.
constexpr float kGrainPhase[kGrains] = {0.582615f, 0.340257f, 0.0712782f, 0.346956f, 0.0884803f,
                                        0.231577f, 0.406058f, 0.874485f,  0.986682f, 0.12627f};
// Moves the grain centres with the morph and doubles as a fixed phase offset for two of the grain
// sines.
constexpr float kGrainDrift[kGrains] = {0.808717f, 0.260292f, 0.261375f, 0.312771f, 0.703844f,
                                        0.669711f, 0.430346f, 0.551464f, 0.385051f, 0.549936f};

float clamp01 (float x) noexcept
{
    return Bounded::clamp (x, 0.0f, 1.0f);
}

// Smoothstep: expects x in 0 .. 1 and has zero slope at both ends, so windows and vowel glides
// start and stop without a kink. 0.25 gives 0.0625 x 2.5 = 0.156.
float smooth (float x) noexcept
{
    return x * x * (3.0f - 2.0f * x);
}

// floor rounds towards minus infinity, so negative input wraps upwards: -0.25 gives 0.75.
float fractionalPart (float x) noexcept
{
    return x - std::floor (x);
}

// The range is 60 to 19845 Hz. Staying below half the sample rate keeps sin (w0), and so alpha,
// positive, which the filter needs to be stable.
float limitFrequency (float hz) noexcept
{
    return hz < 60.0f ? 60.0f : std::min (hz, 0.45f * kSampleRate);
}

// A band-pass biquad with unit peak gain, run in transposed direct form II (b1 is 0).
struct BandPass
{
    float b0 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f, z1 = 0.0f, z2 = 0.0f;

    // The coefficients are already divided by a0 = 1 + alpha. The state is cleared too, so a
    // section starts each frame from rest.
    void design (float hz, float q) noexcept
    {
        const float w0 = kTwoPi * hz / kSampleRate;
        const float alpha = std::sin (w0) / (2.0f * q);
        b0 = alpha / (1.0f + alpha);
        b2 = -alpha / (1.0f + alpha);
        a1 = -2.0f * std::cos (w0) / (1.0f + alpha);
        a2 = (1.0f - alpha) / (1.0f + alpha);
        z1 = z2 = 0.0f;
    }

    float process (float x) noexcept
    {
        const float y = b0 * x + z1;
        // z1 needs the old z2, so it has to be updated first.
        z1 = -a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};
} // namespace

CrystallineFormant::CrystallineFormant()
    : IdParameterRecipe (kParameters, kVowel)
{
}

// The fields are filled in dependency order: the three windows feed the rest, and focus reads
// narrowness.
Latent CrystallineFormant::computeLatentState (float m) const noexcept
{
    const auto tri = [m] (float centre, float width) { return clamp01 (1.0f - std::abs (m - centre) / width); };
    // Stored values may lie outside the table's ranges, so they are limited here.
    const float v = clamp01 (value (kVowel));
    const float nc = clamp01 (value (kNoiseColor));
    const float cr = clamp01 (value (kCrackliness));
    const float sp = clamp01 (value (kFormantSpread));
    const float bwN = clamp01 (value (kBandwidth) / 10.0f);

    Latent s{};
    // The late window spans morph 0.52 .. 1, the early one 0.06 .. 0.58 and the middle one 0.28 ..
    // 0.94, so all three vanish at both ends of the morph. At morph 0.64 the late triangle is 1 -
    // 0.12 / 0.24 = 0.5.
    s.lateWindow = smooth (tri (0.76f, 0.24f));
    s.earlyWindow = smooth (tri (0.32f, 0.26f));
    s.midWindow = smooth (tri (0.61f, 0.33f));
    const float L = s.lateWindow;
    const float E = s.earlyWindow;
    const float Mi = s.midWindow;

    s.tone = Bounded::clamp (0.86f - 0.34f * nc + 0.18f * sp + 0.16f * E - 0.08f * L, 0.22f, 1.0f);
    s.air = clamp01 (0.15f + 0.62f * nc + 0.14f * Mi + 0.1f * L);
    // Zero without Crackliness. At Crackliness 1 it is 0.1 + 0.9 x 0.22 = 0.298 outside the late
    // window and 1 at that window's peak.
    s.crack = clamp01 (0.1f * cr + 0.9f * cr * (0.22f + 0.78f * L));
    s.vowelLift = clamp01 (0.24f + 0.52f * v + 0.18f * sp + 0.1f * Mi);
    s.shimmer = clamp01 (0.18f + 0.44f * nc + 0.18f * Mi);
    s.grit = clamp01 (0.1f + 0.46f * cr + 0.22f * L);
    s.stretch = clamp01 (0.1f + 0.48f * sp + 0.18f * L);
    // A higher Bandwidth means broader sections: 4 gives 0.6 and 10 gives 0, before the windows'
    // small shifts.
    s.narrowness = clamp01 (1.0f - bwN + 0.1f * E - 0.06f * L);
    s.focus = clamp01 (0.2f + 0.52f * s.narrowness - 0.18f * nc - 0.06f * Mi);
    s.spreadDepth = clamp01 ((0.82f + 0.18f * Mi) * sp);
    s.density = clamp01 (0.1f + 0.2f * cr + 0.24f * sp + 0.12f * nc + 0.18f * Mi);
    s.bridgeLevel = clamp01 (0.18f + 0.14f * nc + 0.54f * sp + 0.16f * Mi);
    s.lateAir = L * (0.3f + 0.7f * nc);
    s.lateCrack = L * (0.42f + 0.58f * cr);
    // Wrapped so that the vowels form a circle. Vowel 0.9 at morph 1 without Formant Spread
    // reaches 1.05 and continues at 0.05, near A.
    s.vowelPosition = fractionalPart (v + 0.15f * m + 0.025f * std::sin (kTwoPi * (m + 0.13f * sp)) +
                                      0.01f * Mi * std::sin (kTwoPi * (2.0f * m + 0.17f * nc)));
    return s;
}

std::array<float, 4> CrystallineFormant::computeVowelState (float vowelPosition) noexcept
{
    // F1 .. F4 in Hz of A, E, I, O and U.
    static constexpr float centers[5][4] = {
        {800.0f, 1150.0f, 2900.0f, 3900.0f}, {400.0f, 1700.0f, 2600.0f, 3600.0f}, {350.0f, 2200.0f, 3000.0f, 4200.0f},
        {450.0f, 800.0f, 2830.0f, 3800.0f},  {325.0f, 700.0f, 2530.0f, 3500.0f},
    };
    const float p5 = 5.0f * vowelPosition;
    // A position of 0.3 gives p5 = 1.5, so i = 1 and s = 0.5, halfway from E to I: F1 is 375 Hz.
    // The index limit keeps a position rounded up to 1 inside the table; s is then 1 and the
    // result is A.
    const int i = Bounded::truncate (std::floor (p5), 0, 4);
    const float s = smooth (clamp01 (p5 - (float)i));
    const int j = i < 4 ? i + 1 : 0;

    std::array<float, 4> formants{};
    for (size_t k = 0; k < 4; ++k)
        formants[k] = centers[i][k] + s * (centers[j][k] - centers[i][k]);
    return formants;
}

CrystallineFormant::SectionPlan CrystallineFormant::planSections (const Latent& s) const noexcept
{
    const auto F = computeVowelState (s.vowelPosition);
    const float Mi = s.midWindow;
    const float E = s.earlyWindow;
    // Pushes the formants apart in steps of -1.5, -0.5, +0.5 and +1.5 times shift: a shift of 0.05
    // lowers F1 by 7.5 % and F2 by 2.5 %.
    const float shift = 0.01f * Mi + 0.05f * s.spreadDepth + 0.02f * s.vowelLift;
    const float lift = 1.0f + 0.026f * s.lateAir + 0.02f * s.vowelLift;

    SectionPlan plan{};
    auto& f = plan.frequency;
    f[0] = limitFrequency ((1.0f - 1.5f * shift - 0.014f * s.stretch) * F[0]);
    f[1] = limitFrequency ((1.0f - 0.5f * shift) * F[1]);
    f[2] = limitFrequency ((lift + 0.5f * shift + 0.014f * s.stretch) * F[2]);
    f[3] = limitFrequency ((lift + 1.5f * shift + 0.028f * s.stretch) * F[3]);

    const auto limitQ = [] (float q) { return Bounded::clamp (q, 1.2f, 30.0f); };
    const float qBase = 4.8f + 19.2f * s.narrowness;
    const float upperDamping = 1.0f - 0.1f * s.lateCrack - 0.22f * s.grit;
    auto& q = plan.q;
    // The air damping grows by thirds, from none at F1 to full at F4; of the four, the upper two
    // also take upperDamping.
    q[0] = limitQ (1.18f * qBase * (1.0f + 0.1f * E));
    q[1] = limitQ ((1.0f - 0.08f * s.air / 3.0f) * qBase * (1.0f + 0.1f * E));
    q[2] = limitQ ((1.0f - 0.08f * s.air * 2.0f / 3.0f) * 0.82f * qBase * upperDamping);
    q[3] = limitQ ((1.0f - 0.08f * s.air) * 0.64f * qBase * upperDamping);

    // Each bridge sits near the geometric mean of two neighbouring formants, so f[0] .. f[3] must
    // already be set: 800 and 1150 Hz give about 959 Hz before the factor.
    f[4] = limitFrequency ((1.0f - 0.008f * s.stretch - 0.03f * s.spreadDepth) * std::sqrt (std::max (f[0] * f[1], 1.0f)));
    f[5] = limitFrequency ((1.0f + 0.008f * s.stretch) * std::sqrt (std::max (f[1] * f[2], 1.0f)));
    f[6] = limitFrequency ((1.0f + 0.015f * s.lateAir + 0.024f * s.stretch + 0.03f * s.spreadDepth) *
                           std::sqrt (std::max (f[2] * f[3], 1.0f)));
    const float qb =
        Bounded::clamp ((2.6f + 4.8f * s.narrowness) * (1.0f - 0.16f * s.grit - 0.18f * s.spreadDepth), 1.1f, 12.0f);
    q[4] = q[5] = q[6] = qb;
    return plan;
}

void CrystallineFormant::generateFrame (float m, juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (n <= 0 || buffer.getNumChannels() < 1)
        return;
    buffer.clear (0, 0, n);

    const Latent s = computeLatentState (m);
    const SectionPlan plan = planSections (s);
    BandPass sections[kSections];
    for (size_t k = 0; k < (size_t)kSections; ++k)
        sections[k].design (plan.frequency[k], plan.q[k]);

    const float E = s.earlyWindow;
    const float Mi = s.midWindow;

    // Frame constants: partial count, roll-off power and grain width.
    const int partials = Bounded::roundHalfEven (
        12.0f + 20.0f * (0.24f * Mi + 0.18f * s.spreadDepth + 0.32f * s.tone + 0.26f * s.density), 12, kMaxPartials);
    const float rollOff = Bounded::clamp (1.88f - 0.34f * Mi + 0.18f * s.focus - 0.2f * s.spreadDepth, 0.78f, 1.95f);
    // lateCrack is tested as well because crackle also enters the mix through the grit and Mi
    // products, which do not depend on crack.
    const bool grainsActive = s.crack > 0.00001f || s.lateCrack > 0.00001f;
    // Grain width as a fraction of the frame: 0.025 with crack and lateCrack at 0, down to 0.006
    // with both at 1. It is a divisor below, hence the floor.
    const float g = std::max (0.0035f, 0.009f + 0.016f * (1.0f - s.crack) - 0.003f * s.lateCrack);

    // The source partials' levels and phase offsets do not change within a frame.
    float level[kMaxPartials];
    float drift[kMaxPartials];
    float bend[kMaxPartials];
    float total = 0.0f;
    for (int k = 1; k <= partials; ++k)
    {
        const size_t p = (size_t)(k - 1);
        // partials is at least 12, so the divisor is not zero. x runs from 0 at the fundamental to
        // 1 at the top partial.
        const float x = (float)(k - 1) / (float)(partials - 1);
        drift[p] = 0.0013f * kPartialDrift[p] * m;
        bend[p] = 0.0f;
        // The lowest eight partials stay unbent. Both terms vanish at morph 0: the first through
        // m, the second through lateAir.
        if (k >= 9)
            bend[p] = std::sqrt ((float)k) * (1.0f + 0.2f * kPartialLevel[p]) *
                          (0.0025f + 0.0085f * Mi + 0.0045f * s.spreadDepth) * kPartialDrift[p] * m +
                      0.0018f * s.lateAir * std::sin (kTwoPi * (kPartialPhase[p] + m));
        const float dx = x - 0.26f;
        const float dy = x - 0.72f;
        // A falling spectrum with two humps, one near x = 0.26 that follows the early window and
        // one near 0.72 that grows with density. The per-partial factors stay close to 1, so the
        // levels are positive.
        level[p] = std::exp (-(1.02f + 0.62f * s.focus) * x * x) * (1.0f + 0.26f * E * std::exp (-14.0f * dx * dx)) *
                   (1.0f + 0.18f * s.density * std::exp (-9.0f * dy * dy)) *
                   (1.0f + 0.1f * kPartialTilt[p] * (0.35f + 0.65f * Mi) * x) *
                   (1.0f + 0.06f * kPartialLevel[p] * (0.25f + 0.75f * s.spreadDepth)) /
                   std::pow ((float)k, rollOff);
        // The summed levels bound the sum of the sines, so dividing by this total later keeps src
        // within 1.1 either way.
        total += std::abs (level[p]);
    }

    // The grains' centres and weights do not change within a frame either.
    float grainCentre[kGrains];
    float grainWeight[kGrains];
    float weightSum = 0.0f;
    for (size_t k = 0; k < (size_t)kGrains; ++k)
    {
        // Grains move later in the frame as the morph rises and wrap at its end. Grain 0 goes from
        // 0.269 at morph 0 to 0.269 + 0.167 = 0.436 at morph 1.
        grainCentre[k] = fractionalPart (kGrainCentre[k] + (0.12f * kGrainDrift[k] + 0.07f) * m +
                                         0.014f * s.lateCrack * std::sin (kTwoPi * (kGrainPhase[k] + m)));
        grainWeight[k] = (0.55f * kGrainPhase[k] + 0.7f) * (0.12f + 0.2f * s.lateCrack + 0.16f * s.density);
        weightSum += grainWeight[k];
    }

    const float airLevel = (1.0f - 0.16f * s.tone) * (0.42f + 0.18f * s.lateAir + 0.08f * Mi);

    const float by0 = 1.0f - 0.08f * s.shimmer + 0.12f * E + 0.16f * s.tone;
    const float by1 = 1.0f + 0.14f * Mi + 0.3f * s.density;
    const float bq = 1.0f - 0.06f * s.air + 0.08f * E + 0.12f * s.tone;
    const float x0 = 1.0f + 0.1f * s.air + 0.14f * s.lateAir - 0.32f * s.focus;
    const float bo = 1.0f - 0.08f * s.focus + 0.08f * s.air + 0.16f * s.lateAir;
    const float cm = 1.0f + 0.06f * s.lateAir - 0.14f * s.focus;
    const float bridge = 0.16f + 0.2f * s.bridgeLevel + 0.06f * Mi + 0.04f * s.grit;
    const float body = 0.86f + 0.2f * s.density + 0.08f * Mi - 0.1f * s.focus + 0.05f * s.lateAir;
    const float direct = 0.05f + 0.05f * s.tone - 0.03f * s.air;
    const float gain = value (kGain);

    float* out = buffer.getWritePointer (0);
    for (int i = 0; i < n; ++i)
    {
        const float t = (float)i / (float)n;

        float sum = 0.0f;
        for (int k = 1; k <= partials; ++k)
        {
            const size_t p = (size_t)(k - 1);
            // k is whole, so each partial completes k full cycles in the frame and its end meets
            // its start.
            const float ph = (float)k * t + kPartialPhase[p] + drift[p] + bend[p];
            sum += level[p] * std::sin (kTwoPi * ph);
        }
        const float src = total > 0.000001f ? sum * 1.1f / total : 0.0f;

        // The noise depends on the sample index only, so it does not flicker across the morph. i /
        // 16 is an integer division that adds a jump to the hash input every 16 samples.
        const uint32_t h = lowbias32 ((uint32_t)(13 * i + 37 * (i / 16)) + 0x4352864Du);
        // 24 bits fit a float exactly, so u stays below 1.
        const float u = (float)(h & 0xFFFFFFu) / 16777216.0f;
        const float airTex =
            airLevel * ((0.26f + 0.08f * s.shimmer) * std::sin (kTwoPi * (3.0f * t + 0.11f * m + 0.17f)) +
                        0.22f * std::sin (kTwoPi * (7.0f * t + 0.19f * m + 0.41f)) +
                        (0.14f + 0.18f * s.air + 0.1f * s.lateAir) * std::sin (kTwoPi * (17.0f * t + 0.3f * m + 0.63f)) +
                        (0.1f + 0.1f * s.lateAir) * std::sin (kTwoPi * (23.0f * t + 0.09f * m + 0.29f)) +
                        (0.04f + 0.12f * s.lateAir) * std::sin (kTwoPi * (29.0f * t + 0.07f * m + 0.11f)) +
                        (0.035f + 0.045f * s.air + 0.04f * s.lateAir) * (2.0f * u - 1.0f));

        float crackle = 0.0f;
        if (grainsActive)
        {
            float grainSum = 0.0f;
            for (size_t k = 0; k < (size_t)kGrains; ++k)
            {
                float d = t - grainCentre[k];
                // Takes the shortest way round the frame: t = 0.95 and a centre at 0.05 give 0.9,
                // which becomes -0.1, so a grain's envelope at one edge continues at the other.
                d -= std::floor (d + 0.5f);
                const float env = std::exp (-(d * d) / (g * g));
                const auto kf = (float)k;
                // Divided by g, this sine speeds up as the grains narrow and keeps its cycle count
                // within the envelope; s2 keeps its rate whatever g is.
                const float s1 = std::sin (kTwoPi * ((kf + 2.0f) * d / g + kGrainPhase[k]));
                const float s2 = std::sin (kTwoPi * ((kf + 8.0f) * d + kGrainDrift[k]));
                const float s3 = std::sin (
                    kTwoPi * ((0.5f * kf + 13.0f) * t + (0.03f * kGrainCentre[k] + 0.17f) * m + kGrainDrift[k]));
                grainSum += (s1 + 0.22f * s2 + 0.18f * s3) * env * grainWeight[k];
            }
            crackle = weightSum > 0.000001f ? grainSum * 1.05f / weightSum : 0.0f;
        }

        // The products add sum and difference tones between the layers, and tanh bounds the result
        // to -1 .. 1 before the filters.
        const float y = std::tanh (0.92f * (s.tone * src + s.air * airTex + s.crack * crackle +
                                            0.1f * s.shimmer * src * airTex + 0.06f * s.grit * airTex * crackle +
                                            0.04f * Mi * src * crackle));

        // The sections run in parallel on the same y. Each must see every sample in order, because
        // process advances its state.
        float ys[kSections];
        for (size_t k = 0; k < (size_t)kSections; ++k)
            ys[k] = sections[k].process (y);

        // Each section has unit gain at its centre, so these factors set the balance of formants
        // and bridges; a little unfiltered y is added through direct.
        out[i] = gain * (body * (by0 * bq * ys[0] + 0.86f * by0 * by1 * bq * ys[1] + 0.62f * by1 * x0 * bo * ys[2] +
                                 0.42f * x0 * (1.0f - 0.12f * s.grit) * bo * ys[3] +
                                 bridge * (0.92f * cm * ys[4] + 1.1f * cm * ys[5] + 0.92f * cm * ys[6])) +
                         direct * y);
    }

    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += out[i];
    // The mean has to go before the peak is measured. One sample that is not finite makes the mean
    // not finite too, so the whole frame becomes silence rather than just that sample.
    const float mean = sum / (float)n;
    for (int i = 0; i < n; ++i)
    {
        const float v = out[i] - mean;
        out[i] = std::isfinite (v) ? v : 0.0f;
    }

    // Gain was applied earlier, so once the peak is above this ceiling, raising Gain no longer
    // makes the frame louder.
    const float peak = FramePeak::of (out, n);
    if (peak > 0.92f)
        FramePeak::scale (out, n, FramePeak::gainTo (0.92f, peak));
}

juce::String CrystallineFormant::getRecipeName() const
{
    return "Crystalline Formant";
}

void CrystallineFormant::mutate (float amount)
{
    MutationWalk walk (amount);
    walk.step (value (kVowel), 0.18f);
    // The lower limit of 1 is above the 0.5 in the parameter table.
    walk.step (value (kBandwidth), 1.2f, 1.0f, 10.0f);
    walk.step (value (kNoiseColor), 0.18f);
    walk.step (value (kCrackliness), 0.24f);
    walk.step (value (kFormantSpread), 0.18f);
}

std::unique_ptr<IGenerator> createCrystallineFormant()
{
    return std::make_unique<CrystallineFormant>();
}
} // namespace ORLUNE::Generators
