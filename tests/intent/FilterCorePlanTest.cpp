/*
 * Pins the default values of the plan records and the rules that bring a filter plan into
 * canonical form. The form is built in place: model names are cleaned, numbers are made finite and
 * clamped, inactive stages and disabled plans go back to neutral, and the link between the two
 * filters decides what B's cutoff means. Most tests build a plan with the two helpers, spoil a few
 * fields, canonicalize it and read the fields back. The defaults matter to these rules too,
 * because neutral means equal to a default-built record.
 */
#include <gtest/gtest.h>

#include "intent/FilterCorePlan.h"
#include "intent/OrlunePatchRecipe.h"

#include <limits>

using namespace orlune::intent;

namespace
{
// Sets just what makes a stage count as in use; the cutoff stays at its default 20000 Hz and the
// resonance at its default, so a test changes only the fields it is about.
VelmiraFilterStagePlan activeStage (const char* model)
{
    VelmiraFilterStagePlan stage;
    stage.active = true;
    stage.model = model;
    stage.role = "tone";
    return stage;
}

// B gets a resonance of 0.4 and an envelope amount of 3000 on purpose: both are valid values, so
// when one reads 0 after canonicalization, a link rule cleared it and not a clamp.
VelmiraFilterCorePlan linkedPlan (const char* modelA, const char* modelB)
{
    VelmiraFilterCorePlan plan;
    plan.enabled = true;
    plan.link = true;
    plan.filterA = activeStage (modelA);
    plan.filterB = activeStage (modelB);
    plan.filterB.resonance = 0.4f;
    plan.filterB.envAmount = 3000.0f;
    return plan;
}
} // namespace

// Other tests lean on these values: a field that drifts here also changes what a reset stage or a
// disabled plan looks like after canonicalization.
TEST (CandidatePlanRecords, DefaultsAreTheNeutralPlan)
{
    const OrlunePatchRecipe recipe;
    EXPECT_EQ (recipe.schemaVersion, "1.0.0");
    EXPECT_EQ (recipe.seedMode, "CreateFromInit");
    EXPECT_EQ (recipe.seedSourceName, "unset");
    EXPECT_TRUE (recipe.loadedPatchIndependent);
    EXPECT_TRUE (recipe.mono);
    EXPECT_EQ (recipe.unisonVoices, 1);
    EXPECT_EQ (recipe.ampEnvelopeStyle, "organ_flat");
    EXPECT_EQ (recipe.filterEnvelopeStyle, "none");
    EXPECT_TRUE (recipe.oscillators.isEmpty());
    EXPECT_EQ (recipe.variationAxis, VelmiraVariationAxis::SafeCore);
    EXPECT_FALSE (recipe.transformMode);

    const OrluneOscillatorRecipe oscillator;
    EXPECT_EQ (oscillator.engine, "wavetable");
    EXPECT_FLOAT_EQ (oscillator.level, 0.8f);

    const VelmiraCandidatePlan plan;
    EXPECT_FLOAT_EQ (plan.promptSpecificity01, 0.0f);
    EXPECT_FLOAT_EQ (plan.adaptiveDiversityTarget, 0.82f);
    EXPECT_EQ (plan.textureFamily, "general");
    EXPECT_EQ (plan.maxMutationPasses, 2);
    EXPECT_EQ (plan.fxPlan.delayStyle, "none");
    EXPECT_EQ (plan.fxPlan.spatialStyle, "none");
    EXPECT_TRUE (plan.fxPlan.secondaryControlsDeferred);
    EXPECT_FALSE (plan.fxPlan.explicitFxPrompt);
    EXPECT_EQ (plan.modPlan.routeFamily, "none");
    EXPECT_EQ (plan.modPlan.clocking, "free_or_deferred");
    EXPECT_EQ (plan.modPlan.modSlotPolicy, "hybrid");
    EXPECT_EQ (plan.modPlan.allocationMode, "reserved_slots_phase1");
    EXPECT_EQ (plan.performancePlan.strategyId, "none");

    const auto& core = plan.filterCorePlan;
    EXPECT_FALSE (core.enabled);
    EXPECT_EQ (core.strategyId, "none");
    EXPECT_EQ (core.routing, "serial");
    EXPECT_FLOAT_EQ (core.balance, 0.0f);
    EXPECT_FALSE (core.link);
    EXPECT_FLOAT_EQ (core.keytrack, 1.0f);
    // Both stages start out identical and inactive. The 20000 Hz here is also what a cutoff that
    // is not a finite number falls back to.
    for (const auto* stage : {&core.filterA, &core.filterB})
    {
        EXPECT_FALSE (stage->active);
        EXPECT_EQ (stage->role, "none");
        EXPECT_EQ (stage->model, "lp12");
        EXPECT_EQ (stage->cutoffSemantic, "absolute_hz");
        EXPECT_FLOAT_EQ (stage->cutoffHz, 20000.0f);
        EXPECT_EQ (stage->character, 0);
    }

    const VelmiraModRoutePlan route;
    EXPECT_EQ (route.clocking, "source_driven");
    EXPECT_EQ (route.polarity, "bipolar");
    EXPECT_EQ (route.syncDivision, -1);
    EXPECT_EQ (route.preferredSlot, 1);

    const VelmiraMacroPlan macro;
    // The wanted macro starts at 1 while the applied one starts at 0, so a fresh plan does not
    // read as already applied.
    EXPECT_EQ (macro.macroIndex, 1);
    EXPECT_EQ (macro.requestedMacroIndex, 1);
    EXPECT_EQ (macro.appliedMacroIndex, 0);
    EXPECT_EQ (macro.ownershipStatus, "free");
    EXPECT_EQ (macro.role, "none");
}

