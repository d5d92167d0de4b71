#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class MirewhelpAudioProcessor;

class WavetableSet;

namespace ORLUNE
{
class AtlasPreviews;

// The processor's calls of the atlas preview cache (AtlasPreviews.h) and the display reads
// (AtlasPreviewCalls.cpp), and the developer run that precomputes the wavetable behaviour
// document. MirewhelpAudioProcessor inherits it.
class AtlasPreviewCalls
{
public:
    AtlasPreviews& atlasPreviews() noexcept;
    const AtlasPreviews& atlasPreviews() const noexcept;
    bool rebuildAtlasPreviewCache_NoLock (int osc, const std::shared_ptr<const WavetableSet>& table);
    juce::String getWavetableSetName (int index) const;
    void runWavetableBehaviorPrecomputeIfRequested(); // AtlasBehaviorPrecompute.cpp

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    AtlasPreviewCalls() = default;
    ~AtlasPreviewCalls() = default;
    AtlasPreviewCalls (const AtlasPreviewCalls&) = delete;
    AtlasPreviewCalls& operator= (const AtlasPreviewCalls&) = delete;
};
} // namespace ORLUNE
