// The render engine's diagnostics box: frame timings, scene sizes, quality and bloom, the
// render switches, the helix and its mesh, the wavetable atlas and the OpenGL driver.

#include "ui/performance/PerformanceRenderEngine.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace
{
const char* onOff (bool on) noexcept
{
    return on ? "on" : "off";
}

// A tier outside 0 to 3 shows up as Unknown rather than passing for a real tier.
const char* qualityTierName (int tier) noexcept
{
    switch (tier)
    {
        case 0: return "Low";
        case 1: return "Standard";
        case 2: return "High";
        case 3: return "Ultra";
        default: return "Unknown";
    }
}

// Class 1 and any index outside the known range share the default branch, in line with the frame's
// initial structureClass of 1.
const char* structureClassName (int index) noexcept
{
    switch (index)
    {
        case 0: return "HeroSmooth";
        case 2: return "Dense";
        case 3: return "Turbulent";
        default: return "Structured";
    }
}

const char* atlasTextureName (int state) noexcept
{
    return state == 1 ? "uploaded" : (state == 2 ? "stale" : "missing");
}
} // namespace

// Gathers all that the overlay shows into one plain value, so that text building and drawing need
// no access to the engine's live state. The parts are read one after another, not as one atomic
// whole, so neighbouring lines may stem from slightly different moments.
PerformanceRenderEngine::DebugOverlayState PerformanceRenderEngine::copyDebugOverlayState()
{
    DebugOverlayState state;
    state.status = copyStatus();
    state.scene = copySceneReadout();
    {
        // The lock covers just this copy of scalar fields. Copying the whole frame would also
        // duplicate its samples while others wait for the mutex.
        const std::lock_guard<std::mutex> lock (atlasMutex);
        state.atlas.copyScalarFieldsFrom (currentAtlasFrame);
    }
    state.renderStyle = renderStyle.load();
    state.autoOrbit = autoOrbitEnabled.load();
    state.noteRungs = noteRungsEnabled.load();
    state.depthOfField = depthOfFieldEnabled.load();
    state.groundStage = groundStageEnabled.load();
    state.semanticSurface = semanticSurfaceActive.load();
    state.atlasHybrid = atlasHybridEnabled.load();
    return state;
}

// Works from the given state alone. The result has 19 lines, or 20 when a helix renderer is
// present, and the box height follows from that count.
juce::StringArray PerformanceRenderEngine::debugOverlayLines (const DebugOverlayState& state)
{
    const auto& s = state.status;
    const auto& scene = state.scene;
    const auto& atlas = state.atlas;
    const juce::String gap ("   ");
    juce::StringArray lines;
    // Reserves memory only; it does not limit how many lines can be added.
    lines.ensureStorageAllocated (maxDebugOverlayLines);
    lines.add ("Performance render engine: root OpenGL surface");
    lines.add ("FPS " + juce::String (s.fps, 1) + gap + "frame " + juce::String (s.smoothedFrameMs, 2) + " ms");
    lines.add ("update " + juce::String (s.smoothedUpdateMs, 2) + " ms" + gap + "render "
               + juce::String (s.smoothedRenderMs, 2) + " ms");
    lines.add ("particles " + juce::String (scene.particleCount) + gap + "nodes " + juce::String (scene.nodeCount));
    lines.add ("field " + juce::String (scene.gridWidth) + "x" + juce::String (scene.gridHeight));
    // The first literal is wrapped in a juce::String because two plain C strings cannot be joined
    // with +. Bloom and wide read "on" only when the scene asks for bloom and the matching render
    // targets are ready.
    lines.add (juce::String ("quality ") + qualityTierName (scene.qualityTier) + gap + "HDR "
               + (s.hdrActive ? "on" : "fallback") + gap + "bloom " + onOff (scene.bloomEnabled && s.bloomTargetsReady)
               + gap + "wide " + onOff (scene.bloomEnabled && s.wideTargetsReady));
    lines.add (juce::String ("ZOZ opts: orbit ") + onOff (state.autoOrbit) + gap + "note-rungs " + onOff (state.noteRungs)
               + gap + "dof " + onOff (state.depthOfField) + gap + "stage " + onOff (state.groundStage) + gap
               + "semantic " + onOff (state.semanticSurface));
    lines.add (juce::String ("style ") + (state.renderStyle == 1 ? "R5.2 genome-correct luxury" : "classic shader"));
    // Status and driver texts can have any length, so they are cut to suit the fixed width of the
    // box.
    lines.add (juce::String ("R5.2 ") + (s.genomeReady ? "mesh ready" : "fallback") + gap + s.genomeStatus.substring (0, 62));
    if (s.helixRendererPresent)
        lines.add ("R5.2 bp " + juce::String (s.helixMeshSamples) + gap + "backbone v " + juce::String (s.helixBackboneVertices)
                   + gap + "rung v " + juce::String (s.helixRungVertices) + gap + "glints "
                   + juce::String (s.helixNodeInstances));
    // Validity is tested first, so that an empty frame reads "off" and not "fallback".
    lines.add (juce::String ("atlas: ") + (! atlas.valid ? "off" : (atlas.realPreview ? "real" : "fallback")));
    lines.add (juce::String ("atlas proof: ") + onOff (state.atlasHybrid));
    lines.add ("atlas dims: " + juce::String (atlas.frameCount) + " x " + juce::String (atlas.samplesPerFrame));
    lines.add (juce::String ("atlas class: ") + structureClassName (atlas.structureClass));
    lines.add ("atlas confidence: " + juce::String (atlas.confidence, 2));
    // The index counts from 0: the last of 64 frames reads "63 / 64", and an empty frame reads "-1
    // / 0".
    lines.add ("atlas active: " + juce::String (atlas.activeFrameIndex) + " / " + juce::String (atlas.frameCount));
    lines.add (juce::String ("atlas tex: ") + atlasTextureName (s.atlasTextureState));
    lines.add ("GL " + s.glVersion.substring (0, 54));
    lines.add ("GLSL " + s.glslVersion.substring (0, 54));
    lines.add ("renderer " + s.glRenderer.substring (0, 54));
    return lines;
}

