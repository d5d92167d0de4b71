/*
 * Fills a table of single cycles in two passes over the morph axis. The first designs each frame's
 * magnitudes, phases and model record; the phases are then joined across frames, so no cycle can
 * be synthesised until all spectra exist. The second pass inverts each spectrum and runs
 * saturation, clean-up and normalisation on the result, in that order. Parameters and the seed
 * hashed from them drive both passes, while mutate only changes parameters and marks the table
 * stale.
 */
#include "dsp/generators/BioformantTensorOrganism.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/PhaseWrap.h"
#include "dsp/generators/FrameInverseFFT.h"
#include "dsp/generators/FramePeak.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
using namespace Bioformant;

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kFrames = BioformantTensorOrganism::kFrames;
constexpr int kFrameSize = BioformantTensorOrganism::kFrameSize;

// Rows are looked up by ParameterId, so their order must match that enum. The limits also scale
// the values hashed into the seed; changing a range therefore changes the wobble of existing
// settings.
constexpr KeyedParameter kParamDescriptors[kParameterCount] = {
    {"bto.species", "Species", 0.0f, 7.0f, 2.0f, true},
    {"bto.vowelPath", "Vowel Path", 0.0f, 8.0f, 1.0f, true},
    {"bto.cavityCount", "Cavity Count", 2.0f, 12.0f, 7.0f, true},
    {"bto.throatLength", "Throat Length", 0.0f, 1.0f, 0.55f, false},
    {"bto.aperture", "Aperture", 0.0f, 1.0f, 0.55f, false},
    {"bto.nasalBranch", "Nasal Branch", 0.0f, 1.0f, 0.15f, false},
    {"bto.turbulence", "Turbulence", 0.0f, 1.0f, 0.22f, false},
    {"bto.grit", "Grit", 0.0f, 1.0f, 0.26f, false},
    {"bto.formantSpread", "Formant Spread", -1.0f, 1.0f, 0.05f, false},
    {"bto.breathMix", "Breath Mix", 0.0f, 1.0f, 0.12f, false},
    {"bto.brightness", "Brightness", 0.0f, 1.0f, 0.62f, false},
    {"bto.zMigration", "Z Migration", -1.0f, 1.0f, 0.45f, false},
    {"bto.exciterMode", "Exciter Mode", 0.0f, 4.0f, 1.0f, true},
    {"bto.articulation", "Articulation", 0.0f, 1.0f, 0.58f, false},
    {"bto.mucosa", "Mucosa", 0.0f, 1.0f, 0.3f, false},
    {"bto.phaseLaw", "Phase Law", 0.0f, 3.0f, 0.0f, true},
    {"bto.normMode", "Norm Mode", 0.0f, 1.0f, 0.0f, true},
};

// Both tables are indexed by species. The first scales the saturator's drive before it is limited,
// the second the loudness target in both normalisation modes.
constexpr float kSpeciesDriveBias[kSpeciesCount] = {0.96f, 1.08f, 1.02f, 1.16f, 1.12f, 0.92f, 0.76f, 1.18f};
constexpr float kSpeciesGainTrim[kSpeciesCount] = {1.0f, 1.18f, 1.04f, 1.3f, 1.22f, 1.06f, 1.0f, 1.12f};


