/*
 * Draws the performance page one frame at a time on the GL thread: it takes in waiting requests,
 * advances the scene, uploads its data as textures, renders into off-screen targets and composites
 * the result. Context creation builds the programs and textures, and closing gives them back.
 * Values from other threads arrive through atomics that are exchanged for an empty value or
 * through frames copied under a mutex. Results go back as copies made under statusMutex, so a
 * reader waits for a short copy and not for GL work.
 */
#include "ui/performance/PerformanceRenderEngine.h"

#include "ui/performance/PerformanceGlTextures.h"
#include "ui/performance/PerformanceShaderSources.h"
#include "ui/performance/PerformanceTelemetryBridge.h"

#include <juce_opengl/juce_opengl.h>

#include <limits>

using namespace juce::gl;

namespace
{
// NaN marks an offset slot as empty because 0 is a real offset. It never compares equal to itself,
// so takers must test it with std::isnan and not with ==.
constexpr float emptyOffset = std::numeric_limits<float>::quiet_NaN();

using orlune::performance::gl::bindTexture;
using orlune::performance::gl::deleteTexture;
using orlune::performance::gl::setLinearClampedFiltering;

// Needs a current context, since glGetString returns null without one or on an error. The null
// check matters because the pointer goes straight into a string constructor.
juce::String driverString (GLenum name)
{
    const auto* text = reinterpret_cast<const char*> (glGetString (name));
    return text != nullptr ? juce::String (text) : juce::String ("unknown");
}

double hiResMilliseconds()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

//==============================================================================
PerformanceRenderEngine::PerformanceRenderEngine()
    : pendingBrightnessOffset (emptyOffset)
    , pendingBloomAmountOffset (emptyOffset)
    , clock (hiResMilliseconds)
    , fragmentSources {orlune::performance::shaders::classicSceneFragment, orlune::performance::shaders::brightFragment,
                       orlune::performance::shaders::blurFragment, orlune::performance::shaders::compositeFragment}
{
    // Gives copySceneReadout the scene's own starting values until the first frame replaces them.
    sceneReadout = scene.readout();
}

PerformanceRenderEngine::~PerformanceRenderEngine()
{
    // GL objects are not given back here. That takes a current context, so it belongs to
    // openGLContextClosing, which has to run before the engine goes away.
    performanceModeActive = false;
}

// Runs the change while holding statusMutex. The mutex is not recursive, so a change must not call
// setStatus, copyStatus or copySceneReadout, and GL calls belong before it with their results in
// locals.
void PerformanceRenderEngine::setStatus (const std::function<void (Status&)>& change)
{
    const std::lock_guard<std::mutex> lock (statusMutex);
    change (status);
}

// Takes no lock itself: a caller passing the shared status must already hold statusMutex. Without
// a renderer the sizes become 0, so figures from an earlier context do not linger.
void PerformanceRenderEngine::copyHelixSizesInto (Status& s) const
{
    const auto* mesh = genomeRenderer != nullptr ? &genomeRenderer->mesh : nullptr;
    s.helixRendererPresent = mesh != nullptr;
    s.helixMeshSamples = mesh != nullptr ? (int)mesh->samples.size() : 0;
    s.helixBackboneVertices = mesh != nullptr ? (int)mesh->backboneVertices.size() : 0;
    s.helixRungVertices = mesh != nullptr ? (int)mesh->rungVertices.size() : 0;
    s.helixNodeInstances = mesh != nullptr ? (int)mesh->nodes.size() : 0;
}

// The copy is consistent in itself, but copySceneReadout locks separately, so the two results can
// come from neighbouring frames.
PerformanceRenderEngine::Status PerformanceRenderEngine::copyStatus() const
{
    const std::lock_guard<std::mutex> lock (statusMutex);
    return status;
}

PerformanceSceneReadout PerformanceRenderEngine::copySceneReadout() const
{
    const std::lock_guard<std::mutex> lock (statusMutex);
    return sceneReadout;
}

// Strength falls as the camera moves away. With space 0.5 and distance 3.15, d is 3.2 and the
// result is -0.3 x 0.08 + 0.28 = 0.256. From d = 4.4 onward it stays at 0.16, and at the floor of
// d = 0.05 it is 0.508.
float PerformanceRenderEngine::depthOfFieldStrength (float space, float distance) noexcept
{
    const float d = std::max (0.05f, space * 0.1f + distance);
    return std::clamp ((2.9f - d) * 0.08f + 0.28f, 0.16f, 0.54f);
}

// Converts logical to physical pixels, then divides by 3, 8 and 4 with integer division. For 800 x
// 600 at scale 1.5 the scene is 1200 x 900, bloom 400 x 300, wide 150 x 112 and backdrop 300 x
// 225. The minimums keep a collapsed or zero-sized page from asking for an empty texture.
PerformanceRenderEngine::TargetSizes PerformanceRenderEngine::targetSizesFor (int width, int height, float scale) noexcept
{
    const int w = std::max (16, (int)std::lrint ((float)std::max (1, width) * scale));
    const int h = std::max (16, (int)std::lrint ((float)std::max (1, height) * scale));
    return {w, h, std::max (8, w / 3), std::max (8, h / 3), std::max (8, w / 8), std::max (8, h / 8),
            std::max (8, w / 4), std::max (8, h / 4)};
}

//==============================================================================
std::unique_ptr<juce::OpenGLShaderProgram> PerformanceRenderEngine::makeProgram (const char* vertexSource,
                                                                                 const char* fragmentSource,
                                                                                 const char* name)
{
    if (context == nullptr)
    {
        lastError = juce::String (name) + ": no active OpenGL context";
        return {};
    }
    // Each call wipes the previous error, so a caller building several programs must stop at the
    // first failure to keep its text.
    lastError.clear();
    return orlune::performance::r52_detail::compileProgram (*context, vertexSource, fragmentSource, name, lastError);
}

void PerformanceRenderEngine::newOpenGLContextCreated (juce::OpenGLContext& newContext)
{
    namespace src = orlune::performance::shaders;
    context = &newContext;
    const auto version = driverString (GL_VERSION);
    const auto glsl = driverString (GL_SHADING_LANGUAGE_VERSION);
    const auto renderer = driverString (GL_RENDERER);

    // A core profile context refuses to draw without a bound vertex array, even when a vertex
    // shader reads no attributes.
    glGenVertexArrays (1, &fullscreenVertexArray);
    glBindVertexArray (fullscreenVertexArray);

    const std::pair<std::unique_ptr<juce::OpenGLShaderProgram>*, std::pair<const char*, const char*>> programs[] = {
        {&sceneProgram, {fragmentSources.scene, "scene"}},
        {&brightProgram, {fragmentSources.bright, "bright"}},
        {&blurProgram, {fragmentSources.blur, "blur"}},
        {&compositeProgram, {fragmentSources.composite, "composite"}},
    };
    for (const auto& [slot, source] : programs)
    {
        *slot = makeProgram (src::fullscreenTriangleVertex, source.first, source.second);
        // Stopping here preserves lastError, which the next makeProgram call would clear. The
        // later slots stay null.
        if (*slot == nullptr)
            break;
    }
    programsReady = sceneProgram && brightProgram && blurProgram && compositeProgram;
    // Shows how far the build got: if blur fails, scene and bright give 1 | 2 = 3.
    const int built = (sceneProgram ? 1 : 0) | (brightProgram ? 2 : 0) | (blurProgram ? 4 : 0) | (compositeProgram ? 8 : 0);
    ensureEnergyTexture();
    createGenomeRenderer();
    contextReady = true;

    // The GL work is finished by now, so the lock covers plain copies only. The off-screen targets
    // are not part of this step; they are sized in renderOpenGL, where the page's size is known.
    setStatus ([&] (Status& s) {
        s.glVersion = version;
        s.glslVersion = glsl;
        s.glRenderer = renderer;
        s.genomeStatus = genomeStatus;
        s.genomeReady = genomeReady;
        s.lastError = lastError;
        s.programsReady = programsReady;
        s.programsBuilt = built;
        s.contextReady = true;
        ++s.contextsCreated;
        copyHelixSizesInto (s);
    });
}

// Runs while the context is still current, which the deletions need. The scene and
// currentAtlasFrame are kept, so a later context can upload the same atlas again without a new
// hand-over.
void PerformanceRenderEngine::openGLContextClosing()
{
    contextReady = false;
    for (auto* program : {&sceneProgram, &brightProgram, &blurProgram, &compositeProgram})
    {
        if (*program != nullptr)
            (*program)->release();
        program->reset();
    }
    // The renderer gives up its GL objects in shutdown, so that call has to come before the
    // pointer is reset.
    if (genomeRenderer != nullptr)
        genomeRenderer->shutdown();
    genomeRenderer.reset();
    genomeReady = false;
    clearPublishedSemanticPickFrame();
    releaseTargets();
    deleteTexture (energyTexture);
    deleteTexture (atlasWavetableTexture);
    deleteTexture (atlasFrameMetricsTexture);
    // Recorded sizes and identity must go together with the textures. If they survived, they would
    // describe textures that belonged to the closed context.
    energyTextureWidth = energyTextureHeight = 0;
    atlasTextureSamples = atlasTextureFrames = atlasTextureMetricsWidth = 0;
    atlasTextureIdentity = {};
    atlasTextureState = 0;
    if (fullscreenVertexArray != 0)
        glDeleteVertexArrays (1, &fullscreenVertexArray);
    fullscreenVertexArray = 0;
    // From here makeProgram reports a missing context instead of using a pointer to a closed one.
    context = nullptr;
    programsReady = sceneTargetsReady = bloomTargetsReady = wideTargetsReady = backdropTargetsReady = false;
    hdrActive = false;

    setStatus ([this] (Status& s) {
        s.contextReady = s.programsReady = s.sceneTargetsReady = s.hdrActive = false;
        s.bloomTargetsReady = s.wideTargetsReady = s.backdropTargetsReady = s.genomeReady = false;
        s.atlasTextureState = 0;
        s.programsBuilt = 0;
        copyHelixSizesInto (s);
    });
}

// Leaves the readiness flags alone, so the caller must clear them as openGLContextClosing does.
void PerformanceRenderEngine::releaseTargets()
{
    for (auto* target : {&sceneTarget, &bloomTargetA, &bloomTargetB, &wideTargetA, &wideTargetB, &backdropTargetA,
                         &backdropTargetB})
        target->release();
}

// Allocates only when there is no texture or the scene's grid has changed size. The per-frame
// refresh in renderOpenGL writes into this storage without reallocating it.
void PerformanceRenderEngine::ensureEnergyTexture()
{
    if (energyTexture != 0 && energyTextureWidth == scene.gridWidth && energyTextureHeight == scene.gridHeight)
        return;
    deleteTexture (energyTexture);
    glGenTextures (1, &energyTexture);
    glBindTexture (GL_TEXTURE_2D, energyTexture);
    setLinearClampedFiltering();
    // Unpack alignment is context-wide state that other drawing may have changed. At 8, a row of 3
    // floats (12 bytes) would be read as 16 and the rows would shift; 1 means tightly packed.
    glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_R32F, scene.gridWidth, scene.gridHeight, 0, GL_RED, GL_FLOAT,
                  scene.energyField.data());
    energyTextureWidth = scene.gridWidth;
    energyTextureHeight = scene.gridHeight;
}

