#pragma once

#include "dsp/generators/IdParameterRecipe.h"

#include <memory>
#include <mutex>

namespace ORLUNE::Generators
{
// "Spectral Modal": a struck resonating body modelled as a set of modes. The recipe renders a
// fixed table of 64 frames that follow the modes as they decay and answers each frame request by
// interpolating between two neighbouring frames of that table; the table is rebuilt, under the
// instance's own mutex, by the first frame request after a parameter changed. The table depends
// only on the parameters (its random ratios and phases come from a generator seeded by the
// material).
//
// Parameters by id only (empty keys), 1 .. 6: Material (its whole part modulo 4 selects the
// series: harmonic, odd, stretched or clustered), Stiffness, Damping, Strike, Geometry (4 to 64
// modes), Bloom. Finite values are stored as given; writes that are not finite, or that differ
// from the stored value by 0.0001 or less, are ignored.
class SpectralModalGenerator : public IdParameterRecipe<6>
{
public:
    enum ParameterId : int
    {
        kMaterial = 1,
        kStiffness,
        kDamping,
        kStrike,
        kGeometry,
        kBloom,
    };
    static constexpr int kParameterCount = 6;
    static constexpr int kFrames = 64;
    static constexpr int kFrameSize = 2048;
    // Geometry x 60 + 4 modes, at most this many: with a stiffness of 0 or more no mode from
    // index 1270 on reaches a bin below 1024, so a larger count would only cost time.
    static constexpr int kMaxModes = 1280;

    // One resonance: frequency in multiples of the fundamental, level, start phase in radians.
    struct Mode
    {
        float ratio;
        float amplitude;
        float phase;
    };

    SpectralModalGenerator();

    // Rebuilds the table first when a parameter changed. A buffer that is not 2048 samples long,
    // or has no channel, becomes 1 channel x 2048 samples; channel 0 receives the table at the
    // morph (clamped to 0 .. 1, NaN reads 0), other channels are left alone.
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Random walk of Stiffness, Damping, Strike and Geometry (each kept in 0 .. 1), and a chance
    // of the amount to move Material up by up to 0.5.
    void mutate (float amount) override;

    // The modes of a body, with the draws of a generator seeded by the material.
    static std::vector<Mode> buildModes (float material, float stiffness, float strike, float geometry);

    // Rebuilds the frame table from the current parameters; owner thread only.
    void recalculatePhysics();
    // The frame table as the last rebuild left it; owner thread only.
    const std::vector<std::vector<float>>& getFrames() const noexcept { return frames; }

private:
    // A change of more than 0.0001 is kept and marks the table for a rebuild.
    void store (int id, float newValue) override;
    void markDirty();

    std::vector<std::vector<float>> frames;
    bool dirty = true; // guarded by physicsMutex
    std::mutex physicsMutex;
};

// A Spectral Modal recipe with its construction values.
std::unique_ptr<IGenerator> createSpectralModal();
} // namespace ORLUNE::Generators
