/*
 * Holds the parameters of one engine and turns them into a finished table of 64 frames. A rebuild
 * derives the setting from params, then passes it with the one workspace through the stages, each
 * reading grids that earlier ones filled. cachedFrame hands out pointers into that workspace,
 * while mutate changes params and marks the cache dirty, leaving the costly work to the next
 * request for a frame.
 */
#include "dsp/generators/AionMorphogeneticFieldEngine.h"

#include "dsp/generators/AionFields.h"
#include "dsp/generators/AionFinishing.h"
#include "dsp/generators/AionGenome.h"
#include "dsp/generators/AionSpectrum.h"
#include "dsp/generators/BoundedConversions.h"

#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
using namespace Aion;

// Every minimum is 0.
constexpr KeyedParameter kParamDescriptors[kParameterCount] = {
    {"aion.worldType", "AION World", 0.0f, 8.0f, 3.0f, true},
    {"aion.latentComplexity", "Latent Complexity", 0.0f, 1.0f, 0.62f, false},
    {"aion.morphogenesis", "Morphogenesis", 0.0f, 1.0f, 0.55f, false},
    {"aion.harmonicGravity", "Harmonic Gravity", 0.0f, 1.0f, 0.58f, false},
    {"aion.inharmonicPressure", "Inharmonic Pressure", 0.0f, 1.0f, 0.36f, false},
    {"aion.spectralFertility", "Spectral Fertility", 0.0f, 1.0f, 0.52f, false},
    {"aion.transportTension", "Transport Tension", 0.0f, 1.0f, 0.7f, false},
    {"aion.phaseLaw", "Phase Law", 0.0f, 5.0f, 3.0f, true},
    {"aion.phaseTopology", "Phase Topology", 0.0f, 1.0f, 0.45f, false},
    {"aion.bodyResonance", "Body Resonance", 0.0f, 1.0f, 0.48f, false},
    {"aion.stochasticMatter", "Stochastic Matter", 0.0f, 1.0f, 0.2f, false},
    {"aion.chaosTemperature", "Chaos Temperature", 0.0f, 1.0f, 0.28f, false},
    {"aion.perceptualFocus", "Perceptual Focus", 0.0f, 1.0f, 0.66f, false},
    {"aion.brightness", "Brightness", 0.0f, 1.0f, 0.56f, false},
    {"aion.zCoherence", "Z Coherence", 0.0f, 1.0f, 0.8f, false},
    {"aion.edgeSurgery", "Edge Intensity", 0.0f, 1.0f, 0.7f, false},
    {"aion.normMode", "Norm Mode", 0.0f, 1.0f, 0.35f, false},
    {"aion.genomeVariant", "Genome Variant", 0.0f, 1.0f, 0.314159f, false},
    {"aion.spectralCeiling", "Spectral Ceiling", 0.0f, 1.0f, 0.62f, false},
    {"aion.lowBandAnchor", "Low-Band Anchor", 0.0f, 1.0f, 0.72f, false},
    {"aion.transportMode", "Transport Mode", 0.0f, 3.0f, 1.0f, true},
    {"aion.projectionSafety", "Projection Safety", 0.0f, 1.0f, 0.9f, false},
};

// The mutation's jitter: parameter, step scale and strength class, in drawing order.
struct Jitter
{
    int id;
    float scale;
    // The row of kStrengthClasses, 0 .. 2; the column comes from the mutation amount.
    int strengthClass;
};

// Only continuous parameters belong here, because mutate clamps each result to 0 .. 1. A stepped
// one such as World would be squashed to that range.
constexpr Jitter kJitters[] = {
    {kLatentComplexity, 0.14f, 0}, {kMorphogenesis, 0.2f, 0},       {kSpectralFertility, 0.22f, 0},
    {kBrightness, 0.1f, 0},        {kInharmonicPressure, 0.12f, 0}, {kBodyResonance, 0.12f, 0},
    {kStochasticMatter, 0.09f, 0}, {kChaosTemperature, 0.1f, 0},    {kTransportTension, 0.15f, 1},
    {kPhaseTopology, 0.17f, 1},    {kZCoherence, 0.08f, 2},         {kSpectralCeiling, 0.07f, 2},
    {kLowBandAnchor, 0.055f, 2},   {kProjectionSafety, 0.045f, 2},  {kEdgeIntensity, 0.09f, 1},
    {kNormMode, 0.055f, 2},
};

// Strength of the three classes for amounts below 0.25, below 0.65, and above.
constexpr float kStrengthClasses[3][3] = {{0.48f, 0.82f, 1.18f}, {0.36f, 0.76f, 1.1f}, {0.22f, 0.36f, 0.58f}};

} // namespace

