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

struct ParameterDescriptor
{
    const char* key;
    const char* name;
    float maxValue, defaultValue;
    bool discrete;
};

// Every minimum is 0.
constexpr ParameterDescriptor kParamDescriptors[kParameterCount] = {
    {"aion.worldType", "AION World", 8.0f, 3.0f, true},
    {"aion.latentComplexity", "Latent Complexity", 1.0f, 0.62f, false},
    {"aion.morphogenesis", "Morphogenesis", 1.0f, 0.55f, false},
    {"aion.harmonicGravity", "Harmonic Gravity", 1.0f, 0.58f, false},
    {"aion.inharmonicPressure", "Inharmonic Pressure", 1.0f, 0.36f, false},
    {"aion.spectralFertility", "Spectral Fertility", 1.0f, 0.52f, false},
    {"aion.transportTension", "Transport Tension", 1.0f, 0.7f, false},
    {"aion.phaseLaw", "Phase Law", 5.0f, 3.0f, true},
    {"aion.phaseTopology", "Phase Topology", 1.0f, 0.45f, false},
    {"aion.bodyResonance", "Body Resonance", 1.0f, 0.48f, false},
    {"aion.stochasticMatter", "Stochastic Matter", 1.0f, 0.2f, false},
    {"aion.chaosTemperature", "Chaos Temperature", 1.0f, 0.28f, false},
    {"aion.perceptualFocus", "Perceptual Focus", 1.0f, 0.66f, false},
    {"aion.brightness", "Brightness", 1.0f, 0.56f, false},
    {"aion.zCoherence", "Z Coherence", 1.0f, 0.8f, false},
    {"aion.edgeSurgery", "Edge Intensity", 1.0f, 0.7f, false},
    {"aion.normMode", "Norm Mode", 1.0f, 0.35f, false},
    {"aion.genomeVariant", "Genome Variant", 1.0f, 0.314159f, false},
    {"aion.spectralCeiling", "Spectral Ceiling", 1.0f, 0.62f, false},
    {"aion.lowBandAnchor", "Low-Band Anchor", 1.0f, 0.72f, false},
    {"aion.transportMode", "Transport Mode", 3.0f, 1.0f, true},
    {"aion.projectionSafety", "Projection Safety", 1.0f, 0.9f, false},
};

// The mutation's jitter: parameter, step scale and strength class, in drawing order.
struct Jitter
{
    int id;
    float scale;
    int strengthClass;
};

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

Parameters defaultParameters() noexcept
{
    Parameters values{};
    for (int id = 0; id < kParameterCount; ++id)
        values[(size_t)id] = kParamDescriptors[id].defaultValue;
    return values;
}
} // namespace

AionMorphogeneticFieldEngine::AionMorphogeneticFieldEngine()
    : params (defaultParameters())
    , setting (makeSetting (params))
    , workspace (std::make_unique<Workspace>())
{
}

AionMorphogeneticFieldEngine::~AionMorphogeneticFieldEngine() = default;

void AionMorphogeneticFieldEngine::buildGenomeFromSnapshotsAndVariant() noexcept
{
    setting = makeSetting (params);
}

float AionMorphogeneticFieldEngine::computeWorldNegativeMask (int world, int bin, int frame) const noexcept
{
    return Aion::computeWorldNegativeMask (setting, world, bin, frame);
}

void AionMorphogeneticFieldEngine::rebuildCacheLocked()
{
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

    ++rebuilds;
    cacheDirty = false;
}

void AionMorphogeneticFieldEngine::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumChannels() < 1 || buffer.getNumSamples() != kFrameSize)
        buffer.setSize (std::max (1, buffer.getNumChannels()), kFrameSize, false, false, true);

    if (cacheDirty)
    {
        const std::lock_guard<std::mutex> lock (cacheMutex);
        if (cacheDirty)
            rebuildCacheLocked();
    }

    const float pos = 63.0f * Bounded::clamp (morph, 0.0f, 1.0f);
    const int i0 = std::clamp ((int)std::floor (pos), 0, kFrames - 1);
    const int i1 = std::min (i0, kFrames - 2) + 1;
    const float frac = pos - (float)i0;
    const float* a = workspace->frame (i0);
    const float* b = workspace->frame (i1);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        float* out = buffer.getWritePointer (channel);
        for (int n = 0; n < kFrameSize; ++n)
            out[n] = a[n] + (b[n] - a[n]) * frac;
    }
}

