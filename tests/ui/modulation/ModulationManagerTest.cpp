#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/modulation/ModulationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>

namespace
{
using orlune::test::pumpPostedMessages;

struct ChangeCounter final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
    int messages = 0;
};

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
        rebuildsBefore = ModulationManager::rebuildsRun();
    }

    void TearDown() override
    {
        manager.reset();
        processor.reset();
    }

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
        const std::array<juce::String, ModulationManager::numRouteSlots>& table;
        int slotIndex;
        const char* id;
    };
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
            watched.setValueNotifyingHost (watched.getValue() > 0.5f ? 0.0f : 1.0f);
            ASSERT_TRUE (pumpPostedMessages());
            EXPECT_EQ (rebuildsSinceSetUp() - before, 1) << id;
        }
    EXPECT_EQ (distinct.size(), 160u);
    EXPECT_EQ (changes.messages, 160);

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
            for (const float value : {0.2f, 0.6f, 0.9f})
                depth.setValueNotifyingHost (value);
        };
        if (fromAnotherThread)
            std::thread (burst).join();
        else
            burst();

        // Only scheduled so far: the rebuild waits for the message loop of this thread.
        EXPECT_EQ (rebuildsSinceSetUp(), rebuildsAtStart);
        ASSERT_TRUE (pumpPostedMessages());
        EXPECT_EQ (rebuildsSinceSetUp() - rebuildsAtStart, 1);
        ASSERT_TRUE (pumpPostedMessages());
        EXPECT_EQ (rebuildsSinceSetUp() - rebuildsAtStart, 1);
        EXPECT_EQ (changes.messages - messagesBefore, 1);
    }
}

TEST_F (ModulationManagerTest, OnlyRouteMetadataPropertiesOfTheStateRootScheduleARebuild)
{
    auto root = processor->getValueTreeState().state;
    juce::ValueTree child ("Later");
    root.appendChild (child, nullptr);
    ASSERT_TRUE (pumpPostedMessages());

    struct Case
    {
        bool onRoot;
        const char* property;
        int rebuilds;
    };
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
        tree.setProperty (c.property, "3", nullptr);
        ASSERT_TRUE (pumpPostedMessages());
        EXPECT_EQ (rebuildsSinceSetUp() - before, c.rebuilds) << "set";

        // Writers remove a property whose value would be empty: that is a change too.
        tree.removeProperty (c.property, nullptr);
        ASSERT_TRUE (pumpPostedMessages());
        EXPECT_EQ (rebuildsSinceSetUp() - before, 2 * c.rebuilds) << "removed";
    }
}

TEST_F (ModulationManagerTest, StopsListeningWhenDestroyedEvenWithARebuildPending)
{
    auto& depth = parameter ("MOD7_DEPTH");
    depth.setValueNotifyingHost (0.3f);
    processor->getValueTreeState().state.setProperty ("MOD7_LANE", 1, nullptr);
    manager.reset();

    depth.setValueNotifyingHost (0.7f);
    std::thread ([&depth] { depth.setValueNotifyingHost (0.1f); }).join();
    processor->getValueTreeState().state.setProperty ("MOD7_LANE", 2, nullptr);
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (rebuildsSinceSetUp(), 0);
    EXPECT_EQ (changes.messages, 0);
}
} // namespace
