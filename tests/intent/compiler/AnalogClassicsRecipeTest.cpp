/*
 * Runs the Analog Classics recipe of the patch compiler and checks the parameters and report lines
 * it leaves behind. Most tests go through runAnalog, which applies the recipe to a private copy of
 * a seed state and hands back the result, the state and the report. Tables of prompts then pin the
 * family chosen, the values per variation, and how Create and Transform differ. The last test
 * skips the recipe and drives the block writers directly on one shared state, so its steps depend
 * on their order.
 */
#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/AnalogBlockWriter.h"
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

// Outcome of one recipe run; runAnalog fills it by position, so the order of the fields matters.
struct AnalogRun
{
    bool applied = false;
    juce::ValueTree state;
    OrluneCompileReport report;
};

// Applies the recipe once to a copy of the seed. With the default empty seed, a parameter found in
// the result must have been written during the run.
AnalogRun runAnalog (const OrluneIntentSpec& spec, int candidateIndex, bool transform = false,
                     const juce::ValueTree& seed = makeSeedState ({}), const VelmiraFxPlan& fxPlan = {})
{
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    OrlunePatchRecipe recipe;
    recipe.candidateIndex = candidateIndex;
    recipe.transformMode = transform;
    recipe.candidatePlan.fxPlan = fxPlan;
    // juce::ValueTree is a shared handle, so without createCopy the run would write into the
    // caller's seed.
    AnalogRun run{false, seed.createCopy(), {}};
    // The context is opened on the same state and spec that the recipe then receives, and before
    // it runs.
    compiler.beginCompileContext (run.state, spec);
    run.applied = compiler.applyAnalogClassicsRecipe (run.state, recipe, spec, catalog, run.report);
    return run;
}

// Finds the report line that names the recipe. It returns an empty string when there is none, so
// the text checks on it fail instead of crashing.
juce::String adapterLine (const AnalogRun& run)
{
    for (const auto& line : run.report.appliedActions)
        if (line.startsWith ("R2-l Analog Classics adapter applied: "))
            return line;
    return {};
}

TEST (AnalogClassicsRecipe, CuesChooseTheFamilyInPrecedence)
{
    struct Case
    {
        const char* prompt;
        SoundType type;
        bool transform;
        const char* recipeAndFamily; // empty: the recipe gives up
    };
    // Rows are chosen so that cues compete. "acid juno pwm bass" shows acid beating juno and pwm,
    // and "juno pwm lead" shows juno beating pwm. The word "bass" gives an acid bass even for a
    // pad type, yet a lead type turns "acid bass" into an acid lead. "analog arp" gives up in
    // Create but has a fallback in Transform, and "analogue pad" gives up although it contains the
    // letters of "analog".
    const Case cases[]{
        {"acid juno pwm bass", SoundType::pad, false, "acid_bass_va; analogRecipeFamily=acid_bass"},
        {"acid bass", SoundType::lead, false, "acid_lead_va; analogRecipeFamily=acid_lead"},
        {"squelchy acid lead", SoundType::bass, false, "acid_lead_va; analogRecipeFamily=acid_lead"},
        {"tb303 line", SoundType::bass, false, "acid_bass_va; analogRecipeFamily=acid_bass"},
        {"juno pwm lead", SoundType::lead, false, "chorus_poly_pad_va; analogRecipeFamily=chorus_poly_pad"},
        {"pwm strings", SoundType::bass, false, "pwm_lead_va; analogRecipeFamily=pwm_lead"},
        {"pulse width pad", SoundType::lead, false, "pwm_pad_va; analogRecipeFamily=pwm_pad"},
        {"analog bass", SoundType::bass, false, "mono_analog_bass_va; analogRecipeFamily=mono_analog_bass"},
        {"detuned analog lead", SoundType::lead, false, "detuned_dual_saw_va; analogRecipeFamily=detuned_dual_saw"},
        {"classic pad", SoundType::pad, false, "chorus_poly_style_analog_pad_va; analogRecipeFamily=chorus_poly_pad"},
        {"warm analog keys", SoundType::keys, false, "warm_analog_keys_va; analogRecipeFamily=warm_analog_keys"},
        {"saw lead", SoundType::stab, false, "classic_saw_lead_va; analogRecipeFamily=classic_saw_lead"},
        {"classic pluck", SoundType::pluck, false, "classic_saw_lead_va; analogRecipeFamily=classic_saw_lead"},
        {"classic pluck fx", SoundType::pluck, false, ""},
        {"analog arp", SoundType::arp, false, ""},
        {"analog arp", SoundType::arp, true, "analogize_current_va; analogRecipeFamily=classic_saw_lead"},
        {"warm pad", SoundType::pad, false, ""},
        {"analogue pad", SoundType::pad, false, ""},
    };
    for (const auto& c : cases)
    {
        const auto run = runAnalog (specFor (c.type, c.prompt), 0, c.transform);
        const juce::String expected (c.recipeAndFamily);
        EXPECT_EQ (run.applied, expected.isNotEmpty()) << c.prompt;
        // Giving up must leave no trace: the empty seed still has no children and no action is
        // reported.
        if (expected.isEmpty())
        {
            EXPECT_EQ (run.state.getNumChildren(), 0) << c.prompt;
            EXPECT_TRUE (run.report.appliedActions.isEmpty()) << c.prompt;
            continue;
        }
        // The closing semicolon makes the family name match in full, so a longer name that merely
        // starts the same way would fail.
        EXPECT_TRUE (adapterLine (run).contains ("analogRecipeId=" + expected + ";"))
            << c.prompt << ": " << adapterLine (run);
        EXPECT_EQ (run.report.appliedCapabilities, juce::StringArray ("oscillator_engine:virtual_analog"));
        // An absent parameter reads as NaN, which never equals zero, so these checks also prove
        // that the zeros were written.
        for (const auto* id : {"OSC1_ENGINE_TYPE", "OSC2_WARP_AMOUNT", "OSC1_MUTATE_AMOUNT", "FM_DEPTH_A_B"})
            EXPECT_EQ (paramValue (run.state, id), 0.0f) << c.prompt << " " << id;
        EXPECT_EQ (paramValue (run.state, "VISUALIZATION_MODE"), 3.0f);
    }
}

