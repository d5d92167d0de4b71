/*
 * Drives the patch compiler from recipe, seed, catalogs and spec to a result, and compares the
 * report's error, change and action lines word for word, so a reworded message fails here. Full
 * compiles cover the refusals, the opening action lines and the order of writes. The change gate
 * and the suppressor pre-pass are also called directly, because both work on an
 * OrluneCompileReport handed in by the caller. The gate judges the changes already listed in that
 * report, so it has to come after the stages that write parameters.
 */
#include "intent/IntentCatalogs.h"
#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/OrlunePatchCompiler.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace orlune::intent;
using orlune::test::makeSeedState;
using orlune::test::specFor;

// Every parameter the suppressor pre-pass writes, at values it will change.
juce::ValueTree wetSeed()
{
    // A change line is expected for each suppressed parameter, so no value here may already equal
    // its off value: DELAY_MIX goes from 0.3 to 0, while REVERB_BYPASS goes the other way, from 0
    // to 1. FILTER1_CUTOFF must be present for the test that makes it infinite.
    return makeSeedState ({{"DELAY_MIX", 0.3},
                           {"REVERB_MIX", 0.4},
                           {"REVERB_BYPASS", 0.0},
                           {"CHORUS_MIX", 0.5},
                           {"PHASER_MIX", 0.2},
                           {"ARP_ON", 1.0},
                           {"FILTER1_CUTOFF", 1000.0}});
}

// Sets only the fields the gate cases vary. The rest keep their defaults, so a test that needs a
// schema version, a seed reference or aliases sets them on the returned recipe.
OrlunePatchRecipe recipeFor (const juce::String& seedMode, VelmiraVariationAxis axis, bool transform = false)
{
    OrlunePatchRecipe recipe;
    recipe.seedMode = seedMode;
    recipe.variationAxis = axis;
    recipe.transformMode = transform;
    return recipe;
}

// Faults are collected instead of ending at the first one, and the generated info is filled in
// even though no state comes back.
TEST (PatchCompilerDriver, RefusedRecipesStopBeforeTheSeedIsCloned)
{
    const auto catalogs = makeIntentCatalogs();
    auto spec = specFor (SoundType::pad, "warm pad");
    spec.promptHash = "sha256:abc";
    const OrlunePatchCompiler compiler;

    auto recipe = recipeFor ("RetrievalSeed", VelmiraVariationAxis::HarmonicBody);
    recipe.schemaVersion = "2.0.0";
    recipe.seedReference = "Factory/Warm Pad";
    auto result = compiler.compile (recipe, {}, catalogs, spec);
    // The empty tree passed as the seed is a second fault beside the version, and both are
    // reported, version first.
    EXPECT_EQ (result.report.errors,
               juce::StringArray ({"Unsupported recipe schema version: 2.0.0",
                                   "Seed state is required for the Phase 2 APVTS compiler slice."}));
    EXPECT_FALSE (result.success);
    EXPECT_FALSE (result.report.passed);
    EXPECT_FALSE (result.state.isValid());
    const auto& info = result.generatedInfo;
    EXPECT_EQ (info.generatorVersion, "intent-engine-0.5.0");
    EXPECT_EQ (info.compilerVersion, "patch-compiler-0.5.0");
    EXPECT_EQ (info.intentSchemaVersion, "1.0.0");
    EXPECT_EQ (info.sourcePromptHash, "sha256:abc");
    EXPECT_EQ (info.sourcePromptRedacted, "warm pad");
    EXPECT_EQ (info.sourcePresetIds, juce::StringArray ("Factory/Warm Pad"));
    // fromISO8601 returns time zero for text it cannot parse, so a positive value shows a readable
    // timestamp without tying the test to the clock.
    EXPECT_TRUE (juce::Time::fromISO8601 (info.createdUtc).toMilliseconds() > 0) << info.createdUtc;

    recipe = recipeFor ("VariationOfCurrent", VelmiraVariationAxis::HarmonicBody);
    recipe.seedReference = "current_state";
    // FORGE_BASIC sits between two unknown names to show that a known capability adds no error and
    // that the search goes on after the first failure.
    recipe.capabilityIds = {"no_such_one", "FORGE_BASIC", "another_unknown"};
    // The alias of the first oscillator has outer spaces and mixed case and is still accepted. The
    // second has an alias that is not reported, because its engine is spelled "Forge" and the
    // alias check applies to "forge". Only the third yields an error.
    OrluneOscillatorRecipe known, capitalEngine, unknown;
    known.engine = "forge";
    known.forgeAlias = "  Neuro_Formant_Growl ";
    capitalEngine.engine = "Forge";
    capitalEngine.forgeAlias = "nothing";
    unknown.engine = "forge";
    unknown.forgeAlias = " missing ";
    recipe.oscillators = {known, capitalEngine, unknown};
    recipe.modulationRouteAliases = {"motion_to_filter_cutoff", "wobble"};
    result = compiler.compile (recipe, wetSeed(), catalogs, spec);
    // The summary line follows the single capability errors, and the alias and route checks still
    // run after it. The oscillator message quotes the alias untrimmed, hence the two spaces before
    // "missing" and the one after it.
    EXPECT_EQ (result.report.errors,
               juce::StringArray ({"Unknown generated capability: no_such_one",
                                   "Unknown generated capability: another_unknown", "Capability resolution failed.",
                                   "Unknown Dedav alias:  missing ", "Unknown modulation route alias: wobble"}));
    // "current_state" under VariationOfCurrent is not listed as a source preset, unlike the
    // factory reference under RetrievalSeed above.
    EXPECT_TRUE (result.generatedInfo.sourcePresetIds.isEmpty());
    EXPECT_FALSE (result.state.isValid());
}