bool PerformanceRenderEngine::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Limits the bit trick below to ASCII, so a larger special key code cannot be mistaken for a
    // letter.
    if (code <= 0 || code >= 128)
        return false;
    // The load and the store are separate steps, so this relies on a single thread writing the
    // toggles.
    const auto flip = [] (std::atomic<bool>& flag) { flag = ! flag.load(); };
    // Clearing bit 0x20 folds lower case into upper: 'a' is 0x61 and becomes 0x41, 'A'.
    switch (code & ~0x20)
    {
        case 'A': flip (atlasHybridEnabled); return true;
        case 'D': flip (debugOverlayVisible); return true;
        case 'F': flip (depthOfFieldEnabled); return true;
        case 'G': renderStyle = renderStyle.load() == 1 ? 0 : 1; return true;
        case 'N': flip (noteRungsEnabled); return true;
        case 'O': flip (autoOrbitEnabled); return true;
        case 'P': flip (sharpSpecularEnabled); return true;
        case 'S': flip (groundStageEnabled); return true;
        default: return false;
    }
}

void PerformanceRenderEngine::initialiseFromTelemetryFrame (const PerformanceVisualTelemetryFrame& frame, bool)
{
    {
        const std::lock_guard<std::mutex> lock (initialFrameMutex);
        initialFrame = frame;
    }
    // Set after the frame is stored, so a GL thread that sees the flag finds this frame or a newer
    // one. Several calls before the next rendered frame collapse into one restart from the last
    // frame given.
    initialisePending = true;
}

