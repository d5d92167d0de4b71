// The processor's calls of the FX rack in the sound state, forwarded to its FxRackState.
#include "processor/fx/FxRackCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"

namespace orlune::fx
{
void FxRackCalls::syncZuzorudivChainTreeToEngine()
{
    // This class holds no state: FeatureParts leads from this base object to the processor's
    // FxRackState.
    FeatureParts::fxRackState (*this).syncZuzorudivChainTreeToEngine();
}

void FxRackCalls::focusZuzorudivModule (const juce::String& moduleId, const juce::String& moduleType)
{
    // An empty id or type changes nothing.
    FeatureParts::fxRackState (*this).focusZuzorudivModule (moduleId, moduleType);
}

void FxRackCalls::rebuildZuzorudivChainFromState()
{
    // Already ends by restoring the module states and telling the rack's listeners.
    FeatureParts::fxRackState (*this).rebuildZuzorudivChainFromState();
}

void FxRackCalls::restoreZuzorudivModuleStatesFromState()
{
    FeatureParts::fxRackState (*this).restoreZuzorudivModuleStatesFromState();
}

juce::ValueTree FxRackCalls::createZuzorudivModuleStateTree() const
{
    // Builds a new tree and leaves the sound state as it is.
    return FeatureParts::fxRackState (*this).createZuzorudivModuleStateTree();
}

void FxRackCalls::writeZuzorudivChainStateInto (juce::ValueTree& state) const
{
    // Replaces only the chain in the given state; the module states are written separately.
    FeatureParts::fxRackState (*this).writeZuzorudivChainStateInto (state);
}
} // namespace orlune::fx
