/*
 * Checks the life of dynamic-EQ owners: creation in the state tree, binding of modulation routes,
 * deletion, and rebuilding of the routing from the state. An owner is known by an instance ID that
 * ties together a chain slot, a module state and the routes bound to it, while its token and
 * generation identify it to the running side and change on a rebuild. Refused operations are
 * tested by comparing the state with a copy taken before. The last test runs these edits on the
 * message thread while another thread saves.
 */
#include <gtest/gtest.h>

#include "core/OrluneEQOwnershipState.h"
#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/state/FxStateTestSupport.h"

#include <atomic>
#include <thread>

using namespace orlune::test;

namespace
{
// The answer of one identity lookup. The other fields mean something only when valid is true, and
// they go stale at the next rebuild.
struct Identity
{
    int lane = -1;
    uint64_t token = 0;
    uint64_t generation = 0;
    bool valid = false;
};

Identity identityOf (MirewhelpAudioProcessor& processor, const juce::String& id)
{
    Identity identity;
    identity.valid = processor.resolveOrluneEQTelemetryIdentity (id, identity.lane, identity.token, identity.generation);
    return identity;
}

// Returns a handle, so appending to it edits the live state. It is looked up anew on each call,
// and a missing chain gives an invalid tree with no children.
juce::ValueTree chainOf (MirewhelpAudioProcessor& processor)
{
    return processor.getValueTreeState().state.getChildWithName ("ZuzorudivChain");
}

// Chooses the EQ parameter a route drives. The tests set it before binding: destination 7 with an
// owner on lane 1 is described as "zuzorudiv_1_oeq_b2_q".
void setRouteEq (MirewhelpAudioProcessor& processor, int slot, int eqDestination)
{
    setRaw (processor, ("MOD" + juce::String (slot + 1) + "_OEQ_DST").toRawUTF8(), (float)eqDestination);
}

juce::var routeProperty (MirewhelpAudioProcessor& processor, int slot, const char* suffix)
{
    return processor.getValueTreeState().state.getProperty ("MOD" + juce::String (slot + 1) + suffix);
}
} // namespace

// New owners get 32 lower-case hex digits and one EQ slot and module state each; a refused
// creation leaves the state as it was.
TEST (OrluneEQOwners, CreationWritesTheOwnerOrNothing)
{
    MirewhelpAudioProcessor processor;
    auto& state = processor.getValueTreeState().state;
    const auto id = processor.createOrluneEQLogicalOwner (0, 3);
    ASSERT_EQ (id.length(), 32);
    EXPECT_TRUE (id.containsOnly ("0123456789abcdef"));
    Orlune::OrluneEQOwnershipState::OwnerLocation location;
    ASSERT_TRUE (Orlune::OrluneEQOwnershipState::resolveUniqueOwner (state, id, location));
    EXPECT_EQ (location.lane, 3);
    EXPECT_EQ ((int)location.slot.getProperty ("bypass"), 0);
    EXPECT_TRUE (identityOf (processor, id).valid);

    // A Delay's lane, lane 8, lane 3 again.
    chainOf (processor).appendChild (makeChain ({{"Delay", 5}}).getChild (0).createCopy(), nullptr);
    // Taken after the Delay was appended, so the comparison covers just the refused creations.
    const auto before = state.createCopy();
    for (const int lane : {5, 8, 3, -1})
        EXPECT_EQ (processor.createOrluneEQLogicalOwner (0, lane), "") << lane;
    EXPECT_TRUE (state.isEquivalentTo (before));

    // Eight chain slots: even a free lane is refused.
    for (const int lane : {0, 1, 2, 4, 6})
        chainOf (processor).appendChild (makeChain ({{"Reverb", lane}}).getChild (0).createCopy(), nullptr);
    // The eighth slot: the EQ, the Delay, five Reverbs and this Chorus. Its lane 9 lies outside
    // 0..7, so lane 7 stays free and the refusal below can come only from the number of slots.
    chainOf (processor).appendChild (makeChain ({{"Chorus", 9}}).getChild (0).createCopy(), nullptr);
    const auto full = state.createCopy();
    EXPECT_EQ (processor.createOrluneEQLogicalOwner (0, 7), "");
    EXPECT_TRUE (state.isEquivalentTo (full));
}

