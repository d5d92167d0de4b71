/*
 * Drives the helix renderer and its engine on a real OpenGL context and checks what reaches the
 * shaders, the pick frame and the picture. The tests hand jobs to the window's GL thread, where an
 * engine gets its context, draws and lets go of it again before the job ends. Results are copied
 * into locals of the test and judged afterwards. One test works on the renderer directly, one on
 * the exchange of snapshots and region runs, and the last reads back the pixels of a larger
 * window.
 */
#include "ui/performance/PerformanceRenderEngine.h"
#include "ui/performance/R52GenomeCorrectRendererGL.h"
#include "ui/support/GlTestWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <juce_opengl/juce_opengl.h>

namespace
{
namespace helixGl = orlune::performance;

// The helix on Mesa: programs, rebuilds, uniforms and the semantic exchange, each driven on
// the context's thread of a small window of its own (skipped where no context comes up).
class R52GenomeHelixGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String whyNot;
        if (! window.waitForContext (whyNot))
            GTEST_SKIP() << whyNot;
    }

    // The jobs write to locals of the test by reference, so run has to finish a job before it
    // returns. A failed ASSERT here leaves only this helper, and the test body goes on.
    void onGlThread (std::function<void (juce::OpenGLContext&)> job) { ASSERT_TRUE (window.run (std::move (job))); }

    orlune::test::ui::GlTestWindow window{64, 64};
};

helixGl::StaticPatchGenomeSnapshot helixSnapshotOf (int rungs, std::uint64_t revision, std::uint64_t topology)
{
    helixGl::StaticPatchGenomeSnapshot snapshot;
    snapshot.revision = revision;
    snapshot.topologyRevision = topology;
    for (int i = 0; i < rungs; ++i)
    {
        helixGl::GenomeWindowEntry e;
        e.id = "RUNG_" + juce::String (i);
        e.handle = juce::Identifier (e.id);
        e.controlKind = i % 4;
        e.value01 = 0.15f + 0.7f * (float)(i % 5) / 4.0f;
        // Warm filter-like regions on the first half, cool modulation-like ones after.
        e.r = i < rungs / 2 ? 1.0f : 0.25f;
        e.g = i < rungs / 2 ? 0.42f : 0.55f;
        e.b = i < rungs / 2 ? 0.12f : 1.0f;
        snapshot.windowEntries.push_back (e);
    }
    return snapshot;
}

// Reads back what the program holds now. A result of -99 means that the program has no active
// uniform of that name, which keeps it apart from a real 0. The context must be current on the
// calling thread.
int helixUniformInt (juce::OpenGLShaderProgram& program, const char* name)
{
    using namespace juce::gl;
    GLint value = -99;
    const auto location = glGetUniformLocation (program.getProgramID(), name);
    if (location >= 0)
        glGetUniformiv (program.getProgramID(), location, &value);
    return value;
}

// Gives the first component of a scalar or vector uniform, or -99 where it does not exist. The
// element is added to the location of the array's first item. The four floats hold at most a vec4,
// so matrices must not be read this way.
float helixUniformFloat (juce::OpenGLShaderProgram& program, const char* name, int element = 0)
{
    using namespace juce::gl;
    GLfloat value[4] = {-99.0f, -99.0f, -99.0f, -99.0f};
    const auto location = glGetUniformLocation (program.getProgramID(), name);
    if (location >= 0)
        glGetUniformfv (program.getProgramID(), location + element, value);
    return value[0];
}
} // namespace

