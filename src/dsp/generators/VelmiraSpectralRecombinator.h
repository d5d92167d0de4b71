#pragma once

#include "dsp/generators/IGenerator.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace ORLUNE::Generators
{
// "Velmira Engine": grows a whole set of 64 frames from a one-cycle virtual genome (an
// additive cycle between saw and square) by spectral recombination: the genome's spectrum
// is resampled (gene shift), blended with a synthetic spectrum with hashed phases (hybrid
// blend), reduced to modal peaks, reshaped by a harmonic archetype chosen by the body
// stiffness, and every frame is resynthesised from the peaks with optional per-frame jitter
// (instability). Frames are then served from the set.
//
// Parameters by id only (empty keys), 0 .. 4: Gene Shift, Hybrid Blend, Body Stiffness,
// Proc Shape, Instability. Finite values are stored as given (the render clamps its copies
// to 0 .. 1); writes that are not finite are ignored. An instance has no lock: one thread at
// a time. The static routines may run on several threads at once: their FFT and window are
// shared read-only and every working buffer is per thread.
class VelmiraSpectralRecombinator : public IGenerator
{
public:
    enum ParameterId : int
    {
        kGeneShift = 0,
        kHybridBlend,
        kBodyStiffness,
        kProcShape,
        kInstability,
        kParameterCount
    };

    static constexpr int kFrameSize = 2048;

    VelmiraSpectralRecombinator();

    // Makes the buffer 1 channel x 2048 samples when it is not 2048 samples long (callers
    // re-read its size), renders the set when a parameter changed, then copies the frame
    // nearest to the morph (clamped to 0 .. 1) into channel 0.
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Random walk of all five values, each kept in 0 .. 1.
    void mutate (float amount) override;
    std::vector<ParameterInfo> getParameterInfo() const override;
    // Stores a finite value for ids 0 .. 4; any id marks the set for a new render.
    void setParameter (int id, float value) override;
    float getParameterValue (int id) override;
    std::vector<ParameterSnapshot> getParameterSnapshots() override;
    // Every snapshot is applied by id, in order; the set is rendered anew.
    void setParametersFromSnapshots (const std::vector<ParameterSnapshot>& snapshots) override;

    using IGenerator::getParameterValue;
    using IGenerator::setParameter;

    // Fills channel 0 with one cycle of odd harmonics at 1/n and even ones at (1 - shape)/n,
    // without DC and peaking at 0.988; a buffer that is not 2048 samples long becomes
    // 1 x 2048 first.
    static void generateVirtualGenome (juce::AudioBuffer<float>& buffer, float shape);

    // Renders max(1, frameCount) frames into `out` from the first 2048 samples of the
    // source's channel 0 (zero-padded; a source without channels or samples counts as
    // silence). The set peaks at 0.988 unless silent and depends only on its arguments. When
    // `abort` is given and becomes true, stops before the next frame.
    static void processMutationSet (const juce::AudioBuffer<float>& source, std::vector<float>& out, int frameCount,
                                    float geneShift, float hybridBlend, float bodyStiffness, float procShape,
                                    float instability, uint32_t seed, const std::atomic<bool>* abort = nullptr);

    // Renders a 64-frame set from the source into this thread's cache, unless the cache
    // already holds the set for this source, these values and this seed, and copies the frame
    // nearest to the morph into channel 0 of the destination (made 1 x 2048 when it is not
    // 2048 samples long). The morph is not part of the cache key.
    static void processMutation (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination,
                                 float geneShift, float hybridBlend, float bodyStiffness, float procShape,
                                 float instability, float morph, uint32_t seed);

    // How many sets the calling thread has rendered so far: shows whether a request was
    // served from a cache.
    static int64_t getSetsRenderedOnThisThread() noexcept;

private:
    std::array<float, kParameterCount> values{0.5f, 0.3f, 0.5f, 0.0f, 0.0f};
    juce::AudioBuffer<float> genome;
    std::vector<float> frameSet;
    bool dirty = true;
    int frameCount = 64;
    uint32_t seed = 305441741u; // 0x1234abcd
};
} // namespace ORLUNE::Generators
