/*
 * Publishes EQ routes into the 32 modulation slots of a real processor and checks what is left in
 * the slots afterwards. A route is spread over parameters (source, targets, depth) and state
 * properties (lane, owner id, texts), so both halves are compared. Refusals before the first write
 * must leave the slots as they were, while failures after it must free a new route's slot or
 * restore the route that was there. Clearing follows the same split: it removes the EQ part and
 * frees the slot if no other target remains. Change messages are posted, so they are pumped before
 * being counted.
 */
#include "ui/modulation/OrluneEQModRoutePublisher.h"

#include "support/MessagePump.h"
#include "ui/modulation/OrluneEQLivingMatrixRouting.h"
#include "ui/support/ChangeCounter.h"
#include "ui/support/RouteSlotEditing.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Publisher = ORLUNE::UI::OrluneEQModRoutePublisher;
namespace Routing = ORLUNE::UI::OrluneEQLivingMatrixRouting;
using namespace orlune::test::ui;
using orlune::test::pumpPostedMessages;

// A processor whose rack holds registered EQ owners on lanes 3 and 6 (in that chain order);
// the test binary is the message thread.
class OrluneEQModRoutePublisherTest : public ::testing::Test
{
protected:
    // The owners are created before the listener is attached, and messages still pending are
    // pumped and discarded. Each test therefore starts counting from zero. A fatal assertion here
    // keeps the test body from running.
    void SetUp() override
    {
        processor = std::make_unique<MirewhelpAudioProcessor>();
        first = processor->createOrluneEQLogicalOwner (0, 3);
        second = processor->createOrluneEQLogicalOwner (1, 6);
        ASSERT_TRUE (first.isNotEmpty());
        ASSERT_TRUE (second.isNotEmpty());
        processor->addChangeListener (&changes);
        ASSERT_TRUE (pumpPostedMessages());
        changes.messages = 0;
    }

    // The listener is removed while the processor still exists. Left to the destructors, the
    // counter would go first, as it is declared after the processor, and the processor would keep
    // a pointer to it.
    void TearDown() override
    {
        processor->removeChangeListener (&changes);
        processor.reset();
    }

    // The returned tree shares its data with the processor, so owners and properties added through
    // it reach the live state.
    juce::ValueTree state() { return processor->getValueTreeState().state; }
    float value (int slot, const char* suffix) { return routeValue (*processor, slot, suffix); }
    juce::var property (int slot, const char* suffix) { return routeProperty (*processor, slot, suffix); }
    // Returns the messages since the previous call and starts again from zero, so calling it and
    // ignoring the result discards what the preparation of a test caused.
    int changeMessages()
    {
        EXPECT_TRUE (pumpPostedMessages());
        return std::exchange (changes.messages, 0);
    }

    std::unique_ptr<MirewhelpAudioProcessor> processor;
    juce::String first, second;
    ChangeCounter changes;
};

TEST_F (OrluneEQModRoutePublisherTest, ARouteToAFieldIsBoundToItsOwnerAndDescribedByIt)
{
    // A slot whose only non-zero value is its depth counts as free.
    setRouteValue (*processor, 0, "_DEPTH", 0.7f);
    // Source 2 to selector 1. The empty texts ask the publisher to derive the parameter id and the
    // display name from the owner.
    const int slot = Publisher::createRoute (*processor, 2, 1, first, {}, {});
    ASSERT_EQ (slot, 0);
    EXPECT_EQ (value (0, "_SRC"), 2.0f);
    EXPECT_EQ (value (0, "_DST"), 0.0f);
    EXPECT_EQ (value (0, "_OEQ_DST"), 1.0f);
    // The leftover 0.7 is not inherited: a new route starts at depth 0. A freed slot reads -1
    // instead, as the later tests show.
    EXPECT_EQ (value (0, "_DEPTH"), 0.0f);
    EXPECT_EQ (property (0, "_LANE"), juce::var (3));
    EXPECT_EQ (property (0, "_OEQ_INSTANCE_ID").toString(), first);
    EXPECT_EQ (property (0, "_PARAM_ID").toString(), "zuzorudiv_3_oeq_b1_freq");
    EXPECT_EQ (property (0, "_DISPLAY").toString(), "OrluneEQ 1 / L4 / B1 Frequency");
    // Asks the processor's own routing, so the binding is confirmed there as well as in the stored
    // values.
    EXPECT_TRUE (processor->getOrluneEQModRouting().readRoute (0).eqBound);
    // A lower bound, because a change broadcaster may merge several pending changes into one
    // message.
    EXPECT_GE (changeMessages(), 1);

    const auto slotState = Routing::classifySlot (processor->getValueTreeState(), 0);
    EXPECT_EQ (slotState.kind, ORLUNE::UI::SlotKind::OrluneEQLane);
    EXPECT_TRUE (slotState.active);
    // 32 is one past the last slot and is classified as holding nothing.
    EXPECT_EQ (Routing::classifySlot (processor->getValueTreeState(), 32).kind, ORLUNE::UI::SlotKind::None);

    // Texts given by the caller are kept.
    ASSERT_EQ (Publisher::createRoute (*processor, 3, 27, second, "custom_id", "Custom"), 1);
    EXPECT_EQ (property (1, "_PARAM_ID").toString(), "custom_id");
    EXPECT_EQ (property (1, "_DISPLAY").toString(), "Custom");
    EXPECT_EQ (property (1, "_LANE"), juce::var (6));
}

