// The processor's ZOZ-flux calls, forwarded to its ZOZFlux.
#include "processor/PluginProcessor.h"

#include "processor/mutation/ZOZFlux.h"

int MirewhelpAudioProcessor::ensureZOZFluxReadyForOsc (int osc, bool forceNewSeed)
{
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
    return ORLUNE::ZOZFlux::resolveZOZFluxModeChoiceIndex (mode);
}

void MirewhelpAudioProcessor::pollZOZFluxForOsc (int osc, uint32_t nowMs)
{
    zozFluxState->pollZOZFluxForOsc (osc, nowMs);
}

bool MirewhelpAudioProcessor::isZOZFluxActive (int osc) const noexcept
{
    return zozFluxState->isZOZFluxActive (osc);
}

std::shared_ptr<const WavetableSet> MirewhelpAudioProcessor::getZOZFluxWavetableForOsc (int osc) const
{
    return zozFluxState->getZOZFluxWavetableForOsc (osc);
}

MirewhelpAudioProcessor::ZOZFluxRequestRecord MirewhelpAudioProcessor::getZOZFluxLastRequest (int osc) const
{
    return zozFluxState->getZOZFluxLastRequest (osc);
}

std::shared_ptr<const WavetableSet> MirewhelpAudioProcessor::getZOZFluxSourceForOsc (int osc) const
{
    return zozFluxState->getZOZFluxSourceForOsc (osc);
}

void MirewhelpAudioProcessor::setMillisecondClock (std::function<uint32_t()> clock)
{
    zozFluxState->setMillisecondClock (std::move (clock));
}
