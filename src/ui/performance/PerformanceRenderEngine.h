#pragma once

#include "ui/performance/GenomePickFrame.h"
#include "ui/performance/PerformanceAtlasVisualFrame.h"
#include "ui/performance/PerformanceScene.h"
#include "ui/performance/PerformanceVisualTelemetryFrame.h"
#include "ui/performance/R52GenomeCorrectRendererGL.h"
#include "ui/performance/StaticPatchGenomeSnapshot.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace juce
{
class Graphics;
class KeyPress;
class OpenGLContext;
class OpenGLShaderProgram;
template <typename>
class Rectangle;
} // namespace juce

class PerformanceTelemetryBridge;

// Everything the performance page draws with OpenGL: its programs, off-screen targets and
// textures, the animated scene, the helix renderer, and one frame per renderOpenGL call (the
// genome helix or the classic scene, glass backdrop, two bloom layers, composite). The GL callbacks run on the context's thread; the page writes
// the exchange slots, toggles and requests from the message thread. Nothing holds a lock
// around a GL call.
class PerformanceRenderEngine
{
public:
    // An off-screen colour buffer with depth. Every name is 0 when its object does not exist.
    struct RenderTarget
    {
        unsigned int framebuffer = 0, colourTexture = 0, depthRenderbuffer = 0, depthTexture = 0;
        bool hasDepthTexture = false;
        int width = 0, height = 0;
        bool hdr = false; // half-float colour

        // (Re)builds the target: RGBA16F (hdr) or RGBA8 colour, a depth texture when asked and
        // attachable, else a depth renderbuffer. False, and everything empty, when the
        // framebuffer is incomplete. GL thread.
        bool create (int width, int height, bool hdr, bool withDepthTexture);
        void release();
    };

    // What the message thread may read of the GL side: driver strings, status and error texts,
    // timings, readiness and the last frame's passes, copied out under a small lock.
    struct Status
    {
        juce::String glVersion, glslVersion, glRenderer;
        juce::String genomeStatus;
        juce::String lastError;
        double smoothedFrameMs = 0.0, smoothedUpdateMs = 0.0, smoothedRenderMs = 0.0, fps = 0.0;
        int atlasTextureState = 0; // 1 the textures hold the current atlas, 0 none
        bool contextReady = false, programsReady = false, sceneTargetsReady = false, hdrActive = false;
        bool bloomTargetsReady = false, wideTargetsReady = false, backdropTargetsReady = false;
        bool genomeReady = false;
        int programsBuilt = 0;   // bit 0 scene, 1 bright, 2 blur, 3 composite
        int contextsCreated = 0; // newOpenGLContextCreated calls so far
        int sceneRestarts = 0;   // initialisations from a telemetry frame carried out
        int sceneWidth = 0, sceneHeight = 0, bloomWidth = 0, bloomHeight = 0, wideWidth = 0, wideHeight = 0,
            backdropWidth = 0, backdropHeight = 0;
        bool semanticGrade = false;  // the last composite graded for the helix's region colours
        int framesDrawn = 0;        // frames that reached the composite
        int fullscreenPasses = 0;   // draws of the last drawn frame besides the scene pass
        float bloomEnabledUniform = 0.0f; // uBloomEnabled of the last composite
        float depthOfFieldUniform = 0.0f; // uDoFStrength of the last composite
        // The helix renderer (made with each context) and the sizes of its mesh.
        bool helixRendererPresent = false;
        int helixMeshSamples = 0, helixBackboneVertices = 0, helixRungVertices = 0, helixNodeInstances = 0;
    };

    PerformanceRenderEngine();
    ~PerformanceRenderEngine();

    // GL thread: the context's lifecycle and one frame of the page at its size in logical
    // pixels.
    void newOpenGLContextCreated (juce::OpenGLContext&);
    void renderOpenGL (juce::OpenGLContext&, int width, int height);
    void openGLContextClosing();

    // Asks for the scene to start over from `frame` at the next rendered frame (the GL thread
    // owns the scene). Any thread.
    void initialiseFromTelemetryFrame (const PerformanceVisualTelemetryFrame& frame, bool = false);

