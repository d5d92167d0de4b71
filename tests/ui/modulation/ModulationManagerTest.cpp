/*
 * Checks, against a real processor, how ModulationManager keeps its route maps in step with the
 * parameters and state tree. A parameter or metadata change only schedules a rebuild, and pumping
 * the message loop runs it, so most tests edit, pump, then compare counters. The map tests instead
 * write a slot and call the rebuild directly, then look at what landed where. The rebuild counter
 * is static and outlives each manager, so tests compare differences and not totals. Change
 * messages are counted by a listener that the fixture attaches before its first pump.
 */
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/modulation/ModulationManager.h"
#include "ui/support/ChangeCounter.h"
#include "ui/support/RouteSlotEditing.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <thread>

namespace
{
using orlune::test::pumpPostedMessages;
using namespace orlune::test::ui;

// A fresh processor and a route cache on its parameter tree; the test binary is the
// message thread.
class ModulationManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<MirewhelpAudioProcessor>();
        manager = std::make_unique<ModulationManager> (processor->getValueTreeState());
        manager->addChangeListener (&changes);
        ASSERT_TRUE (pumpPostedMessages());
        // Taken last, after the pump, so that the rebuild done by construction and anything setup
        // had posted stay out of the counts.
        rebuildsBefore = ModulationManager::rebuildsRun();
    }

    void TearDown() override
    {
        // The manager goes first: it was built on the processor's tree, and its listener `changes`
        // is still alive here. Left to member destruction, `changes` would go before the manager,
        // since it is declared after it.
        manager.reset();
        processor.reset();
    }

    // Still usable once the manager has been destroyed, because the counter belongs to the class.
    int rebuildsSinceSetUp() const { return ModulationManager::rebuildsRun() - rebuildsBefore; }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* found = processor->getValueTreeState().getParameter (id);
        EXPECT_NE (found, nullptr) << id;
        return *found;
    }

    std::unique_ptr<MirewhelpAudioProcessor> processor;
    std::unique_ptr<ModulationManager> manager;
    ChangeCounter changes;
    int rebuildsBefore = 0;
};

TEST (ModulationManagerConstruction, RebuildsOnceSoTheCacheIsCurrentAtOnce)
{
    MirewhelpAudioProcessor processor;
    const int before = ModulationManager::rebuildsRun();
    ModulationManager manager (processor.getValueTreeState());
    EXPECT_EQ (ModulationManager::rebuildsRun() - before, 1);

    // Nothing was left scheduled by the construction itself.
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (ModulationManager::rebuildsRun() - before, 1);
}

TEST_F (ModulationManagerTest, WatchesTheFiveRouteParametersOfEverySlotUnderTheirIds)
{
    struct Expected
    {
        // A reference into the manager's own table, so an entry must not outlive the manager.
        const std::array<juce::String, ModulationManager::numRouteSlots>& table;
        int slotIndex;
        const char* id;
    };
    // Slot indices count from 0 and the IDs from 1: index 8 must give "MOD9_DST", and the last
    // index, 31, "MOD32_OEQ_DST".
    const Expected spotChecks[] = {
        {manager->sourceParamIds, 0, "MOD1_SRC"},
        {manager->destinationParamIds, 8, "MOD9_DST"},
        {manager->depthParamIds, 6, "MOD7_DEPTH"},
        {manager->grainDestinationParamIds, 9, "MOD10_GRAIN_DST"},
        {manager->eqDestinationParamIds, 31, "MOD32_OEQ_DST"},
    };
    for (const auto& check : spotChecks)
        EXPECT_EQ (check.table[(size_t)check.slotIndex], check.id);

    // Each of the 160 IDs names its own parameter of the processor, and a change of any of
    // them reaches the cache as exactly one rebuild.
    std::set<juce::String> distinct;
    for (const auto* table : {&manager->sourceParamIds, &manager->destinationParamIds, &manager->depthParamIds,
                              &manager->grainDestinationParamIds, &manager->eqDestinationParamIds})
        for (const auto& id : *table)
        {
            distinct.insert (id);
            auto& watched = parameter (id);
            const int before = rebuildsSinceSetUp();
            // Jumps to the far end of the range, so the value moves by at least half of it
            // whatever the default was: 0.5 goes to 1.0, 0.8 goes to 0.0. A write that left the
            // value as it was would prove nothing.
            watched.setValueNotifyingHost (watched.getValue() > 0.5f ? 0.0f : 1.0f);
            // Pumped for each parameter, since changes made before one pump would merge into a
            // single rebuild.
            ASSERT_TRUE (pumpPostedMessages());
            EXPECT_EQ (rebuildsSinceSetUp() - before, 1) << id;
        }
    // Five tables of 32 slots; an ID appearing twice would make the set smaller.
    EXPECT_EQ (distinct.size(), 160u);
    EXPECT_EQ (changes.messages, 160);

    // The counterpart: a parameter outside the five tables must schedule nothing.
    auto& unrelated = parameter ("FILTER1_CUTOFF");
    const int before = rebuildsSinceSetUp();
    unrelated.setValueNotifyingHost (unrelated.getValue() > 0.5f ? 0.0f : 1.0f);
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (rebuildsSinceSetUp(), before);
}

