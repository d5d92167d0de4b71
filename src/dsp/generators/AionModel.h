#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The data an AION Morphogenetic Field rebuild works on: the 22 parameters, the nine world
// profiles, the genome grown from World and Genome Variant, and the working grids from control
// fields to finished frames. The stages that fill them live in AionGenome, AionFields,
// AionSpectrum and AionFinishing; AionMorphogeneticFieldEngine runs them in order.
namespace ORLUNE::Generators::Aion
{
constexpr int kParameterCount = 22;
constexpr int kWorldCount = 9;
constexpr int kFrames = 64;
constexpr int kBands = 256;
constexpr int kKeyframes = 8;
constexpr int kFrameSize = 2048;
constexpr int kBins = 1025;
constexpr int kFieldCount = 5;

enum ParameterId
{
    kWorldType,
    kLatentComplexity,
    kMorphogenesis,
    kHarmonicGravity,
    kInharmonicPressure,
    kSpectralFertility,
    kTransportTension,
    kPhaseLaw,
    kPhaseTopology,
    kBodyResonance,
    kStochasticMatter,
    kChaosTemperature,
    kPerceptualFocus,
    kBrightness,
    kZCoherence,
    kEdgeIntensity,
    kNormMode,
    kGenomeVariant,
    kSpectralCeiling,
    kLowBandAnchor,
    kTransportMode,
    kProjectionSafety,
};

using Parameters = std::array<float, kParameterCount>;

// A world's fixed spectral character.
struct WorldProfile
{
    float harmonicBias, inharmonicBias, rippleDensity, stochasticBias, phaseBias, bodyBias, driftRate;
    float lowAnchorFloor, ceilingBias, fundamentalFloor, crestBase;
    int defaultTransportMode;
};

// How strongly each world's characteristic pattern is pressed into the fields (world 8 mixes
// four of them), and three shaping values.
struct WorldImprint
{
    std::array<float, 8> strength{};
    float aux1 = 0.0f, aux2 = 0.0f, aux3 = 0.0f;
};

// Deterministic constants grown from World and Genome Variant.
struct Genome
{
    int variant = 0;
    uint32_t seed = 0xa10f1e1du;
    std::array<float, 16> g1{};
    std::array<float, 128> g2{};
    std::array<float, 192> g3{};
    float levelSway = 0.0f, phaseDrift = 0.0f, centreShift = 0.0f;
    std::array<float, 16> partialRatios{};
    std::array<float, 8> formantCentres{};
    std::array<float, 8> formantWidths{};
    std::array<float, 32> partialPhases{};
    std::array<float, 16> bandOffsets{};
    std::array<float, 16> bandGains{};
    std::array<float, 12> rateFactors{};
    std::array<float, 8> shapes{};
    std::array<float, kBins> envelope{};
};

// Everything a rebuild derives from the parameters before it touches a grid.
struct Setting
{
    Parameters values{};   // as stored
    Parameters unit{};     // each value clamped to 0 .. 1
    int world = 0;         // 0 .. 8
    int phaseLaw = 0;      // 0 .. 5
    int transportMode = 0; // 0 .. 3, after a world's default replaced mode 3
    WorldProfile profile{};
    WorldImprint imprint{};
    Genome genome{};

    float operator[] (int id) const noexcept { return unit[(std::size_t)id]; }
};

// The working grids of one engine, allocated once with it and rewritten by every rebuild.
struct Workspace
{
    using FieldGrid = std::array<float, kFrames * kBands>;

    std::array<FieldGrid, kFieldCount> rawFields;
    std::array<FieldGrid, kFieldCount> fields;
    std::array<float, kKeyframes * kBands> keyframes;
    FieldGrid transport;
    std::array<float, kFrames * kBins> magnitudes;
    std::array<float, kFrames * kBins> phases;
    std::array<float, kFrames * kFrameSize> frames;
    std::array<float, kFrames> frameRms;
    std::array<float, kFrames> levelTargets;

    float* field (int index, int frame) noexcept { return &fields[(std::size_t)index][(std::size_t)frame * kBands]; }
    float* magnitude (int frame) noexcept { return &magnitudes[(std::size_t)frame * kBins]; }
    float* phase (int frame) noexcept { return &phases[(std::size_t)frame * kBins]; }
    float* frame (int k) noexcept { return &frames[(std::size_t)k * kFrameSize]; }
};

// The settings of the parameters as they stand: clamped values, world, profile, imprint and the
// genome. Allocates nothing.
Setting makeSetting (const Parameters& values) noexcept;
} // namespace ORLUNE::Generators::Aion