juce::String AionMorphogeneticFieldEngine::getRecipeName() const
{
    return "AION Morphogenetic Field";
}

void AionMorphogeneticFieldEngine::mutate (float amount)
{
    const float a = Bounded::clamp (amount, 0.0f, 1.0f);
    if (a <= 0.0f)
        return;

    juce::Random random;
    random.setSeedRandomly();
    const auto draw = [&random] { return std::min (random.nextFloat(), 0.9999999f); };
    const int range = a < 0.25f ? 0 : (a < 0.65f ? 1 : 2);
    const bool strong = a >= 0.65f;

    for (const auto& jitter : kJitters)
    {
        const float step = (2.0f * draw() - 1.0f) * jitter.scale * kStrengthClasses[jitter.strengthClass][range] * a;
        setValue (jitter.id, Bounded::clamp (params[(size_t)jitter.id] + step, 0.0f, 1.0f));
    }

    // World, Phase Law and Transport Mode may step; each chance takes one draw.
    if ((strong ? 0.09f : 0.035f) * a > draw())
    {
        const float size = strong && draw() < 0.35f ? 2.0f : 1.0f;
        const float sign = random.nextBool() ? 1.0f : -1.0f;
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
        setValue (kTransportMode, std::round (Bounded::clamp (params[kTransportMode] + sign, 0.0f, 3.0f)));
    }
    if (a >= 0.95f && draw() < 0.18f)
        setValue (kGenomeVariant, draw());

    cacheDirty = true;
}

std::vector<ParameterInfo> AionMorphogeneticFieldEngine::getParameterInfo() const
{
    std::vector<ParameterInfo> infos;
    infos.reserve (kParameterCount);
    for (int id = 0; id < kParameterCount; ++id)
    {
        const auto& d = kParamDescriptors[id];
        infos.push_back ({id, d.key, d.name, 0.0f, d.maxValue, d.defaultValue});
    }
    return infos;
}

void AionMorphogeneticFieldEngine::setValue (int id, float value)
{
    if (std::isnan (value))
        return;
    const auto& d = kParamDescriptors[id];
    value = Bounded::clamp (value, 0.0f, d.maxValue);
    if (d.discrete)
        value = std::round (value);
    if (value != params[(size_t)id])
    {
        params[(size_t)id] = value;
        cacheDirty = true;
    }
}

void AionMorphogeneticFieldEngine::setParameter (int id, float value)
{
    if (id >= 0 && id < kParameterCount)
        setValue (id, value);
}

float AionMorphogeneticFieldEngine::getParameterValue (int id)
{
    return id >= 0 && id < kParameterCount ? params[(size_t)id] : 0.0f;
}

int AionMorphogeneticFieldEngine::resolveParamIndex (const juce::String& key) const
{
    for (int id = 0; id < kParameterCount; ++id)
        if (key == kParamDescriptors[id].key)
            return id;
    return -1;
}

void AionMorphogeneticFieldEngine::setParameter (const juce::String& key, float value)
{
    setParameter (resolveParamIndex (key), value);
}

float AionMorphogeneticFieldEngine::getParameterValue (const juce::String& key)
{
    return getParameterValue (resolveParamIndex (key));
}

std::vector<ParameterSnapshot> AionMorphogeneticFieldEngine::getParameterSnapshots()
{
    std::vector<ParameterSnapshot> snapshots;
    snapshots.reserve (kParameterCount);
    for (int id = 0; id < kParameterCount; ++id)
        snapshots.emplace_back (id, kParamDescriptors[id].key, params[(size_t)id]);
    return snapshots;
}

void AionMorphogeneticFieldEngine::setParametersFromSnapshots (const std::vector<ParameterSnapshot>& snapshots)
{
    for (const auto& snapshot : snapshots)
        setParameter (snapshot.key.isNotEmpty() ? resolveParamIndex (snapshot.key) : snapshot.id, snapshot.value);
    cacheDirty = true;
}

const float* AionMorphogeneticFieldEngine::getCachedFrame (int frame) const noexcept
{
    return workspace->frame (std::clamp (frame, 0, kFrames - 1));
}

std::unique_ptr<IGenerator> createAionMorphogeneticFieldEngine()
{
    return std::make_unique<AionMorphogeneticFieldEngine>();
}
} // namespace ORLUNE::Generators