TEST_F (R52GenomeHelixGl, ProgramsCompileRebuildsClampAndUniformsCarryTheirValues)
{
    // The start values lie outside what the checks below accept, so a job that never ran or
    // stopped early cannot pass for a good result.
    PerformanceRenderEngine::Status status;
    std::vector<int> qualities;
    std::vector<float> scales;
    int detailAfterMinusOne = -2;
    int runsOf30 = -1, runsOfMinus2 = -1, semanticCountOff = -1;
    float firstRungDataOff = -1.0f, lastTypeOff = -1.0f, lod = -1.0f, surfaceScale = -1.0f;
    juce::String rebuildError;
    onGlThread ([&] (juce::OpenGLContext& context) {
        PerformanceRenderEngine engine;
        engine.newOpenGLContextCreated (context);
        status = engine.copyStatus();
        auto* renderer = engine.helixRenderer();
        if (renderer == nullptr || ! renderer->hasAllPrograms())
        {
            // The context must be closed on this early way out as well, because the engine is
            // destroyed when the job returns.
            engine.openGLContextClosing();
            return;
        }
        for (const int q : {-5, 9})
        {
            // The quality is held to 0..3: -5 builds as 0 and 9 as 3. It is read back from the
            // renderer after each rebuild.
            renderer->setQualityAndRebuild (q, 11, rebuildError);
            qualities.push_back (renderer->quality);
        }
        renderer->detailLevel = 7;
        renderer->setQualityAndRebuild (0, 11, rebuildError);
        scales.push_back (renderer->detailScale);
        renderer->detailLevel = -1;
        // The rebuild writes the limited level back, so detailLevel reads 0 afterwards and not -1,
        // and the scale drops from 3.6 to 1.
        renderer->setQualityAndRebuild (0, 11, rebuildError);
        detailAfterMinusOne = renderer->detailLevel;
        scales.push_back (renderer->detailScale);

        renderer->windowEntries = helixSnapshotOf (12, 1, 1).windowEntries;
        // Entry 11 has control kind 11 % 4 = 3, so a 0 read back for element 11 shows that the
        // stored entries were kept from the shader.
        renderer->semanticActive = false;
        helixGl::R52GenomeUniforms u;
        u.regionRunCount = 30;
        u.distance = 3.15f;
        u.space = 0.0f;
        // Uniform values stay in the program after the draw, which is why they can be read back
        // below. The count of 30 is set straight on the uniforms, so the pass itself must cut it
        // to 24.
        renderer->drawRungPass (u, 0);
        auto& rung = *renderer->rungProgram;
        runsOf30 = helixUniformInt (rung, "uRegionRunCount");
        semanticCountOff = helixUniformInt (rung, "uSemanticCount");
        firstRungDataOff = helixUniformFloat (rung, "uSemanticRungData[0]");
        lastTypeOff = helixUniformFloat (rung, "uSemanticControlType[0]", 11);
        lod = helixUniformFloat (rung, "uGenomeLod");
        surfaceScale = helixUniformFloat (rung, "uMacroSurfaceScale");
        u.regionRunCount = -2;
        renderer->drawRungPass (u, 0);
        runsOfMinus2 = helixUniformInt (rung, "uRegionRunCount");
        engine.openGLContextClosing();
    });

    ASSERT_TRUE (status.genomeReady) << status.genomeStatus;
    EXPECT_EQ (status.genomeStatus, "R5.2 genome topology/pass, mesh uploaded");
    EXPECT_TRUE (status.lastError.isEmpty()) << status.lastError;
    EXPECT_EQ (qualities, (std::vector<int>{0, 3})) << rebuildError;
    // An ASSERT, because the checks below index both scales.
    ASSERT_EQ (scales.size(), 2u);
    EXPECT_FLOAT_EQ (scales[0], 3.6f) << "level 7 builds at the top scale";
    EXPECT_EQ (detailAfterMinusOne, 0);
    EXPECT_FLOAT_EQ (scales[1], 1.0f);
    EXPECT_EQ (runsOf30, 24);
    EXPECT_EQ (runsOfMinus2, 0);
    EXPECT_EQ (semanticCountOff, 0);
    EXPECT_EQ (firstRungDataOff, 0.0f);
    EXPECT_EQ (lastTypeOff, 0.0f) << "entries are stored but the surface is off";
    EXPECT_FLOAT_EQ (lod, 0.36f);
    EXPECT_FLOAT_EQ (surfaceScale, 1.0f);
}