    // The letter toggles A, D, F, G, N, O, P, S (either case): true when the key was one.
    // Message thread.
    bool keyPressed (const juce::KeyPress&);

    Status copyStatus() const;
    PerformanceSceneReadout copySceneReadout() const;

    //==============================================================================
    // The diagnostics box the page draws over the scene while D shows it. Message thread.

    // What the box shows, gathered from the guarded copies, the toggles and the atlas.
    struct DebugOverlayState
    {
        Status status;
        PerformanceSceneReadout scene;
        PerformanceAtlasVisualFrame atlas; // its scalar fields
        int renderStyle = 1;
        bool autoOrbit = true, noteRungs = true, depthOfField = false, groundStage = false, semanticSurface = false,
             atlasHybrid = false;
    };
    static constexpr int maxDebugOverlayLines = 20;

    // The state now: the atlas copied under its lock, the rest one frame old at most.
    DebugOverlayState copyDebugOverlayState();
    // Its lines: 20, or 19 without a helix renderer (no mesh line).
    static juce::StringArray debugOverlayLines (const DebugOverlayState&);
    // The box of that many lines against the area's bottom right: 480 wide, 18 per line and
    // 20 more high, 20 from the right edge and 68 above the bottom.
    static juce::Rectangle<float> debugOverlayBounds (juce::Rectangle<float> area, int lineCount);
    static void paintDebugOverlay (juce::Graphics&, juce::Rectangle<float> area, const juce::StringArray& lines);
    // Gathers the state and paints its box into the area (the page's bounds).
    void drawDebugOverlay (juce::Graphics&, juce::Rectangle<float> area);

    // Builds a program from the two sources, reporting a failure in lastError as
    // "<name> vertex: ", "<name> fragment: " or "<name> link: " and the driver's log. Null on
    // failure. GL thread.
    std::unique_ptr<juce::OpenGLShaderProgram> makeProgram (const char* vertexSource, const char* fragmentSource,
                                                            const char* name);

    // The composite's depth-of-field strength for a camera at `cameraDistance` and the scene's
    // space look value: clamp ((2.9 - d) x 0.08 + 0.28, 0.16, 0.54), d = max (0.05,
    // 0.1 space + distance).
    static float depthOfFieldStrength (float space, float cameraDistance) noexcept;

    // Size of the scene, bloom, wide and backdrop targets for a logical size and scale.
    struct TargetSizes
    {
        int sceneWidth, sceneHeight, bloomWidth, bloomHeight, wideWidth, wideHeight, backdropWidth, backdropHeight;
    };
    static TargetSizes targetSizesFor (int logicalWidth, int logicalHeight, float scale) noexcept;

    // The bloom thresholds, wide bloom strength and depth fog of the composite, graded for the
    // helix's region colours or not.
    struct CompositeGrade
    {
        float mediumThreshold, wideThreshold, wideStrength, depthFog;
    };
    static CompositeGrade compositeGrade (bool semantic) noexcept;

    // The helix's detail level (0..4) for a camera distance, with hysteresis around `level`.
    static int genomeDetailLevelFor (float distance, int level) noexcept;
    // One frame's vote for `wanted`: true when the level changes to it now (the second
    // consecutive frame asking), which rebuilds the mesh.
    static bool confirmGenomeDetailLevel (int wanted, int& level, int& pendingLevel, int& pendingFrames) noexcept;

    //==============================================================================
    // The semantic window, region colours and pick frames shared with the message thread.

    // A stretch of the strand drawn in one region colour.
    struct RegionRun
    {
        float from = 0.0f, to = 0.0f; // strand positions 0..1
        float enabled = 0.0f;         // on from 0.5
        float spare = 0.0f;           // passed through to the shaders
        float red = 0.08f, green = 0.78f, blue = 0.90f, intensity = 1.0f;
    };
    static constexpr int maxRegionRuns = 24;
    static constexpr int maxWindowEntries = 64;

