/*
 * Drives a performance page that draws an OpenGL scene with ordinary JUCE painting laid over it.
 * Starting the page captures telemetry and atlas data, seeds the renderer, attaches the context
 * and starts a timer; stopping it, or suspending it for the browser, ends open edits and detaches
 * the context again. On each tick the message thread captures fresh data, moves the shown macro
 * values, marks the changed areas and asks for a paced frame. The GL callbacks run on JUCE's
 * render thread and share atomics, pending values and a mutex-guarded atlas frame with the message
 * thread. Preference changes go through the view settings to storage and then to the renderer.
 */
#include "ui/performance/PerformancePagePanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "core/GlobalUiProps.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/performance/GenomeStartupCamera.h"
#include "ui/performance/GenomeValueText.h"
#include "ui/performance/PerformanceGlAvailability.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
// The position in this list is the index used for macroValues, macroParameters and the per-macro
// display and drag arrays, so the order must stay as it is.
constexpr const char* macroIds[8] = {"MACRO1", "MACRO2", "MACRO3", "MACRO4", "MACRO5", "MACRO6", "MACRO7", "MACRO8"};


// Reduces a mode to -1, 0 or 1: 5 becomes 1 and -3 becomes -1.
int signOf (int value) noexcept
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}
} // namespace

// Leaves the page built but stopped: no context is attached and no timer runs until
// startPerformanceMode. The initialisers of renderSettings and startupCameraMode read
// viewSettings, so the class must declare viewSettings before both of them.
PerformancePagePanel::PerformancePagePanel (MirewhelpAudioProcessor& p, PresetManager& presets)
    : viewSettings (orlune::ui::readPerformanceViewSettings (orlune::ui::getGlobalUiProps(),
                                                             orlune::ui::getGenomeStartupCamera()))
    , renderSettings (orlune::ui::deriveRenderSettings (viewSettings))
    , startupCameraMode (viewSettings.freeCamera ? 1 : 0)
    , genomeModel (p.getValueTreeState())
    , editCoordinator (p, p.getValueTreeState())
    , telemetryBridge (p)
    , atlasBridge (p)
    , openGLContext (std::make_unique<juce::OpenGLContext>())
    , processor (p)
    , presetManager (presets)
{
    genomeModel.valueLabelResolver = orlune::performance::makeGenomeValueText (p);

    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);

    auto& context = *openGLContext;
    // JUCE wants the renderer, version and pixel format set before the context is attached, so
    // they are set here. Continuous repainting stays off because frames are requested explicitly,
    // and component painting stays on so that the chrome is drawn over the scene.
    context.setRenderer (this);
    context.setContinuousRepainting (false);
    context.setComponentPaintingEnabled (true);
    context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    // Eight bits per colour channel, eight of alpha, a 16-bit depth buffer and no stencil buffer.
    context.setPixelFormat (juce::OpenGLPixelFormat (8, 8, 16, 0));

    auto& engine = renderEngine;
    engine.renderStyle = 1;
    engine.scene.bloomEnabled = true;
    engine.telemetrySource = &telemetryBridge;
    // The saved preferences are put in the pending fields now, so the first frame already uses
    // them.
    engine.pendingQualityTier = renderSettings.qualityTier;
    engine.pendingBrightnessOffset = renderSettings.brightnessOffset;
    engine.pendingBloomEnabled = renderSettings.bloomEnabled ? 1 : 0;
    engine.pendingBloomAmountOffset = renderSettings.bloomAmountOffset;
    engine.autoOrbitEnabled = renderSettings.autoOrbitEnabled;

    auto& tree = p.getValueTreeState();
    for (size_t i = 0; i < 8; ++i)
    {
        // The tree gives null for an unknown parameter ID, which is why
        // updateChromeFromClientState tests the pointer before it loads the value.
        macroValues[i] = tree.getRawParameterValue (macroIds[i]);
        macroParameters[i] = tree.getParameter (macroIds[i]);
    }
    cameraStage = startupCameraMode == 1 ? orlune::performance::GenomeCameraStage::Free
                                         : orlune::performance::GenomeCameraStage::Overview;
    updateInteractionFlags();

    captureNow();
    updateChromeFromClientState();
    repaint();
    requestFrame();
}

