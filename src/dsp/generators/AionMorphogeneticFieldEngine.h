#pragma once

#include "dsp/generators/AionModel.h"
#include "dsp/generators/IGenerator.h"

#include <atomic>
#include <memory>
#include <mutex>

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
class AionMorphogeneticFieldEngine : public IGenerator
{
public:
    static constexpr int kParameterCount = Aion::kParameterCount;
    static constexpr int kFrames = Aion::kFrames;
    static constexpr int kFrameSize = Aion::kFrameSize;

    AionMorphogeneticFieldEngine();
    ~AionMorphogeneticFieldEngine() override;

    // Makes the buffer max (1, channels) x 2048 unless it already has a channel and 2048
    // samples, rebuilds the cache when a parameter changed, then writes the frame at the morph
    // (clamped to 0 .. 1, NaN reads 0) into every channel. Morph 1 is frame 63 exactly.
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Jitters 16 continuous parameters by amounts scaled by the amount (clamped to 0 .. 1) and
    // gives World, Phase Law and Transport Mode a chance to step; at 0.95 and above the Genome
    // Variant may be drawn afresh. An amount of 0 or less changes nothing.
    void mutate (float amount) override;
    std::vector<ParameterInfo> getParameterInfo() const override;
    void setParameter (int id, float value) override;
    float getParameterValue (int id) override;
    void setParameter (const juce::String& key, float value) override;
    float getParameterValue (const juce::String& key) override;
    std::vector<ParameterSnapshot> getParameterSnapshots() override;
    // Keyed snapshots are restored by key only (an unknown key is skipped, whatever its id),
    // snapshots without a key by id; the cache is then always marked for a rebuild.
    void setParametersFromSnapshots (const std::vector<ParameterSnapshot>& snapshots) override;

    // The id of the parameter with this key (case-sensitive), or -1.
    int resolveParamIndex (const juce::String& key) const;

    // The genome as World and Genome Variant stand now (rebuilt at every rebuild).
    const Aion::Genome& getGenome() const noexcept { return setting.genome; }
    // How much the world attenuates a bin (0 .. 1024) in a frame (0 .. 63).
    float computeWorldNegativeMask (int world, int bin, int frame) const noexcept;

    // For tests and measurements; read them on the owner thread, after a frame.
    bool isCacheDirty() const noexcept { return cacheDirty.load(); }
    int getRebuildCount() const noexcept { return rebuilds.load(); }
    const float* getCachedFrame (int frame) const noexcept;

private:
    // Clamps, rounds where discrete, and marks the cache when the stored value changes.
    void setValue (int id, float value);
    void buildGenomeFromSnapshotsAndVariant() noexcept;
    // Recomputes everything from the parameters; the caller holds cacheMutex.
    void rebuildCacheLocked();

    Aion::Parameters params{};
    Aion::Setting setting;
    std::unique_ptr<Aion::Workspace> workspace;
    std::atomic<bool> cacheDirty{true};
    std::mutex cacheMutex;
    std::atomic<int> rebuilds{0};
};

// An AION Morphogenetic Field engine with its default values.
std::unique_ptr<IGenerator> createAionMorphogeneticFieldEngine();
} // namespace ORLUNE::Generators
