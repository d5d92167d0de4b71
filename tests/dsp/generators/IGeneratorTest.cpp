/*
 * Exercises the behaviour that recipes share through IGenerator: finding parameters by key and
 * restoring them from snapshots. StubRecipe records the writes it receives, while the oscillator
 * and FM recipes show what a restore does to real parameters. Restores go through
 * restoreCapturingStderr, so a case can check the resulting values together with the exact report
 * text. That makes the wording and order of the reports part of what is tested.
 */
#include <gtest/gtest.h>

#include "StubRecipe.h"
#include "dsp/generators/RecipeNameTable.h"
#include "dsp/generators/Source_Oscillator.h"

using namespace ORLUNE::Generators;
using ORLUNE::ParameterSnapshot;

namespace
{
// Restores the snapshots and returns what the restore wrote to stderr.
std::string restoreCapturingStderr (IGenerator& recipe, const std::vector<ParameterSnapshot>& snapshots)
{
    // GoogleTest allows one stderr capture at a time, so the capture must be ended by the matching
    // Get call before another starts.
    testing::internal::CaptureStderr();
    recipe.setParametersFromSnapshots (snapshots);
    return testing::internal::GetCapturedStderr();
}
} // namespace

TEST (IGenerator, DefaultKeyAccessResolvesThroughTheParameterList)
{
    orlune::test::StubRecipe idOnly ({{0, "", "Rate", 0.0f, 1.0f, 0.2f}, {1, "", "Depth", 0.0f, 1.0f, 0.4f}});
    // Both entries have an empty key, yet an empty key matches neither of them; otherwise the
    // write below would land on id 0.
    EXPECT_EQ (idOnly.resolveParameterIdForKey (""), -1);
    idOnly.setParameter (juce::String(), 0.9f);
    EXPECT_TRUE (idOnly.writes.empty());
    EXPECT_EQ (idOnly.getParameterValue (juce::String()), 0.0f);

    orlune::test::StubRecipe keyed ({{3, "gain", "Gain", 0.0f, 1.0f, 0.5f}, {4, "gain", "Gain 2", 0.0f, 1.0f, 0.1f}});
    EXPECT_EQ (keyed.resolveParameterIdForKey ("gain"), 3); // the first entry wins
    // Matching is case-sensitive, and the display name "Gain" is not used as a key.
    EXPECT_EQ (keyed.resolveParameterIdForKey ("Gain"), -1);
    keyed.setParameter ("gain", 0.7f);
    EXPECT_EQ (keyed.values[3], 0.7f);
    EXPECT_EQ (keyed.values[4], 0.1f);
    EXPECT_EQ (keyed.getParameterValue ("gain"), 0.7f);
    EXPECT_EQ (keyed.getParameterValue ("missing"), 0.0f);
}

TEST (IGenerator, RestoreAppliesKeyedSnapshotsInOrderAndReportsDuplicates)
{
    Source_Oscillator saw (Source_Oscillator::Waveform::Saw, 1.0f);
    // A duplicate is reported but not dropped: both writes are applied in turn, so 3.0 remains.
    const auto report = restoreCapturingStderr (saw, {{100, "ratio", 2.0f}, {100, "ratio", 3.0f}});
    EXPECT_EQ (saw.getParameterValue ("ratio"), 3.0f);
    EXPECT_EQ (report,
               "IGenerator::setParametersFromSnapshots collision-detected | recipe=Saw | collisions=key=ratio x2\n");

    // A clean list restores silently; a version-2 snapshot with an empty key goes by id.
    Source_Oscillator square (Source_Oscillator::Waveform::Square, 1.0f);
    EXPECT_EQ (restoreCapturingStderr (square, {{100, "", 4.0f}, {101, "pulsewidth", 0.3f}}), "");
    EXPECT_EQ (square.getParameterValue ("ratio"), 4.0f);
    EXPECT_EQ (square.getParameterValue ("pulsewidth"), 0.3f);
}

