#pragma once

#include "dsp/generators/IGenerator.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace ORLUNE::Generators
{
// "Spectral Lattice Resonator": sine resonators on the points of a small integer lattice (2-D
// or 3-D). The morph turns the lattice, stretches the frequencies, fades the partials and
// diffuses their amplitudes. Resonator phases run on from frame to frame, so the 64 cached
// frames are consecutive stretches of one evolving signal; generateFrame serves and
// crossfades frames from that cache, which it refills after a parameter write.
//
// Parameters by id only (empty keys), 0 .. 12: Fundamental, Lattice Type (0 square with
// radial ratio, 1 square with weighted absolute ratio, 2 cubic), Density, Focus, Spectral
// Tilt, Stretch, Rotation, Diffusion, Decay Slope, Phase Random, Lattice Power, Brightness,
// Norm Mode. Writes are clamped to the listed ranges; writes that are not finite are ignored.
//
// generateFrame holds the instance's mutex while it fills and reads the cache; parameter
// writes, mutate and restores are made by the owner between renders.
class SpectralLatticeResonator : public IGenerator
{
public:
    enum ParameterId : int
    {
        kFundamental = 0,
        kLatticeType,
        kDensity,
        kFocus,
        kSpectralTilt,
        kStretch,
        kRotation,
        kDiffusion,
        kDecaySlope,
        kPhaseRandom,
        kLatticePower,
        kBrightness,
        kNormMode,
        kParameterCount
    };
    static constexpr int kCachedFrames = 64;

    struct LatticePoint
    {
        int i, j, k;
        float distance; // sqrt (i^2 + j^2 + k^2)
    };

    SpectralLatticeResonator();

    // Zeroes every channel of the buffer and writes the frame for the morph (clamped to
    // 0 .. 1) into channel 0.
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Random walk of Density, Spectral Tilt, Stretch, Rotation, Diffusion, Decay Slope and
    // Phase Random, and a chance of 0.4 x amount to step the lattice type.
    void mutate (float amount) override;
    std::vector<ParameterInfo> getParameterInfo() const override;
    void setParameter (int id, float value) override;
    float getParameterValue (int id) override;
    std::vector<ParameterSnapshot> getParameterSnapshots() override;

    using IGenerator::getParameterValue;
    using IGenerator::setParameter;

    // The lattice for a type and density: points with coordinates 0 .. n on each axis (k = 0
    // unless cubic) but the origin, the first 128 (160 for the cubic lattice) in generation
    // order, then sorted by distance (equal distances keep generation order).
    static std::vector<LatticePoint> buildLattice (float latticeType, float density);

    // The loudest frame the recipe renders: +24 dBFS.
    static constexpr float kLoudestFramePeak = 15.848932f;

    // Limits a frame's peak: Norm Mode below 0.5 scales by 0.988 / peak limited to 0.2 .. 1, and
    // further down to kLoudestFramePeak where that leaves the frame above it; otherwise only a
    // peak above 0.99 is brought down to 0.988. Never raises the level.
    static void limitFramePeak (float* samples, int count, float normMode) noexcept;

private:
    void rebuildLattice();
    void rebuildPhases();
    void initialiseFor (int numSamples);
    void fillCache();
    void generateFrameUncached (float morph, juce::AudioBuffer<float>& buffer);

    std::array<float, kParameterCount> values{};
    float renderRate = 44100.0f;
    int frameLength = 2048;
    bool ready = false;
    std::vector<LatticePoint> lattice;
    std::vector<float> basePhases; // 2 pi u x Phase Random, taken as cycles once copied to livePhases
    std::vector<float> livePhases; // cycles, carried from frame to frame
    std::atomic<bool> latticeDirty{true};
    std::vector<float> cache; // kCachedFrames frames of frameLength samples
    std::atomic<bool> cacheDirty{true};
    juce::AudioBuffer<float> scratch;
    std::mutex cacheMutex;
};

// A Spectral Lattice Resonator with its default values.
std::unique_ptr<IGenerator> createSpectralLatticeResonator();
} // namespace ORLUNE::Generators
