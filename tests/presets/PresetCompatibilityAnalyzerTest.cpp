/*
 * Builds sound states and compares the capability ids that analyze derives from them. The ids come
 * back in three lists, for runtime, authoring and presentation, and again in one combined list.
 * Wavetable names are not in the state, so the caller supplies them through the Resolver
 * callbacks. The first test uses many features at once, and the second uses a bare root, an empty
 * resolver and an invalid tree.
 */
#include <gtest/gtest.h>

#include "intent/compiler/CompilerFixtures.h"
#include "presets/PresetCompatibilityAnalyzer.h"

#include <algorithm>

using orlune::PresetCompatibilityAnalyzer;
using orlune::test::makeSeedState;

namespace
{
using Ids = std::vector<juce::String>;

// The literal is turned into a juce::String so that std::find compares text and not pointers.
bool holds (const Ids& list, const char* id)
{
    return std::find (list.begin(), list.end(), juce::String (id)) != list.end();
}
} // namespace

TEST (PresetCompatibilityAnalyzer, ListsTheFeaturesASoundUsesByArea)
{
    // Some entries are here to give no id. DIST_ALGO is set but DIST_MIX is 0, so no distortion
    // shows up in the runtime list below. A filter type of 0 does count, as both filters give an
    // id.
    auto state = makeSeedState ({{"OSC1_ENGINE_TYPE", 1},   {"OSC1_WT_TABLE", 5},       {"OSC1_WARP_MODE", 7},
                                 {"OSC1_UNISON_VOICES", 4}, {"OSC2_ENGINE_TYPE", 2},    {"OSC2_GRAINFIELD_ENABLE", 1},
                                 {"OSC2_WARP_MODE", 0},     {"FILTER1_TYPE", 0},        {"FILTER2_TYPE", 7},
                                 {"MOD9_SRC", 16},          {"MOD9_DST", 8},            {"MOD9_DEPTH", -0.3},
                                 {"MOD10_SRC", 1},          {"MOD10_DST", 0},           {"MOD10_DEPTH", 0.5},
                                 {"ARP_ON", 1},             {"REVERB_MIX", 0.3},        {"REVERB_ALGORITHM", 1},
                                 {"DIST_MIX", 0},           {"DIST_ALGO", 2},           {"VISUALIZATION_MODE", 3}});
    // The recipe is a property of the root and not a PARAM child. It leads to the one authoring
    // id.
    state.setProperty ("OSC1_FORGE_JSON", "{\"corners\": []}", nullptr);
    juce::ValueTree chain ("ZuzorudivChain");
    chain.appendChild (juce::ValueTree ("Slot", {{"type", "Delay"}, {"id", "a"}, {"bypass", false}}), nullptr);
    // The bypassed slot must add nothing, so the runtime list has orlune.fx.delay but no chorus.
    chain.appendChild (juce::ValueTree ("Slot", {{"type", "Chorus"}, {"id", "b"}, {"bypass", true}}), nullptr);
    state.appendChild (chain, nullptr);

    PresetCompatibilityAnalyzer::Resolver resolver;
    // The odd spacing and the exclamation mark test how a name becomes an id: "Phi  Supersaw!"
    // ends up as orlune.wt.phi_supersaw, in lower case, with one underscore for two spaces and no
    // punctuation.
    resolver.wavetableSetName = [] (int slot) { return slot == 5 ? juce::String ("Phi  Supersaw!") : juce::String(); };
    resolver.isGeneratedWavetable = [] (int) { return false; };
    const auto analysis = PresetCompatibilityAnalyzer::analyze (state, resolver);

    // The lists are compared as whole vectors, so order counts. Keep these ids sorted when adding
    // one.
    const Ids runtime{"orlune.arp.sequencer",   "orlune.engine.granular", "orlune.engine.sample",
                      "orlune.engine.wavetable", "orlune.filter.comb",    "orlune.filter.lp24_ladder",
                      "orlune.fx.delay",         "orlune.matrix.routes",  "orlune.mod.macros",
                      "orlune.reverb.event_horizon", "orlune.unison.stack", "orlune.warp.soft_sync",
                      "orlune.wt.phi_supersaw"};
    EXPECT_EQ (analysis.requiredRuntimeCapabilities, runtime);
    EXPECT_EQ (analysis.requiredAuthoringCapabilities, Ids{"orlune.forge.recipe"});
    EXPECT_EQ (analysis.requiredPresentationCapabilities, Ids{"orlune.viz.orrery"});

    // The combined list holds the 13 runtime ids plus the authoring and the presentation id, 15 in
    // all. The exact size also rules out duplicates.
    EXPECT_EQ (analysis.requiredCapabilities.size(), runtime.size() + 2);
    for (const auto& id : runtime)
        EXPECT_TRUE (holds (analysis.requiredCapabilities, id.toRawUTF8())) << id;
    EXPECT_TRUE (std::is_sorted (analysis.requiredCapabilities.begin(), analysis.requiredCapabilities.end()));
}

TEST (PresetCompatibilityAnalyzer, ReadsRootPropertiesAndToleratesMissingCallbacks)
{
    // This root has no PARAM children, so each value can only be found as a property of the root.
    juce::ValueTree defaults ("PARAMS_V2");
    defaults.setProperty ("OSC1_ENGINE_TYPE", 1, nullptr);
    defaults.setProperty ("OSC1_WT_TABLE", 2, nullptr);
    defaults.setProperty ("OVERSAMPLING", 2, nullptr);
    // A filter type outside the known range must give no id at all.
    defaults.setProperty ("FILTER1_TYPE", 99, nullptr);

    // The empty resolver cannot name table 2, so the wavetable engine is listed without any
    // orlune.wt id.
    const auto analysis = PresetCompatibilityAnalyzer::analyze (defaults, {});
    EXPECT_EQ (analysis.requiredRuntimeCapabilities, (Ids{"orlune.engine.wavetable", "orlune.sys.oversampling"}));

    // The first {} is an invalid ValueTree, which must give empty lists.
    const auto empty = PresetCompatibilityAnalyzer::analyze ({}, {});
    EXPECT_TRUE (empty.requiredCapabilities.empty());
    EXPECT_TRUE (empty.requiredRuntimeCapabilities.empty());
}