//==============================================================================
void PerformanceRenderEngine::takeExchangeSlots()
{
    const int tier = pendingQualityTier.exchange (-1);
    // Covers both the empty value -1 and tiers out of range; the latter are dropped, not clamped.
    if (tier >= 0 && tier <= 3)
        scene.setQualityTier (tier);
    if (const float v = pendingBrightnessOffset.exchange (emptyOffset); ! std::isnan (v))
        scene.brightnessOffset = std::clamp (v, -0.3f, 0.3f);
    if (const float v = pendingBloomAmountOffset.exchange (emptyOffset); ! std::isnan (v))
        scene.bloomAmountOffset = std::clamp (v, -0.3f, 0.3f);
    if (const int v = pendingBloomEnabled.exchange (-1); v >= 0)
        scene.bloomEnabled = v != 0;
    if (resetRequested.exchange (false))
        scene.reseedAndClear();

    // Comes after the reset request, so when both are waiting the scene ends up initialised from
    // the frame and not merely cleared.
    if (initialisePending.exchange (false))
    {
        // Copied out so that the mutex is free again before the scene is rebuilt from it.
        PerformanceVisualTelemetryFrame frame;
        {
            const std::lock_guard<std::mutex> lock (initialFrameMutex);
            frame = initialFrame;
        }
        scene.resetFromFrame (frame);
        activityLevel = 0.0f;
        // Restarts frame timing too, so the time spent before or during the restart is not counted
        // as animation time.
        lastFrameStartMs = clock();
        setStatus ([] (Status& s) { ++s.sceneRestarts; });
    }
}

