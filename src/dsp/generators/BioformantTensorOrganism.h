#pragma once

#include "dsp/generators/BioformantFrameSpectrum.h"
#include "dsp/generators/CachedTableRecipe.h"

#include <memory>

namespace ORLUNE::Generators
{
// "Bioformant Tensor Organism": a singing creature of one of eight species whose 16-section vocal
// tract moves along a vowel path while turbulence, grit, a nasal branch and an exciter shape its
// voice. The recipe keeps 64 cached single cycles (frame k stands for morph k / 63), designed as
// harmonic spectra, turned into cycles by an inverse FFT, shaped by a tissue saturator and
// normalised; generateFrame only interpolates between two cached frames. The first frame asked
// for after a parameter change rebuilds all 64 in one batch, on the caller's thread. Every
// pseudo-random choice comes from a hash of the quantised parameters, so equal parameters give
// bit-identical frames.
//
// Parameters 0 .. 16 with keys "bto.species" .. "bto.normMode" (see the table in the source).
// Writes are clamped to the listed ranges and the six discrete parameters are rounded; NaN
// writes are ignored. A write that leaves the stored value as it was keeps the cache valid.
//
// Threads: an instance is driven by one owner at a time, which must not write parameters while
// another thread is inside generateFrame. Several threads may call generateFrame at once: the
// cache is rebuilt once, under the instance's mutex. The inverse FFT and its scratch belong to
// the calling thread, so instances on different threads share nothing.
class BioformantTensorOrganism : public CachedTableRecipe
{
public:
    using ParameterId = Bioformant::ParameterId;
    using Parameters = Bioformant::Parameters;
    static constexpr int kParameterCount = Bioformant::kParameterCount;
    static constexpr int kBins = Bioformant::kBins;

    BioformantTensorOrganism();

    juce::String getRecipeName() const override;
    // Random walk of the eleven continuous parameters and a chance to step the vowel path,
    // species, exciter mode and phase law by one, all scaled by the amount (clamped to 0 .. 1).
    // Cavity count and normalisation mode never change. An amount of 0 or less changes nothing;
    // any other amount marks the cache for a rebuild.
    void mutate (float amount) override;
    // The hash of the quantised parameter values that seeds every choice of the model.
    static uint32_t computeOrganismSeed (const Parameters& parameters) noexcept;

    // For tests and measurements; read them on the owner thread, after a frame.
    // Phases (radians) of bins 0 .. 1024 of a cached frame, as the rebuild left them: unwrapped
    // along the morph axis, and for the steady vowel paths closed into a loop.
    const float* getCachedPhases (int frame) const noexcept;

private:
    // Rebuilds all 64 frames; the caller holds the cache mutex.
    void rebuildCacheLocked() override;
    const float* cachedFrame (int k) const noexcept override;

    // The model records of one frame, kept from the design for the finishing stage.
    struct FrameModel
    {
        Bioformant::BioLatent latent;
        Bioformant::TopologyFeatures topology;
    };

    Parameters params{};
    std::vector<float> frameCache;     // kFrames x kFrameSize
    std::vector<float> magnitudeCache; // kFrames x kBins
    std::vector<float> phaseCache;     // kFrames x kBins
    std::vector<FrameModel> frameModels;
    uint32_t organismSeed = 0;
};

// A Bioformant Tensor Organism with its default values.
std::unique_ptr<IGenerator> createBioformantTensorOrganism();
} // namespace ORLUNE::Generators
