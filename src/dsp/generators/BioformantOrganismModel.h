#pragma once

#include "core/Lowbias32.h"

#include <array>
#include <cstdint>

// The creature model behind the Bioformant Tensor Organism recipe: for one morph position it
// turns the recipe's 17 parameters and its organism seed into the articulation of a 16-section
// vocal tract (the latent), the tract's cross-section areas and the shape measures of that tube.
// Pure functions of their arguments, all in 32-bit float; any thread.
namespace ORLUNE::Generators::Bioformant
{
enum ParameterId : int
{
    kSpecies = 0,
    kVowelPath,
    kCavityCount,
    kThroatLength,
    kAperture,
    kNasalBranch,
    kTurbulence,
    kGrit,
    kFormantSpread,
    kBreathMix,
    kBrightness,
    kZMigration,
    kExciterMode,
    kArticulation,
    kMucosa,
    kPhaseLaw,
    kNormMode,
    kParameterCount
};

using Parameters = std::array<float, kParameterCount>;

constexpr int kSections = 16;
constexpr int kSpeciesCount = 8;
constexpr int kVowelPathCount = 9;

// One species: the resting area of each tube section and the scalars the model reads.
struct Species
{
    float profile[kSections];
    float lengthScale, nasalScale, brightBase, mucosaBase, ripple;
    float formantSpacing, mouthBase, shimmer, formantQ, nasalGain;
};

const Species& speciesRow (int species) noexcept;

// The discrete parameters as the model reads them: rounded and limited to their rows.
int speciesOf (const Parameters& p) noexcept;
int vowelPathOf (const Parameters& p) noexcept;
int exciterModeOf (const Parameters& p) noexcept;
int phaseLawOf (const Parameters& p) noexcept;

// Paths 3, 4, 5 and 7 hold one vowel: they wobble more gently and skip the morph sweep.
bool isSteadyVowelPath (int vowelPath) noexcept;

// The 32-bit hashes of the model and its seeded unit values.
inline constexpr uint32_t mix32 (uint32_t x) noexcept
{
    return lowbias32 (x);
}

// lowbias32 without its last shift.
inline constexpr uint32_t mixCore (uint32_t x) noexcept
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x;
}

// A value in [0, 1) from a hash.
inline constexpr float unitOf (uint32_t x) noexcept
{
    return (float)((x >> 8) ^ (x >> 24)) / 16777216.0f;
}

// The tract's articulation at one morph position; all but the last two lie in [0, 1].
struct BioLatent
{
    float tonguePlace, tongueHeight, tongueMass, pinchPlace, turbulence, lipAperture, jawOpen;
    float nasalCoupling, brightness, tissueLoad;
    float tractLength; // 0.45 to 1.55 times the species' length scale
    float ripple;      // wall corrugation depth of the species
};

struct AreaFunction
{
    std::array<float, kSections> area; // glottis (0) to lips (15), each in [0.035, 2.5]
    float mouthScale;                  // [0.1, 1.4]
    float tractLength;
};

struct TopologyFeatures
{
    std::array<float, kSections - 1> reflection; // between sections i and i + 1, [-0.92, 0.92]
    float reflectivity, reflectionCentroid, minArea, constrictionPlace;
    float areaCentroid, areaSpread;
    float lipRatio; // [0.2, 4]
    float roughness;
};

BioLatent computeOrganismState (const Parameters& p, uint32_t organismSeed, float t) noexcept;
AreaFunction buildAreaFunction (const Parameters& p, const BioLatent& latent) noexcept;
// latentTurbulence is the latent's turbulence, which roughens the tube.
TopologyFeatures analyzeAreaTopology (const AreaFunction& area, float latentTurbulence) noexcept;

// Shorthands shared with the frame spectrum.
inline float clamp01 (float x) noexcept
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}

// Smoothstep of a u already in [0, 1].
inline float smoothstep (float u) noexcept
{
    return (3.0f - 2.0f * u) * (u * u);
}

inline float lerp (float a, float b, float u) noexcept
{
    return a + (b - a) * u;
}
} // namespace ORLUNE::Generators::Bioformant