TEST_F (OrluneEQModRoutePublisherTest, RefusalsBeforeTheFirstWriteChangeNothing)
{
    const auto unowned = juce::String::repeatedString ("e", 32);
    addStateOnlyEqOwner (state(), juce::String::repeatedString ("d", 32), 3, 4); // lanes disagree
    struct Case
    {
        const char* name;
        int source, selector;
        juce::String instanceId;
    };
    const Case cases[] = {
        {"selector 0", 1, 0, first},
        {"selector 31", 1, 31, first},
        {"empty id", 1, 4, {}},
        {"id without owner", 1, 4, unowned},
        {"id of a broken owner", 1, 4, juce::String::repeatedString ("d", 32)},
        {"source 0", 0, 4, first},
        {"source 26", 26, 4, first},
    };
    // Taken after the broken owner was added, so the comparison covers just what the refused calls
    // do to the slots.
    const auto before = describeRouteSlots (*processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (Publisher::createRoute (*processor, c.source, c.selector, c.instanceId, {}, {}), -1);
        EXPECT_EQ (describeRouteSlots (*processor), before);
    }
    // Equal snapshots could also come from a write that was taken back, so the absence of change
    // messages is checked too.
    EXPECT_EQ (changeMessages(), 0);

    // Gives every slot a source and a plain target, which leaves none free to create a route in.
    // The arguments that follow are valid, so the refusal is due to the full table.
    for (int slot = 0; slot < 32; ++slot)
        setRoute (*processor, slot, 1, 8);
    const auto full = describeRouteSlots (*processor);
    EXPECT_EQ (Publisher::createRoute (*processor, 1, 4, first, {}, {}), -1);
    EXPECT_EQ (describeRouteSlots (*processor), full);
}

// The slot is read back after publication; a route that does not read back as bound to the
// owner on its lane is taken out again.
TEST_F (OrluneEQModRoutePublisherTest, ARouteThatDoesNotReadBackLeavesItsSlotFree)
{
    // Interferes in the middle of publication: as soon as slot 0 gets a source, its lane is
    // changed to 5, while the chosen owner sits on lane 3. The read-back then finds a lane that
    // does not match the owner.
    struct LaneMover final : juce::AudioProcessorValueTreeState::Listener
    {
        explicit LaneMover (juce::ValueTree s)
            : state (s)
        {
        }
        void parameterChanged (const juce::String&, float value) override
        {
            // Reacts to positive values only. Taking the route out writes source 0, and answering
            // that write too could put a lane back into the slot being freed.
            if (value > 0.0f)
                state.setProperty ("MOD1_LANE", 5, nullptr);
        }
        juce::ValueTree state;
    } mover (state());
    // Parameter names count slots from 1, so MOD1 belongs to slot 0.
    processor->getValueTreeState().addParameterListener ("MOD1_SRC", &mover);

    EXPECT_EQ (Publisher::createRoute (*processor, 1, 7, first, {}, {}), -1);
    // Detached before mover goes out of scope, as the value tree state keeps a plain pointer to
    // its listener.
    processor->getValueTreeState().removeParameterListener ("MOD1_SRC", &mover);

    EXPECT_EQ (value (0, "_SRC"), 0.0f);
    EXPECT_EQ (value (0, "_OEQ_DST"), 0.0f);
    EXPECT_EQ (value (0, "_DEPTH"), -1.0f);
    // Void means that the property is gone. An empty text would not pass.
    for (const char* suffix : {"_LANE", "_PARAM_ID", "_DISPLAY", "_OEQ_INSTANCE_ID"})
        EXPECT_TRUE (property (0, suffix).isVoid()) << suffix;
    EXPECT_TRUE (Routing::classifySlot (processor->getValueTreeState(), 0).empty);
    EXPECT_GE (changeMessages(), 1);
}

