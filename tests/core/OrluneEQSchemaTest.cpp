/*
 * Checks the EQ's parameter table and the lookup of its saved state in a sound's state tree. The
 * first tests cover parameter IDs, instance IDs, the flags of each field and the mapping between
 * real and normalised values. The later ones build small trees with rack slots under one child and
 * saved module states under another, and expect a match only when lane and instance ID point to
 * exactly one of each. The helpers build new nodes on every call, so cases share no tree.
 */
#include <gtest/gtest.h>

#include "core/OrluneEQSchema.h"

using namespace Orlune::OrluneEQSchema;

namespace
{
// Returns the table's own entry, not a copy. A name that is not in the table throws, so a mistyped
// case fails its test instead of checking another field.
const FieldDescriptor& field (const char* name)
{
    for (const auto& f : kFields)
        if (juce::String (f.field) == name)
            return f;
    throw std::runtime_error (std::string ("no field ") + name);
}
} // namespace

TEST (OrluneEQSchema, LaneParamIds)
{
    // The ID is built from the lane number and the field name. Lanes run from 0 to 7: 7 still
    // gives an ID, while 8, -1 and an empty field name give an empty text.
    EXPECT_EQ (makeLaneParamId (0, "b1_freq"), "zuzorudiv_0_oeq_b1_freq");
    EXPECT_EQ (makeLaneParamId (7, "output"), "zuzorudiv_7_oeq_output");
    EXPECT_EQ (makeLaneParamId (3, "b9_nothing"), "zuzorudiv_3_oeq_b9_nothing"); // not checked against the table
    EXPECT_EQ (makeLaneParamId (8, "b1_freq"), "");
    EXPECT_EQ (makeLaneParamId (-1, "b1_freq"), "");
    EXPECT_EQ (makeLaneParamId (0, ""), "");
}

TEST (OrluneEQSchema, InstanceIdsAreNonEmptyTexts)
{
    EXPECT_TRUE (isValidInstanceId (juce::var ("0123abcd")));
    EXPECT_TRUE (isValidInstanceId (juce::var (7))) << "read as its text";
    EXPECT_FALSE (isValidInstanceId (juce::var()));
    // JUCE turns an undefined var into the non-empty text "undefined", so a check for empty text
    // alone would accept it.
    EXPECT_FALSE (isValidInstanceId (juce::var::undefined()));
    EXPECT_FALSE (isValidInstanceId (juce::var ("")));
}

TEST (OrluneEQSchema, FieldTableFlags)
{
    // The loop below would also pass on a table with rows missing, so the count is fixed here;
    // adding or removing a field means changing it.
    ASSERT_EQ (kFields.size(), 56u);
    for (const auto& f : kFields)
    {
        const juce::String name (f.field);
        // For example, "b1_freq" must have the global name "OEQ_B1_FREQ".
        EXPECT_EQ (juce::String (f.globalName), "OEQ_" + name.toUpperCase());
        // Whether a field can be modulated is worked out from its ending alone, so a new field
        // with one of these endings needs a modulation target, and any other must have none.
        const auto modulatable = name.endsWith ("_freq") || name.endsWith ("_q") || name.endsWith ("_gain") ||
                                 name.endsWith ("_dyn_thresh") || name.endsWith ("_dyn_amt");
        EXPECT_EQ (f.modTarget != 0, modulatable) << f.field;
        EXPECT_EQ (f.continuous != 0, f.kind == Float) << f.field;
    }
}

