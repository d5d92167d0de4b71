/*
 * Runs the archetype and instrument recipe stages on small states and checks which recipe is
 * chosen, which parameters it writes and which it leaves alone. The shared runner opens the
 * compile context, tries the archetype stage and falls back to the instrument stage, then returns
 * the state, the report and which stage matched. Tests seed a parameter when they need to tell a
 * value that was kept from one that was written. Without a seed, a parameter nobody wrote reads
 * back as NaN.
 */
#include "intent/IntentCatalogs.h"
#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/OrlunePatchCompiler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace orlune::intent;
using orlune::test::makeSeedState;
using orlune::test::paramValue;
using orlune::test::specFor;

struct RecipeRun
{
    juce::ValueTree state;
    OrluneCompileReport report;
    bool archetype = false, instrument = false;
};

// The archetype stage, then the instrument stage when no archetype matched, on a copy of
// the seed, as the compile driver runs them.
RecipeRun runRecipes (const OrluneIntentSpec& spec, int candidateIndex,
                      const juce::ValueTree& seed = makeSeedState ({}), const VelmiraFxPlan& fxPlan = {})
{
    // The context is opened on the same tree that the stages then write to, and before either of
    // them runs.
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    OrlunePatchRecipe recipe;
    recipe.candidateIndex = candidateIndex;
    recipe.candidatePlan.fxPlan = fxPlan;
    // The copy keeps the caller's seed unchanged, so one seed can serve several runs that are
    // compared with each other.
    RecipeRun run{seed.createCopy(), {}};
    compiler.beginCompileContext (run.state, spec);
    run.archetype = compiler.applyArchetypeRecipe (run.state, recipe, spec, catalog, run.report);
    if (!run.archetype)
        run.instrument = compiler.applyInstrumentRecipe (run.state, recipe, spec, catalog, run.report);
    return run;
}

