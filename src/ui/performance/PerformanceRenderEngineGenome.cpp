// The render engine's genome scene: detail levels, the semantic snapshot and pick frame, and its drawing.

#include "ui/performance/PerformanceRenderEngine.h"

#include "ui/performance/PerformanceGlUniforms.h"
#include "ui/performance/PerformanceShaderSources.h"
#include "ui/performance/R52GenomeShaderSources.h"

#include <juce_opengl/juce_opengl.h>

#include <cmath>

using namespace juce::gl;

namespace
{
using orlune::performance::gl::setUniform;
} // namespace

//==============================================================================
PerformanceRenderEngine::CompositeGrade PerformanceRenderEngine::compositeGrade (bool semantic) noexcept
{
    return semantic ? CompositeGrade{1.03f, 1.08f, 0.42f, 0.405f} : CompositeGrade{1.08f, 1.12f, 0.36f, 0.48f};
}

// Needs an active surface, enabled regions and at least one run. Both fillGenomeUniforms and
// runCompositePass ask here, so region colouring in the genome and the semantic grade in the
// composite follow the same rule. regionEnabled and regionRunCount are the copies
// renderR52GenomeScene takes over, so a newly published run counts after that hand-over.
bool PerformanceRenderEngine::semanticGradeActive() const noexcept
{
    return semanticSurfaceActive && regionEnabled && regionRunCount > 0;
}

// Smaller distances give higher levels, and each threshold moves outwards once the current level
// has reached it, so a camera resting near a border doesn't flip between two levels. At d = 1.5, a
// current level of 3 is tested against 1.64 and stays 3, while a current level of 2 is tested
// against 1.42, fails, then passes 2.02 and stays 2.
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

// A new level takes effect when two calls in a row ask for it. From level 2, a first request for 3
// stores pendingLevel 3 with one frame and returns false; a second sets level to 3 and returns
// true. A request for some other level in between replaces the candidate and starts the count
// again. The caller must rebuild geometry on true.
bool PerformanceRenderEngine::confirmGenomeDetailLevel (int wanted, int& level, int& pendingLevel,
                                                        int& pendingFrames) noexcept
{
    // Asking for the current level drops the candidate, so requests of 3, 2, 3 from level 2 don't
    // add up to a change.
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
    // The snapshot goes into pending fields under the mutex and is taken over as a whole by
    // renderR52GenomeScene, so drawing doesn't meet half of an update. Publishing twice before a
    // frame keeps the later one.
    const std::lock_guard<std::mutex> lock (semanticMutex);
    pendingWindowEntries = snapshot.windowEntries;
    pendingSnapshotIdentity = snapshot.revision;
    // The topology revision is what the render step compares to decide on new geometry. The
    // identity in the line above travels on with the snapshot but doesn't cause a rebuild by
    // itself.
    pendingSnapshotRevision = snapshot.topologyRevision;
    // A snapshot without window entries turns the semantic display off, even when enabled is true.
    pendingSemanticEnabled = enabled && ! pendingWindowEntries.empty();
    snapshotPending = true;
}

// Empty values are published with both pending flags set, so the next genome render takes over the
// cleared state just as it would a new snapshot. The lock is released before the focus values and
// the pick frame are reset, as those are atomics and don't need it.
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
    // Withdrawing the frame here stops picking against the old genome at once rather than after
    // the next render.
    clearPublishedSemanticPickFrame();
}

void PerformanceRenderEngine::publishRegionRuns (const RegionRun* runs, int count)
{
    // A null pointer or a count of zero or less becomes 0, which disables the regions below; a
    // count above maxRegionRuns is cut to that limit. With runs null and count 5, n is 0 and runs
    // isn't read.
    const int n = runs != nullptr ? std::clamp (count, 0, maxRegionRuns) : 0;
    const std::lock_guard<std::mutex> lock (semanticMutex);
    // The loop goes over the full array, not just n slots, so runs from a longer earlier list
    // don't stay behind.
    for (int i = 0; i < maxRegionRuns; ++i)
        pendingRegionRuns[(size_t)i] = i < n ? runs[i] : RegionRun{};
    pendingRegionRunCount = n;
    pendingRegionEnabled = n > 0;
    regionPending = true;
}