TEST (OrluneEQSchema, RangesMapFrequencyAndQLogarithmically)
{
    struct Case
    {
        const char* field;
        float value, normalised, tolerance;
    };
    // Frequency and Q follow ln(value / lowest) / ln(highest / lowest). For 1000 Hz between 20 and
    // 20000 that is ln(50) / ln(1000) = 0.5663, and the middle lies at the geometric mean, sqrt(20
    // * 20000) = 632.4555. The Q values fit a range of 0.1 to 18: a Q of 1 gives ln(10) / ln(180)
    // = 0.4434. Gain and output have 0 at their centre.
    const Case cases[] = {
        {"b1_freq", 632.4555f, 0.5f, 1e-5f},    {"b3_freq", 1000.0f, 0.56632334f, 1e-6f},
        {"b1_freq", 80.0f, 0.20068666f, 1e-6f}, {"b2_freq", 20.0f, 0.0f, 0.0f},
        {"b2_freq", 20000.0f, 1.0f, 1e-6f},     {"b1_q", 1.3416408f, 0.5f, 1e-6f},
        {"b1_q", 0.707f, 0.37663716f, 1e-6f},   {"b2_q", 1.0f, 0.4434054f, 1e-6f},
        {"b1_gain", 0.0f, 0.5f, 0.0f},          {"output", 0.0f, 0.5f, 0.0f},
        {"b4_dyn_thresh", -12.0f, 0.8f, 1e-6f}, {"b4_dyn_amt", 0.5f, 0.75f, 1e-6f},
    };
    for (const auto& c : cases)
    {
        const auto range = makeRange (field (c.field));
        EXPECT_NEAR (range.convertTo0to1 (c.value), c.normalised, c.tolerance) << c.field << " " << c.value;
        // The tolerance grows with the top of the range, because a small error in the normalised
        // value becomes a large one in Hz: 2 Hz for frequencies up to 20000.
        EXPECT_NEAR (range.convertFrom0to1 (c.normalised), c.value, 1e-4f * std::abs (range.end)) << c.field;
        // An interval of 0 means that values are not snapped to steps.
        EXPECT_EQ (range.interval, 0.0f);
    }

    // Outside the range: clamped in both directions.
    const auto frequency = makeRange (field ("b5_freq"));
    // Without clamping the logarithm would give about -0.1 for 10 Hz and 1.06 for 30000 Hz, both
    // outside 0 to 1.
    EXPECT_EQ (frequency.convertTo0to1 (10.0f), 0.0f);
    EXPECT_EQ (frequency.convertTo0to1 (30000.0f), 1.0f);
    EXPECT_FLOAT_EQ (frequency.convertFrom0to1 (-0.5f), 20.0f);
    EXPECT_FLOAT_EQ (frequency.convertFrom0to1 (1.5f), 20000.0f);
}

namespace
{
// No undo manager is passed, so the changes are not recorded. A ValueTree is a handle to a shared
// node, so returning it does not copy the properties.
juce::ValueTree node (const char* type, std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    juce::ValueTree tree (type);
    for (const auto& [name, value] : properties)
        tree.setProperty (name, value, nullptr);
    return tree;
}

// A sound state holding the given rack slots and saved module states.
juce::ValueTree stateWith (std::initializer_list<juce::ValueTree> slots,
                           std::initializer_list<juce::ValueTree> moduleStates)
{
    juce::ValueTree state ("PARAMS_V2");
    juce::ValueTree chain ("ZuzorudivChain");
    juce::ValueTree saved ("ZuzorudivModuleStates");
    // The loop copies handles, not nodes. A node can have only one parent, so the nodes passed in
    // must not already belong to another tree.
    for (auto s : slots)
        chain.appendChild (s, nullptr);
    for (auto m : moduleStates)
        saved.appendChild (m, nullptr);
    state.appendChild (chain, nullptr);
    state.appendChild (saved, nullptr);
    return state;
}

// The type can be overridden to try another spelling; the lane and the instance ID are what tie a
// slot to its saved state.
juce::ValueTree eqSlot (int lane, const char* instance, const char* type = "OrluneEQ")
{
    return node ("Slot", {{"type", type}, {"namespaceLane", lane}, {"oeqInstanceId", instance}});
}

juce::ValueTree eqState (int lane, const char* instance)
{
    return node ("ModuleState", {{"type", "OrluneEQ"}, {"namespaceLane", lane}, {"oeqInstanceId", instance}});
}

// A state that would match on lane 2, but for one of its two children.
juce::ValueTree without (const char* childType)
{
    auto state = stateWith ({eqSlot (2, "A")}, {eqState (2, "A")});
    state.removeChild (state.getChildWithName (childType), nullptr);
    return state;
}
} // namespace

