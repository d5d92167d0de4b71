/*
 * Passes an EQ panel's requests on to the analyzer service, which is fetched through the owner
 * calls each time, so no reference to the service is held here. resolve comes first, as it yields
 * the lane and tokens that the switches and isBoundTo hand on.
 */
#include "ui/fx/orluneeq/OrluneEQAnalyzerLink.h"

#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "processor/modulation/OrluneEQOwnerCalls.h"

namespace Zuzorudiv
{
// Keeps a reference, so the owner calls must outlive the link.
ProcessorOrluneEQAnalyzerLink::ProcessorOrluneEQAnalyzerLink (OrluneEQOwnerCalls& eqOwners)
    : owners (eqOwners)
{
}

bool ProcessorOrluneEQAnalyzerLink::resolve (const juce::String& instanceId, Identity& identity)
{
    // The identity's fields are passed directly as the outputs; use them only after a true result.
    return owners.resolveOrluneEQTelemetryIdentity (instanceId, identity.lane, identity.ownerToken,
                                                       identity.processorToken);
}

void ProcessorOrluneEQAnalyzerLink::setVisibleCount (const Identity& id, int count)
{
    owners.getOrluneEQAnalyzer().setVisibleCount (id.lane, id.ownerToken, id.processorToken, count);
}

void ProcessorOrluneEQAnalyzerLink::setAnalyzerEnabled (const Identity& id, bool enabled)
{
    owners.getOrluneEQAnalyzer().setAnalyzerEnabled (id.lane, id.ownerToken, id.processorToken, enabled);
}

void ProcessorOrluneEQAnalyzerLink::setRackBypassed (const Identity& id, bool bypassed)
{
    owners.getOrluneEQAnalyzer().setRackBypassed (id.lane, id.ownerToken, id.processorToken, bypassed);
}

bool ProcessorOrluneEQAnalyzerLink::isBoundTo (const Identity& id) const
{
    return owners.getOrluneEQAnalyzer().isLaneBoundTo (id.lane, id.ownerToken, id.processorToken);
}

bool ProcessorOrluneEQAnalyzerLink::isLaneActive (int lane) const
{
    return owners.getOrluneEQAnalyzer().isLaneActive (lane);
}

uint64_t ProcessorOrluneEQAnalyzerLink::laneGeneration (int lane) const
{
    return owners.getOrluneEQAnalyzer().getLaneGeneration (lane);
}

double ProcessorOrluneEQAnalyzerLink::sampleRate() const
{
    return owners.getOrluneEQAnalyzer().getRequestedSampleRate();
}

double ProcessorOrluneEQAnalyzerLink::nowMs() const
{
    // A running counter, not the time of day, so only differences between two readings mean
    // anything.
    return juce::Time::getMillisecondCounterHiRes();
}

bool ProcessorOrluneEQAnalyzerLink::readLatestResponse (int lane, ORLUNE::DSP::OrluneEQResponseSnapshot& out) const
{
    // Reads go by lane without the tokens; isBoundTo is what ties a lane to an identity.
    return owners.getOrluneEQAnalyzer().readLatestResponse (lane, out);
}

bool ProcessorOrluneEQAnalyzerLink::readLatestSpectrum (int lane, ORLUNE::DSP::OrluneEQSpectrumFrame& out) const
{
    return owners.getOrluneEQAnalyzer().readLatestSpectrum (lane, out);
}
} // namespace Zuzorudiv
