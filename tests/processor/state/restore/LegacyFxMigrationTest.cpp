/*
 * Restores sounds saved in an older form and checks how global FX values reach the parameters of
 * single lanes, then tests the helpers that write parameters and edit state trees. The migration
 * tests build a tree with legacyState, send it through hostRestore as a blob, and read the outcome
 * from the processor's parameters and its ZuzorudivChain child. What decides the outcome is
 * whether classic lane parameters are present and what the chain holds. The last two tests call
 * the state helpers directly, without a restore.
 */
#include <gtest/gtest.h>

#include "processor/state/FxRackStateTrees.h"
#include "processor/state/FxStateTestSupport.h"
#include "processor/state/restore/StateSyncParameterWrites.h"

using namespace orlune::test;

namespace
{
// A sound saved before the FX lanes: global FX values, no classic lane parameters, one lane
// parameter of each kind that the seeding resets or keeps, and the given chain (none when
// invalid).
juce::ValueTree legacyState (MirewhelpAudioProcessor& processor, const juce::ValueTree& chain)
{
    auto state = processor.createCanonicalFullSoundState();
    removeClassicLaneParameters (state);
    setChild (state, "ZuzorudivChain", chain);
    // Passing an invalid tree here, as for a missing chain, keeps module states out of the sound,
    // so lane values have to come from the globals, the two entries below or the defaults.
    setChild (state, "ZuzorudivModuleStates", {});

    // DELAY_TAP_FB_8 is expected later as delay_tap_feedback_8, so a lane id is not simply the
    // global id in lower case behind a prefix. A value chosen here proves a copy only if it
    // differs from the lane parameter's default.
    const std::pair<const char*, double> globals[] = {{"DIST_DRIVE", 20.0},   {"DELAY_TIME", 480.0},
                                                      {"DELAY_TAP_FB_8", 0.9}, {"REVERB_SIZE", 0.8},
                                                      {"CHORUS_RATE", 3.0},   {"PHASER_RATE", 6.0}};
    for (const auto& [id, value] : globals)
        paramChild (state, id).setProperty ("value", value, nullptr);

    // Seeding resets the first entry and keeps the second, and neither counts as a sign that the
    // state already has lane values. Only the first pair names its type because the list's element
    // type is deduced from it.
    for (const auto& [id, value] : {std::pair{"zuzorudiv_6_rerarera_rate", 0.9}, {"zuzorudiv_0_oeq_b1_gain", 6.0}})
    {
        juce::ValueTree entry ("PARAM");
        entry.setProperty ("id", id, nullptr);
        entry.setProperty ("value", value, nullptr);
        state.appendChild (entry, nullptr);
    }
    return state;
}

float defaultOf (MirewhelpAudioProcessor& processor, const juce::String& id)
{
    // The id must name an existing parameter, since the pointer is used unchecked. JUCE stores the
    // default normalised to 0..1, so it is converted to the native range before it is compared
    // with nativeValue.
    auto* parameter = processor.getValueTreeState().getParameter (id);
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}
} // namespace

TEST (LegacyFxMigration, AStateWithoutChainSeedsTheFixedLayoutAndGainsItsChain)
{
    MirewhelpAudioProcessor processor;
    hostRestore (processor, toBlob (legacyState (processor, {})));

    // Each global lands in the lane that the fixed layout gives its effect: DIST_DRIVE 20 goes to
    // lane 0, DELAY_TIME 480 to lane 2.
    const std::pair<const char*, float> seeded[] = {
        {"zuzorudiv_0_dist_drive", 20.0f},  {"zuzorudiv_2_delay_time", 480.0f},
        {"zuzorudiv_2_delay_tap_feedback_8", 0.9f}, {"zuzorudiv_3_reverb_size", 0.8f},
        {"zuzorudiv_4_chorus_rate", 3.0f},  {"zuzorudiv_5_phaser_rate", 6.0f}};
    for (const auto& [id, value] : seeded)
        EXPECT_FLOAT_EQ (nativeValue (processor, id), value) << id;

    // Three routes to a default: lane 6 held 0.9 and was reset, lane 7 lies beyond the six-slot
    // layout, and lane 1 is inside it but does not receive the distortion values.
    for (const auto* id : {"zuzorudiv_6_rerarera_rate", "zuzorudiv_7_delay_time", "zuzorudiv_1_dist_drive"})
        EXPECT_FLOAT_EQ (nativeValue (processor, id), defaultOf (processor, id)) << id;
    EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_0_oeq_b1_gain"), 6.0f) << "the six-band EQ keeps its lanes";

    const auto chain = processor.getValueTreeState().state.getChildWithName ("ZuzorudivChain");
    ASSERT_EQ (chain.getNumChildren(), 6);
    for (int i = 0; i < 6; ++i)
    {
        const auto slot = chain.getChild (i);
        EXPECT_EQ (slot.getProperty ("type").toString(), orlune::state::kClassicZuzorudivLayout[i].first);
        EXPECT_EQ (slot.getProperty ("id").toString(), "");
        // The fallback of -1 tells a missing bypass property from a stored 0.
        EXPECT_EQ ((int)slot.getProperty ("bypass", -1), 0);
        EXPECT_EQ ((int)slot.getProperty ("namespaceLane"), i);
    }

    // The rack plays the chain; saved again, the sound carries lane parameters and is not
    // seeded a second time.
    std::vector<RackEntry> rack;
    // The chain keeps all six slots, while the rack is expected to hold just those types it can
    // build, in layout order and not bypassed.
    for (const auto& [type, lane] : orlune::state::kClassicZuzorudivLayout)
        if (rackBuilds (type))
            rack.push_back ({type, lane, false});
    EXPECT_EQ (mirrorOf (*processor.getZuzorudivEngine()), rack);
    auto saved = processor.createCanonicalFullSoundState();
    // The global now disagrees with the lane. A second seeding would turn lane 0 into 5, so
    // reading 20 shows that the saved lane value won.
    paramChild (saved, "DIST_DRIVE").setProperty ("value", 5.0, nullptr);
    hostRestore (processor, toBlob (saved));
    EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_0_dist_drive"), 20.0f);
}

