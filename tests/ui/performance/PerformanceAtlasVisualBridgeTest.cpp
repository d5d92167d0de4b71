/*
 * Checks how a wavetable preview becomes the frame that the performance view draws, and when such
 * a frame is published. A fake source stands in for the atlas and offers two oscillators, each
 * with a light snapshot and a whole preview. The bridge scores the snapshots, takes the better
 * oscillator and reads the whole preview when samples are needed. The rig holds the fake's data
 * and one output frame, so a test sets an oscillator, calls capture and looks at the result code,
 * the frame and the number of whole reads. Captures on one rig build on each other, because the
 * bridge compares with what it published before.
 */
#include "core/WavetableAtlasPreview.h"
#include "processor/atlas/WavetableVizTelemetry.h"
#include "ui/performance/PerformanceAtlasVisualBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
namespace atlasBridgeTest
{
using Preview = ORLUNE::Visualization::Atlas::WavetableAtlasPreview;
using Snapshot = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewLightSnapshot;
using Telemetry = ORLUNE::Visualization::Atlas::WavetableVizTelemetry;
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;

// A real, fresh frame stack from a valid source with a usable structure profile; the active
// frame in the middle.
Preview realStack (int frames, int samplesPerFrame = 8, int oscillator = 1)
{
    // The sample vector must hold frames times samplesPerFrame values, and the three per-frame
    // vectors one value for each frame. With 4 frames of 2 samples that is 8 samples; a test that
    // removes one gets an invalid frame.
    Preview p;
    p.previewRevision = 7;
    p.sourceRevision = 8;
    p.tableRevision = 9;
    p.frameCount = frames;
    p.samplesPerFrame = samplesPerFrame;
    p.sourceSamplesPerFrame = samplesPerFrame;
    // Integer division: 65 frames give index 32, 5 give 2 and a single frame gives 0.
    p.activeFrameIndex = frames / 2;
    p.hasActiveFrame = true;
    p.samples.assign ((size_t)(frames * samplesPerFrame), 0.25f);
    p.frameRms.assign ((size_t)frames, 0.5f);
    p.frameSlope.assign ((size_t)frames, 0.1f);
    p.frameCentroid.assign ((size_t)frames, 0.4f);
    p.truth = Truth::RealPreview;
    p.truthConfidence = 0.9f;
    p.hasRealSamples = true;
    p.oscIndex = oscillator;
    p.realFrameStack = true;
    p.multiFrameSource = frames > 1;
    p.fresh = true;
    p.sourceValid = true;
    p.structureProfile.analysisValid = true;
    p.structureProfile.confidence = 0.8f;
    p.structureProfile.roughness = 0.3f;
    p.structureProfile.structureClass = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass::Dense;
    return p;
}

// The snapshot is filled from the preview itself, so revisions and scalars of the two agree until
// a test changes one of them on purpose.
Snapshot snapshotOf (const Preview& p)
{
    Snapshot s;
    s.fromPreviewHeader (p);
    return s;
}

// The two oscillators as the test sets them; counts the whole-preview reads.
struct FakeAtlas final : PerformanceAtlasSource
{
    // Snapshot and preview are stored apart, so that a test can move a scalar in the snapshot or
    // spoil the preview without touching the other.
    struct Oscillator
    {
        bool present = false;
        Preview preview;
        Snapshot snapshot;
    };
    std::array<Oscillator, 2>* oscillators = nullptr;
    int* previewReads = nullptr;

    bool lightSnapshot (int osc, Snapshot& out) override
    {
        // Oscillators are numbered from 1, the array from 0; an index of 0 would wrap around and
        // read outside the array.
        const auto& o = (*oscillators)[(size_t)osc - 1];
        out = o.present ? o.snapshot : Snapshot();
        return o.present;
    }
    bool telemetry (int, Telemetry& out) override
    {
        // No live telemetry here, so the position in a captured frame comes from the snapshot or
        // the preview.
        out = Telemetry();
        return false;
    }
    bool preview (int osc, Preview& out) override
    {
        // Counted before the presence check, so a read of an absent oscillator counts as well.
        ++*previewReads;
        const auto& o = (*oscillators)[(size_t)osc - 1];
        out = o.present ? o.preview : Preview();
        return o.present;
    }
};

struct BridgeRig
{
    // The source keeps pointers to these two members. They are declared before the bridge, so they
    // exist when its initialiser runs and outlive it; a copied rig would still point into the
    // first one.
    std::array<FakeAtlas::Oscillator, 2> oscillators;
    int previewReads = 0;
    PerformanceAtlasVisualBridge bridge{makeSource()};
    PerformanceAtlasVisualFrame out;

