/*
 * Checks how parameter values in the tree reach a ProcessorParams record. The first tests set raw
 * values by ID on a ParameterRig and read the record or the push's version counter straight
 * afterwards, so they depend on a set also running a push. The last test leaves the rig aside: it
 * binds the readers to a whole processor's tree and to a tree with a single parameter, and
 * compares the IDs they report as unbound.
 */
#include "dsp/voice/VoiceRig.h"
#include "processor/params/FxLaneParameterPush.h"
#include "support/AllocationCounter.h"
#include "support/InertAudioProcessor.h"

#include <gtest/gtest.h>

using orlune::test::ParameterRig;

// A fresh tree pushes the layout's defaults.
TEST (ProcessorParamsPush, DefaultsComeFromTheLayout)
{
    ParameterRig rig;
    const auto& p = rig.params;
    EXPECT_EQ (p.oscillators[0].engineType, ProcessorParams::kEngineWavetable);
    EXPECT_FLOAT_EQ (p.oscillators[1].fine, 7.0f);
    EXPECT_FLOAT_EQ (p.oscillators[0].unisonDetune, 0.2f);
    EXPECT_EQ (p.envelopes[ProcessorParams::kAmpEnvelope].modeSwitch, 1);
    EXPECT_FLOAT_EQ (p.envelopes[ProcessorParams::kAmpEnvelope].attack, 0.005f);
    EXPECT_FLOAT_EQ (p.envelopes[ProcessorParams::kFilterEnvelope].decay, 0.5f);
    EXPECT_EQ (p.envelopes[ProcessorParams::kMod1Envelope].modeSwitch, 0);
    EXPECT_FLOAT_EQ (p.envelopes[ProcessorParams::kAmpEnvelope].msegReleaseTime, 0.05f);
    EXPECT_FLOAT_EQ (p.filters[0].cutoff, 20000.0f);
    EXPECT_FLOAT_EQ (p.keytrack, 1.0f);
    EXPECT_FLOAT_EQ (p.modRoutes[0].depth, -1.0f);
    EXPECT_EQ (p.modRoutes[0].lane, -1);
    EXPECT_FLOAT_EQ (p.syncAmount, 1.0f);
}

// Integers and choices are truncated toward zero and some fields are limited or derived.
TEST (ProcessorParamsPush, ConversionsAndDerivedFields)
{
    // One row of the table: the settings are applied in order on a new rig, then the predicate
    // judges the resulting record.
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> settings;
        std::function<bool (const ProcessorParams&)> holds;
    };
    // Out-of-range values land on the nearest limit, for example 130 on 127 and -1 on 0.
    // Truncation differs from rounding and from floor: 2.9 gives 2 where rounding gives 3, and
    // -1.5 gives -1 where floor gives -2. The forge flag survives with engine type 1 only, while
    // grainfieldActive needs engine type 2. grainfieldRequested still follows its own switch when
    // the engine does not match. FILTER_LINK at exactly 0.5 stays off, because the comparison is
    // strict.
    const Case cases[] = {
        {"sample mode 5 gives 2",
         {{"OSC1_SAMPLE_MODE", 5.0f}},
         [] (auto& p) { return p.oscillators[0].sample.loopMode == 2; }},
        {"root note 130 gives 127",
         {{"OSC1_SAMPLE_ROOT_NOTE", 130.0f}},
         [] (auto& p) { return p.oscillators[0].sample.rootNote == 127; }},
        {"grain direction -1 gives 0",
         {{"OSC1_GRAIN_DIRECTION", -1.0f}},
         [] (auto& p) { return p.oscillators[0].grain.direction == 0; }},
        {"grain window 9 gives 2",
         {{"OSC1_GRAIN_WINDOW", 9.0f}},
         [] (auto& p) { return p.oscillators[0].grain.window == 2; }},
        {"unison voices are at most 16",
         {{"OSC2_UNISON_VOICES", 20.0f}},
         [] (auto& p) { return p.oscillators[1].unisonVoices == 16; }},
        {"truncation toward zero",
         {{"OSC1_WAVE", 2.9f}, {"SUB_WAVE", -1.5f}},
         [] (auto& p) { return p.oscillators[0].wave == 2 && p.subWave == -1; }},
        {"forge with the analogue engine is off",
         {{"osc1_forge_mode", 1.0f}, {"OSC1_ENGINE_TYPE", 0.0f}},
         [] (auto& p) { return !p.oscillators[0].forgeMode; }},
        {"forge with the sample engine is off",
         {{"osc1_forge_mode", 1.0f}, {"OSC1_ENGINE_TYPE", 2.0f}},
         [] (auto& p) { return !p.oscillators[0].forgeMode; }},
        {"forge with the wavetable engine is on",
         {{"osc1_forge_mode", 1.0f}, {"OSC1_ENGINE_TYPE", 1.0f}},
         [] (auto& p) { return p.oscillators[0].forgeMode; }},
        {"grainfield needs the sample engine",
         {{"OSC1_GRAINFIELD_ENABLE", 1.0f}, {"OSC1_ENGINE_TYPE", 1.0f}},
         [] (auto& p) { return p.oscillators[0].grainfieldRequested && !p.oscillators[0].grainfieldActive; }},
        {"grainfield with the sample engine",
         {{"OSC1_GRAINFIELD_ENABLE", 1.0f}, {"OSC1_ENGINE_TYPE", 2.0f}},
         [] (auto& p) { return p.oscillators[0].grainfieldActive; }},
        {"switches are on above 0.5", {{"FILTER_LINK", 0.5f}}, [] (auto& p) { return !p.filterLink; }},
        {"sync flag off with sync mode off", {{"SYNC_MODE", 0.0f}}, [] (auto& p) { return !p.oscSync; }},
        {"sync flag on with hard sync", {{"SYNC_MODE", 2.0f}}, [] (auto& p) { return p.oscSync; }},
        {"route slots",
         {{"MOD32_SRC", 5.0f}, {"MOD32_DST", 8.0f}, {"MOD32_DEPTH", 0.5f}, {"MOD32_GRAIN_DST", 3.0f}},
         [] (auto& p)
         {
             // Route IDs count from 1 and the record's array from 0, so MOD32 fills index 31.
             const auto& r = p.modRoutes[31];
             return r.source == 5 && r.destination == 8 && r.depth == 0.5f && r.grainDestination == 3;
         }},
    };

    for (const auto& c : cases)
    {
        // A new rig for each row keeps the settings of one case from leaking into the next, such
        // as an engine type left at 2.
        ParameterRig rig;
        for (const auto& [id, value] : c.settings)
            rig.set (id, value);
        EXPECT_TRUE (c.holds (rig.params)) << c.name;
    }
}

