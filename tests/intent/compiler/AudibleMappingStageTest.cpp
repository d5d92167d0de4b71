/*
 * Runs the audible mapping on small seed states and checks the parameters and report lines it
 * leaves. The first tests go through runStage, which calls the compiler's applyAudibleMapping; the
 * GrammarOverlay tests build an OverlayRun, which owns an AudibleMappingStage and runs it
 * directly. In both, the compile context begins before any mapping. A parameter that was neither
 * seeded nor written reads as NaN, so the tests use isnan to prove that a section stayed silent.
 * Reports are matched by exact line, so changing a message's wording breaks tests here.
 */
#include "core/OrluneModRouting.h"
#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/AudibleMappingStage.h"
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

// The outcome of one run: the mutated tree and the report written beside it.
struct StageRun
{
    juce::ValueTree state;
    OrluneCompileReport report;
};

// candidateIndex selects the variation slot, and seedMode decides whether occupied modulation
// slots must be kept, which "VariationOfCurrent" asks for. The variation axis and the candidate
// plan stay at their defaults until a test sets them.
OrlunePatchRecipe recipeAt (int candidateIndex, const juce::String& seedMode = "CreateFromInit")
{
    OrlunePatchRecipe recipe;
    recipe.candidateIndex = candidateIndex;
    recipe.seedMode = seedMode;
    recipe.variationName = "SafeCore";
    return recipe;
}

StageRun runStage (const OrluneIntentSpec& spec, const OrlunePatchRecipe& recipe,
                   const juce::ValueTree& seed = makeSeedState ({}))
{
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    // The copy keeps the caller's seed unchanged; without it the run would write through the
    // shared ValueTree handle.
    StageRun run{seed.createCopy(), {}};
    compiler.beginCompileContext (run.state, spec);
    compiler.applyAudibleMapping (run.state, recipe, spec, catalog, run.report);
    return run;
}

// Matches a complete line, case included. Where only part of a line is known, the tests join the
// lines and search the text instead.
bool contains (const juce::StringArray& lines, const juce::String& line)
{
    return lines.contains (line);
}

// A riser keeps its own sound type but is handled under the recipe class fx, and both names must
// show in the report. The routing note from the recipe comes back as the only warning.
TEST (AudibleMappingStage, RiserReportsItsClassRoutesLfoAndPicksTables)
{
    auto recipe = recipeAt (0, "RetrievalSeed");
    recipe.routingNote = "Riser planned as fx.";
    const auto run = runStage (specFor (SoundType::riser, "big riser"), recipe);
    EXPECT_EQ (run.report.warnings, juce::StringArray ("Riser planned as fx."));
    EXPECT_TRUE (contains (run.report.appliedActions, "Prompt summary: big riser"));
    EXPECT_TRUE (
        contains (run.report.appliedActions, "Detected sound type: riser; recipe class: fx; variation: SafeCore"));
    // Without descriptors the line is left out altogether, not written with an empty list.
    EXPECT_FALSE (run.report.appliedActions.joinIntoString ("\n").contains ("Detected descriptors: "));
    EXPECT_EQ (paramValue (run.state, "MOD1_SRC"), 1.0f);
    // Destination 8 is the same id that the planned-route test below gets for "Cutoff1", which
    // agrees with the route name in the report.
    EXPECT_EQ (paramValue (run.state, "MOD1_DST"), 8.0f);
    EXPECT_FLOAT_EQ (paramValue (run.state, "MOD1_DEPTH"), 0.75f);
    EXPECT_EQ (paramValue (run.state, "MOD2_SRC"), 1.0f);
    EXPECT_EQ (paramValue (run.state, "MOD2_DST"), 1.0f);
    EXPECT_FLOAT_EQ (paramValue (run.state, "MOD2_DEPTH"), 0.28f);
    EXPECT_TRUE (contains (run.report.appliedActions,
                           "Applied complete Velmira mod route riser_lfo_to_cutoff_p0 in MOD1 (R3.2 P0 MOD1-8)."));
    EXPECT_EQ (paramValue (run.state, "LFO1_ENVELOPE"), 1.0f);
    EXPECT_TRUE (std::isnan (paramValue (run.state, "ARP_ON"))) << "only an arp writes the arpeggiator";

    struct Case
    {
        SoundType type;
        juce::StringArray descriptors;
        float table;
    };
    // A descriptor cue beats the type's own table: a plain riser gets 34, but "laser" or "zap"
    // moves it to 3. "HITECH" shows that letter case is ignored. Plain bass already gets 10, the
    // same table as "nasal".
    const Case cases[]{
        {SoundType::riser, {}, 34},       {SoundType::riser, {"laser"}, 3}, {SoundType::fx, {"HITECH"}, 3},
        {SoundType::riser, {"zap"}, 3},   {SoundType::pad, {"bell"}, 15},   {SoundType::lead, {"vox"}, 16},
        {SoundType::bass, {"nasal"}, 10}, {SoundType::bass, {"acid"}, 7},   {SoundType::bass, {}, 10},
        {SoundType::texture, {}, 19},     {SoundType::pad, {}, 2},          {SoundType::keys, {"chaotic"}, 24},
    };
    for (const auto& c : cases)
    {
        // The prompt is empty, so the type and the descriptors alone decide the table.
        const auto tables = runStage (specFor (c.type, "", c.descriptors), recipeAt (0));
        EXPECT_EQ (paramValue (tables.state, "OSC1_WT_TABLE"), c.table)
            << soundTypeName (c.type) << " " << c.descriptors.joinIntoString (",");
        EXPECT_EQ (paramValue (tables.state, "OSC2_WT_TABLE"), c.table);
    }
}