void PerformanceRenderEngine::takeAtlasFrame()
{
    const std::lock_guard<std::mutex> lock (atlasMutex);
    if (! atlasFramePending)
        return;
    auto& pending = pendingAtlasFrame;
    // An update with scalars only is merged if it describes the atlas already held: same identity,
    // dimensions and truth mode. Otherwise it is dropped and the current frame stays, since its
    // scalars would not belong to these samples.
    if (pending.scalarsOnly)
    {
        auto& current = currentAtlasFrame;
        if (current.valid && pending.valid && current.sameIdentity (pending) && current.frameCount == pending.frameCount
            && current.samplesPerFrame == pending.samplesPerFrame && current.truthMode == pending.truthMode)
        {
            // The sample and metric data must be moved aside first, because the assignment
            // replaces the whole frame, and then put back. Clearing scalarsOnly marks the result
            // as a full frame again.
            auto samples = std::move (current.samples);
            auto metrics = std::move (current.frameMetrics);
            current = std::move (pending);
            current.samples = std::move (samples);
            current.frameMetrics = std::move (metrics);
            current.scalarsOnly = false;
        }
    }
    else
    {
        currentAtlasFrame = std::move (pending);
    }
    pending = {};
    atlasFramePending = false;
}

void PerformanceRenderEngine::uploadAtlas()
{
    const auto& frame = currentAtlasFrame;
    // Only the state changes here; existing textures and their recorded identity remain, so the
    // same atlas can be picked up again without an upload.
    if (! frame.hasUploadableSamples())
    {
        atlasTextureState = 0;
        return;
    }
    const bool sameSize = atlasTextureSamples == frame.samplesPerFrame && atlasTextureFrames == frame.frameCount;
    if (sameSize && atlasWavetableTexture != 0 && atlasFrameMetricsTexture != 0 && atlasTextureIdentity.sameIdentity (frame))
    {
        atlasTextureState = 1;
        return;
    }
    if (! sameSize)
    {
        deleteTexture (atlasWavetableTexture);
        deleteTexture (atlasFrameMetricsTexture);
        atlasTextureSamples = atlasTextureFrames = atlasTextureMetricsWidth = 0;
        atlasTextureIdentity = {};
    }
    // Empties the error queue so that the check after the uploads is not set off by an error from
    // earlier GL work.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
    for (auto* texture : {&atlasWavetableTexture, &atlasFrameMetricsTexture})
        if (*texture == 0)
        {
            glGenTextures (1, texture);
            glBindTexture (GL_TEXTURE_2D, *texture);
            setLinearClampedFiltering();
        }
    // glTexImage2D writes to the texture bound on the active unit, so each bind has to come
    // directly before its upload.
    bindTexture (3, atlasWavetableTexture);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_R32F, frame.samplesPerFrame, frame.frameCount, 0, GL_RED, GL_FLOAT,
                  frame.samples.data());
    bindTexture (4, atlasFrameMetricsTexture);
    // One row with a texel per atlas frame and four floats per texel: 64 frames read 256 floats
    // from frameMetrics.
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA32F, frame.frameCount, 1, 0, GL_RGBA, GL_FLOAT, frame.frameMetrics.data());
    atlasTextureSamples = frame.samplesPerFrame;
    atlasTextureFrames = frame.frameCount;
    atlasTextureMetricsWidth = frame.frameCount;
    // Copies just the fields that identify the atlas, so the sample data is not held a second
    // time.
    atlasTextureIdentity.previewRevision = frame.previewRevision;
    atlasTextureIdentity.contentRevision = frame.contentRevision;
    atlasTextureIdentity.tableRevision = frame.tableRevision;
    atlasTextureIdentity.oscillator = frame.oscillator;
    atlasTextureState = glGetError() == GL_NO_ERROR ? 1 : 0;
    glActiveTexture (GL_TEXTURE0);
}

