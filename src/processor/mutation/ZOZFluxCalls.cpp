// The processor's ZOZ-flux calls, forwarded to its ZOZFlux.
#include "processor/mutation/ZOZFluxCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"
#include "processor/mutation/ZOZFlux.h"

namespace ORLUNE
{
// FeatureParts finds the processor's ZOZFlux from this base object. The result is dereferenced
// unchecked, so the processor must already have built it.
ZOZFlux& ZOZFluxCalls::zozFlux() noexcept
{
    return *FeatureParts::zozFluxState (*this);
}

const ZOZFlux& ZOZFluxCalls::zozFlux() const noexcept
{
    return *FeatureParts::zozFluxState (*this);
}

// Returns the resolved mode, or -1 when nothing was requested.
int ZOZFluxCalls::ensureZOZFluxReadyForOsc (int osc, bool forceNewSeed)
{
    return zozFlux().ensureZOZFluxReadyForOsc (osc, forceNewSeed);
}

void ZOZFluxCalls::requestZOZFluxRegenerate (int osc, ZOZFluxSettings settings)
{
    zozFlux().requestZOZFluxRegenerate (osc, settings);
}

void ZOZFluxCalls::clearZOZFlux (int osc)
{
    zozFlux().clearZOZFlux (osc);
}

// Static like its target, so it can be called without a processor.
int ZOZFluxCalls::resolveZOZFluxModeChoiceIndex (int mode) noexcept
{
    return ZOZFlux::resolveZOZFluxModeChoiceIndex (mode);
}
} // namespace ORLUNE
