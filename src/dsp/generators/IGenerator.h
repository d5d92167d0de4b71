#pragma once

#include "dsp/generators/ParameterInfo.h"
#include "dsp/generators/ParameterSnapshot.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace ORLUNE::Generators
{
// A wavetable recipe: renders one frame at a morph position in [0, 1], describes its
// parameters, mutates, and saves and restores itself as parameter snapshots.
//
// An instance belongs to one thread at a time; every user (generation thread, editor,
// preview, mutation) creates its own. Frames depend only on the parameters and the
// morph, except where a recipe says otherwise.
class IGenerator
{
public:
    virtual ~IGenerator() = default;

    // Writes samples 0 .. n - 1 of channel 0, n being the buffer's sample count. Most recipes
    // leave other channels alone; the Harmonic Manifold Engine, the Spectral Lattice
    // Resonator, Aetheric Glass, Phase Scatter and Granular Hybrid zero every channel. The
    // Velmira Engine and Spectral Modal make a buffer that is not 2048 samples long 1 channel
    // x 2048 samples; the Bioformant Tensor Organism and the AION Morphogenetic Field make it
    // max (1, channels) x 2048 and write the same frame into every channel. Callers therefore re-read the buffer's size
    // after the call. May resize scratch storage and rebuild caches, so it is not const.
    virtual void generateFrame (float morph, juce::AudioBuffer<float>& buffer) = 0;
    virtual juce::String getRecipeName() const = 0;
    // Draws new parameter values from a freshly seeded generator, by steps scaled by the
    // amount (0 .. 1). The oscillators draw around their construction values (0 restores
    // them); the generated recipes walk on from their current values.
    virtual void mutate (float amount) = 0;
    virtual std::vector<ParameterInfo> getParameterInfo() const = 0;
    virtual void setParameter (int id, float value) = 0;
    virtual float getParameterValue (int id) = 0;

    // By-key access resolves the key with resolveParameterIdForKey and uses the by-id
    // operation; an unknown or empty key sets nothing and reads 0.
    virtual void setParameter (const juce::String& key, float value);
    virtual float getParameterValue (const juce::String& key);
    // Id of the first parameter whose key equals the given one (case-sensitive); -1 for
    // an empty or unknown key.
    virtual int resolveParameterIdForKey (const juce::String& key) const;

    virtual std::vector<ParameterSnapshot> getParameterSnapshots() = 0;
    // Restores keyed snapshots by key and legacy ones by id (the last value of an id
    // wins), reporting duplicate ids or keys and legacy writes that reach several
    // parameters as one line each on stderr.
    virtual void setParametersFromSnapshots (const std::vector<ParameterSnapshot>& snapshots);
};
} // namespace ORLUNE::Generators
