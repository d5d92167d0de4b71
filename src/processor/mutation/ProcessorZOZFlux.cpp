// The processor's ZOZ-flux calls, forwarded to its ZOZFlux.
#include "processor/PluginProcessor.h"

#include "processor/mutation/ZOZFlux.h"

int MirewhelpAudioProcessor::ensureZOZFluxReadyForOsc (int osc, bool forceNewSeed)
{
    // zozFluxState must already exist here and in the next two calls, which pass osc on without
    // checking it.
    return zozFluxState->ensureZOZFluxReadyForOsc (osc, forceNewSeed);
}

void MirewhelpAudioProcessor::requestZOZFluxRegenerate (int osc, ZOZFluxSettings settings)
{
    zozFluxState->requestZOZFluxRegenerate (osc, settings);
}

void MirewhelpAudioProcessor::clearZOZFlux (int osc)
{
    zozFluxState->clearZOZFlux (osc);
}

int MirewhelpAudioProcessor::resolveZOZFluxModeChoiceIndex (int mode) noexcept
{
    // Asked of the class rather than of zozFluxState, so a mode can be resolved without that
    // object.
    return ORLUNE::ZOZFlux::resolveZOZFluxModeChoiceIndex (mode);
}