// Deleting an owner releases both routes bound to it: EQ destination Off, id and EQ
// descriptions gone, cells unbound, two released routes. A deleted id never registers again.
TEST (OrluneEQOwners, DeletionReleasesRoutesAndRetiresTheId)
{
    MirewhelpAudioProcessor processor;
    auto& routing = processor.getOrluneEQModRouting();
    // The first two draws give the same ID and later ones the third, which makes the repeat of a
    // deleted ID predictable.
    const juce::String fixedIds[] = {juce::String::repeatedString ("a", 32), juce::String::repeatedString ("a", 32),
                                     juce::String::repeatedString ("b", 32)};
    int draws = 0;
    // Holds references to fixedIds and draws, so both must exist whenever the processor draws an
    // ID.
    processor.setOrluneEQInstanceIdSource ([&] { return fixedIds[std::min (draws++, 2)]; });

    const auto id = processor.createOrluneEQLogicalOwner (0, 1);
    ASSERT_EQ (id, fixedIds[0]);
    for (const int slot : {0, 5})
    {
        setRouteEq (processor, slot, 7);
        EXPECT_TRUE (processor.bindOrluneEQRouteOwner (slot, id));
        EXPECT_EQ (routing.peekCell (slot).bound, 1);
        EXPECT_TRUE (processor.getOrluneEQModRouting().readRoute (slot).eqBound);
    }
    // Slot 32 is one past the last slot. The next call uses a valid slot with an ID that no owner
    // has.
    EXPECT_FALSE (processor.bindOrluneEQRouteOwner (32, id));
    EXPECT_FALSE (processor.bindOrluneEQRouteOwner (2, "unknown"));
    EXPECT_EQ (routeProperty (processor, 0, "_PARAM_ID").toString(), "zuzorudiv_1_oeq_b2_q");

    // The count is compared as a difference from here. The failed deletion of "unknown" falls
    // inside that span and so must release nothing.
    const auto released = routing.getReleasedRouteCount();
    EXPECT_FALSE (processor.deleteOrluneEQLogicalOwner ("unknown"));
    ASSERT_TRUE (processor.deleteOrluneEQLogicalOwner (id));
    EXPECT_EQ (routing.getReleasedRouteCount(), released + 2);
    for (const int slot : {0, 5})
    {
        EXPECT_EQ (nativeValue (processor, "MOD" + juce::String (slot + 1) + "_OEQ_DST"), 0.0f);
        for (const auto* suffix : {"_OEQ_INSTANCE_ID", "_PARAM_ID", "_DISPLAY"})
            EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("MOD" + juce::String (slot + 1) + suffix));
        EXPECT_EQ (routing.peekCell (slot).bound, 0);
        EXPECT_EQ (routing.peekCell (slot).ownerToken, 0u);
    }
    EXPECT_EQ (chainOf (processor).getNumChildren(), 0);
    EXPECT_FALSE (identityOf (processor, id).valid);

    // The next draw repeats the deleted id: refused, and nothing is left behind.
    const auto before = processor.getValueTreeState().state.createCopy();
    // One call makes one draw. Had it tried again after the repeat, it would have drawn the third
    // ID and succeeded.
    EXPECT_EQ (processor.createOrluneEQLogicalOwner (0, 1), "");
    EXPECT_TRUE (processor.getValueTreeState().state.isEquivalentTo (before));
    // Succeeds on the same lane, so the refused attempt did not occupy it.
    EXPECT_EQ (processor.createOrluneEQLogicalOwner (0, 1), fixedIds[2]);
}

