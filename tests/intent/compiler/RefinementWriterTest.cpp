/*
 * Checks how a candidate index becomes a refinement lane with a write strength, and how a writer
 * built on such a lane changes parameters, reports what it did and claims modulation slots. A rig
 * owns the state and the report the writer works on, so a test calls the writer and then reads
 * values from the state and applied, skipped and changed lines from the report. Several report
 * strings are compared in full, so rewording one in the writer breaks tests here. Order within an
 * operation matters: a later write sees the values and change lines that earlier ones left.
 */
#include "intent/IntentParameterCatalog.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/GuardedParamWriter.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/RefinementWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using namespace orlune::intent;
using orlune::test::makeSeedState;

// The index splits into lane = index mod 4 and pass = index / 4. The expected strengths fit a lane
// factor (1, 0.82, 0.62 or 1.18) times 1 + 0.08 per pass: index 6 is lane 2, pass 1, so 0.62 ×
// 1.08 = 0.6696.
TEST (RefinementLane, StrengthGrowsWithThePassAndFollowsTheLaneFactor)
{
    struct Case
    {
        int index, lane, pass;
        float strength;
    };
    // The growth stops at pass 3: indexes 15 and 19 both give 1.18 × 1.24 = 1.4632, although the
    // pass itself still counts on to 4. A negative index such as -3 lands on lane 0, pass 0
    // instead of giving a negative remainder.
    for (const auto& c : {Case{0, 0, 0, 1.0f}, Case{1, 1, 0, 0.82f}, Case{2, 2, 0, 0.62f}, Case{3, 3, 0, 1.18f},
                          Case{5, 1, 1, 0.8856f}, Case{6, 2, 1, 0.6696f}, Case{11, 3, 2, 1.3688f},
                          Case{15, 3, 3, 1.4632f}, Case{19, 3, 4, 1.4632f}, Case{-3, 0, 0, 1.0f}})
    {
        const auto lane = RefinementLane::forCandidate (c.index);
        EXPECT_EQ (lane.lane, c.lane) << c.index;
        EXPECT_EQ (lane.pass, c.pass) << c.index;
        EXPECT_NEAR (lane.strength, c.strength, 1.0e-5f) << c.index;
    }
}

// A refinement writer over a small state, as one stage call holds it.
struct WriterRig
{
    explicit WriterRig (juce::ValueTree seed, RefinementLane lane = {}, VelmiraSuppressorFlags flags = {})
        : state (std::move (seed))
        , gated (compiler, catalog, state, report, flags)
        , out (compiler, gated, state, report, lane)
    {
    }

    // Reads the live state after the writer has run; an empty optional means the state has no such
    // parameter, which is different from one that holds 0.
    std::optional<float> value (const char* id) const { return readNativeParamValue (state, id); }

    // Members are built in this order, whatever the initialiser list says. The two writers are
    // constructed from the members above them, so they must stay last, with the gated writer
    // before the one that takes it.
    OrlunePatchCompiler compiler;
    IntentParameterCatalog catalog;
    juce::ValueTree state;
    OrluneCompileReport report;
    GuardedParamWriter gated;
    RefinementWriter out;
};

