#include "ui/performance/PerformanceRenderEngine.h"

#include "ui/performance/PerformanceGlUniforms.h"
#include "ui/performance/PerformanceShaderSources.h"
#include "ui/performance/PerformanceTelemetryBridge.h"
#include "ui/performance/R52GenomeShaderSources.h"

#include <juce_opengl/juce_opengl.h>

#include <cmath>
#include <limits>

using namespace juce::gl;

namespace
{
constexpr float emptyOffset = std::numeric_limits<float>::quiet_NaN();

using orlune::performance::gl::setUniform;

void setSampler (juce::OpenGLShaderProgram& program, const char* name, int unit)
{
    orlune::performance::gl::setUniformInt (program, name, unit);
}

void bindTexture (int unit, GLuint texture)
{
    glActiveTexture ((GLenum)((int)GL_TEXTURE0 + unit));
    glBindTexture (GL_TEXTURE_2D, texture);
}

void setLinearClampedFiltering()
{
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void deleteTexture (GLuint& texture)
{
    if (texture != 0)
        glDeleteTextures (1, &texture);
    texture = 0;
}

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
bool PerformanceRenderEngine::RenderTarget::create (int w, int h, bool wantHdr, bool withDepthTexture)
{
    release();
    width = std::max (1, w);
    height = std::max (1, h);
    hdr = wantHdr;

    glGenTextures (1, &colourTexture);
    glBindTexture (GL_TEXTURE_2D, colourTexture);
    setLinearClampedFiltering();
    glTexImage2D (GL_TEXTURE_2D, 0, hdr ? (GLint)GL_RGBA16F : (GLint)GL_RGBA8, width, height, 0, GL_RGBA,
                  hdr ? (GLenum)GL_FLOAT : (GLenum)GL_UNSIGNED_BYTE, nullptr);

    glGenFramebuffers (1, &framebuffer);
    glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);

    bool depthDone = false;
    if (withDepthTexture)
    {
        glGenTextures (1, &depthTexture);
        glBindTexture (GL_TEXTURE_2D, depthTexture);
        setLinearClampedFiltering();
        glTexImage2D (GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                      nullptr);
        glFramebufferTexture2D (GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
        hasDepthTexture = true;
        depthDone = glCheckFramebufferStatus (GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (! depthDone)
        {
            glFramebufferTexture2D (GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
            deleteTexture (depthTexture);
            hasDepthTexture = false;
        }
    }
    if (! depthDone)
    {
        glGenRenderbuffers (1, &depthRenderbuffer);
        glBindRenderbuffer (GL_RENDERBUFFER, depthRenderbuffer);
        glRenderbufferStorage (GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer (GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer);
        glBindRenderbuffer (GL_RENDERBUFFER, 0);
    }

    const bool complete = glCheckFramebufferStatus (GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
    glBindTexture (GL_TEXTURE_2D, 0);
    if (complete)
        return true;
    release();
    return false;
}

void PerformanceRenderEngine::RenderTarget::release()
{
    deleteTexture (colourTexture);
    deleteTexture (depthTexture);
    if (depthRenderbuffer != 0)
        glDeleteRenderbuffers (1, &depthRenderbuffer);
    if (framebuffer != 0)
        glDeleteFramebuffers (1, &framebuffer);
    *this = {};
}

//==============================================================================
PerformanceRenderEngine::PerformanceRenderEngine()
    : pendingBrightnessOffset (emptyOffset)
    , pendingBloomAmountOffset (emptyOffset)
    , clock (hiResMilliseconds)
    , fragmentSources {orlune::performance::shaders::classicSceneFragment, orlune::performance::shaders::brightFragment,
                       orlune::performance::shaders::blurFragment, orlune::performance::shaders::compositeFragment}
{
    sceneReadout = scene.readout();
}

PerformanceRenderEngine::~PerformanceRenderEngine()
{
    performanceModeActive = false;
}

void PerformanceRenderEngine::setStatus (const std::function<void (Status&)>& change)
{
    const std::lock_guard<std::mutex> lock (statusMutex);
    change (status);
}

void PerformanceRenderEngine::copyHelixSizesInto (Status& s) const
{
    const auto* mesh = genomeRenderer != nullptr ? &genomeRenderer->mesh : nullptr;
    s.helixRendererPresent = mesh != nullptr;
    s.helixMeshSamples = mesh != nullptr ? (int)mesh->samples.size() : 0;
    s.helixBackboneVertices = mesh != nullptr ? (int)mesh->backboneVertices.size() : 0;
    s.helixRungVertices = mesh != nullptr ? (int)mesh->rungVertices.size() : 0;
    s.helixNodeInstances = mesh != nullptr ? (int)mesh->nodes.size() : 0;
}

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

float PerformanceRenderEngine::depthOfFieldStrength (float space, float distance) noexcept
{
    const float d = std::max (0.05f, space * 0.1f + distance);
    return std::clamp ((2.9f - d) * 0.08f + 0.28f, 0.16f, 0.54f);
}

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
    auto program = std::make_unique<juce::OpenGLShaderProgram> (*context);
    lastError.clear();
    if (! program->addVertexShader (vertexSource))
        lastError = juce::String (name) + " vertex: " + program->getLastError();
    else if (! program->addFragmentShader (fragmentSource))
        lastError = juce::String (name) + " fragment: " + program->getLastError();
    else if (! program->link())
        lastError = juce::String (name) + " link: " + program->getLastError();
    else
        return program;
    program->release();
    return {};
}

void PerformanceRenderEngine::newOpenGLContextCreated (juce::OpenGLContext& newContext)
{
    namespace src = orlune::performance::shaders;
    context = &newContext;
    const auto version = driverString (GL_VERSION);
    const auto glsl = driverString (GL_SHADING_LANGUAGE_VERSION);
    const auto renderer = driverString (GL_RENDERER);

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
        if (*slot == nullptr)
            break;
    }
    programsReady = sceneProgram && brightProgram && blurProgram && compositeProgram;
    const int built = (sceneProgram ? 1 : 0) | (brightProgram ? 2 : 0) | (blurProgram ? 4 : 0) | (compositeProgram ? 8 : 0);
    ensureEnergyTexture();
    createGenomeRenderer();
    contextReady = true;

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

void PerformanceRenderEngine::openGLContextClosing()
{
    contextReady = false;
    for (auto* program : {&sceneProgram, &brightProgram, &blurProgram, &compositeProgram})
    {
        if (*program != nullptr)
            (*program)->release();
        program->reset();
    }
    if (genomeRenderer != nullptr)
        genomeRenderer->shutdown();
    genomeRenderer.reset();
    genomeReady = false;
    clearPublishedSemanticPickFrame();
    releaseTargets();
    deleteTexture (energyTexture);
    deleteTexture (atlasWavetableTexture);
    deleteTexture (atlasFrameMetricsTexture);
    energyTextureWidth = energyTextureHeight = 0;
    atlasTextureSamples = atlasTextureFrames = atlasTextureMetricsWidth = 0;
    atlasTextureIdentity = {};
    atlasTextureState = 0;
    if (fullscreenVertexArray != 0)
        glDeleteVertexArrays (1, &fullscreenVertexArray);
    fullscreenVertexArray = 0;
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

void PerformanceRenderEngine::releaseTargets()
{
    for (auto* target : {&sceneTarget, &bloomTargetA, &bloomTargetB, &wideTargetA, &wideTargetB, &backdropTargetA,
                         &backdropTargetB})
        target->release();
}

void PerformanceRenderEngine::ensureEnergyTexture()
{
    if (energyTexture != 0 && energyTextureWidth == scene.gridWidth && energyTextureHeight == scene.gridHeight)
        return;
    deleteTexture (energyTexture);
    glGenTextures (1, &energyTexture);
    glBindTexture (GL_TEXTURE_2D, energyTexture);
    setLinearClampedFiltering();
    glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_R32F, scene.gridWidth, scene.gridHeight, 0, GL_RED, GL_FLOAT,
                  scene.energyField.data());
    energyTextureWidth = scene.gridWidth;
    energyTextureHeight = scene.gridHeight;
}

bool PerformanceRenderEngine::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code <= 0 || code >= 128)
        return false;
    const auto flip = [] (std::atomic<bool>& flag) { flag = ! flag.load(); };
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
    initialisePending = true;
}

//==============================================================================
void PerformanceRenderEngine::takeExchangeSlots()
{
    const int tier = pendingQualityTier.exchange (-1);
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

    if (initialisePending.exchange (false))
    {
        PerformanceVisualTelemetryFrame frame;
        {
            const std::lock_guard<std::mutex> lock (initialFrameMutex);
            frame = initialFrame;
        }
        scene.resetFromFrame (frame);
        activityLevel = 0.0f;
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
    if (pending.scalarsOnly)
    {
        auto& current = currentAtlasFrame;
        if (current.valid && pending.valid && current.sameIdentity (pending) && current.frameCount == pending.frameCount
            && current.samplesPerFrame == pending.samplesPerFrame && current.truthMode == pending.truthMode)
        {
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
    bindTexture (3, atlasWavetableTexture);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_R32F, frame.samplesPerFrame, frame.frameCount, 0, GL_RED, GL_FLOAT,
                  frame.samples.data());
    bindTexture (4, atlasFrameMetricsTexture);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA32F, frame.frameCount, 1, 0, GL_RGBA, GL_FLOAT, frame.frameMetrics.data());
    atlasTextureSamples = frame.samplesPerFrame;
    atlasTextureFrames = frame.frameCount;
    atlasTextureMetricsWidth = frame.frameCount;
    atlasTextureIdentity.previewRevision = frame.previewRevision;
    atlasTextureIdentity.contentRevision = frame.contentRevision;
    atlasTextureIdentity.tableRevision = frame.tableRevision;
    atlasTextureIdentity.oscillator = frame.oscillator;
    atlasTextureState = glGetError() == GL_NO_ERROR ? 1 : 0;
    glActiveTexture (GL_TEXTURE0);
}

void PerformanceRenderEngine::rebuildTargetsIfNeeded (const TargetSizes& sizes)
{
    const auto differs = [] (const RenderTarget& target, int w, int h) { return target.width != w || target.height != h; };
    if (! differs (sceneTarget, sizes.sceneWidth, sizes.sceneHeight)
        && ! differs (bloomTargetA, sizes.bloomWidth, sizes.bloomHeight)
        && ! differs (wideTargetA, sizes.wideWidth, sizes.wideHeight)
        && ! differs (backdropTargetA, sizes.backdropWidth, sizes.backdropHeight))
        return;

    hdrActive = sceneTarget.create (sizes.sceneWidth, sizes.sceneHeight, true, true);
    const bool sceneMade = hdrActive || sceneTarget.create (sizes.sceneWidth, sizes.sceneHeight, false, true);

    const auto makePair = [this] (RenderTarget& a, RenderTarget& b, int w, int h)
    {
        const bool made = a.create (w, h, hdrActive, false) && b.create (w, h, hdrActive, false);
        if (! made)
        {
            a.release();
            b.release();
        }
        return made;
    };
    bloomTargetsReady = bloomTargetA.create (sizes.bloomWidth, sizes.bloomHeight, hdrActive, false)
                        && bloomTargetB.create (sizes.bloomWidth, sizes.bloomHeight, hdrActive, false);
    wideTargetsReady = makePair (wideTargetA, wideTargetB, sizes.wideWidth, sizes.wideHeight);
    backdropTargetsReady = makePair (backdropTargetA, backdropTargetB, sizes.backdropWidth, sizes.backdropHeight);
    sceneTargetsReady = sceneMade && bloomTargetsReady;
    scene.hdrEnabled = hdrActive;
}

void PerformanceRenderEngine::drawFullscreen()
{
    glBindVertexArray (fullscreenVertexArray);
    glDrawArrays (GL_TRIANGLES, 0, 3);
}

void PerformanceRenderEngine::clearToBlack (int width, int height)
{
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
    glViewport (0, 0, width, height);
    glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void PerformanceRenderEngine::setUniformsForScene()
{
    auto& p = *sceneProgram;
    p.use();
    const auto& a = scene.audio;
    const auto& l = scene.look;
    const auto& atlas = currentAtlasFrame;
    setUniform (p, "uResolution", (float)sceneTarget.width, (float)sceneTarget.height);
    setUniform (p, "uTime", (float)scene.time);
    setUniform (p, "uSeed", (float)scene.seed);
    setUniform (p, "uQuality", (float)scene.qualityTier);
    setUniform (p, "uAudioState0", a.amplitude, a.cutoff, a.resonance, a.fmActivity);
    setUniform (p, "uAudioState1", a.warp, a.mutate, a.unisonSpread, a.unisonVoices);
    setUniform (p, "uAudioState2", a.parallaxWidth, a.parallaxDepth, a.rerareraGate, a.modWheel);
    setUniform (p, "uAudioState3", a.transient, a.warpActivity, a.mutateActivity, a.rerareraEvent);
    setUniform (p, "uShimmer", l.shimmer);
    setUniform (p, "uGlintEnergy", l.glintEnergy);
    setUniform (p, "uPulseEnergy", l.pulseEnergy);
    setUniform (p, "uMorph", l.morph);
    setUniform (p, "uEnergy", l.energy);
    setUniform (p, "uTexture", l.texture);
    setUniform (p, "uSpace", l.space);
    setUniform (p, "uFlow", l.flow);
    setUniform (p, "uChaos", l.chaos);
    setSampler (p, "uEnergyField", 2);
    setSampler (p, "uAtlasWavetableTex", 3);
    setSampler (p, "uAtlasFrameMetricsTex", 4);
    setUniform (p, "uAtlasPreviewHybridEnabled", atlasHybridEnabled ? 1.0f : 0.0f);
    setUniform (p, "uAtlasAvailable", atlas.hasUploadableSamples() && atlasTextureState == 1 ? 1.0f : 0.0f);
    setUniform (p, "uAtlasTruthMode", (float)atlas.truthMode);
    setUniform (p, "uAtlasConfidence", atlas.confidence);
    setUniform (p, "uAtlasActiveFrame01", atlas.activeFrame01);
    setUniform (p, "uAtlasActiveFrameIndex", (float)atlas.activeFrameIndex);
    setUniform (p, "uAtlasActiveFrameTrust", (float)atlas.activeFrameTrust);
    setUniform (p, "uAtlasStructureClass", (float)atlas.structureClass);
    setUniform (p, "uAtlasContinuity", atlas.continuity);
    setUniform (p, "uAtlasRoughness", atlas.roughness);
    setUniform (p, "uAtlasFlatness", atlas.flatness);
    setUniform (p, "uAtlasVolatility", atlas.volatility);
    setUniform (p, "uAtlasShellWorthiness", atlas.shellWorthiness);
    setUniform (p, "uAtlasCanUseShell", atlas.canUseShell ? 1.0f : 0.0f);
    setUniform (p, "uAtlasCanUseDepthShowcase", atlas.canUseDepthShowcase ? 1.0f : 0.0f);
    setUniform (p, "uAtlasDimensions", (float)atlas.samplesPerFrame, (float)atlas.frameCount);
}

void PerformanceRenderEngine::beginPass (unsigned int framebuffer, int width, int height, juce::OpenGLShaderProgram& program)
{
    glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);
    glViewport (0, 0, width, height);
    glDisable (GL_DEPTH_TEST);
    glDisable (GL_BLEND);
    program.use();
}

void PerformanceRenderEngine::runBrightPass (RenderTarget& destination, float threshold, float softKnee)
{
    auto& p = *brightProgram;
    beginPass (destination.framebuffer, destination.width, destination.height, p);
    bindTexture (0, sceneTarget.colourTexture);
    setSampler (p, "uScene", 0);
    setUniform (p, "uThreshold", threshold);
    setUniform (p, "uSoftKnee", softKnee);
    drawFullscreen();
    ++passesThisFrame;
}

void PerformanceRenderEngine::runBlurPass (RenderTarget& source, RenderTarget& destination, float dx, float dy)
{
    auto& p = *blurProgram;
    beginPass (destination.framebuffer, destination.width, destination.height, p);
    bindTexture (0, source.colourTexture);
    setSampler (p, "uInput", 0);
    setUniform (p, "uTexel", 1.0f / (float)source.width, 1.0f / (float)source.height);
    setUniform (p, "uDirection", dx, dy);
    drawFullscreen();
    ++passesThisFrame;
}

void PerformanceRenderEngine::runCompositePass (int width, int height)
{
    auto& p = *compositeProgram;
    beginPass (0, width, height, p);
    const auto scene0 = sceneTarget.colourTexture;
    const auto orScene = [scene0] (GLuint texture) { return texture != 0 ? texture : scene0; };
    bindTexture (0, scene0);
    bindTexture (1, orScene (bloomTargetA.colourTexture));
    bindTexture (2, wideTargetA.colourTexture != 0 ? wideTargetA.colourTexture : orScene (bloomTargetA.colourTexture));
    bindTexture (3, sceneTarget.hasDepthTexture ? sceneTarget.depthTexture : scene0);
    bindTexture (4, orScene (backdropTargetB.colourTexture));
    setSampler (p, "uScene", 0);
    setSampler (p, "uBloom", 1);
    setSampler (p, "uBloomWide", 2);
    setSampler (p, "uSceneDepth", 3);
    setSampler (p, "uMacroBackdropBlur", 4);

    const bool semanticGrade = semanticGradeActive();
    const auto grade = compositeGrade (semanticGrade);
    const float distance = camera.distance.load();
    const float space = scene.look.space;
    const float bloomOn = scene.bloomEnabled && bloomTargetsReady ? 1.0f : 0.0f;
    const float depthOfField = depthOfFieldEnabled && sceneTarget.hasDepthTexture ? depthOfFieldStrength (space, distance)
                                                                                  : 0.0f;
    setUniform (p, "uExposure", scene.exposure);
    setUniform (p, "uBloomStrength", scene.bloomStrength);
    setUniform (p, "uBloomWideStrength", wideTargetsReady ? grade.wideStrength : 0.0f);
    setUniform (p, "uBloomEnabled", bloomOn);
    setUniform (p, "uDoFStrength", depthOfField);
    setUniform (p, "uDoFFocusDepth", 0.62f);
    setUniform (p, "uCameraDistance", std::max (0.05f, space * 0.1f + distance));
    setUniform (p, "uDepthFogAmount", grade.depthFog);
    setUniform (p, "uGroundStageEnabled", groundStageEnabled ? 1.0f : 0.0f);
    setUniform (p, "uGroundStageOpacity", 0.13f);
    setUniform (p, "uSemanticColorGradeEnabled", semanticGrade ? 1.0f : 0.0f);
    setUniform (p, "uMacroBackdropGlassEnabled", backdropTargetsReady && renderStyle == 1 ? 1.0f : 0.0f);
    setUniform (p, "uTime", (float)scene.time);
    setUniform (p, "uTexel", 1.0f / (float)std::max (1, sceneTarget.width), 1.0f / (float)std::max (1, sceneTarget.height));
    drawFullscreen();
    ++passesThisFrame;
    glActiveTexture (GL_TEXTURE0);

    setStatus ([bloomOn, depthOfField, semanticGrade] (Status& s) {
        s.bloomEnabledUniform = bloomOn;
        s.depthOfFieldUniform = depthOfField;
        s.semanticGrade = semanticGrade;
    });
}

//==============================================================================
void PerformanceRenderEngine::renderOpenGL (juce::OpenGLContext& renderContext, int width, int height)
{
    context = &renderContext;
    logicalWidth = std::max (1, width);
    logicalHeight = std::max (1, height);
    renderingScale = (float)renderContext.getRenderingScale();

    takeExchangeSlots();

    const double frameStart = clock();
    const double elapsed = frameStart - lastFrameStartMs;
    lastFrameStartMs = frameStart;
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

        if (renderStyle == 1 && genomeRenderer != nullptr && context != nullptr)
            updateGenomeReadiness();
        if (renderStyle == 1 && genomeReady)
        {
            renderR52GenomeScene();
            glBindFramebuffer (GL_FRAMEBUFFER, sceneTarget.framebuffer);
        }
        else
        {
            clearPublishedSemanticPickFrame();
            setUniformsForScene();
            bindTexture (2, energyTexture);
            bindTexture (3, atlasWavetableTexture);
            bindTexture (4, atlasFrameMetricsTexture);
            drawFullscreen();
        }
        glDisable (GL_DEPTH_TEST);
        glDisable (GL_CULL_FACE);
        glDisable (GL_BLEND);
        glDepthMask (GL_TRUE);

        if (backdropTargetsReady && renderStyle == 1)
        {
            runBlurPass (sceneTarget, backdropTargetA, 1.0f, 0.0f);
            runBlurPass (backdropTargetA, backdropTargetB, 0.0f, 1.0f);
            runBlurPass (backdropTargetB, backdropTargetA, 1.0f, 0.0f);
            runBlurPass (backdropTargetA, backdropTargetB, 0.0f, 1.0f);
        }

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
    glFlush();

    const double now = clock();
    smoothedFrameMs = 0.92 * smoothedFrameMs + 0.08 * (now - frameStart);
    smoothedUpdateMs = 0.92 * smoothedUpdateMs + 0.08 * (t1 - t0);
    smoothedRenderMs = 0.92 * smoothedRenderMs + 0.08 * (now - t2);

    const auto readout = scene.readout();
    const std::lock_guard<std::mutex> lock (statusMutex);
    sceneReadout = readout;
    auto& s = status;
    s.smoothedFrameMs = smoothedFrameMs;
    s.smoothedUpdateMs = smoothedUpdateMs;
    s.smoothedRenderMs = smoothedRenderMs;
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

//==============================================================================
PerformanceRenderEngine::CompositeGrade PerformanceRenderEngine::compositeGrade (bool semantic) noexcept
{
    return semantic ? CompositeGrade{1.03f, 1.08f, 0.42f, 0.405f} : CompositeGrade{1.08f, 1.12f, 0.36f, 0.48f};
}

bool PerformanceRenderEngine::semanticGradeActive() const noexcept
{
    return semanticSurfaceActive && regionEnabled && regionRunCount > 0;
}

int PerformanceRenderEngine::genomeDetailLevelFor (float d, int level) noexcept
{
    if (d < (level == 4 ? 1.345f : 1.18f))
        return 4;
    if (d < (level >= 3 ? 1.64f : 1.42f))
        return 3;
    if (d < (level >= 2 ? 2.02f : 1.80f))
        return 2;
    if (d < (level >= 1 ? 2.67f : 2.45f))
        return 1;
    return 0;
}

bool PerformanceRenderEngine::confirmGenomeDetailLevel (int wanted, int& level, int& pendingLevel,
                                                        int& pendingFrames) noexcept
{
    if (wanted == level)
    {
        pendingLevel = -1;
        pendingFrames = 0;
        return false;
    }
    if (wanted == pendingLevel && pendingFrames >= 1)
    {
        pendingLevel = -1;
        pendingFrames = 0;
        level = wanted;
        return true;
    }
    pendingLevel = wanted;
    pendingFrames = 1;
    return false;
}

//==============================================================================
void PerformanceRenderEngine::setSemanticGenomeSnapshot (const orlune::performance::StaticPatchGenomeSnapshot& snapshot,
                                                         bool enabled)
{
    const std::lock_guard<std::mutex> lock (semanticMutex);
    pendingWindowEntries = snapshot.windowEntries;
    pendingSnapshotIdentity = snapshot.revision;
    pendingSnapshotRevision = snapshot.topologyRevision;
    pendingSemanticEnabled = enabled && ! pendingWindowEntries.empty();
    snapshotPending = true;
}

void PerformanceRenderEngine::clearSemanticGenomeSnapshot()
{
    {
        const std::lock_guard<std::mutex> lock (semanticMutex);
        pendingWindowEntries.clear();
        pendingSnapshotIdentity = pendingSnapshotRevision = 0;
        pendingSemanticEnabled = false;
        snapshotPending = true;
        pendingRegionRuns.fill (RegionRun{});
        pendingRegionRunCount = 0;
        pendingRegionEnabled = false;
        regionPending = true;
    }
    focusS01 = -1.0f;
    selectedS01 = -1.0f;
    semanticFocusSlot = -1;
    semanticSelectedSlot = -1;
    clearPublishedSemanticPickFrame();
}

void PerformanceRenderEngine::publishRegionRuns (const RegionRun* runs, int count)
{
    const int n = runs != nullptr ? std::clamp (count, 0, maxRegionRuns) : 0;
    const std::lock_guard<std::mutex> lock (semanticMutex);
    for (int i = 0; i < maxRegionRuns; ++i)
        pendingRegionRuns[(size_t)i] = i < n ? runs[i] : RegionRun{};
    pendingRegionRunCount = n;
    pendingRegionEnabled = n > 0;
    regionPending = true;
}

void PerformanceRenderEngine::clearPublishedSemanticPickFrame()
{
    auto previous = std::atomic_exchange (&publishedPickFrame, std::shared_ptr<orlune::performance::GenomePickFrame>());
    previous.reset();
}

bool PerformanceRenderEngine::copySemanticPickFrame (orlune::performance::GenomePickFrame& out) const
{
    const auto frame = std::atomic_load (&publishedPickFrame);
    if (frame == nullptr || frame->version != orlune::performance::GenomePickFrame::currentVersion
        || frame->viewportWidth <= 0 || frame->viewportHeight <= 0 || frame->entries.empty())
        return false;
    out.version = frame->version;
    out.snapshotIdentity = frame->snapshotIdentity;
    out.sequence = frame->sequence;
    out.viewportWidth = frame->viewportWidth;
    out.viewportHeight = frame->viewportHeight;
    out.modelView = frame->modelView;
    out.projection = frame->projection;
    out.modelViewProjection = frame->modelViewProjection;
    out.entries.assign (frame->entries.begin(), frame->entries.end());
    return true;
}

void PerformanceRenderEngine::publishSemanticPickFrameForTesting (std::shared_ptr<orlune::performance::GenomePickFrame> frame)
{
    std::atomic_store (&publishedPickFrame, std::move (frame));
}

//==============================================================================
void PerformanceRenderEngine::createGenomeRenderer()
{
    namespace src = orlune::performance::r52_detail::shaders;
    if (genomeRenderer != nullptr)
        genomeRenderer->shutdown();
    genomeRenderer = std::make_unique<orlune::performance::R52GenomeCorrectRendererGL>();
    genomeReady = false;
    genomeStatus.clear();
    lastGenomeTime = -1.0f;

    auto& renderer = *genomeRenderer;
    renderer.context = context;
    juce::String text;
    const struct
    {
        std::unique_ptr<juce::OpenGLShaderProgram>* slot;
        const char* vertex;
        const char* fragment;
        const char* label;
    } programs[] = {
        {&renderer.backboneProgram, src::backboneVertex, src::backboneFragment, "R5.2 genome backbone"},
        {&renderer.rungProgram, src::rungVertex, src::rungFragment, "R5.2 genome rung"},
        {&renderer.nodeProgram, src::nodeVertex, src::nodeFragment, "R5.2 genome node"},
        {&renderer.backgroundProgram, orlune::performance::shaders::fullscreenTriangleVertex, src::backgroundFragment,
         "R5.2 genome background"},
    };
    for (const auto& program : programs)
    {
        *program.slot = orlune::performance::r52_detail::compileProgram (*context, program.vertex, program.fragment,
                                                                         program.label, text);
        if (*program.slot == nullptr)
            break;
    }
    if (renderer.hasAllPrograms())
        rebuildGenomeForScene (text);
    setGenomeStatus (text);
}

void PerformanceRenderEngine::rebuildGenomeForScene (juce::String& text)
{
    genomeReady = genomeRenderer->setQualityAndRebuild (scene.qualityTier, (int)scene.seed, text);
    if (genomeReady)
        text = "R5.2 genome topology/pass, mesh uploaded";
}

void PerformanceRenderEngine::setGenomeStatus (const juce::String& text)
{
    genomeStatus = text;
    if (! genomeReady && lastError.isEmpty())
        lastError = genomeStatus;
}

void PerformanceRenderEngine::updateGenomeReadiness()
{
    auto& renderer = *genomeRenderer;
    juce::String text = genomeStatus;
    if (! renderer.hasAllPrograms())
    {
        text = "R5.2 genome shader programs unavailable";
        renderer.clearSemanticPickFrame();
        genomeReady = false;
    }
    else if (renderer.quality == scene.qualityTier && renderer.seed == (int)scene.seed && renderer.validation.pass)
    {
        genomeReady = true;
    }
    else
    {
        rebuildGenomeForScene (text);
    }
    setGenomeStatus (text);
}

void PerformanceRenderEngine::fillGenomeUniforms (float dt)
{
    auto& u = genomeUniforms;
    const auto& look = scene.look;
    const float noteLevel = std::max (0.32f * scene.audio.amplitude, scene.attackEnvelope);

    const auto approach = [dt] (float& level, float target, float riseRate, float fallRate) {
        const float rate = level < target ? riseRate : fallRate;
        level += (1.0f - std::exp (-dt * rate)) * (target - level);
    };
    approach (activityLevel,
              std::clamp (0.12f * look.texture + 0.24f * look.flow + 0.78f * noteLevel + 0.3f * look.energy
                              + 0.1f * look.shimmer,
                          0.0f, 1.0f),
              7.5f, 1.05f);
    approach (atmosphereLevel, std::clamp (0.115f * look.space + 0.035f * scene.energyEnvelope, 0.0f, 0.34f), 1.2f, 0.46f);
    if (autoOrbitActive)
        orbitPhase += 0.085f * dt;

    u.time = (float)scene.time;
    u.morph = look.morph;
    u.energy = look.energy;
    u.texture = look.texture;
    u.space = look.space;
    u.atmosphere = std::clamp (atmosphereLevel, 0.0f, 1.0f);
    u.pulse = look.flow;
    u.chaos = look.chaos;
    u.shimmer = look.shimmer;
    u.glintEnergy = look.glintEnergy;
    u.noteAttack = noteRungsEnabled ? noteLevel : 0.0f;
    u.activityEnvelope = std::clamp (activityLevel, 0.0f, 1.0f);
    u.exposure = scene.exposure;
    u.debugMode = 0;

    const bool regions = semanticGradeActive();
    u.regionMassColorEnabled = regions ? 1 : 0;
    u.regionRunCount = regions ? std::min (regionRunCount, maxRegionRuns) : 0;
    for (int i = 0; i < maxRegionRuns; ++i)
    {
        const auto& run = regionRuns[(size_t)i];
        if (i < u.regionRunCount)
        {
            u.regionRunData[(size_t)i] = {std::clamp (run.from, 0.0f, 1.0f), std::clamp (run.to, 0.0f, 1.0f), run.enabled,
                                          run.spare};
            u.regionRunColor[(size_t)i] = {std::clamp (run.red, 0.0f, 1.0f), std::clamp (run.green, 0.0f, 1.0f),
                                           std::clamp (run.blue, 0.0f, 1.0f), std::clamp (run.intensity, 0.0f, 2.0f)};
        }
        else
        {
            u.regionRunData[(size_t)i] = {};
            u.regionRunColor[(size_t)i] = {};
        }
    }
    u.focusS01 = regions ? focusS01.load() : -1.0f;
    u.selectedS01 = regions ? selectedS01.load() : -1.0f;
    u.semanticFocusSlot = regions ? semanticFocusSlot.load() : -1;
    u.semanticSelectedSlot = regions ? semanticSelectedSlot.load() : -1;

    u.yawDegrees = camera.yawDegrees;
    u.pitchDegrees = camera.pitchDegrees;
    u.rollDegrees = camera.rollDegrees;
    u.distance = camera.distance;
    u.viewOffsetX = camera.viewOffsetX;
    u.viewOffsetY = camera.viewOffsetY;
    u.pivotX = camera.pivotX;
    u.pivotY = camera.pivotY;
    u.pivotZ = camera.pivotZ;
    u.pivotWeight = camera.pivotWeight;
    u.cameraStage = camera.stage;
    u.swayDisabled = camera.manual ? 1 : 0;
    u.autoOrbitActive = autoOrbitActive ? 1 : 0;
    u.orbitYawRadians = orbitPhase;
    u.sharpSpecular = sharpSpecularEnabled ? 1 : 0;
}

void PerformanceRenderEngine::drawGenomeBackground()
{
    auto& renderer = *genomeRenderer;
    auto& p = *renderer.backgroundProgram;
    const auto& u = genomeUniforms;
    const auto cues = orlune::performance::R52DistanceCues::from (u.distance, u.space, u.texture);
    glBindVertexArray (renderer.backgroundVertexArray);
    p.use();
    setUniform (p, "uResolution", (float)sceneTarget.width, (float)sceneTarget.height);
    setUniform (p, "uTime", u.time);
    setUniform (p, "uSpace", u.space);
    setUniform (p, "uBackgroundAtmosphere", u.atmosphere);
    setUniform (p, "uActivityEnvelope", u.activityEnvelope);
    setUniform (p, "uEnergy", u.energy);
    setUniform (p, "uGenomeLod", cues.genomeLod);
    setUniform (p, "uDetailAmount", cues.detailAmount);
    orlune::performance::gl::setUniformInt (p, "uDebugMode", 0);
    glDisable (GL_DEPTH_TEST);
    glDepthMask (GL_FALSE);
    glDrawArrays (GL_TRIANGLES, 0, 3);
    glDepthMask (GL_TRUE);
    glEnable (GL_DEPTH_TEST);
}

void PerformanceRenderEngine::renderR52GenomeScene()
{
    if (genomeRenderer == nullptr || ! genomeReady)
    {
        clearPublishedSemanticPickFrame();
        return;
    }
    auto& renderer = *genomeRenderer;

    {
        const std::lock_guard<std::mutex> lock (semanticMutex);
        if (snapshotPending)
        {
            activeWindowEntries = pendingWindowEntries;
            activeSnapshotIdentity = pendingSnapshotIdentity;
            activeSnapshotRevision = pendingSnapshotRevision;
            activeSemanticEnabled = pendingSemanticEnabled;
            pendingWindowEntries.clear();
            pendingSnapshotIdentity = pendingSnapshotRevision = 0;
            pendingSemanticEnabled = false;
            snapshotPending = false;
        }
    }
    {
        const std::lock_guard<std::mutex> lock (semanticMutex);
        if (regionPending)
        {
            regionRuns = pendingRegionRuns;
            regionRunCount = pendingRegionRunCount;
            regionEnabled = pendingRegionEnabled;
            pendingRegionRuns.fill (RegionRun{});
            pendingRegionRunCount = 0;
            pendingRegionEnabled = false;
            regionPending = false;
        }
    }

    const float t = (float)scene.time;
    const float dt = lastGenomeTime >= 0.0f ? std::clamp (t - lastGenomeTime, 0.0f, 0.1f) : 0.016f;
    lastGenomeTime = t;
    fillGenomeUniforms (dt);

    windowCopy = activeWindowEntries;
    const bool semantic = semanticSurfaceActive && activeSemanticEnabled;
    const int count = semantic ? std::min ((int)windowCopy.size(), maxWindowEntries) : 0;
    const bool dirty = count != renderer.semanticCount || activeSnapshotRevision != renderer.snapshotRevision;
    renderer.semanticActive = semantic && count > 0;
    renderer.snapshotIdentity = activeSnapshotIdentity;
    renderer.snapshotRevision = activeSnapshotRevision;
    windowCopy.resize ((size_t)count);
    std::swap (renderer.windowEntries, windowCopy);
    renderer.semanticCount = count;
    if (dirty)
        renderer.rebuildPending = true;
    if (! renderer.semanticActive)
        renderer.clearSemanticPickFrame();
    renderer.viewportWidth = std::max (1, sceneTarget.width);
    renderer.viewportHeight = std::max (1, sceneTarget.height);

    if (renderer.hasAllPrograms() && renderer.validation.pass)
    {
        juce::String error;
        if (renderer.rebuildPending && renderer.quality >= 0
            && renderer.buildGeometry (renderer.quality, renderer.seed, renderer.detailScale, error))
        {
            renderer.uploadGeometry();
            renderer.rebuildPending = false;
        }

        int level = std::max (0, renderer.detailLevel);
        const int wanted = genomeDetailLevelFor (genomeUniforms.distance, level);
        if (confirmGenomeDetailLevel (wanted, level, renderer.pendingDetailLevel, renderer.pendingDetailFrames))
        {
            const float candidate = orlune::performance::R52GenomeCorrectRendererGL::detailScaleForLevel (level);
            if (renderer.buildGeometry (renderer.quality, renderer.seed, candidate, error))
            {
                renderer.detailScale = candidate;
                renderer.uploadGeometry();
                renderer.rebuildPending = false;
            }
        }
        renderer.detailLevel = level;
        if (error.isNotEmpty())
            genomeStatus = error;

        if (renderer.semanticActive && ! renderer.windowEntries.empty() && renderer.semanticCount > 0
            && renderer.validation.pass)
        {
            auto frame = renderer.makePickFrame (genomeUniforms);
            if (frame != nullptr)
                std::atomic_store (&renderer.publishedPickFrame, std::move (frame));
            else
                renderer.clearSemanticPickFrame();
        }
        else
        {
            renderer.clearSemanticPickFrame();
        }

        glViewport (0, 0, sceneTarget.width, sceneTarget.height);
        glEnable (GL_DEPTH_TEST);
        glDepthFunc (GL_LEQUAL);
        glDepthMask (GL_TRUE);
        glDisable (GL_BLEND);
        glClearColor (0.002f, 0.004f, 0.007f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        drawGenomeBackground();

        const auto& u = genomeUniforms;
        glDisable (GL_BLEND);
        glEnable (GL_CULL_FACE);
        glCullFace (GL_BACK);
        renderer.drawRungPass (u, 0);
        renderer.drawBackbonePass (u, false, 0);

        glDisable (GL_CULL_FACE);
        glEnable (GL_BLEND);
        glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask (GL_FALSE);
        renderer.drawRungPass (u, 1);
        renderer.drawBackbonePass (u, false, 1);

        glBlendFunc (GL_ONE, GL_ONE);
        renderer.drawRungPass (u, 2);
        renderer.drawBackbonePass (u, false, 2);

        glEnable (GL_PROGRAM_POINT_SIZE);
        renderer.nodeProgram->use();
        renderer.applyCommonUniforms (*renderer.nodeProgram, u);
        glBindVertexArray (renderer.nodeVertexArray);
        glDrawArrays (GL_POINTS, 0, (GLsizei)renderer.mesh.nodes.size());

        glDepthMask (GL_TRUE);
        glDisable (GL_BLEND);
        glDisable (GL_PROGRAM_POINT_SIZE);
        glBindVertexArray (0);
    }
    else
    {
        renderer.clearSemanticPickFrame();
    }

    std::atomic_store (&publishedPickFrame, std::atomic_load (&renderer.publishedPickFrame));
}
