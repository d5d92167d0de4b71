#pragma once

#include <juce_data_structures/juce_data_structures.h>

class MirewhelpAudioProcessor;

namespace orlune::fx
{
// The processor's calls of the FX rack in the sound state (FxRackState.h says what each
// writes). MirewhelpAudioProcessor inherits it; the calls forward to its FxRackState
// (FxRackCalls.cpp). Message thread only.
class FxRackCalls
{
public:
    void syncZuzorudivChainTreeToEngine();
    void focusZuzorudivModule (const juce::String& moduleId, const juce::String& moduleType);

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    FxRackCalls() = default;
    ~FxRackCalls() = default;
    FxRackCalls (const FxRackCalls&) = delete;
    FxRackCalls& operator= (const FxRackCalls&) = delete;

protected:
    // Restore steps and the rack's part of a saved state.
    void rebuildZuzorudivChainFromState();
    void restoreZuzorudivModuleStatesFromState();
    juce::ValueTree createZuzorudivModuleStateTree() const;
    void writeZuzorudivChainStateInto (juce::ValueTree& state) const;
};
} // namespace orlune::fx