TEST_F (ModulationManagerTest, ABurstOfDepthChangesFromAnyThreadGivesOneRebuildOnTheMessageThread)
{
    for (const bool fromAnotherThread : {false, true})
    {
        SCOPED_TRACE (fromAnotherThread ? "another thread" : "message thread");
        const int rebuildsAtStart = rebuildsSinceSetUp();
        const int messagesBefore = changes.messages;
        auto& depth = parameter ("MOD7_DEPTH");
        const auto burst = [&depth]
        {
            // Three different values, so each write is a change, also in the second pass, which
            // starts from the 0.9 left by the first.
            for (const float value : {0.2f, 0.6f, 0.9f})
                depth.setValueNotifyingHost (value);
        };
        // The join ends all three writes before the checks below, so the count can't depend on
        // thread timing.
        if (fromAnotherThread)
            std::thread (burst).join();
        else
            burst();

        // Only scheduled so far: the rebuild waits for the message loop of this thread.
        EXPECT_EQ (rebuildsSinceSetUp(), rebuildsAtStart);
        ASSERT_TRUE (pumpPostedMessages());
        EXPECT_EQ (rebuildsSinceSetUp() - rebuildsAtStart, 1);
        // A second pump shows that the first rebuild left no other one queued.
        ASSERT_TRUE (pumpPostedMessages());
        EXPECT_EQ (rebuildsSinceSetUp() - rebuildsAtStart, 1);
        EXPECT_EQ (changes.messages - messagesBefore, 1);
    }
}

TEST_F (ModulationManagerTest, OnlyRouteMetadataPropertiesOfTheStateRootScheduleARebuild)
{
    // A ValueTree is a handle to shared data, so writing through this copy changes the processor's
    // own state.
    auto root = processor->getValueTreeState().state;
    juce::ValueTree child ("Later");
    root.appendChild (child, nullptr);
    // Runs whatever appending the child may have scheduled, before the cases start counting.
    ASSERT_TRUE (pumpPostedMessages());

    struct Case
    {
        bool onRoot;
        const char* property;
        int rebuilds;
    };
    // The near misses matter most: "MOD3_LANES" differs from a watched name by one letter, and the
    // child carries watched names in the wrong place.
    const Case cases[] = {
        {true, "MOD3_LANE", 1},      {true, "MOD5_DISPLAY", 1},
        {true, "MOD12_PARAM_ID", 1}, {true, "MOD2_OEQ_INSTANCE_ID", 1},
        {true, "MOD3_LANES", 0},     {true, "uiHeaderPage", 0},
        {false, "MOD3_LANE", 0},     {false, "MOD5_DISPLAY", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.onRoot ? "root " : "child ") + c.property);
        auto tree = c.onRoot ? root : child;
        const int before = rebuildsSinceSetUp();
        tree.setProperty (c.property, "2", nullptr);
        // A different value from the line before, because setting an equal one notifies nobody.
        // The two changes still merge into one rebuild.
        tree.setProperty (c.property, "3", nullptr);
        ASSERT_TRUE (pumpPostedMessages());
        EXPECT_EQ (rebuildsSinceSetUp() - before, c.rebuilds) << "set";

        // Writers remove a property whose value would be empty: that is a change too.
        tree.removeProperty (c.property, nullptr);
        ASSERT_TRUE (pumpPostedMessages());
        // Counted from before the writes: one rebuild for the pair of sets and one for the
        // removal, or 0 for an ignored property.
        EXPECT_EQ (rebuildsSinceSetUp() - before, 2 * c.rebuilds) << "removed";
    }
}

