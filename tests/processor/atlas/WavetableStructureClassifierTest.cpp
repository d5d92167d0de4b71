/*
 * Runs the provider's structure analysis on generated stacks and on built-in wavetables, and
 * checks the class, failure reason, cache behaviour and CSV row that come out. A stack is built
 * from a function of frame and sample plus a revision, and enrichWithStructureProfile writes its
 * result into that preview's structureProfile. The cache tests pass the same stack and revision
 * twice and compare analysisRevision or the time stamp, which would differ after a second run.
 */
#include "AtlasTestSupport.h"

#include <cmath>

namespace orlune::test::atlas
{
namespace
{
// A sine of a few cycles that brightens from frame to frame.
float sweep (int f, int j, int samplesPerFrame)
{
    const float phase = juce::MathConstants<float>::twoPi * (float)j / (float)samplesPerFrame;
    // The frame holds one cycle plus a third harmonic of 0.02 x (f % 5): none in frame 0, 0.08 in
    // frame 4, none again in frame 5. The level stays within 0.78.
    return 0.7f * std::sin (phase) + 0.02f * (float)(f % 5) * std::sin (3.0f * phase);
}

using Reason = WavetableAtlasAnalysisFailureReason;

TEST_F (AtlasProviderTest, TooSmallStacksFailWithoutTouchingTheCache)
{
    auto valid = makeRealPreview (4, 64, 11, [] (int f, int j) { return sweep (f, j, 64); });
    provider.enrichWithStructureProfile (valid);
    ASSERT_EQ (valid.structureProfile.analysisRevision, 1);

    const struct
    {
        int frames, samples;
        Reason reason;
        const char* text;
    } cases[] = {{1, 64, Reason::insufficientFrames, "frameCount<2"},
                 {2, 16, Reason::insufficientSamples, "samplesPerFrame<32"}};
    for (const auto& c : cases)
    {
        // Revision 12 differs from the cached 11, so a failure stored in the cache would displace
        // the first stack and show up below as a higher analysisRevision.
        auto p = makeRealPreview (c.frames, c.samples, 12, [&c] (int f, int j) { return sweep (f, j, c.samples); });
        provider.enrichWithStructureProfile (p);
        EXPECT_EQ (p.structureProfile.failureReason, c.reason) << c.text;
        EXPECT_EQ (p.structureProfile.reason, c.text);
        EXPECT_EQ (p.structureProfile.getClassText(), "Unavailable");
        EXPECT_EQ (p.structureProfile.sourcePreviewRevision, 12);
        EXPECT_TRUE (p.structureProfile.csvRow.startsWith ("0,Unavailable,0.0000,"));
    }

    // The stack analysed first is still the cached one: no second analysis.
    auto again = makeRealPreview (4, 64, 11, [] (int f, int j) { return sweep (f, j, 64); });
    provider.enrichWithStructureProfile (again);
    EXPECT_EQ (again.structureProfile.analysisRevision, 1);
    EXPECT_TRUE (again.structureProfile.isUsable());
}

TEST_F (AtlasProviderTest, WorkingSetIsBoundedAt64By256)
{
    // 8 frames against the bound of 64 give 0.125; 300 x 2048 exceeds both bounds and reads 1.0,
    // no more.
    const struct
    {
        int frames, samples;
        float coverage;
    } cases[] = {{8, 64, 0.125f}, {300, 2048, 1.0f}, {40, 100, 0.5f}}; // 100 samples analysed as 64
    uint64_t revision = 1;
    for (const auto& c : cases)
    {
        auto p =
            makeRealPreview (c.frames, c.samples, revision++, [&c] (int f, int j) { return sweep (f, j, c.samples); });
        provider.enrichWithStructureProfile (p);
        EXPECT_TRUE (p.structureProfile.isUsable()) << c.frames;
        EXPECT_FLOAT_EQ (p.structureProfile.coverage, c.coverage) << c.frames << " x " << c.samples;
    }
}

TEST_F (AtlasProviderTest, SilentTableFailsAndTheFailureIsCached)
{
    // The level reaches at most 0.01 but is not zero, so silentTable stands for low energy and not
    // only for a table of zeros.
    auto quiet = [] (int f, int j) { return 0.01f * std::sin (0.1f * (float)(j + f)); };
    auto p = makeRealPreview (4, 64, 5, quiet);
    provider.enrichWithStructureProfile (p);
    EXPECT_EQ (p.structureProfile.failureReason, Reason::silentTable);
    EXPECT_EQ (p.structureProfile.reason, "lowEnergyTable");
    EXPECT_EQ (p.structureProfile.analysisRevision, 0); // no analysis counted

    // Since this failure leaves analysisRevision at 0, the time stamp has to prove the cache hit:
    // a second run would be stamped at least 100 ms later.
    nowMs += 100.0;
    auto again = makeRealPreview (4, 64, 5, quiet);
    provider.enrichWithStructureProfile (again);
    EXPECT_EQ (again.structureProfile.failureReason, Reason::silentTable);
    EXPECT_EQ (again.structureProfile.analysedAtMs, p.structureProfile.analysedAtMs); // the cached failure
}

TEST_F (AtlasProviderTest, NonFiniteFeatureFailsTheRunAndCountsTwice)
{
    auto p =
        makeRealPreview (4, 64, 3, [] (int f, int j) { return f == 2 && j == 7 ? std::nanf ("") : sweep (f, j, 64); });
    provider.enrichWithStructureProfile (p);
    EXPECT_EQ (p.structureProfile.failureReason, Reason::featureExtractionFailed);
    EXPECT_EQ (p.structureProfile.reason, "nonFiniteStructureMetric");
    // One request takes the count from 0 to 2 here, while a silent table leaves it at 0, so
    // analysisRevision does not count requests.
    EXPECT_EQ (p.structureProfile.analysisRevision, 2);
}

TEST_F (AtlasProviderTest, CsvRowOfAValidProfile)
{
    tickMs = 0.0123457; // every clock read moves time on, so the run has a cost
    auto p = makeRealPreview (8, 64, 9, [] (int f, int j) { return sweep (f, j, 64); });
    provider.enrichWithStructureProfile (p);
    const auto& profile = p.structureProfile;
    ASSERT_TRUE (profile.isUsable());
    EXPECT_TRUE (profile.csvRow.startsWith ("1," + toDisplayText (profile.structureClass) + ","));
    EXPECT_GT (profile.analysisCostMs, 0.0);

    const auto columns = juce::StringArray::fromTokens (profile.csvRow, ",", "");
    ASSERT_EQ (columns.size(), 21);
    EXPECT_EQ (columns[4], "none");
    EXPECT_EQ (columns[5], "1");
    EXPECT_EQ (columns[6], "9");
    // The text after the point is measured: "0.0123" gives "0123", length 4. A column without a
    // point gives an empty text and fails.
    for (int column : {2, 3, 7, 8, 20})
        EXPECT_EQ (columns[column].fromFirstOccurrenceOf (".", false, false).length(), 4) << columns[column];
    EXPECT_EQ (columns[7], juce::String (profile.analysisCostMs, 4));
    EXPECT_EQ (profile.csvHeader, kStructureProfileCsvHeader);
    EXPECT_TRUE (profile.failureDetail.isEmpty());
    // A valid profile has a reason as well, so a filled reason is no sign of failure;
    // failureReason is.
    EXPECT_TRUE (profile.reason.isNotEmpty());
}

// The built-in bank through the provider, slot by slot, against reference classifications
// (class, confidence, roughness) of the same tables.
TEST_F (AtlasProviderTest, BuiltInBankClassifications)
{
    // The references have three decimals, so rounding alone can cost 0.0005; a tolerance of 0.0006
    // leaves little beyond that.
    const struct
    {
        int slot;
        WavetableAtlasStructureClass structureClass;
        float confidence, roughness, tolerance;
    } cases[] = {
        {1, WavetableAtlasStructureClass::Turbulent, 0.428f, 0.027f, 0.0006f},
        {7, WavetableAtlasStructureClass::HeroSmooth, 0.634f, 0.051f, 0.0006f},
        {14, WavetableAtlasStructureClass::Turbulent, 0.670f, 0.270f, 0.003f}, // feedback FM: sensitive
        {22, WavetableAtlasStructureClass::HeroSmooth, 0.677f, 0.217f, 0.0006f},
    };
    for (const auto& c : cases)
    {
        setRaw (processor, "OSC1_WT_TABLE", (float)c.slot);
        WavetableAtlasPreview preview;
        ASSERT_TRUE (provider.getAtlasPreviewForOsc (1, preview)) << c.slot;
        const auto& profile = preview.structureProfile;
        ASSERT_TRUE (profile.isUsable()) << c.slot << ": " << profile.reason;
        EXPECT_EQ (profile.structureClass, c.structureClass) << c.slot;
        EXPECT_NEAR (profile.confidence, c.confidence, c.tolerance) << c.slot;
        EXPECT_NEAR (profile.roughness, c.roughness, c.tolerance) << c.slot;
        if (c.slot == 7) // HeroSmooth and Structured tie; the listing order decides
        {
            // The margin is exactly 0, not merely small, so changing the order of the classes
            // could turn this slot into Structured with the same scores.
            EXPECT_EQ (profile.classMargin, 0.0f);
        }
    }
}
} // namespace
} // namespace orlune::test::atlas
