/*
 * Runs PerformanceRenderEngine on a real OpenGL context and judges it by its status, its scene
 * values and the pixels it leaves. The fixture owns a small window and passes jobs to its GL
 * thread; a job creates the engine's GL state, renders, copies what the test needs and closes the
 * state again, in that order. The assertions then run on the test's thread against those copies.
 * Settings reach the engine through atomics and pending slots that the next frame takes, and an
 * atlas goes through a slot guarded by a mutex. One plain test covers keys and size arithmetic and
 * needs no context.
 */
#include "ui/performance/PerformanceRenderEngine.h"
#include "ui/performance/PerformanceShaderSources.h"
#include "ui/support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <juce_opengl/juce_opengl.h>

namespace
{
// Each test has a small window of its own with the page's context format; the engines under
// test are built, driven and closed inside GL jobs on that context's thread.
class PerformanceRenderEngineGl : public ::testing::Test
{
protected:
    // Skipping in SetUp() keeps the test body from running, so a machine that gives no context
    // reports a skip with its reason and not a failure.
    void SetUp() override
    {
        juce::String whyNot;
        if (! window.waitForContext (whyNot))
            GTEST_SKIP() << whyNot;
    }

    // Runs the job on the GL thread, failing the test when it does not finish.
    void onGlThread (std::function<void (juce::OpenGLContext&)> job) { ASSERT_TRUE (window.run (std::move (job))); }

    // A new context for the engine, one 64 x 64 frame, and the context closed again: the
    // engine's status after the frame and the picture it left.
    std::pair<PerformanceRenderEngine::Status, juce::Image> firstFrameOf (PerformanceRenderEngine& engine)
    {
        std::pair<PerformanceRenderEngine::Status, juce::Image> result;
        // The job writes to locals of this thread through references, so they must not be read
        // before run() has reported that the job finished.
        onGlThread ([&] (juce::OpenGLContext& context) {
            engine.newOpenGLContextCreated (context);
            engine.renderOpenGL (context, 64, 64);
            // Status and pixels are taken before the closing call, because closing resets parts of
            // the status such as programsReady.
            result = {engine.copyStatus(), orlune::test::ui::GlTestWindow::readPixels (64, 64)};
            engine.openGLContextClosing();
        });
        return result;
    }

    // A member of the fixture, so it outlives the engines, which are locals of the test bodies or
    // of their jobs.
    orlune::test::ui::GlTestWindow window{64, 64};
};

// A clock that only moves when told.
struct SteppedMilliseconds
{
    // Shared with each function that clock() returns: moving the number here moves the time an
    // engine sees, and the number lives on even if this struct goes first.
    std::shared_ptr<double> now = std::make_shared<double> (1000.0);
    std::function<double()> clock() const
    {
        return [now = now] { return *now; };
    }
};
} // namespace