TEST (FilterCorePlan, TokensConvertBothWays)
{
    // An assertion that ends the test, since the loop below counts to 13 by hand. The first and
    // last names pin the order, because a token's place in the list is its index.
    ASSERT_EQ (kFilterModelTokens.size(), 13u);
    EXPECT_STREQ (kFilterModelTokens.front(), "lp24_ladder");
    EXPECT_STREQ (kFilterModelTokens.back(), "varislope_lpf");

    // The round trip also catches duplicates: if two indices shared a token, at least one of them
    // could not come back.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (filterModelIndexForToken (canonicalFilterModelTokenForIndex (i)), i);
    // Case and surrounding white space are ignored, but the rest must match a whole token: "lp24"
    // is only the start of one and gives -1.
    EXPECT_EQ (filterModelIndexForToken (" LP24_Ladder\t"), 0);
    EXPECT_EQ (filterModelIndexForToken ("lp24"), -1);
    EXPECT_EQ (filterModelIndexForToken (""), -1);
    // Indices just outside either end give lp12, so an unknown token's -1 turned back into a name
    // yields a usable model.
    EXPECT_EQ (canonicalFilterModelTokenForIndex (-1), "lp12");
    EXPECT_EQ (canonicalFilterModelTokenForIndex (13), "lp12");
}

