/*
 * Answers each frame request by blending two neighbours of a 64-frame table, which it rebuilds
 * lazily once a parameter has changed. Writes by id, key or snapshot go through setValue, which
 * stores the value and sets the dirty flag. The next generateFrame sees the flag, has the subclass
 * rebuild the table under the mutex and then reads it through cachedFrame.
 */
#include "dsp/generators/CachedTableRecipe.h"

#include "dsp/generators/BoundedConversions.h"

#include <cmath>

namespace ORLUNE::Generators
{
// Only records the two views: the subclass's array is not constructed yet while this base
// constructor runs, so the defaults must wait for restoreDefaults.
CachedTableRecipe::CachedTableRecipe (std::span<const KeyedParameter> table, std::span<float> valueStore) noexcept
    : parameters (table)
    , values (valueStore)
{
}

// Does not set the dirty flag. That flag starts out true, so a call from a constructor needs no
// mark.
void CachedTableRecipe::restoreDefaults() noexcept
{
    for (size_t id = 0; id < parameters.size(); ++id)
        values[id] = parameters[id].defaultValue;
}

void CachedTableRecipe::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumChannels() < 1 || buffer.getNumSamples() != kFrameSize)
        buffer.setSize (std::max (1, buffer.getNumChannels()), kFrameSize, false, false, true);

    if (cacheDirty)
    {
        const std::lock_guard<std::mutex> lock (cacheMutex);
        // Tested again under the lock, so a thread that waited for another's rebuild does not
        // repeat it.
        if (cacheDirty)
        {
            rebuildCacheLocked();
            ++rebuilds;
            // Cleared last: a thread that reads false skips the mutex and must find a finished
            // table.
            cacheDirty = false;
        }
    }

    const float pos = 63.0f * Bounded::clamp (morph, 0.0f, 1.0f);
    const int i0 = std::clamp ((int)std::floor (pos), 0, kFrames - 1);
    // Morph 0.5 gives position 31.5, so frames 31 and 32 are mixed half and half. At morph 1 both
    // indices are 63, which avoids a frame 64.
    const int i1 = std::min (i0, kFrames - 2) + 1;
    const float frac = pos - (float)i0;
    const float* a = cachedFrame (i0);
    const float* b = cachedFrame (i1);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        float* out = buffer.getWritePointer (channel);
        for (int n = 0; n < kFrameSize; ++n)
            out[n] = a[n] + (b[n] - a[n]) * frac;
    }
}

std::vector<ParameterInfo> CachedTableRecipe::getParameterInfo() const
{
    std::vector<ParameterInfo> infos;
    infos.reserve (parameters.size());
    for (size_t id = 0; id < parameters.size(); ++id)
    {
        const auto& p = parameters[id];
        infos.push_back ({(int)id, p.key, p.name, p.minValue, p.maxValue, p.defaultValue});
    }
    return infos;
}

void CachedTableRecipe::setValue (int id, float value)
{
    // Tested before the clamp, which would turn NaN into the row's minimum.
    if (std::isnan (value))
        return;
    const auto& p = parameters[(size_t)id];
    value = Bounded::clamp (value, p.minValue, p.maxValue);
    if (p.discrete)
        value = std::round (value);
    if (value != values[(size_t)id])
    {
        values[(size_t)id] = value;
        cacheDirty = true;
    }
}

void CachedTableRecipe::setParameter (int id, float value)
{
    if (id >= 0 && id < (int)parameters.size())
        setValue (id, value);
}

float CachedTableRecipe::getParameterValue (int id)
{
    return id >= 0 && id < (int)parameters.size() ? values[(size_t)id] : 0.0f;
}

int CachedTableRecipe::resolveParamIndex (const juce::String& key) const
{
    for (size_t id = 0; id < parameters.size(); ++id)
        if (key == parameters[id].key)
            return (int)id;
    return -1;
}

void CachedTableRecipe::setParameter (const juce::String& key, float value)
{
    // An unknown key resolves to -1, which the id overload's range check drops.
    setParameter (resolveParamIndex (key), value);
}

float CachedTableRecipe::getParameterValue (const juce::String& key)
{
    return getParameterValue (resolveParamIndex (key));
}

std::vector<ParameterSnapshot> CachedTableRecipe::getParameterSnapshots()
{
    std::vector<ParameterSnapshot> snapshots;
    snapshots.reserve (parameters.size());
    for (size_t id = 0; id < parameters.size(); ++id)
        snapshots.emplace_back ((int)id, parameters[id].key, values[id]);
    return snapshots;
}

void CachedTableRecipe::setParametersFromSnapshots (const std::vector<ParameterSnapshot>& snapshots)
{
    for (const auto& snapshot : snapshots)
        setParameter (snapshot.key.isNotEmpty() ? resolveParamIndex (snapshot.key) : snapshot.id, snapshot.value);
    cacheDirty = true;
}

const float* CachedTableRecipe::getCachedFrame (int frame) const noexcept
{
    return cachedFrame (std::clamp (frame, 0, kFrames - 1));
}
} // namespace ORLUNE::Generators