// The saturating tissue model: an asymmetric, folding drive whose depth and evenness wobble over
// the cycle, blended into the frame by the wet amount.
void applyTissuePostShape (const Parameters& p, uint32_t organismSeed, int k, const BioLatent& L,
                           const TopologyFeatures& T, float* x)
{
    const int sp = speciesOf (p);
    const int ex = exciterModeOf (p);
    const float gr = clamp01 (p[kGrit]);
    const float mu = clamp01 (p[kMucosa]);
    const float tu = clamp01 (p[kTurbulence]);

    const float exA = ex == 2 ? 1.18f : (ex == 4 ? 0.86f : (ex == 3 ? -0.22f : 0.0f));
    const float exB = ex == 2 ? 0.2f : (ex == 4 ? 0.16f : (ex == 3 ? -0.1f : 0.0f));
    // With the default settings this comes to 0.022 + 0.054 + 0.140 + 0.045 = 0.261. Species 6 and
    // exciter mode 3 subtract, which can bring the sum to zero; the frame then skips the saturator
    // altogether.
    const float wet = Bounded::clamp (0.1f * tu + 0.18f * mu + 0.54f * gr + 0.045f + exB - (sp == 6 ? 0.12f : 0.0f),
                                      0.0f, 0.86f);
    if (wet <= 0.00001f)
        return;

    const float D = ((0.72f + 0.66f * L.tissueLoad) * (0.9f + 0.32f * mu) - 1.0f) * 0.46f + 0.34f * tu + exA +
                    0.88f * T.roughness + 0.38f * T.reflectivity + 2.1f * gr + 1.0f;
    // The drive never falls below 1, whatever the species bias or a negative exciter offset does
    // to the sum.
    const float drive = Bounded::clamp (D * kSpeciesDriveBias[sp], 1.0f, 5.35f);
    const float asym = Bounded::clamp (0.04f * T.roughness + 0.075f * (1.0f - L.lipAperture) + 0.17f * gr + 0.035f,
                                       0.015f, 0.34f);
    const float even = Bounded::clamp ((0.12f * L.turbulence + 0.18f * T.reflectivity + 0.12f) * gr +
                                           (ex == 2 ? 0.07f : 0.0f) + (ex >= 4 ? 0.05f : 0.0f),
                                       0.0f, 0.36f);
    const float fold = Bounded::clamp (
        0.08f * T.roughness + mu * gr * (0.88f + 0.34f * L.turbulence) * (1.18f - 0.36f * L.lipAperture), 0.0f, 0.28f);

    const float peak = FramePeak::of (x, kFrameSize);
    // Brings the peak towards 0.92 so that the drive acts alike on loud and quiet frames, but
    // within limits: a peak of 0.5 asks for 1.84 and gets 1.25. A silent frame keeps a gain of 1,
    // avoiding a division by zero.
    const float pre = peak <= 0.000001f ? 1.0f : Bounded::clamp (0.92f / peak, 0.55f, 1.25f);
    // Has to be a whole number so that the wobble sines meet where the cycle wraps. Species 2 with
    // exciter mode 4 gives 2 + 2 + 3 = 7 turns.
    const auto cyc = (float)(sp % 3 + 2 + (ex == 2 ? 2 : 0) + (ex > 3 ? 3 : 0));
    // Hashing the frame index together with the seed gives each frame its own wobble phase,
    // repeatable on every rebuild.
    const float phase =
        kTwoPi * unitOf (mixCore (mix32 (mix32 ((uint32_t)k + 0x9E3779B9u) ^ organismSeed ^ 0xB11EF2CCu) ^ 0xD5D77A4Du));
    const float makeUp = 0.6f - 0.12f * gr;

    for (int n = 0; n < kFrameSize; ++n)
    {
        if (!std::isfinite (x[n]))
        {
            x[n] = 0.0f;
            continue;
        }
        const float position = (float)n / (float)kFrameSize;
        const float s1 = std::sin (kTwoPi * cyc * position + phase);
        const float s2 = std::sin (kTwoPi * (cyc + 1.0f) * position + 0.37f * phase);
        // With even at its limit of 0.36 the bracket could swing from 0.64 to 1.36; the clamp
        // trims that to 0.72 to 1.34.
        const float dr = Bounded::clamp (1.0f + even * (0.72f * s1 + 0.28f * s2), 0.72f, 1.34f) * drive;
        const float xin = pre * x[n];
        const float a = xin * dr;
        const float b = (0.82f + 0.18f * s1) * asym;
        // The bias b makes the curve asymmetric, and subtracting tanh (b) brings it back through
        // the origin. The second curve does the same with the opposite bias, so a zero sample
        // stays zero.
        const float y1 = std::tanh (a + b) - std::tanh (b);
        const float b2 = 0.46f * b;
        const float y2 = std::tanh (0.58f * a - b2) + std::tanh (b2);
        // The squared terms ignore the input's sign and so add an offset to the cycle, which
        // cleanUpFrame later removes with the mean.
        const float yf = y1 + fold * (y1 * y1 - 0.18f * xin * xin);
        const float ym = yf + (0.72f * yf + 0.28f * y2 - yf) * even;
        // Dividing by the momentary drive undoes most of the level it added, so the wet amount
        // changes colour more than loudness. The floor of 0.45 caps that gain at about 2.2.
        x[n] = x[n] + wet * (ym / std::max (dr * makeUp, 0.45f) - x[n]);
    }
}