TEST (SoundRecipeStages, FirstDescribedArchetypeWinsOverInstruments)
{
    // Marimba comes first in the descriptors, yet the bass archetype wins, because the instrument
    // stage is not reached once an archetype has matched. The order of the descriptors does not
    // change that.
    auto both = runRecipes (specFor (SoundType::bass, "", {"marimba", "reese_bass"}), 0);
    EXPECT_TRUE (both.archetype);
    EXPECT_FALSE (both.instrument);
    EXPECT_TRUE (both.report.appliedActions.contains ("Archetype recipe applied: reese_bass (variation 0)."));
    EXPECT_FLOAT_EQ (paramValue (both.state, "OSC1_UNISON_VOICES"), 4.0f);

    // The descriptor is in capitals on purpose: matching a recipe ignores case. The cutoff is 520
    // + 6200 × 0.42 = 3124.
    const auto marimba = runRecipes (specFor (SoundType::keys, "", {"MARIMBA"}), 2);
    EXPECT_TRUE (marimba.instrument);
    EXPECT_EQ (marimba.report.appliedActions.strings.getLast(), "Instrument recipe applied: marimba (variation 2).");
    EXPECT_FLOAT_EQ (paramValue (marimba.state, "FILTER1_CUTOFF"), 520.0f + 6200.0f * 0.42f);
    // An instrument never keeps a warp, and its kept fields stay as the seed has them.
    const auto warped =
        runRecipes (specFor (SoundType::keys, "", {"marimba"}), 0,
                    makeSeedState ({{"OSC1_WARP_AMOUNT", 0.5}, {"OSC2_WARP_AMOUNT", 0.3}, {"CHORUS_MIX", 0.4}}));
    EXPECT_EQ (paramValue (warped.state, "OSC1_WARP_AMOUNT"), 0.0f);
    EXPECT_EQ (paramValue (warped.state, "OSC2_WARP_AMOUNT"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue (warped.state, "CHORUS_MIX"), 0.4f);

    const auto nothing = runRecipes (specFor (SoundType::pad, "warm pad", {"warm"}), 0);
    EXPECT_FALSE (nothing.archetype || nothing.instrument);
    EXPECT_TRUE (nothing.report.appliedActions.isEmpty() && nothing.report.parameterChanges.isEmpty());
    // The default seed has no parameters, so a count of 0 shows that a run without a match creates
    // none either.
    EXPECT_EQ (nothing.state.getNumChildren(), 0);
}

TEST (SoundRecipeStages, FirstCandidateKeepsToCoreTables)
{
    struct Case
    {
        const char* id;
        int candidateIndex;
        int osc1, osc2;
    };
    // Candidate 0 may get other wavetables than later candidates of the same recipe: neuro_bass
    // plays 1 and 1 at index 0 but 10 and 14 at index 1, and marimba's first oscillator moves from
    // 1 to 4 by index 3.
    const Case cases[]{
        {"neuro_bass", 0, 1, 1}, {"neuro_bass", 1, 10, 14}, {"supersaw_lead", 0, 2, 2}, {"acid_line_bass", 0, 7, 6},
        {"reese_bass", 0, 3, 6}, {"hoover_bass", 0, 3, 1},  {"marimba", 0, 1, 1},       {"marimba", 3, 4, 1},
    };
    for (const auto& c : cases)
    {
        // Every case asks for a bass, even supersaw_lead and marimba, so a recipe is found by its
        // descriptor and not by the requested sound type.
        const auto run = runRecipes (specFor (SoundType::bass, "", {c.id}), c.candidateIndex);
        EXPECT_EQ (paramValue (run.state, "OSC1_WT_TABLE"), (float)c.osc1) << c.id << " " << c.candidateIndex;
        EXPECT_EQ (paramValue (run.state, "OSC2_WT_TABLE"), (float)c.osc2) << c.id << " " << c.candidateIndex;
    }
}

TEST (SoundRecipeStages, RowValuesReachTheirParameters)
{
    const auto cleanSub = runRecipes (specFor (SoundType::bass, "", {"clean_sub"}), 0);
    // Row values are converted on the way to the parameter: clean_sub's row holds a cutoff of 0.28
    // and a glide of 0.02, which arrive as 1524 and 3.6.
    EXPECT_FLOAT_EQ (paramValue (cleanSub.state, "FILTER1_CUTOFF"), 1524.0f);
    EXPECT_FLOAT_EQ (paramValue (cleanSub.state, "GLIDE_TIME"), 3.6f);
    EXPECT_FLOAT_EQ (paramValue (cleanSub.state, "FILTER1_ENV_AMOUNT"), 320.0f);
    EXPECT_TRUE (std::isnan (paramValue (cleanSub.state, "FM_DEPTH_A_B"))) << "a kept field writes nothing";
    EXPECT_TRUE (std::isnan (paramValue (cleanSub.state, "OSC1_UNISON_VOICES")));
    EXPECT_EQ (cleanSub.report.appliedActions.strings.getLast(), "Archetype recipe applied: clean_sub (variation 0).");

    const auto glassPad = runRecipes (specFor (SoundType::pad, "", {"glass_pad"}), 1);
    EXPECT_FLOAT_EQ (paramValue (glassPad.state, "FILTER1_CUTOFF"), 5356.0f);

    // The seeded 7 shows that the fine tuning is really written to 0 and not just absent.
    const auto neuro =
        runRecipes (specFor (SoundType::bass, "", {"neuro_bass"}), 0, makeSeedState ({{"OSC2_FINE", 7.0}}));
    EXPECT_NEAR (paramValue (neuro.state, "FM_DEPTH_A_B"), 1.832f, 1e-5f);
    EXPECT_EQ (paramValue (neuro.state, "OSC2_FINE"), 0.0f);
    EXPECT_EQ (paramValue (neuro.state, "OSC1_WARP_MODE"), 6.0f);
    EXPECT_FLOAT_EQ (paramValue (neuro.state, "OSC2_WARP_AMOUNT"), 0.28f);
    const auto fmBass = runRecipes (specFor (SoundType::bass, "", {"fm_bass"}), 0);
    EXPECT_FLOAT_EQ (paramValue (fmBass.state, "FM_DEPTH_A_B"), 2.17f);

    const auto rubber = runRecipes (specFor (SoundType::bass, "", {"rubber_bass"}), 0);
    // This row names no warp mode, only an amount of 0.12. The stage then supplies mode 6 itself,
    // since an amount needs a mode to act on.
    EXPECT_EQ (paramValue (rubber.state, "OSC1_WARP_MODE"), 6.0f);
    EXPECT_FLOAT_EQ (paramValue (rubber.state, "OSC1_WARP_AMOUNT"), 0.12f);

    const auto arp = runRecipes (specFor (SoundType::arp, "", {"psy_arp"}), 0);
    EXPECT_EQ (paramValue (arp.state, "ARP_ON"), 1.0f);
    auto removed = specFor (SoundType::arp, "psy arp without arp", {"psy_arp"});
    removed.canonicalIntents = {"remove.arp"};
    // The arpeggiator starts switched on, so the removal intent must actively write 0; skipping
    // the write would leave it at 1.
    const auto noArp = runRecipes (removed, 0, makeSeedState ({{"ARP_ON", 1.0}}));
    EXPECT_EQ (paramValue (noArp.state, "ARP_ON"), 0.0f);
}

TEST (SoundRecipeStages, SuppressionsAndPlannedStylesOwnTheirEffects)
{
    // One seed of 0.5 separates three outcomes: 0 when the request suppresses the delay, 0.5 when
    // an effects plan already names a delay style and the recipe stands back, and 0.28 from the
    // recipe's own row otherwise.
    const auto seed = makeSeedState ({{"DELAY_MIX", 0.5}});
    auto noDelay = specFor (SoundType::stab, "dub stab", {"dub_stab", "no-delay"});
    const auto suppressed = runRecipes (noDelay, 0, seed);
    EXPECT_EQ (paramValue (suppressed.state, "DELAY_MIX"), 0.0f);

    VelmiraFxPlan planned;
    planned.delayStyle = "dub";
    const auto deferred = runRecipes (specFor (SoundType::stab, "dub stab", {"dub_stab"}), 0, seed, planned);
    EXPECT_FLOAT_EQ (paramValue (deferred.state, "DELAY_MIX"), 0.5f);
    // The value alone could hide a write of an equal value or a change to another delay parameter,
    // so the change lines are searched for the whole DELAY_ group.
    EXPECT_FALSE (deferred.report.parameterChanges.joinIntoString ("\n").contains ("DELAY_"));

    const auto plain = runRecipes (specFor (SoundType::stab, "dub stab", {"dub_stab"}), 0, seed);
    EXPECT_FLOAT_EQ (paramValue (plain.state, "DELAY_MIX"), 0.28f);
}
} // namespace
