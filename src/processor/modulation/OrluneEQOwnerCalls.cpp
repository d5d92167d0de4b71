// The processor's calls of the dynamic-EQ owners, forwarded to its OrluneEQOwners.
#include "processor/modulation/OrluneEQOwnerCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"

// Gives the processor a thin calling surface for its dynamic EQs. Each call casts this base object
// to its part through FeatureParts and then hands over the route bank, the analyzer or a call on
// the owners object. No state is kept here and no argument is checked, so range checks, null
// checks and the order of state and bank writes all rest with the owners. Results pass back
// unchanged, including the empty id or false that reports a refusal.
ORLUNE::DSP::OrluneEQModRouting& OrluneEQOwnerCalls::getOrluneEQModRouting() noexcept
{
    return FeatureParts::eqModRouting (*this);
}

ORLUNE::DSP::OrluneEQAnalyzerService& OrluneEQOwnerCalls::getOrluneEQAnalyzer() noexcept
{
    // Returning a reference means the analyzer must already exist when this is called; the owners
    // instead test their pointer before each use.
    return *FeatureParts::eqAnalyzer (*this);
}

void OrluneEQOwnerCalls::setOrluneEQInstanceIdSource (std::function<juce::String()> source)
{
    // Moved on because the owners keep the function; an empty one passes through as it is.
    FeatureParts::eqOwners (*this).setInstanceIdSource (std::move (source));
}

juce::String OrluneEQOwnerCalls::createOrluneEQLogicalOwner (int chainIndex, int lane)
{
    return FeatureParts::eqOwners (*this).createOrluneEQLogicalOwner (chainIndex, lane);
}

void OrluneEQOwnerCalls::moveOrluneEQInstanceToLane (const juce::String& instanceId, int lane, int chainPosition)
{
    FeatureParts::eqOwners (*this).moveOrluneEQInstanceToLane (instanceId, lane, chainPosition);
}

bool OrluneEQOwnerCalls::deleteOrluneEQLogicalOwner (const juce::String& instanceId)
{
    return FeatureParts::eqOwners (*this).deleteOrluneEQLogicalOwner (instanceId);
}

bool OrluneEQOwnerCalls::bindOrluneEQRouteOwner (int slot, const juce::String& instanceId)
{
    return FeatureParts::eqOwners (*this).bindOrluneEQRouteOwner (slot, instanceId);
}

void OrluneEQOwnerCalls::clearOrluneEQRouteOwner (int slot)
{
    FeatureParts::eqOwners (*this).clearOrluneEQRouteOwner (slot);
}

void OrluneEQOwnerCalls::refreshOrluneEQRouteBindingFromState (int slot)
{
    FeatureParts::eqOwners (*this).refreshOrluneEQRouteBindingFromState (slot);
}

void OrluneEQOwnerCalls::rebuildOrluneEQModRoutingFromState()
{
    FeatureParts::eqOwners (*this).rebuildOrluneEQModRoutingFromState();
}

bool OrluneEQOwnerCalls::resolveOrluneEQTelemetryIdentity (const juce::String& instanceId, int& lane,
                                                           uint64_t& ownerToken, uint64_t& generation)
{
    // The three references are overwritten even when the answer is false, so values the caller had
    // in them are lost.
    return FeatureParts::eqOwners (*this).resolveOrluneEQTelemetryIdentity (instanceId, lane, ownerToken, generation);
}

bool OrluneEQOwnerCalls::attachOrluneEQTelemetry (ORLUNE::DSP::OrluneEQ& eq, const juce::String& instanceId)
{
    return FeatureParts::eqOwners (*this).attachOrluneEQTelemetry (eq, instanceId);
}

void OrluneEQOwnerCalls::setOrluneEQAnalyzerEnabled (const juce::String& instanceId, bool on)
{
    FeatureParts::eqOwners (*this).setOrluneEQAnalyzerEnabled (instanceId, on);
}

void OrluneEQOwnerCalls::setOrluneEQAnalyzerVisibleCount (const juce::String& instanceId, int count)
{
    FeatureParts::eqOwners (*this).setOrluneEQAnalyzerVisibleCount (instanceId, count);
}

void OrluneEQOwnerCalls::setOrluneEQAnalyzerRackBypassed (const juce::String& instanceId, bool bypassed)
{
    FeatureParts::eqOwners (*this).setOrluneEQAnalyzerRackBypassed (instanceId, bypassed);
}

void OrluneEQOwnerCalls::refreshOrluneEQRouteDescriptionsInState()
{
    FeatureParts::eqOwners (*this).refreshOrluneEQRouteDescriptionsInState();
}

void OrluneEQOwnerCalls::refreshOrluneEQRouteDescriptionsIn (juce::ValueTree state)
{
    // Passing the tree by value copies only the handle, so the edits land in the caller's tree.
    FeatureParts::eqOwners (*this).refreshOrluneEQRouteDescriptionsIn (state);
}