// A seed whose approved parameters hold NaN or infinity cannot be read: the compile fails
// before any stage runs, instead of building a candidate the validator would have to catch.
TEST (PatchCompilerDriver, ASeedWithoutFiniteValuesFailsTheCompile)
{
    const auto catalogs = makeIntentCatalogs();
    const auto spec = specFor (SoundType::pad, "warm pad");
    const OrlunePatchCompiler compiler;
    const auto recipe = recipeFor ("CreateFromInit", VelmiraVariationAxis::SafeCore);
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    // Every catalog row gets a NaN child, so the message has to shorten its list. The expected
    // text is built from the same catalog, which keeps the test valid when rows are added.
    juce::ValueTree allNaN ("PARAMS_V2");
    const IntentParameterCatalog catalog;
    for (const auto& row : catalog.rows())
        orlune::test::setParam (allNaN, row.id, (float)nan);
    auto result = compiler.compile (recipe, allNaN, catalogs, spec);
    ASSERT_EQ (result.report.errors.size(), 1) << result.report.errors.joinIntoString ("\n");
    juce::StringArray firstEight;
    // The first eight ids are named in catalog order and the others only counted: 50 unreadable
    // rows would end in "and 42 more."
    for (int i = 0; i < 8; ++i)
        firstEight.add (catalog.rows()[(size_t)i].id);
    EXPECT_EQ (result.report.errors[0], "Seed state is unreadable; approved parameters without a finite value: " +
                                            firstEight.joinIntoString (", ") + " and " +
                                            juce::String ((int)catalog.rows().size() - 8) + " more.");
    EXPECT_FALSE (result.success);
    EXPECT_FALSE (result.state.isValid());

    // One infinite value is enough; a parameter the compiler never reads does not count.
    auto seed = wetSeed();
    // A ValueTree is a handle to shared data, so setting the property on the child returned here
    // changes the seed itself.
    seed.getChildWithProperty ("id", "FILTER1_CUTOFF")
        .setProperty ("value", std::numeric_limits<double>::infinity(), nullptr);
    result = compiler.compile (recipe, seed, catalogs, spec);
    EXPECT_EQ (
        result.report.errors,
        juce::StringArray ("Seed state is unreadable; approved parameters without a finite value: FILTER1_CUTOFF."));

    seed = wetSeed();
    // A JUCE tree node can have only one parent, so the child is copied before it is added to the
    // second tree.
    seed.appendChild (makeSeedState ({{"NOT_APPROVED", nan}}).getChild (0).createCopy(), nullptr);
    result = compiler.compile (recipe, seed, catalogs, spec);
    // Checks only that this one reason is absent and leaves the rest of the outcome open.
    EXPECT_FALSE (result.report.errors.joinIntoString ("\n").contains ("unreadable"));
}

