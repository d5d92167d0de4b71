// The processor's calls of the FX rack in the sound state, forwarded to its FxRackState.
#include "processor/fx/FxRackCalls.h"

#include "processor/FeatureCalls.h"
#include "processor/PluginProcessor.h"

namespace orlune::fx
{
void FxRackCalls::syncZuzorudivChainTreeToEngine()
{
    processorOf (*this).fxRackState.syncZuzorudivChainTreeToEngine();
}

void FxRackCalls::focusZuzorudivModule (const juce::String& moduleId, const juce::String& moduleType)
{
    processorOf (*this).fxRackState.focusZuzorudivModule (moduleId, moduleType);
}

void FxRackCalls::rebuildZuzorudivChainFromState()
{
    processorOf (*this).fxRackState.rebuildZuzorudivChainFromState();
}

void FxRackCalls::restoreZuzorudivModuleStatesFromState()
{
    processorOf (*this).fxRackState.restoreZuzorudivModuleStatesFromState();
}

juce::ValueTree FxRackCalls::createZuzorudivModuleStateTree() const
{
    return processorOf (*this).fxRackState.createZuzorudivModuleStateTree();
}

void FxRackCalls::writeZuzorudivChainStateInto (juce::ValueTree& state) const
{
    processorOf (*this).fxRackState.writeZuzorudivChainStateInto (state);
}
} // namespace orlune::fx