TEST_F (PerformanceRenderEngineGl, BuildsItsProgramsSizesItsTargetsAndTakesEachSlotOnce)
{
    PerformanceRenderEngine engine;
    // On a page startPerformanceMode() raises this flag; with no page here the test raises it
    // itself.
    engine.performanceModeActive = true;
    // Both slots are filled before a context exists, so they have to wait for the first frame. 7
    // lies outside the tiers and must leave tier 1 in place, while 0.5 is a usable brightness that
    // gets limited to 0.3.
    engine.pendingQualityTier = 7;
    engine.pendingBrightnessOffset = 0.5f;

    PerformanceRenderEngine::Status afterCreate, afterFrame, afterSecond;
    int tierAfterSeven = -1, tierAfterMinusFive = -1;
    float brightnessHigh = 0.0f, brightnessLow = 0.0f;
    juce::String glVersion;
    onGlThread ([&] (juce::OpenGLContext& context) {
        engine.newOpenGLContextCreated (context);
        afterCreate = engine.copyStatus();
        engine.renderOpenGL (context, 1, 1);
        afterFrame = engine.copyStatus();
        tierAfterSeven = engine.scene.qualityTier;
        brightnessHigh = engine.scene.brightnessOffset;

        // The second round tries the other end: -5 is no tier either, and -1.0 is limited to -0.3.
        engine.pendingQualityTier = -5;
        engine.pendingBrightnessOffset = -1.0f;
        engine.renderOpenGL (context, 1, 1);
        tierAfterMinusFive = engine.scene.qualityTier;
        brightnessLow = engine.scene.brightnessOffset;
        afterSecond = engine.copyStatus();
        engine.openGLContextClosing();
    });

    EXPECT_TRUE (afterCreate.programsReady) << afterCreate.lastError;
    // Each program has a bit of its own, so 0b1111 says that all four were built.
    EXPECT_EQ (afterCreate.programsBuilt, 0b1111);
    EXPECT_TRUE (afterCreate.lastError.isEmpty()) << afterCreate.lastError;
    EXPECT_TRUE (afterCreate.glVersion.isNotEmpty());
    EXPECT_NE (afterCreate.glVersion, "unknown");

    EXPECT_EQ (tierAfterSeven, 1) << "7 is no tier";
    EXPECT_EQ (tierAfterMinusFive, 1);
    EXPECT_EQ (engine.pendingQualityTier.load(), -1) << "the slot is emptied either way";
    EXPECT_FLOAT_EQ (brightnessHigh, 0.3f);
    EXPECT_FLOAT_EQ (brightnessLow, -0.3f);
    // An empty brightness slot holds NaN and not -1 like the tier's, since -1 is a request the
    // slot accepts, as the second frame showed.
    EXPECT_TRUE (std::isnan (engine.pendingBrightnessOffset.load()));

    EXPECT_TRUE (afterFrame.sceneTargetsReady);
    // The frame was asked for at 1 x 1. The scene target does not go below 16 pixels a side and
    // the smaller targets not below 8, so no target ends up with a zero size after the division.
    EXPECT_EQ (afterFrame.sceneWidth, 16);
    EXPECT_EQ (afterFrame.sceneHeight, 16);
    for (const auto& [w, h] : {std::pair{afterFrame.bloomWidth, afterFrame.bloomHeight},
                              std::pair{afterFrame.wideWidth, afterFrame.wideHeight},
                              std::pair{afterFrame.backdropWidth, afterFrame.backdropHeight}})
    {
        EXPECT_EQ (w, 8);
        EXPECT_EQ (h, 8);
    }
    EXPECT_EQ (afterFrame.fullscreenPasses, 17) << "4 backdrop, 5 bloom, 7 wide bloom, the composite";
    // The count runs on over the engine's frames, while the pass count above belongs to a single
    // frame.
    EXPECT_EQ (afterSecond.framesDrawn, 2);
}

TEST_F (PerformanceRenderEngineGl, BloomSwitchedOffSkipsItsPassesAndTheCompositeStillDraws)
{
    PerformanceRenderEngine engine;
    engine.performanceModeActive = true;
    engine.pendingBloomEnabled = 0;
    const auto [status, picture] = firstFrameOf (engine);
    // The 5 bloom and 7 wide bloom passes fall away from the full 17, which leaves 4 for the
    // backdrop and 1 for the composite.
    EXPECT_EQ (status.fullscreenPasses, 5) << "the glass backdrop and the composite";
    EXPECT_EQ (status.bloomEnabledUniform, 0.0f);
    EXPECT_EQ (status.framesDrawn, 1);
    EXPECT_GT (picture.getPixelAt (32, 32).getBrightness(), 0.0f) << "the tone-mapped scene is drawn";
}

TEST_F (PerformanceRenderEngineGl, AProgramThatDoesNotCompileStopsTheBuildAndSaysWhich)
{
    PerformanceRenderEngine engine;
    // Set before the context is created, because the programs are compiled there. The undeclared
    // name makes this one shader fail, and the source belongs to this engine, so other tests keep
    // the normal one.
    engine.fragmentSources.bright = "\n#version 150\nout vec4 fragColor;\nvoid main() { fragColor = undefinedName; }\n";
    engine.performanceModeActive = true;
    const auto [status, picture] = firstFrameOf (engine);
    EXPECT_FALSE (status.programsReady);
    // The lowest bit belongs to the program built before bright, so the build keeps what succeeded
    // up to the failure, yet programsReady stays false and no frame counts as drawn.
    EXPECT_EQ (status.programsBuilt, 0b0001) << "blur and composite are not built after bright failed";
    EXPECT_TRUE (status.lastError.startsWith ("bright fragment: ")) << status.lastError;
    EXPECT_EQ (status.framesDrawn, 0);
    EXPECT_EQ (picture.getPixelAt (32, 32), juce::Colours::black) << "a black frame instead";
}