    // Hands the snapshot's window to the GL thread: identity = its revision, revision = its
    // topology revision; shown when `enabled` and the window is not empty. A newer call
    // replaces one not yet taken. Message thread.
    void setSemanticGenomeSnapshot (const orlune::performance::StaticPatchGenomeSnapshot&, bool enabled);
    // An empty window, no region runs, no focus or selection, and the pick frame dropped at
    // once. Message thread.
    void clearSemanticGenomeSnapshot();
    // Hands up to 24 region runs (the rest are dropped) to the GL thread. Message thread.
    void publishRegionRuns (const RegionRun* runs, int count);
    // Drops the published pick frame. Any thread.
    void clearPublishedSemanticPickFrame();
    // Copies the newest usable pick frame (version 1, a viewport, at least one entry) into
    // `out`, reusing its entry storage; false, leaving `out` alone, when there is none.
    // Message thread.
    bool copySemanticPickFrame (orlune::performance::GenomePickFrame& out) const;
    // Publishes a frame as the GL thread would, for tests of the page's picking without GL.
    void publishSemanticPickFrameForTesting (std::shared_ptr<orlune::performance::GenomePickFrame>);

    std::atomic<float> focusS01{-1.0f}, selectedS01{-1.0f}; // strand positions, -1 none
    std::atomic<int> semanticFocusSlot{-1}, semanticSelectedSlot{-1}; // window slots, -1 none

    // The helix camera, written by the page's camera controller and mouse handling.
    struct CameraState
    {
        std::atomic<float> yawDegrees{-24.0f}, pitchDegrees{8.0f}, rollDegrees{-11.5f}, distance{3.15f};
        std::atomic<float> viewOffsetX{0.0f}, viewOffsetY{-0.03f};
        std::atomic<float> pivotX{0.0f}, pivotY{0.0f}, pivotZ{0.0f}, pivotWeight{0.0f};
        std::atomic<float> stage{0.0f};
        std::atomic<bool> manual{false}; // the user moved the camera by hand: no sway
    };
    CameraState camera;
    std::atomic<bool> autoOrbitActive{false};

    // Exchange slots: the message thread stores, the GL thread takes each once per frame and
    // puts the empty value back (-1, NaN, -1, false).
    std::atomic<int> pendingQualityTier{-1};
    std::atomic<float> pendingBrightnessOffset;
    std::atomic<float> pendingBloomAmountOffset;
    std::atomic<int> pendingBloomEnabled{-1};
    std::atomic<bool> resetRequested{false};

    // The page is in performance mode; otherwise frames are black.
    std::atomic<bool> performanceModeActive{false};

    // Toggles (keys A, D, F, G, N, O, P, S).
    std::atomic<bool> atlasHybridEnabled{false};
    std::atomic<bool> debugOverlayVisible{false};
    std::atomic<bool> depthOfFieldEnabled{false};
    std::atomic<int> renderStyle{1}; // 1 helix, 0 classic
    std::atomic<bool> noteRungsEnabled{true};
    std::atomic<bool> autoOrbitEnabled{true};
    std::atomic<bool> sharpSpecularEnabled{false};
    std::atomic<bool> groundStageEnabled{false};
    std::atomic<bool> semanticSurfaceActive{false};

    // Set by the page once; the published telemetry frames come from here.
    PerformanceTelemetryBridge* telemetrySource = nullptr;

    // The atlas hand-over: the message thread writes pendingAtlasFrame and sets
    // atlasFramePending under atlasMutex; the GL thread takes it at its next frame.
    std::mutex atlasMutex;
    PerformanceAtlasVisualFrame pendingAtlasFrame;
    bool atlasFramePending = false;

    // The counter frame times are read from (milliseconds); tests may replace it before the
    // context is attached.
    std::function<double()> clock;

    // The fragment programs built with each new context, in build order.
    struct FragmentSources
    {
        const char* scene;
        const char* bright;
        const char* blur;
        const char* composite;
    };
    FragmentSources fragmentSources;

