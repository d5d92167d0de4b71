#include "intent/compiler/ParamTreeLookup.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::intent;

// Root property X; A nested two levels down under the first child, and again at the top later;
// B as a child type; C with "Value" only; D with no value at all.
juce::ValueTree nestedState()
{
    juce::ValueTree state ("PARAMS_V2", {{"X", 7.0}});
    juce::ValueTree group ("GROUP");
    juce::ValueTree inner ("INNER");
    inner.appendChild (juce::ValueTree ("PARAM", {{"id", "A"}, {"value", 1.0}}), nullptr);
    group.appendChild (inner, nullptr);
    state.appendChild (group, nullptr);
    state.appendChild (juce::ValueTree ("PARAM", {{"id", "A"}, {"value", 2.0}}), nullptr);
    state.appendChild (juce::ValueTree ("B", {{"value", 3.0}}), nullptr);
    state.appendChild (juce::ValueTree ("PARAM", {{"ID", "C"}, {"Value", 4.0}}), nullptr);
    state.appendChild (juce::ValueTree ("PARAM", {{"id", "D"}}), nullptr);
    state.appendChild (juce::ValueTree ("PARAM", {{"id", "X"}, {"value", 9.0}}), nullptr);
    return state;
}

TEST (ParamTreeLookup, WalkAndIndexFindTheSameValues)
{
    auto state = nestedState();
    ParamTreeIndex index (state);
    const std::pair<const char*, std::optional<float>> expected[]{
        {"X", 7.0f}, {"A", 1.0f}, {"B", 3.0f}, {"C", 4.0f}, {"D", std::nullopt}, {"E", std::nullopt}, {"", std::nullopt}};
    for (const auto& [id, value] : expected)
    {
        EXPECT_EQ (readNativeParamValue (state, id), value) << id;
        EXPECT_EQ (index.read (id), value) << id;
    }
    EXPECT_EQ (findParamChild (state, "A").getParent().getType().toString(), "INNER") << "pre-order: nested first";
    EXPECT_EQ (index.findChild ("A"), findParamChild (state, "A"));
    EXPECT_FALSE (readNativeParamValue ({}, "X").has_value());

    // An appended child is found once reported; an earlier one keeps its name.
    auto e = makeParamChild ("E", 5.0);
    state.appendChild (e, nullptr);
    index.noteAppendedChild (e);
    auto lateA = makeParamChild ("A", 6.0);
    state.appendChild (lateA, nullptr);
    index.noteAppendedChild (lateA);
    EXPECT_EQ (index.read ("E"), 5.0f);
    EXPECT_EQ (index.read ("A"), 1.0f);
    EXPECT_EQ (readNativeParamValue (state, "A"), 1.0f);
}
} // namespace
