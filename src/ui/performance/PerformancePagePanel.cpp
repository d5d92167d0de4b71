#include "ui/performance/PerformancePagePanel.h"

#include "core/GlobalUiProps.h"
#include "ui/editor/PlaceholderCallLog.h"
#include "ui/performance/GenomeStartupCamera.h"
#include "ui/performance/PerformanceGlAvailability.h"

#include <juce_data_structures/juce_data_structures.h>

using orlune::ui::PlaceholderCallLog;

PerformancePagePanel::PerformancePagePanel (MirewhelpAudioProcessor& p, PresetManager& presets)
    : viewSettings (orlune::ui::readPerformanceViewSettings (orlune::ui::getGlobalUiProps(),
                                                             orlune::ui::getGenomeStartupCamera()))
    , renderSettings (orlune::ui::deriveRenderSettings (viewSettings))
    , startupCameraMode (viewSettings.freeCamera ? 1 : 0)
    , telemetryBridge (p)
    , openGLContext (std::make_unique<juce::OpenGLContext>())
    , processor (p)
    , presetManager (presets)
{
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);

    const auto connect = [this] (juce::TextButton& button, std::function<void()> PerformancePagePanel::*slot)
    {
        button.setWantsKeyboardFocus (false);
        button.onClick = [this, slot]
        {
            if (this->*slot)
                (this->*slot)();
        };
        addAndMakeVisible (button);
    };
    connect (browseButton, &PerformancePagePanel::onBrowsePresets);
    connect (promptButton, &PerformancePagePanel::onOpenPromptRail);
    connect (closeButton, &PerformancePagePanel::onClose);

    auto& context = *openGLContext;
    context.setRenderer (this);
    context.setContinuousRepainting (false);
    context.setComponentPaintingEnabled (true);
    context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    context.setPixelFormat (juce::OpenGLPixelFormat (8, 8, 16, 0));

    auto& engine = renderEngine;
    engine.renderStyle = 1;
    engine.scene.bloomEnabled = true;
    engine.telemetrySource = &telemetryBridge;
    engine.pendingQualityTier = renderSettings.qualityTier;
    engine.pendingBrightnessOffset = renderSettings.brightnessOffset;
    engine.pendingBloomEnabled = renderSettings.bloomEnabled ? 1 : 0;
    engine.pendingBloomAmountOffset = renderSettings.bloomAmountOffset;
    engine.autoOrbitEnabled = renderSettings.autoOrbitEnabled;

    captureNow();
    updateChromeFromClientState();
}

PerformancePagePanel::~PerformancePagePanel()
{
    stopPerformanceMode();
    openGLContext->setRenderer (nullptr);
}

bool PerformancePagePanel::isRenderingWithOpenGL() const
{
    return openGLContext->isAttached() && contextCreated.load();
}

void PerformancePagePanel::paint (juce::Graphics& g)
{
    // Over the context the scene shows through (JUCE draws this painting into it); without
    // one the overlay gets an opaque ground of its own.
    if (! openGLContext->isAttached())
        g.fillAll (juce::Colour (unattachedFill));
}

void PerformancePagePanel::resized()
{
    renderWidth = std::max (1, getWidth());
    renderHeight = std::max (1, getHeight());
    auto strip = getLocalBounds().reduced (12).removeFromTop (28).removeFromRight (3 * 90 + 2 * 6);
    for (auto* button : {&browseButton, &promptButton, &closeButton})
    {
        button->setBounds (strip.removeFromLeft (90));
        strip.removeFromLeft (6);
    }
    repaint();
    requestFrame();
}

bool PerformancePagePanel::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (onClose)
        onClose();
    return true;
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
    frameInFlight = false;
}

void PerformancePagePanel::openGLContextClosing()
{
    renderEngine.openGLContextClosing();
}

void PerformancePagePanel::requestFrame()
{
    if (openGLContext->isAttached())
        openGLContext->triggerRepaint();
}

void PerformancePagePanel::requestPacedFrame()
{
    if (! openGLContext->isAttached())
        return;
    const auto now = juce::Time::getMillisecondCounterHiRes();
    // A request that was never drawn (the context going away) does not block the next one.
    if (frameInFlight.load() && now - frameRequestedAtMs < 1000.0)
        return;
    if (now - lastFrameEndMs.load() < lastFrameMs.load())
        return;
    frameInFlight = true;
    frameRequestedAtMs = now;
    openGLContext->triggerRepaint();
}

//==============================================================================
void PerformancePagePanel::captureNow()
{
    telemetryFrame = telemetryBridge.captureNow();
}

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
    contextCreated = false;
    attachStartMs = juce::Time::getMillisecondCounterHiRes();
    context.attachTo (*this);
}

void PerformancePagePanel::startPerformanceMode()
{
    backdropSnapshotActive = false;
    browserBackdropActive = false;
    liveViewSuspended = false;
    macroGestureActive.fill (0);

    captureNow();
    updateChromeFromClientState();
    repaint();
    requestFrame();

    if (! performanceModeActive)
    {
        captureNow();
        renderEngine.initialiseFromTelemetryFrame (telemetryFrame);
        renderEngine.performanceModeActive = true;
        engineReady = true;
        repaint();
        attachContextIfPossible();
        startTimer (tickMs);
        performanceModeActive = true;
    }

    if (isShowing())
        grabKeyboardFocus();
    repaint();
}

void PerformancePagePanel::stopPerformanceMode()
{
    stopTimer();
    renderEngine.performanceModeActive = false;
    openGLContext->setContinuousRepainting (false);
    if (openGLContext->isAttached())
        openGLContext->detach();
    contextCreated = false;

    performanceModeActive = false;
    browserBackdropActive = false;
    macroGestureActive.fill (0);

    engineReady = false;
    renderEngine.semanticSurfaceActive = false;
    renderEngine.clearSemanticGenomeSnapshot();
    repaint();
}

void PerformancePagePanel::suspendLiveViewForBrowser()
{
    macroGestureActive.fill (0);
    stopTimer();
    renderEngine.performanceModeActive = false;
    // The context's surface is a window of its own above the editor's painting: the browser
    // shown over the page would lie under it. The next start attaches again.
    if (openGLContext->isAttached())
        openGLContext->detach();
    contextCreated = false;
    performanceModeActive = false;
    liveViewSuspended = true;
    repaint();
}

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
    captureNow();
    renderEngine.initialiseFromTelemetryFrame (telemetryFrame);
    repaint();
    requestFrame();
}

void PerformancePagePanel::updateChromeFromClientState()
{
    PlaceholderCallLog::record ("performancePage.updateChromeFromClientState");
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
        if (! isShowing())
            attachStartMs = now;
        else if (now - attachStartMs > contextStartTimeoutMs)
        {
            openGLContext->detach();
            openGLGivenUp = true;
            repaint();
        }
    }

    // The overlay changes only with the page's state, so the tick asks for a GL frame alone:
    // a repaint would also make the context's thread paint the overlay again under the
    // message-thread lock.
    captureNow();
    requestPacedFrame();
}
