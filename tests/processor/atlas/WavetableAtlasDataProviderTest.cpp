/*
 * Checks what the atlas provider hands to its view: full previews with a structure profile, light
 * snapshots and telemetry. A table set on the processor goes into the processor's shared preview
 * cache; the provider copies it from there, recomputes the series and classifies the result. It
 * remembers profile and telemetry history for its own oscillator 1 only, so calls for oscillator 2
 * start from nothing each time. The test clock moves only when a test changes it, which makes
 * times and rates exact.
 */
#include "AtlasTestSupport.h"
#include "processor/atlas/AtlasPreviewCache.h"

#include "processor/atlas/AtlasPreviews.h"
#include "processor/feeds/VisualizerTelemetry.h"

#include <cmath>

namespace orlune::test::atlas
{
namespace
{
// The cache measures the change from the previous frame; the provider recomputes slope as
// the change between neighbouring samples, which the behaviour analysis reads.
TEST_F (AtlasProviderTest, PulledPreviewCarriesSeriesRecomputedFromTheSamples)
{
    // Frame 0 alternates between 0.5 and -0.5 and frame 1 is silent, so the two meanings of slope
    // give different numbers. From frame to frame the change is 0.5 x 2048 / 4096 = 0.25 for frame
    // 1; between neighbouring samples it is 1 in frame 0 and 0 in frame 1.
    showDedavTable (1, makeTable (2, [] (int f, int j) { return f == 0 ? (j % 2 == 0 ? 0.5f : -0.5f) : 0.0f; }));

    WavetableAtlasPreview preview;
    ASSERT_TRUE (provider.getAtlasPreviewForOsc (1, preview));
    {
        // The cache may be read only under the table lock, and the inner scope releases it as soon
        // as the check is done.
        const juce::ScopedLock lock (processor.getWavetableSetsMutex());
        const auto& cached = processor.atlasPreviews().getAtlasPreviewCache_NoLock (1).getPreview();
        EXPECT_EQ (cached.frameSlope, (std::vector<float>{0.0f, 0.25f}));
    }
    EXPECT_EQ (preview.frameSlope, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ (preview.frameCentroid, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ (preview.frameRms, (std::vector<float>{0.5f, 0.0f}));

    EXPECT_EQ (preview.truth, WavetableAtlasPreviewTruth::RealPreview);
    EXPECT_EQ (preview.sourceLabel, "Dedav");
    EXPECT_EQ (preview.oscIndex, 1);
    EXPECT_TRUE (preview.fresh && preview.sourceValid && preview.multiFrameSource);
    EXPECT_EQ (preview.createdAtMs, preview.sampledAtMs);
    EXPECT_EQ (preview.ageMs, 0.0);
}

TEST_F (AtlasProviderTest, UnchangedTableIsClassifiedOnce)
{
    WavetableAtlasPreview first, second;
    ASSERT_TRUE (provider.pullPreview (first));
    // Moves the clock so that a second analysis would carry a later time; the equal analysedAtMs
    // below then proves that the profile was reused.
    nowMs += 500.0;
    ASSERT_TRUE (provider.pullPreview (second));

    EXPECT_NE (first.previewRevision, 0u);
    EXPECT_EQ (second.previewRevision, first.previewRevision);
    EXPECT_TRUE (second.fresh);
    EXPECT_TRUE (second.structureProfile.isUsable());
    EXPECT_EQ (second.structureProfile.analysisRevision, 1);
    EXPECT_EQ (second.structureProfile.analysedAtMs, first.structureProfile.analysedAtMs); // copied, not redone
    EXPECT_EQ (second.structureProfile.csvRow, first.structureProfile.csvRow);

    // Another table is a new preview, classified afresh.
    showDedavTable (1, makeTable (4, [] (int f, int j) { return std::sin (0.01f * (float)(j * (f + 1))); }));
    WavetableAtlasPreview third;
    ASSERT_TRUE (provider.pullPreview (third));
    EXPECT_NE (third.previewRevision, first.previewRevision);
    EXPECT_EQ (third.structureProfile.analysisRevision, 2);
}

TEST_F (AtlasProviderTest, ForeignOscillatorSharesNoProfileCache)
{
    WavetableAtlasPreview a, b;
    ASSERT_TRUE (provider.getAtlasPreviewForOsc (2, a));
    ASSERT_TRUE (provider.getAtlasPreviewForOsc (2, b));
    EXPECT_EQ (a.oscIndex, 2);
    EXPECT_EQ (a.previewRevision, b.previewRevision); // the processor's cache is shared
    EXPECT_EQ (a.structureProfile.analysisRevision, 1);
    // Still 1 after the second call: the profile was computed again from scratch, although both
    // calls share one preview revision.
    EXPECT_EQ (b.structureProfile.analysisRevision, 1);

    WavetableAtlasPreviewLightSnapshot snapshot;
    ASSERT_TRUE (provider.getAtlasPreviewLightSnapshotForOsc (2, snapshot));
    EXPECT_EQ (snapshot.oscIndex, 2);
    EXPECT_EQ (snapshot.previewRevision, a.previewRevision);
    EXPECT_EQ (snapshot.structureClass, (int32_t)WavetableAtlasStructureClass::Structured); // not classified there

    // The provider's own oscillator starts its own count.
    WavetableAtlasPreview own;
    ASSERT_TRUE (provider.getAtlasPreviewForOsc (1, own));
    // The two pulls for oscillator 2 have not advanced this count.
    EXPECT_EQ (own.structureProfile.analysisRevision, 1);
}

TEST_F (AtlasProviderTest, NoTableGivesTheEmptyPreview)
{
    WavetableAtlasPreview preview;
    // Fills the preview with real data first, so the checks below show that a failed call clears
    // it and does not leave the old samples behind.
    ASSERT_TRUE (provider.pullPreview (preview));
    showDedavTable (1, std::make_shared<WavetableSet>()); // a table without frames

    EXPECT_FALSE (provider.getAtlasPreviewForOsc (1, preview));
    EXPECT_EQ (preview.sourceLabel, "No Preview Data");
    EXPECT_EQ (preview.statusCode, "noPreviewData");
    EXPECT_EQ (preview.truth, WavetableAtlasPreviewTruth::Empty);
    EXPECT_TRUE (preview.samples.empty());
    EXPECT_EQ (preview.structureProfile.failureReason, WavetableAtlasAnalysisFailureReason::notRealPreview);
    EXPECT_EQ (preview.structureProfile.reason, "noPreviewData");

    WavetableAtlasPreviewLightSnapshot snapshot;
    // Set by hand to show that the failing call resets the flag.
    snapshot.available = true;
    EXPECT_FALSE (provider.getAtlasPreviewLightSnapshotForOsc (1, snapshot));
    EXPECT_FALSE (snapshot.available);
    EXPECT_EQ (snapshot.previewRevision, 0u);

    const juce::ScopedLock lock (processor.getWavetableSetsMutex());
    EXPECT_EQ (processor.atlasPreviews().getAtlasPreviewCache_NoLock (1).getKey(), 0u); // the next table is built afresh
}

TEST_F (AtlasProviderTest, LightSnapshotCarriesTheClassOfTheSamePreviewOnly)
{
    showDedavTable (1,
                    makeTable (8, [] (int f, int j) { return 0.8f * std::sin (0.0031f * (float)j * (float)(f + 1)); }));

    WavetableAtlasPreviewLightSnapshot before;
    // Taken before any pull, so no profile exists yet and the snapshot carries the default class
    // with zero confidence.
    ASSERT_TRUE (provider.getAtlasPreviewLightSnapshotForOsc (1, before));
    EXPECT_EQ (before.structureClass, (int32_t)WavetableAtlasStructureClass::Structured);
    EXPECT_EQ (before.confidence, 0.0f);
    EXPECT_EQ (before.continuity, 0.0f);
    EXPECT_EQ (before.scanSource, (int32_t)WavetableAtlasScanSource::LiveScan);
    EXPECT_EQ (before.activeFrameIndex, 0); // the live position before any block
    EXPECT_TRUE (before.multiFrameShellEligible);

    WavetableAtlasPreview preview;
    ASSERT_TRUE (provider.pullPreview (preview));
    // Without this the test could pass for nothing: if the table were classed as Structured, the
    // class in the later snapshot could not be told from the default.
    ASSERT_NE (preview.structureProfile.structureClass, WavetableAtlasStructureClass::Structured)
        << "the fixture needs a table whose class differs from the default";
    WavetableAtlasPreviewLightSnapshot after;
    ASSERT_TRUE (provider.getAtlasPreviewLightSnapshotForOsc (1, after));
    EXPECT_EQ (after.previewRevision, preview.previewRevision);
    EXPECT_EQ (after.structureClass, (int32_t)preview.structureProfile.structureClass);
    EXPECT_EQ (after.confidence, preview.structureProfile.confidence);

    // Another table: the class belonged to the old one.
    showDedavTable (1, makeTable (8, [] (int f, int j) { return 0.5f * std::sin (0.002f * (float)(j + f)); }));
    // Reuses the snapshot filled above, so the old class and confidence must be actively
    // overwritten. A class is passed on only while its preview revision is the current one.
    ASSERT_TRUE (provider.getAtlasPreviewLightSnapshotForOsc (1, after));
    EXPECT_EQ (after.structureClass, (int32_t)WavetableAtlasStructureClass::Structured);
    EXPECT_EQ (after.confidence, 0.0f);
}

TEST_F (AtlasProviderTest, TelemetryRatesCutoffAndPosition)
{
    ORLUNE::Visualization::VisualizerTelemetry source;
    const auto first = provider.makeAtlasTelemetry (source, 0.2f);
    EXPECT_EQ (first.scanVelocity, 0.0f); // no previous call
    nowMs += 10.0;
    const auto second = provider.makeAtlasTelemetry (source, 0.3f);
    // The position moves by 0.1 in 10 ms, which is 10 per second and is limited to 1.
    EXPECT_EQ (second.scanVelocity, 1.0f); // 10 per second, clamped
    EXPECT_TRUE (second.hasMotion);
    EXPECT_EQ (second.sequence, 2u);
    EXPECT_TRUE (second.isValid());

    const struct
    {
        float hz, norm;
    } cutoffs[] = {{5.0f, 0.0f}, {20.0f, 0.0f}, {632.456f, 0.5f}, {20000.0f, 1.0f}, {96000.0f, 1.0f}};
    // The scale is logarithmic from 20 Hz to 20 kHz: 632.456 / 20 is about 31.62, the square root
    // of 1000, which gives 0.5. Values outside that range are held at 0 or 1.
    for (const auto& c : cutoffs)
    {
        source.cutoffHz = c.hz;
        // The clock does not advance in this loop, so the telemetry also has to stay valid when no
        // time has passed since the previous call.
        const auto t = provider.makeAtlasTelemetry (source, 0.3f);
        EXPECT_NEAR (t.cutoffNorm, c.norm, 1.0e-5f) << c.hz;
        EXPECT_TRUE (t.cutoffNorm >= 0.0f && t.cutoffNorm <= 1.0f) << c.hz;
        EXPECT_TRUE (t.isValid()) << c.hz; // 20 Hz lands a hair below 0 unless clamped
    }

    setRaw (processor, "OSC1_WT_POSITION", 0.75f);
    // A position that is not a number makes the provider take the oscillator's parameter instead,
    // here 0.75.
    const auto following = provider.makeAtlasTelemetry (source, std::nanf (""));
    EXPECT_NEAR (following.scanPosition, 0.75f, 1.0e-6f);
    EXPECT_TRUE (following.isValid());

    // A foreign oscillator's telemetry has no history: rates 0, count 1.
    WavetableVizTelemetry foreign;
    EXPECT_TRUE (provider.getAtlasTelemetryForOsc (2, foreign));
    // The provider's own count already stands at 8 after the calls above, so a 1 shows that
    // oscillator 2 does not share it.
    EXPECT_EQ (foreign.sequence, 1u);
    EXPECT_EQ (foreign.scanVelocity, 0.0f);
}
} // namespace
} // namespace orlune::test::atlas
