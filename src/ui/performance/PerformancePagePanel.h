#pragma once

#include "ui/performance/PerformanceViewSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>

class MirewhelpAudioProcessor;
class PresetManager;

// The full-window performance page. For now the editor's placeholder of the page: it reads
// the stored view settings and the genome view's start-up camera when it is built, offers
// its browse, prompt and close requests (buttons; Escape closes), and keeps the run state the
// editor drives: performance mode, the preset browser's backdrop and a live view suspended
// under the browser. The scene, its renderer and its telemetry come with the page's own
// work; until then the calls the editor makes are recorded in the placeholder call log.
// Message thread.
class PerformancePagePanel : public juce::Component
{
public:
    PerformancePagePanel (MirewhelpAudioProcessor&, PresetManager&);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    // Starts rendering and sets `performanceModeActive`; ends a suspension.
    void startPerformanceMode();
    // Stops rendering and clears `performanceModeActive`.
    void stopPerformanceMode();
    // Under the preset browser: ends the macro gestures, stops rendering and marks the live
    // view suspended rather than closed.
    void suspendLiveViewForBrowser();
    // The backdrop mode while the preset browser covers the page; switching it on shows the
    // backdrop snapshot until rendering starts again.
    void setPremiumBrowserBackdropActive (bool active);
    // After a preset change: the genome and the visual state start over.
    void resetPerformanceVisualStateAfterPresetLoad();
    // Takes a telemetry frame now and makes it the one drawn.
    void captureTelemetryFrame();
    // Refreshes the chrome and its texts from the processor and the preset manager.
    void updateChromeFromClientState();

    std::function<void()> onBrowsePresets; // the browse button
    std::function<void()> onOpenPromptRail; // the prompt button
    std::function<void()> onClose;          // the close button and Escape

    orlune::ui::PerformanceViewSettings viewSettings;
    orlune::ui::PerformanceRenderSettings renderSettings;
    int startupCameraMode = 0; // 1 free camera, 0 overview
    bool performanceModeActive = false;
    bool liveViewSuspended = false;
    bool browserBackdropActive = false;
    bool backdropSnapshotActive = false;
    std::array<std::uint8_t, 8> macroGestureActive{}; // one per macro, set while it is dragged

private:
    juce::TextButton browseButton{"BROWSE"}, promptButton{"PROMPT"}, closeButton{"CLOSE"};
};
