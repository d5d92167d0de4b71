#include <gtest/gtest.h>

#include "core/OrluneEQSchema.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/state/FxStateTestSupport.h"
#include "processor/state/restore/OrluneEQRestoredValues.h"

#include <set>

using namespace orlune::test;
namespace Schema = Orlune::OrluneEQSchema;

namespace
{
juce::var valueOf (const juce::ValueTree& state, const juce::String& id)
{
    return Schema::findParamNode (state, id).getProperty ("value");
}

// A state with one EQ owner on `lane` whose module state holds `moduleValues`.
juce::ValueTree stateWithEqOnLane (int lane, std::initializer_list<std::pair<const char*, double>> moduleValues)
{
    juce::ValueTree state ("PARAMS_V2");
    auto chain = makeChain ({{"OrluneEQ", lane}});
    chain.getChild (0).setProperty ("oeqInstanceId", "ab", nullptr);
    state.appendChild (chain, nullptr);
    juce::ValueTree moduleStates ("ZuzorudivModuleStates");
    juce::ValueTree moduleState ("ModuleState");
    moduleState.setProperty ("type", "OrluneEQ", nullptr);
    moduleState.setProperty ("namespaceLane", lane, nullptr);
    moduleState.setProperty ("oeqInstanceId", "ab", nullptr);
    for (const auto& [key, value] : moduleValues)
        moduleState.setProperty (key, value, nullptr);
    moduleStates.appendChild (moduleState, nullptr);
    state.appendChild (moduleStates, nullptr);
    return state;
}

void addParam (juce::ValueTree& state, const juce::String& id, const juce::var& value)
{
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", id, nullptr).setProperty ("value", value, nullptr);
    state.appendChild (param, nullptr);
}
} // namespace

// Every lane field of every lane and every route EQ destination ends with exactly one PARAM
// holding an acceptable value, taken from the entry, the root, the lane's module state or the
// default, in that order of preference.
TEST (OrluneEQRouteValues, RestoredStatesGetAcceptableLaneValues)
{
    auto state = stateWithEqOnLane (1, {{"OEQ_B1_GAIN", 9.0}, {"OEQ_B2_GAIN", 30.0}, {"OEQ_MODE", 1.0}});

    struct Case
    {
        juce::String id;
        juce::var param, root; // void: absent
        double expected;
    };
    const Case cases[] = {
        {"zuzorudiv_3_oeq_b1_gain", {}, 40.0, 0.0},           // out of range: default
        {"zuzorudiv_3_oeq_b1_type", {}, 2.5, 2.0},            // a choice needs an integer
        {"zuzorudiv_3_oeq_b3_type", {}, 5.0000001, 5.0},      // within 1e-6 of one
        {"zuzorudiv_1_oeq_b1_gain", 5.0, 7.0, 5.0},           // an acceptable entry stays
        {"zuzorudiv_1_oeq_b1_freq", 1.0e6, 440.0, 440.0},     // an unacceptable one takes the root
        {"zuzorudiv_1_oeq_b1_q", "nan", {}, 0.707},           // neither: the default
        {"zuzorudiv_1_oeq_b2_gain", {}, {}, 0.0},             // module value out of range
        {"zuzorudiv_1_oeq_mode", {}, {}, 1.0},                // the module state's value
        {"zuzorudiv_1_oeq_output", " -3.5 ", {}, -3.5},       // numeric text is a number
        {"zuzorudiv_2_oeq_b1_gain", {}, "12", 12.0},
        {"zuzorudiv_2_oeq_b2_gain", {}, "12dB", 0.0},
        {"MOD1_OEQ_DST", 31.0, {}, 0.0},
        {"MOD2_OEQ_DST", 1.5, {}, 0.0},
        {"MOD3_OEQ_DST", 31.0, 12.0, 12.0},
        {"MOD4_OEQ_DST", 7.0, 3.0, 7.0},
        {"MOD5_OEQ_DST", {}, {}, 0.0},
    };
    for (const auto& c : cases)
    {
        if (!c.param.isVoid())
            addParam (state, c.id, c.param);
        if (!c.root.isVoid())
            state.setProperty (c.id, c.root, nullptr);
    }

    orlune::state::normaliseRestoredOrluneEQValues (state);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_NEAR ((double)valueOf (state, c.id), c.expected, 1e-6);
        if (!c.root.isVoid() && c.param.isVoid())
        {
            EXPECT_NEAR ((double)state.getProperty (c.id), c.expected, 1e-6) << "the root follows a written value";
        }
    }

    int params = 0;
    std::set<juce::String> ids;
    for (const auto& child : state)
        if (child.hasType ("PARAM"))
        {
            ++params;
            ids.insert (child.getProperty ("id").toString());
        }
    EXPECT_EQ (params, 8 * 56 + 32);
    EXPECT_EQ (ids.size(), (size_t)params);
    for (int lane = 0; lane < 8; ++lane)
        for (const auto& row : Schema::kFields)
        {
            const double v = valueOf (state, Schema::makeLaneParamId (lane, row.field));
            EXPECT_TRUE (v >= row.minValue && v <= row.maxValue) << lane << row.field;
        }
}

