/*
 * Pins the plans that makeCandidatePlan builds from an intent spec, a sound type and a variation
 * axis. Each test makes a spec with specFor, sets a few of its fields or gives a prompt, and reads
 * one part of the returned plan: filter core, effects, modulation, performance or specificity. The
 * expected numbers and names are written out as literals, so tuning a constant in the planner
 * means updating them here. No state passes between tests.
 */
#include <gtest/gtest.h>

#include "intent/IntentSpecFixtures.h"
#include "intent/planner/CandidatePlanConstruction.h"

#include <cmath>

using namespace orlune::intent;
using namespace orlune::intent::planner;
using orlune::test::specFor;
using Axis = VelmiraVariationAxis;

// This spec asks for no cleanup in its fields, yet a bass body gets the hp12 stage as filter B. A
// pad on the same axis stays with a single stage, as the topology table below shows.
TEST (CandidatePlanConstruction, BassBodyGetsALadderAndAHighPassCleanup)
{
    auto spec = specFor (SoundType::bass);
    spec.warmth = 0.9f;
    spec.digital = 0.1f;
    const auto core = makeCandidatePlan (spec, SoundType::bass, Axis::HarmonicBody).filterCorePlan;
    EXPECT_TRUE (core.enabled);
    EXPECT_EQ (core.filterA.model, "lp24_ladder");
    EXPECT_EQ (core.filterA.role, "body_containment");
    EXPECT_TRUE (core.filterB.active);
    EXPECT_EQ (core.filterB.model, "hp12");
    EXPECT_EQ (core.filterB.role, "highpass_cleanup");
    EXPECT_EQ (core.strategyId, "serial_body_articulation");
    EXPECT_EQ (core.routing, "serial");
    EXPECT_FALSE (core.link);
    EXPECT_FLOAT_EQ (core.balance, 0.45f);
    EXPECT_FLOAT_EQ (core.keytrack, 0.82f);
    EXPECT_EQ (core.filterB.cutoffSemantic, "absolute_hz");
    // Gives 360 Hz. The value counts as a plain frequency because the semantic is "absolute_hz"; a
    // linked filter B uses a semitone offset instead.
    EXPECT_FLOAT_EQ (core.filterB.cutoffHz, 35.0f + 650.0f * 0.5f);
}