// The base is constructed before params, whose initialiser then zeroes it. Defaults therefore have
// to be written in the body, not by the base constructor. The workspace takes about 1.8 MB, which
// is why it sits on the heap.
AionMorphogeneticFieldEngine::AionMorphogeneticFieldEngine()
    : CachedTableRecipe (kParamDescriptors, params)
    , workspace (std::make_unique<Workspace>())
{
    restoreDefaults();
    // Comes after the defaults, so that setting matches params from the start. No frame is
    // rendered yet.
    buildGenomeFromSnapshotsAndVariant();
}

AionMorphogeneticFieldEngine::~AionMorphogeneticFieldEngine() = default;

void AionMorphogeneticFieldEngine::buildGenomeFromSnapshotsAndVariant() noexcept
{
    setting = makeSetting (params);
}

void AionMorphogeneticFieldEngine::rebuildCacheLocked()
{
    // Must run first: every stage below takes its world, profile and genome from setting, which
    // may still describe older parameters.
    buildGenomeFromSnapshotsAndVariant();
    auto& w = *workspace;
    buildControlFields (setting, w);
    applyWorldImprint (setting, w);
    buildKeyframeEnvelopes (setting, w);
    buildTransportField (setting, w);
    buildBaseSpectra (setting, w);
    shapeSpectra (setting, w);
    synthesisePhases (setting, w);
    renderAndFinishFrames (setting, w);
}

const float* AionMorphogeneticFieldEngine::cachedFrame (int k) const noexcept
{
    // No range check: k must be 0 .. 63. The next rebuild overwrites the samples behind this
    // pointer.
    return workspace->frame (k);
}

juce::String AionMorphogeneticFieldEngine::getRecipeName() const
{
    return "AION Morphogenetic Field";
}

void AionMorphogeneticFieldEngine::mutate (float amount)
{
    const float a = Bounded::clamp (amount, 0.0f, 1.0f);
    // Returns before anything is drawn or marked, so the cached table stays valid.
    if (a <= 0.0f)
        return;

    juce::Random random;
    random.setSeedRandomly();
    const auto draw = [&random] { return std::min (random.nextFloat(), 0.9999999f); };
    // Picks the strength column; the amount itself also scales each step below.
    const int range = a < 0.25f ? 0 : (a < 0.65f ? 1 : 2);
    const bool strong = a >= 0.65f;

    for (const auto& jitter : kJitters)
    {
        // A symmetric step around the present value. For Latent Complexity at amount 0.5 it is at
        // most 0.14 * 0.82 * 0.5 = 0.057, and at amount 1 about 0.165.
        const float step = (2.0f * draw() - 1.0f) * jitter.scale * kStrengthClasses[jitter.strengthClass][range] * a;
        setValue (jitter.id, Bounded::clamp (params[(size_t)jitter.id] + step, 0.0f, 1.0f));
    }

    // World, Phase Law and Transport Mode may step; each chance takes one draw.
    if ((strong ? 0.09f : 0.035f) * a > draw())
    {
        // A step of two worlds needs a strong mutation. At full amount World moves with a chance
        // of 9 %, at 0.5 with 1.75 %.
        const float size = strong && draw() < 0.35f ? 2.0f : 1.0f;
        const float sign = random.nextBool() ? 1.0f : -1.0f;
        // The clamp stops at the ends instead of wrapping, so a step down from world 0 changes
        // nothing, and two up from 7 lands on 8.
        setValue (kWorldType, std::round (Bounded::clamp (params[kWorldType] + sign * size, 0.0f, 8.0f)));
    }
    if ((strong ? 0.12f : 0.06f) * a > draw())
    {
        const float sign = random.nextBool() ? 1.0f : -1.0f;
        setValue (kPhaseLaw, std::round (Bounded::clamp (params[kPhaseLaw] + sign, 0.0f, 5.0f)));
    }
    if ((strong ? 0.1f : 0.045f) * a > draw())
    {
        const float sign = random.nextBool() ? 1.0f : -1.0f;
        // Stepping up to 3 hands the choice to the world's default mode.
        setValue (kTransportMode, std::round (Bounded::clamp (params[kTransportMode] + sign, 0.0f, 3.0f)));
    }
    // The variant is replaced rather than nudged, since even the smallest change of its integer
    // grows a different genome.
    if (a >= 0.95f && draw() < 0.18f)
        setValue (kGenomeVariant, draw());

    // Follows the last write, so the next rebuild sees the complete mutation.
    markCacheDirty();
}

std::unique_ptr<IGenerator> createAionMorphogeneticFieldEngine()
{
    return std::make_unique<AionMorphogeneticFieldEngine>();
}
} // namespace ORLUNE::Generators