// A lane gain of 7.5 survives a save and restore, where every value arrives as text.
TEST (OrluneEQRouteValues, LaneValuesSurviveABlobRoundTrip)
{
    MirewhelpAudioProcessor processor;
    setRaw (processor, "zuzorudiv_4_oeq_b1_gain", 7.5f);
    setRaw (processor, "MOD2_OEQ_DST", 13.0f);
    hostRestore (processor, processor.createCanonicalFullSoundBlob());
    EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().stage,
               MirewhelpAudioProcessor::CanonicalRestoreStage::SUCCESS);
    EXPECT_EQ (nativeValue (processor, "zuzorudiv_4_oeq_b1_gain"), 7.5f);
    EXPECT_EQ (nativeValue (processor, "MOD2_OEQ_DST"), 13.0f);
    waitForStateLoadClear (processor);
}

// A taken state describes a route into a live EQ lane by the lane's field; a description of
// an owner that is gone is emptied; a plain lane route keeps its own.
TEST (OrluneEQRouteValues, TakenStatesDescribeEqRoutes)
{
    MirewhelpAudioProcessor processor;
    auto& state = processor.getValueTreeState().state;
    // The rack panel puts the EQ into the rack before it creates its owner.
    for (const auto& [type, lane] : {std::pair ("Delay", 2), std::pair ("OrluneEQ", 1)})
        ASSERT_TRUE (processor.getZuzorudivEngine()->insertModuleAtWithLane (0, type, lane).isNotEmpty());
    const auto id = processor.createOrluneEQLogicalOwner (0, 1);
    ASSERT_TRUE (id.isNotEmpty());

    setRaw (processor, "MOD1_OEQ_DST", 7.0f);
    state.setProperty ("MOD1_OEQ_INSTANCE_ID", id, nullptr);
    state.setProperty ("MOD1_LANE", 1, nullptr);

    setRaw (processor, "MOD2_OEQ_DST", 3.0f);
    state.setProperty ("MOD2_OEQ_INSTANCE_ID", juce::String::repeatedString ("f", 32), nullptr);
    state.setProperty ("MOD2_LANE", 1, nullptr);
    state.setProperty ("MOD2_PARAM_ID", "zuzorudiv_1_oeq_b1_gain", nullptr);
    state.setProperty ("MOD2_DISPLAY", "ORLUNE EQ / B1 / OEQ_B1_GAIN", nullptr);

    const int delayRoute = processor.addModulationRoute (3, 134, 2, {}, {});
    ASSERT_GE (delayRoute, 2);

    const auto taken = processor.createCanonicalFullSoundState();
    for (const auto& tree : {taken, state})
    {
        EXPECT_EQ (tree.getProperty ("MOD1_PARAM_ID").toString(), "zuzorudiv_1_oeq_b2_q");
        EXPECT_EQ (tree.getProperty ("MOD1_DISPLAY").toString(), "ORLUNE EQ / B2 / OEQ_B2_Q");
        EXPECT_TRUE (tree.hasProperty ("MOD2_PARAM_ID"));
        EXPECT_EQ (tree.getProperty ("MOD2_PARAM_ID").toString(), "");
        EXPECT_EQ (tree.getProperty ("MOD2_DISPLAY").toString(), "");
        const auto n = juce::String (delayRoute + 1);
        EXPECT_EQ (tree.getProperty ("MOD" + n + "_PARAM_ID").toString(), "zuzorudiv_2_delay_time");
        EXPECT_TRUE (tree.getProperty ("MOD" + n + "_DISPLAY").toString().startsWith ("Delay 3"));
    }

    // The same state restored rebuilds the owner; the description follows it.
    hostRestore (processor, processor.createCanonicalFullSoundBlob());
    EXPECT_EQ (state.getProperty ("MOD1_PARAM_ID").toString(), "zuzorudiv_1_oeq_b2_q");
    EXPECT_TRUE (processor.getOrluneEQModRouting().readRoute (0).eqBound);
    waitForStateLoadClear (processor);
}