TEST (IGenerator, LegacySnapshotsGoByIdAndReportBroadcasts)
{
    struct Case
    {
        const char* what;
        std::vector<ParameterSnapshot> snapshots;
        float carrierRatio, modulatorRatio;
        std::string report;
    };
    // Id 100 belongs to both the carrier and the modulator ratio, hence topologyMatches=2, and a
    // legacy write reaches both. In the last case the legacy values 2 and 4 leave both ratios at
    // 4, then the keyed write moves the carrier alone to 6. Its snapshots=2 counts the legacy
    // entries and not the keyed one.
    const Case cases[] = {
        {"two legacy writes to a shared id",
         {{100, "", 2.0f, 1}, {100, "", 3.0f, 1}},
         3.0f,
         3.0f,
         "IGenerator::setParametersFromSnapshots collision-detected | recipe=Sine (FM) | collisions=id=100 x2\n"
         "IGenerator::setParametersFromSnapshots legacy-broadcast-migration | recipe=Sine (FM) | "
         "migrated=id=100 snapshots=2 topologyMatches=2\n"},
        {"a legacy key is ignored for the write but counted",
         {{100, "carrier.ratio", 2.5f, 0}},
         2.5f,
         2.5f,
         "IGenerator::setParametersFromSnapshots legacy-broadcast-migration | recipe=Sine (FM) | "
         "migrated=id=100 snapshots=1 topologyMatches=2\n"},
        {"keyed snapshots reach one source", {{100, "modulator.ratio", 2.0f}, {200, "fm.index", 5.0f}}, 1.0f, 2.0f, ""},
        {"the last legacy value of an id wins, keyed writes follow in order",
         {{100, "", 2.0f, 1}, {100, "carrier.ratio", 6.0f}, {100, "", 4.0f, 1}},
         6.0f,
         4.0f,
         "IGenerator::setParametersFromSnapshots collision-detected | recipe=Sine (FM) | collisions=id=100 x2\n"
         "IGenerator::setParametersFromSnapshots legacy-broadcast-migration | recipe=Sine (FM) | "
         "migrated=id=100 snapshots=2 topologyMatches=2\n"},
    };

    for (const auto& c : cases)
    {
        // A new recipe for each case keeps ratios from carrying over; the keyed case relies on the
        // carrier still being at 1.0.
        auto fm = createGeneratorByName_ThreadSafe ("Digital Aggression");
        EXPECT_EQ (restoreCapturingStderr (*fm, c.snapshots), c.report) << c.what;
        EXPECT_EQ (fm->getParameterValue ("carrier.ratio"), c.carrierRatio) << c.what;
        EXPECT_EQ (fm->getParameterValue ("modulator.ratio"), c.modulatorRatio) << c.what;
    }
}

TEST (IGenerator, CollisionReportListsIdsThenKeysInAscendingOrder)
{
    orlune::test::StubRecipe stub ({{3, "", "Three", 0.0f, 1.0f, 0.0f},
                                    {5, "", "Five", 0.0f, 1.0f, 0.0f},
                                    {7, "b", "B", 0.0f, 1.0f, 0.0f},
                                    {8, "a", "A", 0.0f, 1.0f, 0.0f},
                                    {-1, "", "Hidden", 0.0f, 1.0f, 0.0f},
                                    {-1, "", "Hidden too", 0.0f, 1.0f, 0.0f}});
    // The ids and keys first appear as 5, b, 3, a, so a report in order of arrival would differ
    // from the sorted one expected. The legacy id -1 matches two hidden entries in the stub, but
    // it produces no broadcast line.
    const auto report = restoreCapturingStderr (stub, {{5, "", 0.1f},
                                                       {7, "b", 0.2f},
                                                       {3, "", 0.3f},
                                                       {8, "a", 0.4f},
                                                       {5, "", 0.5f},
                                                       {8, "a", 0.6f},
                                                       {3, "", 0.7f},
                                                       {7, "b", 0.8f},
                                                       {-1, "", 0.9f, 1}});
    EXPECT_EQ (report, "IGenerator::setParametersFromSnapshots collision-detected | recipe=Stub | "
                       "collisions=id=3 x2, id=5 x2, key=a x2, key=b x2\n");
    // For each duplicated parameter the later value stays, for example 0.3 and then 0.7 for id 3.
    EXPECT_EQ (stub.values[3], 0.7f);
    EXPECT_EQ (stub.values[5], 0.5f);
    EXPECT_EQ (stub.values[7], 0.8f);
    EXPECT_EQ (stub.values[8], 0.6f);
    // Four parameters written twice plus the single legacy entry make nine writes.
    ASSERT_EQ (stub.writes.size(), 9u); // every keyed snapshot is applied; the legacy id -1 is passed on
    EXPECT_EQ (stub.writes.back().first, -1);
}