TEST_F (ModulationManagerTest, StopsListeningWhenDestroyedEvenWithARebuildPending)
{
    auto& depth = parameter ("MOD7_DEPTH");
    depth.setValueNotifyingHost (0.3f);
    processor->getValueTreeState().state.setProperty ("MOD7_LANE", 1, nullptr);
    // Destroyed while the rebuild is still queued; pumping first would run it and miss the case.
    manager.reset();

    depth.setValueNotifyingHost (0.7f);
    std::thread ([&depth] { depth.setValueNotifyingHost (0.1f); }).join();
    processor->getValueTreeState().state.setProperty ("MOD7_LANE", 2, nullptr);
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (rebuildsSinceSetUp(), 0);
    EXPECT_EQ (changes.messages, 0);
}
// Which map a slot lands in, under which key, classified as the interface sees it.
TEST_F (ModulationManagerTest, EachSlotLandsInTheMapOfItsTargetUnderItsKey)
{
    auto state = processor->getValueTreeState().state;
    const auto owned = processor->createOrluneEQLogicalOwner (0, 4);
    ASSERT_TRUE (owned.isNotEmpty());
    const auto unowned = juce::String::repeatedString ("f", 32);
    // Means "write no lane property". It can't be -1, which is the lane expected of a route that
    // has none.
    constexpr int noLane = INT_MIN;

    enum Map
    {
        none,
        plain,
        grain,
        eq
    };
    // `key` is compared only for the plain and grain maps; the EQ map has text keys, so its case
    // leaves 0 there.
    struct Case
    {
        const char* name;
        int source, destination, grainSelector, eqSelector, lane;
        juce::String instanceId;
        Map map;
        int key, expectedLane;
    };
    // A plain key is (lane + 1) * 65536 + destination: lane 2 with destination 134 gives 3 * 65536
    // + 134 = 196742, and no lane gives just 134. Destination 8 drops its lane, so lane 5 still
    // gives key 8 and lane -1.
    const Case cases[] = {
        {"FX destination on lane 2", 1, 134, 0, 0, 2, {}, plain, 3 * 65536 + 134, 2},
        {"FX destination without lane", 1, 134, 0, 0, noLane, {}, plain, 134, -1},
        {"cutoff whatever its lane", 1, 8, 0, 0, 5, {}, plain, 8, -1},
        {"grain selector hides the destination", 2, 8, 4, 0, noLane, {}, grain, 4, -1},
        {"unowned EQ selector falls back to the destination", 3, 8, 0, 12, 2, unowned, plain, 8, -1},
        {"unowned EQ selector alone", 3, 0, 0, 12, 2, unowned, none, 0, 0},
        {"EQ selector on its owner's lane", 3, 8, 0, 12, 4, owned, eq, 0, 4},
        {"EQ selector on another lane", 3, 0, 0, 12, 3, owned, none, 0, 0},
        {"destination without source", 0, 8, 0, 0, noLane, {}, none, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases share one processor, so a route left by the previous case would add to the
        // count.
        for (int slot = 0; slot < 32; ++slot)
            processor->clearModulationRoute (slot);
        setRoute (*processor, 6, c.source, c.destination, c.grainSelector, c.eqSelector, 0.25f);
        if (c.lane != noLane)
            setRouteProperty (*processor, 6, "_LANE", c.lane);
        if (c.instanceId.isNotEmpty())
            setRouteProperty (*processor, 6, "_OEQ_INSTANCE_ID", c.instanceId);
        setRouteProperty (*processor, 6, "_DISPLAY", "Target");
        manager->rebuildMap();

        // Summed over the three maps, so a slot filed under two of them fails as well.
        const auto count = manager->routesByDestination.size() + manager->grainRoutesBySelector.size() +
                           manager->eqRoutesByKey.size();
        ASSERT_EQ (count, c.map == none ? 0u : 1u);
        if (c.map == none)
            continue;

        const auto& routes = c.map == plain   ? manager->routesByDestination.at (c.key)
                             : c.map == grain ? manager->grainRoutesBySelector.at (c.key)
                                              : manager->eqRoutesByKey.at (
                                                    ModulationManager::makeOrluneEQDestinationKey (12, owned));
        ASSERT_EQ (routes.size(), 1u);
        const auto& route = routes.front();
        EXPECT_EQ (route.slotIndex, 6);
        EXPECT_EQ (route.sourceId, c.source);
        // Only the selector that chose the map survives in the route: slot 6 set to destination 8
        // and grain 4 reports destination 0 and grain 4.
        EXPECT_EQ (route.destinationId, c.map == plain ? c.destination : 0);
        EXPECT_EQ (route.grainDestination, c.map == grain ? c.grainSelector : 0);
        EXPECT_EQ (route.eqSelector, c.map == eq ? c.eqSelector : 0);
        EXPECT_EQ (route.lane, c.expectedLane);
        EXPECT_EQ (route.eqInstanceId, c.map == eq ? owned : juce::String());
        EXPECT_EQ (route.depthParamId, "MOD7_DEPTH");
        EXPECT_EQ (route.displayName, "Target");
    }
    EXPECT_EQ (ModulationManager::makeOrluneEQDestinationKey (12, owned), owned.toStdString() + "#12");
}

TEST_F (ModulationManagerTest, RoutesSharingADestinationListLowerSlotsFirst)
{
    // Slot 9 is written before slot 4, so the order checked below comes from the slot number and
    // not from the order of the edits.
    setRoute (*processor, 9, 2, 8);
    setRoute (*processor, 4, 1, 8);
    setRoute (*processor, 5, 3, 11);
    manager->rebuildMap();

    ASSERT_EQ (manager->routesByDestination.size(), 2u);
    const auto& cutoff = manager->routesByDestination.at (8);
    ASSERT_EQ (cutoff.size(), 2u);
    EXPECT_EQ (cutoff[0].slotIndex, 4);
    EXPECT_EQ (cutoff[0].sourceId, 1);
    EXPECT_EQ (cutoff[1].slotIndex, 9);
    EXPECT_EQ (cutoff[1].sourceId, 2);
    EXPECT_TRUE (manager->emptyRoutes.empty());
}

// An edit whose result the caller wants at once: the scheduled rebuild is dropped, so the
// burst and the immediate rebuild together give one rebuild and one change message.
TEST_F (ModulationManagerTest, RebuildNowForUiTakesOverAPendingRebuild)
{
    setRoute (*processor, 0, 1, 8);
    // Makes sure that a rebuild is pending, whatever the route edit itself scheduled.
    manager->triggerAsyncUpdate();
    const int before = rebuildsSinceSetUp();
    manager->rebuildNowForUi();
    EXPECT_EQ (rebuildsSinceSetUp() - before, 1);
    EXPECT_EQ (manager->routesByDestination.count (8), 1u) << "current before the loop runs";

    ASSERT_TRUE (pumpPostedMessages());
    // Had the pending rebuild survived, this pump would run it and the difference would be 2.
    EXPECT_EQ (rebuildsSinceSetUp() - before, 1);
    EXPECT_EQ (changes.messages, 1);
}
} // namespace