// The window and the region runs cross to the GL thread once per frame; the newest wins, at
// most 64 rungs and 24 runs arrive, and the pick frame follows the drawn helix.
TEST_F (R52GenomeHelixGl, TheSemanticExchangeDeliversTheNewestWindowAndItsPickFrame)
{
    PerformanceRenderEngine engine;
    engine.performanceModeActive = true;
    engine.semanticSurfaceActive = true;
    helixGl::GenomePickFrame picked;
    bool pickedAfterEmpty = true, pickedAfterClear = true;
    bool pickedAfterNewest = false;
    int rungsShown = -1, runsDrawn = -1;
    float activityAfterFirst = -1.0f, expectedActivity = -2.0f;
    PerformanceRenderEngine::Status graded;

    onGlThread ([&] (juce::OpenGLContext& context) {
        engine.newOpenGLContextCreated (context);
        // An empty window is published as active, to show that the flag alone does not produce a
        // pick frame.
        engine.setSemanticGenomeSnapshot (helixSnapshotOf (0, 3, 3), true);
        engine.renderOpenGL (context, 64, 64);
        pickedAfterEmpty = engine.copySemanticPickFrame (picked);
        {
            const auto& look = engine.scene.look;
            // The expected level is worked out from the scene as the pass left it. Smoothing
            // starts at 0 and covers 1 - exp (-0.016 * 7.5) = 0.113 of the way, so a target of 0.5
            // would give about 0.057 after one pass.
            const float note = std::max (0.32f * engine.scene.audio.amplitude, engine.scene.attackEnvelope);
            const float target = std::clamp (0.12f * look.texture + 0.24f * look.flow + 0.78f * note + 0.3f * look.energy
                                                 + 0.1f * look.shimmer,
                                             0.0f, 1.0f);
            expectedActivity = (1.0f - std::exp (-0.016f * 7.5f)) * target;
            activityAfterFirst = engine.activityLevel;
        }

        engine.setSemanticGenomeSnapshot (helixSnapshotOf (10, 5, 5), true);
        // No frame is drawn between the two snapshots, so the one with 10 rungs is never shown.
        // Revision 7 and topology 8 differ on purpose: the identity of the pick frame must be the
        // revision.
        engine.setSemanticGenomeSnapshot (helixSnapshotOf (80, 7, 8), true);
        std::vector<PerformanceRenderEngine::RegionRun> runs (30);
        for (size_t i = 0; i < runs.size(); ++i)
            runs[i] = {(float)i / 30.0f, (float)(i + 1) / 30.0f, 1.0f, 0.0f, 0.9f, 0.3f, 0.1f, 1.0f};
        engine.publishRegionRuns (runs.data(), (int)runs.size());
        engine.renderOpenGL (context, 64, 64);
        pickedAfterNewest = engine.copySemanticPickFrame (picked);
        rungsShown = engine.helixRenderer()->semanticCount;
        runsDrawn = engine.genomeUniforms.regionRunCount;
        // Nothing new is published before this pass, so the status describes a frame that goes on
        // with the window it already has.
        engine.renderOpenGL (context, 64, 64);
        graded = engine.copyStatus();

        engine.clearSemanticGenomeSnapshot();
        // This call must leave picked untouched when it returns false, since the checks below
        // still read the frame of revision 7 from it.
        pickedAfterClear = engine.copySemanticPickFrame (picked);
        engine.openGLContextClosing();
    });

    ASSERT_TRUE (graded.genomeReady) << graded.genomeStatus;
    EXPECT_FALSE (pickedAfterEmpty) << "an empty window shows no semantic rungs";
    EXPECT_NEAR (activityAfterFirst, expectedActivity, 1e-6f) << "the first pass smooths with dt 0.016";
    ASSERT_TRUE (pickedAfterNewest);
    EXPECT_EQ (picked.snapshotIdentity, 7u) << "the second snapshot replaced the first";
    EXPECT_EQ (rungsShown, 64);
    EXPECT_LE (picked.entries.size(), 64u);
    // Not every rung has to be in the pick frame, so the count is only bounded: more than 40 and
    // at most 64.
    EXPECT_GT (picked.entries.size(), 40u);
    EXPECT_EQ (picked.entries.front().parameterId, "RUNG_0");
    EXPECT_EQ (runsDrawn, 24);
    EXPECT_TRUE (graded.semanticGrade);
    EXPECT_FALSE (pickedAfterClear) << "cleared before the GL thread draws again";
}

