#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <memory>

class ZuzorudivEngine;
struct ParameterFollowRecords;

namespace ORLUNE::DSP
{
class OrluneEQ;
class OrluneEQAnalyzerService;
class OrluneEQModRouting;
} // namespace ORLUNE::DSP

namespace orlune::modulation
{
// The dynamic-EQ owners and their route bindings in the route bank (OrluneEQModRouting.h): the
// owners' records in the sound state and in the bank, the bank's rebuild from the state, the
// analyzer identities and the descriptions of routes into EQ lane fields. An EQ instance is
// named in the sound state by its "oeqInstanceId" (32 lower-case hex digits) and at run time by
// (lane, owner token, generation). The processor owns one and forwards its OrluneEQOwnerCalls
// to it (OrluneEQOwnerCalls.h says what each call does). Message thread only.
class OrluneEQOwners
{
public:
    // What the owners work on, all the processor's: its parameters and sound state, the route
    // bank, the analyzer (made after the processor's members) and the rack (which may be
    // absent), the route slots' parameter and property names, and its change message.
    OrluneEQOwners (juce::AudioProcessorValueTreeState& apvts, ORLUNE::DSP::OrluneEQModRouting& routing,
                    std::unique_ptr<ORLUNE::DSP::OrluneEQAnalyzerService>& analyzer,
                    const ParameterFollowRecords& records, std::unique_ptr<ZuzorudivEngine>& rack,
                    std::function<void()> onChange);

    juce::String createOrluneEQLogicalOwner (int chainIndex, int lane);
    void moveOrluneEQInstanceToLane (const juce::String& instanceId, int lane, int chainPosition);
    bool deleteOrluneEQLogicalOwner (const juce::String& instanceId);
    bool bindOrluneEQRouteOwner (int slot, const juce::String& instanceId);
    void clearOrluneEQRouteOwner (int slot);
    void refreshOrluneEQRouteBindingFromState (int slot);
    void rebuildOrluneEQModRoutingFromState();
    bool resolveOrluneEQTelemetryIdentity (const juce::String& instanceId, int& lane, uint64_t& ownerToken,
                                           uint64_t& generation);
    bool attachOrluneEQTelemetry (ORLUNE::DSP::OrluneEQ& eq, const juce::String& instanceId);
    void setOrluneEQAnalyzerEnabled (const juce::String& instanceId, bool on);
    void setOrluneEQAnalyzerVisibleCount (const juce::String& instanceId, int count);
    void setOrluneEQAnalyzerRackBypassed (const juce::String& instanceId, bool bypassed);
    void refreshOrluneEQRouteDescriptionsInState();
    // The description pass on `state`, the live state or a copy of it.
    void refreshOrluneEQRouteDescriptionsIn (juce::ValueTree state);
    // Where new instance ids come from; an empty function restores random version-4 UUIDs.
    void setInstanceIdSource (std::function<juce::String()> source);

    // Re-binds the analyzer lane and module telemetry of every owner after a rebuild of the
    // routing or of the rack's modules.
    void bindOrluneEQTelemetryAfterRebuild();

private:
    template <typename Call>
    void callAnalyzerFor (const juce::String& instanceId, Call&& call);

    juce::AudioProcessorValueTreeState& apvts;
    ORLUNE::DSP::OrluneEQModRouting& eqModRouting;
    std::unique_ptr<ORLUNE::DSP::OrluneEQAnalyzerService>& eqAnalyzer;
    const ParameterFollowRecords& listenerRecords;
    std::unique_ptr<ZuzorudivEngine>& zuzorudivEngine;
    std::function<void()> announceChange;
    std::function<juce::String()> instanceIdSource;

    JUCE_DECLARE_NON_COPYABLE (OrluneEQOwners)
};
} // namespace orlune::modulation
