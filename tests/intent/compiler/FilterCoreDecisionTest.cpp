/*
 * Checks what decideFilterCorePlan makes of a filter plan: the parameter writes it lists, the
 * corrected plan it hands back, and the reason when it refuses. Each test starts from
 * dualFilterPlan, changes the fields of interest, runs the decision and looks up its writes by id
 * through the two helpers below. Corrected values are often checked twice, in the writes and in
 * appliedPlan, because the two have to tell the same story. A plan can also be ignored without a
 * reason: applies is then false and rejection is empty.
 */
#include <gtest/gtest.h>

#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/FilterCoreDecision.h"

#include <functional>
#include <optional>

using namespace orlune::intent;
using orlune::test::dualFilterPlan;

namespace
{
// Finds the first write for an id. An empty result means that nothing was written, which is
// different from a written 0. Most callers turn it into -99 with value_or, a number no row
// expects, so a missing write fails the comparison instead of passing as zero.
std::optional<float> written (const FilterCoreDecision& decision, const juce::String& id)
{
    for (const auto& write : decision.writes)
        if (write.id == id)
            return write.value;
    return std::nullopt;
}

// Keeps the order of the writes and any repeated id, so comparing the joined text catches a moved,
// doubled or extra write that lookups by id would miss.
juce::StringArray writtenIds (const FilterCoreDecision& decision)
{
    juce::StringArray ids;
    for (const auto& write : decision.writes)
        ids.add (write.id);
    return ids;
}
} // namespace

TEST (FilterCoreDecision, AFullDualPlanWritesBothStagesInOrder)
{
    auto plan = dualFilterPlan();
    plan.filterA.model = "sem";
    // canonical 20000, then held at 18000 shows two limits applied in turn, so the expected write
    // below is the tighter one.
    plan.filterA.cutoffHz = 30000.0f; // canonical 20000, then held at 18000
    plan.filterA.resonance = 0.3f;
    plan.filterA.drive = 0.2f;
    plan.filterA.envAmount = 1200.0f;
    plan.filterA.character = 2;
    // Below the lower limit: 21 Hz is raised to 25 Hz, both in the FILTER2_CUTOFF write and in the
    // applied plan.
    plan.filterB.cutoffHz = 21.0f;
    plan.filterB.resonance = 0.4f;
    plan.filterB.drive = 0.1f;
    plan.filterB.envAmount = -500.0f;
    plan.filterB.character = 3;
    plan.keytrack = 0.5f;

    const auto decision = decideFilterCorePlan (plan);
    ASSERT_TRUE (decision.applies);
    EXPECT_EQ (decision.rejection, "");
    EXPECT_EQ (decision.appliedPlan.strategyId, "serial_body_articulation");
    // The whole sequence is pinned, not just the set of ids. FILTER2_RESONANCE comes after
    // FILTER2_ENV_AMOUNT, unlike the first stage, where resonance directly follows cutoff.
    EXPECT_EQ (writtenIds (decision).joinIntoString (","),
               "FILTER1_TYPE,FILTER1_CUTOFF,FILTER1_RESONANCE,FILTER1_DRIVE,FILTER1_ENV_AMOUNT,FILTER1_CHARACTER,"
               "FILTER_LINK,FILTER_ROUTING,FILTER_BALANCE,KEYTRACK,FILTER2_TYPE,FILTER2_CUTOFF,FILTER2_DRIVE,"
               "FILTER2_ENV_AMOUNT,FILTER2_RESONANCE,FILTER2_CHARACTER");
    // Model names become numbers here, with "sem" written as 11. A character is an integer in the
    // plan but a float in the write, so 2 is expected as 2.0.
    const std::pair<const char*, float> values[] = {
        {"FILTER1_TYPE", 11.0f},      {"FILTER1_CUTOFF", 18000.0f},  {"FILTER1_RESONANCE", 0.3f},
        {"FILTER1_DRIVE", 0.2f},      {"FILTER1_ENV_AMOUNT", 1200.0f}, {"FILTER1_CHARACTER", 2.0f},
        {"FILTER_LINK", 0.0f},        {"FILTER_ROUTING", 0.0f},      {"FILTER_BALANCE", 0.55f},
        {"KEYTRACK", 0.5f},           {"FILTER2_TYPE", 3.0f},        {"FILTER2_CUTOFF", 25.0f},
        {"FILTER2_DRIVE", 0.1f},      {"FILTER2_ENV_AMOUNT", -500.0f}, {"FILTER2_RESONANCE", 0.4f},
        {"FILTER2_CHARACTER", 3.0f},
    };
    for (const auto& [id, value] : values)
        EXPECT_FLOAT_EQ (written (decision, id).value_or (-99.0f), value) << id;
    // The applied plan has to carry the corrected cutoff, not the 21 Hz that was asked for.
    EXPECT_FLOAT_EQ (decision.appliedPlan.filterB.cutoffHz, 25.0f);
}