    std::unique_ptr<PerformanceAtlasSource> makeSource()
    {
        auto source = std::make_unique<FakeAtlas>();
        source->oscillators = &oscillators;
        source->previewReads = &previewReads;
        return source;
    }

    // Replaces both views of the oscillator, which also undoes any change a test made to its
    // snapshot.
    void show (int osc, const Preview& p)
    {
        auto& o = oscillators[(size_t)osc - 1];
        o.present = true;
        o.preview = p;
        o.snapshot = snapshotOf (p);
    }

    // The results as numbers: 0 for nothing new, 1 for a frame with an atlas, 2 for the empty
    // frame sent once when the atlas has gone.
    int capture() { return (int)bridge.capture (out); }
};
} // namespace atlasBridgeTest
} // namespace

TEST (PerformanceAtlasVisualBridge, ScoresPreferRealFreshStacksAndATieKeepsOscillatorOne)
{
    using namespace atlasBridgeTest;
    // The last two terms follow the input: 64 frames count 64, and a confidence of 0.9 counts 90.
    // The sum is 1875.
    EXPECT_EQ (PerformanceAtlasVisualBridge::score (snapshotOf (realStack (64))), 1001 + 400 + 120 + 200 + 64 + 90);

    auto fallback = realStack (1);
    fallback.truth = Truth::AnalyticFallback;
    fallback.truthConfidence = 0.5f;
    fallback.realFrameStack = false;
    // One frame counts 1 and a confidence of 0.5 counts 50, which makes 292 in all, far below a
    // real stack.
    EXPECT_EQ (PerformanceAtlasVisualBridge::score (snapshotOf (fallback)), 1 + 120 + 120 + 1 + 50);
    EXPECT_EQ (PerformanceAtlasVisualBridge::score (Snapshot()), -1) << "no frames: no candidate";

    BridgeRig tie;
    tie.show (1, realStack (16, 8, 1));
    tie.show (2, realStack (16, 8, 2));
    ASSERT_EQ (tie.capture(), 1);
    EXPECT_EQ (tie.out.oscillator, 1);

    BridgeRig real;
    // The fallback sits on oscillator 1, which wins ties, so oscillator 2 can be chosen here by
    // its score alone.
    real.show (1, fallback);
    real.show (2, realStack (2, 8, 2));
    ASSERT_EQ (real.capture(), 1);
    EXPECT_EQ (real.out.oscillator, 2) << "a real preview beats a fallback";
}

TEST (PerformanceAtlasVisualBridge, AFrameFromAPreviewLimitsItsValuesAndPlacesTheActiveFrame)
{
    using namespace atlasBridgeTest;
    auto p = realStack (4, 2);
    p.samples[0] = 1.7f;
    p.samples[1] = std::numeric_limits<float>::quiet_NaN();
    p.samples[2] = -3.0f;
    p.frameCentroid.clear();
    auto frame = PerformanceAtlasVisualFrame::fromPreview (p, nullptr);
    ASSERT_TRUE (frame.valid);
    EXPECT_TRUE (frame.hasUploadableSamples());
    EXPECT_EQ (frame.samples[0], 1.0f);
    EXPECT_EQ (frame.samples[1], 0.0f);
    EXPECT_EQ (frame.samples[2], -1.0f);
    EXPECT_EQ (frame.frameMetrics[2], 0.5f) << "a missing centroid";
    EXPECT_EQ (frame.frameMetrics[0], 0.5f);
    EXPECT_EQ (frame.structureClass, 2);
    EXPECT_FLOAT_EQ (frame.roughness, 0.3f);
    EXPECT_EQ (frame.activeFrameIndex, 2);
    // The position runs over the steps between frames, not over the frames: index 2 of 4 is 2 / (4
    // - 1).
    EXPECT_FLOAT_EQ (frame.activeFrame01, 2.0f / 3.0f);
    EXPECT_TRUE (frame.activeFrameTrusted);

    // The shell needs a confidence of 0.6.
    for (const auto& [confidence, shell] : {std::pair{0.59f, false}, std::pair{0.6f, true}})
    {
        p.truthConfidence = confidence;
        EXPECT_EQ (PerformanceAtlasVisualFrame::fromPreview (p, nullptr).canUseShell, shell) << confidence;
    }

    // A live table position wins over the preview's frame; 1.5 goes to the even neighbour.
    Telemetry live;
    for (const auto& [position, index] : {std::pair{0.5f, 2}, std::pair{0.375f, 2}, std::pair{0.3f, 1}})
    {
        live.scanPosition = position;
        // Five frames make four steps: 0.5 gives 2, 0.375 gives 1.5 and so 2, 0.3 gives 1.2 and so
        // 1. The index is rounded, while the position itself is kept as it came.
        const auto placed = PerformanceAtlasVisualFrame::fromPreview (realStack (5), &live);
        EXPECT_EQ (placed.activeFrameIndex, index) << position;
        EXPECT_FLOAT_EQ (placed.activeFrame01, position);
        EXPECT_EQ (placed.activeFrameTrust, 2) << "a trusted preview frame keeps its trust";
    }

    // With one frame there are no steps to divide by, and the position has to be 0 rather than the
    // result of 0 / 0.
    const auto single = PerformanceAtlasVisualFrame::fromPreview (realStack (1), nullptr);
    EXPECT_EQ (single.activeFrame01, 0.0f);
    EXPECT_FALSE (single.canUseShell) << "one frame is no stack";

    // 31 samples where 4 frames of 8 need 32.
    auto broken = realStack (4);
    broken.samples.pop_back();
    EXPECT_FALSE (PerformanceAtlasVisualFrame::fromPreview (broken, nullptr).valid);
}

