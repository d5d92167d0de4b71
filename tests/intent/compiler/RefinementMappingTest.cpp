/*
 * Tests the stage that turns a refinement prompt into edits of the current sound. The refine
 * helper runs that stage alone on a given state, which it edits in place, and returns a report
 * whose lists of changes, actions, skips and warnings are compared as exact text. Some tests also
 * run the full compile, where an earlier pass may already have made an edit and a result without
 * changes is refused. The last test compiles parsed prompts against stored lists of changes.
 */
#include "intent/IntentCatalogs.h"
#include "intent/IntentParameterCatalog.h"
#include "intent/IntentSpecFixtures.h"
#include "intent/PromptToIntentLocal.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace
{
using namespace orlune::intent;
using orlune::test::makeSeedState;

// A spec whose targets trigger no fallback.
OrluneIntentSpec quietSpec (const juce::String& prompt, const juce::StringArray& descriptors = {})
{
    auto spec = orlune::test::specFor (SoundType::lead, prompt, descriptors);
    // Targets above zero could add edits of their own, and the tests below that compare a complete
    // list of changes would then fail.
    spec.movement = spec.noisiness = spec.bassEnergy = spec.aggression = 0.0f;
    return spec;
}

// Marks the recipe as a variation of the current sound in transform mode. The candidate index
// picks the lane: the four lanes repeat, so index 6 is lane 2 of pass 1, counting both from zero.
OrlunePatchRecipe transformRecipe (int candidateIndex)
{
    OrlunePatchRecipe recipe;
    recipe.seedMode = "VariationOfCurrent";
    recipe.transformMode = true;
    recipe.candidateIndex = candidateIndex;
    return recipe;
}

juce::ValueTree wetSeed()
{
    // Reverb, delay and chorus are all audible, and the reverb is frozen as well, so that
    // switching effects off leaves visible changes in the report.
    return makeSeedState ({{"REVERB_MIX", 0.4},
                           {"REVERB_BYPASS", 0.0},
                           {"REVERB_FREEZE", 1.0},
                           {"REVERB_SIZE", 0.5},
                           {"REVERB_WIDTH", 0.5},
                           {"DELAY_MIX", 0.3},
                           {"DELAY_FEEDBACK", 0.3},
                           {"DELAY_SPREAD", 0.3},
                           {"FILTER1_CUTOFF", 2000.0},
                           {"OSC1_UNISON_SPREAD", 0.4},
                           {"CHORUS_MIX", 0.3}});
}

// The stage alone on a copy of the seed.
OrluneCompileReport refine (juce::ValueTree& state, const OrluneIntentSpec& spec, int candidateIndex,
                            const OrlunePatchRecipe* recipe = nullptr)
{
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    OrluneCompileReport report;
    // A recipe passed in replaces the default one completely, including its candidate index;
    // candidateIndex is then not read, so callers give both the same number.
    compiler.applyRefinementMapping (state, recipe != nullptr ? *recipe : transformRecipe (candidateIndex), spec,
                                     catalog, report);
    return report;
}

TEST (RefinementMapping, NamesItsLaneFirst)
{
    auto state = wetSeed();
    const auto report = refine (state, quietSpec ("darker please", {"dark"}), 6);
    // The text counts lanes from one, so the third lane is called 3/4. With the strength given
    // below, the cutoff loses 0.6 * 0.6696 = 0.40176 of its value and ends at about 1196.5 Hz.
    EXPECT_EQ (report.appliedActions[0], "R2-c Transform lane 3/4 refinement of current sound: darker please");
    // Lane 2 of pass 1: strength 0.6696.
    EXPECT_NEAR (*readNativeParamValue (state, "FILTER1_CUTOFF"), 2000.0f * (1.0f - 0.6f * 0.6696f), 0.01f);
}

TEST (RefinementMapping, RemovingANamedEffectWritesOnlyItsOffValues)
{
    // The prompt also asks for brighter and wider, and the descriptors say so too. Removing a
    // named effect takes over the whole refinement, so neither wish may touch the filter or the
    // unison spread.
    auto spec = quietSpec ("remove the reverb and make it brighter and wider", {"bright", "wide"});
    spec.canonicalIntents = {"suppress.reverb"};

    auto state = wetSeed();
    const auto report = refine (state, spec, 0);
    // The whole list is compared, order included, so an extra edit fails here just as a missing
    // one does. Freeze is part of the off values because the seed has it on.
    EXPECT_EQ (report.parameterChanges,
               juce::StringArray ({"REVERB_MIX: 0.400000 -> 0.000000", "REVERB_BYPASS: 0.000000 -> 1.000000",
                                   "REVERB_FREEZE: 1.000000 -> 0.000000"}));
    EXPECT_EQ (report.appliedActions.getReference (report.appliedActions.size() - 1),
               "R2-f atomic cleanup emitted only semantic-contract parameters; no unrelated support edits were added.");
    EXPECT_TRUE (report.warnings.isEmpty());
    EXPECT_FALSE (report.zeroChangeTransform);

    // After the compile's pre-pass has switched the reverb off, its first two writes change nothing.
    const OrlunePatchCompiler compiler;
    // Runs on a fresh wetSeed, since the state above already has its reverb switched off. The
    // mapping then finds mix and bypass at their off values and reports them as unchanged, yet the
    // three changes still appear in the final report because it is measured over the whole
    // compile.
    const auto result = compiler.compile (transformRecipe (0), wetSeed(), makeIntentCatalogs(), spec);
    EXPECT_TRUE (result.success);
    EXPECT_TRUE (result.report.skippedActions.contains ("Unchanged approved parameter: REVERB_MIX remained 0.000000"));
    EXPECT_TRUE (
        result.report.skippedActions.contains ("Unchanged approved parameter: REVERB_BYPASS remained 1.000000"));
    EXPECT_EQ (result.report.parameterChanges.size(), 3) << result.report.parameterChanges.joinIntoString ("\n");

    // Every named effect, in its fixed order, and the arpeggiator without being named.
    spec = quietSpec ("no echo, no chorus and no phaser", {"no-delay"});
    // The arpeggiator is not in the prompt; only this intent asks for its removal.
    spec.canonicalIntents = {"remove.arp"};
    state = makeSeedState ({{"DELAY_MIX", 0.3},
                            {"DELAY_FEEDBACK", 0.3},
                            {"DELAY_SPREAD", 0.3},
                            {"CHORUS_MIX", 0.3},
                            {"PHASER_MIX", 0.3},
                            {"ARP_ON", 1.0}});
    const auto all = refine (state, spec, 2);
    // Switching the delay off also clears its feedback and spread, and the order is delay, chorus,
    // phaser, arpeggiator, whatever the order of the words. Index 2 has no effect on these values,
    // as off means the same in every lane.
    EXPECT_EQ (all.parameterChanges,
               juce::StringArray ({"DELAY_MIX: 0.300000 -> 0.000000", "DELAY_FEEDBACK: 0.300000 -> 0.000000",
                                   "DELAY_SPREAD: 0.300000 -> 0.000000", "CHORUS_MIX: 0.300000 -> 0.000000",
                                   "PHASER_MIX: 0.300000 -> 0.000000", "ARP_ON: 1.000000 -> 0.000000"}));
}

TEST (RefinementMapping, ASuppressedEffectTheRowsReachIsSkippedExceptItsOffValues)
{
    // Reverb is forbidden but not named: the room contract still runs for the delay and reaches
    // the reverb, whose other controls are skipped.
    auto spec = quietSpec ("more delay and room effects");
    spec.canonicalIntents = {"suppress.reverb"};
    auto state = wetSeed();
    const auto report = refine (state, spec, 0);

    // Mix and bypass may be written although the reverb is suppressed, because they are what
    // silences it. Freeze keeps its 1, unlike in the test above, where the prompt names the reverb
    // and its full set of off values is written.
    EXPECT_EQ (readNativeParamValue (state, "REVERB_MIX"), 0.0f);
    EXPECT_EQ (readNativeParamValue (state, "REVERB_BYPASS"), 1.0f);
    EXPECT_EQ (readNativeParamValue (state, "REVERB_FREEZE"), 1.0f);
    for (const auto& line : report.parameterChanges)
        if (line.startsWith ("REVERB_"))
        {
            EXPECT_TRUE (line.startsWith ("REVERB_MIX:") || line.startsWith ("REVERB_BYPASS:")) << line;
        }
    int suppressed = 0;
    for (const auto& line : report.skippedActions)
        if (line.startsWith ("Suppressed reverb parameter by dry/no-reverb/no-space intent: "))
            ++suppressed;
    // At least two skips are required, which shows that the rows did try to reach the reverb and
    // were held back, and not that they never ran.
    EXPECT_GE (suppressed, 2) << report.skippedActions.joinIntoString ("\n");
    // The delay in the same contract must go on working: 0.3 rises by 0.065.
    EXPECT_TRUE (report.parameterChanges.contains ("DELAY_MIX: 0.300000 -> 0.365000"));
}

TEST (RefinementMapping, PositiveEffectContractRaisesTheMixAndMovesOneSecondaryControl)
{
    // expectedChanges need only be among the reported changes, so a row can pass while the stage
    // makes further edits. A null line skips the check of the action text.
    struct Case
    {
        const char* prompt;
        int index;
        juce::ValueTree seed;
        const char* delayStyle;
        juce::StringArray expectedChanges; // among the changes
        const char* line;
    };
    // Each lane moves another secondary control: feedback in lane 0, spread in lane 1, the synced
    // division in lane 2. "(absent in seed)" marks a parameter that the seed does not hold and the
    // stage adds. With a delay style of "tape" the line credits the plan for the delay, and with
    // "none" it credits the prompt. A bypassed reverb is switched on before its mix is raised,
    // since a higher mix would otherwise stay unheard.
    const Case cases[]{
        {"more delay",
         0,
         makeSeedState ({{"DELAY_MIX", 0.3}, {"DELAY_FEEDBACK", 0.3}}),
         "none",
         {"DELAY_MIX: 0.300000 -> 0.365000", "DELAY_FEEDBACK: 0.300000 -> 0.340000"},
         "R2-g positive delay Transform contract materialized DELAY_MIX plus secondary control for "
         "prompt-positive-delay."},
        // At 0.94 or more the lane's ceiling replaces the mix, even when that lowers it.
        {"more delay", 3, makeSeedState ({{"DELAY_MIX", 0.95}}), "none", {"DELAY_MIX: 0.950000 -> 0.900000"}, nullptr},
        // Below the floor the mix goes to the floor; the ping-pong flips when the division did not change.
        {"more echo",
         2,
         makeSeedState ({{"DELAY_MIX", 0.0}, {"DELAY_RATE_SYNC", 12.0}, {"DELAY_PING_PONG", 1.0}}),
         "tape",
         {"DELAY_MIX: 0.000000 -> 0.300000", "DELAY_SYNC: (absent in seed) -> 1.000000",
          "DELAY_RATE_SYNC: 12.000000 -> 9.000000"},
         "R2-g positive delay Transform contract materialized DELAY_MIX plus secondary control for "
         "plan-positive-delay."},
        // A mix already at its next value takes the lane's alternation.
        {"more delay",
         1,
         makeSeedState ({{"DELAY_MIX", 0.2}, {"DELAY_SPREAD", 0.56}}),
         "none",
         {"DELAY_MIX: 0.200000 -> 0.265000", "DELAY_SPREAD: 0.560000 -> 0.320000"},
         nullptr},
        {"more reverb",
         1,
         makeSeedState ({{"REVERB_MIX", 0.1}, {"REVERB_BYPASS", 1.0}}),
         "none",
         {"REVERB_BYPASS: 1.000000 -> 0.000000", "REVERB_MIX: 0.100000 -> 0.180000",
          "REVERB_TONE: (absent in seed) -> 0.440000"},
         "R2-g positive reverb Transform contract materialized REVERB_MIX plus secondary control for "
         "prompt-positive-reverb."},
        {"more reverb",
         3,
         makeSeedState ({{"REVERB_MIX", 0.2}}),
         "none",
         {"REVERB_MIX: 0.200000 -> 0.235000", "REVERB_SIZE: (absent in seed) -> 0.480000",
          "REVERB_WIDTH: (absent in seed) -> 0.720000"},
         nullptr},
    };
    for (const auto& c : cases)
    {
        auto recipe = transformRecipe (c.index);
        recipe.candidatePlan.fxPlan.delayStyle = c.delayStyle;
        // The copy protects the table: a ValueTree shares its data, so edits would reach the row's
        // seed even though the array is const.
        auto state = c.seed.createCopy();
        const auto report = refine (state, quietSpec (c.prompt), c.index, &recipe);
        for (const auto& change : c.expectedChanges)
            EXPECT_TRUE (report.parameterChanges.contains (change))
                << c.prompt << " " << c.index << ": " << change << "\n"
                << report.parameterChanges.joinIntoString ("\n");
        if (c.line != nullptr)
        {
            EXPECT_TRUE (report.appliedActions.contains (c.line)) << c.prompt;
        }
    }

    // More reverb never makes the room smaller nor its wet narrower: a room at or above the
    // lane's size and at full width keeps both.
    for (const auto& [index, size, secondary] : {std::tuple{3, 0.5, "REVERB_CHARACTER: (absent in seed) -> 0.080000"},
                                                 std::tuple{0, 0.58, "REVERB_PRE_DELAY: (absent in seed) -> 8.000000"}})
    {
        // The row for index 3 above moves size to 0.48 and width to 0.72. Here the seed already
        // has 0.5 and 1.0, so both writes would shrink the room or narrow it, and the secondary
        // move goes to REVERB_CHARACTER instead.
        auto recipe = transformRecipe (index);
        auto state = makeSeedState ({{"REVERB_MIX", 0.2}, {"REVERB_SIZE", size}, {"REVERB_WIDTH", 1.0}});
        const auto report = refine (state, quietSpec ("more reverb"), index, &recipe);
        EXPECT_TRUE (report.parameterChanges.contains (secondary)) << report.parameterChanges.joinIntoString ("\n");
        for (const auto& line : report.parameterChanges)
            EXPECT_FALSE (line.startsWith ("REVERB_SIZE:") || line.startsWith ("REVERB_WIDTH:")) << index << ": " << line;
    }

    // The division sat at its alternation and moved, so the ping-pong stays.
    auto state = makeSeedState ({{"DELAY_MIX", 0.3}, {"DELAY_RATE_SYNC", 5.0}, {"DELAY_PING_PONG", 1.0}});
    // The returned report is not needed, as the checks read the state. Here 5 becomes 12, whereas
    // a division of 12 became 9 in the table above.
    refine (state, quietSpec ("more delay"), 2);
    EXPECT_EQ (readNativeParamValue (state, "DELAY_RATE_SYNC"), 12.0f);
    EXPECT_EQ (readNativeParamValue (state, "DELAY_PING_PONG"), 1.0f);
}

TEST (RefinementMapping, APromptWithNothingToChangeSaysSo)
{
    auto state = wetSeed();
    // The spaces at both ends are there to be trimmed: the warning quotes the prompt without them.
    const auto spec = quietSpec ("  hmm, make it nice  ");
    const auto report = refine (state, spec, 0);
    EXPECT_TRUE (report.parameterChanges.isEmpty());
    // The stage itself only flags a transform without changes and warns. Refusing it is left to
    // the compile, which turns the same case into an error further down.
    EXPECT_TRUE (report.zeroChangeTransform);
    EXPECT_EQ (report.warnings,
               juce::StringArray ("I understood \"hmm, make it nice\" but found nothing to change on the current "
                                  "sound. Try a direction, e.g. brighter / darker, wider, drier, less reverb, "
                                  "more / less movement, less FM, longer."));

    const OrlunePatchCompiler compiler;
    const auto result = compiler.compile (transformRecipe (0), wetSeed(), makeIntentCatalogs(), spec);
    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.report.errors,
               juce::StringArray ("Rejected zero-change Transform candidate: no approved APVTS parameter changed."));

    // Two changes from the rows: no repair and no repair line.
    state = makeSeedState ({{"OSC1_UNISON_VOICES", 3.0}, {"OSC1_UNISON_DETUNE", 0.2}, {"GLIDE_TIME", 50.0}, {"DECAY", 0.5}});
    // The seed holds exactly what the two wishes need, plus a DECAY that neither mentions. Two
    // edits already meet the floor of two writes, so the exact list shows that nothing was added.
    const auto two = refine (state, quietSpec ("more detune and glide"), 0);
    EXPECT_EQ (two.parameterChanges,
               juce::StringArray ({"OSC1_UNISON_DETUNE: 0.200000 -> 0.320000", "GLIDE_TIME: 50.000000 -> 80.000000"}));
    for (const auto& line : two.appliedActions)
        EXPECT_FALSE (line.startsWith ("R2-d")) << line;

    // One change: the repair adds its row and says so.
    state = makeSeedState ({{"OSC1_UNISON_VOICES", 3.0}, {"OSC1_UNISON_DETUNE", 0.2}, {"DECAY", 0.5}});
    // Without GLIDE_TIME in the seed and without the wish for it, the detune is the only edit and
    // falls short of the floor. The repair brings the count from one to three, so it adds a whole
    // row and does not stop at the second write.
    const auto one = refine (state, quietSpec ("more detune"), 0);
    EXPECT_EQ (one.parameterChanges.size(), 3) << one.parameterChanges.joinIntoString ("\n");
    EXPECT_TRUE (one.appliedActions.contains ("R2-d Transform repair/fill added support deltas to satisfy the "
                                              "unchanged two-write floor without weakening the gate."));
}