// The strategy chosen for each arrangement of the second stage, with its balance and the
// values it forces.
TEST (FilterCoreDecision, StrategiesFollowTheSecondStage)
{
    using Change = std::function<void (VelmiraFilterCorePlan&)>;
    // One arrangement and what it should lead to. The writes listed are a partial check: other
    // writes may be present without failing the row, and only the ids in absent must be missing.
    struct Row
    {
        const char* label;
        Change change;
        // Expected in the applied plan. Most rows leave strategyId as the fixture has it and
        // expect it to be derived from the stages; the performance_balance row sets it and expects
        // it to survive.
        const char* strategy;
        float balance;
        std::vector<std::pair<const char*, float>> writes;
        std::vector<const char*> absent;
    };
    // With filter B inactive, link, routing and keytrack are still written, while the six FILTER2
    // parameters are left out. The parallel row spells its token "Parallel", so routing must be
    // matched without regard to case.
    const Row rows[] = {
        {"filter B inactive", [] (auto& p) { p.filterB.active = false; }, "single_stage_safe", 0.55f,
         {{"FILTER_LINK", 0.0f}, {"FILTER_ROUTING", 0.0f}, {"KEYTRACK", 1.0f}},
         {"FILTER2_TYPE", "FILTER2_CUTOFF", "FILTER2_DRIVE", "FILTER2_RESONANCE", "FILTER2_ENV_AMOUNT",
          "FILTER2_CHARACTER"}},
        {"high-pass clean-up over a linked comb",
         [] (auto& p)
         {
             // This role outranks the rest of the request. The comb model, the link and the
             // parallel routing set below are all overridden: link and routing are written as 0
             // and the strategy is not the comb one. The 150 Hz cutoff is kept.
             p.filterB.role = "highpass_cleanup";
             p.filterB.model = "comb";
             p.filterB.cutoffHz = 150.0f;
             p.link = true;
             p.routing = "parallel";
         },
         "serial_body_articulation", 0.45f,
         {{"FILTER2_TYPE", 2.0f}, {"FILTER2_CUTOFF", 150.0f}, {"FILTER_LINK", 0.0f}, {"FILTER_ROUTING", 0.0f}},
         {}},
        {"parallel", [] (auto& p) { p.routing = "Parallel"; }, "parallel_dual_color", 0.5f, {{"FILTER_ROUTING", 1.0f}},
         {}},
        {"serial phase", [] (auto& p) { p.filterB.model = "phase"; }, "serial_body_phase", 0.6f, {}, {}},
        {"serial formant", [] (auto& p) { p.filterB.model = "formant"; }, "serial_body_formant", 0.55f, {}, {}},
        {"serial comb drive 0.9",
         [] (auto& p)
         {
             p.filterB.model = "comb";
             // Too much drive for this strategy: 0.9 comes down to 0.62.
             p.filterB.drive = 0.9f;
         },
         "serial_body_comb", 0.5f, {{"FILTER2_DRIVE", 0.62f}}, {}},
        {"serial comb drive 0.1",
         [] (auto& p)
         {
             p.filterB.model = "comb";
             // The opposite end: 0.1 is raised to 0.38, so a low request is corrected as well as a
             // high one.
             p.filterB.drive = 0.1f;
         },
         "serial_body_comb", 0.5f, {{"FILTER2_DRIVE", 0.38f}}, {}},
        {"performance balance kept", [] (auto& p) { p.strategyId = "performance_balance"; }, "performance_balance", 0.5f,
         {}, {}},
        {"morph stages keep their character",
         [] (auto& p)
         {
             // Both stages are written as type 8, and neither gets a CHARACTER write, so whatever
             // character is already set stays untouched.
             p.filterA.model = "morph";
             p.filterB.model = "morph";
         },
         "serial_body_articulation", 0.55f, {{"FILTER1_TYPE", 8.0f}, {"FILTER2_TYPE", 8.0f}},
         {"FILTER1_CHARACTER", "FILTER2_CHARACTER"}},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        // A fresh plan for each row, since the changes would otherwise pile up from one row to the
        // next.
        auto plan = dualFilterPlan();
        row.change (plan);
        const auto decision = decideFilterCorePlan (plan);
        // A failure here leaves the whole test, so later rows do not run; the rejection text is
        // printed to show why.
        ASSERT_TRUE (decision.applies) << decision.rejection;
        EXPECT_EQ (decision.appliedPlan.strategyId, row.strategy);
        EXPECT_FLOAT_EQ (decision.appliedPlan.balance, row.balance);
        // The balance must agree between the applied plan and the write. The fallback of -1 lies
        // outside the expected balances, so a missing write fails.
        EXPECT_FLOAT_EQ (written (decision, "FILTER_BALANCE").value_or (-1.0f), row.balance);
        for (const auto& [id, value] : row.writes)
            EXPECT_FLOAT_EQ (written (decision, id).value_or (-99.0f), value) << id;
        for (const auto* id : row.absent)
            EXPECT_FALSE (written (decision, id).has_value()) << id;
    }
}