TEST (PatchCompilerDriver, ChangeMinimumsFollowSeedModeSoundTypeAndAxis)
{
    // The "dry" pre-pass changes five parameters; the gate then decides by the minimum.
    struct Case
    {
        const char* seedMode;
        VelmiraVariationAxis axis;
        bool transform;
        SoundType type;
        int minimum; // 0: five changes pass
    };
    // The rows change one thing at a time where they can. The lower-case "createfrominit" passes
    // with five changes where "CreateFromInit" needs eight, so the mode is compared by exact case.
    // SafeCore raises that eight to nine. A texture needs twelve, but transform mode lifts this
    // demand, since the last row passes with five.
    const Case cases[]{
        {"RetrievalSeed", VelmiraVariationAxis::SafeCore, false, SoundType::pad, 0},
        {"createfrominit", VelmiraVariationAxis::HarmonicBody, false, SoundType::pad, 0},
        {"CreateFromInit", VelmiraVariationAxis::HarmonicBody, false, SoundType::pad, 8},
        {"CreateFromInit", VelmiraVariationAxis::SafeCore, false, SoundType::pad, 9},
        {"VariationOfCurrent", VelmiraVariationAxis::MotionMatrix, false, SoundType::texture, 12},
        {"VariationOfCurrent", VelmiraVariationAxis::SafeCore, true, SoundType::texture, 0},
    };
    // Five reported changes against each minimum.
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    for (const auto& c : cases)
    {
        // The state is the untouched wet seed. The gate goes by the lines in the report and does
        // not look for five real differences in the tree.
        auto state = wetSeed();
        OrluneCompileReport report;
        for (int i = 0; i < 5; ++i)
            report.parameterChanges.add ("P" + juce::String (i) + ": 0.000000 -> 1.000000");
        compiler.applyChangeGate (state, recipeFor (c.seedMode, c.axis, c.transform), specFor (c.type), catalog,
                                  report);
        // A minimum of 0 in the table means that no error is expected, not that the gate has a
        // limit of zero.
        const juce::StringArray expectedErrors =
            c.minimum == 0 ? juce::StringArray()
                           : juce::StringArray ("Candidate changed fewer than " + juce::String (c.minimum) +
                                                " approved APVTS parameters for seed mode " + c.seedMode + ".");
        EXPECT_EQ (report.errors, expectedErrors) << c.seedMode;
    }
    OrluneCompileReport empty;
    auto state = wetSeed();
    compiler.applyChangeGate (state, recipeFor ("CreateFromInit", VelmiraVariationAxis::HarmonicBody),
                              specFor (SoundType::pad), catalog, empty);
    // With no change lines at all, the no-op error replaces the "fewer than 8" error, so exactly
    // one error is reported. The zeroChangeTransform flag stays false because this recipe is not a
    // transform.
    EXPECT_EQ (empty.errors, juce::StringArray ("Rejected no-op Velmira candidate: final write count is zero."));
    EXPECT_FALSE (empty.zeroChangeTransform);

    // The lines that frame a compile.
    const auto catalogs = makeIntentCatalogs();
    const auto result = compiler.compile (recipeFor ("CreateFromInit", VelmiraVariationAxis::HarmonicBody), wetSeed(),
                                          catalogs, specFor (SoundType::pad));
    // The first two action lines are checked by index, so a stage that logs anything earlier
    // breaks this test.
    EXPECT_EQ (result.report.appliedActions[0],
               "Cloned intent seed APVTS state. Seed mode=CreateFromInit; seed source=unset; "
               "loadedPatchIndependent=true.");
    EXPECT_EQ (result.report.appliedActions[1],
               "CreateFromInit uses the generated init template and does not fall back to the loaded patch.");
    EXPECT_TRUE (result.success);
}