// One row per sound type and variation slot on neutral targets (brightness, movement, width,
// warmth, sustain 0.5; wetness 0.2; aggression 0.5 so Drive 0.5).
TEST (AudibleMappingStage, TypeTablesPerSlot)
{
    // Marks a row whose voice count must not be written; the loop turns it into an isnan check, as
    // NaN never equals itself.
    const float none = std::nanf ("");
    struct Case
    {
        SoundType type;
        int slot;
        float voices, attack, release, cutoff;
    };
    // Within most types the cutoff moves by fixed steps from slot 0: -440, +580 and +300. Lead
    // gives 3740, 3300, 4320 and 4040, and bass 2700, 2260, 3280 and 3000. Fx has wider steps of
    // its own (-900, +1200, +2200), and a riser stays at 1500 in each slot while its attack and
    // release vary.
    const Case cases[]{
        {SoundType::bass, 0, 1, 0.003f, 0.07f, 2700},      {SoundType::bass, 1, 1, 0.003f, 0.05f, 2260},
        {SoundType::bass, 2, 1, 0.003f, 0.1f, 3280},       {SoundType::bass, 3, 1, 0.003f, 0.07f, 3000},
        {SoundType::lead, 0, 1, 0.01f, 0.31f, 3740},       {SoundType::lead, 1, 1, 0.006f, 0.23f, 3300},
        {SoundType::lead, 2, 1, 0.014f, 0.49f, 4320},      {SoundType::lead, 3, 1, 0.01f, 0.35f, 4040},
        {SoundType::pad, 0, 8, 0.87f, 1.85f, 3740},        {SoundType::pad, 1, 6, 0.67f, 1.5f, 3300},
        {SoundType::pad, 2, 10, 1.12f, 2.55f, 4320},       {SoundType::pad, 3, 8, 0.92f, 2.05f, 4040},
        {SoundType::pluck, 0, none, 0.0035f, 0.14f, 3740}, {SoundType::pluck, 1, none, 0.0015f, 0.09f, 3300},
        {SoundType::pluck, 2, none, 0.003f, 0.23f, 4320},  {SoundType::pluck, 3, none, 0.0025f, 0.16f, 4040},
        {SoundType::keys, 0, 8, 0.018f, 0.424f, 3554},     {SoundType::keys, 1, 8, 0.012f, 0.324f, 3114},
        {SoundType::keys, 2, 8, 0.026f, 0.604f, 4134},     {SoundType::keys, 3, 8, 0.018f, 0.474f, 3854},
        {SoundType::arp, 0, 4, 0.004f, 0.12f, 3740},       {SoundType::arp, 1, 4, 0.004f, 0.08f, 3300},
        {SoundType::arp, 2, 4, 0.004f, 0.22f, 4320},       {SoundType::arp, 3, 4, 0.004f, 0.14f, 4040},
        {SoundType::drone, 0, 6, 1.4f, 2.7f, 3740},        {SoundType::drone, 1, 4, 1.1f, 2.25f, 3300},
        {SoundType::drone, 2, 9, 1.8f, 3.4f, 4320},        {SoundType::drone, 3, 7, 1.6f, 3.1f, 4040},
        {SoundType::fx, 0, 1, 0.01f, 0.42f, 5200},         {SoundType::fx, 1, 1, 0.01f, 0.36f, 4300},
        {SoundType::fx, 2, 1, 0.01f, 0.6f, 6400},          {SoundType::fx, 3, 1, 0.01f, 0.54f, 7400},
        {SoundType::riser, 0, 1, 2.4f, 0.7f, 1500},        {SoundType::riser, 1, 1, 1.8f, 0.5f, 1500},
        {SoundType::riser, 2, 1, 3.2f, 1.3f, 1500},        {SoundType::riser, 3, 1, 2.7f, 0.9f, 1500},
        {SoundType::texture, 0, 5, 0.9f, 1.5f, 3740},      {SoundType::texture, 1, 3, 0.6f, 1.05f, 3300},
        {SoundType::texture, 2, 8, 1.3f, 2.2f, 4320},      {SoundType::texture, 3, 6, 1.1f, 1.9f, 4040},
        {SoundType::stab, 0, 6, 0.004f, 0.296f, 3740},     {SoundType::stab, 1, 6, 0.004f, 0.216f, 3300},
        {SoundType::stab, 2, 6, 0.004f, 0.476f, 4320},     {SoundType::stab, 3, 6, 0.004f, 0.336f, 4040},
    };
    for (const auto& c : cases)
    {
        // Index 4 + slot: the slot is the index modulo 4.
        const auto run = runStage (specFor (c.type), recipeAt (c.slot + (c.slot == 1 ? 4 : 0)));
        // Names the type and slot in each failure, since all rows share the same assertions.
        const auto where = juce::String (soundTypeName (c.type)) + " slot " + juce::String (c.slot);
        if (std::isnan (c.voices))
            EXPECT_TRUE (std::isnan (paramValue (run.state, "VOICES"))) << where;
        else
            EXPECT_EQ (paramValue (run.state, "VOICES"), c.voices) << where;
        EXPECT_NEAR (paramValue (run.state, "ATTACK"), c.attack, 1e-5f) << where;
        EXPECT_NEAR (paramValue (run.state, "RELEASE"), c.release, 1e-5f) << where;
        EXPECT_NEAR (paramValue (run.state, "FILTER1_CUTOFF"), c.cutoff, 0.01f) << where;
        // Checks both directions at once: an arp must write ARP_ON, and every other type must
        // leave it absent.
        EXPECT_EQ (std::isnan (paramValue (run.state, "ARP_ON")), c.type != SoundType::arp) << where;
    }
    // An index of 3 gives drone 7 and texture 6 voices; a negative index uses slot 3.
    EXPECT_EQ (paramValue (runStage (specFor (SoundType::drone), recipeAt (-1)).state, "VOICES"), 7.0f);
}