// One classic lane parameter switches off the whole migration: nothing is copied from the globals,
// nothing is reset and no chain is created. The 0.9 in lane 6 therefore survives here, though the
// same entry is reset in the test above.
TEST (LegacyFxMigration, AnyLaneMarkerMeansTheStateIsNotSeeded)
{
    MirewhelpAudioProcessor processor;
    auto state = legacyState (processor, {});
    juce::ValueTree marker ("PARAM");
    marker.setProperty ("id", "zuzorudiv_3_reverb_size", nullptr);
    marker.setProperty ("value", 0.3, nullptr);
    state.appendChild (marker, nullptr);

    hostRestore (processor, toBlob (state));
    EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_3_reverb_size"), 0.3f);
    EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_0_dist_drive"), defaultOf (processor, "zuzorudiv_0_dist_drive"));
    EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_6_rerarera_rate"), 0.9f);
    EXPECT_FALSE (processor.getValueTreeState().state.getChildWithName ("ZuzorudivChain").isValid());
}

TEST (LegacyFxMigration, AnExistingChainGivesEachSlotAFreeLaneAndWritesItBack)
{
    struct Case
    {
        const char* name;
        std::vector<SlotSpec> slots;
        std::vector<int> lanes; // the slots' lanes afterwards (-1: none)
    };
    // The results fit one rule: a slot keeps its requested lane if that is within 0..7 and free,
    // otherwise it gets the lowest free one. Delay asks for 6 after Reverb took it and gets 0. An
    // unknown type such as Nonsense still takes a lane, an empty type does not. With all eight
    // taken, the ninth EQ falls back to the 3 it asked for and shares it.
    const Case cases[] = {
        {"Reverb then Delay in lane 6", {{"Reverb", 6}, {"Delay", 6}}, {6, 0}},
        {"lanes -1, 9 and none", {{"Chorus", -1}, {"Phaser", 9}, {"EQ"}}, {0, 1, 2}},
        {"empty types take no lane", {{""}, {"Distortion", 1}, {"Nonsense", 1}}, {-1, 1, 0}},
        {"nine slots fill eight lanes", std::vector<SlotSpec> (9, SlotSpec{"EQ", 3}), {3, 0, 1, 2, 4, 5, 6, 7, 3}},
    };

    for (const auto& c : cases)
    {
        MirewhelpAudioProcessor processor;
        hostRestore (processor, toBlob (legacyState (processor, makeChain (c.slots))));

        const auto chain = processor.getValueTreeState().state.getChildWithName ("ZuzorudivChain");
        ASSERT_EQ (chain.getNumChildren(), (int)c.slots.size()) << c.name;
        // Reading a missing property as -1 lets a slot without a lane match the expected -1.
        for (size_t i = 0; i < c.lanes.size(); ++i)
            EXPECT_EQ ((int)chain.getChild ((int)i).getProperty ("namespaceLane", -1), c.lanes[i]) << c.name << ", slot " << i;
    }

    // The values follow the lanes: Reverb into lane 6, the Delay into lane 0.
    MirewhelpAudioProcessor processor;
    hostRestore (processor, toBlob (legacyState (processor, makeChain ({{"Reverb", 6}, {"Delay", 6}}))));
    EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_6_reverb_size"), 0.8f);
    EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_0_delay_tap_feedback_8"), 0.9f);
    // The chain has no distortion, so the global drive of 20 goes nowhere, and lane 3, the
    // reverb's place in the fixed layout, stays at its default because the chain decides.
    EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_0_dist_drive"), defaultOf (processor, "zuzorudiv_0_dist_drive"));
    EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_3_reverb_size"), defaultOf (processor, "zuzorudiv_3_reverb_size"));

    // A chain with no usable slot falls back to the fixed layout and keeps its own tree.
    MirewhelpAudioProcessor fallback;
    // The only slot has an empty type, so the globals are seeded as if there were no chain, but
    // the tree keeps its one child instead of gaining six.
    hostRestore (fallback, toBlob (legacyState (fallback, makeChain ({{"", 2}}))));
    EXPECT_FLOAT_EQ (nativeValue (fallback, "zuzorudiv_0_dist_drive"), 20.0f);
    EXPECT_EQ (fallback.getValueTreeState().state.getChildWithName ("ZuzorudivChain").getNumChildren(), 1);
}