TEST_F (OrluneEQModRoutePublisherTest, RetargetingKeepsTheSourceAndDepthAndDropsThePlainTarget)
{
    ASSERT_EQ (processor->addModulationRoute (2, 8, -1, {}, {}), 0); // LFO2 -> Cutoff 1
    setRouteValue (*processor, 0, "_DEPTH", 0.4f);

    // Selector 13 gives (13 - 1) / 5 = 2 and 12 % 5 = 2, which is band 3 Gain. The second owner
    // supplies lane 6 in place of the -1 the plain route was made with.
    ASSERT_TRUE (Publisher::applySelectionToSlot (*processor, 0, 13, second, {}, {}));
    EXPECT_EQ (value (0, "_SRC"), 2.0f);
    EXPECT_EQ (value (0, "_DST"), 0.0f);
    EXPECT_EQ (value (0, "_OEQ_DST"), 13.0f);
    EXPECT_NEAR (value (0, "_DEPTH"), 0.4f, 1.0e-6f);
    EXPECT_EQ (property (0, "_LANE"), juce::var (6));
    EXPECT_EQ (property (0, "_PARAM_ID").toString(), "zuzorudiv_6_oeq_b3_gain");
    EXPECT_EQ (property (0, "_DISPLAY").toString(), "OrluneEQ 2 / L7 / B3 Gain");
}

