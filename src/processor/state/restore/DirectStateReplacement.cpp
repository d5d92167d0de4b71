// The processor's answer to a whole state written into the parameter tree by the preset
// manager itself (the init patch), outside the canonical restore.

#include "processor/PluginProcessor.h"

// Brings the engine state outside the tree in line with a state the preset manager wrote
// into the parameter tree itself (the init patch). Message thread.
void MirewhelpAudioProcessor::onStateReplaced()
{
    syncMsegsFromState();
    syncForgeFromState();
    syncAWCFromState();
    syncGeneratedWavetablesFromState();
    hydrateWavetableStableIdSelectionsFromState();

    // Readers still holding the old sample: the sample, FX chain and routing stay as they are.
    if (!clearPublishedSampleAssetsForRestore())
        return;

    syncSamplesFromState();
    rebuildZuzorudivChainFromState();
    rebuildOrluneEQModRoutingFromState();

    sendChangeMessage();
}
