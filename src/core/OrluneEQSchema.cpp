/*
 * Holds the EQ's field table and the functions that turn it into parameter ids, value ranges and
 * saved state. A field name from the table plus a lane number gives a parameter id, and that id is
 * the key under which findParamNode and writeLaneValue reach a value in a state tree.
 * findMatchingModuleState goes the other way, from a lane to the saved node of the EQ there, and
 * gives up on ambiguity instead of picking a candidate.
 */
#include "core/OrluneEQSchema.h"

#include "core/ZuzorudivStateIds.h"

namespace Orlune::OrluneEQSchema
{
// Six bands of nine fields and two global ones make 56 rows. A band field sits at (band - 1) * 9
// plus its place in the band, so b3_gain is at 2 * 9 + 3 = 21, and mode and output are at 54 and
// 55. By default band 1 is a low shelf, bands 2 to 4 are peaks, band 5 is a high shelf, and band 6
// is a notch that starts switched off. In each band freq, q, gain, dyn_thresh and dyn_amt are
// modulation targets; output is continuous but not a target.
const std::array<FieldDescriptor, kNumFields> kFields{{
    {"b1_type", "OEQ_B1_TYPE", Choice, Stepped, 0.0f, 6.0f, 2.0f, 0, 0},
    {"b1_freq", "OEQ_B1_FREQ", Float, LogFrequency, 20.0f, 20000.0f, 80.0f, 1, 1},
    {"b1_q", "OEQ_B1_Q", Float, LogQ, 0.1f, 18.0f, 0.707f, 1, 1},
    {"b1_gain", "OEQ_B1_GAIN", Float, Linear, -24.0f, 24.0f, 0.0f, 1, 1},
    {"b1_on", "OEQ_B1_ON", Bool, Toggle, 0.0f, 1.0f, 1.0f, 0, 0},
    {"b1_slope", "OEQ_B1_SLOPE", Choice, Stepped, 0.0f, 3.0f, 1.0f, 0, 0},
    {"b1_dyn_on", "OEQ_B1_DYN_ON", Bool, Toggle, 0.0f, 1.0f, 0.0f, 0, 0},
    {"b1_dyn_thresh", "OEQ_B1_DYN_THRESH", Float, Linear, -60.0f, 0.0f, -12.0f, 1, 1},
    {"b1_dyn_amt", "OEQ_B1_DYN_AMT", Float, Linear, -1.0f, 1.0f, 0.0f, 1, 1},
    {"b2_type", "OEQ_B2_TYPE", Choice, Stepped, 0.0f, 6.0f, 4.0f, 0, 0},
    {"b2_freq", "OEQ_B2_FREQ", Float, LogFrequency, 20.0f, 20000.0f, 250.0f, 1, 1},
    {"b2_q", "OEQ_B2_Q", Float, LogQ, 0.1f, 18.0f, 1.0f, 1, 1},
    {"b2_gain", "OEQ_B2_GAIN", Float, Linear, -24.0f, 24.0f, 0.0f, 1, 1},
    {"b2_on", "OEQ_B2_ON", Bool, Toggle, 0.0f, 1.0f, 1.0f, 0, 0},
    {"b2_slope", "OEQ_B2_SLOPE", Choice, Stepped, 0.0f, 3.0f, 1.0f, 0, 0},
    {"b2_dyn_on", "OEQ_B2_DYN_ON", Bool, Toggle, 0.0f, 1.0f, 0.0f, 0, 0},
    {"b2_dyn_thresh", "OEQ_B2_DYN_THRESH", Float, Linear, -60.0f, 0.0f, -12.0f, 1, 1},
    {"b2_dyn_amt", "OEQ_B2_DYN_AMT", Float, Linear, -1.0f, 1.0f, 0.0f, 1, 1},
    {"b3_type", "OEQ_B3_TYPE", Choice, Stepped, 0.0f, 6.0f, 4.0f, 0, 0},
    {"b3_freq", "OEQ_B3_FREQ", Float, LogFrequency, 20.0f, 20000.0f, 1000.0f, 1, 1},
    {"b3_q", "OEQ_B3_Q", Float, LogQ, 0.1f, 18.0f, 1.0f, 1, 1},
    {"b3_gain", "OEQ_B3_GAIN", Float, Linear, -24.0f, 24.0f, 0.0f, 1, 1},
    {"b3_on", "OEQ_B3_ON", Bool, Toggle, 0.0f, 1.0f, 1.0f, 0, 0},
    {"b3_slope", "OEQ_B3_SLOPE", Choice, Stepped, 0.0f, 3.0f, 1.0f, 0, 0},
    {"b3_dyn_on", "OEQ_B3_DYN_ON", Bool, Toggle, 0.0f, 1.0f, 0.0f, 0, 0},
    {"b3_dyn_thresh", "OEQ_B3_DYN_THRESH", Float, Linear, -60.0f, 0.0f, -12.0f, 1, 1},
    {"b3_dyn_amt", "OEQ_B3_DYN_AMT", Float, Linear, -1.0f, 1.0f, 0.0f, 1, 1},
    {"b4_type", "OEQ_B4_TYPE", Choice, Stepped, 0.0f, 6.0f, 4.0f, 0, 0},
    {"b4_freq", "OEQ_B4_FREQ", Float, LogFrequency, 20.0f, 20000.0f, 4000.0f, 1, 1},
    {"b4_q", "OEQ_B4_Q", Float, LogQ, 0.1f, 18.0f, 1.0f, 1, 1},
    {"b4_gain", "OEQ_B4_GAIN", Float, Linear, -24.0f, 24.0f, 0.0f, 1, 1},
    {"b4_on", "OEQ_B4_ON", Bool, Toggle, 0.0f, 1.0f, 1.0f, 0, 0},
    {"b4_slope", "OEQ_B4_SLOPE", Choice, Stepped, 0.0f, 3.0f, 1.0f, 0, 0},
    {"b4_dyn_on", "OEQ_B4_DYN_ON", Bool, Toggle, 0.0f, 1.0f, 0.0f, 0, 0},
    {"b4_dyn_thresh", "OEQ_B4_DYN_THRESH", Float, Linear, -60.0f, 0.0f, -12.0f, 1, 1},
    {"b4_dyn_amt", "OEQ_B4_DYN_AMT", Float, Linear, -1.0f, 1.0f, 0.0f, 1, 1},
    {"b5_type", "OEQ_B5_TYPE", Choice, Stepped, 0.0f, 6.0f, 3.0f, 0, 0},
    {"b5_freq", "OEQ_B5_FREQ", Float, LogFrequency, 20.0f, 20000.0f, 8000.0f, 1, 1},
    {"b5_q", "OEQ_B5_Q", Float, LogQ, 0.1f, 18.0f, 0.707f, 1, 1},
    {"b5_gain", "OEQ_B5_GAIN", Float, Linear, -24.0f, 24.0f, 0.0f, 1, 1},
    {"b5_on", "OEQ_B5_ON", Bool, Toggle, 0.0f, 1.0f, 1.0f, 0, 0},
    {"b5_slope", "OEQ_B5_SLOPE", Choice, Stepped, 0.0f, 3.0f, 1.0f, 0, 0},
    {"b5_dyn_on", "OEQ_B5_DYN_ON", Bool, Toggle, 0.0f, 1.0f, 0.0f, 0, 0},
    {"b5_dyn_thresh", "OEQ_B5_DYN_THRESH", Float, Linear, -60.0f, 0.0f, -12.0f, 1, 1},
    {"b5_dyn_amt", "OEQ_B5_DYN_AMT", Float, Linear, -1.0f, 1.0f, 0.0f, 1, 1},
    {"b6_type", "OEQ_B6_TYPE", Choice, Stepped, 0.0f, 6.0f, 5.0f, 0, 0},
    {"b6_freq", "OEQ_B6_FREQ", Float, LogFrequency, 20.0f, 20000.0f, 50.0f, 1, 1},
    {"b6_q", "OEQ_B6_Q", Float, LogQ, 0.1f, 18.0f, 4.0f, 1, 1},
    {"b6_gain", "OEQ_B6_GAIN", Float, Linear, -24.0f, 24.0f, 0.0f, 1, 1},
    {"b6_on", "OEQ_B6_ON", Bool, Toggle, 0.0f, 1.0f, 0.0f, 0, 0},
    {"b6_slope", "OEQ_B6_SLOPE", Choice, Stepped, 0.0f, 3.0f, 1.0f, 0, 0},
    {"b6_dyn_on", "OEQ_B6_DYN_ON", Bool, Toggle, 0.0f, 1.0f, 0.0f, 0, 0},
    {"b6_dyn_thresh", "OEQ_B6_DYN_THRESH", Float, Linear, -60.0f, 0.0f, -12.0f, 1, 1},
    {"b6_dyn_amt", "OEQ_B6_DYN_AMT", Float, Linear, -1.0f, 1.0f, 0.0f, 1, 1},
    {"mode", "OEQ_MODE", Choice, Stepped, 0.0f, 2.0f, 0.0f, 0, 0},
    {"output", "OEQ_OUTPUT", Float, Linear, -24.0f, 24.0f, 0.0f, 0, 1},
}};

namespace
{
using orlune::state::zuzorudivChainType;
using orlune::state::zuzorudivModuleStatesType;
using namespace orlune::state::rack;

constexpr const char* kTypeName = "OrluneEQ";

// The type is compared without regard to case, and a node without a lane reads as -1, so it
// matches none of the lanes 0..7.
bool isOrluneEQOnLane (const juce::ValueTree& node, int lane)
{
    return node.getProperty (typeProperty).toString().equalsIgnoreCase (kTypeName) &&
           static_cast<int> (node.getProperty (laneProperty, -1)) == lane;
}

// The instance ID, or "" when the property is absent or empty.
juce::String instanceIdOf (const juce::ValueTree& node)
{
    const auto& value = node.getProperty (instanceIdProperty);
    return isValidInstanceId (value) ? value.toString() : juce::String();
}
} // namespace

// Lane 3 and b2_freq give zuzorudiv_3_oeq_b2_freq. The _oeq_ in the middle is also what
// isOrluneEQDescription looks for in a route's parameter id, so the two must change together.
juce::String makeLaneParamId (int lane, const juce::String& field)
{
    if (lane < 0 || lane > 7 || field.isEmpty())
        return {};
    return "zuzorudiv_" + juce::String (lane) + "_oeq_" + field;
}

juce::NormalisableRange<float> makeRange (const FieldDescriptor& descriptor)
{
    // The interval of 0 means no snapping and the skew of 1 means a straight line. Choice and
    // switch fields would get this range too, without steps.
    if (descriptor.scale != LogFrequency && descriptor.scale != LogQ)
        return {descriptor.minValue, descriptor.maxValue, 0.0f, 1.0f, false};

    // Each equal step of x multiplies the value by the same factor. For 20..20000 the ratio is
    // 1000, so x = 0.5 gives 20 * sqrt(1000), about 632. The start must be above zero, which holds
    // for the table's 20 and 0.1.
    auto fromNormalised = [] (float start, float end, float x)
    { return start * std::pow (end / start, juce::jlimit (0.0f, 1.0f, x)); };

    // The inverse of the mapping above: 200 in 20..20000 gives ln 10 / ln 1000, one third.
    // Limiting the value first keeps the logarithm defined for zero or negative input and the
    // result within 0..1.
    auto toNormalised = [] (float start, float end, float value)
    { return std::log (juce::jlimit (start, end, value) / start) / std::log (end / start); };

    return {descriptor.minValue, descriptor.maxValue, fromNormalised, toNormalised};
}

// An absent property reads as void and fails here. A number passes, because the test is on its
// text.
bool isValidInstanceId (const juce::var& value)
{
    return !value.isVoid() && !value.isUndefined() && value.toString().isNotEmpty();
}

// Works in two passes: the chain tells which instance owns the lane, then the module states are
// searched for that id on the same lane. Unlike resolveUniqueOwner it starts from the lane instead
// of the id, so nodes on other lanes have no influence on the result.
juce::ValueTree findMatchingModuleState (juce::ValueTree state, int lane)
{
    const auto chain = state.getChildWithName (zuzorudivChainType);
    const auto moduleStates = state.getChildWithName (zuzorudivModuleStatesType);
    if (!chain.isValid() || !moduleStates.isValid())
        return {};

    juce::String instanceId;
    int slotCount = 0;
    for (const auto& slot : chain)
    {
        if (!slot.hasType (slotType) || !isOrluneEQOnLane (slot, lane))
            continue;

        const auto id = instanceIdOf (slot);
        // An EQ slot on the lane without an id ends the whole search, even if another slot there
        // has one, since the lane's owner can't then be told for certain.
        if (id.isEmpty())
            return {};

        ++slotCount;
        instanceId = id;
    }

    // Two EQ slots on one lane fail even when they carry the same id.
    if (slotCount != 1)
        return {};

    juce::ValueTree match;
    int matchCount = 0;
    for (const auto& moduleState : moduleStates)
    {
        if (!moduleState.hasType (moduleStateType) || !isOrluneEQOnLane (moduleState, lane))
            continue;

        const auto id = instanceIdOf (moduleState);
        // Module states are treated more leniently than slots: one without an id, or left with
        // another id, is skipped and does not spoil the match.
        if (id.isEmpty() || id != instanceId)
            continue;

        ++matchCount;
        match = moduleState;
    }

    // Two states with the right id and lane are ambiguous, so neither is returned.
    return matchCount == 1 ? match : juce::ValueTree();
}
juce::ValueTree findParamNode (juce::ValueTree tree, const juce::String& paramId)
{
    // Static, so the identifiers are built on the first call and not looked up again on each
    // search.
    static const juce::Identifier paramType ("PARAM");
    static const juce::Identifier idProperty ("id");
    for (const auto& child : tree)
        if (child.hasType (paramType) && child.getProperty (idProperty).toString() == paramId)
            return child;
    return {};
}

// The id must not be empty, as a juce::Identifier cannot be made from empty text; makeLaneParamId
// returns empty text for a bad lane, so check its result first.
void writeLaneValue (juce::ValueTree tree, const juce::String& paramId, float value)
{
    const juce::Identifier property (paramId);
    // The root property is refreshed where it exists, so the two places agree, but it is not
    // created.
    if (tree.hasProperty (property))
        tree.setProperty (property, (double)value, nullptr);

    auto node = findParamNode (tree, paramId);
    if (!node.isValid())
    {
        node = juce::ValueTree ("PARAM");
        node.setProperty ("id", paramId, nullptr);
        // A new entry is attached before its value is set, so the tree's listeners see the child
        // added first and the value change after it.
        tree.appendChild (node, nullptr);
    }
    node.setProperty ("value", (double)value, nullptr);
}
} // namespace Orlune::OrluneEQSchema