//==============================================================================
void PerformanceRenderEngine::renderOpenGL (juce::OpenGLContext& renderContext, int width, int height)
{
    context = &renderContext;
    logicalWidth = std::max (1, width);
    logicalHeight = std::max (1, height);
    renderingScale = (float)renderContext.getRenderingScale();

    // Must precede the timing below: a restart sets lastFrameStartMs, and elapsed has to be
    // measured from that new value.
    takeExchangeSlots();

    const double frameStart = clock();
    const double elapsed = frameStart - lastFrameStartMs;
    lastFrameStartMs = frameStart;
    // Caps one step at 50 ms, so after a 200 ms stall the scene moves on by 50 ms instead of
    // jumping. It also absorbs the very first frame, where lastFrameStartMs is still 0, and a
    // clock that steps back.
    const double dt = std::clamp (elapsed / 1000.0, 0.0, 0.05);

    if (telemetrySource != nullptr)
        if (const auto frame = telemetrySource->latestFrame())
        {
            const PerformanceVisualTelemetryFrame copy = *frame;
            scene.applyTelemetryFrame (copy);
        }

    const double t0 = clock();
    scene.advance (dt);
    const double t1 = clock();

    const auto sizes = targetSizesFor (logicalWidth, logicalHeight, renderingScale);
    // The scene has already advanced, so its readout stays live while the page is black. Timings
    // and the other status values keep what the last full frame wrote, and a waiting atlas stays
    // pending.
    if (! performanceModeActive || ! contextReady || ! programsReady)
    {
        clearPublishedSemanticPickFrame();
        clearToBlack (sizes.sceneWidth, sizes.sceneHeight);
        const auto readout = scene.readout();
        const std::lock_guard<std::mutex> lock (statusMutex);
        sceneReadout = readout;
        return;
    }

    passesThisFrame = 0;
    rebuildTargetsIfNeeded (sizes);

    ensureEnergyTexture();
    // The refresh below goes to whatever texture is bound, so the energy texture has to be bound
    // first.
    bindTexture (2, energyTexture);
    if (energyTextureWidth == scene.gridWidth && energyTextureHeight == scene.gridHeight)
    {
        glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, scene.gridWidth, scene.gridHeight, GL_RED, GL_FLOAT,
                         scene.energyField.data());
    }

    takeAtlasFrame();
    uploadAtlas();

    const double t2 = clock();
    bool composited = false;
    if (sceneTargetsReady)
    {
        glBindFramebuffer (GL_FRAMEBUFFER, sceneTarget.framebuffer);
        glViewport (0, 0, sceneTarget.width, sceneTarget.height);
        glDisable (GL_DEPTH_TEST);
        glDisable (GL_CULL_FACE);
        glDisable (GL_BLEND);
        glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        // Refreshed before the choice below, so a helix that has just become ready, or stopped
        // being ready, counts in this same frame.
        if (renderStyle == 1 && genomeRenderer != nullptr && context != nullptr)
            updateGenomeReadiness();
        if (renderStyle == 1 && genomeReady)
        {
            renderR52GenomeScene();
            // The helix renderer may bind framebuffers of its own, so the scene target is bound
            // again.
            glBindFramebuffer (GL_FRAMEBUFFER, sceneTarget.framebuffer);
        }
        else
        {
            // The classic scene has nothing to pick; an old frame would let the page pick helix
            // entries that are no longer drawn.
            clearPublishedSemanticPickFrame();
            setUniformsForScene();
            // Bound again because creating atlas textures may have replaced what a texture unit
            // held.
            bindTexture (2, energyTexture);
            bindTexture (3, atlasWavetableTexture);
            bindTexture (4, atlasFrameMetricsTexture);
            drawFullscreen();
        }
        glDisable (GL_DEPTH_TEST);
        glDisable (GL_CULL_FACE);
        glDisable (GL_BLEND);
        // The depth mask also governs glClear. If it stayed off, the next frame's depth clear
        // would do nothing.
        glDepthMask (GL_TRUE);

        // The blur alternates between two targets because a texture cannot be read while it is
        // being drawn into. Two horizontal and vertical rounds leave the backdrop's result in
        // target B.
        if (backdropTargetsReady && renderStyle == 1)
        {
            runBlurPass (sceneTarget, backdropTargetA, 1.0f, 0.0f);
            runBlurPass (backdropTargetA, backdropTargetB, 0.0f, 1.0f);
            runBlurPass (backdropTargetB, backdropTargetA, 1.0f, 0.0f);
            runBlurPass (backdropTargetA, backdropTargetB, 0.0f, 1.0f);
        }

        // Both bloom layers end in their A target. With everything on, the passes after the scene
        // number 4 for the backdrop, 5 for bloom, 7 for wide bloom and 1 for the composite, 17 in
        // all.
        if (scene.bloomEnabled && bloomTargetsReady)
        {
            const auto grade = compositeGrade (semanticGradeActive());
            runBrightPass (bloomTargetA, grade.mediumThreshold, 0.18f);
            runBlurPass (bloomTargetA, bloomTargetB, 1.0f, 0.0f);
            runBlurPass (bloomTargetB, bloomTargetA, 0.0f, 1.0f);
            runBlurPass (bloomTargetA, bloomTargetB, 1.0f, 0.0f);
            runBlurPass (bloomTargetB, bloomTargetA, 0.0f, 1.0f);
            if (wideTargetsReady)
            {
                runBrightPass (wideTargetA, grade.wideThreshold, 0.28f);
                for (int round = 0; round < 3; ++round)
                {
                    runBlurPass (wideTargetA, wideTargetB, 1.0f, 0.0f);
                    runBlurPass (wideTargetB, wideTargetA, 0.0f, 1.0f);
                }
            }
        }
        runCompositePass (sizes.sceneWidth, sizes.sceneHeight);
        composited = true;
    }
    else
    {
        clearPublishedSemanticPickFrame();
        clearToBlack (sizes.sceneWidth, sizes.sceneHeight);
    }
    // Submits the commands without waiting for them to finish, so the times below measure work on
    // this thread and not the GPU's completion.
    glFlush();

    const double now = clock();
    // Each frame contributes 8 percent: a smoothed 10 ms followed by a 20 ms frame gives 9.2 + 1.6
    // = 10.8 ms.
    smoothedFrameMs = 0.92 * smoothedFrameMs + 0.08 * (now - frameStart);
    smoothedUpdateMs = 0.92 * smoothedUpdateMs + 0.08 * (t1 - t0);
    smoothedRenderMs = 0.92 * smoothedRenderMs + 0.08 * (now - t2);

    const auto readout = scene.readout();
    // Held to the end of the function, so no GL call may be added below this line.
    const std::lock_guard<std::mutex> lock (statusMutex);
    sceneReadout = readout;
    auto& s = status;
    s.smoothedFrameMs = smoothedFrameMs;
    s.smoothedUpdateMs = smoothedUpdateMs;
    s.smoothedRenderMs = smoothedRenderMs;
    // Derived from the time spent inside this method, not from the interval between frames: 5 ms
    // of work reads as 200 even if the display shows 60 frames a second.
    s.fps = smoothedFrameMs > 0.0 ? 1000.0 / smoothedFrameMs : 0.0;
    s.atlasTextureState = atlasTextureState;
    s.sceneTargetsReady = sceneTargetsReady;
    s.hdrActive = hdrActive;
    s.bloomTargetsReady = bloomTargetsReady;
    s.wideTargetsReady = wideTargetsReady;
    s.backdropTargetsReady = backdropTargetsReady;
    s.sceneWidth = sceneTarget.width;
    s.sceneHeight = sceneTarget.height;
    s.bloomWidth = bloomTargetA.width;
    s.bloomHeight = bloomTargetA.height;
    s.wideWidth = wideTargetA.width;
    s.wideHeight = wideTargetA.height;
    s.backdropWidth = backdropTargetA.width;
    s.backdropHeight = backdropTargetA.height;
    s.fullscreenPasses = passesThisFrame;
    s.genomeReady = genomeReady;
    s.genomeStatus = genomeStatus;
    s.lastError = lastError;
    copyHelixSizesInto (s);
    if (composited)
        ++s.framesDrawn;
}