// The state-variable models' second shaper (y - y^3/3) grows without bound once driven: a
// stage of theirs planned with it takes tanh. Every other model keeps the Character planned.
TEST (FilterCoreDecision, NoStageIsWrittenWithAnUnboundedOutputShaper)
{
    // The cubic turns over and runs away as its input grows: at y = 3 it gives 3 - 9 = -6, and at
    // y = 6 it gives 6 - 72 = -66, while tanh stays between -1 and 1.
    struct Row
    {
        const char* model;
        float character; // written for Character 1
    };
    // Every row asks for Character 1. The first five models must come back as 0, the other five as
    // 1.
    const Row rows[] = {{"lp12", 0.0f},        {"hp12", 0.0f}, {"bp12", 0.0f},    {"notch", 0.0f}, {"peak", 0.0f},
                        {"lp24_ladder", 1.0f}, {"sem", 1.0f},  {"formant", 1.0f}, {"comb", 1.0f},  {"phase", 1.0f}};
    // Ten models on two stages make twenty plans, because the replacement must work on filter B as
    // well as on filter A.
    for (const auto& row : rows)
        for (const bool onB : {false, true})
        {
            auto plan = dualFilterPlan();
            // This has to be a reference: the edits below, including the later change to Character
            // 2, must reach the plan that is passed to the decision.
            auto& stage = onB ? plan.filterB : plan.filterA;
            stage.model = row.model;
            // The cubic only becomes a problem once driven, so the stage is given drive before the
            // shaper is chosen.
            stage.drive = 0.55f;
            stage.character = 1;
            const auto decision = decideFilterCorePlan (plan);
            ASSERT_TRUE (decision.applies) << row.model;
            const auto* id = onB ? "FILTER2_CHARACTER" : "FILTER1_CHARACTER";
            EXPECT_FLOAT_EQ (written (decision, id).value_or (-99.0f), row.character) << row.model << " " << id;
            const auto& applied = onB ? decision.appliedPlan.filterB : decision.appliedPlan.filterA;
            EXPECT_EQ ((float)applied.character, row.character) << row.model << ": the plan as applied says so";
            // Characters 0, 2 and 3 are bounded and stay.
            stage.character = 2;
            EXPECT_FLOAT_EQ (written (decideFilterCorePlan (plan), id).value_or (-99.0f), 2.0f) << row.model;
        }
}