TEST (FilterCorePlan, CanonicalFormOfStages)
{
    // A default plan must pass through unchanged, or plans that never touched the filters would
    // stop comparing equal to a fresh one.
    VelmiraFilterCorePlan plain;
    auto canonical = plain;
    canonicalizeFilterCorePlan (canonical);
    EXPECT_EQ (canonical, plain);

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // Inputs first, then what canonicalization makes of them. Values that are not finite are
    // replaced before any clamping: an envelope amount of -inf becomes 0, not -10000, and a NaN
    // cutoff becomes 20000. Finite values go to the nearest limit: cutoff 5 to 20, resonance 1.5
    // to 1, envelope 20000 to 10000, character 7 to 3. The morph model takes no character, so its
    // 3 becomes 0 although 3 is in range.
    struct Case
    {
        const char* model;
        float cutoffHz;
        float resonance;
        float envAmount;
        int character;
        const char* expectedModel;
        float expectedCutoff;
        float expectedResonance;
        float expectedEnv;
        int expectedCharacter;
    } cases[] = {
        {"LP24_LADDER ", 1000.0f, 0.5f, 100.0f, 2, "lp24_ladder", 1000.0f, 0.5f, 100.0f, 2},
        {"no_such_model", 1000.0f, 0.5f, 100.0f, 2, "lp12", 1000.0f, 0.5f, 100.0f, 2},
        {"lp12", nan, nan, -inf, 1, "lp12", 20000.0f, 0.0f, 0.0f, 1},
        {"lp12", 5.0f, 1.5f, 20000.0f, 7, "lp12", 20.0f, 1.0f, 10000.0f, 3},
        {"lp12", inf, -0.5f, -20000.0f, -1, "lp12", 20000.0f, 0.0f, -10000.0f, 0},
        {"Morph", 500.0f, 0.2f, 0.0f, 3, "morph", 500.0f, 0.2f, 0.0f, 0},
    };
    for (const auto& c : cases)
    {
        VelmiraFilterCorePlan plan;
        plan.enabled = true;
        plan.filterA = activeStage (c.model);
        plan.filterA.cutoffHz = c.cutoffHz;
        plan.filterA.resonance = c.resonance;
        plan.filterA.envAmount = c.envAmount;
        plan.filterA.character = c.character;
        canonicalizeFilterCorePlan (plan);
        SCOPED_TRACE (c.model);
        EXPECT_EQ (plan.filterA.model, c.expectedModel);
        EXPECT_FLOAT_EQ (plan.filterA.cutoffHz, c.expectedCutoff);
        EXPECT_FLOAT_EQ (plan.filterA.resonance, c.expectedResonance);
        EXPECT_FLOAT_EQ (plan.filterA.envAmount, c.expectedEnv);
        EXPECT_EQ (plan.filterA.character, c.expectedCharacter);
    }

    // An inactive stage is neutral whatever it held, with its model still made canonical.
    VelmiraFilterCorePlan plan;
    plan.enabled = true;
    plan.filterA = activeStage ("lp12");
    // B is never made active, yet it holds a full set of values, so each reset below shows.
    plan.filterB.model = "PEAK";
    plan.filterB.role = "color";
    plan.filterB.cutoffHz = 300.0f;
    plan.filterB.resonance = 0.6f;
    plan.filterB.character = 2;
    plan.link = true;
    canonicalizeFilterCorePlan (plan);
    EXPECT_EQ (plan.filterB.model, "peak");
    EXPECT_EQ (plan.filterB.role, "none");
    EXPECT_FLOAT_EQ (plan.filterB.cutoffHz, 20000.0f);
    EXPECT_FLOAT_EQ (plan.filterB.resonance, 0.0f);
    EXPECT_EQ (plan.filterB.character, 0);
    // With B inactive there is nothing to link to, so the flag is dropped although the plan asked
    // for it.
    EXPECT_FALSE (plan.link);
}