// Nudge adds amount × strength (0.5 + 0.1 × 0.62 = 0.562), while scale multiplies by 1 + amount ×
// strength (2000 × 1.7 = 3400). Raise and cap act as a maximum and a minimum, and distinct
// switches to its second value when the parameter already sits at the first.
TEST (RefinementWriter, ValueFormsReadTheCurrentValueAndWriteAtMostOnce)
{
    using Op = std::function<void (RefinementWriter&)>;
    struct Case
    {
        const char* name;
        juce::ValueTree seed;
        float strength;
        Op op;
        const char* id;
        std::optional<float> expected; // none: nothing written
    };
    const auto seed = [] (const char* id, double v) { return makeSeedState ({{id, v}}); };
    // Not an empty tree: it holds a cutoff, so the cases that use it test a populated state in
    // which just the parameter under test is absent.
    const auto empty = [] { return makeSeedState ({{"FILTER1_CUTOFF", 1000.0}}); };
    // The below-zero case needs a strength above 1: 0.4 × (1 - 1.18) = -0.072, which is held to 0.
    // Scale down takes a positive amount and subtracts it: 0.5 × (1 - 0.6) = 0.2.
    const Case cases[]{
        {"nudge", seed ("SUSTAIN", 0.5), 0.62f, [] (auto& w) { w.nudgeParam ("SUSTAIN", 0.1f); }, "SUSTAIN", 0.562f},
        {"nudge of a missing parameter", empty(), 1.0f, [] (auto& w) { w.nudgeParam ("SUSTAIN", 0.1f); }, "SUSTAIN",
         std::nullopt},
        {"scale", seed ("FILTER1_CUTOFF", 2000.0), 1.0f, [] (auto& w) { w.scaleParam ("FILTER1_CUTOFF", 0.7f); },
         "FILTER1_CUTOFF", 3400.0f},
        {"scale never below zero", seed ("REVERB_MIX", 0.4), 1.18f,
         [] (auto& w) { w.scaleParam ("REVERB_MIX", -1.0f); }, "REVERB_MIX", 0.0f},
        {"scale down", seed ("REVERB_MIX", 0.5), 1.0f, [] (auto& w) { w.scaleDownParam ("REVERB_MIX", 0.6f); },
         "REVERB_MIX", 0.2f},
        {"scale of a missing parameter", empty(), 1.0f, [] (auto& w) { w.scaleDownParam ("REVERB_MIX", 0.6f); },
         "REVERB_MIX", std::nullopt},
        {"raise keeps a higher value", seed ("DIST_MIX", 0.35), 1.0f,
         [] (auto& w) { w.raiseParamTo ("DIST_MIX", 0.2f); }, "DIST_MIX", 0.35f},
        {"raise of a missing parameter", empty(), 1.0f, [] (auto& w) { w.raiseParamTo ("FILTER1_DRIVE", 0.3f); },
         "FILTER1_DRIVE", 0.3f},
        {"cap", seed ("FILTER1_RESONANCE", 0.8), 1.0f, [] (auto& w) { w.capParamAt ("FILTER1_RESONANCE", 0.5f); },
         "FILTER1_RESONANCE", 0.5f},
        {"cap of a missing parameter", empty(), 1.0f, [] (auto& w) { w.capParamAt ("FILTER1_RESONANCE", 0.5f); },
         "FILTER1_RESONANCE", 0.5f},
        {"clear", seed ("CHORUS_MIX", 0.3), 1.0f, [] (auto& w) { w.clearParam ("CHORUS_MIX"); }, "CHORUS_MIX", 0.0f},
        {"clear of a missing parameter", empty(), 1.0f, [] (auto& w) { w.clearParam ("PHASER_MIX"); }, "PHASER_MIX",
         0.0f},
        {"distinct at the target", seed ("DELAY_MIX", 0.14), 1.0f,
         [] (auto& w) { w.writeDistinctParam ("DELAY_MIX", 0.14f, 0.08f); }, "DELAY_MIX", 0.08f},
        {"distinct elsewhere", seed ("DELAY_MIX", 0.3), 1.0f,
         [] (auto& w) { w.writeDistinctParam ("DELAY_MIX", 0.14f, 0.08f); }, "DELAY_MIX", 0.14f},
        {"distinct of a missing parameter", empty(), 1.0f,
         [] (auto& w) { w.writeDistinctParam ("DELAY_MIX", 0.14f, 0.08f); }, "DELAY_MIX", 0.08f},
    };
    for (const auto& c : cases)
    {
        WriterRig rig (c.seed.createCopy(), RefinementLane{0, 0, c.strength});
        c.op (rig.out);
        // Counts change lines, so a form that wrote an intermediate value before its final one
        // would fail even if the final value were right.
        EXPECT_LE (rig.report.parameterChanges.size(), 1) << c.name;
        if (!c.expected)
        {
            // Nudge and scale have nothing to start from when the parameter is missing, so they
            // must neither create it nor leave a line in either action list. Raise, cap and clear
            // write their target in that case, and distinct writes its second value.
            EXPECT_FALSE (rig.value (c.id).has_value()) << c.name;
            EXPECT_TRUE (rig.report.appliedActions.isEmpty() && rig.report.skippedActions.isEmpty()) << c.name;
            continue;
        }
        ASSERT_TRUE (rig.value (c.id).has_value()) << c.name;
        EXPECT_NEAR (*rig.value (c.id), *c.expected, 1.0e-5f) << c.name;
    }

    // An equal value is still one write, reported as unchanged.
    WriterRig rig (seed ("DIST_MIX", 0.35));
    rig.out.raiseParamTo ("DIST_MIX", 0.2f);
    EXPECT_EQ (rig.report.skippedActions,
               juce::StringArray ("Unchanged approved parameter: DIST_MIX remained 0.350000"));
    // A write that leaves the value equal does not count as a change, so a later rule that asks
    // this question still sees the parameter as untouched.
    EXPECT_FALSE (rig.out.paramAlreadyChanged ("DIST_MIX"));
}