TEST (OrluneEQSchema, FindsTheOneSavedStateOfTheLanesEq)
{
    // Each side holds a decoy on the same lane: a Delay slot, and a saved state without an
    // instance ID. Neither may count as a second candidate. The slot's lower-case type shows that
    // types match regardless of case, unlike instance IDs.
    auto state = stateWith ({node ("Slot", {{"type", "Delay"}, {"namespaceLane", 2}}), eqSlot (2, "A", "orluneeq")},
                            {node ("ModuleState", {{"type", "OrluneEQ"}, {"namespaceLane", 2}}), // no instance ID
                             eqState (2, "A")});

    auto found = findMatchingModuleState (state, 2);
    ASSERT_TRUE (found.isValid());
    EXPECT_EQ (found.getProperty ("oeqInstanceId").toString(), "A");

    // The node itself, not a copy: writing to it writes into the state.
    found.setProperty ("marker", 1, nullptr);
    // The match is child 1, since the saved state without an ID comes first.
    EXPECT_TRUE (state.getChildWithName ("ZuzorudivModuleStates").getChild (1).hasProperty ("marker"));

    // Lane 3 has no slot, and the result is an invalid tree rather than a failure.
    EXPECT_FALSE (findMatchingModuleState (state, 3).isValid());
}

TEST (OrluneEQSchema, AmbiguousOrMissingInstancesFindNothing)
{
    struct Case
    {
        const char* what;
        juce::ValueTree state;
    };
    // Each row differs from a matching pair in one respect. Where two candidates exist the lookup
    // gives nothing instead of taking the first, even if both saved states carry the same ID. Two
    // empty IDs are equal as text but still do not match, because an empty ID is not a valid one.
    const Case cases[] = {
        {"instance IDs compare exactly", stateWith ({eqSlot (2, "A")}, {eqState (2, "a")})},
        {"saved state on another lane", stateWith ({eqSlot (2, "A")}, {eqState (3, "A")})},
        {"two EQ slots on the lane", stateWith ({eqSlot (2, "A"), eqSlot (2, "B")}, {eqState (2, "A")})},
        {"slot with an empty instance ID", stateWith ({eqSlot (2, "")}, {eqState (2, "")})},
        {"slot without an instance ID",
         stateWith ({node ("Slot", {{"type", "OrluneEQ"}, {"namespaceLane", 2}})}, {eqState (2, "A")})},
        {"slot without a lane",
         stateWith ({node ("Slot", {{"type", "OrluneEQ"}, {"oeqInstanceId", "A"}})}, {eqState (2, "A")})},
        {"two saved states", stateWith ({eqSlot (2, "A")}, {eqState (2, "A"), eqState (2, "A")})},
        {"no saved state", stateWith ({eqSlot (2, "A")}, {})},
        {"no rack chain", without ("ZuzorudivChain")},
        {"no saved module states", without ("ZuzorudivModuleStates")},
    };

    for (const auto& c : cases)
        EXPECT_FALSE (findMatchingModuleState (c.state, 2).isValid()) << c.what;

    // Children of other types never count as slots.
    auto stray = stateWith (
        {eqSlot (2, "A"), node ("Card", {{"type", "OrluneEQ"}, {"namespaceLane", 2}, {"oeqInstanceId", "B"}})},
        {eqState (2, "A")});
    // If the "Card" node counted, lane 2 would hold two EQs, A and B, and the lookup would find
    // nothing.
    EXPECT_TRUE (findMatchingModuleState (stray, 2).isValid());
}
