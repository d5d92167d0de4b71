/*
 * Checks how the processor stores modulation routes: adding and clearing them, listing the lane
 * destinations a rack offers, and moving an old delay route at restore. A route is split between
 * parameters (source, destination, depth), read with routeValue, and optional state properties
 * (lane, parameter ID, display), read with routeProperty. Some tests also compare the cell that
 * peekCell returns, so the stored route and the routing must agree. Modules go into the rack
 * before routes are added, because IDs and labels are looked up from the module on the lane.
 */
#include <gtest/gtest.h>

#include "core/OrluneModRouting.h"
#include "core/ZuzorudivParams.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/state/FxStateTestSupport.h"
#include "processor/state/RuntimeModDestinationCatalog.h"

#include <set>

using namespace orlune::test;

namespace
{
// " · " as UTF-8 bytes.
const juce::String kDot = juce::String::fromUTF8 (" \xc2\xb7 ");

// An absent property reads as -1 (a lane) or "" (a text).
juce::var routeProperty (MirewhelpAudioProcessor& processor, int slot, const char* suffix)
{
    // Slots are zero-based in calls but one-based in names: slot 0 with "_LANE" gives "MOD1_LANE".
    const auto key = "MOD" + juce::String (slot + 1) + suffix;
    return processor.getValueTreeState().state.getProperty (key, juce::String (suffix) == "_LANE" ? juce::var (-1) : juce::var());
}

// Tells an absent property from one stored as an empty text, which routeProperty would both read
// as "".
bool hasRouteProperty (MirewhelpAudioProcessor& processor, int slot, const char* suffix)
{
    return processor.getValueTreeState().state.hasProperty ("MOD" + juce::String (slot + 1) + suffix);
}

// Source, destination and depth are parameters, not properties of the state's root, so they are
// read by parameter ID.
float routeValue (MirewhelpAudioProcessor& processor, int slot, const char* suffix)
{
    return nativeValue (processor, "MOD" + juce::String (slot + 1) + suffix);
}

// Appends at the end of the rack, so the list order becomes the chain order whatever the lanes
// are. The assertion leaves this helper only; the calling test runs on after a failure.
void insertModules (MirewhelpAudioProcessor& processor, std::initializer_list<std::pair<const char*, int>> modules)
{
    auto& rack = *processor.getZuzorudivEngine();
    for (const auto& [type, lane] : modules)
        ASSERT_TRUE (rack.insertModuleAtWithLane (rack.getMirrorCount(), type, lane).isNotEmpty()) << type;
}
} // namespace

// The constructor's two empty additions leave slot 1 free with depth 0 and lane -1; more such
// calls land on the same slot.
TEST (ModulationRouteState, EmptyAdditionsReuseTheFirstFreeSlot)
{
    MirewhelpAudioProcessor processor;
    EXPECT_EQ (routeValue (processor, 0, "_DEPTH"), 0.0f);
    EXPECT_EQ ((int)routeProperty (processor, 0, "_LANE"), -1);
    // A depth of -1 is the default of an untouched slot, while an addition writes 0. Index 1 still
    // holding -1 therefore shows that nothing was written there.
    EXPECT_EQ (routeValue (processor, 1, "_DEPTH"), -1.0f) << "the second call hit slot 1 again";

    // Planted so that the check below proves the addition removes an old parameter ID, not merely
    // that none was written.
    processor.getValueTreeState().state.setProperty ("MOD1_PARAM_ID", "stale", nullptr);
    // Source 0 with destination 0 does not occupy a slot, even with depth 0, so both calls return
    // 0.
    EXPECT_EQ (processor.addModulationRoute (0, 0, -1, {}, {}), 0);
    EXPECT_EQ (processor.addModulationRoute (0, 0, -1, {}, {}), 0);
    EXPECT_FALSE (hasRouteProperty (processor, 0, "_PARAM_ID"));
    EXPECT_FALSE (hasRouteProperty (processor, 0, "_DISPLAY"));
    EXPECT_EQ (routeValue (processor, 0, "_SRC"), 0.0f);
}