PerformancePagePanel::~PerformancePagePanel()
{
    // The context has to be detached before its renderer is removed. Detaching also ends the GL
    // callbacks while the members they use still exist.
    stopPerformanceMode();
    openGLContext->setRenderer (nullptr);
}

bool PerformancePagePanel::isRenderingWithOpenGL() const
{
    // Being attached is not enough: JUCE creates the context later, and contextCreated turns true
    // only in that callback.
    return openGLContext->isAttached() && contextCreated.load();
}

void PerformancePagePanel::resized()
{
    // The render thread reads these sizes, so they are kept at 1 or more; a page not yet laid out,
    // with width 0, gives 1.
    renderWidth = std::max (1, getWidth());
    renderHeight = std::max (1, getHeight());
    repaint();
    requestFrame();
}

//==============================================================================
void PerformancePagePanel::newOpenGLContextCreated()
{
    renderEngine.newOpenGLContextCreated (*openGLContext);
    contextCreated = true;
}

void PerformancePagePanel::renderOpenGL()
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    renderEngine.renderOpenGL (*openGLContext, renderWidth.load(), renderHeight.load());
    const auto end = juce::Time::getMillisecondCounterHiRes();
    lastFrameMs = end - start;
    lastFrameEndMs = end;
    // Cleared after both timings are stored, so a message thread that sees no frame in flight also
    // reads the timings of the frame just finished.
    frameInFlight = false;
}

void PerformancePagePanel::openGLContextClosing()
{
    renderEngine.openGLContextClosing();
}

// Asks for a frame at once, without pacing, for single changes such as a resize or a preference.
// Does nothing while no context is attached.
void PerformancePagePanel::requestFrame()
{
    if (openGLContext->isAttached())
        openGLContext->triggerRepaint();
}

// Lets a frame start once the last request was drawn and the renderer has rested for as long as
// that frame took. A 12 ms frame that ended at 100 ms permits the next from 112 ms, which leaves
// time for the message thread.
bool PerformancePagePanel::readyForPacedFrame() const
{
    if (! openGLContext->isAttached())
        return false;
    const auto now = juce::Time::getMillisecondCounterHiRes();
    // A request that was never drawn (the context going away) does not block the next one.
    if (frameInFlight.load() && now - frameRequestedAtMs < 1000.0)
        return false;
    return now - lastFrameEndMs.load() >= lastFrameMs.load();
}

void PerformancePagePanel::requestPacedFrame()
{
    if (! readyForPacedFrame())
        return;
    // Set before the trigger: the render thread could finish first, and setting the flag
    // afterwards would overwrite its clear and block frames for up to a second.
    frameInFlight = true;
    frameRequestedAtMs = juce::Time::getMillisecondCounterHiRes();
    openGLContext->triggerRepaint();
}

//==============================================================================
void PerformancePagePanel::captureNow()
{
    telemetryFrame = telemetryBridge.captureNow();
}

// Returns early if the context is already on this page or was given up after a timeout; in the
// second case the page goes on painting without OpenGL.
void PerformancePagePanel::attachContextIfPossible()
{
    auto& context = *openGLContext;
    if (context.getTargetComponent() == this || openGLGivenUp)
        return;
    if (context.isAttached())
        context.detach();

    // JUCE's context needs a real window under the page and a display that offers the
    // page's format; elsewhere the page paints without it.
    auto* peer = getPeer();
    if (peer == nullptr || peer->getNativeHandle() == nullptr || ! orlune::performance::displayOffersPerformanceGlFormat())
        return;
    // Reset before attachTo, because the creation callback can arrive from the render thread
    // straight after it and its true must not be erased. The start time feeds the timeout in
    // timerCallback.
    contextCreated = false;
    attachStartMs = juce::Time::getMillisecondCounterHiRes();
    context.attachTo (*this);
}

