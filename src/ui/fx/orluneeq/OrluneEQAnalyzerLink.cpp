#include "ui/fx/orluneeq/OrluneEQAnalyzerLink.h"

#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "processor/PluginProcessor.h"

namespace Zuzorudiv
{
ProcessorOrluneEQAnalyzerLink::ProcessorOrluneEQAnalyzerLink (MirewhelpAudioProcessor& owner)
    : processor (owner)
{
}

bool ProcessorOrluneEQAnalyzerLink::resolve (const juce::String& instanceId, Identity& identity)
{
    return processor.resolveOrluneEQTelemetryIdentity (instanceId, identity.lane, identity.ownerToken,
                                                       identity.processorToken);
}

void ProcessorOrluneEQAnalyzerLink::setVisibleCount (const Identity& id, int count)
{
    processor.getOrluneEQAnalyzer().setVisibleCount (id.lane, id.ownerToken, id.processorToken, count);
}

void ProcessorOrluneEQAnalyzerLink::setAnalyzerEnabled (const Identity& id, bool enabled)
{
    processor.getOrluneEQAnalyzer().setAnalyzerEnabled (id.lane, id.ownerToken, id.processorToken, enabled);
}

void ProcessorOrluneEQAnalyzerLink::setRackBypassed (const Identity& id, bool bypassed)
{
    processor.getOrluneEQAnalyzer().setRackBypassed (id.lane, id.ownerToken, id.processorToken, bypassed);
}

bool ProcessorOrluneEQAnalyzerLink::isBoundTo (const Identity& id) const
{
    return processor.getOrluneEQAnalyzer().isLaneBoundTo (id.lane, id.ownerToken, id.processorToken);
}

bool ProcessorOrluneEQAnalyzerLink::isLaneActive (int lane) const
{
    return processor.getOrluneEQAnalyzer().isLaneActive (lane);
}

uint64_t ProcessorOrluneEQAnalyzerLink::laneGeneration (int lane) const
{
    return processor.getOrluneEQAnalyzer().getLaneGeneration (lane);
}

double ProcessorOrluneEQAnalyzerLink::sampleRate() const
{
    return processor.getOrluneEQAnalyzer().getRequestedSampleRate();
}

double ProcessorOrluneEQAnalyzerLink::nowMs() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

bool ProcessorOrluneEQAnalyzerLink::readLatestResponse (int lane, ORLUNE::DSP::OrluneEQResponseSnapshot& out) const
{
    return processor.getOrluneEQAnalyzer().readLatestResponse (lane, out);
}

bool ProcessorOrluneEQAnalyzerLink::readLatestSpectrum (int lane, ORLUNE::DSP::OrluneEQSpectrumFrame& out) const
{
    return processor.getOrluneEQAnalyzer().readLatestSpectrum (lane, out);
}
} // namespace Zuzorudiv