namespace
{
// Registered both with the parameter tree and on the parameter itself, so a notification by either
// way, gestures included, raises the same count.
struct CountingListener final : juce::AudioProcessorValueTreeState::Listener, juce::AudioProcessorParameter::Listener
{
    void parameterChanged (const juce::String&, float) override { ++calls; }
    void parameterValueChanged (int, float) override { ++calls; }
    void parameterGestureChanged (int, bool) override { ++calls; }
    int calls = 0;
};
} // namespace

TEST (StateSyncParameterWrites, SilentWritesLimitToTheRangeAndReachValueRawValueAndState)
{
    MirewhelpAudioProcessor processor;
    auto& parameters = processor.getValueTreeState();
    CountingListener listener;
    const juce::String id ("zuzorudiv_2_delay_time");
    auto* parameter = parameters.getParameter (id);
    parameters.addParameterListener (id, &listener);
    parameter->addListener (&listener);

    // The delay time runs from 1 to 2000 here: a million is cut to 2000, -5 is raised to 1, and
    // 700 passes unchanged.
    for (const auto& [written, expected] : {std::pair{1.0e6f, 2000.0f}, {-5.0f, 1.0f}, {700.0f, 700.0f}})
    {
        orlune::state::setParameterNativeValueForStateSync (parameters, id, written);
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), expected) << written;
        EXPECT_FLOAT_EQ (nativeValue (processor, id), expected) << written;
        EXPECT_FLOAT_EQ ((float)paramChild (parameters.state, id).getProperty ("value"), expected) << written;
    }
    EXPECT_EQ (listener.calls, 0);

    // A ValueTree is a handle to shared data, so a plain assignment would compare the state with
    // itself. The deep copy can reveal a change made by the unknown id.
    const auto before = parameters.state.createCopy();
    orlune::state::setParameterNativeValueForStateSync (parameters, "NO_SUCH_PARAMETER", 1.0f);
    EXPECT_TRUE (parameters.state.isEquivalentTo (before));

    // The listener was declared after the processor and is destroyed first, so it must be removed
    // before the test ends or the processor would keep dangling pointers.
    parameters.removeParameterListener (id, &listener);
    parameter->removeListener (&listener);
}

TEST (StateSyncParameterWrites, TreeHelpersFindNestedIdsAndReplaceEveryChildOfAType)
{
    juce::ValueTree root ("ROOT");
    juce::ValueTree a ("A"), b ("B"), c ("C");
    c.setProperty ("id", "deep", nullptr);
    b.appendChild (c, nullptr);
    a.appendChild (b, nullptr);
    root.appendChild (a, nullptr);
    // The id sits three levels below the root, so the search has to descend; it matches whole ids,
    // and an invalid tree simply contains none.
    EXPECT_TRUE (orlune::state::valueTreeHasParameterId (root, "deep"));
    EXPECT_FALSE (orlune::state::valueTreeHasParameterId (root, "dee"));
    EXPECT_FALSE (orlune::state::valueTreeHasParameterId ({}, "deep"));

    for (int i = 0; i < 3; ++i)
        root.appendChild (juce::ValueTree ("ZuzorudivChain"), nullptr);
    root.appendChild (juce::ValueTree ("Other"), nullptr);
    juce::ValueTree replacement ("ZuzorudivChain");
    replacement.setProperty ("version", 1, nullptr);
    orlune::state::replaceStateChild (root, replacement);
    // Five children were A, three chains and Other. All three chains go and one replacement is
    // appended, which leaves A, Other and the replacement at index 2.
    EXPECT_EQ (root.getNumChildren(), 3);
    // Equality of ValueTrees means the same underlying node, so the tree passed in is attached
    // itself rather than a copy of it.
    EXPECT_EQ (root.getChild (2), replacement);

    // An invalid replacement has no type to match, and the root is left as it was.
    orlune::state::replaceStateChild (root, {});
    EXPECT_EQ (root.getNumChildren(), 3);
}