// Without a cleanup phrase, the topology depends on both axis and sound type: PerformanceShape
// gives a pad "sem" but a lead "hp12". With a phrase, the strategy is serial with "hp12" whatever
// the axis would have chosen, so the pad's parallel "peak" on MotionMatrix gives way. The
// upper-case row shows that matching ignores case.
TEST (CandidatePlanConstruction, TopologyByAxisAndCleanupRequest)
{
    const struct
    {
        SoundType type;
        Axis axis;
        const char* prompt;
        const char* strategy;
        const char* modelB; // nullptr: one stage only
    } cases[] = {
        {SoundType::lead, Axis::SafeCore, "bright lead", "single_stage_safe", nullptr},
        {SoundType::lead, Axis::FXDepth, "bright lead", "single_stage_safe", nullptr},
        {SoundType::pad, Axis::HarmonicBody, "pad", "single_stage_safe", nullptr}, // lp24 body, no bass
        {SoundType::pad, Axis::MotionMatrix, "pad", "parallel_dual_color", "peak"},
        {SoundType::pad, Axis::PerformanceShape, "pad", "performance_balance", "sem"},
        {SoundType::lead, Axis::PerformanceShape, "lead", "serial_body_articulation", "hp12"},
        {SoundType::lead, Axis::ExperimentalEdge, "lead", "serial_body_articulation", "sem"},
        // A cleanup phrase gives every axis the high-pass stage.
        {SoundType::lead, Axis::SafeCore, "remove rumble", "serial_body_articulation", "hp12"},
        {SoundType::pad, Axis::HarmonicBody, "thin the lows", "serial_body_articulation", "hp12"},
        {SoundType::pad, Axis::MotionMatrix, "HIGH-PASS cleanup", "serial_body_articulation", "hp12"},
        {SoundType::lead, Axis::FXDepth, "cut sub rumble", "serial_body_articulation", "hp12"},
        {SoundType::pad, Axis::PerformanceShape, "remove lows", "serial_body_articulation", "hp12"},
        {SoundType::lead, Axis::ExperimentalEdge, "high pass cleanup", "serial_body_articulation", "hp12"},
    };
    for (const auto& c : cases)
    {
        // Adds axis and prompt to any failure below, since the loop would otherwise not tell which
        // row broke.
        SCOPED_TRACE (juce::String (variationAxisName (c.axis)) + " " + c.prompt);
        const auto core = makeCandidatePlan (specFor (c.type, c.prompt), c.type, c.axis).filterCorePlan;
        EXPECT_TRUE (core.filterA.active);
        EXPECT_EQ (core.strategyId, c.strategy);
        EXPECT_EQ (core.filterB.active, c.modelB != nullptr);
        if (c.modelB != nullptr)
        {
            EXPECT_EQ (core.filterB.model, c.modelB);
        }
        else
        {
            // Balance is 0 when there is no second stage to mix in.
            EXPECT_FLOAT_EQ (core.balance, 0.0f);
        }
        // The juce::String makes this a comparison of text; two char pointers would compare
        // addresses. The null check must come first.
        if (c.modelB != nullptr && juce::String (c.modelB) == "hp12")
        {
            EXPECT_EQ (core.filterB.role, "highpass_cleanup");
        }
    }
}

// Covers second stages that the table above does not reach: one linked to filter A, and serial
// comb and phase stages picked by the spec's formant and metallic values.
TEST (CandidatePlanConstruction, LinkedAndCharacterTopologies)
{
    // A digital lead's body: "sem" and a peak colour, both allowed, so B follows A.
    auto spec = specFor (SoundType::lead);
    spec.digital = 0.9f;
    spec.brightness = 1.0f;
    // HarmonicBody leads to a second colour stage here because of the high digital and brightness
    // values.
    auto core = makeCandidatePlan (spec, SoundType::lead, Axis::HarmonicBody).filterCorePlan;
    EXPECT_EQ (core.filterA.model, "sem");
    EXPECT_EQ (core.filterB.model, "peak");
    EXPECT_EQ (core.filterB.role, "secondary_color");
    EXPECT_TRUE (core.link);
    EXPECT_EQ (core.strategyId, "linked_color_offset");
    EXPECT_FLOAT_EQ (core.balance, 0.55f);
    // While linked, filter B is placed 6 semitones from A rather than at its own frequency, and
    // its own envelope amount is 0.
    EXPECT_EQ (core.filterB.cutoffSemantic, "linked_offset_semitones");
    EXPECT_FLOAT_EQ (core.filterB.linkedOffsetSemitones, 6.0f);
    EXPECT_FLOAT_EQ (core.filterB.envAmount, 0.0f);

    // A formant edge: formant A, comb B with its own drive law.
    spec = specFor (SoundType::lead);
    spec.formant = 0.6f;
    spec.aggression = 1.0f;
    core = makeCandidatePlan (spec, SoundType::lead, Axis::ExperimentalEdge).filterCorePlan;
    EXPECT_EQ (core.filterA.model, "formant");
    EXPECT_EQ (core.filterB.model, "comb");
    EXPECT_EQ (core.strategyId, "serial_body_comb");
    EXPECT_FLOAT_EQ (core.balance, 0.5f);
    EXPECT_FLOAT_EQ (core.filterB.drive, 0.28f);
    EXPECT_EQ (core.filterA.character, 3); // nearest (2.2 + 0.8)

    // Starts again from a plain lead, leaving metallic as the raised field. Both stages use the
    // same model here, and the strategy is still serial, not linked.
    spec = specFor (SoundType::lead);
    spec.metallic = 0.6f;
    core = makeCandidatePlan (spec, SoundType::lead, Axis::ExperimentalEdge).filterCorePlan;
    EXPECT_EQ (core.filterA.model, "phase");
    EXPECT_EQ (core.filterB.model, "phase");
    EXPECT_EQ (core.strategyId, "serial_body_phase");
    EXPECT_FLOAT_EQ (core.balance, 0.6f);
}