void PerformanceRenderEngine::clearPublishedSemanticPickFrame()
{
    // The exchange unlinks the frame in one atomic step. A reader that has already loaded its own
    // shared pointer keeps the frame alive until it is done.
    auto previous = std::atomic_exchange (&publishedPickFrame, std::shared_ptr<orlune::performance::GenomePickFrame>());
    previous.reset();
}

// The atomic load takes a share in the frame, so a render that publishes a new one meanwhile can't
// free the one being copied. On false, out is left as it was, so callers must check the result
// before using it.
bool PerformanceRenderEngine::copySemanticPickFrame (orlune::performance::GenomePickFrame& out) const
{
    const auto frame = std::atomic_load (&publishedPickFrame);
    // A frame with another layout version, a viewport without area or no entries counts as no
    // frame.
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

// Stores the frame without checks; copySemanticPickFrame still applies its own. The next genome
// render replaces or clears it.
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
    // Readiness starts as false and is set by a passing rebuild, so a failed compile makes
    // renderR52GenomeScene skip drawing. The time of -1 marks that no frame has been drawn yet and
    // selects the default time step.
    genomeReady = false;
    genomeStatus.clear();
    lastGenomeTime = -1.0f;

    auto& renderer = *genomeRenderer;
    renderer.context = context;
    juce::String text;
    // Each row points at the renderer's own program slot, so the loop below stores the compiled
    // program straight into the renderer. A new program needs a row here and a place in the
    // renderer's hasAllPrograms test.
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
        // Stopping at the first failure keeps later compiles from touching the text that
        // setGenomeStatus reports.
        if (*program.slot == nullptr)
            break;
    }
    if (renderer.hasAllPrograms())
        rebuildGenomeForScene (text);
    setGenomeStatus (text);
}

// On success the text is replaced by a fixed message; on failure it keeps whatever the rebuild
// left in it, for the caller to pass to setGenomeStatus.
void PerformanceRenderEngine::rebuildGenomeForScene (juce::String& text)
{
    genomeReady = genomeRenderer->setQualityAndRebuild (scene.qualityTier, (int)scene.seed, text);
    if (genomeReady)
        text = "R5.2 genome topology/pass, mesh uploaded";
}

void PerformanceRenderEngine::setGenomeStatus (const juce::String& text)
{
    genomeStatus = text;
    // An error already recorded stays, so the earliest failure remains visible instead of being
    // covered by a later genome message.
    if (! genomeReady && lastError.isEmpty())
        lastError = genomeStatus;
}

// Brings readiness in line with the scene's quality and seed. Without all programs the genome is
// off; with a matching, validated mesh it is ready without further work; otherwise the mesh is
// rebuilt. createGenomeRenderer must have run first, since the renderer is dereferenced without a
// test.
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

// Meant for one call per frame: it moves the two smoothed levels and the orbit phase forward by
// dt, so a second call would advance them twice.
void PerformanceRenderEngine::fillGenomeUniforms (float dt)
{
    auto& u = genomeUniforms;
    const auto& look = scene.look;
    // A held note counts for at most 0.32 at amplitude 1, so a fresh attack dominates: an envelope
    // of 0.5 gives 0.5, and once it has fallen to 0.1 the level rests at 0.32.
    const float noteLevel = std::max (0.32f * scene.audio.amplitude, scene.attackEnvelope);

    // Exponential smoothing with separate rates for rising and falling. The step depends on dt, so
    // for a constant target the result is the same at different frame rates. With dt = 0.016, a
    // rate of 7.5 covers about 11% of the remaining gap and 1.05 about 1.7%. The factor stays
    // below 1, so the level doesn't overshoot.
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
    // The phase grows by 0.085 radians per second, a full turn in about 74 seconds. It is kept
    // when the orbit is switched off, so the orbit resumes from the same angle.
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
    // The switch silences this uniform alone; noteLevel has already gone into activityLevel above,
    // so notes still raise the general activity.
    u.noteAttack = noteRungsEnabled ? noteLevel : 0.0f;
    u.activityEnvelope = std::clamp (activityLevel, 0.0f, 1.0f);
    u.exposure = scene.exposure;
    u.debugMode = 0;

    const bool regions = semanticGradeActive();
    u.regionMassColorEnabled = regions ? 1 : 0;
    u.regionRunCount = regions ? std::min (regionRunCount, maxRegionRuns) : 0;
    // Unused slots are written as zeros, so the uniform arrays hold nothing from an earlier,
    // longer list. Positions and colours are limited to 0..1 and intensity to 0..2, while enabled
    // and spare pass through unchanged.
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
    // -1 stands for no focus or selection. With regions inactive the stored values are hidden, not
    // erased, so they show again when regions return.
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
    // The background is neither depth tested nor written to depth, so it can't hide geometry drawn
    // later. Both states are restored below because the solid pass that follows depends on them.
    glDisable (GL_DEPTH_TEST);
    glDepthMask (GL_FALSE);
    glDrawArrays (GL_TRIANGLES, 0, 3);
    glDepthMask (GL_TRUE);
    glEnable (GL_DEPTH_TEST);
}

