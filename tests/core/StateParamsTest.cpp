/*
 * Builds one tree of ordinary and awkward nodes and checks the id-to-value map that
 * collectStateParams fills from it, first into an empty map, then into one that already has
 * entries. The node helper nests like the tree it makes. The second pass reuses the tree and the
 * expected map of the first, so a change to either affects both.
 */
#include "core/StateParams.h"

#include <gtest/gtest.h>

namespace
{
juce::ValueTree node (const juce::Identifier& type, std::initializer_list<std::pair<const char*, juce::var>> properties,
                      std::initializer_list<juce::ValueTree> children = {})
{
    juce::ValueTree tree (type);
    // Identifiers are case-sensitive, so "id" and "ID" on one node stay two separate properties.
    for (const auto& [name, value] : properties)
        tree.setProperty (name, value, nullptr);
    for (const auto& child : children)
        tree.appendChild (child, nullptr);
    return tree;
}

TEST (StateParams, CollectsIdsAndValuesDepthFirstWithTheLaterNodeWinning)
{
    const auto state = node ("STATE", {{"id", "ROOT"}, {"value", 99.0}},
                             {
                                 node ("PARAM", {{"id", "osc1_level"}, {"value", 0.5}}),
                                 node ("PARAM", {{"ID", "OSC2_LEVEL"}, {"Value", 0.25}}),
                                 node ("PARAM", {{"id", ""}, {"ID", "EMPTY_LOWER_ID"}, {"value", 3}}),
                                 node ("PARAM", {{"id", "BOTH"}, {"value", 1.0}, {"Value", 2.0}}),
                                 node ("PARAM", {{"id", "NO_VALUE"}}),
                                 node ("PARAM", {{"value", 7.0}}),
                                 node ("PARAM", {{"id", "TEXT"}, {"value", "0.75 dB"}}),
                                 node ("PARAM", {{"id", "WORD"}, {"value", "loud"}}),
                                 node ("PARAM", {{"id", "FLAG"}, {"value", true}}),
                                 // Depth first: the nested DUP is visited before the later sibling.
                                 node ("GROUP", {},
                                       {node ("GROUP", {}, {node ("PARAM", {{"id", "DUP"}, {"value", 1.0}})})}),
                                 node ("PARAM", {{"id", "DUP"}, {"value", 2.0}},
                                       {node ("PARAM", {{"id", "DEEP"}, {"value", -4.5}})}),
                             });

    orlune::StateParamMap map;
    orlune::collectStateParams (state, map);

    // The root leaves no entry although it has an id and a value, nor do NO_VALUE and the node
    // without an id. An empty "id" gives way to "ID", and for BOTH the lower-case "value" wins.
    // Text counts by its leading number, so "0.75 dB" gives 0.75 and "loud" gives 0.
    const orlune::StateParamMap expected = {
        {"BOTH", 1.0},  {"DEEP", -4.5},       {"DUP", 2.0},  {"EMPTY_LOWER_ID", 3.0}, {"FLAG", 1.0},
        {"OSC2_LEVEL", 0.25}, {"TEXT", 0.75}, {"WORD", 0.0}, {"osc1_level", 0.5},
    };
    EXPECT_EQ (map, expected);
    // Code-point order: every upper-case id before a lower-case one.
    EXPECT_EQ (std::prev (map.end())->first, "osc1_level");

    // Entries already in the map are kept unless a node overwrites them; an empty tree adds nothing.
    orlune::StateParamMap kept = {{"KEEP", 8.0}, {"DUP", -1.0}};
    orlune::collectStateParams (state, kept);
    EXPECT_EQ (kept.at ("KEEP"), 8.0);
    EXPECT_EQ (kept.at ("DUP"), 2.0);
    orlune::collectStateParams (juce::ValueTree(), kept);
    // KEEP is the one extra key: DUP was there before but is also in the expected map, so 9 + 1 =
    // 10.
    EXPECT_EQ (kept.size(), expected.size() + 1);
}
} // namespace
