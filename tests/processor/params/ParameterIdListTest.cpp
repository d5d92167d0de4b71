/*
 * Pins down the list returned by getAllParameterIDs: its contents, its order and its effect on
 * notifications. The contents are compared in both directions with the ids of a live processor's
 * layout, where unlistedIds() names the permitted difference. The order is sampled at fixed
 * indices. For the effect, RecordingProcessor notes which changes arrive at parameterChanged while
 * listed and unlisted parameters are moved. A parameter added to the layout therefore needs an
 * entry either in the list or in unlistedIds(), and the expected counts have to follow.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

#include <set>

namespace
{
// Collects the ids into a sorted set, the order set_difference relies on later. The cast is to a
// reference, so a parameter that is not a RangedAudioParameter throws std::bad_cast instead of
// being passed over.
std::set<juce::String> layoutIds (MirewhelpAudioProcessor& processor)
{
    std::set<juce::String> ids;
    for (auto* p : processor.getParameters())
        ids.insert (dynamic_cast<juce::RangedAudioParameter&> (*p).paramID);
    return ids;
}

// The layout's parameters the processor does not listen to.
std::set<juce::String> unlistedIds()
{
    // The groups add up to the 153 the test expects: 21 single names here, 2 x 10 per oscillator,
    // 16 x 5 for the arpeggiator steps and 8 x 4 for the delay taps.
    std::set<juce::String> ids{
        "OSC1_MUTATE_MODE",   "OSC2_MUTATE_MODE", "VOICES",       "MASTER_LEVEL",    "ADVANCED_VISUALIZATION",
        "VISUALIZATION_MODE", "DELAY_RHYTHM",     "DELAY_SPREAD", "DELAY_CHARACTER", "DELTA_WAVE",
        "DELTA_RATIO",        "DELTA_FEEDBACK",   "DELTA_LEVEL",  "DELTA_AMOUNT",    "FM_ALGO",
        "FM_DEPTH_A_B",       "FM_DEPTH_D_A",     "FM_DEPTH_D_B", "FM_DEPTH_B_A",    "SYNC_MODE",
        "SYNC_AMOUNT"};
    for (const auto* osc : {"OSC1_", "OSC2_"})
    {
        for (const auto* f :
             {"MUTATE_SMF_DENSITY", "MUTATE_SMF_DECAY", "MUTATE_SMF_GAIN", "DNAFLUX_ENABLE", "DNAFLUX_MODE",
              "DNAFLUX_AMOUNT", "DNAFLUX_SOURCE_FORGE", "DNAFLUX_SMF_DENSITY", "DNAFLUX_SMF_DECAY", "DNAFLUX_SMF_GAIN"})
            ids.insert (juce::String (osc) + f);
    }
    // Steps are numbered from 0 to 15 in these ids, unlike the delay taps below, which run from 1
    // to 8.
    for (int s = 0; s < 16; ++s)
        for (const auto* f : {"arpStepProb_", "arpStepRatchet_", "arpStepPitch_", "arpStepHTiming_", "arpStepHVel_"})
            ids.insert (f + juce::String (s));
    for (int t = 1; t <= 8; ++t)
        for (const auto* f : {"DELAY_TAP_TIME_", "DELAY_TAP_LEVEL_", "DELAY_TAP_PAN_", "DELAY_TAP_FB_"})
            ids.insert (f + juce::String (t));
    return ids;
}

// Records which parameter changes reach the processor's parameterChanged.
struct RecordingProcessor : MirewhelpAudioProcessor
{
    void parameterChanged (const juce::String& id, float value) override
    {
        // The base class runs first, so the processor reacts as usual. If its reaction changes
        // another listed parameter on the spot, that id is recorded ahead of this one.
        MirewhelpAudioProcessor::parameterChanged (id, value);
        changed.push_back (id);
    }

    std::vector<juce::String> changed;
};
} // namespace

TEST (ParameterIdList, ListsEveryLayoutParameterButTheUnlistedOnes)
{
    const auto list = MirewhelpAudioProcessor::getAllParameterIDs();
    ASSERT_EQ (list.size(), 1986u);
    EXPECT_EQ (list, MirewhelpAudioProcessor::getAllParameterIDs()); // removal walks the same list

    const std::set<juce::String> unique (list.begin(), list.end());
    // A set drops duplicates, so equal sizes mean that no id occurs twice in the list.
    EXPECT_EQ (unique.size(), list.size());
    EXPECT_EQ (unique.count (juce::String()), 0u);

    MirewhelpAudioProcessor processor;
    const auto layout = layoutIds (processor);
    std::set<juce::String> notListed, notInLayout;
    // The difference is taken both ways: layout ids absent from the list must be exactly the
    // unlisted ones, and the list may not name anything the layout lacks. With 1986 listed and 153
    // unlisted, the layout has 2139 parameters.
    std::set_difference (layout.begin(), layout.end(), unique.begin(), unique.end(),
                         std::inserter (notListed, notListed.end()));
    std::set_difference (unique.begin(), unique.end(), layout.begin(), layout.end(),
                         std::inserter (notInLayout, notInLayout.end()));
    EXPECT_TRUE (notInLayout.empty());
    EXPECT_EQ (notListed.size(), 153u);
    EXPECT_EQ (notListed, unlistedIds());
}

// Samples the edges of the groups, so an id inserted or removed in the middle shifts every later
// row and fails there. The EQ block shows the arithmetic: lane 0 runs from 1506 to 1561, which is
// 56 ids, and eight such lanes end at 1506 + 448 - 1 = 1953, right before MOD1_OEQ_DST.
TEST (ParameterIdList, FixedPositions)
{
    const auto list = MirewhelpAudioProcessor::getAllParameterIDs();
    const std::pair<size_t, const char*> positions[] = {
        {0, "OSC1_WAVE"},
        {23, "osc1_forge_mode"},
        {26, "OSC2_WAVE"},
        {75, "ATTACK"},
        {82, "AMP_MODE_SWITCH"},
        {147, "LFO2_SHAPE"},
        {158, "LFO3_SHAPE"},
        {269, "PRISM_MIX"},
        {270, "zuzorudiv_0_dist_algo"},
        {294, "zuzorudiv_0_delay_tap_time_mult_1"},
        {325, "zuzorudiv_0_delay_tap_feedback_8"},
        {326, "zuzorudiv_0_reverb_size"},
        {1301, "zuzorudiv_7_dyn_quality"},
        {1302, "MOD1_SRC"},
        {1397, "MOD32_DEPTH"},
        {1398, "ARP_STEP_1"},
        {1445, "ARP_GATE_16"},
        {1446, "OSC1_GRAINFIELD_ENABLE"},
        {1473, "OSC2_GRAIN_FREEZE"},
        {1474, "MOD1_GRAIN_DST"},
        {1506, "zuzorudiv_0_oeq_b1_type"},
        {1561, "zuzorudiv_0_oeq_output"},
        {1953, "zuzorudiv_7_oeq_output"},
        {1954, "MOD1_OEQ_DST"},
        {1985, "MOD32_OEQ_DST"},
    };
    for (const auto& [index, id] : positions)
        EXPECT_EQ (list[index], juce::String (id)) << index;
}

TEST (ParameterIdList, OnlyListedChangesReachTheProcessor)
{
    RecordingProcessor processor;
    auto& apvts = processor.getValueTreeState();
    const auto change = [&] (const char* id)
    {
        auto* p = apvts.getParameter (id);
        // Jumps to the far end of the normalised range, so the value is sure to differ from the
        // current one: 0.3 goes to 1 and 0.8 to 0. Setting an equal value would not notify the
        // listeners.
        p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.0f : 1.0f);
    };

    for (const auto* listed : {"MOD7_GRAIN_DST", "MOD1_DST", "OSC2_ENGINE_TYPE", "osc1_forge_mode",
                               "zuzorudiv_4_oeq_b2_gain", "zuzorudiv_0_delay_tap_feedback_3"})
    {
        processor.changed.clear();
        change (listed);
        // Comparing the whole vector demands one call for this id and none for another parameter.
        EXPECT_EQ (processor.changed, std::vector<juce::String>{listed});
    }

    // Drops the last listed id; the four changes below then share one check, as none of them may
    // leave an entry.
    processor.changed.clear();
    for (const auto* unlisted : {"DELTA_AMOUNT", "arpStepProb_3", "DELAY_TAP_FB_2", "MASTER_LEVEL"})
        change (unlisted);
    EXPECT_TRUE (processor.changed.empty());
}