// A control that changes nothing heard on the candidate as it stands is left as it is, with a
// line that says so: a control of an effect at mix 0 (until a rule raises the mix) and the
// spread of a unison of one voice (until a rule adds voices).
TEST (RefinementWriter, ControlsThatChangeNothingHeardAreLeftAsTheyAre)
{
    struct Case
    {
        const char* name;
        juce::ValueTree seed;
        std::function<void (RefinementWriter&)> op;
        const char* id;
        float expected; // what the control holds afterwards
    };
    // Most cases come in pairs that differ in whether the effect can be heard, so the same kind of
    // write is once refused and once let through. A missing mix counts like a mix of 0: the
    // distortion case without DIST_MIX keeps its drive at 4.
    const Case cases[]{
        {"a silent reverb's size", makeSeedState ({{"REVERB_MIX", 0.0}, {"REVERB_SIZE", 0.5}}),
         [] (auto& w) { w.setParam ("REVERB_SIZE", 0.8f); }, "REVERB_SIZE", 0.5f},
        {"a playing reverb's size", makeSeedState ({{"REVERB_MIX", 0.2}, {"REVERB_SIZE", 0.5}}),
         [] (auto& w) { w.setParam ("REVERB_SIZE", 0.8f); }, "REVERB_SIZE", 0.8f},
        {"the drive of a distortion with no mix at all", makeSeedState ({{"DIST_DRIVE", 4.0}}),
         [] (auto& w) { w.nudgeParam ("DIST_DRIVE", 6.0f); }, "DIST_DRIVE", 4.0f},
        {"the drive of a distortion whose mix the rule raised first", makeSeedState ({{"DIST_DRIVE", 4.0}}),
         [] (auto& w)
         {
             // The raise has to come first. The check reads the state at the moment of each write,
             // so the nudge passes because the mix is already 0.3 by then, and the drive goes from
             // 4 to 4 + 6 = 10.
             w.raiseParamTo ("DIST_MIX", 0.3f);
             w.nudgeParam ("DIST_DRIVE", 6.0f);
         },
         "DIST_DRIVE", 10.0f},
        {"the chorus depth under a silent chorus", makeSeedState ({{"CHORUS_MIX", 0.0}, {"CHORUS_DEPTH", 0.35}}),
         [] (auto& w) { w.scaleParam ("CHORUS_DEPTH", -0.5f); }, "CHORUS_DEPTH", 0.35f},
        {"the spread of one voice", makeSeedState ({{"OSC1_UNISON_VOICES", 1.0}, {"OSC1_UNISON_SPREAD", 0.5}}),
         [] (auto& w) { w.capParamAt ("OSC1_UNISON_SPREAD", 0.1f); }, "OSC1_UNISON_SPREAD", 0.5f},
        {"the spread of voices the rule added", makeSeedState ({{"OSC1_UNISON_VOICES", 1.0}, {"OSC1_UNISON_SPREAD", 0.5}}),
         [] (auto& w)
         {
             // Same order rule as for the distortion: with three voices in place the spread may
             // move from 0.5 to 0.8.
             w.raiseParamTo ("OSC1_UNISON_VOICES", 3.0f);
             w.nudgeParam ("OSC1_UNISON_SPREAD", 0.3f);
         },
         "OSC1_UNISON_SPREAD", 0.8f},
    };
    for (const auto& c : cases)
    {
        // Works on a copy because ValueTree handles share their data; the seed must keep its first
        // value for the comparison below.
        WriterRig rig (c.seed.createCopy());
        c.op (rig.out);
        ASSERT_TRUE (rig.value (c.id).has_value()) << c.name;
        EXPECT_NEAR (*rig.value (c.id), c.expected, 1.0e-5f) << c.name;
        // Derives from the case itself whether the write was refused: an expected value equal to
        // the seed's means refused. The report line and the change bookkeeping must then both
        // agree with it, so a refused write is explained and an accepted one is not.
        const bool left = std::abs (c.expected - *readNativeParamValue (c.seed, c.id)) < 1.0e-6f;
        EXPECT_EQ (rig.report.skippedActions.contains (juce::String ("Left ") + c.id +
                                                       " as it is: it changes nothing heard on this sound."),
                   left)
            << c.name;
        EXPECT_EQ (rig.out.paramAlreadyChanged (c.id), !left) << c.name;
    }
}