// Anchored to the lower right corner, 20 from the right edge and 68 from the bottom, and growing
// upwards with the line count. For 20 lines the height is 18 * 20 + 20 = 380; in a 1280 x 800 area
// at the origin the box starts at x 780, y 352.
juce::Rectangle<float> PerformanceRenderEngine::debugOverlayBounds (juce::Rectangle<float> area, int lineCount)
{
    const float height = 18.0f * (float)lineCount + 20.0f;
    return {area.getRight() - 500.0f, area.getBottom() - 68.0f - height, 480.0f, height};
}

void PerformanceRenderEngine::paintDebugOverlay (juce::Graphics& g, juce::Rectangle<float> area,
                                                 const juce::StringArray& lines)
{
    const auto box = debugOverlayBounds (area, lines.size());
    // Near opaque: the macro bank's names lie under the lines.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf5000000), box.getY(), juce::Colour (0xf506090c),
                                                       box.getBottom()));
    g.fillRoundedRectangle (box, 12.0f);
    g.setColour (juce::Colour (0x1f50e2ff));
    // The outline is inset by 0.8 on each side, hence 480 - 1.6 = 478.4, which keeps its stroke of
    // width 1 inside the filled box.
    g.drawRoundedRectangle (box.getX() + 0.8f, box.getY() + 0.8f, 478.4f, std::max (0.0f, box.getHeight() - 1.6f), 12.0f,
                            1.0f);

    g.setColour (juce::Colour (0xbddbebf5));
    g.setFont (juce::Font (11.5f, juce::Font::plain));
    // The row height of 18 and the 10 above the first row must agree with debugOverlayBounds, or
    // the last lines leave the box. The width of 452 leaves 14 on either side of the 480, and text
    // too long for it gets no ellipsis.
    for (int i = 0; i < lines.size(); ++i)
        g.drawText (lines[i], juce::Rectangle<float> (box.getX() + 14.0f, box.getY() + 10.0f + 18.0f * (float)i, 452.0f, 18.0f),
                    juce::Justification::centredLeft, false);
}

// Copies the state, turns it into lines and paints them, in that order; only the first step
// touches values that other threads may change.
void PerformanceRenderEngine::drawDebugOverlay (juce::Graphics& g, juce::Rectangle<float> area)
{
    paintDebugOverlay (g, area, debugOverlayLines (copyDebugOverlayState()));
}