// May be called while the page is running: it then clears the backdrop and gesture flags and
// refreshes the chrome, but skips the full start below.
void PerformancePagePanel::startPerformanceMode()
{
    backdropSnapshotActive = false;
    browserBackdropActive = false;
    liveViewSuspended = false;
    macroGestureActive.fill (0);
    // Opened, the page shows the macros as they are: what it showed when it last closed (or
    // when it was built) is stale after a load or an edit made meanwhile, and easing from it
    // would show a value no macro has.
    if (! performanceModeActive)
        chromeInitialised = false;

    captureNow();
    updateChromeFromClientState();
    repaint();
    requestFrame();

    if (! performanceModeActive)
    {
        // The renderer gets its telemetry and atlas before the context is attached, so the first
        // frame has data to draw.
        captureNow();
        captureAtlasIntoRenderer();
        renderEngine.initialiseFromTelemetryFrame (telemetryFrame);
        renderEngine.performanceModeActive = true;
        renderEngine.semanticSurfaceActive = true;
        engineReady = true;
        captureSemanticSpikeIfEnabled();
        repaint();
        attachContextIfPossible();
        startTimer (tickMs);
        performanceModeActive = true;
    }

    // JUCE expects a component to be showing before it takes the keyboard focus.
    if (OrluneUI::isShowingOnScreen (*this))
        grabKeyboardFocus();
    repaint();
}

// Also called by the destructor, so it must cope with a page that was never started; the detach
// and the model's disable are guarded for that. Detaching comes before the edit and genome state
// is taken down, so no frame is drawn from half-cleared state.
void PerformancePagePanel::stopPerformanceMode()
{
    stopTimer();
    renderEngine.performanceModeActive = false;
    openGLContext->setContinuousRepainting (false);
    if (openGLContext->isAttached())
        openGLContext->detach();
    contextCreated = false;

    performanceModeActive = false;
    backdropSnapshotActive = false;
    browserBackdropActive = false;
    macroGestureActive.fill (0);
    closeOpenMacroGesture();

    endActiveSemanticEdit (true);

    engineReady = false;
    renderEngine.semanticSurfaceActive = false;
    if (genomeModel.enabled)
        genomeModel.disable();
    clearRendererGenomeSnapshot();
    hideReadoutImmediately();
    resetGenomeFocus();
    hoveredButton = pressedButton = ButtonRole::None;
    hoveredMacro = -1;
    updateInteractionFlags();
    // The hidden page keeps no picture of its chrome; the next paint makes it again.
    staticChromeImage = {};
    chromeLayerCache.clear();
    dirtyChrome.clear();
    repaint();
}

// A lighter stop: the genome model stays enabled and the cached chrome is kept, while open
// gestures and edits are ended. Leaving performanceModeActive false makes the later resume take
// the full start path.
void PerformancePagePanel::suspendLiveViewForBrowser()
{
    closeOpenMacroGesture();
    macroGestureActive.fill (0);
    endActiveSemanticEdit (true);
    hideReadoutImmediately();
    resetGenomeFocus();
    clearRendererGenomeSnapshot();
    stopTimer();
    renderEngine.performanceModeActive = false;
    // The context's surface is a window of its own above the editor's painting: the browser
    // shown over the page would lie under it. The next start attaches again.
    if (openGLContext->isAttached())
        openGLContext->detach();
    contextCreated = false;
    performanceModeActive = false;
    backdropSnapshotActive = true;
    liveViewSuspended = true;
    repaint();
}