    // GL-thread state, read by tests on the GL thread.
    PerformanceScene scene;
    double lastFrameStartMs = 0.0;
    orlune::performance::R52GenomeCorrectRendererGL* helixRenderer() const noexcept { return genomeRenderer.get(); }
    orlune::performance::R52GenomeUniforms genomeUniforms; // the last helix frame's record
    float atmosphereLevel = 0.0f, activityLevel = 0.0f, orbitPhase = 0.0f;

private:
    void setStatus (const std::function<void (Status&)>& change);
    // Whether the helix renderer exists and the sizes of its mesh. GL thread.
    void copyHelixSizesInto (Status&) const;
    void takeExchangeSlots();
    void takeAtlasFrame();
    void uploadAtlas();
    void ensureEnergyTexture();
    void rebuildTargetsIfNeeded (const TargetSizes&);
    void drawFullscreen();
    // Binds the framebuffer at its size with depth test and blending off and uses the program.
    void beginPass (unsigned int framebuffer, int width, int height, juce::OpenGLShaderProgram& program);
    void setUniformsForScene();
    void runBrightPass (RenderTarget& destination, float threshold, float softKnee);
    void runBlurPass (RenderTarget& source, RenderTarget& destination, float dx, float dy);
    void runCompositePass (int width, int height);
    void clearToBlack (int width, int height);
    void releaseTargets();
    void createGenomeRenderer();
    void updateGenomeReadiness();
    void rebuildGenomeForScene (juce::String& statusText);
    void setGenomeStatus (const juce::String& statusText);
    void renderR52GenomeScene();
    void fillGenomeUniforms (float dt);
    void drawGenomeBackground();
    bool semanticGradeActive() const noexcept;

    juce::OpenGLContext* context = nullptr;
    int logicalWidth = 1, logicalHeight = 1;
    float renderingScale = 1.0f;
    std::unique_ptr<juce::OpenGLShaderProgram> sceneProgram, brightProgram, blurProgram, compositeProgram;
    RenderTarget sceneTarget, bloomTargetA, bloomTargetB, wideTargetA, wideTargetB, backdropTargetA, backdropTargetB;
    unsigned int fullscreenVertexArray = 0;
    unsigned int energyTexture = 0;
    int energyTextureWidth = 0, energyTextureHeight = 0;
    unsigned int atlasWavetableTexture = 0, atlasFrameMetricsTexture = 0;
    int atlasTextureSamples = 0, atlasTextureFrames = 0, atlasTextureMetricsWidth = 0;
    PerformanceAtlasVisualFrame atlasTextureIdentity; // its revisions and oscillator only
    int atlasTextureState = 0;
    PerformanceAtlasVisualFrame currentAtlasFrame;
    bool programsReady = false, sceneTargetsReady = false, hdrActive = false;
    bool bloomTargetsReady = false, wideTargetsReady = false, backdropTargetsReady = false;
    bool contextReady = false;
    juce::String lastError;
    double smoothedFrameMs = 0.0, smoothedUpdateMs = 0.0, smoothedRenderMs = 0.0;
    int passesThisFrame = 0;

    std::mutex initialFrameMutex;
    PerformanceVisualTelemetryFrame initialFrame;
    std::atomic<bool> initialisePending{false};

    mutable std::mutex statusMutex;
    Status status;
    PerformanceSceneReadout sceneReadout;

    std::unique_ptr<orlune::performance::R52GenomeCorrectRendererGL> genomeRenderer;
    bool genomeReady = false;
    juce::String genomeStatus;
    float lastGenomeTime = -1.0f;

    std::mutex semanticMutex;
    std::vector<orlune::performance::GenomeWindowEntry> pendingWindowEntries;
    std::uint64_t pendingSnapshotIdentity = 0, pendingSnapshotRevision = 0;
    bool pendingSemanticEnabled = false, snapshotPending = false;
    std::array<RegionRun, maxRegionRuns> pendingRegionRuns;
    int pendingRegionRunCount = 0;
    bool pendingRegionEnabled = false, regionPending = false;

    // GL thread only.
    std::vector<orlune::performance::GenomeWindowEntry> activeWindowEntries, windowCopy;
    std::uint64_t activeSnapshotIdentity = 0, activeSnapshotRevision = 0;
    bool activeSemanticEnabled = false;
    std::array<RegionRun, maxRegionRuns> regionRuns;
    int regionRunCount = 0;
    bool regionEnabled = false;

    std::shared_ptr<orlune::performance::GenomePickFrame> publishedPickFrame;
};
