// The render engine's targets and its post passes: bright, blur and the composite.

#include "ui/performance/PerformanceRenderEngine.h"

#include "ui/performance/PerformanceGlTextures.h"
#include "ui/performance/PerformanceGlUniforms.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>

using namespace juce::gl;

namespace
{
using orlune::performance::gl::bindTexture;
using orlune::performance::gl::deleteTexture;
using orlune::performance::gl::setLinearClampedFiltering;
using orlune::performance::gl::setUniform;

// Takes a texture unit, not a texture name; it must equal the unit the texture is bound to.
void setSampler (juce::OpenGLShaderProgram& program, const char* name, int unit)
{
    orlune::performance::gl::setUniformInt (program, name, unit);
}
} // namespace

//==============================================================================
bool PerformanceRenderEngine::RenderTarget::create (int w, int h, bool wantHdr, bool withDepthTexture)
{
    // Releasing first lets create be called on a live target without leaking its GL objects. Sizes
    // below 1 are raised to 1. On failure the target is released again, so the caller gets either
    // a complete framebuffer or an empty target.
    release();
    width = std::max (1, w);
    height = std::max (1, h);
    hdr = wantHdr;

    glGenTextures (1, &colourTexture);
    glBindTexture (GL_TEXTURE_2D, colourTexture);
    // Just level 0 is allocated, and GL's default minifying filter expects mipmaps, so the texture
    // couldn't be sampled properly without setting the filter.
    setLinearClampedFiltering();
    glTexImage2D (GL_TEXTURE_2D, 0, hdr ? (GLint)GL_RGBA16F : (GLint)GL_RGBA8, width, height, 0, GL_RGBA,
                  hdr ? (GLenum)GL_FLOAT : (GLenum)GL_UNSIGNED_BYTE, nullptr);

    glGenFramebuffers (1, &framebuffer);
    glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);

    // Depth is tried as a texture first, if asked for, since the composite pass can sample it. If
    // that framebuffer is incomplete, the texture is detached and deleted, and a renderbuffer
    // takes over: depth testing still works, but hasDepthTexture is false and depth of field stays
    // off.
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

    // Checked again because the attachments may have changed since the depth texture was tested,
    // and colour formats such as RGBA16F can also be refused. Bindings are reset before either
    // return.
    const bool complete = glCheckFramebufferStatus (GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
    glBindTexture (GL_TEXTURE_2D, 0);
    if (complete)
        return true;
    release();
    return false;
}

// Needs the GL context to be current. The reset at the end comes after the deletions because it
// wipes the names they use; it also clears size and format, so the next size comparison doesn't
// rely on old values.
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