// The bell cue sets FM depth and also retunes the second oscillator, while a reduction in the
// prompt stops both. Aggression is 0 throughout, so the runs differ only in prompt, sound type and
// seed.
TEST (AudibleMappingStage, FmDepthFollowsBellCuesAndReductions)
{
    // "less fm" outranks the bell descriptor: the depth is written as 0, and the retuning that
    // goes with bell FM is left out too.
    auto bell = specFor (SoundType::keys, "less fm bell", {"bell"});
    bell.aggression = 0.0f;
    const auto reduced = runStage (bell, recipeAt (0));
    EXPECT_EQ (paramValue (reduced.state, "FM_DEPTH_A_B"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue (reduced.state, "OSC2_FINE"), 13.0f) << "the layer's fine tune stays";

    bell.redactedPrompt = "bell";
    // The seeded 7 semitones show that bell FM overwrites a stored tuning and does not merely fill
    // in a missing one.
    const auto flagged = runStage (bell, recipeAt (0), makeSeedState ({{"OSC2_SEMITONE", 7.0}}));
    EXPECT_FLOAT_EQ (paramValue (flagged.state, "FM_DEPTH_A_B"), 1.3f);
    EXPECT_EQ (paramValue (flagged.state, "OSC2_FINE"), 0.0f);
    EXPECT_EQ (paramValue (flagged.state, "OSC2_SEMITONE"), 0.0f);

    auto bass = specFor (SoundType::bass, "bell bass", {"bell"});
    bass.aggression = 0.0f;
    const auto fmBass = runStage (bass, recipeAt (0));
    EXPECT_FLOAT_EQ (paramValue (fmBass.state, "FM_DEPTH_A_B"), 1.3f);
    // A bass gets the same depth of 1.3 but has its second oscillator an octave down, where keys
    // have it at 0.
    EXPECT_EQ (paramValue (fmBass.state, "OSC2_SEMITONE"), -12.0f);
}

// A variation must not overwrite modulation the user's state already holds. The fallback therefore
// looks through MOD30 to MOD32 for an empty slot and gives up when there is none.
TEST (AudibleMappingStage, ReservedCutoffFallbackRemapsOnlyOnAVariation)
{
    // MOD30 has a source and a destination, so it is taken. MOD31 holds 0.2, which still counts as
    // empty, so the route lands there and replaces the 0.2 with source 1.
    const auto taken = makeSeedState ({{"MOD30_SRC", 3.0}, {"MOD30_DST", 5.0}, {"MOD31_SRC", 0.2}, {"MOD31_DST", 0.0}});
    const auto run =
        runStage (specFor (SoundType::lead, "simple cutoff lfo"), recipeAt (0, "VariationOfCurrent"), taken);
    EXPECT_EQ (paramValue (run.state, "MOD30_SRC"), 3.0f);
    EXPECT_EQ (paramValue (run.state, "MOD31_SRC"), 1.0f);
    EXPECT_EQ (paramValue (run.state, "MOD31_DST"), 8.0f);
    // Works out to 0.225 + 0.14 = 0.365.
    EXPECT_NEAR (paramValue (run.state, "MOD31_DEPTH"), 0.5f * 0.45f + 0.14f, 1e-6f);
    EXPECT_NEAR (paramValue (run.state, "LFO1_RATE"), 1.3f, 1e-6f);
    EXPECT_TRUE (contains (run.report.appliedActions,
                           "Applied complete Velmira mod route "
                           "explicit_simple_lfo_to_cutoff_reserved_fallback in MOD31 (reserved "
                           "MOD30-32) after empty-slot remap."));
    // This line speaks of MOD30 although the route went to MOD31. It gives the reason for the
    // fallback, while the line above names the actual slot.
    EXPECT_TRUE (
        contains (run.report.appliedActions,
                  "Reserved MOD30 fallback used only because prompt explicitly requested simple LFO-to-cutoff."));

    // One non-zero end is enough to occupy a slot: MOD30 and MOD32 have just a source, one of them
    // negative, and MOD31 just a destination.
    const auto full = makeSeedState ({{"MOD30_SRC", 3.0}, {"MOD31_DST", 2.0}, {"MOD32_SRC", -4.0}});
    const auto none =
        runStage (specFor (SoundType::lead, "cutoff lfo wobble", {"wobble"}), recipeAt (0, "VariationOfCurrent"), full);
    EXPECT_TRUE (contains (none.report.skippedActions, "modRouteSkippedNoEmptySlot: skipped "
                                                       "explicit_simple_lfo_to_cutoff_reserved_fallback because "
                                                       "VariationOfCurrent has no empty reserved MOD30-32 slot."));
    EXPECT_TRUE (
        contains (none.report.appliedActions,
                  "Reserved MOD30 fallback used only because prompt explicitly requested simple LFO-to-cutoff."));
    // The LFO settings are written even though no slot was free for the route. "wobble" also asks
    // for a synced rate here, where the plain request above got a rate of 1.3.
    EXPECT_EQ (paramValue (none.state, "LFO1_RATE_SYNC"), 9.0f);
    EXPECT_EQ (paramValue (none.state, "LFO1_SYNC"), 1.0f);
    // The route is skipped as a whole; no depth may be left in a slot that belongs to another
    // route.
    EXPECT_TRUE (std::isnan (paramValue (none.state, "MOD30_DEPTH")));

    // Without the phrase: a line only when the motion asks for one and the plan has no route.
    const juce::String suppressedLine =
        "Suppressed legacy universal MOD30 LFO-to-cutoff fallback; no semantic mod route was "
        "present in this candidate plan.";
    auto still = specFor (SoundType::lead, "lead");
    still.movement = 0.08f;
    // Movement 0.08 is too little to expect a route, so its absence is not worth a line. At 0.1
    // the line appears.
    EXPECT_FALSE (contains (runStage (still, recipeAt (0)).report.skippedActions, suppressedLine));
    still.movement = 0.1f;
    EXPECT_TRUE (contains (runStage (still, recipeAt (0)).report.skippedActions, suppressedLine));
    auto routed = recipeAt (0);
    // A default-constructed route is enough: for this line it matters that the plan has a route,
    // not what the route contains.
    routed.candidatePlan.modPlan.routes.add ({});
    EXPECT_FALSE (contains (runStage (still, routed).report.skippedActions, suppressedLine));
}

// Delay sends depend on type, slot and descriptors. Acid gives a bass its own resonance, glide and
// a trace of delay, while "dry" writes the mix as 0, which differs from leaving it absent.
TEST (AudibleMappingStage, BassAndLeadSendsAndAcidOverrides)
{
    const auto acid = runStage (specFor (SoundType::bass, "acid bass", {"acid"}), recipeAt (2));
    EXPECT_FLOAT_EQ (paramValue (acid.state, "FILTER1_RESONANCE"), 0.42f);
    EXPECT_EQ (paramValue (acid.state, "GLIDE_TIME"), 30.0f);
    EXPECT_FLOAT_EQ (paramValue (acid.state, "DELAY_MIX"), 0.01f);
    EXPECT_EQ (paramValue (runStage (specFor (SoundType::bass, "", {"dry"}), recipeAt (0)).state, "DELAY_MIX"), 0.0f);
    // At width 0.4, below the neutral 0.5, the bass leaves unison voices alone, so the value stays
    // absent.
    auto narrow = specFor (SoundType::bass);
    narrow.width = 0.4f;
    EXPECT_TRUE (std::isnan (paramValue (runStage (narrow, recipeAt (0)).state, "OSC1_UNISON_VOICES")));

    // A plain lead gets delay only in slots 2 and 3.
    const float leadDelay[]{0.0f, 0.0f, 0.08f, 0.03f};
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_NEAR (paramValue (runStage (specFor (SoundType::lead, "lead"), recipeAt (slot)).state, "DELAY_MIX"),
                     leadDelay[slot], 1e-6f)
            << slot;
    auto spatial = specFor (SoundType::lead, "wide lead", {"wide"});
    // 0.044 + 0.05 = 0.094, where a lead without the spatial cue has 0 in the same slot.
    EXPECT_NEAR (paramValue (runStage (spatial, recipeAt (0)).state, "DELAY_MIX"), 0.2f * 0.22f + 0.05f, 1e-6f);
}

// The overlay: FX styles, capability records and routes, once per stage call.
struct OverlayRun : StageRun
{
    // Temporaries may be passed in, because spec and recipe are copied into members that live as
    // long as the stage.
    OverlayRun (const OrluneIntentSpec& specToUse, const OrlunePatchRecipe& recipeToUse,
                const juce::ValueTree& seed = makeSeedState ({}))
        : StageRun{seed.createCopy(), {}}
        , spec (specToUse)
        , recipe (recipeToUse)
    {
        // The stage already exists at this point, but it must not run until the context for this
        // state has begun.
        compiler.beginCompileContext (state, spec);
        stage.run();
    }

    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    const OrluneIntentSpec spec;
    const OrlunePatchRecipe recipe;
    // Must stay the last member. Members are initialised in declaration order, and the stage takes
    // the compiler, catalog, spec and recipe declared above it, plus the state and report from the
    // base.
    AudibleMappingStage stage{compiler, state, recipe, spec, catalog, report};
};

OrlunePatchRecipe withDelay (const char* style, int index)
{
    auto recipe = recipeAt (index);
    recipe.candidatePlan.fxPlan.delayStyle = style;
    return recipe;
}

// Covers the timing of each delay style, how wetness and width scale it, a prompt that asks for
// less echo, and the supporting delay that appears without a planned style.
TEST (GrammarOverlay, DelayStylesPerVariation)
{
    // Five indices for four variations: index 4 must wrap to the first entry, 78 for slapback and
    // 220 for tape.
    for (int index = 0; index < 5; ++index)
    {
        // Slapback times rise by 14 per variation and tape times by 85.
        const float slap[]{78, 92, 106, 120};
        const float tape[]{220, 305, 390, 475};
        const OverlayRun slapback (specFor (SoundType::pad, "pad"), withDelay ("slapback", index));
        EXPECT_EQ (paramValue (slapback.state, "DELAY_SYNC"), 0.0f);
        EXPECT_EQ (paramValue (slapback.state, "DELAY_TIME"), slap[index % 4]) << index;
        const OverlayRun tapeRun (specFor (SoundType::pad, "pad"), withDelay ("tape", index));
        EXPECT_EQ (paramValue (tapeRun.state, "DELAY_TIME"), tape[index % 4]) << index;
    }

    auto wetSpec = specFor (SoundType::pad, "dub pad");
    wetSpec.wetness = 1.0f;
    const OverlayRun dub (wetSpec, withDelay ("dub", 3));
    EXPECT_NEAR (paramValue (dub.state, "DELAY_FEEDBACK"), 0.67f, 1e-6f);
    EXPECT_NEAR (paramValue (dub.state, "DELAY_MIX"), 0.27f, 1e-6f);
    EXPECT_EQ (paramValue (dub.state, "DELAY_RATE_SYNC"), 10.0f);
    // The dub run above holds its own copy of the spec, so widening this one affects the ping-pong
    // run alone.
    wetSpec.width = 1.0f;
    const OverlayRun pingPong (wetSpec, withDelay ("ping_pong", 3));
    EXPECT_NEAR (paramValue (pingPong.state, "DELAY_SPREAD"), 0.98f, 1e-6f);
    EXPECT_NEAR (paramValue (pingPong.state, "DELAY_FEEDBACK"), 0.53f, 1e-6f);
    EXPECT_TRUE (contains (dub.report.requestedCapabilities, "delay_style:dub"));
    EXPECT_TRUE (contains (dub.report.appliedCapabilities, "delay_style:dub"));

    // "less echo" cancels the planned dub delay before it is recorded, so it is missing even from
    // the requested capabilities.
    const OverlayRun echoless (specFor (SoundType::pad, "pad with less echo"), withDelay ("dub", 0));
    EXPECT_TRUE (std::isnan (paramValue (echoless.state, "DELAY_SYNC")));
    EXPECT_FALSE (contains (echoless.report.requestedCapabilities, "delay_style:dub"));

    // Supporting delay: an FXDepth candidate with spatial intent and Wet above 0.35.
    for (const float wet : {0.36f, 0.35f})
    {
        // The limit is strict: 0.36 turns the supporting delay on and exactly 0.35 does not. The
        // supporting reverb request follows the same limit.
        auto spec = specFor (SoundType::pad, "wide pad", {"wide"});
        spec.wetness = wet;
        auto recipe = recipeAt (0);
        recipe.variationAxis = VelmiraVariationAxis::FXDepth;
        const OverlayRun supporting (spec, recipe);
        EXPECT_EQ (std::isnan (paramValue (supporting.state, "DELAY_SYNC")), wet <= 0.35f) << wet;
        EXPECT_EQ (contains (supporting.report.appliedCapabilities, "delay_style:supporting"), wet > 0.35f) << wet;
        EXPECT_EQ (contains (supporting.report.requestedCapabilities, "reverb_style:supporting"), wet > 0.35f) << wet;
    }
}

// OverlayRun has already run the whole stage when it is constructed, so the direct call below is a
// second application. It must add no report line and no child, or counts and capabilities would be
// recorded twice.
TEST (GrammarOverlay, RunsOncePerStage)
{
    OverlayRun run (specFor (SoundType::pad, "pad"), withDelay ("tape", 1));
    const auto before = run.report;
    const auto children = run.state.getNumChildren();
    run.stage.applyGrammarOverlay();
    EXPECT_EQ (run.report, before);
    EXPECT_EQ (run.state.getNumChildren(), children);
    // The axis in this line comes from variationAxis, not variationName: the planned-route test
    // keeps the name "SafeCore" and still reports ExperimentalEdge. The default axis is therefore
    // SafeCore. Routes are 0 because the plan has none.
    EXPECT_TRUE (contains (run.report.appliedActions,
                           "R3.4 P0 grammar overlay applied: params=12, routes=0, degradations=0, "
                           "axis=SafeCore."))
        << run.report.appliedActions.joinIntoString ("\n");
}

// Engines are chosen from the prompt as well as from the planned style. When the wanted engine or
// style cannot be given, a substitute is applied and a degradation recorded, so the report keeps
// what was asked for apart from what was done.
TEST (GrammarOverlay, ReverbEnginesAndDegradations)
{
    const auto withReverb = [] (const char* style)
    {
        auto recipe = recipeAt (0);
        recipe.candidatePlan.fxPlan.reverbStyle = style;
        return recipe;
    };
    // The word "shimmer" selects algorithm 2, reported as prism, although the plan only says
    // "wash".
    auto spec = specFor (SoundType::pad, "shimmer");
    spec.wetness = 0.0f;
    const OverlayRun shimmer (spec, withReverb ("wash"));
    EXPECT_EQ (paramValue (shimmer.state, "REVERB_ALGORITHM"), 2.0f);
    EXPECT_FLOAT_EQ (paramValue (shimmer.state, "REVERB_TONE"), 0.68f);
    EXPECT_FLOAT_EQ (paramValue (shimmer.state, "REVERB_LOW_DECAY"), 0.48f);
    EXPECT_FLOAT_EQ (paramValue (shimmer.state, "REVERB_CHARACTER"), 0.58f);
    EXPECT_FLOAT_EQ (paramValue (shimmer.state, "REVERB_SIZE"), 0.58f);
    EXPECT_TRUE (contains (shimmer.report.appliedCapabilities, "reverb_engine:prism"));

    const OverlayRun plate (specFor (SoundType::lead, "plate lead"), withReverb ("plate"));
    EXPECT_EQ (paramValue (plate.state, "REVERB_ALGORITHM"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue (plate.state, "REVERB_DUCKING"), 0.18f);
    // Plate has no algorithm of its own here, so it is approximated on algorithm 0. Reason, count,
    // capability and skipped line must all tell the same story.
    EXPECT_EQ (plate.report.degradationReasons, juce::StringArray ("dedicated_plate_algorithm_unavailable"));
    EXPECT_EQ (plate.report.degradationCount, 1);
    EXPECT_TRUE (contains (plate.report.appliedCapabilities, "reverb_style:plate_approximation"));
    EXPECT_TRUE (
        contains (plate.report.skippedActions,
                  "Capability degradation: dedicated_plate_algorithm; reason=dedicated_plate_algorithm_unavailable; "
                  "substitute=Legacy bright plate approximation with size, width, tone and pre-delay."));

    // Asking for the advanced engine is recorded as requested, but legacy is what gets applied.
    // The mismatch carries its own degradation reason.
    const OverlayRun ambient (specFor (SoundType::pad, "advanced reverb pad"), withReverb ("ambient"));
    EXPECT_FLOAT_EQ (paramValue (ambient.state, "REVERB_SIZE"), 0.8f);
    EXPECT_FLOAT_EQ (paramValue (ambient.state, "REVERB_CHARACTER"), 0.3f);
    EXPECT_EQ (ambient.report.degradationReasons, juce::StringArray ("advanced_reverb_safety_override"));
    EXPECT_EQ (ambient.report.appliedCapabilities.strings.getLast(), "reverb_engine:legacy");
    // indexOf returns the first match. If that is also the last position, the entry occurs only
    // once.
    EXPECT_EQ (ambient.report.appliedCapabilities.indexOf ("reverb_engine:legacy"),
               ambient.report.appliedCapabilities.size() - 1)
        << "recorded once";
    EXPECT_TRUE (contains (ambient.report.requestedCapabilities, "reverb_engine:advanced"));

    // "infinite" switches to algorithm 3 and sets the freeze, and the freeze is listed as both
    // requested and applied.
    const OverlayRun infinite (specFor (SoundType::drone, "infinite reverb drone"), withReverb ("hall"));
    EXPECT_EQ (paramValue (infinite.state, "REVERB_ALGORITHM"), 3.0f);
    EXPECT_EQ (paramValue (infinite.state, "REVERB_FREEZE"), 1.0f);
    EXPECT_FLOAT_EQ (paramValue (infinite.state, "REVERB_SIZE"), 0.82f);
    EXPECT_TRUE (contains (infinite.report.requestedCapabilities, "reverb_freeze"));
    EXPECT_TRUE (contains (infinite.report.appliedCapabilities, "reverb_freeze"));
}

// Three independent sections read the same prompt: distortion, filter type and FM. Each row says
// which of them may write, so a cue leaking from one section into another shows up as an
// unexpected value.
TEST (GrammarOverlay, DistortionFilterTypeAndFmSections)
{
    struct Case
    {
        const char* prompt;
        juce::StringArray descriptors;
        VelmiraVariationAxis axis;
        float distAlgo, filterType, fmAlgo; // NaN: not written
    };
    const float no = std::nanf ("");
    // Where cues compete, the order counts: "rate reduce fold" gives 5, not the 6 of a fold, and
    // "comb vowel" gives 7, not the 6 of a vowel. A reduction silences its own section only, so
    // "less distortion acid" still sets the filter type. Plain "fm" picks no algorithm; it needs a
    // further cue such as "operator feedback" or "double carrier". The ExperimentalEdge row writes
    // all three.
    const Case cases[]{
        {"bitcrush acid", {"acid"}, VelmiraVariationAxis::SafeCore, 4, 0, no},
        {"rate reduce fold", {"distorted"}, VelmiraVariationAxis::SafeCore, 5, no, no},
        {"wavefold", {}, VelmiraVariationAxis::SafeCore, 6, no, no},
        {"tube distortion", {}, VelmiraVariationAxis::SafeCore, 1, no, no},
        {"edge", {}, VelmiraVariationAxis::ExperimentalEdge, 3, 1, 1},
        {"less distortion acid", {"acid"}, VelmiraVariationAxis::SafeCore, no, 0, no},
        {"vowel pad", {}, VelmiraVariationAxis::SafeCore, no, 6, no},
        {"comb vowel", {}, VelmiraVariationAxis::HarmonicBody, no, 7, no},
        {"fm operator feedback", {}, VelmiraVariationAxis::SafeCore, no, no, 6},
        {"fm keys", {}, VelmiraVariationAxis::SafeCore, no, no, no},
        {"double carrier", {"fm"}, VelmiraVariationAxis::SafeCore, no, no, 5},
        {"less fm", {"fm"}, VelmiraVariationAxis::SafeCore, no, no, no},
    };
    for (const auto& c : cases)
    {
        auto spec = specFor (SoundType::pad, c.prompt, c.descriptors);
        // Zero aggression leaves the choice to the prompt, the descriptors and the axis.
        spec.aggression = 0.0f;
        auto recipe = recipeAt (0);
        recipe.variationAxis = c.axis;
        const OverlayRun run (spec, recipe);
        // An expected NaN asks for an absent parameter. The state starts empty, so any number
        // found there was written by the stage.
        const auto check = [&] (const char* id, float expected)
        {
            const float value = paramValue (run.state, id);
            if (std::isnan (expected))
                EXPECT_TRUE (std::isnan (value)) << c.prompt << " " << id << " " << value;
            else
                EXPECT_EQ (value, expected) << c.prompt << " " << id;
        };
        check ("DIST_ALGO", c.distAlgo);
        check ("FILTER1_TYPE", c.filterType);
        check ("FM_ALGO", c.fmAlgo);
    }

    // The overlay never lowers a drive, mix or phaser mix already set higher.
    auto recipe = recipeAt (0);
    recipe.candidatePlan.fxPlan.modulationStyle = "phaser";
    const OverlayRun kept (specFor (SoundType::pad, "distorted pad", {"distorted"}), recipe,
                           makeSeedState ({{"PHASER_MIX", 0.5}, {"DIST_DRIVE", 30.0}}));
    EXPECT_FLOAT_EQ (paramValue (kept.state, "PHASER_MIX"), 0.5f);
    EXPECT_FLOAT_EQ (paramValue (kept.state, "DIST_DRIVE"), 30.0f);
    // The phaser still counts as applied when its stored mix was high enough to be left alone.
    EXPECT_TRUE (contains (kept.report.appliedCapabilities, "modulation_fx:phaser"));
}

// Planned routes prefer a slot but must not displace what a variation already holds. The plan
// mixes two usable routes with one whose source is refused, so placing and degrading are tested in
// the same run.
TEST (GrammarOverlay, PlannedRoutesTakeTheirSlotsOrDegrade)
{
    auto recipe = recipeAt (0, "VariationOfCurrent");
    recipe.variationAxis = VelmiraVariationAxis::ExperimentalEdge;
    auto& modPlan = recipe.candidatePlan.modPlan;
    modPlan.routeFamily = "motion";
    // Depth and rate are set too high on purpose: 0.9 is limited to 0.7 and 50 to 30.
    VelmiraModRoutePlan lfo3;
    lfo3.role = "sweep";
    lfo3.source = "LFO3";
    lfo3.destination = "Cutoff1";
    lfo3.depth = 0.9f;
    lfo3.rateHz = 50.0f;
    lfo3.clocking = "free";
    lfo3.preferredSlot = 3;
    // The copy keeps clocking "free" and the rate of 50, yet the division of 9 makes LFO4 run
    // synced. Its depth of -1.0 is limited to -0.7, so the limit works on both signs.
    VelmiraModRoutePlan synced = lfo3;
    synced.role = "pulse";
    synced.source = "LFO4";
    synced.destination = "WT1Position";
    synced.depth = -1.0f;
    synced.syncDivision = 9;
    synced.polarity = "unipolar";
    // LFO1 is refused as a source for a planned route, even though the riser mapping uses source 1
    // itself.
    VelmiraModRoutePlan unsupported = lfo3;
    unsupported.role = "old";
    unsupported.source = "LFO1";
    modPlan.routes = {lfo3, synced, unsupported};

    // Slot 3 is taken: the first route moves to slot 1, the second to slot 2.
    const OverlayRun run (specFor (SoundType::pad, "pad"), recipe, makeSeedState ({{"MOD3_SRC", 2.0}}));
    // Source ids follow the names, 3 for LFO3 and 4 for LFO4. The search for a free slot starts at
    // MOD1, not at the slot after the preferred one.
    EXPECT_EQ (paramValue (run.state, "MOD1_SRC"), 3.0f);
    EXPECT_EQ (paramValue (run.state, "MOD1_DST"), 8.0f);
    EXPECT_FLOAT_EQ (paramValue (run.state, "MOD1_DEPTH"), 0.7f);
    EXPECT_EQ (paramValue (run.state, "MOD2_SRC"), 4.0f);
    EXPECT_EQ (paramValue (run.state, "MOD2_DST"), 33.0f);
    EXPECT_FLOAT_EQ (paramValue (run.state, "MOD2_DEPTH"), -0.7f);
    EXPECT_EQ (paramValue (run.state, "LFO3_SYNC"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue (run.state, "LFO3_RATE"), 30.0f);
    EXPECT_EQ (paramValue (run.state, "LFO3_BIPOLAR"), 1.0f);
    EXPECT_EQ (paramValue (run.state, "LFO4_SYNC"), 1.0f);
    EXPECT_EQ (paramValue (run.state, "LFO4_RATE_SYNC"), 9.0f);
    EXPECT_EQ (paramValue (run.state, "LFO4_BIPOLAR"), 0.0f);
    EXPECT_TRUE (
        contains (run.report.appliedActions,
                  "Applied complete Velmira mod route sweep in MOD1 (R3.2 P0 MOD1-8) after empty-slot remap."));
    EXPECT_TRUE (contains (run.report.appliedCapabilities, "mod_route_family:motion"));
    EXPECT_TRUE (contains (run.report.appliedCapabilities, "mod_route_family:motion:pulse"));
    // The refused route is still listed as requested, while the applied list says it was omitted.
    // The two good routes are unaffected by it.
    EXPECT_TRUE (contains (run.report.appliedCapabilities, "mod_route:omitted"));
    EXPECT_TRUE (contains (run.report.requestedCapabilities, "mod_route_family:motion:old"));
    EXPECT_EQ (run.report.degradationReasons, juce::StringArray ("unsupported_mod_route_endpoint"));
    // Starts after the parameter count, so the check does not depend on how many parameters the
    // overlay wrote.
    EXPECT_TRUE (run.report.appliedActions.joinIntoString ("\n").contains (
        ", routes=2, degradations=1, axis=ExperimentalEdge."));

    // Every slot of MOD1-8 taken: nothing is overwritten and the route degrades.
    const auto fullSeed = makeSeedState ({{"MOD1_SRC", 2.0},
                                          {"MOD2_SRC", 2.0},
                                          {"MOD3_SRC", 2.0},
                                          {"MOD4_SRC", 2.0},
                                          {"MOD5_SRC", 2.0},
                                          {"MOD6_SRC", 2.0},
                                          {"MOD7_SRC", 2.0},
                                          {"MOD8_DST", 2.0}});
    // modPlan refers into recipe, so this changes the recipe passed below; the earlier run has its
    // own copy.
    modPlan.routes = {lfo3};
    const OverlayRun full (specFor (SoundType::pad, "pad"), recipe, fullSeed);
    EXPECT_EQ (paramValue (full.state, "MOD3_SRC"), 2.0f);
    EXPECT_TRUE (contains (full.report.degradationReasons, "no_empty_velmira_mod_slot"));
    EXPECT_TRUE (contains (full.report.appliedCapabilities, "mod_route:preserved_current_state"));
    // With no route placed, the family must not be claimed as applied.
    EXPECT_FALSE (contains (full.report.appliedCapabilities, "mod_route_family:motion"));
}
// Ties the names used in plans to the modulation table by id. If an entry is renumbered or a plan
// name mapped to the wrong id, the name looked up from the written number no longer matches.
TEST (GrammarOverlay, EndpointIdsNameTheModulationTableEntries)
{
    struct Endpoint
    {
        const char* planName;
        const char* tableName;
    };
    const Endpoint destinations[]{{"Cutoff1", "Cutoff 1"},        {"WT1Position", "WT Pos 1"},
                                  {"Osc1Fine", "Osc1 Fine"},      {"Warp1Amount", "Warp1 Amt"},
                                  {"DelayFeedback", "DelayFdbk"}, {"ReverbWidth", "ReverbWidth"},
                                  {"NoiseLevel", "Noise Lvl"},    {"DelayTime", "DelayTime"},
                                  {"Filter1Drive", "Drive 1"},    {"FMAmount", "FM Amt"}};
    const Endpoint sources[]{{"LFO3", "LFO3"}, {"LFO4", "LFO4"}, {"Velocity", "Velocity"}, {"ModEnv1", "Mod Env 1"}};
    // Ten destinations share four sources by cycling, so index 5 pairs "ReverbWidth" with "LFO4"
    // and each source is used at least twice.
    for (size_t i = 0; i < std::size (destinations); ++i)
    {
        auto recipe = recipeAt (0);
        VelmiraModRoutePlan route;
        route.role = "check";
        route.source = sources[i % std::size (sources)].planName;
        route.destination = destinations[i].planName;
        route.depth = 0.3f;
        // The state is empty, so the preferred slot is free and the results can be read straight
        // from MOD4.
        route.preferredSlot = 4;
        recipe.candidatePlan.modPlan.routes = {route};
        const OverlayRun run (specFor (SoundType::pad, "pad"), recipe);
        const auto* source = OrluneModRouting::findSource ((int)paramValue (run.state, "MOD4_SRC"));
        // Must stop the test here, because the next check reads through the pointer.
        ASSERT_NE (source, nullptr) << route.source;
        // Compares the text; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ (source->name, sources[i % std::size (sources)].tableName);
        EXPECT_EQ (OrluneModRouting::getDestinationName ((int)paramValue (run.state, "MOD4_DST")),
                   destinations[i].tableName);
    }
}
} // namespace