TEST (AnalogClassicsRecipe, VariationsFollowTheCandidateIndex)
{
    // Returns only the report line, since the variation number is printed there.
    const auto line = [] (int index, bool transform)
    { return adapterLine (runAnalog (specFor (SoundType::bass, "acid bass"), index, transform)); };
    EXPECT_EQ (line (0, false),
               "R2-l Analog Classics adapter applied: analogEngineUsed=true; analogRecipeId=acid_bass_va; "
               "analogRecipeFamily=acid_bass; osc1EngineType=0; osc2EngineType=0; staticWarp=off; variation=1/4.");
    // Indices past the last variation wrap around: 5 modulo 4 is 1, printed one-based as 2/4.
    EXPECT_TRUE (line (5, false).endsWith ("; staticWarp=off; variation=2/4."));
    EXPECT_TRUE (line (3, true).endsWith ("; staticWarp=off; transform=targeted; variation=4/4."));
    // Negative indices land on the first variation and do not wrap; wrapping -3 upwards by 4 would
    // give 1 and print 2/4.
    EXPECT_TRUE (line (-3, false).endsWith ("variation=1/4."));
}

// Create-mode voicings: one row per family and variation with the values that tell them apart.
TEST (AnalogClassicsRecipe, CreateVoicingsPerFamilyAndVariation)
{
    struct Case
    {
        const char* prompt;
        SoundType type;
        // Zero-based, passed on as the candidate index.
        int variation;
        float voices, cutoff, osc2Fine, osc1Wave, release;
    };
    // The detuned and classic lead rows share cutoff and release for each variation and differ in
    // the fine tuning of oscillator 2, such as -4 against -7 in the first. The word "mono" brings
    // the voice count down to 1: variation index 3 has 4 voices in the detuned row but 1 in
    // "classic mono lead".
    const Case cases[]{
        {"analog bass", SoundType::bass, 0, 1, 980, 0, 0, 0.06f},
        {"analog bass", SoundType::bass, 1, 1, 720, 0, 1, 0.045f},
        {"analog bass", SoundType::bass, 2, 1, 1450, -3, 0, 0.095f},
        {"analog bass", SoundType::bass, 3, 1, 1120, 4, 1, 0.075f},
        {"acid bass", SoundType::bass, 0, 1, 820, 0, 0, 0.06f},
        {"acid bass", SoundType::bass, 1, 1, 520, 0, 1, 0.045f},
        {"acid bass", SoundType::bass, 2, 1, 1350, -5, 0, 0.09f},
        {"acid bass", SoundType::bass, 3, 1, 680, 6, 1, 0.055f},
        {"acid lead", SoundType::lead, 0, 1, 1850, 0, 0, 0.11f},
        {"acid lead", SoundType::lead, 1, 1, 1250, 0, 1, 0.075f},
        {"acid lead", SoundType::lead, 2, 1, 2750, -5, 0, 0.16f},
        {"acid lead", SoundType::lead, 3, 1, 1550, 6, 1, 0.095f},
        {"classic lead", SoundType::lead, 0, 4, 4300, -4, 0, 0.24f},
        {"classic lead", SoundType::lead, 1, 3, 3200, 4, 0, 0.15f},
        {"classic lead", SoundType::lead, 2, 6, 6100, 8, 0, 0.38f},
        {"classic mono lead", SoundType::lead, 3, 1, 3750, -7, 0, 0.21f},
        {"detuned analog lead", SoundType::lead, 0, 4, 4300, -7, 0, 0.24f},
        {"detuned analog lead", SoundType::lead, 1, 3, 3200, 7, 0, 0.15f},
        {"detuned analog lead", SoundType::lead, 2, 6, 6100, 12, 0, 0.38f},
        {"detuned analog lead", SoundType::lead, 3, 4, 3750, -11, 0, 0.21f},
        {"pwm lead", SoundType::lead, 0, 4, 3900, -5, 1, 0.26f},
        {"pwm mono lead", SoundType::lead, 1, 1, 2900, 4, 1, 0.17f},
        {"pwm lead", SoundType::lead, 2, 6, 5400, 8, 1, 0.42f},
        {"pwm lead", SoundType::lead, 3, 5, 3400, -7, 1, 0.23f},
        {"pwm pad", SoundType::pad, 0, 7, 2800, -5, 1, 1.2f},
        {"pwm pad", SoundType::pad, 1, 6, 2100, 4, 1, 0.82f},
        {"pwm pad", SoundType::pad, 2, 9, 3900, 8, 1, 1.75f},
        {"pwm pad", SoundType::pad, 3, 8, 2450, -7, 1, 1.35f},
        {"juno pad", SoundType::pad, 0, 8, 2650, -4, 0, 1.45f},
        {"juno pad", SoundType::pad, 1, 6, 1950, 4, 0, 1.0f},
        {"juno pad", SoundType::pad, 2, 10, 3650, 7, 0, 2.1f},
        {"juno pad", SoundType::pad, 3, 9, 2300, -6, 0, 1.65f},
        {"analog keys", SoundType::keys, 0, 7, 2850, -3, 3, 0.42f},
        {"analog keys", SoundType::keys, 1, 6, 2150, 3, 0, 0.3f},
        {"analog keys", SoundType::keys, 2, 9, 4100, 6, 3, 0.62f},
        {"analog keys", SoundType::keys, 3, 8, 2500, -5, 0, 0.48f},
    };
    for (const auto& c : cases)
    {
        const auto run = runAnalog (specFor (c.type, c.prompt), c.variation);
        // Prompts repeat across rows, so the label adds the variation, one-based as in the report.
        const auto where = juce::String (c.prompt) + " " + juce::String (c.variation + 1) + "/4";
        EXPECT_EQ (paramValue (run.state, "VOICES"), c.voices) << where;
        EXPECT_FLOAT_EQ (paramValue (run.state, "FILTER1_CUTOFF"), c.cutoff) << where;
        EXPECT_EQ (paramValue (run.state, "OSC2_FINE"), c.osc2Fine) << where;
        EXPECT_EQ (paramValue (run.state, "OSC1_WAVE"), c.osc1Wave) << where;
        EXPECT_FLOAT_EQ (paramValue (run.state, "RELEASE"), c.release) << where;
    }
}