// Does nothing if the page is live with no backdrop. If only the backdrop flag was raised, the
// mode is still active and startPerformanceMode does just its light refresh.
void PerformancePagePanel::resumeLiveViewAfterBrowser()
{
    if (performanceModeActive && !backdropSnapshotActive)
        return;
    browserBackdropActive = false;
    backdropSnapshotActive = false;
    macroGestureActive.fill (0);
    startPerformanceMode();
}

// Passing false leaves backdropSnapshotActive set; resuming, starting or stopping the page clears
// it.
void PerformancePagePanel::setPremiumBrowserBackdropActive (bool active)
{
    browserBackdropActive = active;
    if (active)
        backdropSnapshotActive = true;
    repaint();
    requestFrame();
}

void PerformancePagePanel::resetPerformanceVisualStateAfterPresetLoad()
{
    macroGestureActive.fill (0);
    // Makes the next chrome update jump to the loaded macro values instead of easing from those of
    // the previous preset.
    chromeInitialised = false;
    captureNow();
    captureAtlasIntoRenderer();
    renderEngine.initialiseFromTelemetryFrame (telemetryFrame);

    endActiveSemanticEdit (true);
    genomeModel.reset();
    genomeSnapshotPushed = false;
    hideReadoutImmediately();

    captureSemanticSpikeIfEnabled();
    updateChromeFromClientState();
    updateInteractionFlags();
    repaint();
    requestFrame();
}

// Brings the preset name, telemetry and macro values up to date and adds only the areas that
// changed to dirtyChrome; the caller decides when they are repainted.
void PerformancePagePanel::updateChromeFromClientState()
{
    auto name = presetManager.getCurrentPresetName().trim();
    if (name.isEmpty())
        name = "INIT PERFORMANCE";
    if (name != presetName)
    {
        presetName = name;
        dirtyChrome.add (presetPillArea());
    }

    // With no new frame available, the last captured one stays in use.
    if (auto latest = telemetryBridge.latestFrame())
        telemetryFrame = *latest;

    for (int i = 0; i < 8; ++i)
    {
        const auto index = (size_t)i;
        auto& shown = macroDisplayValues[index];
        const auto before = shown;
        // During a drag the ring shows the dragged value directly, so it does not lag behind the
        // hand.
        if (macroGestureActive[index] != 0)
        {
            shown = macroDragValues[index];
        }
        else
        {
            const auto raw = macroValues[index] != nullptr ? macroValues[index]->load() : 0.0f;
            // NaN and infinity count as 0. A NaN let into the easing below would stay in the shown
            // value on every later tick.
            const auto target = std::isfinite (raw) ? juce::jlimit (0.0f, 1.0f, raw) : 0.0f;
            // Covers 34% of the remaining distance per call: from 0 towards 1 it shows 0.34,
            // 0.564, then 0.712. The speed therefore depends on the tick rate. The first update
            // after a reset takes the target as it is.
            shown = chromeInitialised ? shown + (target - shown) * 0.34f : target;
        }
        // A change below a thousandth of the ring shows no pixel.
        if (std::abs (shown - before) > 1.0e-4f)
            dirtyChrome.add (macroArea (i));
    }
    chromeInitialised = true;
}

//==============================================================================
void PerformancePagePanel::storePreference (const char* key, const juce::var& value)
{
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.setValue (key, value);
    settings.saveIfNeeded();
    renderSettings = orlune::ui::deriveRenderSettings (viewSettings);
}

void PerformancePagePanel::applyQualityTierPreference (int tier)
{
    // Out-of-range tiers are clamped before they are saved: 7 is stored as 3.
    viewSettings.qualityTier = juce::jlimit (0, 3, tier);
    storePreference ("performanceQualityTier", viewSettings.qualityTier);
    renderEngine.pendingQualityTier = viewSettings.qualityTier;
    requestFrame();
}