// One changed size rebuilds all the targets, since the others take their format from what the
// scene target achieves. Comparing the A half of each pair is enough, as B is created with the
// same size.
void PerformanceRenderEngine::rebuildTargetsIfNeeded (const TargetSizes& sizes)
{
    const auto differs = [] (const RenderTarget& target, int w, int h) { return target.width != w || target.height != h; };
    if (! differs (sceneTarget, sizes.sceneWidth, sizes.sceneHeight)
        && ! differs (bloomTargetA, sizes.bloomWidth, sizes.bloomHeight)
        && ! differs (wideTargetA, sizes.wideWidth, sizes.wideHeight)
        && ! differs (backdropTargetA, sizes.backdropWidth, sizes.backdropHeight))
        return;

    // Floating-point colour is tried first. If it fails, hdrActive is false, the scene target is
    // made again with 8-bit colour, and the bloom, wide and backdrop targets below follow with 8
    // bits too.
    hdrActive = sceneTarget.create (sizes.sceneWidth, sizes.sceneHeight, true, true);
    const bool sceneMade = hdrActive || sceneTarget.create (sizes.sceneWidth, sizes.sceneHeight, false, true);

    const auto makePair = [this] (RenderTarget& a, RenderTarget& b, int w, int h)
    {
        // The pair is kept whole or dropped whole: if B fails, A is released as well, so the
        // composite pass sees no texture and uses its fallback.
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
    // Scene and bloom targets are required. Wide and backdrop pairs are optional: when they fail,
    // runCompositePass sets their uniforms to 0 and the rest still draws.
    sceneTargetsReady = sceneMade && bloomTargetsReady;
    scene.hdrEnabled = hdrActive;
}

void PerformanceRenderEngine::drawFullscreen()
{
    // The core profile refuses to draw without a bound vertex array. Three vertices make one
    // triangle, and the caller must already have set the program, its uniforms and the target.
    glBindVertexArray (fullscreenVertexArray);
    glDrawArrays (GL_TRIANGLES, 0, 3);
}

void PerformanceRenderEngine::clearToBlack (int width, int height)
{
    // Leaves framebuffer 0 bound, so code that draws offscreen afterwards must bind its own
    // target.
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
    glViewport (0, 0, width, height);
    glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Makes the scene program current and fills its uniforms, but binds no textures: the caller must
// have the energy field on unit 2 and the two atlas textures on units 3 and 4. Flags and integers
// are sent as floats.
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
    // The atlas counts as available when the current frame has samples to upload and the texture
    // state is 1, so the shader isn't told to read a texture before that state is reached.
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

// Shared start of the bright, blur and composite passes. Depth test and blending are off so that
// the triangle overwrites the whole target, and they stay off afterwards. The program is made
// current here because uniform calls act on the current program, so callers set uniforms after
// this.
void PerformanceRenderEngine::beginPass (unsigned int framebuffer, int width, int height, juce::OpenGLShaderProgram& program)
{
    glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);
    glViewport (0, 0, width, height);
    glDisable (GL_DEPTH_TEST);
    glDisable (GL_BLEND);
    program.use();
}

// Reads the scene colour, so destination must not be sceneTarget: sampling a texture while drawing
// into it is undefined in GL.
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

// Blurs along the direction given by dx and dy. Source and destination must be different targets,
// which is what the A and B pairs allow.
void PerformanceRenderEngine::runBlurPass (RenderTarget& source, RenderTarget& destination, float dx, float dy)
{
    auto& p = *blurProgram;
    beginPass (destination.framebuffer, destination.width, destination.height, p);
    bindTexture (0, source.colourTexture);
    setSampler (p, "uInput", 0);
    // The step is measured in source texels, even if the destination has another size: a source of
    // 480 by 270 gives about 0.0021 and 0.0037.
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
    // Keeps a real texture on the sampler when a target is missing. The wide slot falls back to
    // bloom and then to the scene; the strengths below are what actually turn a missing effect
    // off.
    const auto orScene = [scene0] (GLuint texture) { return texture != 0 ? texture : scene0; };
    bindTexture (0, scene0);
    bindTexture (1, orScene (bloomTargetA.colourTexture));
    bindTexture (2, wideTargetA.colourTexture != 0 ? wideTargetA.colourTexture : orScene (bloomTargetA.colourTexture));
    bindTexture (3, sceneTarget.hasDepthTexture ? sceneTarget.depthTexture : scene0);
    // The backdrop is read from B, while bloom and wide are read from A, so the last blur step of
    // each chain has to end in that target.
    bindTexture (4, orScene (backdropTargetB.colourTexture));
    setSampler (p, "uScene", 0);
    setSampler (p, "uBloom", 1);
    setSampler (p, "uBloomWide", 2);
    setSampler (p, "uSceneDepth", 3);
    setSampler (p, "uMacroBackdropBlur", 4);

    const bool semanticGrade = semanticGradeActive();
    const auto grade = compositeGrade (semanticGrade);
    // Loaded once, so depth of field and uCameraDistance work from the same distance even if the
    // camera moves meanwhile.
    const float distance = camera.distance.load();
    const float space = scene.look.space;
    const float bloomOn = scene.bloomEnabled && bloomTargetsReady ? 1.0f : 0.0f;
    // Requires a real depth texture, because otherwise unit 3 holds scene colour, which would be
    // misread as depth.
    const float depthOfField = depthOfFieldEnabled && sceneTarget.hasDepthTexture ? depthOfFieldStrength (space, distance)
                                                                                  : 0.0f;
    setUniform (p, "uExposure", scene.exposure);
    setUniform (p, "uBloomStrength", scene.bloomStrength);
    setUniform (p, "uBloomWideStrength", wideTargetsReady ? grade.wideStrength : 0.0f);
    setUniform (p, "uBloomEnabled", bloomOn);
    setUniform (p, "uDoFStrength", depthOfField);
    setUniform (p, "uDoFFocusDepth", 0.62f);
    // With space 0.5 and distance 1.8 this gives 1.85. The floor of 0.05 keeps the value above
    // zero.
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

    // Records the values as they were sent to the shader, after the fallbacks, so the status shows
    // what was in effect and not just what was requested.
    setStatus ([bloomOn, depthOfField, semanticGrade] (Status& s) {
        s.bloomEnabledUniform = bloomOn;
        s.depthOfFieldUniform = depthOfField;
        s.semanticGrade = semanticGrade;
    });
}