// Non-finite samples become 0, the mean is removed and the ends are pulled towards a ramp
// between the first and last samples, softening the jump where the cycle wraps round.
void cleanUpFrame (float* x)
{
    // Must run before normaliseFrame, since taking out the mean shifts the peak. Bad samples are
    // zeroed first because a single one would spoil the mean and, through it, the whole frame.
    double sum = 0.0;
    for (int n = 0; n < kFrameSize; ++n)
    {
        if (!std::isfinite (x[n]))
            x[n] = 0.0f;
        sum += x[n];
    }
    const auto mean = (float)(sum / (double)kFrameSize);
    for (int n = 0; n < kFrameSize; ++n)
        x[n] -= mean;

    // Both end values are saved before the loop, which writes to those samples.
    const float first = x[0];
    const float last = x[kFrameSize - 1];
    for (int i = 0; i < 24; ++i)
    {
        // Rises from 0 at the outermost sample to 1 at the 24th, where the pull has faded to
        // nothing and the untouched body of the cycle begins.
        const float w = 0.5f - 0.5f * std::cos ((float)i * kPi / 23.0f);
        x[i] += 0.35f * (1.0f - w) * (lerp (first, last, w) - x[i]);
        x[kFrameSize - 1 - i] += 0.35f * (1.0f - w) * (lerp (last, first, w) - x[kFrameSize - 1 - i]);
    }
}

// Mode 0 sets the peak, then moves 60 % of the way towards a loudness target; mode 1 only lifts
// quiet frames. Either way no frame peaks above 0.988.
void normaliseFrame (const Parameters& p, float* x)
{
    const int sp = speciesOf (p);
    const float bm = clamp01 (p[kBreathMix]);
    const float gr = clamp01 (p[kGrit]);
    const float mu = clamp01 (p[kMucosa]);
    const float tu = clamp01 (p[kTurbulence]);

    // Breath lowers the loudness target only above 0.55: 0.725 gives 0.87, and 0.9 or more gives
    // 0.74.
    float g1 = bm > 0.55f ? 1.0f - 0.26f * smoothstep (clamp01 ((bm - 0.55f) / 0.35f)) : 1.0f;
    if (exciterModeOf (p) == 3)
        g1 *= 0.62f;
    // Strong breath with exciter mode 3 would give 0.74 * 0.62 = 0.46; the floor holds it at 0.58.
    g1 = Bounded::clamp (g1, 0.58f, 1.0f);
    const float trim = kSpeciesGainTrim[sp];

    if (Bounded::roundHalfAway (p[kNormMode], 0, 1) == 0)
    {
        const float peak = FramePeak::of (x, kFrameSize);
        // The gain limit of 8 means that frames peaking below 0.115 do not reach 0.92 here.
        if (peak > 0.000001f)
            FramePeak::scale (x, kFrameSize, Bounded::clamp (0.92f / peak, 0.2f, 8.0f));
        float squares = 0.0f;
        for (int n = 0; n < kFrameSize; ++n)
            squares += x[n] * x[n];
        const float rms = std::sqrt (squares / (float)kFrameSize);
        // For species 0 with g1 = 1 the target is 0.215. An rms of 0.3 gets a gain of 0.83 and
        // lands near 0.249, part of the way there, so frames keep some of their loudness
        // differences.
        if (rms > 0.000001f)
            FramePeak::scale (x, kFrameSize, Bounded::clamp ((0.215f * trim * g1 / rms - 1.0f) * 0.6f + 1.0f, 0.5f, 2.4f));
    }
    else
    {
        const float lvl = clamp01 (0.25f * (mu + gr + bm + tu));
        const float target = Bounded::clamp ((1.0f + 0.1f * lvl) * (0.88f + 0.12f * g1) * trim * 0.115f, 0.09f, 0.175f);
        double squares = 0.0;
        for (int n = 0; n < kFrameSize; ++n)
            squares += (double)x[n] * (double)x[n];
        const auto rms = (float)std::sqrt (squares / (double)kFrameSize);
        // Covers 85 % of the gap: an rms of 0.06 with a target of 0.12 is scaled by 1.85 to 0.111.
        // Near-silent frames are left alone, so residue is not blown up.
        if (rms > 1.0e-8f && rms < target)
            FramePeak::scale (x, kFrameSize, Bounded::clamp ((target / rms - 1.0f) * 0.85f + 1.0f, 1.0f, 6.0f));
    }

    // Measured again because the loudness gain may have raised the peak. The ceiling comes last
    // and therefore wins over the loudness target.
    const float peak = FramePeak::of (x, kFrameSize);
    if (peak > 0.988f)
        FramePeak::scale (x, kFrameSize, FramePeak::gainTo (0.988f, peak));
}
} // namespace