// Eleven lines are one short of the twelve a texture needs. RetrievalSeed let a pad through with
// five in the test above, so here the sound type sets the limit.
TEST (PatchCompilerDriver, ChangeGateCountsTheReportedChanges)
{
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;

    auto state = wetSeed();
    OrluneCompileReport report;
    for (int i = 0; i < 11; ++i)
        report.parameterChanges.add ("P" + juce::String (i) + ": 0.000000 -> 1.000000");
    compiler.applyChangeGate (state, recipeFor ("RetrievalSeed", VelmiraVariationAxis::HarmonicBody),
                              specFor (SoundType::texture), catalog, report);
    EXPECT_EQ (
        report.errors,
        juce::StringArray ("Candidate changed fewer than 12 approved APVTS parameters for seed mode RetrievalSeed."));

    // A Transform with no change is refused unless the guard acted; then the cutoff moves a little.
    struct Case
    {
        double cutoff;
        bool guardActed;
        float written; // 0: refused
    };
    // 1000 Hz is moved up by 3.5 percent, 1000 * 1.035 = 1035. At 19980 Hz the same step would
    // reach about 20679 Hz, and the expected value is 2.5 percent lower instead, 19980 * 0.975 =
    // 19480.5.
    for (const auto& c : {Case{1000.0, false, 0.0f}, Case{1000.0, true, 1035.0f}, Case{19980.0, true, 19480.5f}})
    {
        state = makeSeedState ({{"FILTER1_CUTOFF", c.cutoff}});
        report = {};
        // One compiler serves all the cases, so the flag is set on each pass, including to false,
        // and no case depends on the one before.
        compiler.guardState().perceptionGuardAdjusted = c.guardActed;
        compiler.applyChangeGate (state, recipeFor ("VariationOfCurrent", VelmiraVariationAxis::SafeCore, true),
                                  specFor (SoundType::pad), catalog, report);
        if (c.written == 0.0f)
        {
            EXPECT_EQ (
                report.errors,
                juce::StringArray ("Rejected zero-change Transform candidate: no approved APVTS parameter changed."));
            EXPECT_TRUE (report.zeroChangeTransform);
            continue;
        }
        EXPECT_TRUE (report.errors.isEmpty()) << c.cutoff;
        // The comparison is exact, not within a tolerance, so a change in how the factor is
        // applied or rounded shows up here.
        EXPECT_EQ (readNativeParamValue (state, "FILTER1_CUTOFF"), c.written);
        EXPECT_EQ (report.appliedActions.getReference (report.appliedActions.size() - 1),
                   "Perception no-op guard emitted an aligned bounded filter-contour delta.");
    }
}

TEST (PatchCompilerDriver, HarshnessToleranceFromTargetsCueWordsAndType)
{
    // The three targets are overwritten after specFor has run, so the numbers given by the test
    // count, whatever the fixture put there.
    const auto spec =
        [] (const char* prompt, float digital, float metallic, float aggression, SoundType type = SoundType::lead)
    {
        auto s = specFor (type, prompt);
        s.digital = digital;
        s.metallic = metallic;
        s.aggression = aggression;
        return s;
    };
    // With all targets at zero, the cue words alone reach the full tolerance of 1.
    EXPECT_FLOAT_EQ (OrlunePatchCompiler::harshnessToleranceFor (spec ("harsh neuro bass", 0, 0, 0)), 1.0f);
    EXPECT_FLOAT_EQ (OrlunePatchCompiler::harshnessToleranceFor (spec ("a lead", 0.2f, 0.1f, 0.3f)), 0.216f);
    // Same targets as the line before: the one word "glitch" lifts the result from 0.216 to 0.88.
    EXPECT_FLOAT_EQ (OrlunePatchCompiler::harshnessToleranceFor (spec ("glitch lead", 0.2f, 0.1f, 0.3f)), 0.88f);
    EXPECT_FLOAT_EQ (OrlunePatchCompiler::harshnessToleranceFor (spec ("DX7 bells", 0, 0, 0)), 0.68f);
    // An empty prompt and zero targets leave only the sound type to account for the 0.58.
    EXPECT_FLOAT_EQ (OrlunePatchCompiler::harshnessToleranceFor (spec ("", 0, 0, 0, SoundType::fx)), 0.58f);
}