TEST (FilterCoreDecision, LinkedCutoffsStayInTheAudibleRange)
{
    // Band window: an "lp24_ladder" at 100 Hz leaves room for 24 semitones of spread.
    auto window = dualFilterPlan();
    window.link = true;
    window.filterA.model = "lp24_ladder";
    window.filterA.cutoffHz = 100.0f;
    window.filterB.model = "hp12";
    // More than the room available: 40 is cut to 24 semitones, which puts the second cutoff at 100
    // * 2^(24/12) = 400 Hz.
    window.filterB.linkedSpreadSemitones = 40.0f;
    // Resonance and envelope amount are given values so that their absence from the writes,
    // checked below, comes from the decision and not from an empty request.
    window.filterB.resonance = 0.5f;
    window.filterB.envAmount = 900.0f;
    const auto windowed = decideFilterCorePlan (window);
    ASSERT_TRUE (windowed.applies);
    EXPECT_EQ (windowed.appliedPlan.strategyId, "linked_band_window");
    EXPECT_FLOAT_EQ (windowed.appliedPlan.balance, 0.55f);
    EXPECT_NEAR (windowed.appliedPlan.filterB.linkedSpreadSemitones, 24.0f, 1.0e-4f);
    EXPECT_EQ (windowed.appliedPlan.filterB.cutoffSemantic, "linked_spread_semitones");
    // While linked, FILTER2_CUTOFF carries the spread as a position on a 20 Hz to 20 kHz
    // logarithmic scale, not the target frequency. Here that is about 317, although the stage
    // itself lands at 400 Hz.
    EXPECT_NEAR (*written (windowed, "FILTER2_CUTOFF"), 20.0f * std::pow (1000.0f, 0.4f), 0.01f);
    EXPECT_FLOAT_EQ (*written (windowed, "FILTER_LINK"), 1.0f);
    EXPECT_FALSE (written (windowed, "FILTER2_RESONANCE").has_value());
    EXPECT_FALSE (written (windowed, "FILTER2_ENV_AMOUNT").has_value());

    // Colour offset: -60 canonicalises to -48; at 100 Hz the target is held at 25 Hz, -24 semitones.
    auto offset = dualFilterPlan();
    offset.link = true;
    offset.filterA.cutoffHz = 100.0f;
    offset.filterB.linkedOffsetSemitones = -60.0f;
    const auto lowered = decideFilterCorePlan (offset);
    ASSERT_TRUE (lowered.applies);
    EXPECT_EQ (lowered.appliedPlan.strategyId, "linked_color_offset");
    EXPECT_NEAR (lowered.appliedPlan.filterB.linkedOffsetSemitones, -24.0f, 1.0e-4f);
    // Offsets from -48 to 48 cover the same scale: (-24 + 48) / 96 = 0.25, and 20 * 1000^0.25 is
    // about 112.47.
    EXPECT_NEAR (*written (lowered, "FILTER2_CUTOFF"), 112.47f, 0.01f);
    // A colour offset still writes the second stage's resonance, unlike the band window above; the
    // envelope amount is left out in both.
    EXPECT_TRUE (written (lowered, "FILTER2_RESONANCE").has_value());
    EXPECT_FALSE (written (lowered, "FILTER2_ENV_AMOUNT").has_value());

    // +48 from 1000 Hz targets 16 kHz, inside the range: kept, at the top of the scale.
    offset.filterA.cutoffHz = 1000.0f;
    offset.filterB.linkedOffsetSemitones = 48.0f;
    const auto raised = decideFilterCorePlan (offset);
    EXPECT_NEAR (raised.appliedPlan.filterB.linkedOffsetSemitones, 48.0f, 1.0e-3f);
    EXPECT_NEAR (*written (raised, "FILTER2_CUTOFF"), 20000.0f, 1.0f);
}