// The filter settings version rises once per push in which a filter setting changed; the
// filter types and routing do not count.
TEST (ProcessorParamsPush, FilterSettingsVersion)
{
    ParameterRig rig;
    // Later checks are relative to this value, so the test does not depend on what the rig's own
    // setup added to the counter.
    const auto start = rig.push.getFilterSettingsVersion();
    rig.set ("FILTER1_TYPE", 4.0f);
    rig.set ("FILTER_ROUTING", 1.0f);
    EXPECT_EQ (rig.push.getFilterSettingsVersion(), start);
    rig.set ("KEYTRACK", 0.5f);
    EXPECT_EQ (rig.push.getFilterSettingsVersion(), start + 1);
    // Pushing again with unchanged values must leave the version alone: it follows changed
    // settings and not the number of pushes.
    rig.push.push (rig.params);
    EXPECT_EQ (rig.push.getFilterSettingsVersion(), start + 1);
    rig.set ("FILTER2_CHARACTER", 2.0f);
    EXPECT_EQ (rig.push.getFilterSettingsVersion(), start + 2);
}

// A push reads atomics only: it allocates nothing.
TEST (ProcessorParamsPush, PushAllocatesNothing)
{
    ParameterRig rig;
    // Counting starts after the rig is built, because building the tree and its bindings may
    // allocate.
    orlune::test::ScopedAllocationCount allocations;
    for (int i = 0; i < 10; ++i)
        rig.push.push (rig.params);
    EXPECT_EQ (allocations.count(), 0u);
}

// Every ID the per-block readers compose names a parameter of the layout, so none of them
// silently reads 0; a tree that lacks one gets it reported.
TEST (ProcessorParamsPush, EveryBindingResolvesToAParameterOfTheLayout)
{
    MirewhelpAudioProcessor processor;
    auto& tree = processor.getValueTreeState();
    ProcessorParams record;
    // Both route modes are built, since the IDs a push binds may depend on where it reads the
    // routes. Joining the list into one string makes a failure print the IDs that did not resolve.
    for (const auto routes : {ProcessorParamsPush::Routes::fromParameters, ProcessorParamsPush::Routes::fromRouteMirror})
        EXPECT_EQ (ProcessorParamsPush (tree, routes).getUnboundParameterIds().joinIntoString (", "), "");
    EXPECT_EQ (FxLaneParameterPush (tree, record).getUnboundParameterIds().joinIntoString (", "), "");

    // The tree keeps a reference to its processor, so the holder is declared first and is
    // destroyed last.
    orlune::test::InertAudioProcessor holder ("partial");
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("MIX", 1), "Mix", 0.0f, 1.0f, 0.5f));
    juce::AudioProcessorValueTreeState partial (holder, nullptr, "PARAMS_V2", std::move (layout));
    const auto unbound = ProcessorParamsPush (partial).getUnboundParameterIds();
    // MIX is the one ID this tree can resolve, which shows that the report lists the absent
    // parameters and not simply all of them.
    EXPECT_FALSE (unbound.contains ("MIX"));
    EXPECT_TRUE (unbound.contains ("FILTER1_CUTOFF"));
    // IDs are matched by exact spelling, and the layout mixes upper-case and lower-case ones, so
    // one of each kind is looked up.
    EXPECT_TRUE (unbound.contains ("osc2_forge_mode"));
    EXPECT_TRUE (FxLaneParameterPush (partial, record).getUnboundParameterIds().contains ("zuzorudiv_7_phaser_mix"));
}