// Takes over published data, advances the uniforms, refreshes geometry, makes the pick frame and
// then draws. The pick frame comes after the rebuild and uses the same uniforms as the drawing, so
// that picking matches the picture.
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
        // Without a new snapshot the active copy simply stays in force. Regions have their own
        // flag below, so they can be updated without resending the window entries.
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
    // The first frame uses 0.016. Later steps are kept within 0..0.1, so time running backwards
    // gives 0, and a pause of two seconds counts as 0.1 instead of making the levels and the orbit
    // jump.
    const float dt = lastGenomeTime >= 0.0f ? std::clamp (t - lastGenomeTime, 0.0f, 0.1f) : 0.016f;
    lastGenomeTime = t;
    fillGenomeUniforms (dt);

    // The active entries are copied because later frames need them again. The copy is cut to count
    // and then swapped with the renderer's list, which leaves the old storage in windowCopy for
    // reuse.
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
    // The flag is set here but not cleared, so a rebuild that is still due from an earlier frame
    // isn't lost when this frame brings no change.
    if (dirty)
        renderer.rebuildPending = true;
    if (! renderer.semanticActive)
        renderer.clearSemanticPickFrame();
    renderer.viewportWidth = std::max (1, sceneTarget.width);
    renderer.viewportHeight = std::max (1, sceneTarget.height);

    if (renderer.hasAllPrograms() && renderer.validation.pass)
    {
        juce::String error;
        // A failed build leaves rebuildPending set, so it is tried again next frame while the
        // uploaded mesh stays as it is.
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
            // The new scale is stored only after its build succeeds. Until then detailScale keeps
            // the value used for ordinary rebuilds above.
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

        // No framebuffer is bound here, so the caller must have bound the scene target before this
        // viewport and clear.
        glViewport (0, 0, sceneTarget.width, sceneTarget.height);
        glEnable (GL_DEPTH_TEST);
        glDepthFunc (GL_LEQUAL);
        // glClear obeys the depth mask, so depth writes must be on or the old depth values would
        // survive.
        glDepthMask (GL_TRUE);
        glDisable (GL_BLEND);
        glClearColor (0.002f, 0.004f, 0.007f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        drawGenomeBackground();

        const auto& u = genomeUniforms;
        glDisable (GL_BLEND);
        glEnable (GL_CULL_FACE);
        glCullFace (GL_BACK);
        // Pass 0 draws solid surfaces with back faces culled and fills the depth buffer, so it has
        // to come before the blended passes.
        renderer.drawRungPass (u, 0);
        renderer.drawBackbonePass (u, false, 0);

        glDisable (GL_CULL_FACE);
        glEnable (GL_BLEND);
        glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended passes still test against the solid depth but don't write their own, so one
        // translucent surface doesn't cut out another behind it.
        glDepthMask (GL_FALSE);
        renderer.drawRungPass (u, 1);
        renderer.drawBackbonePass (u, false, 1);

        // Additive blending gives the same sum in whatever order the surfaces are drawn. The node
        // points below use this state as well.
        glBlendFunc (GL_ONE, GL_ONE);
        renderer.drawRungPass (u, 2);
        renderer.drawBackbonePass (u, false, 2);

        // Without this state, desktop GL ignores the point size set by the vertex shader.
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

    // Runs for drawn and undrawn frames alike, so a frame cleared in the renderer is also
    // withdrawn from readers of copySemanticPickFrame.
    std::atomic_store (&publishedPickFrame, std::atomic_load (&renderer.publishedPickFrame));
}
