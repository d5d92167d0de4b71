/*
 * Pins three free functions with hand-built inputs and exact results. The dedupe test edits one
 * compile report in place and calls the function on it twice, the score test adds penalties to one
 * report between two calls, and the cleanup test builds a fresh seed state for each table row.
 */
#include "intent/CandidateAttempts.h"

#include "intent/compiler/CompilerFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace orlune::intent
{
namespace
{
TEST (CandidateAttempts, DedupeKeepsEachParametersFinalWriteInItsFirstPlace)
{
    OrluneCompileReport compile;
    // The cutoff is written first and last, so one line goes. The last line's text moves whole
    // into the first slot, which leaves 1200 and not 800 as its old value. A line without a key is
    // kept.
    compile.parameterChanges = {"FILTER1_CUTOFF: 800.000000 -> 1200.000000", "DELAY_MIX: 0.300000 -> 0.500000",
                                "no key here", "FILTER1_CUTOFF: 1200.000000 -> 900.000000"};
    compile.appliedActions = {"first action"};

    EXPECT_EQ (dedupeFinalWrites (compile), 1);
    EXPECT_EQ (compile.parameterChanges,
               juce::StringArray ({"FILTER1_CUTOFF: 1200.000000 -> 900.000000", "DELAY_MIX: 0.300000 -> 0.500000",
                                   "no key here"}));
    EXPECT_EQ (compile.appliedActions,
               juce::StringArray ({"first action", "R3 write dedupe kept the final write for each ParamID; repeated writes=1."}));

    // Without a repeated key nothing changes.
    const auto before = compile;
    // The input is the deduped report itself, so the full comparison also shows that no second
    // note is added to appliedActions.
    EXPECT_EQ (dedupeFinalWrites (compile), 0);
    EXPECT_EQ (compile, before);
}

TEST (CandidateAttempts, PoolScoreWeighsSpecificityDriftChangesDegradationsAndWarnings)
{
    OrluneCandidateReport report;
    report.candidatePlan.promptSpecificity01 = 1.0f;
    report.intentFidelity.promptDriftScore = 0.2f;
    report.changedParameterCount = 30;
    report.validationWarnings = {"a", "b", "c"};
    // The three gains add up to 0.15 + 0.44 + 0.15 = 0.74, and the three warnings take off 0.075,
    // 0.025 each.
    EXPECT_NEAR (poolScoreOf (report), 0.665f, 1e-6f);

    // Degradations count from the report's own count, capped; warnings are capped too.
    report.degradationCount = 9;
    report.compile.degradationCount = 0;
    for (int i = 0; i < 10; ++i)
        report.validationWarnings.add ("w" + juce::String (i));
    // There are now 13 warnings, which at 0.025 each would cost 0.325 without the cap.
    EXPECT_NEAR (poolScoreOf (report), 0.15f + 0.44f + 0.15f - 0.3f - 0.2f, 1e-6f);
}

TEST (CandidateAttempts, TheSeedHoldsACleanupTargetWhenItsMixesAreAlreadyOff)
{
    struct Case
    {
        const char* token;
        std::vector<std::pair<const char*, double>> seed;
        bool clean;
    };
    // The tolerance lies between 0.0000005, which counts as off, and 0.00001, which does not. With
    // nothing set, the arp counts as off but the reverb does not. The ensemble needs both chorus
    // and phaser at zero, and a token that removes nothing is false whatever the mixes hold.
    const Case cases[]{
        {"remove_reverb", {{"REVERB_MIX", 0.0}}, true},
        {"remove_reverb", {{"REVERB_MIX", 0.0000005}}, true},
        {"remove_reverb", {{"REVERB_MIX", 0.00001}}, false},
        {"remove_reverb", {}, false},
        {"remove_delay", {{"DELAY_MIX", 0.0}}, true},
        {"remove_ensemble", {{"CHORUS_MIX", 0.0}, {"PHASER_MIX", 0.2}}, false},
        {"remove_ensemble", {{"CHORUS_MIX", 0.0}, {"PHASER_MIX", 0.0}}, true},
        {"remove_phaser", {{"PHASER_MIX", 0.0}}, true},
        {"remove_arp", {{"ARP_ON", 0.0}}, true},
        {"remove_arp", {}, true},
        {"remove_arp", {{"ARP_ON", 1.0}}, false},
        {"release_shorter", {{"REVERB_MIX", 0.0}}, false},
    };
    for (const auto& c : cases)
    {
        auto seed = test::makeSeedState ({});
        for (const auto& [id, value] : c.seed)
            test::setParam (seed, id, (float)value);
        EXPECT_EQ (seedHoldsCleanupTarget (c.token, seed), c.clean) << c.token;
    }
}
} // namespace
} // namespace orlune::intent