TEST_F (PerformanceRenderEngineGl, ClosingAndReopeningTheContextRebuildsEverythingAndKeepsTheToggles)
{
    PerformanceRenderEngine engine;
    engine.performanceModeActive = true;
    // A new engine starts with style 1, so 0 shows whether reopening the context puts the style
    // back to its default.
    engine.renderStyle = 0;
    engine.depthOfFieldEnabled = true;
    PerformanceRenderEngine::Status closed, reopened;
    juce::StringArray closedLines, reopenedLines; // of the diagnostics box
    onGlThread ([&] (juce::OpenGLContext& context) {
        engine.newOpenGLContextCreated (context);
        engine.renderOpenGL (context, 32, 32);
        engine.openGLContextClosing();
        // Copied between the two lives of the context; after the next creation the flags would be
        // true again.
        closed = engine.copyStatus();
        closedLines = PerformanceRenderEngine::debugOverlayLines (engine.copyDebugOverlayState());
        engine.newOpenGLContextCreated (context);
        engine.renderOpenGL (context, 32, 32);
        reopened = engine.copyStatus();
        reopenedLines = PerformanceRenderEngine::debugOverlayLines (engine.copyDebugOverlayState());
        engine.openGLContextClosing();
    });
    EXPECT_FALSE (closed.programsReady);
    EXPECT_FALSE (closed.sceneTargetsReady);
    EXPECT_TRUE (reopened.programsReady);
    EXPECT_TRUE (reopened.sceneTargetsReady);
    // Both counters belong to the engine and not to the context: one frame before the closing and
    // one after it make 2.
    EXPECT_EQ (reopened.contextsCreated, 2);
    EXPECT_EQ (reopened.framesDrawn, 2);
    EXPECT_EQ (engine.renderStyle.load(), 0);
    EXPECT_TRUE (engine.depthOfFieldEnabled.load());
    EXPECT_GT (reopened.depthOfFieldUniform, 0.0f) << "the scene target has its depth texture again";

    // The helix renderer goes with its context and comes back with the next, its mesh sizes
    // with it: the diagnostics show its line only while it exists.
    EXPECT_FALSE (closed.helixRendererPresent);
    // The helix line is the one that comes and goes, so 19 lines become 20. It sits at index 9 and
    // moves the lines after it down by one, which puts the renderer's name last, at index 19.
    EXPECT_EQ (closedLines.size(), 19);
    ASSERT_TRUE (reopened.helixRendererPresent);
    ASSERT_EQ (reopenedLines.size(), 20);
    EXPECT_TRUE (reopened.genomeReady) << reopened.genomeStatus;
    EXPECT_GT (reopened.helixMeshSamples, 0);
    EXPECT_GT (reopened.helixBackboneVertices, 0);
    EXPECT_GT (reopened.helixRungVertices, 0);
    EXPECT_TRUE (reopenedLines[9].startsWith ("R5.2 bp " + juce::String (reopened.helixMeshSamples) + "   backbone v "));
    // The box cuts the renderer's name to 54 characters; a shorter name comes out of substring()
    // whole.
    EXPECT_EQ (reopenedLines[19], "renderer " + reopened.glRenderer.substring (0, 54));
    EXPECT_TRUE (reopened.glRenderer.isNotEmpty());
}