TEST (PatchCompilerDriver, SuppressorPrePassWritesOffValuesFirst)
{
    const auto catalogs = makeIntentCatalogs();
    const OrlunePatchCompiler compiler;
    const auto recipe = recipeFor ("RetrievalSeed", VelmiraVariationAxis::HarmonicBody);

    // The pre-pass's writes come before every body write.
    const auto firstChanges = [] (const OrluneCompileResult& result, int count)
    {
        // Takes just the head of the list, because the body stages add their own lines after it
        // and those are not the subject here.
        juce::StringArray lines;
        lines.addArray (result.report.parameterChanges, 0, count);
        return lines;
    };
    // "dry" covers delay, reverb, chorus and phaser. ARP_ON is also on in the seed, but the action
    // line does not name it.
    auto dry = compiler.compile (recipe, wetSeed(), catalogs, specFor (SoundType::pad, "", {"dry"}));
    EXPECT_EQ (firstChanges (dry, 5),
               juce::StringArray ({"DELAY_MIX: 0.300000 -> 0.000000", "REVERB_MIX: 0.400000 -> 0.000000",
                                   "REVERB_BYPASS: 0.000000 -> 1.000000", "CHORUS_MIX: 0.500000 -> 0.000000",
                                   "PHASER_MIX: 0.200000 -> 0.000000"}));
    EXPECT_TRUE (dry.report.appliedActions.contains ("Absolute suppressor pre-pass applied before ordinary Velmira "
                                                     "writes: delay_mix=0, reverb_mix=0/reverb_bypass=1, "
                                                     "chorus_mix=0/phaser_mix=0."));

    // A stated suppression wins over what the detector reads into the prompt.
    auto spec = specFor (SoundType::pad, "pad with no delay", {"dry"});
    // Both sources are present on purpose: "dry" alone would also switch off the reverb, chorus
    // and phaser.
    spec.canonicalIntents = {"suppress.delay"};
    const auto stated = compiler.compile (recipe, wetSeed(), catalogs, spec);
    // The second change is already a body write, which shows that the delay was the only parameter
    // the pre-pass wrote.
    EXPECT_EQ (firstChanges (stated, 2),
               juce::StringArray ({"DELAY_MIX: 0.300000 -> 0.000000", "OSC1_WT_TABLE: (absent in seed) -> 2.000000"}));
    EXPECT_TRUE (stated.report.appliedActions.contains (
        "Absolute suppressor pre-pass applied before ordinary Velmira writes: delay_mix=0."));

    // Only the phaser: written once, in its own row; nothing suppressed writes nothing.
    OrluneCompileReport report;
    auto state = wetSeed();
    const IntentParameterCatalog catalog;
    // Called on its own, so the report holds the lines of the pre-pass and nothing from the body
    // stages.
    compiler.applySuppressorPrePass (state, specFor (SoundType::pad, "no phaser please"), catalog, report);
    EXPECT_EQ (report.parameterChanges, juce::StringArray ("PHASER_MIX: 0.200000 -> 0.000000"));
    EXPECT_EQ (report.appliedActions.getReference (report.appliedActions.size() - 1),
               "Absolute suppressor pre-pass applied before ordinary Velmira writes: phaser_mix=0.");
    // The report is cleared first; otherwise the phaser action from the call above would still be
    // in it and the check for no actions would fail.
    report = {};
    compiler.applySuppressorPrePass (state, specFor (SoundType::pad, "lush pad"), catalog, report);
    EXPECT_TRUE (report.appliedActions.isEmpty());
}
} // namespace