// The helix as the page shows it, for people to look at.
TEST (R52GenomeHelixGallery, DrawsTheHelixWithTintedMiddleRungs)
{
    // A window of its own size instead of the fixture's 64 x 64, so that single rungs are large
    // enough to look at and to sample.
    orlune::test::ui::GlTestWindow window{960, 540};
    juce::String whyNot;
    if (! window.waitForContext (whyNot))
        GTEST_SKIP() << whyNot;

    PerformanceRenderEngine engine;
    engine.performanceModeActive = true;
    engine.semanticSurfaceActive = true;
    engine.pendingQualityTier = 1;
    // The clock is driven by hand: the three frames are drawn at 1033, 1066 and 1099, so the
    // animation does not depend on how fast the machine draws. The engine's lambda holds its own
    // share of the value.
    auto time = std::make_shared<double> (1000.0);
    engine.clock = [time] { return *time; };
    engine.initialiseFromTelemetryFrame (PerformanceVisualTelemetryFrame{});
    engine.setSemanticGenomeSnapshot (helixSnapshotOf (10, 1, 1), true);
    PerformanceRenderEngine::RegionRun run;
    run.from = 0.38f;
    run.to = 0.6f;
    run.enabled = 1.0f;
    run.red = 1.0f;
    run.green = 0.45f;
    run.blue = 0.15f;
    engine.publishRegionRuns (&run, 1);

    juce::Image picture;
    PerformanceRenderEngine::Status status;
    helixGl::GenomePickFrame picked;
    bool hasPickFrame = false;
    ASSERT_TRUE (window.run ([&] (juce::OpenGLContext& context) {
        engine.newOpenGLContextCreated (context);
        for (int frame = 0; frame < 3; ++frame)
        {
            *time += 33.0;
            engine.renderOpenGL (context, 960, 540);
        }
        status = engine.copyStatus();
        hasPickFrame = engine.copySemanticPickFrame (picked);
        // The pixels must be read on the GL thread while the context is still open and the last
        // frame is in place.
        picture = orlune::test::ui::GlTestWindow::readPixels (960, 540);
        engine.openGLContextClosing();
    }));
    ASSERT_TRUE (status.genomeReady) << status.genomeStatus;
    // Written before the pixel checks, so the picture is there to look at when one of them fails.
    orlune::test::ui::writeToGallery (picture, "performance-helix.png");

    // Near-black corners; somewhere cyan-leaning and somewhere amber-leaning light.
    for (const auto& corner : {juce::Point<int> (4, 4), juce::Point<int> (955, 535)})
        EXPECT_LT (picture.getPixelAt (corner.x, corner.y).getBrightness(), 0.25f);
    // Every second pixel of every second row gives 480 x 270 = 129600 samples, so 100 hits are
    // under 0.1 % of the picture. The counts only prove that both kinds of light are there.
    int cyanish = 0, amberish = 0;
    for (int y = 0; y < 540; y += 2)
        for (int x = 0; x < 960; x += 2)
        {
            const auto c = picture.getPixelAt (x, y);
            if (c.getBlue() > c.getRed() + 40 && c.getGreen() > c.getRed() + 30)
                ++cyanish;
            if (c.getRed() > c.getBlue() + 50 && c.getRed() > 110)
                ++amberish;
        }
    EXPECT_GT (cyanish, 100);
    EXPECT_GT (amberish, 100);

    // The semantic rungs sit in the middle, tinted warm by their region.
    ASSERT_TRUE (hasPickFrame);
    ASSERT_EQ (picked.entries.size(), 10u);
    // Rung 2 lies in the warm half of the ten entries, as 2 < 10 / 2. The bounds 240 and 720 mark
    // the middle half of the width.
    const auto& middle = picked.entries[2];
    EXPECT_GT (middle.screenX, 240.0f);
    EXPECT_LT (middle.screenX, 720.0f);
    // The square around the pick point has sides of twice its radius and is clipped to the
    // picture. A rung at x = 480 with radius 12 would be searched from 468 up to 492. A point far
    // outside leaves nothing to search, and the count then fails at 0.
    const auto around = juce::Rectangle<int> ((int)(middle.screenX - middle.screenRadius), (int)(middle.screenY - middle.screenRadius),
                                              (int)(2.0f * middle.screenRadius), (int)(2.0f * middle.screenRadius))
                            .getIntersection (picture.getBounds());
    int warm = 0;
    for (int y = around.getY(); y < around.getBottom(); ++y)
        for (int x = around.getX(); x < around.getRight(); ++x)
        {
            const auto c = picture.getPixelAt (x, y);
            // Every pixel counts here, with no floor for red as in the amber test above, so dim
            // warm pixels are counted too.
            warm += c.getRed() > c.getBlue() + 40 ? 1 : 0;
        }
    EXPECT_GT (warm, 10);
}