// The cutoff follows a power curve from 95 Hz towards 18000 Hz, and the ends of the brightness
// range act as 0.02 and 0.98, so neither limit is reached.
TEST (CandidatePlanConstruction, FilterAFollowsBrightness)
{
    auto spec = specFor (SoundType::lead);
    spec.brightness = 0.0f;
    const auto dark = makeCandidatePlan (spec, SoundType::lead, Axis::SafeCore).filterCorePlan.filterA;
    // The formula shows where the number comes from, and the literal below guards against an error
    // in the formula itself.
    EXPECT_NEAR (dark.cutoffHz, 95.0 + 17905.0 * std::pow (0.02, 1.45), 1e-2);
    EXPECT_NEAR (dark.cutoffHz, 156.58, 1e-2);
    // Dark patches get less envelope: (850 x sustain 0.5) x 0.62.
    EXPECT_NEAR (dark.envAmount, 263.5, 1e-3);

    spec.brightness = 1.0f;
    const auto bright = makeCandidatePlan (spec, SoundType::lead, Axis::SafeCore).filterCorePlan.filterA;
    EXPECT_NEAR (bright.cutoffHz, 95.0 + 17905.0 * std::pow (0.98, 1.45), 1e-1);
    EXPECT_NEAR (bright.cutoffHz, 17483.1, 1e-1);
    // The full envelope, 850 x 0.5 = 425, without the 0.62 factor that the dark patch gets.
    EXPECT_NEAR (bright.envAmount, 425.0, 1e-3);
}

// Shows which words name an effect and which only colour one. "dotted" alone gives no delay but
// turns an echo into a clocked one, and "close" makes an echo a slapback but leaves a reverb
// generic. Where several words fit, one wins: "dub" over "wow", "plate" over "hall", "phasey" over
// "chorus". "ping pong" names a delay without the word itself.
TEST (CandidatePlanConstruction, FxStylesFromPromptWords)
{
    const struct
    {
        const char* prompt;
        const char* delay;
        const char* reverb;
        const char* modulation;
    } cases[] = {
        {"ping pong pluck", "ping_pong", "none", "none"},
        {"dotted pluck", "none", "none", "none"},
        {"dotted echo pluck", "clocked", "none", "none"},
        {"trance delay", "clocked", "none", "none"},
        {"dub delay with wow", "dub", "none", "none"},
        {"delay with wow", "tape", "none", "none"},
        {"an echo", "generic_delay", "none", "none"},
        {"close echo", "slapback", "none", "none"},
        {"old echo", "tape", "none", "none"},
        {"small room", "none", "room", "none"},
        {"washed out", "none", "ambient", "none"},
        {"concert space", "none", "hall", "none"},
        {"shiny plate in a hall", "none", "plate", "none"},
        {"pluck with close reverb", "none", "generic_reverb", "none"},
        {"cinematic pad in a cathedral", "none", "cathedral", "none"},
        {"phasey chorus", "none", "none", "phaser"},
        {"lush chorus", "none", "none", "ensemble"},
    };
    // Runs on SafeCore, because FXDepth opens the secondary controls whatever the prompt says and
    // would spoil the deferral check.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.prompt);
        const auto fx = makeCandidatePlan (specFor (SoundType::pluck, c.prompt), SoundType::pluck, Axis::SafeCore).fxPlan;
        EXPECT_EQ (fx.delayStyle, c.delay);
        EXPECT_EQ (fx.reverbStyle, c.reverb);
        EXPECT_EQ (fx.modulationStyle, c.modulation);
        EXPECT_TRUE (fx.suppressed.isEmpty());
        // Derived from the expected styles, so the two flags need no columns: the prompt counts as
        // explicit when at least one style is set, and the secondary controls are deferred exactly
        // when none is.
        const bool named = juce::String (c.delay) != "none" || juce::String (c.reverb) != "none"
                           || juce::String (c.modulation) != "none";
        EXPECT_EQ (fx.explicitFxPrompt, named);
        EXPECT_EQ (fx.secondaryControlsDeferred, ! named);
    }

    // A forbidden chorus beats a named one.
    const auto forbidden = makeCandidatePlan (specFor (SoundType::pad, "no chorus, lush chorus"), SoundType::pad, Axis::SafeCore);
    EXPECT_EQ (forbidden.fxPlan.modulationStyle, "none");
    EXPECT_EQ (forbidden.fxPlan.suppressed, juce::StringArray ({"chorus"}));
    EXPECT_EQ (forbidden.suppressedFamilies, juce::StringArray ({"mod_fx"}));

    // FXDepth always opens the secondary controls.
    EXPECT_FALSE (makeCandidatePlan (specFor (SoundType::pad, "pad"), SoundType::pad, Axis::FXDepth).fxPlan.secondaryControlsDeferred);
}

