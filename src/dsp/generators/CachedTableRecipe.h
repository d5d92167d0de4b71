#pragma once

#include "dsp/generators/IGenerator.h"

#include <atomic>
#include <mutex>
#include <span>

namespace ORLUNE::Generators
{
// One row of a keyed recipe's parameter table.
struct KeyedParameter
{
    const char* key;
    const char* name;
    float minValue, maxValue, defaultValue;
    bool discrete; // writes are rounded, halves away from zero
};

// A recipe that grows a whole table of 64 frames (frame k stands for morph k / 63) from keyed
// parameters and answers generateFrame by interpolating two cached frames. A parameter write is
// clamped to its row's range, rounded where discrete and ignored when NaN; only a write that
// changes the stored value marks the cache, and the first frame asked for afterwards rebuilds it,
// once, under the instance's mutex.
//
// Threads: an instance is driven by one owner at a time, which must not write parameters while
// another thread is inside generateFrame; several threads may call generateFrame at once.
class CachedTableRecipe : public IGenerator
{
public:
    static constexpr int kFrames = 64;
    static constexpr int kFrameSize = 2048;

    // Makes the buffer max (1, channels) x 2048 unless it already has a channel and 2048
    // samples, rebuilds the cache when a parameter changed, then writes the frame at the morph
    // (clamped to 0 .. 1, NaN reads 0) into every channel. Morph 1 is frame 63 exactly. A clean
    // cache is read without allocating.
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) final;

    std::vector<ParameterInfo> getParameterInfo() const final;
    void setParameter (int id, float value) final;
    float getParameterValue (int id) final;
    void setParameter (const juce::String& key, float value) final;
    float getParameterValue (const juce::String& key) final;
    std::vector<ParameterSnapshot> getParameterSnapshots() final;
    // Keyed snapshots are restored by key only (an unknown key is skipped, whatever its id),
    // snapshots without a key by id; the cache is then always marked for a rebuild.
    void setParametersFromSnapshots (const std::vector<ParameterSnapshot>& snapshots) final;

    // The id of the parameter with this key (case-sensitive), or -1.
    int resolveParamIndex (const juce::String& key) const;

    // For tests and measurements; read them on the owner thread, after a frame.
    bool isCacheDirty() const noexcept { return cacheDirty.load(); }
    int getRebuildCount() const noexcept { return rebuilds.load(); }
    const float* getCachedFrame (int frame) const noexcept;

protected:
    // values is the recipe's own array of table.size() values, which it fills with the
    // defaults by calling restoreDefaults in its constructor.
    CachedTableRecipe (std::span<const KeyedParameter> table, std::span<float> values) noexcept;

    void restoreDefaults() noexcept;

    // Clamps, rounds where discrete, ignores NaN, and marks the cache when the stored value
    // changes. id must be in range.
    void setValue (int id, float value);
    void markCacheDirty() noexcept { cacheDirty = true; }

private:
    // Recomputes the table from the parameters; called with the mutex held.
    virtual void rebuildCacheLocked() = 0;
    // Frame k (0 .. 63) of the table as the last rebuild left it.
    virtual const float* cachedFrame (int k) const noexcept = 0;

    std::span<const KeyedParameter> parameters;
    std::span<float> values;
    std::atomic<bool> cacheDirty{true};
    std::mutex cacheMutex;
    std::atomic<int> rebuilds{0};
};
} // namespace ORLUNE::Generators