TEST (AnalogClassicsRecipe, AcidEffectsAndCleanScaling)
{
    // The word "clean" in the prompt is enough to scale the drive down; the block test below shows
    // the factor, 2.1 out of 6.0, or 0.35.
    auto clean = runAnalog (specFor (SoundType::bass, "clean acid bass"), 3);
    EXPECT_FLOAT_EQ (paramValue (clean.state, "DIST_DRIVE"), 3.15f);
    EXPECT_FLOAT_EQ (paramValue (clean.state, "DIST_MIX"), 0.069f);
    EXPECT_FLOAT_EQ (paramValue (clean.state, "FILTER1_DRIVE"), 0.135f);
    EXPECT_EQ (paramValue (clean.state, "DIST_ALGO"), 2.0f);
    EXPECT_TRUE (clean.report.parameterChanges.contains ("DIST_ALGO: (absent in seed) -> 1.000000"));
    // DIST_ALGO is written twice, first 1 and then 2, and the report keeps both steps. The acid
    // value has to come last, or the 1 from the shared effects block would stand.
    EXPECT_EQ (clean.report.parameterChanges.strings.getLast(), "DIST_ALGO: 1.000000 -> 2.000000");

    // An acid bass never gets delay; an acid lead does unless nothing asks for one.
    VelmiraFxPlan delayed;
    delayed.delayStyle = "dub";
    // Both the prompt's "echo" and the plan's delay style ask for delay here, and the bass still
    // gets an exact zero.
    EXPECT_EQ (paramValue (
                   runAnalog (specFor (SoundType::bass, "acid bass echo"), 0, false, makeSeedState ({}), delayed).state,
                   "DELAY_MIX"),
               0.0f);
    // The plan alone is enough, as this prompt does not mention delay; the next check has the
    // request in the prompt alone.
    EXPECT_FLOAT_EQ (
        paramValue (runAnalog (specFor (SoundType::lead, "acid lead"), 0, false, makeSeedState ({}), delayed).state,
                    "DELAY_MIX"),
        0.06f);
    EXPECT_FLOAT_EQ (paramValue (runAnalog (specFor (SoundType::lead, "acid lead with delay"), 0).state, "DELAY_MIX"),
                     0.06f);
    EXPECT_EQ (paramValue (runAnalog (specFor (SoundType::lead, "acid lead"), 0).state, "DELAY_MIX"), 0.0f);

    // A saw-lead voicing without chorus leaves the seed's chorus rate and depth.
    const auto sawLead = runAnalog (specFor (SoundType::lead, "classic lead"), 1, false,
                                    makeSeedState ({{"CHORUS_RATE", 2.0}, {"CHORUS_DEPTH", 0.9}}));
    // The mix is written as zero while rate and depth keep the seed's 2.0 and 0.9, values picked
    // to show up if they were overwritten.
    EXPECT_EQ (paramValue (sawLead.state, "CHORUS_MIX"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue (sawLead.state, "CHORUS_RATE"), 2.0f);
    EXPECT_FLOAT_EQ (paramValue (sawLead.state, "CHORUS_DEPTH"), 0.9f);
}

TEST (AnalogClassicsRecipe, TransformOnlyRaisesCharacterParameters)
{
    // Only the drive varies between the runs; the cutoff of 900 is there to reveal a voicing
    // write.
    const auto seed = [] (double drive) {
        return makeSeedState ({{"FILTER1_DRIVE", drive}, {"FILTER1_CUTOFF", 900.0}});
    };
    // The recipe's drive for this variation is 0.2, so a seed already at 0.5 keeps its own value.
    EXPECT_FLOAT_EQ (
        paramValue (runAnalog (specFor (SoundType::bass, "acid bass"), 1, true, seed (0.5)).state, "FILTER1_DRIVE"),
        0.5f);
    // From 0.1 the drive is lifted to 0.2. Resonance and glide time are absent from the seed, so
    // they simply take the recipe's values.
    const auto raised = runAnalog (specFor (SoundType::bass, "acid bass"), 1, true, seed (0.1));
    EXPECT_FLOAT_EQ (paramValue (raised.state, "FILTER1_DRIVE"), 0.2f);
    EXPECT_FLOAT_EQ (paramValue (raised.state, "FILTER1_RESONANCE"), 0.68f);
    EXPECT_FLOAT_EQ (paramValue (raised.state, "GLIDE_TIME"), 40.0f);
    // In Create the same prompt and variation would set the cutoff to 520.
    EXPECT_FLOAT_EQ (paramValue (raised.state, "FILTER1_CUTOFF"), 900.0f) << "a Transform writes no voicing";
    // NaN means absent: no voice count was written at all.
    EXPECT_TRUE (std::isnan (paramValue (raised.state, "VOICES")));

    struct Case
    {
        const char* prompt;
        SoundType type;
        int variation;
        const char* id;
        float value;
    };
    // One telltale oscillator value per family, showing that a Transform still follows the family
    // and variation. The detuned lead's -11, for instance, is the same fine tuning as in its
    // Create row.
    const Case cases[]{
        {"analog bass", SoundType::bass, 3, "OSC1_PW", 0.62f},
        {"classic lead", SoundType::lead, 3, "OSC2_WAVE", 1.0f},
        {"detuned analog lead", SoundType::lead, 3, "OSC2_FINE", -11.0f},
        {"pwm lead", SoundType::lead, 2, "OSC2_WAVE", 0.0f},
        {"juno pad", SoundType::pad, 1, "OSC2_UNISON_DRIFT", 0.038f},
        {"analog keys", SoundType::keys, 3, "OSC2_WAVE", 1.0f},
    };
    // The seed is empty here, so there is nothing to raise and each value must come from the
    // recipe.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (paramValue (runAnalog (specFor (c.type, c.prompt), c.variation, true).state, c.id), c.value)
            << c.prompt;
}

TEST (AnalogClassicsRecipe, BlocksDeriveOscillatorTwoAndObeySuppressions)
{
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    auto state = makeSeedState ({});
    OrluneCompileReport report;
    // Every writer below works on this state, so later calls see and overwrite what earlier ones
    // left.
    GuardedParamWriter writer (compiler, catalog, state, report);
    AnalogBlockWriter blocks (writer, false);
    // Voice counts go in as given, 7 and 5. The other arguments are passed once, and oscillator 2
    // gets a slightly smaller share of each: a detune of 0.2 becomes 0.164, which is 0.82 of it,
    // and a blend of 0.6 becomes 0.54, which is 0.9.
    blocks.writeAnalogUnisonBlock (7, 5, 0.2f, 0.5f, 0.1f, 0.6f, 0.5f);
    EXPECT_EQ (paramValue (state, "OSC1_UNISON_VOICES"), 7.0f);
    EXPECT_EQ (paramValue (state, "OSC2_UNISON_VOICES"), 5.0f);
    EXPECT_FLOAT_EQ (paramValue (state, "OSC2_UNISON_DETUNE"), 0.164f);
    EXPECT_FLOAT_EQ (paramValue (state, "OSC2_UNISON_SPREAD"), 0.44f);
    EXPECT_FLOAT_EQ (paramValue (state, "OSC2_UNISON_DRIFT"), 0.086f);
    EXPECT_FLOAT_EQ (paramValue (state, "OSC2_UNISON_BLEND"), 0.54f);
    EXPECT_FLOAT_EQ (paramValue (state, "OSC2_UNISON_PHASE_RAND"), 0.44f);

    // A chorus mix of zero leaves the chorus rate unwritten although 0.3 is passed. This call must
    // precede the clean one, which does write the rate and would spoil the NaN check.
    blocks.writeAnalogFxBlock (0.0f, 0.3f, 0.5f, 0.1f, 0.2f, 6.0f, 0.2f, 0.4f);
    EXPECT_TRUE (std::isnan (paramValue (state, "CHORUS_RATE")));
    EXPECT_EQ (paramValue (state, "DIST_ALGO"), 1.0f);
    EXPECT_FLOAT_EQ (paramValue (state, "DIST_DRIVE"), 6.0f);
    // Same guarded writer, but with the clean flag set; the scaling belongs to the block writer.
    AnalogBlockWriter cleanBlocks (writer, true);
    cleanBlocks.writeAnalogFxBlock (0.2f, 0.3f, 0.5f, 0.1f, 0.2f, 6.0f, 0.2f, 0.4f);
    // The same drive argument of 6.0 gave 6.0 above and gives 2.1 here.
    EXPECT_FLOAT_EQ (paramValue (state, "DIST_DRIVE"), 2.1f);
    EXPECT_FLOAT_EQ (paramValue (state, "DIST_MIX"), 0.06f);
    EXPECT_FLOAT_EQ (paramValue (state, "FILTER1_DRIVE"), 0.18f);
    EXPECT_FLOAT_EQ (paramValue (state, "CHORUS_RATE"), 0.3f);

    VelmiraSuppressorFlags noDelay;
    noDelay.suppressDelay = true;
    // Suppressions sit in the guarded writer, not in the block writer, so a second one is built
    // over the same state.
    GuardedParamWriter dryWriter (compiler, catalog, state, report, noDelay, nullptr, nullptr,
                                  GuardedParamWriter::Rejection::analogClassics);
    AnalogBlockWriter (dryWriter, false).writeAnalogFxBlock (0.0f, 0.0f, 0.0f, 0.1f, 0.3f, 1.0f, 0.1f, 0.1f);
    // The suppressed delay reads as an exact zero and not as NaN, so the parameter is present in
    // the state.
    EXPECT_EQ (paramValue (state, "DELAY_MIX"), 0.0f);
}
} // namespace
