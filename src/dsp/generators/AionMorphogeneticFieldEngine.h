#pragma once

#include "dsp/generators/AionModel.h"
#include "dsp/generators/CachedTableRecipe.h"

#include <memory>

namespace ORLUNE::Generators
{
// "AION Morphogenetic Field": 22 parameters and one of nine worlds grow a whole 64-frame table
// at once. A genome seeded by World and Genome Variant, five control fields, keyframe envelopes
// and a transport field steer a spectral synthesis whose frames are rendered by inverse FFT and
// finished (crest correction, alignment, levels, safety). generateFrame only interpolates two
// cached frames; the first frame asked for after a change rebuilds all 64 on the caller's thread.
// Equal parameters give bit-identical tables; only mutate draws from a random seed.
//
// Parameters 0 .. 21 with keys "aion.worldType" .. "aion.projectionSafety" (see the table in the
// source). Writes are clamped to 0 .. max and World, Phase Law and Transport Mode are rounded;
// NaN writes are ignored. A write that leaves the stored value as it was keeps the cache valid.
//
// Threads: an instance is driven by one owner at a time, which must not write parameters while
// another thread is inside generateFrame. Several threads may call generateFrame at once: the
// cache is rebuilt once, under the instance's mutex. The rebuild grids live in the instance and
// the inverse FFT belongs to the calling thread, so a thread's later rebuilds allocate nothing.
class AionMorphogeneticFieldEngine : public CachedTableRecipe
{
public:
    static constexpr int kParameterCount = Aion::kParameterCount;

    AionMorphogeneticFieldEngine();
    ~AionMorphogeneticFieldEngine() override;

    juce::String getRecipeName() const override;
    // Jitters 16 continuous parameters by amounts scaled by the amount (clamped to 0 .. 1) and
    // gives World, Phase Law and Transport Mode a chance to step; at 0.95 and above the Genome
    // Variant may be drawn afresh. An amount of 0 or less changes nothing.
    void mutate (float amount) override;

private:
    // Settings, world profile and genome as the parameters stand now.
    void buildGenomeFromSnapshotsAndVariant() noexcept;
    // Recomputes everything from the parameters; the caller holds the cache mutex.
    void rebuildCacheLocked() override;
    const float* cachedFrame (int k) const noexcept override;

    Aion::Parameters params{};
    Aion::Setting setting;
    std::unique_ptr<Aion::Workspace> workspace;
};

// An AION Morphogenetic Field engine with its default values.
std::unique_ptr<IGenerator> createAionMorphogeneticFieldEngine();
} // namespace ORLUNE::Generators