// A lane destination on a lane whose module offers it takes the rack's parameter ID and
// display; other arguments are stored as given, without a lookup. Sources are clamped.
TEST (ModulationRouteState, LaneRoutesTakeTheRacksDescription)
{
    MirewhelpAudioProcessor processor;
    insertModules (processor, {{"Delay", 2}, {"Chorus", 5}});

    struct Case
    {
        int source, destination, lane;
        juce::String paramId, display;
        int storedSource, storedLane;
        juce::String storedParamId, storedDisplay;
    };
    // IDs use the zero-based lane and labels the one-based number: lane 2 gives
    // "zuzorudiv_2_delay_time" and "Delay 3". Source -3 is stored as 0 and 999 as 25. Lane 8 is
    // out of range, and destination 20 is not a lane destination, so both store lane -1. An ID or
    // display that is passed in wins over the rack's own, independently of the other.
    const Case cases[] = {
        {3, 134, 2, "", "", 3, 2, "zuzorudiv_2_delay_time", "Delay 3" + kDot + "Time"},
        {4, 147, 5, "", "", 4, 5, "zuzorudiv_5_chorus_rate", "Chorus 6" + kDot + "Rate"},
        {-3, 134, 2, "custom_id", "", 0, 2, "custom_id", "Delay 3" + kDot + "Time"},
        {999, 134, 2, "", "Mine", 25, 2, "zuzorudiv_2_delay_time", "Mine"},
        {1, 134, 8, "given", "Given", 1, -1, "given", "Given"},
        {1, 20, 2, "", "", 1, -1, "", ""},
        {1, 147, 2, "", "", 1, 2, "", ""}, // no Chorus in lane 2: nothing to look up
    };
    for (const auto& c : cases)
    {
        const int slot = processor.addModulationRoute (c.source, c.destination, c.lane, c.paramId, c.display);
        ASSERT_GE (slot, 0);
        SCOPED_TRACE (slot);
        EXPECT_EQ (routeValue (processor, slot, "_SRC"), (float)c.storedSource);
        EXPECT_EQ (routeValue (processor, slot, "_DST"), (float)c.destination);
        EXPECT_EQ (routeValue (processor, slot, "_DEPTH"), 0.0f);
        EXPECT_EQ ((int)routeProperty (processor, slot, "_LANE"), c.storedLane);
        EXPECT_EQ (routeProperty (processor, slot, "_PARAM_ID").toString(), c.storedParamId);
        // An empty display must leave no property at all; the text comparison below could not tell
        // the two apart.
        EXPECT_EQ (hasRouteProperty (processor, slot, "_DISPLAY"), c.storedDisplay.isNotEmpty());
        EXPECT_EQ (routeProperty (processor, slot, "_DISPLAY").toString(), c.storedDisplay);
    }
    // Compares with literal UTF-8 bytes, so a wrong conversion in kDot cannot hide on both sides
    // of the comparison.
    const auto display = routeProperty (processor, 0, "_DISPLAY").toString().toStdString();
    EXPECT_EQ (display, "Delay 3 \xc2\xb7 Time");
}

// With every slot in use an addition changes nothing; clearing outside 0..31 does nothing and
// clearing a used slot returns it to its defaults without route properties.
TEST (ModulationRouteState, FullMatrixAndClearing)
{
    MirewhelpAudioProcessor processor;
    insertModules (processor, {{"Delay", 2}});
    // Slots are handed out in ascending order, so the loop index is also the expected slot.
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ (processor.addModulationRoute (1, 134, 2, {}, {}), i);

    // A ValueTree is a handle to shared data. Without createCopy the later comparison would set
    // the live state against itself.
    const auto before = processor.getValueTreeState().state.createCopy();
    EXPECT_EQ (processor.addModulationRoute (2, 20, -1, {}, {}), -1);
    processor.clearModulationRoute (32);
    processor.clearModulationRoute (-1);
    EXPECT_TRUE (processor.getValueTreeState().state.isEquivalentTo (before));

    // Gives slot 7 an EQ owner property as well, which a plain addition does not set here, so that
    // clearing has one to remove.
    processor.getValueTreeState().state.setProperty ("MOD8_OEQ_INSTANCE_ID", "0123", nullptr);
    processor.clearModulationRoute (7);
    for (const auto* suffix : {"_SRC", "_DST", "_GRAIN_DST", "_OEQ_DST"})
        EXPECT_EQ (routeValue (processor, 7, suffix), 0.0f) << suffix;
    EXPECT_EQ (routeValue (processor, 7, "_DEPTH"), -1.0f);
    for (const auto* suffix : {"_LANE", "_PARAM_ID", "_DISPLAY", "_OEQ_INSTANCE_ID"})
        EXPECT_FALSE (hasRouteProperty (processor, 7, suffix)) << suffix;
    // The routing cell must follow the cleared properties; the lane had been 2.
    EXPECT_EQ (processor.getOrluneEQModRouting().peekCell (7).lane, -1);
    EXPECT_EQ (processor.addModulationRoute (5, 20, -1, {}, {}), 7) << "the cleared slot is the first free one";
}