TEST (PerformanceRenderEngine, LetterTogglesAndTheDepthOfFieldStrength)
{
    PerformanceRenderEngine engine;
    // Letters work in either case: 'g' takes the style from 1 to 0 and 'G' takes it back to 1. 'B'
    // and F1 return false, which marks them as not handled.
    EXPECT_TRUE (engine.keyPressed (juce::KeyPress ('g')));
    EXPECT_EQ (engine.renderStyle.load(), 0);
    EXPECT_TRUE (engine.keyPressed (juce::KeyPress ('G')));
    EXPECT_EQ (engine.renderStyle.load(), 1);
    EXPECT_FALSE (engine.keyPressed (juce::KeyPress ('B')));
    EXPECT_FALSE (engine.keyPressed (juce::KeyPress (juce::KeyPress::F1Key)));

    struct Toggle
    {
        char key;
        // A reference, since an atomic cannot be copied and the key must be seen to change the
        // engine's own flag.
        std::atomic<bool>& flag;
    };
    const Toggle toggles[] = {{'a', engine.atlasHybridEnabled}, {'D', engine.debugOverlayVisible},
                              {'f', engine.depthOfFieldEnabled}, {'N', engine.noteRungsEnabled},
                              {'o', engine.autoOrbitEnabled},    {'P', engine.sharpSpecularEnabled},
                              {'s', engine.groundStageEnabled}};
    for (const auto& toggle : toggles)
    {
        SCOPED_TRACE (toggle.key);
        // Compared with the value before the press, so the test does not depend on which toggles
        // start switched on.
        const bool before = toggle.flag.load();
        EXPECT_TRUE (engine.keyPressed (juce::KeyPress (toggle.key)));
        EXPECT_NE (toggle.flag.load(), before);
    }

    // Space 0: the strength falls with the camera distance between its floor and ceiling.
    EXPECT_NEAR (PerformanceRenderEngine::depthOfFieldStrength (0.0f, 2.9f), 0.28f, 1e-6f);
    // The slope is 0.08 per unit around 0.28 at distance 2.9: 0.28 + 0.08 x 2.4 = 0.472. At 10 the
    // line would drop below zero, so the floor of 0.16 holds, and -3 counts as 0.05, which gives
    // 0.28 + 0.08 x 2.85 = 0.508.
    EXPECT_NEAR (PerformanceRenderEngine::depthOfFieldStrength (0.0f, 0.5f), 0.472f, 1e-6f);
    EXPECT_NEAR (PerformanceRenderEngine::depthOfFieldStrength (0.0f, 10.0f), 0.16f, 1e-6f);
    EXPECT_NEAR (PerformanceRenderEngine::depthOfFieldStrength (0.0f, -3.0f), 0.508f, 1e-6f) << "d is at least 0.05";

    const auto tiny = PerformanceRenderEngine::targetSizesFor (1, 1, 1.0f);
    EXPECT_EQ (tiny.sceneWidth, 16);
    EXPECT_EQ (tiny.bloomWidth, 8);
    // 640 x 360 at scale 2 is a scene of 1280 x 720. The bloom height is a third of that, 720 / 3
    // = 240, the wide bloom width an eighth, 1280 / 8 = 160, and the backdrop height a quarter,
    // 720 / 4 = 180.
    const auto page = PerformanceRenderEngine::targetSizesFor (640, 360, 2.0f);
    EXPECT_EQ (page.sceneWidth, 1280);
    EXPECT_EQ (page.bloomHeight, 240);
    EXPECT_EQ (page.wideWidth, 160);
    EXPECT_EQ (page.backdropHeight, 180);
}