void PerformancePagePanel::applyBrightnessModePreference (int mode)
{
    viewSettings.brightnessMode = signOf (mode);
    storePreference ("performanceBrightnessMode", viewSettings.brightnessMode);
    // Valid only after storePreference, which has just recalculated this offset from the new mode.
    renderEngine.pendingBrightnessOffset = renderSettings.brightnessOffset;
    requestFrame();
}

void PerformancePagePanel::applyBloomEnabledPreference (bool enabled)
{
    viewSettings.bloomEnabled = enabled;
    storePreference ("performanceBloomEnabled", enabled);
    renderEngine.pendingBloomEnabled = enabled ? 1 : 0;
    requestFrame();
}

void PerformancePagePanel::applyBloomAmountModePreference (int mode)
{
    viewSettings.bloomAmountMode = signOf (mode);
    storePreference ("performanceBloomAmountMode", viewSettings.bloomAmountMode);
    renderEngine.pendingBloomAmountOffset = renderSettings.bloomAmountOffset;
    requestFrame();
}

void PerformancePagePanel::toggleAutoOrbitPreference()
{
    viewSettings.autoOrbitEnabled = ! viewSettings.autoOrbitEnabled;
    storePreference ("genomeAutoOrbitEnabled", viewSettings.autoOrbitEnabled);
    renderEngine.autoOrbitEnabled = viewSettings.autoOrbitEnabled;
    updateInteractionFlags();
    repaint();
    requestFrame();
}

void PerformancePagePanel::toggleSemanticSurfaceVisible()
{
    viewSettings.semanticSurfaceVisible = ! viewSettings.semanticSurfaceVisible;
    storePreference ("genomeSemanticSurfaceVisible", viewSettings.semanticSurfaceVisible);
    // Hiding the surface abandons whatever was under way on it: the picker closes, an edit is
    // ended, the press is forgotten and a snipe returns at once instead of waiting for the timer.
    if (! viewSettings.semanticSurfaceVisible)
    {
        genomePickerOpen = false;
        if (semanticEditActive)
            endActiveSemanticEdit (false);
        rungPressed = false;
        semanticEditActive = false;
        pressedPickRevision = 0;
        pressedViewportWidth = pressedViewportHeight = 0;
        if (snipeActive)
        {
            snipeHeldByKey = false;
            finishSnipeReturn();
        }
        hideReadoutImmediately();
    }
    if (genomeModel.ready)
        handGenomeWindowToRenderer();
    publishGenomeRegionMassStateIfNeeded();
    updateInteractionFlags();
    repaint();
    requestFrame();
}

void PerformancePagePanel::updateInteractionFlags()
{
    // Packs the state into bits: 1 for auto orbit, 2 for snipe, 4 for a semantic edit and 8 for
    // either kind of drag, so auto orbit during an edit gives 5. The result is a stored copy, so
    // call this again after any of these change.
    interactionFlags = (viewSettings.autoOrbitEnabled ? 1 : 0) | (snipeActive ? 2 : 0) | (semanticEditActive ? 4 : 0)
                       | (guidedDragActive || freeOrbitDragActive ? 8 : 0);
}

void PerformancePagePanel::captureAtlasIntoRenderer()
{
    if (atlasBridge.capture (atlasScratch) == PerformanceAtlasVisualBridge::nothingChanged)
        return;
    // Taken after the capture, so the lock covers just the hand-over and the render thread does
    // not wait for the capture.
    const std::lock_guard<std::mutex> lock (renderEngine.atlasMutex);
    auto& pending = renderEngine.pendingAtlasFrame;
    // New scalars for a whole frame the renderer has not taken yet go into that frame: put in
    // its place they would find no current atlas to update and the table would never show.
    if (atlasScratch.scalarsOnly && renderEngine.atlasFramePending && pending.valid && ! pending.scalarsOnly
        && pending.sameIdentity (atlasScratch))
        pending.copyScalarFieldsFrom (atlasScratch);
    else
        pending = std::move (atlasScratch);
    renderEngine.atlasFramePending = true;
}