TEST (FilterCorePlan, CanonicalFormOfThePlan)
{
    // A disabled plan keeps its strategy id but loses both stages and the topology.
    auto disabled = linkedPlan ("lp12", "hp12");
    // Every field set from here on differs from its default, so a reset that misses one of them
    // fails below.
    disabled.enabled = false;
    disabled.strategyId = "linked_band_window";
    disabled.routing = "parallel";
    disabled.balance = 0.7f;
    disabled.keytrack = 0.5f;
    canonicalizeFilterCorePlan (disabled);
    EXPECT_EQ (disabled.strategyId, "linked_band_window");
    EXPECT_FALSE (disabled.filterA.active);
    EXPECT_FALSE (disabled.filterB.active);
    EXPECT_EQ (disabled.routing, "serial");
    EXPECT_FLOAT_EQ (disabled.balance, 0.0f);
    EXPECT_FALSE (disabled.link);
    EXPECT_FLOAT_EQ (disabled.keytrack, 1.0f);

    VelmiraFilterCorePlan unnamed;
    // An empty id takes the same "none" that a default plan carries, so later code has one
    // spelling for no strategy.
    unnamed.strategyId = "";
    canonicalizeFilterCorePlan (unnamed);
    EXPECT_EQ (unnamed.strategyId, "none");

    // Routing, balance and keytrack.
    for (const auto* routing : {"Parallel", "PARALLEL", "parallel"})
    {
        auto plan = linkedPlan ("lp12", "peak");
        plan.routing = routing;
        canonicalizeFilterCorePlan (plan);
        EXPECT_EQ (plan.routing, "parallel");
    }
    // An unknown routing falls back to serial. The infinite keytrack becomes the neutral 1, not
    // the upper limit of 2, just as the NaN balance becomes the centred 0.
    auto other = linkedPlan ("lp12", "peak");
    other.routing = "sideways";
    other.balance = std::numeric_limits<float>::quiet_NaN();
    other.keytrack = std::numeric_limits<float>::infinity();
    canonicalizeFilterCorePlan (other);
    EXPECT_EQ (other.routing, "serial");
    EXPECT_FLOAT_EQ (other.balance, 0.0f);
    EXPECT_FLOAT_EQ (other.keytrack, 1.0f);
    // The same plan goes through a second time, now with finite values that are too large: these
    // stop at the limits, 1 for balance and 2 for keytrack.
    other.balance = 3.0f;
    other.keytrack = 5.0f;
    canonicalizeFilterCorePlan (other);
    EXPECT_FLOAT_EQ (other.balance, 1.0f);
    EXPECT_FLOAT_EQ (other.keytrack, 2.0f);
}

TEST (FilterCorePlan, LinkDecidesFilterBsCutoffMeaning)
{
    // A low-pass A with a high-pass B makes a band window: B's spread sets its width.
    auto window = linkedPlan ("lp12", "HP12");
    // Asked before canonicalization, with B still spelled "HP12", so the check has to cope with
    // raw model names.
    EXPECT_TRUE (isLinkedBandWindowTopology (window));
    canonicalizeFilterCorePlan (window);
    EXPECT_EQ (window.filterB.model, "hp12");
    EXPECT_EQ (window.filterB.cutoffSemantic, "linked_spread_semitones");
    // In a band window B gives up its own resonance and envelope: 0.4 and 3000 both become 0.
    EXPECT_FLOAT_EQ (window.filterB.resonance, 0.0f);
    EXPECT_FLOAT_EQ (window.filterB.envAmount, 0.0f);

    // A band-pass A makes no window, so B's cutoff is an offset from A instead. B keeps its
    // resonance of 0.4 here, but any link still clears its envelope amount.
    auto offset = linkedPlan ("bp12", "hp12");
    EXPECT_FALSE (isLinkedBandWindowTopology (offset));
    canonicalizeFilterCorePlan (offset);
    EXPECT_EQ (offset.filterB.cutoffSemantic, "linked_offset_semitones");
    EXPECT_FLOAT_EQ (offset.filterB.resonance, 0.4f);
    EXPECT_FLOAT_EQ (offset.filterB.envAmount, 0.0f);

    // The meaning is worked out from the link, not taken from the plan: a leftover spread setting
    // goes back to absolute Hz, and B keeps its 3000.
    auto unlinked = linkedPlan ("lp12", "hp12");
    unlinked.link = false;
    unlinked.filterB.cutoffSemantic = "linked_spread_semitones";
    EXPECT_FALSE (isLinkedBandWindowTopology (unlinked));
    canonicalizeFilterCorePlan (unlinked);
    EXPECT_EQ (unlinked.filterB.cutoffSemantic, "absolute_hz");
    EXPECT_FLOAT_EQ (unlinked.filterB.envAmount, 3000.0f);

    // Models and link still fit a window; being disabled is enough to rule it out.
    auto disabled = linkedPlan ("lp12", "hp12");
    disabled.enabled = false;
    EXPECT_FALSE (isLinkedBandWindowTopology (disabled));
}