// The classic scene's loops run to the tier's counts; read back through a probe program that
// writes them as colour.
TEST_F (PerformanceRenderEngineGl, TheClassicSceneDrawsTheParticlesAndNodesOfItsTier)
{
    namespace src = orlune::performance::shaders;
    // The shader divides each count by 255 and an 8-bit colour channel multiplies it back, so 44
    // particles are read as red 44. This holds for counts up to 255; the largest expected here is
    // 142.
    const juce::String probe = juce::String ("\n#version 150\nout vec4 fragColor;\nuniform float uQuality;\n")
                               + src::classicSceneCounts
                               + "void main() { fragColor = vec4 (float (classicParticleCount (uQuality)) / 255.0,"
                                 " float (classicNodeCount (uQuality)) / 255.0, 0.0, 1.0); }\n";
    std::vector<std::pair<int, int>> counts;
    juce::String error;
    onGlThread ([&] (juce::OpenGLContext& context) {
        using namespace juce::gl;
        // A local of the job, so the engine is built and destroyed on the GL thread while the
        // context is there.
        PerformanceRenderEngine engine;
        engine.newOpenGLContextCreated (context);
        auto program = engine.makeProgram (src::fullscreenTriangleVertex, probe.toRawUTF8(), "probe");
        error = engine.copyStatus().lastError;
        if (program != nullptr)
        {
            GLuint vertexArray = 0;
            // The triangle has no vertex buffers, but a core profile context still refuses to draw
            // without a bound vertex array.
            glGenVertexArrays (1, &vertexArray);
            glBindVertexArray (vertexArray);
            program->use();
            for (float quality : {0.0f, 1.0f, 2.0f, 3.0f})
            {
                glBindFramebuffer (GL_FRAMEBUFFER, 0);
                glViewport (0, 0, 4, 4);
                glUniform1f (glGetUniformLocation (program->getProgramID(), "uQuality"), quality);
                glDrawArrays (GL_TRIANGLES, 0, 3);
                // One pixel is enough, as the probe gives the whole 4 x 4 area the same colour.
                const auto pixel = orlune::test::ui::GlTestWindow::readPixels (4, 4).getPixelAt (1, 1);
                counts.emplace_back (pixel.getRed(), pixel.getGreen());
            }
            glDeleteVertexArrays (1, &vertexArray);
            program->release();
        }
        engine.openGLContextClosing();
    });
    const std::vector<std::pair<int, int>> expected{{44, 14}, {74, 24}, {104, 34}, {142, 44}};
    // A compile error leaves the list empty, and the engine's message is then printed with the
    // mismatch.
    EXPECT_EQ (counts, expected) << error;
}