BioformantTensorOrganism::BioformantTensorOrganism()
    : CachedTableRecipe (kParamDescriptors, params)
    , frameCache ((size_t)kFrames * kFrameSize, 0.0f)
    , magnitudeCache ((size_t)kFrames * kBins, 0.0f)
    , phaseCache ((size_t)kFrames * kBins, 0.0f)
    , frameModels ((size_t)kFrames)
{
    // The base class is constructed before params is initialised, so the defaults can only be
    // loaded here, in the body. The seed hashes them and has to follow.
    restoreDefaults();
    organismSeed = computeOrganismSeed (params);
}

// Each value is scaled to 0 to 1 over its range and quantised to 24 bits, so a Z migration of 0
// becomes 8388608. Mixing in the index makes the same value count differently in different
// parameters. All of them take part: even switching the normalisation mode reseeds the wobble.
uint32_t BioformantTensorOrganism::computeOrganismSeed (const Parameters& parameters) noexcept
{
    uint32_t h = 0x0B12F0A7u;
    for (int i = 0; i < kParameterCount; ++i)
    {
        const auto& d = kParamDescriptors[i];
        const float n = Bounded::clamp ((parameters[(size_t)i] - d.minValue) / std::max (d.maxValue - d.minValue, 0.000001f),
                                        0.0f, 1.0f);
        const auto q = (uint32_t)std::round (n * 16777215.0f);
        h = mix32 (h ^ mix32 ((uint32_t)i + 0x9E3779B9u) ^ mix32 (q + 0x85EBCA6Bu));
    }
    return h;
}

