/*
 * Runs single parameter writes through GuardedParamWriter and checks what happened to the state,
 * the report and the returned result. The first test is a table: each case sets suppressor flags,
 * plan families, effect styles and a sound type, then calls one of four write methods on a freshly
 * seeded state. A write can pass, be replaced by a forced value, be skipped with a line in the
 * report, or be left out silently. The second test covers direct body writes, where a refusal is
 * recorded as an error instead of a skipped action.
 */
#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/GuardedParamWriter.h"
#include "intent/compiler/OrlunePatchCompiler.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace orlune::intent;

// Selects which write method a case calls; the switch in the loop below maps each value to its
// call. The analog value also changes the rejection wording given to the writer.
enum class Member
{
    audible,
    refinement,
    recipe,
    analog
};

// Takes a pointer to a member so that a case can name its flag inline. It starts from default
// flags and turns on just that one.
VelmiraSuppressorFlags only (bool VelmiraSuppressorFlags::*flag)
{
    VelmiraSuppressorFlags flags;
    flags.*flag = true;
    return flags;
}

TEST (GuardedParamWriter, GatesDecideWhatEachStageMayWrite)
{
    VelmiraSuppressorFlags chorusAndPhaser;
    // Both flags together show which rule is asked first: PHASER_RATE is then skipped with the
    // chorus/phaser text.
    chorusAndPhaser.suppressChorus = chorusAndPhaser.suppressPhaser = true;
    const auto delay = only (&VelmiraSuppressorFlags::suppressDelay);

    struct Case
    {
        const char* name;
        Member member;
        VelmiraSuppressorFlags flags;
        // An empty list lets every id through the family gate. Otherwise an id outside the listed
        // families is skipped, and the list is quoted in the skip line.
        juce::StringArray families;
        const char* delayStyle;
        const char* modulationStyle;
        SoundType type;
        // Lifts the gates that come from the plan, its families and effect styles, but not the
        // suppressor flags: DELAY_MIX at 0.6 is written as 0.6, or as 0 when delay is suppressed.
        bool bypass;
        const char* id;
        float value;
        // When a value is present it may differ from the one requested, as with DELAY_MIX asked
        // for at 0.3 and forced to 0.
        std::optional<float> written; // empty: the state keeps its seed value
        // An empty line together with an empty written value means a silent deferral: an ensemble
        // style holds back CHORUS_DEPTH, and a tape delay holds back the recipe's DELAY_TIME,
        // without a report entry.
        const char* skipLine;         // the one skipped line, or empty
        // A suppressed or skipped write still counts as success; an id that is not approved
        // returns false. The recipe and analog methods return nothing, so their cases keep the
        // initial true.
        bool result;
    };
    // Suppression treats switches and mixes differently from other parameters. A mix is forced to
    // 0, REVERB_BYPASS to 1 and ARP_ON to 0, while DELAY_FEEDBACK or ARP_GATE is skipped and keeps
    // its seed. The "DELAY_MIX " cases show that the gates compare the id as passed: with the
    // blank it is not recognised as the mix, so it is skipped instead of forced to 0. The later
    // lookup ignores the blank, so without a suppressor the value is written.
    const Case cases[]{
        {"delay suppressed", Member::audible, delay, {}, "none", "none", SoundType::pad, false, "DELAY_FEEDBACK", 0.4f, {},
         "Suppressed delay parameter by dry/no-delay/no-space intent: DELAY_FEEDBACK", true},
        {"delay mix forced", Member::refinement, delay, {}, "none", "none", SoundType::pad, false, "DELAY_MIX", 0.3f, 0.0f, "", true},
        {"reverb bypass forced", Member::audible, only (&VelmiraSuppressorFlags::suppressReverb), {}, "none", "none", SoundType::pad,
         false, "REVERB_BYPASS", 0.0f, 1.0f, "", true},
        {"chorus rule before phaser", Member::recipe, chorusAndPhaser, {}, "none", "none", SoundType::pad, false, "PHASER_RATE", 3.0f,
         {}, "Suppressed chorus/phaser parameter by no-chorus/no-ensemble intent: PHASER_RATE", true},
        {"phaser mix forced", Member::analog, chorusAndPhaser, {}, "none", "none", SoundType::pad, false, "PHASER_MIX", 0.5f, 0.0f, "",
         true},
        {"phaser alone spares chorus", Member::audible, only (&VelmiraSuppressorFlags::suppressPhaser), {}, "none", "none",
         SoundType::pad, false, "CHORUS_RATE", 2.0f, 2.0f, "", true},
        {"arp gate suppressed", Member::audible, only (&VelmiraSuppressorFlags::removeArp), {}, "none", "none", SoundType::arp, false,
         "ARP_GATE", 0.9f, {}, "Suppressed arp parameter by remove/no-arp intent: ARP_GATE", true},
        {"arp switched off", Member::refinement, only (&VelmiraSuppressorFlags::removeArp), {}, "none", "none", SoundType::arp, false,
         "ARP_ON", 1.0f, 0.0f, "", true},
        {"no families let all through", Member::audible, {}, {}, "none", "none", SoundType::pad, false, "FILTER2_CUTOFF", 900.0f,
         900.0f, "", true},
        {"visualisation always passes", Member::audible, {}, {"osc_core"}, "none", "none", SoundType::pad, false,
         "VISUALIZATION_MODE", 1.0f, 1.0f, "", true},
        {"filter drive outside osc_core", Member::audible, {}, {"osc_core"}, "none", "none", SoundType::pad, false, "FILTER1_DRIVE",
         0.5f, {}, "Plan-authoritative skip: FILTER1_DRIVE is outside primary families [osc_core].", true},
        {"filter drive inside experimental", Member::audible, {}, {"experimental"}, "none", "none", SoundType::pad, false,
         "FILTER1_DRIVE", 0.5f, 0.5f, "", true},
        {"uncategorised id", Member::audible, {}, {"osc_core", "filter"}, "none", "none", SoundType::pad, false, "MASTER_LEVEL", 0.5f,
         {}, "Plan-authoritative skip: MASTER_LEVEL is outside primary families [osc_core, filter].", true},
        {"arp rate on an arp sound", Member::audible, {}, {"osc_core"}, "none", "none", SoundType::arp, false, "ARP_RATE_SYNC", 8.0f,
         8.0f, "", true},
        {"arp rate on a pad", Member::audible, {}, {"osc_core"}, "none", "none", SoundType::pad, false, "ARP_RATE_SYNC", 8.0f, {},
         "Plan-authoritative skip: ARP_RATE_SYNC is outside primary families [osc_core].", true},
        {"reverb width by width", Member::audible, {}, {"width"}, "none", "none", SoundType::pad, false, "REVERB_WIDTH", 0.4f, 0.4f,
         "", true},
        {"ensemble defers chorus", Member::audible, {}, {}, "none", "ensemble", SoundType::pad, false, "CHORUS_DEPTH", 0.9f, {}, "",
         true},
        {"ensemble leaves phaser", Member::recipe, {}, {}, "none", "ensemble", SoundType::pad, false, "PHASER_MIX", 0.5f, 0.5f, "",
         true},
        {"tape delay defers recipes", Member::recipe, {}, {}, "tape", "none", SoundType::pad, false, "DELAY_TIME", 400.0f, {}, "",
         true},
        {"overlay bypasses plan gates", Member::audible, {}, {"osc_core"}, "tape", "none", SoundType::pad, true, "DELAY_MIX", 0.6f,
         0.6f, "", true},
        {"overlay keeps suppressions", Member::audible, delay, {"osc_core"}, "tape", "none", SoundType::pad, true, "DELAY_MIX", 0.6f,
         0.0f, "", true},
        {"trailing blank is gated as passed", Member::audible, delay, {}, "none", "none", SoundType::pad, false, "DELAY_MIX ", 0.6f,
         {}, "Suppressed delay parameter by dry/no-delay/no-space intent: DELAY_MIX ", true},
        {"trailing blank finds its row", Member::refinement, {}, {}, "none", "none", SoundType::pad, false, "DELAY_MIX ", 0.6f, 0.6f,
         "", true},
        {"unknown id", Member::refinement, {}, {}, "none", "none", SoundType::pad, false, "NOT_A_PARAM", 1.0f, {},
         "Rejected non-approved parameter ID: NOT_A_PARAM", false},
        {"unknown id, analog text", Member::analog, {}, {}, "none", "none", SoundType::pad, false, "NOT_A_PARAM", 1.0f, {},
         "R2-l rejected non-approved Analog Classics parameter ID: NOT_A_PARAM", true /* no result */},
    };

    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    for (const auto& c : cases)
    {
        // Seeds differ from the values expected after a write, so a write that never happened
        // cannot pass for one that did. For example, DELAY_MIX starts at 0.2 and is expected at 0,
        // 0.6 or unchanged.
        auto state = orlune::test::makeSeedState ({{"DELAY_FEEDBACK", 0.25}, {"DELAY_MIX", 0.2}, {"DELAY_TIME", 250.0},
                                                   {"REVERB_BYPASS", 0.0}, {"REVERB_WIDTH", 1.0}, {"PHASER_RATE", 1.0},
                                                   {"PHASER_MIX", 0.2}, {"CHORUS_RATE", 0.5}, {"CHORUS_DEPTH", 0.35},
                                                   {"ARP_GATE", 0.5}, {"ARP_ON", 1.0}, {"ARP_RATE_SYNC", 12.0},
                                                   {"FILTER1_DRIVE", 0.0}, {"FILTER2_CUTOFF", 20000.0}, {"MASTER_LEVEL", 0.0},
                                                   {"VISUALIZATION_MODE", 3.0}});
        // A deep copy is needed: a plain ValueTree copy shares its data with the original, so the
        // comparison with the seed would hold even after a write.
        const auto seed = state.createCopy();
        VelmiraCandidatePlan plan;
        plan.primaryParamFamilies = c.families;
        plan.fxPlan.delayStyle = c.delayStyle;
        plan.fxPlan.modulationStyle = c.modulationStyle;
        const auto spec = orlune::test::specFor (c.type);
        OrluneCompileReport report;
        // The writer changes this state and report directly, and the checks below read both after
        // the call. The last argument only selects the wording used for an id that is not
        // approved.
        GuardedParamWriter writer (compiler, catalog, state, report, c.flags, &plan, &spec,
                                   c.member == Member::analog ? GuardedParamWriter::Rejection::analogClassics
                                                              : GuardedParamWriter::Rejection::common);
        // Set after construction and before the write, since the gates are consulted during the
        // call.
        writer.planGateBypass = c.bypass;

        bool result = true;
        switch (c.member)
        {
            case Member::audible: result = writer.writeAudibleParam (c.id, c.value); break;
            case Member::refinement: result = writer.writeRefinementParam (c.id, c.value); break;
            case Member::recipe: writer.writeRecipeParam (c.id, c.value); break;
            case Member::analog: writer.writeAnalogParam (c.id, c.value); break;
        }

        // The state knows the parameter without the trailing blank, so the id is trimmed for
        // reading back. The skip lines keep the blank, as they quote the id as passed.
        const auto id = juce::String (c.id).trim();
        EXPECT_EQ (result, c.result) << c.name;
        if (c.written.has_value())
            EXPECT_EQ (readNativeParamValue (state, id), *c.written) << c.name;
        else
            EXPECT_TRUE (state.isEquivalentTo (seed)) << c.name;
        // No skip line has to mean an empty array. An array built from an empty string would hold
        // one empty entry and would not compare equal.
        EXPECT_EQ (report.skippedActions, juce::String (c.skipLine).isEmpty() ? juce::StringArray() : juce::StringArray (c.skipLine))
            << c.name;
    }
}

TEST (GuardedParamWriter, DirectBodyWriteWithoutAuthorityIsACompileError)
{
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    // The seed list names OSC1_LEVEL but not OSC3_LEVEL, which is the id the second write is
    // refused for.
    auto state = orlune::test::makeSeedState ({{"OSC1_LEVEL", 0.4}});
    OrluneCompileReport report;
    // Built without flags, plan or sound spec, so no suppression or family choice is involved in
    // the outcome.
    GuardedParamWriter writer (compiler, catalog, state, report);

    writer.writeDirectBodyParam ("OSC1_LEVEL", 0.7f);
    writer.writeDirectBodyParam ("OSC3_LEVEL", 0.7f);
    // Comparing whole arrays also proves that the refused write left no change entry and that the
    // accepted one raised no error. Changes are logged as old and new value with six decimals.
    EXPECT_EQ (report.parameterChanges, juce::StringArray ("OSC1_LEVEL: 0.400000 -> 0.700000"));
    EXPECT_EQ (report.errors, juce::StringArray ("A2 direct-body correction lost approved parameter authority for OSC3_LEVEL."));
}
} // namespace