// 73 lane destinations, each once, all of them driving a lane parameter their module type has.
TEST (ModulationRouteState, TheCatalogueCoversEveryLaneDestination)
{
    const auto& targets = orlune::state::getRuntimeZuzorudivTargets();
    // The set drops duplicates and sorts, so its size counts distinct destinations and its ends
    // are the lowest and highest. The numbers have gaps: 134 to 246 spans 113 values, of which 73
    // are used.
    std::set<int> ids;
    for (const auto& target : targets)
    {
        ids.insert (target.destination);
        EXPECT_TRUE (OrluneModRouting::isZuzorudivDestination (target.destination)) << target.destination;
        EXPECT_TRUE (Orlune::ZuzorudivParams::resolveLaneParamId (0, target.moduleType, target.globalId).isNotEmpty())
            << target.globalId;
    }
    EXPECT_EQ (ids.size(), 73u);
    EXPECT_EQ (*ids.begin(), 134);
    EXPECT_EQ (*ids.rbegin(), 246);

    // Two Delays give two entries per Delay destination, in chain order; the dynamic EQ and
    // an empty rack offer nothing.
    MirewhelpAudioProcessor processor;
    EXPECT_TRUE (processor.getRuntimeZuzorudivDestinationCatalog().empty());
    insertModules (processor, {{"Delay", 4}, {"OrluneEQ", 0}, {"Delay", 1}});
    const auto catalog = processor.getRuntimeZuzorudivDestinationCatalog();
    // Two Delays with nine destinations each make 18; the EQ between them adds none.
    EXPECT_EQ (catalog.size(), 18u);
    std::vector<int> lanesOf134;
    for (const auto& entry : catalog)
        if (entry.destination == 134)
            lanesOf134.push_back (entry.lane);
    // Chain order, not lane order: the Delay on lane 4 was inserted first.
    EXPECT_EQ (lanesOf134, (std::vector<int>{4, 1}));
    EXPECT_EQ (catalog.front().moduleLabel, "Delay 5");
    EXPECT_EQ (catalog.front().parameterLabel, "Time");
    EXPECT_EQ (catalog.back().paramId, "zuzorudiv_1_delay_character");

    MirewhelpAudioProcessor::RuntimeModDestinationDescriptor found;
    // Without a lane there is no module to resolve against. The next call fails because 147 is a
    // Chorus destination and lane 1 holds a Delay.
    EXPECT_FALSE (processor.resolveRuntimeModDestination (134, -1, {}, found));
    EXPECT_FALSE (processor.resolveRuntimeModDestination (147, 1, {}, found));
    EXPECT_EQ (found.destination, 0) << "a failed lookup leaves the result alone";
    ASSERT_TRUE (processor.resolveRuntimeModDestination (135, 1, "zuzorudiv_1_delay_feedback", found));
    EXPECT_EQ (found.displayName, "Delay 2" + kDot + "Feedback");
}

// At restore, a route into the old fixed delay with no lane moves to the restored rack's
// Delay; with a stored lane, or with no Delay, it stays.
TEST (ModulationRouteState, RestoreMovesFixedFxRoutesOntoTheRack)
{
    struct Case
    {
        std::vector<SlotSpec> chain;
        // Empty means that the lane property is not written at all, which differs from a stored
        // lane 0.
        std::optional<int> storedLane;
        int destination, lane;
        juce::String display;
    };
    // Destination 48 is restored in all three rows. The first becomes 134 on lane 5, where the
    // chain has its Delay. In the second the stored lane 0 blocks the move although a Delay is
    // present. In the third there is only a Reverb, so 48 stays and the lane reads -1.
    const Case cases[] = {
        {{{"Reverb", 0}, {"Delay", 5}}, {}, 134, 5, "Delay 6" + kDot + "Time"},
        {{{"Delay", 5}}, 0, 48, 0, ""},
        {{{"Reverb", 5}}, {}, 48, -1, ""},
    };
    for (const auto& c : cases)
    {
        // A new processor for each row keeps one restore from leaving routes or modules behind for
        // the next.
        MirewhelpAudioProcessor processor;
        auto state = stateWithParam (processor, "MOD3_DST", 48.0f);
        paramChild (state, "MOD3_SRC").setProperty ("value", 2.0f, nullptr);
        if (c.storedLane)
            state.setProperty ("MOD3_LANE", *c.storedLane, nullptr);
        setChild (state, "ZuzorudivChain", makeChain (c.chain));
        hostRestore (processor, toBlob (state));
        ASSERT_EQ (processor.getLastCanonicalRestoreDiagnostics().stage,
                   MirewhelpAudioProcessor::CanonicalRestoreStage::SUCCESS);

        EXPECT_EQ (routeValue (processor, 2, "_DST"), (float)c.destination);
        EXPECT_EQ ((int)routeProperty (processor, 2, "_LANE"), c.lane);
        EXPECT_EQ (routeProperty (processor, 2, "_DISPLAY").toString(), c.display);
        // The restore must also update the routing cell, not just the parameter and the property
        // checked above.
        EXPECT_EQ (processor.getOrluneEQModRouting().peekCell (2).destination, c.destination);
        EXPECT_EQ (processor.getOrluneEQModRouting().peekCell (2).lane, c.lane);
        // The processor is destroyed at the end of this pass, so the pending state load is waited
        // for first.
        waitForStateLoadClear (processor);
    }
}