void BioformantTensorOrganism::rebuildCacheLocked()
{
    // Comes first, because both passes below draw on the seed.
    organismSeed = computeOrganismSeed (params);

    for (int k = 0; k < kFrames; ++k)
    {
        // Dividing by 63 puts the last of the 64 frames exactly at t = 1; the divisor is tied to
        // kFrames.
        const float t = (float)k / 63.0f;
        auto& model = frameModels[(size_t)k];
        model.latent = computeOrganismState (params, organismSeed, t);
        const AreaFunction area = buildAreaFunction (params, model.latent);
        model.topology = analyzeAreaTopology (area, model.latent.turbulence);
        designFrameSpectrum (params, organismSeed, k, model.latent, area, model.topology,
                             &magnitudeCache[(size_t)k * kBins], &phaseCache[(size_t)k * kBins]);
    }

    // Phases run on continuously along the morph axis.
    const auto phase = [this] (int k, int b) -> float& { return phaseCache[(size_t)k * kBins + (size_t)b]; };
    // Frames must be visited in ascending order, as each builds on its already unwrapped
    // neighbour. A phase of -3.0 after 3.0 becomes 3.28, the same angle one turn on. The first and
    // last bins are left out.
    for (int b = 1; b < kFrameSize / 2; ++b)
        for (int k = 1; k < kFrames; ++k)
            phase (k, b) = phase (k - 1, b) + wrapPhase (phase (k, b) - phase (k - 1, b));

    // A steady vowel loops: the phases bend so that the last frame meets the first.
    if (isSteadyVowelPath (vowelPathOf (params)))
        for (int b = 1; b < kFrameSize / 2; ++b)
        {
            // Measured on unwrapped phases, so it is the true drift over the morph axis and not a
            // stray 2 pi jump. The correction grows smoothly from zero at frame 0, and the last
            // frame is copied outright to make the match exact.
            const float delta = phase (kFrames - 1, b) - phase (0, b);
            for (int k = 1; k < kFrames - 1; ++k)
                phase (k, b) -= delta * smoothstep ((float)k / 63.0f);
            phase (kFrames - 1, b) = phase (0, b);
        }

    for (int k = 0; k < kFrames; ++k)
    {
        float* frame = &frameCache[(size_t)k * kFrameSize];
        FrameInverseFFT::fromPolar (&magnitudeCache[(size_t)k * kBins], &phaseCache[(size_t)k * kBins], frame);
        const auto& model = frameModels[(size_t)k];
        applyTissuePostShape (params, organismSeed, k, model.latent, model.topology, frame);
        cleanUpFrame (frame);
        normaliseFrame (params, frame);
    }
}

juce::String BioformantTensorOrganism::getRecipeName() const
{
    return "Bioformant Tensor Organism";
}

void BioformantTensorOrganism::mutate (float amount)
{
    const float a = Bounded::clamp (amount, 0.0f, 1.0f);
    if (a <= 0.0f)
        return;

    // Deliberately outside the seeded hashing: mutating the same settings twice gives different
    // results.
    juce::Random random;
    random.setSeedRandomly();

    // Each number is the largest move in either direction at full amount, in the parameter's own
    // units. Z migration and formant spread span 2, so their steps are relatively half as large.
    const std::pair<int, float> walks[] = {
        {kThroatLength, 0.14f}, {kAperture, 0.20f},     {kNasalBranch, 0.22f}, {kTurbulence, 0.18f},
        {kGrit, 0.18f},         {kBreathMix, 0.15f},    {kBrightness, 0.16f},  {kZMigration, 0.28f},
        {kArticulation, 0.20f}, {kMucosa, 0.18f},       {kFormantSpread, 0.20f},
    };
    for (const auto& [id, scale] : walks)
        setValue (id, params[(size_t)id] + (2.0f * random.nextFloat() - 1.0f) * scale * a);

    // Probabilities at full amount; at 0.5 the vowel path steps one time in twenty. A step past
    // the end of a range is clamped by the write and changes nothing.
    const std::pair<int, float> steps[] = {{kVowelPath, 0.10f}, {kSpecies, 0.06f}, {kExciterMode, 0.05f}, {kPhaseLaw, 0.03f}};
    for (const auto& [id, chance] : steps)
        if (random.nextFloat() < chance * a)
            setValue (id, params[(size_t)id] + (random.nextBool() ? 1.0f : -1.0f));

    markCacheDirty();
}

// Unlike getCachedPhases, this does not limit the index; the caller must pass 0 to 63.
const float* BioformantTensorOrganism::cachedFrame (int k) const noexcept
{
    return &frameCache[(size_t)k * kFrameSize];
}

// The pointer leads into the live cache, so the next rebuild overwrites what it shows.
const float* BioformantTensorOrganism::getCachedPhases (int frame) const noexcept
{
    return &phaseCache[(size_t)std::clamp (frame, 0, kFrames - 1) * kBins];
}

std::unique_ptr<IGenerator> createBioformantTensorOrganism()
{
    return std::make_unique<BioformantTensorOrganism>();
}
} // namespace ORLUNE::Generators