TEST (RefinementMapping, DescriptorsWinOverTheirTargetFallbacks)
{
    auto spec = quietSpec ("warmer", {"warm"});
    // A warmth of 0.7 could darken the filter through the target fallback as well. The single
    // change from 2000 to 1400, a factor of 0.7, shows that only the descriptor acted and that the
    // cut was not applied twice.
    spec.warmth = 0.7f;
    auto state = makeSeedState ({{"FILTER1_CUTOFF", 2000.0}});
    const auto report = refine (state, spec, 0);
    EXPECT_EQ (report.parameterChanges, juce::StringArray ("FILTER1_CUTOFF: 2000.000000 -> 1400.000000"));
}

// Transform compiles of parsed prompts on the processor's whole canonical sound, one per lane.
// ORLUNE_REGENERATE_GOLDEN=1 prints the lists instead of checking them.
TEST (RefinementMapping, TransformsOfTheCanonicalSoundMatchTheirGoldenChanges)
{
    // One expected result, found by prompt and candidate index together. The rows come from the
    // included file, and their order there does not matter.
    struct Golden
    {
        const char* prompt;
        int index;
        juce::StringArray changes;
    };
    const Golden goldens[]{
#include "RefinementGolden.inc"
    };

    MirewhelpAudioProcessor processor;
    const auto seed = processor.createCanonicalFullSoundState();
    const auto catalogs = makeIntentCatalogs();
    const PromptToIntentLocal parser;
    const OrlunePatchCompiler compiler;
    // Only the presence of the variable counts, so setting it to 0 also prints the lists.
    const bool regenerate = std::getenv ("ORLUNE_REGENERATE_GOLDEN") != nullptr;

    // Three prompts in four lanes make twelve compiles, all from the same seed, and each must have
    // its own row in the stored list.
    for (const auto* prompt : {"darker and wider", "more reverb", "no chorus"})
        for (int index = 0; index < 4; ++index)
        {
            const auto spec = parser.parse (prompt, {});
            const auto result = compiler.compile (transformRecipe (index), seed, catalogs, spec);
            // A transform of this kind has to leave both plans at their defaults. These two checks
            // come before the branch for printing, so they also run while the lists are
            // regenerated.
            EXPECT_EQ (result.filterCorePlan, VelmiraFilterCorePlan{}) << prompt;
            EXPECT_EQ (result.performancePlan, VelmiraPerformancePlan{}) << prompt;
            if (regenerate)
            {
                // Prints a row in the form of a Golden initialiser, ready to stand in the included
                // list, and then skips the comparison.
                std::cout << "    {\"" << prompt << "\", " << index << ", {";
                for (const auto& line : result.report.parameterChanges)
                    std::cout << "\"" << line << "\", ";
                std::cout << "}},\n";
                continue;
            }
            const auto golden =
                std::find_if (std::begin (goldens), std::end (goldens),
                              [&] (const Golden& g) { return juce::String (g.prompt) == prompt && g.index == index; });
            // Must be an ASSERT, because the iterator is dereferenced next and the end of the
            // array is no valid row. A missing row therefore ends the test at once and the
            // remaining prompts are not compared.
            ASSERT_NE (golden, std::end (goldens)) << prompt << " " << index;
            EXPECT_EQ (result.report.parameterChanges, golden->changes) << prompt << " " << index;
            // The canonical sound has no chorus to remove: that Transform changes nothing and is refused.
            EXPECT_EQ (result.success, !golden->changes.isEmpty()) << prompt << " " << index;
        }
}
} // namespace