// Dryness wins over everything that asks for wetness here: the named plate, the named ping pong
// delay, a wetness of 0.9 and the FXDepth axis. The delay and reverb suppressions show up as the
// "wet_fx" family, the chorus as "mod_fx".
TEST (CandidatePlanConstruction, DryPromptSuppressesWetEffects)
{
    auto spec = specFor (SoundType::lead, "upfront lead with a plate and ping pong delay");
    spec.wetness = 0.9f;
    const auto plan = makeCandidatePlan (spec, SoundType::lead, Axis::FXDepth);
    EXPECT_EQ (plan.fxPlan.delayStyle, "none");
    EXPECT_EQ (plan.fxPlan.reverbStyle, "none");
    EXPECT_EQ (plan.fxPlan.spatialStyle, "none");
    EXPECT_EQ (plan.fxPlan.suppressed, juce::StringArray ({"delay", "reverb", "chorus"}));
    EXPECT_EQ (plan.suppressedFamilies, juce::StringArray ({"wet_fx", "mod_fx"}));
    EXPECT_EQ (plan.bodyOverlays, juce::StringArray ({"dry_forward"}));
    // The size is asserted first because the next line reads macro 0.
    ASSERT_EQ (plan.performancePlan.macros.size(), 3);
    EXPECT_EQ (plan.performancePlan.macros[0].role, "brightness");

    // "less-wet" alone suppresses delay and reverb, not the chorus.
    auto lessWet = specFor (SoundType::lead, "lead", {"less-wet"});
    EXPECT_EQ (makeCandidatePlan (lessWet, SoundType::lead, Axis::SafeCore).fxPlan.suppressed,
               juce::StringArray ({"delay", "reverb"}));
}