// A rebuild re-derives owners from the module states: lanes that share an id get none; an
// owner's identity moves to the new generation and the analyzer refuses the old one.
TEST (OrluneEQOwners, RebuildsDeriveOwnersFromTheState)
{
    MirewhelpAudioProcessor processor;
    auto& rack = *processor.getZuzorudivEngine();
    ASSERT_TRUE (rack.insertModuleAtWithLane (0, "OrluneEQ", 2).isNotEmpty());
    // The owner is created for a lane where the live rack already has its EQ module; that does not
    // count as a taken lane.
    const auto id = processor.createOrluneEQLogicalOwner (0, 2);
    ASSERT_TRUE (id.isNotEmpty());
    // The cast gives null if the entry is not a dynamic EQ, hence the check before it is
    // dereferenced.
    auto* eq = dynamic_cast<ORLUNE::DSP::OrluneEQ*> (rack.getMirrorEntry (0).module);
    ASSERT_NE (eq, nullptr);
    EXPECT_TRUE (processor.attachOrluneEQTelemetry (*eq, id));
    const auto before = identityOf (processor, id);
    ASSERT_TRUE (before.valid);

    // Nothing in the state has changed, yet the rebuild issues a new token and generation. Whoever
    // keeps an identity must resolve it again afterwards.
    processor.rebuildOrluneEQModRoutingFromState();
    const auto after = identityOf (processor, id);
    ASSERT_TRUE (after.valid);
    EXPECT_EQ (after.lane, 2);
    EXPECT_EQ (after.generation, processor.getOrluneEQModRouting().getCurrentGeneration());
    EXPECT_NE (after.generation, before.generation);
    EXPECT_NE (after.token, before.token);
    auto& analyzer = processor.getOrluneEQAnalyzer();
    // The lane is right in both calls; the old token and generation alone cause the refusal.
    EXPECT_FALSE (analyzer.setAnalyzerEnabled (2, before.token, before.generation, true));
    EXPECT_TRUE (analyzer.setAnalyzerEnabled (2, after.token, after.generation, true));

    // A second slot and module state with the same id on lane 4: neither lane has an owner.
    auto& state = processor.getValueTreeState().state;
    // A tree node can have only one parent, so the slot and the module state are copied before
    // being added again. The copies keep the ID and differ in their lane.
    auto slot = chainOf (processor).getChild (0).createCopy();
    slot.setProperty ("namespaceLane", 4, nullptr);
    chainOf (processor).appendChild (slot, nullptr);
    auto moduleStates = state.getChildWithName ("ZuzorudivModuleStates");
    auto moduleState = moduleStates.getChildWithProperty ("oeqInstanceId", id).createCopy();
    moduleState.setProperty ("namespaceLane", 4, nullptr);
    moduleStates.appendChild (moduleState, nullptr);
    // Stores a complete binding on slot 0: ID, lane 2 and EQ destination 3. It still must not
    // bind, since the rebuild does not pick one of two lanes that claim the same ID.
    state.setProperty ("MOD1_OEQ_INSTANCE_ID", id, nullptr);
    state.setProperty ("MOD1_LANE", 2, nullptr);
    setRouteEq (processor, 0, 3);

    processor.rebuildOrluneEQModRoutingFromState();
    EXPECT_FALSE (identityOf (processor, id).valid);
    EXPECT_EQ (processor.getOrluneEQModRouting().peekCell (0).bound, 0);
    // The EQ destination parameter alone does not make an EQ route; without an owner the route is
    // not read as one.
    EXPECT_FALSE (processor.getOrluneEQModRouting().readRoute (0).isEqRoute());
}

// Host saves from another thread while owners come and go and routes bind to them: every
// saved state is whole, and a bound route's description matches its owner.
TEST (OrluneEQOwners, HostSavesDuringOwnerEdits)
{
    MirewhelpAudioProcessor processor;
    // Shared by both threads, hence atomic. hostDone lets the test learn that the host's loop has
    // ended without blocking in join.
    std::atomic<bool> stop{false}, hostDone{false};
    std::atomic<int> saves{0}, inconsistent{0};
    std::thread host ([&]
                      {
                          while (!stop.load())
                          {
                              juce::MemoryBlock blob;
                              processor.getStateInformation (blob);
                              const auto state = fromBlob (blob);
                              // A save may fall between any two edits, so an unbound route is a
                              // valid result. The parameter ID is compared only when an owner ID
                              // was saved, and then both must belong together.
                              const bool bound = state.hasProperty ("MOD1_OEQ_INSTANCE_ID");
                              if (!state.isValid() ||
                                  (bound && state.getProperty ("MOD1_PARAM_ID").toString() != "zuzorudiv_1_oeq_b2_q"))
                                  ++inconsistent;
                              ++saves;
                          }
                          hostDone = true;
                      });

    // Runs at least 30 rounds and goes on until ten saves are made, so a slow host thread still
    // overlaps with the edits.
    for (int i = 0; i < 30 || saves.load() < 10; ++i)
    {
        // Lane 1 is used in each round, which works because the deletion below frees it again.
        const auto id = processor.createOrluneEQLogicalOwner (0, 1);
        ASSERT_TRUE (id.isNotEmpty());
        // Deletion sets the EQ destination back to Off, so it has to be set again before each
        // binding.
        setRouteEq (processor, 0, 7);
        processor.bindOrluneEQRouteOwner (0, id);
        // Serves the message loop while the route is bound, and the call after the deletion does
        // so while it is not, so that saves can meet both states.
        pumpMessagesFor (1);
        processor.deleteOrluneEQLogicalOwner (id);
        pumpMessagesFor (1);
    }
    stop = true;
    // The host's last save may still need this thread's message loop. Calling join first could
    // leave the two threads waiting for each other.
    pumpMessagesUntil ([&] { return hostDone.load(); });
    host.join();
    EXPECT_EQ (inconsistent.load(), 0);
    EXPECT_EQ (processor.getOrluneEQModRouting().getBankBusy(), 0);
}