// Two engines from the same start, one frame each: with no atlas the trace switch changes
// nothing.
TEST_F (PerformanceRenderEngineGl, TheAtlasTraceWithoutAnAtlasLeavesThePictureAsItIs)
{
    std::vector<juce::Image> pictures;
    onGlThread ([&] (juce::OpenGLContext& context) {
        for (const bool trace : {false, true})
        {
            // Each pass has its own clock and its own engine, and both go from 1000 to 1500 ms.
            // Movement in the scene therefore falls on the same instant in both pictures and
            // cannot pass for an effect of the trace.
            SteppedMilliseconds time;
            PerformanceRenderEngine engine;
            engine.clock = time.clock();
            engine.renderStyle = 0;
            engine.atlasHybridEnabled = trace;
            engine.performanceModeActive = true;
            engine.initialiseFromTelemetryFrame (PerformanceVisualTelemetryFrame{});
            engine.newOpenGLContextCreated (context);
            *time.now += 500.0;
            engine.renderOpenGL (context, 64, 64);
            pictures.push_back (orlune::test::ui::GlTestWindow::readPixels (64, 64));
            engine.openGLContextClosing();
        }
    });
    ASSERT_EQ (pictures.size(), 2u);
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            differing += pictures[0].getPixelAt (x, y) != pictures[1].getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

// The overlay reads the engine's status while the GL thread renders and rewrites it.
TEST_F (PerformanceRenderEngineGl, StatusReadsRaceWithNothingWhileFramesRender)
{
    PerformanceRenderEngine engine;
    engine.performanceModeActive = true;
    auto done = std::make_shared<std::atomic<bool>> (false);
    bool finished = false;
    // The reader holds the engine by reference and therefore has to be joined before the engine
    // goes out of scope. The stop flag is shared by value, so it lives as long as either side uses
    // it.
    std::thread reader ([&engine, done] {
        while (! done->load())
        {
            const auto status = engine.copyStatus();
            const auto readout = engine.copySceneReadout();
            // Asking for the lengths makes the reader look into the copied strings while the GL
            // thread may be assigning new ones.
            juce::ignoreUnused (status.glRenderer.length() + status.genomeStatus.length(), readout.exposure);
        }
    });
    onGlThread ([&] (juce::OpenGLContext& context) {
        engine.newOpenGLContextCreated (context);
        for (int frame = 0; frame < 12; ++frame)
            engine.renderOpenGL (context, 24, 24);
        engine.openGLContextClosing();
        finished = true;
    });
    // Reached even when the job fails, because the ASSERT in onGlThread() leaves that helper and
    // not this test. Without the join, destroying the running thread object would end the process.
    done->store (true);
    reader.join();
    EXPECT_TRUE (finished);
    EXPECT_EQ (engine.copyStatus().framesDrawn, 12);
}

// An atlas handed over is uploaded once and traced when the trace is on; a scalars-only update
// of another size is dropped and the slot emptied.
TEST_F (PerformanceRenderEngineGl, AnAtlasIsUploadedTracedAndNotReplacedByAMismatchedUpdate)
{
    PerformanceAtlasVisualFrame atlas;
    atlas.valid = true;
    atlas.truthMode = 1;
    atlas.oscillator = 1;
    atlas.previewRevision = 3;
    atlas.frameCount = 4;
    atlas.samplesPerFrame = 64;
    atlas.activeFrame01 = 0.5f;
    atlas.confidence = 1.0f;
    atlas.shellWorthiness = 1.0f;
    for (int i = 0; i < 4 * 64; ++i)
        atlas.samples.push_back (std::sin ((float)i * 0.2f));
    atlas.frameMetrics.assign (16, 0.8f);

    SteppedMilliseconds time;
    PerformanceRenderEngine engine;
    engine.clock = time.clock();
    engine.renderStyle = 0;
    engine.performanceModeActive = true;
    // Frame and flag change under one lock, so the GL thread cannot see the flag raised over a
    // half-written frame.
    const auto handOver = [&engine] (const PerformanceAtlasVisualFrame& frame)
    {
        const std::lock_guard<std::mutex> lock (engine.atlasMutex);
        engine.pendingAtlasFrame = frame;
        engine.atlasFramePending = true;
    };
    handOver (atlas);

    std::vector<juce::Image> pictures;
    PerformanceRenderEngine::Status uploaded, afterMismatch;
    onGlThread ([&] (juce::OpenGLContext& context) {
        engine.newOpenGLContextCreated (context);
        for (const bool trace : {false, true})
        {
            engine.atlasHybridEnabled = trace;
            // Both passes start from the same blank telemetry and move the clock by the same 500
            // ms, so the trace switch is the setting that tells the two pictures apart.
            engine.initialiseFromTelemetryFrame (PerformanceVisualTelemetryFrame{});
            *time.now += 500.0;
            engine.renderOpenGL (context, 64, 64);
            pictures.push_back (orlune::test::ui::GlTestWindow::readPixels (64, 64));
        }
        uploaded = engine.copyStatus();

        auto update = atlas;
        // The update claims 8 frames where the uploaded atlas has 4, and it brings no samples from
        // which a texture of the new size could be made.
        update.scalarsOnly = true;
        update.frameCount = 8;
        update.samples.clear();
        update.frameMetrics.clear();
        handOver (update);
        engine.renderOpenGL (context, 64, 64);
        afterMismatch = engine.copyStatus();
        engine.openGLContextClosing();
    });

    EXPECT_EQ (uploaded.atlasTextureState, 1);
    ASSERT_EQ (pictures.size(), 2u);
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            differing += pictures[0].getPixelAt (x, y) != pictures[1].getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 64) << "the trace runs across the picture";
    EXPECT_EQ (afterMismatch.atlasTextureState, 1) << "the uploaded atlas stays";
    // The slot is read under its lock like everywhere else. The lock is declared after the engine,
    // so it is released before the mutex inside the engine is destroyed.
    const std::lock_guard<std::mutex> lock (engine.atlasMutex);
    // A dropped update must not stay pending, or it would be tried again on every later frame.
    EXPECT_FALSE (engine.atlasFramePending);
    EXPECT_FALSE (engine.pendingAtlasFrame.valid);
}