TEST (CandidatePlanConstruction, SpecificityCountsTokensDescriptorsAndCues)
{
    const auto specificity = [] (const OrluneIntentSpec& spec)
    { return makeCandidatePlan (spec, spec.soundType, Axis::SafeCore); };

    // With nothing to count the score is 0, and the diversity target sits at 0.78; a score of 1
    // raises it to 0.82 below.
    auto empty = specificity (specFor (SoundType::pad));
    EXPECT_FLOAT_EQ (empty.promptSpecificity01, 0.0f);
    EXPECT_FLOAT_EQ (empty.adaptiveDiversityTarget, 0.78f);
    EXPECT_EQ (empty.maxMutationPasses, 2);

    // Adjacent separators count empty tokens; "generated" is no descriptor.
    auto spaced = specFor (SoundType::pad, "a  b\tc", {"generated", "Generated", "", "warm"});
    // The text splits into "a", an empty token, "b" and "c", four tokens at 0.06. Of the
    // descriptors only "warm" counts, adding 0.09 for a total of 0.33; "generated" is skipped in
    // either case, and so is the empty one.
    EXPECT_NEAR (specificity (spaced).promptSpecificity01, 0.06 * 4 + 0.09, 1e-6);

    // Ten words would give 0.60, but the sum below counts 0.48, which is eight tokens. The eight
    // descriptors and genre entries likewise count as seven, 0.63. The total of 1.24 is then cut
    // to 1.
    auto full = specFor (SoundType::pad, "one two three four five six seven eight nine ten", {"a", "b", "c", "d"});
    full.genreContext = {"e", "f", "g", "h"};
    full.polyphony = IntentPolyphony::Poly;
    full.formant = 0.36f;
    const auto plan = specificity (full);
    EXPECT_FLOAT_EQ (plan.promptSpecificity01, 1.0f); // 0.48 + 0.63 + 0.05 + 0.08, clamped
    EXPECT_FLOAT_EQ (plan.adaptiveDiversityTarget, 0.82f);
}

TEST (CandidatePlanConstruction, MotionAxisPlansRoutesAndArpGetsItsContract)
{
    // The routes in the mod plan and the number requested by the performance plan are separate
    // figures: 2 and 5 here.
    const auto pad = makeCandidatePlan (specFor (SoundType::pad, "pad"), SoundType::pad, Axis::MotionMatrix);
    EXPECT_EQ (pad.filterCorePlan.routing, "parallel");
    EXPECT_FLOAT_EQ (pad.filterCorePlan.balance, 0.5f);
    EXPECT_EQ (pad.modPlan.routeFamily, "evolving");
    EXPECT_EQ (pad.modPlan.routes.size(), 2);
    EXPECT_EQ (pad.performancePlan.strategyId, "performance_motionmatrix");
    EXPECT_EQ (pad.performancePlan.macrosRequested, 4);
    EXPECT_EQ (pad.performancePlan.routesRequested, 5);
    EXPECT_EQ (pad.primaryParamFamilies, juce::StringArray ({"modulation", "wavetable", "filter", "envelope"}));
    EXPECT_FLOAT_EQ (pad.filterCorePlan.keytrack, 0.72f);

    // Axes without routes leave the mod plan alone.
    const auto safe = makeCandidatePlan (specFor (SoundType::pad, "growl"), SoundType::pad, Axis::SafeCore);
    // Compares with a default-constructed plan, so a field set by mistake on this axis fails the
    // test whichever one it is.
    EXPECT_EQ (safe.modPlan, VelmiraModPlan{});

    // An arp keeps the contract and the "arp" family even on the plainest axis, so they depend on
    // the sound type, not on the axis.
    const auto arp = makeCandidatePlan (specFor (SoundType::arp, "arp"), SoundType::arp, Axis::SafeCore);
    EXPECT_EQ (arp.primaryParamFamilies, juce::StringArray ({"envelope", "filter", "osc_core", "performance", "arp"}));
    EXPECT_EQ (arp.bodyOverlays, juce::StringArray ({"minimal_clean", "arp_semantic_contract"}));
    EXPECT_EQ (arp.filterCorePlan.filterA.role, "spectral_gate");

    // The capital letter shows that descriptor matching ignores case. Without the descriptor, the
    // same type and axis fall back to "textural_motion".
    auto texture = specFor (SoundType::texture, "texture", {"Granular"});
    EXPECT_EQ (makeCandidatePlan (texture, SoundType::texture, Axis::SafeCore).textureFamily, "granular_spectral_texture");
    EXPECT_EQ (makeCandidatePlan (specFor (SoundType::texture), SoundType::texture, Axis::SafeCore).textureFamily,
               "textural_motion");
}