TEST (FilterCoreDecision, RefusedPlansWriteNothing)
{
    using Change = std::function<void (VelmiraFilterCorePlan&)>;
    struct Row
    {
        const char* label;
        Change change;
        const char* rejection;
        // True when the applied plan must equal the input exactly, as it does for unknown tokens.
        // False means it must differ in at least one field, so the later refusals hand back an
        // altered plan.
        bool keepsPlainCopy;
    };
    const Row rows[] = {
        {"unknown Filter-A token", [] (auto& p) { p.filterA.model = "wobble"; },
         "Filter-A has unknown model token 'wobble'.", true},
        {"unknown Filter-B token",
         [] (auto& p)
         {
             p.filterB.model = "ladder9";
             // Link is requested too, yet the unknown token is the reason reported.
             p.link = true;
         },
         "Filter-B has unknown model token 'ladder9'.", true},
        {"unknown tokens on both report Filter-A",
         [] (auto& p)
         {
             p.filterA.model = "x";
             p.filterB.model = "y";
         },
         "Filter-A has unknown model token 'x'.", true},
        {"Filter-A inactive", [] (auto& p) { p.filterA.active = false; }, "enabled plan requires active Filter-A.", false},
        {"Filter-B without a role", [] (auto& p) { p.filterB.role = "  "; },
         "active Filter-B requires a meaningful semantic role.", false},
        {"Link with a formant A",
         [] (auto& p)
         {
             p.link = true;
             p.filterA.model = "formant";
         },
         "Link requested for a model outside the automatic Link domain.", false},
        {"Link with a vowel B",
         [] (auto& p)
         {
             p.link = true;
             // A known token despite the capital letter: the plan is refused for its link, not for
             // an unknown model.
             p.filterB.model = "Vowel";
         },
         "Link requested for a model outside the automatic Link domain.", false},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        auto plan = dualFilterPlan();
        row.change (plan);
        const auto decision = decideFilterCorePlan (plan);
        EXPECT_FALSE (decision.applies);
        EXPECT_EQ (decision.rejection, row.rejection);
        EXPECT_TRUE (decision.writes.empty());
        // Compares with the plan after row.change, which is the one the decision was given.
        EXPECT_EQ (decision.appliedPlan == plan, row.keepsPlainCopy);
    }

    // A disabled plan is still token-checked; a clean one is canonicalised and otherwise ignored.
    auto disabled = dualFilterPlan();
    disabled.enabled = false;
    disabled.filterA.model = "LP24_Ladder";
    const auto ignored = decideFilterCorePlan (disabled);
    EXPECT_FALSE (ignored.applies);
    EXPECT_EQ (ignored.rejection, "");
    EXPECT_TRUE (ignored.writes.empty());
    EXPECT_EQ (ignored.appliedPlan.filterA.model, "lp24_ladder");
    // Filter A comes back inactive although only enabled was cleared, so the applied plan cannot
    // be mistaken for one in use.
    EXPECT_FALSE (ignored.appliedPlan.filterA.active);

    // Disabling a plan does not excuse a bad token: the same plan now reports a rejection.
    disabled.filterA.model = "wobble";
    EXPECT_EQ (decideFilterCorePlan (disabled).rejection, "Filter-A has unknown model token 'wobble'.");
}
