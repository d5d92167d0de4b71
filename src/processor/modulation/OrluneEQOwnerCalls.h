#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <functional>

class MirewhelpAudioProcessor;

namespace ORLUNE::DSP
{
class OrluneEQ;
class OrluneEQAnalyzerService;
class OrluneEQModRouting;
} // namespace ORLUNE::DSP

// The processor's calls of the dynamic-EQ owners and their route bindings in the route bank
// (OrluneEQModRouting.h): the owners' records in the sound state and in the bank, the bank's
// rebuild from the state, the analyzer identities and the descriptions of routes into EQ lane
// fields. An EQ instance is named in the sound state by its "oeqInstanceId" (32 lower-case hex
// digits) and at run time by (lane, owner token, generation). MirewhelpAudioProcessor inherits
// it; the calls forward to its OrluneEQOwners (OrluneEQOwners.h). Message thread only unless a
// line says otherwise.
class OrluneEQOwnerCalls
{
public:
    // The lock-free mirror of the 32 route slots the parameter push reads. Writes any thread.
    ORLUNE::DSP::OrluneEQModRouting& getOrluneEQModRouting() noexcept;
    // The dynamic EQ panels' spectrum analyzer, kept for the processor's whole life.
    ORLUNE::DSP::OrluneEQAnalyzerService& getOrluneEQAnalyzer() noexcept;

    // Writes an EQ "Slot" at chain position `chainIndex` (clamped) and its "ModuleState" for `lane`
    // and registers the owner. Returns the new instance id, or "" when the lane is outside 0..7 or
    // taken, the chain is full, or registration fails (nothing is left behind).
    juce::String createOrluneEQLogicalOwner (int chainIndex, int lane);
    // Moves the instance to `lane` after the rack gave its module another lane: its chain slot (to
    // chain position `chainPosition` at most) and module state take the lane, and so does every
    // route bound to it, in the state and in the route bank (one bank write); the old lane's
    // analyzer is reset and the new one bound. Stops, changing nothing, when the id names no single
    // owner or another owner holds the lane. Sends a change message.
    void moveOrluneEQInstanceToLane (const juce::String& instanceId, int lane, int chainPosition);
    // Removes the owner and releases the routes bound to it: their EQ destination goes to Off and
    // their EQ descriptions go. False, changing nothing, for an id that names no single owner.
    bool deleteOrluneEQLogicalOwner (const juce::String& instanceId);
    // Binds route slot 0..31 to the owner (its id and lane into the route's properties). True when
    // the route is live; false for a bad slot or id, or, with the binding stored, when the bank has
    // no owner for the id on that lane.
    bool bindOrluneEQRouteOwner (int slot, const juce::String& instanceId);
    // Unbinds slot 0..31 from its owner.
    void clearOrluneEQRouteOwner (int slot);
    // Re-binds route slot 0..31 from its lane, owner id and EQ destination in the sound state.
    void refreshOrluneEQRouteBindingFromState (int slot);
    // Rebuilds every route cell and every owner from the sound state under a new generation, and
    // binds each owner's analyzer lane and module telemetry to its new identity.
    void rebuildOrluneEQModRoutingFromState();
    // The owner's identity: true when the id names a registered owner in the current generation
    // (lane -1 and zero words otherwise).
    bool resolveOrluneEQTelemetryIdentity (const juce::String& instanceId, int& lane, uint64_t& ownerToken,
                                           uint64_t& generation);
    // Binds the module's telemetry to the EQ analyzer under the owner's identity; false (and the
    // binding cleared) when the identity is not valid or the analyzer refuses it.
    bool attachOrluneEQTelemetry (ORLUNE::DSP::OrluneEQ& eq, const juce::String& instanceId);
    // The analyzer switches of the owner's lane; nothing without a valid identity.
    void setOrluneEQAnalyzerEnabled (const juce::String& instanceId, bool on);
    void setOrluneEQAnalyzerVisibleCount (const juce::String& instanceId, int count);
    void setOrluneEQAnalyzerRackBypassed (const juce::String& instanceId, bool bypassed);
    // Rewrites the parameter ID and display of every route into a live EQ lane field, and empties
    // EQ descriptions that no longer belong to one (other descriptions stay).
    void refreshOrluneEQRouteDescriptionsInState();
    // Replaces the source of new instance ids (tests); an empty function restores random ids.
    void setOrluneEQInstanceIdSource (std::function<juce::String()> source);

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    OrluneEQOwnerCalls() = default;
    ~OrluneEQOwnerCalls() = default;
    OrluneEQOwnerCalls (const OrluneEQOwnerCalls&) = delete;
    OrluneEQOwnerCalls& operator= (const OrluneEQOwnerCalls&) = delete;

protected:
    // The description pass on `state`, the live state or a copy of it.
    void refreshOrluneEQRouteDescriptionsIn (juce::ValueTree state);
};
