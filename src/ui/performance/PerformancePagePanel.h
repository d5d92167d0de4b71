#pragma once

#include "ui/performance/PerformanceRenderEngine.h"
#include "ui/performance/PerformanceTelemetryBridge.h"
#include "ui/performance/PerformanceViewSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class MirewhelpAudioProcessor;
class PresetManager;

// The full-window performance page: an OpenGL scene that moves with the sound (PerformanceRenderEngine,
// fed by PerformanceTelemetryBridge) under the page's own 2-D painting, which the context
// composites over it. The page reads its stored view settings and start-up camera when it is
// built, offers its browse, prompt and close requests (buttons; Escape closes) and keeps the
// run state the editor drives. While it runs, a 33 ms tick captures telemetry and asks for one
// frame. Where the display has no usable OpenGL, the page paints its overlay on an opaque
// fill instead.
//
// Message thread, except the three OpenGL callbacks (the context's thread).
class PerformancePagePanel : public juce::Component, public juce::OpenGLRenderer, public juce::Timer
{
public:
    static constexpr int tickMs = 33;
    // How long an attached context may take to come up before the page gives OpenGL up.
    static constexpr double contextStartTimeoutMs = 2000.0;
    // The fill under the overlay without OpenGL.
    static constexpr juce::uint32 unattachedFill = 0xff030507;

    PerformancePagePanel (MirewhelpAudioProcessor&, PresetManager&);
    ~PerformancePagePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    // Starts performance mode: a fresh telemetry frame, the scene started over from it, the
    // context attached (where the display offers OpenGL) and the tick running. While it runs,
    // only the telemetry and the chrome are refreshed. Ends a suspension.
    void startPerformanceMode();
    // Stops the tick, detaches the context and leaves performance mode.
    void stopPerformanceMode();
    // Under the preset browser: ends the macro gestures, stops the tick, detaches the context
    // (its surface would cover the browser) and marks the live view suspended rather than
    // closed.
    void suspendLiveViewForBrowser();
    // The backdrop mode while the preset browser covers the page; switching it on shows the
    // backdrop snapshot until rendering starts again.
    void setPremiumBrowserBackdropActive (bool active);
    // After a preset change: the visual state starts over from a fresh telemetry frame.
    void resetPerformanceVisualStateAfterPresetLoad();
    // Takes a telemetry frame now (the bridge publishes it to the renderer) and keeps it in
    // `telemetryFrame`.
    void captureNow();
    // Refreshes the chrome and its texts from the processor and the preset manager.
    void updateChromeFromClientState();

    // Whether the context is attached to the page and came up.
    bool isRenderingWithOpenGL() const;

    std::function<void()> onBrowsePresets; // the browse button
    std::function<void()> onOpenPromptRail; // the prompt button
    std::function<void()> onClose;          // the close button and Escape

    orlune::ui::PerformanceViewSettings viewSettings;
    orlune::ui::PerformanceRenderSettings renderSettings;
    int startupCameraMode = 0; // 1 free camera, 0 overview
    bool performanceModeActive = false;
    bool engineReady = false;
    bool liveViewSuspended = false;
    bool browserBackdropActive = false;
    bool backdropSnapshotActive = false;
    std::array<std::uint8_t, 8> macroGestureActive{}; // one per macro, set while it is dragged
    // OpenGL was tried and did not come up in time: the page paints unattached from then on.
    bool openGLGivenUp = false;

    PerformanceTelemetryBridge telemetryBridge;
    PerformanceRenderEngine renderEngine;
    std::unique_ptr<juce::OpenGLContext> openGLContext;
    PerformanceVisualTelemetryFrame telemetryFrame;

    // The tick, also called directly by tests.
    void timerCallback() override;

private:
    void attachContextIfPossible();
    void requestFrame();
    // The tick's frame: asked for only when the last one has finished and at least as long
    // ago as it took. JUCE holds the message thread while it draws a frame with the page's
    // painting, so a renderer slower than the tick (a software one) still leaves the message
    // thread at least half the time.
    void requestPacedFrame();

    MirewhelpAudioProcessor& processor;
    PresetManager& presetManager;
    juce::TextButton browseButton{"BROWSE"}, promptButton{"PROMPT"}, closeButton{"CLOSE"};

    // The page's size for the GL thread, written by resized.
    std::atomic<int> renderWidth{1}, renderHeight{1};
    // Set by the GL thread once the context is up; the attach time for the start-up timeout.
    std::atomic<bool> contextCreated{false};
    double attachStartMs = 0.0;
    // Written by the GL thread after each frame of the page.
    std::atomic<bool> frameInFlight{false};
    std::atomic<double> lastFrameEndMs{0.0}, lastFrameMs{0.0};
    double frameRequestedAtMs = 0.0;
};