// A route the user made survives a re-targeting that fails after it started writing: it
// gets back its source, targets and descriptions, without any EQ part.
TEST_F (OrluneEQModRoutePublisherTest, AFailedRetargetingGivesTheRouteBack)
{
    // The state alone resolves this owner, with one slot and one module on lane 5, so the early
    // checks let it through and the failure comes after writing has begun.
    const auto stateOnly = juce::String::repeatedString ("5", 32);
    addStateOnlyEqOwner (state(), stateOnly, 5, 5); // the processor's bank has no such owner

    struct Case
    {
        const char* name;
        int source, destination, grain, lane;
        const char *paramId, *display;
    };
    // One row for each kind of target that must come back: plain without texts, plain with a lane
    // and texts, and grain. A null text means that the property is not set at all, so the restored
    // slot has to match that as well.
    const Case cases[] = {
        {"LFO2 to Cutoff 1", 2, 8, 0, -1, nullptr, nullptr},
        {"Macro 1 to a delay lane", 16, 134, 0, 2, "zuzorudiv_2_delay_time", "Delay 3 / Time"},
        {"a grain route", 5, 0, 4, -1, "OSC1_GRAIN_SPRAY", "Spray"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Removes what the previous row left, since a row with null texts would otherwise inherit
        // its descriptions.
        processor->clearModulationRoute (0);
        setRoute (*processor, 0, c.source, c.destination, c.grain, 0, 0.4f);
        setRouteProperty (*processor, 0, "_LANE", c.lane);
        if (c.paramId != nullptr)
            setRouteProperty (*processor, 0, "_PARAM_ID", c.paramId);
        if (c.display != nullptr)
            setRouteProperty (*processor, 0, "_DISPLAY", c.display);
        const auto before = describeRouteSlots (*processor);
        // Drops the messages caused by setting up the row, so that those counted below come from
        // the failed call.
        changeMessages();

        EXPECT_FALSE (Publisher::applySelectionToSlot (*processor, 0, 3, stateOnly, {}, {}));
        EXPECT_EQ (describeRouteSlots (*processor), before);
        EXPECT_TRUE (property (0, "_OEQ_INSTANCE_ID").isVoid());
        // Listeners hear of the attempt although the slot ends as it began, because values were
        // written and then restored.
        EXPECT_GE (changeMessages(), 1);
    }

    // A failed creation in the same way leaves its slot free.
    processor->clearModulationRoute (0);
    EXPECT_EQ (Publisher::createRoute (*processor, 1, 3, stateOnly, {}, {}), -1);
    EXPECT_TRUE (Routing::classifySlot (processor->getValueTreeState(), 0).empty);
    EXPECT_EQ (value (0, "_DEPTH"), -1.0f);
}

TEST_F (OrluneEQModRoutePublisherTest, ClearingKeepsAPlainRouteAndFreesAPureEqRoute)
{
    // Slot 0: a plain route with a stale EQ selector and EQ descriptions.
    ASSERT_EQ (processor->addModulationRoute (2, 8, -1, {}, {}), 0);
    setRouteValue (*processor, 0, "_DEPTH", 0.4f);
    setRouteValue (*processor, 0, "_OEQ_DST", 4.0f);
    setRouteProperty (*processor, 0, "_OEQ_INSTANCE_ID", first);
    // The spelling differs from what the publisher writes: OEQ in capitals here, and "Orlune EQ"
    // with a space below. Such descriptions must still be recognised as belonging to an EQ and be
    // removed.
    setRouteProperty (*processor, 0, "_PARAM_ID", "zuzorudiv_3_OEQ_b1_dyn_thresh");
    setRouteProperty (*processor, 0, "_DISPLAY", "Orlune EQ / B1 / OEQ_B1_DYN_THRESH");
    // Slot 1: a route of the slot's own that keeps descriptions naming no EQ.
    ASSERT_EQ (processor->addModulationRoute (3, 134, 2, "zuzorudiv_2_delay_time", "Delay 3 / Time"), 1);
    // Only the selector is stale here, with no owner id, so the descriptions that belong to the
    // delay route must survive the clearing.
    setRouteValue (*processor, 1, "_OEQ_DST", 6.0f);
    // Slot 2: a pure EQ route.
    ASSERT_EQ (Publisher::createRoute (*processor, 4, 9, second, {}, {}), 2);
    setRouteValue (*processor, 2, "_DEPTH", -0.5f);
    changeMessages();

    for (const int slot : {0, 1, 2})
        Publisher::clearRoute (*processor, slot);

    EXPECT_EQ (value (0, "_SRC"), 2.0f);
    EXPECT_EQ (value (0, "_DST"), 8.0f);
    EXPECT_NEAR (value (0, "_DEPTH"), 0.4f, 1.0e-6f);
    EXPECT_EQ (value (0, "_OEQ_DST"), 0.0f);
    EXPECT_TRUE (property (0, "_OEQ_INSTANCE_ID").isVoid());
    // Unbinding may leave the EQ descriptions as empty texts; none is left either way.
    for (const char* suffix : {"_PARAM_ID", "_DISPLAY"})
        EXPECT_TRUE (property (0, suffix).toString().isEmpty()) << suffix;

    EXPECT_EQ (value (1, "_DST"), 134.0f);
    EXPECT_EQ (value (1, "_OEQ_DST"), 0.0f);
    EXPECT_EQ (property (1, "_PARAM_ID").toString(), "zuzorudiv_2_delay_time");
    EXPECT_EQ (property (1, "_DISPLAY").toString(), "Delay 3 / Time");
    EXPECT_EQ (property (1, "_LANE"), juce::var (2));

    // With its EQ target gone, slot 2 has no other target. The whole slot is freed, and its depth
    // goes from -0.5 to the -1 of a free slot.
    EXPECT_TRUE (Routing::classifySlot (processor->getValueTreeState(), 2).empty);
    EXPECT_EQ (value (2, "_DEPTH"), -1.0f);
    for (const char* suffix : {"_LANE", "_PARAM_ID", "_DISPLAY", "_OEQ_INSTANCE_ID"})
        EXPECT_TRUE (property (2, suffix).isVoid()) << suffix;
    EXPECT_GE (changeMessages(), 1);

    // Slots outside 0..31 are left alone.
    const auto before = describeRouteSlots (*processor);
    // The numbers on either side of the valid range go through each entry point that takes a slot.
    // The first three return nothing, so the snapshot is the evidence that they wrote nothing.
    for (const int slot : {-1, 32})
    {
        Publisher::clearRoute (*processor, slot);
        Publisher::clearSideband (*processor, slot);
        Publisher::rollbackFailedPublication (*processor, slot);
        EXPECT_FALSE (Publisher::applySelectionToSlot (*processor, slot, 1, first, {}, {}));
    }
    EXPECT_EQ (describeRouteSlots (*processor), before);
}
} // namespace