void PerformancePagePanel::timerCallback()
{
    // A context that has not come up in time is given up: JUCE shows nothing at all while
    // it waits for one.
    // The wait counts only while the page shows: JUCE creates the context for a showing
    // component.
    if (openGLContext->isAttached() && ! contextCreated.load())
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (! OrluneUI::isShowingOnScreen (*this))
            attachStartMs = now;
        else if (now - attachStartMs > contextStartTimeoutMs)
        {
            openGLContext->detach();
            openGLGivenUp = true;
            repaint();
        }
    }

    captureNow();
    captureAtlasIntoRenderer();
    updateChromeFromClientState();
    captureSemanticSpikeIfEnabled();
    // The space key's release is found by polling on each tick. During a press or an edit the
    // return is left pending, so the view does not move under the gesture.
    if (snipeHeldByKey && ! juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey))
    {
        snipeHeldByKey = false;
        if (snipeActive)
        {
            if (rungPressed || semanticEditActive)
                snipeReturnPending = true;
            else
                finishSnipeReturn();
        }
    }
    // Carries out a postponed return once the gesture has ended, unless space is held again.
    if (snipeReturnPending && ! snipeHeldByKey && ! rungPressed && ! semanticEditActive)
        finishSnipeReturn();
    updateInteractionFlags();
    updateGenomeCameraController();
    // Reads the last pointer position again, so the readout keeps up when the values or the view
    // change under a still pointer.
    if (readoutShowing && ! rungPressed && ! semanticEditActive)
        updateSemanticHover (readoutPosition);
    markGenomeLayersIfChanged();
    markFunctionInspectorIfChanged();
    // The diagnostics change with every frame.
    if (debugOverlayVisible && renderEngine.debugOverlayVisible.load())
        dirtyChrome.add (PerformanceRenderEngine::debugOverlayBounds (getLocalBounds().toFloat(),
                                                                      PerformanceRenderEngine::maxDebugOverlayLines)
                             .getSmallestIntegerContainer()
                             .expanded (1));
    // Only what changed is painted again: JUCE paints the overlay into the context under the
    // message-thread lock.
    repaintDirtyChromeWhenPaced();
    requestPacedFrame();
}

void PerformancePagePanel::repaintDirtyChromeWhenPaced()
{
    // While an attached context is busy, the areas stay in the list and gather until a later tick.
    // Without a context they are repainted at once.
    if (dirtyChrome.isEmpty() || (openGLContext->isAttached() && ! readyForPacedFrame()))
        return;
    for (const auto& area : dirtyChrome)
        repaint (area);
    dirtyChrome.clear();
}

void PerformancePagePanel::markGenomeLayersIfChanged()
{
    const auto& snapshot = genomeModel.snapshot;
    // A fingerprint of what the genome layers show, compared with the one last marked for
    // painting. An invalid selection counts as -1, so a leftover index cannot cause a repaint.
    const std::array<std::int64_t, 7> state{semanticSurfaceLive() && genomeModel.ready ? 1 : 0,
                                            focus.index,
                                            selectionValid ? selectionIndex : -1,
                                            snapshot.windowStart,
                                            (std::int64_t)snapshot.topologyRevision,
                                            (genomeMapCollapsed ? 1 : 0) | (genomePickerOpen ? 2 : 0),
                                            (std::int64_t)snapshot.revision};
    if (state == paintedGenomeState)
        return;
    paintedGenomeState = state;
    const auto w = getWidth(), h = getHeight();
    // The region chip with the picker's reach below or above it, and the map with its legend.
    dirtyChrome.add ({0, 0, std::min (w, 420), h});
    // The strip is cut to the page: at height 600 it starts at 490 and is 110 high, at height 80
    // it covers 0 to 80.
    dirtyChrome.add ({0, std::max (h - 110, 0), w, std::min (h, 110)});
}