TEST (RefinementWriter, ChangeBookkeepingMatchesTheWholeIdAndSupportWritesOnlyWhenNothingChanged)
{
    // Index 6 is lane 2, pass 1; both numbers enter the choice of the support parameter below.
    WriterRig rig (makeSeedState ({{"DELAY_MIX", 0.2}, {"FILTER1_RESONANCE", 0.31}}), RefinementLane::forCandidate (6));
    rig.out.setParam ("DELAY_MIX", 0.4f);
    EXPECT_TRUE (rig.out.paramAlreadyChanged ("DELAY_MIX"));
    EXPECT_FALSE (rig.out.paramAlreadyChanged ("DELAY")) << "a prefix of another id does not count";

    // The group that began at one change already changed something: no support.
    rig.out.writeSaturationSupport (0, "room/delay/reverb", 3);
    EXPECT_EQ (rig.report.parameterChanges.size(), 1);

    // Lane 2, pass 1, salt 3: (3 + 2 + 1) mod 6 = 0, the resonance, which sits at its first value.
    rig.out.writeSaturationSupport (1, "room/delay/reverb", 3);
    // Passing 1 matches the present count, so the support write happens. It behaves like a
    // distinct write: the resonance already holds 0.31, so the other value, 0.23, is written and
    // the change can be seen.
    EXPECT_EQ (rig.report.parameterChanges[1], "FILTER1_RESONANCE: 0.310000 -> 0.230000");
    EXPECT_EQ (rig.report.appliedActions.getReference (rig.report.appliedActions.size() - 1),
               "R2-d saturation-aware Transform support write for room/delay/reverb.");
}

TEST (RefinementWriter, RoutesTakeTheFirstFreeSlotAndAreSkippedWhenAllEightAreTaken)
{
    EXPECT_EQ (RefinementWriter::routeParamId (4, "DEPTH"), "MOD4_DEPTH");

    const auto busySlots = [] (int count)
    {
        juce::ValueTree state ("PARAMS_V2");
        // Fills all eight slots with all three parameters, so a free slot is one with low values
        // and not one whose parameters are missing. Odd slots are taken through DST and even ones
        // through SRC, which tests each half on its own.
        for (int slot = 1; slot <= 8; ++slot)
            for (const auto* suffix : {"SRC", "DST", "DEPTH"})
            {
                juce::ValueTree child ("PARAM");
                child.setProperty ("id", RefinementWriter::routeParamId (slot, suffix), nullptr);
                // A slot counts as taken by its source or by its destination alone.
                const bool taken = slot <= count && juce::String (suffix) == (slot % 2 == 0 ? "SRC" : "DST");
                // The two values sit on either side of the limit: 0.5 already counts as taken and
                // 0.49 still counts as free.
                child.setProperty ("value", taken ? 0.5 : 0.49, nullptr);
                state.appendChild (child, nullptr);
            }
        return state;
    };

    // Preferred slot 2 and slots 1 to 3 are taken: slot 4.
    WriterRig rig (busySlots (3), RefinementLane{0, 0, 1.3f});
    EXPECT_FALSE (rig.out.isModSlotEmpty (2));
    EXPECT_TRUE (rig.out.isModSlotEmpty (4));
    // The strength applies to the depth alone; source 3 and destination 5 must arrive exactly,
    // since they are selectors and not amounts.
    rig.out.applyTransformModRoute (2, 3, 5, 0.6f, "transform_pitch_lfo_osc_fine");
    EXPECT_EQ (rig.value ("MOD4_SRC"), 3.0f);
    EXPECT_EQ (rig.value ("MOD4_DST"), 5.0f);
    EXPECT_NEAR (*rig.value ("MOD4_DEPTH"), 0.7f, 1.0e-6f) << "0.6 × 1.3 is held to 0.7";
    EXPECT_EQ (rig.report.appliedActions.getReference (rig.report.appliedActions.size() - 1),
               "Applied complete Velmira mod route transform_pitch_lfo_osc_fine in MOD4 (R2-c Transform P0 MOD1-8).");

    // A free preferred slot is taken whatever the slots before it hold.
    WriterRig preferred (busySlots (3));
    preferred.out.applyTransformModRoute (6, 4, 33, -0.2f, "transform_wavetable_movement");
    // A negative depth keeps its sign, so an inverted route stays inverted.
    EXPECT_NEAR (*preferred.value ("MOD6_DEPTH"), -0.2f, 1.0e-6f);

    // With no free slot the route is dropped whole: no taken slot is overwritten, no part of the
    // route is written, and a single skipped line names it.
    WriterRig full (busySlots (8));
    full.out.applyTransformModRoute (1, 4, 33, 0.22f, "transform_wavetable_movement");
    EXPECT_TRUE (full.report.parameterChanges.isEmpty());
    EXPECT_TRUE (full.report.appliedActions.isEmpty());
    EXPECT_EQ (full.report.skippedActions,
               juce::StringArray ("transformModRouteSkippedNoEmptyP0Slot: transform_wavetable_movement"));
}
} // namespace
