/*
 * Checks the rules the atlas records keep: which previews are structurally valid, when a structure
 * profile may be shown or used, what a failed profile's CSV row holds, what the light snapshot
 * takes over from a preview, and which telemetry is valid. The preview tests start from one small
 * valid preview and change it case by case or step by step, so a failure points at one rule. The
 * records are filled by hand, without a provider or processor.
 */
#include "processor/atlas/WavetableAtlasPreviewLightSnapshot.h"
#include "processor/atlas/WavetableVizTelemetry.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace ORLUNE::Visualization::Atlas;

namespace
{
// 2 frames of 4 samples with frameSlope of 2 values and no frameRms.
WavetableAtlasPreview smallPreview()
{
    WavetableAtlasPreview p;
    p.frameCount = 2;
    p.samplesPerFrame = 4;
    // Eight samples are 2 frames x 4, and frameSlope has one value per frame. Fields not set here
    // keep their defaults, which must be valid too, since the first case below changes nothing and
    // expects a valid preview.
    p.samples.assign (8, 0.25f);
    p.frameSlope = {0.0f, 0.5f};
    p.truthConfidence = 1.0f;
    return p;
}

TEST (WavetableAtlasRecords, StructuralValidity)
{
    // The captureless lambda below can read this local only because it is constexpr.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* what;
        std::function<void (WavetableAtlasPreview&)> change;
        bool valid;
    } cases[] = {
        {"2 x 4 samples, no RMS, 2 slopes", [] (WavetableAtlasPreview&) {}, true},
        {"no frames", [] (WavetableAtlasPreview& p) { p = {}; }, false},
        {"3 slopes", [] (WavetableAtlasPreview& p) { p.frameSlope.push_back (0.0f); }, false},
        {"one sample short", [] (WavetableAtlasPreview& p) { p.samples.pop_back(); }, false},
        {"confidence 1.0000001", [] (WavetableAtlasPreview& p) { p.truthConfidence = 1.0000001f; }, false},
        {"confidence NaN", [] (WavetableAtlasPreview& p) { p.truthConfidence = std::nanf (""); }, false},
        {"infinite age", [] (WavetableAtlasPreview& p) { p.ageMs = inf; }, false},
        {"profile, strings and truth play no part",
         [] (WavetableAtlasPreview& p)
         {
             p.structureProfile.confidence = std::nanf ("");
             p.truth = (WavetableAtlasPreviewTruth)7;
             p.statusCode = "x";
         },
         true},
    };
    for (const auto& c : cases)
    {
        // A fresh preview keeps one case's change out of the next. 1.0000001f is stored as about
        // 1.00000012, the next float above 1, so the upper limit of 1 has no tolerance.
        auto p = smallPreview();
        c.change (p);
        EXPECT_EQ (p.isStructurallyValid(), c.valid) << c.what;
    }
}

TEST (WavetableAtlasRecords, ProfileUsabilityDecidesTheShownClass)
{
    WavetableAtlasStructureProfile profile;
    profile.analysisValid = true;
    profile.structureClass = WavetableAtlasStructureClass::Dense;
    // Minus zero compares equal to zero and so lies within the range; a test of the sign bit would
    // reject it.
    profile.confidence = -0.0f;
    EXPECT_TRUE (profile.isUsable());
    EXPECT_EQ (profile.getClassText(), "Dense");

    profile.confidence = 1.01f;
    EXPECT_FALSE (profile.isUsable());
    EXPECT_EQ (profile.getClassText(), "Unavailable");

    // The confidence goes back into range first, so that the failure reason alone makes the
    // profile unusable, even with analysisValid still true.
    profile.confidence = 0.5f;
    profile.failureReason = WavetableAtlasAnalysisFailureReason::silentTable;
    EXPECT_FALSE (profile.isUsable());

    EXPECT_EQ (toDisplayText ((WavetableAtlasStructureClass)9), "Structured");
    EXPECT_EQ (toDisplayText ((WavetableAtlasAnalysisFailureReason)7), "featureExtractionFailed");
}