TEST (PerformanceAtlasVisualBridge, CaptureCopiesSamplesOnlyWhenTheTableChangesAndScalarsWhenTheyMoveEnough)
{
    using namespace atlasBridgeTest;
    BridgeRig rig;
    EXPECT_EQ (rig.capture(), 0) << "nothing shown, nothing published";
    EXPECT_FALSE (rig.out.valid);

    // 65 frames, the active one at 32 (0.5): a quarter step is 0.25 / 64.
    auto p = realStack (65);
    rig.show (1, p);
    ASSERT_EQ (rig.capture(), 1);
    EXPECT_FALSE (rig.out.scalarsOnly);
    EXPECT_TRUE (rig.out.hasUploadableSamples());
    EXPECT_EQ (rig.previewReads, 1);
    EXPECT_EQ (rig.capture(), 0) << "nothing moved";

    // A reference into the rig: the steps below move scalars in the snapshot while the table
    // revision stays the same.
    auto& snapshot = rig.oscillators[0].snapshot;
    struct Step
    {
        const char* what;
        float position, roughness;
        int result;
    };
    // Movement is measured from the last published value, not the last one seen. 0.503 is 0.003
    // from 0.5, under the quarter step of about 0.0039; 0.504 is 0.004 from 0.5 and goes out,
    // though it is just 0.001 from the step before.
    const Step steps[] = {
        {"0.5 to 0.503", 0.503f, 0.3f, 0},
        {"0.5 to 0.504", 0.504f, 0.3f, 1},
        {"roughness by 0.002", 0.504f, 0.302f, 0},
        {"roughness by 0.003", 0.504f, 0.303f, 1},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        snapshot.activeFramePosition = step.position;
        snapshot.roughness = step.roughness;
        EXPECT_EQ (rig.capture(), step.result);
        if (step.result == 1)
        {
            EXPECT_TRUE (rig.out.scalarsOnly);
            EXPECT_TRUE (rig.out.samples.empty());
            EXPECT_FLOAT_EQ (rig.out.activeFrame01, step.position);
        }
    }
    EXPECT_EQ (rig.previewReads, 1) << "the samples were copied once";

    // A new table: a whole frame again.
    p.tableRevision = 10;
    rig.show (1, p);
    ASSERT_EQ (rig.capture(), 1);
    EXPECT_FALSE (rig.out.scalarsOnly);
    EXPECT_EQ (rig.out.tableRevision, 10u);
    EXPECT_EQ (rig.previewReads, 2);

    // The atlas goes away: the empty frame once, then nothing.
    rig.oscillators[0].present = false;
    EXPECT_EQ (rig.capture(), 2);
    EXPECT_FALSE (rig.out.valid);
    EXPECT_EQ (rig.capture(), 0);

    // A preview the provider cannot back up is no atlas either.
    rig.show (1, p);
    // The snapshot was taken before this change and still offers the oscillator, so the refusal
    // comes from the whole preview. The empty frame went out already, hence 0 and not 2.
    rig.oscillators[0].preview.ageMs = std::numeric_limits<double>::infinity();
    EXPECT_EQ (rig.capture(), 0);
}
