#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "dsp/voice/filters/DualFilterResponse.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/foundation/timing/ShowingTimer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class MirewhelpAudioProcessor;
struct FilterCoreColours;

// The response graph of the dual filter page: the measured magnitude response of filter A,
// filter B and both together on a log 20 Hz..20 kHz axis over +24..-60 dB, the live spectrum
// of the synth's output, and a node per filter that drags its cutoff (sideways, through the
// link rules) and resonance (up and down), as parameter gestures or, while Key Seal WRITE is
// armed, as a lock gesture.
//
// The response is measured on a background worker (AdvancedFilterGraphResponseWorker.h) and
// blended into the drawn curves by a 22 ms timer that runs only while the page shows
// (setRuntimeActive). Parameter changes only raise a flag, from any thread. Message thread
// otherwise.
// Its timer ticks on the frames of its window (OrluneUI::ShowingTimer), every 22 ms on average,
// in the wake-ups the window's own frames make.
class AdvancedFilterGraph : public juce::Component,
                            public OrluneUI::ShowingTimer,
                            private juce::AudioProcessorValueTreeState::Listener
{
public:
    // Everything one measurement of the dual filter needs, copied by value.
    // The filter's settings (types, cutoffs, resonances, drives, characters, link, key
    // tracking) with the rate, routing and balance to measure them at.
    struct ResponseRequest : DualFilterResponse::Settings
    {
        double sampleRate = 44100.0;
        std::int32_t routing = 0; // 0 serial, 1 parallel
        float balance = 0.5f;
        std::uint64_t generation = 0; // copied into the result
    };

    // The answer to one request. Point i of each curve lies at 20 * (top / 20)^(i / 255) Hz.
    struct ResponseResult
    {
        static constexpr int numPoints = 256;
        // dB, -60..+24: filter A alone, filter B alone, both with the routing and balance.
        std::array<std::array<float, numPoints>, 3> curves{};
        // The effective cutoffs of A and B after the link rules, 20..20000 Hz.
        std::array<float, 2> markerHz{20000.0f, 20000.0f};
        // The highest measured frequency (the last point): 20 kHz at 44.1 kHz and above.
        float topHz = 20000.0f;
        std::uint64_t generation = 0;
    };

    class ResponseWorker;

    // One sample of the filters as the audio engine plays them, modulation applied.
    struct LiveFilterState
    {
        float cutoffA = 20000.0f, resonanceA = 0.0f, driveA = 0.0f;
        float cutoffB = 20000.0f, resonanceB = 0.0f, driveB = 0.0f;
        float balance = 0.5f;
        std::uint32_t sequence = 0; // counts the telemetry reads that succeeded
    };

    enum Node : int
    {
        none = 0,
        nodeA = 1,
        nodeB = 2,
    };

    static constexpr int timerIntervalMs = 22;
    static constexpr const char* keySealGestureName = "Key Seal Advanced Filter Node Gesture";

    AdvancedFilterGraph (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters);
    ~AdvancedFilterGraph() override;

    // Starts the timer and the analyzer feed (when wanted) or stops both, dropping the
    // spectrum; the static curves stay. The current state again is harmless.
    void setRuntimeActive (bool active);
    bool isRuntimeActive() const noexcept { return runtimeActive; }

    // The plot: x 48 .. 48 + W, y 26 .. 26 + H with W = max (w - 73, 1), H = max (h - 50, 1).
    float plotWidth() const noexcept;
    float plotHeight() const noexcept;
    float xForFrequency (float hz) const noexcept;
    float yForLevel (float db) const noexcept;

    // Where a node is drawn: on its own filter's curve at its effective stored cutoff.
    juce::Point<float> nodePosition (Node node) const;
    // The value to store in the node's cutoff parameter so that it is drawn at `visualHz`.
    float storedCutoffForVisualTarget (Node node, float visualHz) const;
    // Node B in linked band mode edits A's resonance.
    bool usesSharedLinkedResonance (Node node) const;
    // The node within 15 px of the point (A first); none before the first response.
    Node nodeAt (juce::Point<float> position) const;
    // The "LIVE ANALYZER" button: x w - 132 .. w - 25, y 5 .. 22.
    juce::Rectangle<float> analyzerButtonArea() const noexcept;

    ResponseRequest captureResponseRequest() const;
    // The stored request with the live state's cutoffs, resonances, drives and balance.
    ResponseRequest captureLiveResponseRequest() const;
    // How far a live sample is from the stored parameters (significant above 0.0008).
    float liveDeltaStrength (const LiveFilterState& state) const;
    // Takes a telemetry sample and decides whether a live response is wanted.
    void updateLiveTelemetry();

    // The node's info box: "FILTER A"/"B", its cutoff (or the link's master, spread or
    // offset), and while dragged what its resonance does for the filter's type.
    juce::StringArray infoBoxLines (Node node, bool dragged) const;
    // Where the focus node's info box goes: 132 wide, 30 high (44 while dragged).
    juce::Rectangle<float> infoBoxArea() const;

    // The gate of the processor's analyzer: open while the analyzer is wanted and the graph
    // is active.
    void updateAnalyzerGate();
    // One analyzer frame (128 bands, dB): bins rise fast and fall slowly; every third frame
    // the picture before it becomes the newest of four trails.
    void takeSpectrumFrame (const std::array<float, 128>& levels);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    // Every 22 ms while active: requests, results, blending, spectrum and the node focus.
    void timerCallback() override;

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    std::unique_ptr<ResponseWorker> staticWorker;
    std::atomic<bool> staticDirty{true};
    std::uint64_t lastStaticSubmitted = 0, lastStaticAccepted = 0;
    int staticCooldown = 0;
    ResponseResult staticTarget, staticDisplay;
    std::array<juce::Path, 3> staticPaths;
    bool hasResponse = false, displayValid = false;

    std::unique_ptr<ResponseWorker> liveWorker;
    std::atomic<bool> liveDirty{true};
    std::uint64_t lastLiveSubmitted = 0, lastLiveAccepted = 0, liveMinimumGeneration = 0;
    int liveCooldown = 0;
    ResponseResult liveTarget, liveDisplay;
    std::array<juce::Path, 3> livePaths;
    LiveFilterState liveState, liveDisplayState;
    bool liveInitialised = false, liveTargetValid = false, liveDisplayValid = false, liveActive = false,
         liveShown = false;
    std::uint64_t lastRouteSignature = 0;
    float liveStrength = 0.0f;
    std::uint32_t liveReads = 0;

    std::array<float, 128> spectrum{};
    std::array<std::array<float, 128>, 4> trails{}; // older spectra, newest first
    juce::Path spectrumPath;
    std::array<juce::Path, 4> trailPaths;
    int trailTick = 0, trailCount = 0;
    bool spectrumValid = false, runtimeActive = false, analyzerEnabled = false, analyzerGateOpen = false;

    Node hoveredNode = none, draggingNode = none, focusNode = none;
    juce::Point<float> focusPosition;
    bool focusPositionValid = false;
    float focusStrength = 0.0f;
    juce::Point<float> mouseDownPosition;
    float grabOffsetX = 0.0f, dragStartResonance = 0.0f;
    bool keysealDrag = false;
    float dragVisualHz = 20000.0f;
    juce::RangedAudioParameter* cutoffParameter = nullptr;
    juce::RangedAudioParameter* resonanceParameter = nullptr;
    std::optional<orlune::ui::SoundEdit> dragEdit; // a plain node drag's, press to release
    OrluneUI::LayerImageCache backgroundCache;

private:
    void parameterChanged (const juce::String& parameterId, float newValue) override;
    float raw (const char* id, float fallback) const;
    bool linkOn() const;
    bool bandMode() const;
    // The node's cutoff and resonance ids.
    std::pair<juce::String, juce::String> dragIds (Node node) const;
    void endDrag();
    void rebuildResponsePaths();
    void rebuildLiveResponsePaths();
    void buildResponsePaths (std::array<juce::Path, 3>& paths, const ResponseResult& result) const;
    void buildSpectrumPath (juce::Path& path, const std::array<float, 128>& levels, float pixelsPerStep) const;
    // The static request, and the live one while modulation moves the filters; each worker at
    // most every second tick.
    void submitRequests();
    // Live results asked for before now are ignored; the live picture is dropped.
    void restartLiveRun();
    bool isSignificant (const LiveFilterState& state) const { return liveDeltaStrength (state) > 0.0008f; }
    void rebuildSpectrumPath();
    void rebuildSpectrumTrailPaths();
    void clearSpectrum();
    // Layers 1 to 5: background, plot shading, grid and labels.
    void paintBackground (juce::Graphics&, const FilterCoreColours&) const;
    void paintNode (juce::Graphics&, Node, juce::Colour) const;
    void paintInfoBox (juce::Graphics&, juce::Colour accent) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedFilterGraph)
};