// Only the analysis of this very preview, real, fresh and from a valid source, steers how it
// is presented.
TEST (WavetableAtlasRecords, AStructureProfileSteersOnlyTheRealFreshPreviewItWasMadeFor)
{
    const auto classified = []
    {
        auto p = smallPreview();
        p.previewRevision = 5;
        p.truth = WavetableAtlasPreviewTruth::RealPreview;
        p.fresh = p.sourceValid = true;
        // failureReason is left at its default, which has to mean no failure, or the unchanged
        // first case could not be usable.
        p.structureProfile.analysisValid = true;
        p.structureProfile.confidence = 0.7f;
        // It equals previewRevision, which ties the analysis to this preview; the last case sets
        // it to 4 against 5 and loses the profile.
        p.structureProfile.sourcePreviewRevision = 5;
        return p;
    };
    const struct
    {
        const char* what;
        std::function<void (WavetableAtlasPreview&)> change;
        bool usable;
    } cases[] = {
        {"classified real preview", [] (WavetableAtlasPreview&) {}, true},
        {"estimated", [] (WavetableAtlasPreview& p) { p.truth = WavetableAtlasPreviewTruth::AnalyticFallback; }, false},
        {"tagged Empty", [] (WavetableAtlasPreview& p) { p.truth = WavetableAtlasPreviewTruth::Empty; }, false},
        {"stale", [] (WavetableAtlasPreview& p) { p.fresh = false; }, false},
        {"invalid source", [] (WavetableAtlasPreview& p) { p.sourceValid = false; }, false},
        {"analysis failed",
         [] (WavetableAtlasPreview& p)
         { p.structureProfile.failureReason = WavetableAtlasAnalysisFailureReason::analysisStale; },
         false},
        {"confidence NaN", [] (WavetableAtlasPreview& p) { p.structureProfile.confidence = std::nanf (""); }, false},
        {"analysed for revision 4", [] (WavetableAtlasPreview& p) { p.structureProfile.sourcePreviewRevision = 4; },
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto p = classified();
        c.change (p);
        EXPECT_EQ (canUseStructureProfile (p), c.usable);
    }
}

TEST (WavetableAtlasRecords, UnavailableProfileRow)
{
    const auto profile =
        makeUnavailableStructureProfile (WavetableAtlasAnalysisFailureReason::silentTable, "lowEnergyTable");
    // Seven leading columns and 14 zero values make 21, the number of header columns checked
    // below.
    EXPECT_EQ (profile.csvRow, "0,Unavailable,0.00,0.00,silentTable,0,0,"
                               "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00");
    EXPECT_EQ (profile.reason, "lowEnergyTable");
    EXPECT_EQ (profile.failureDetail, "lowEnergyTable");
    // The class stays Structured although the row says Unavailable, so the field means nothing
    // until isUsable() has been asked.
    EXPECT_EQ (profile.structureClass, WavetableAtlasStructureClass::Structured);
    EXPECT_FALSE (profile.analysisValid);
    EXPECT_EQ (juce::StringArray::fromTokens (profile.csvHeader, ",", "").size(), 21);
}

TEST (WavetableAtlasRecords, LightSnapshotOfAHeader)
{
    WavetableAtlasPreview p = smallPreview();
    p.truth = WavetableAtlasPreviewTruth::RealPreview;
    p.previewRevision = 7;
    p.realFrameStack = p.fresh = p.sourceValid = p.multiFrameSource = true;
    p.hasActiveFrame = true;
    p.activeFrameIndex = 1;
    p.scanSource = WavetableAtlasScanSource::PreviewFrame;
    p.structureProfile.analysisValid = true;
    p.structureProfile.structureClass = WavetableAtlasStructureClass::HeroSmooth;
    p.structureProfile.confidence = 0.8f;
    p.structureProfile.roughness = 1.5f;

    WavetableAtlasPreviewLightSnapshot s;
    s.fromPreviewHeader (p);
    EXPECT_TRUE (s.available && s.isRealPreview && s.hasActiveFrame && s.previewOwnsActiveFrame);
    EXPECT_EQ (s.sourceRevision, 7u); // revisions of 0 stand for the preview revision
    EXPECT_EQ (s.tableRevision, 7u);
    EXPECT_EQ (s.activeFramePosition, 1.0f);
    EXPECT_EQ (s.structureClass, 0);
    EXPECT_EQ (s.roughness, 1.0f); // clamped
    EXPECT_TRUE (s.shellEligible && s.multiFrameShellEligible);

    // One frame: no shell and no position, even with an active frame.
    p.frameCount = 1;
    p.samples.resize (4);
    p.frameSlope.clear();
    p.activeFrameIndex = 0;
    // The snapshot still holds the values of the first call, so this one has to overwrite the
    // position of 1.0 and the shell flags.
    s.fromPreviewHeader (p);
    EXPECT_TRUE (s.hasActiveFrame);
    EXPECT_FALSE (s.shellEligible);
    EXPECT_EQ (s.activeFramePosition, 0.0f);

    // An unusable profile lends its class but no scores.
    p.structureProfile.confidence = 2.0f;
    // Roughness is still 1.5 in the profile: a result of 0.0 shows that the scores are dropped
    // here, not clamped to 1.0 as before.
    s.fromPreviewHeader (p);
    EXPECT_EQ (s.confidence, 0.0f);
    EXPECT_EQ (s.roughness, 0.0f);
}

TEST (WavetableAtlasRecords, TelemetryValidity)
{
    WavetableVizTelemetry t;
    EXPECT_TRUE (t.isValid());
    t.voiceCount = 0;
    EXPECT_FALSE (t.isValid());
    t.voiceCount = 1;
    // voiceCount is back at 1, so the NaN alone makes the record invalid.
    t.eventEnvelope = std::nanf ("");
    EXPECT_FALSE (t.isValid());
    t.eventEnvelope = -0.0f;
    t.lfoPhase3 = 5.0f; // the phases play no part
    EXPECT_TRUE (t.isValid());
}
} // namespace
