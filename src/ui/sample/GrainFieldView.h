#pragma once

#include "dsp/voice/granular/GrainTelemetryFrame.h"
#include "dsp/voice/sampling/SampleAsset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace juce
{
class AudioProcessorValueTreeState;
} // namespace juce

// The picture of one oscillator's grain engine: the sample as a mirrored peak envelope, the
// scan centre with its spray window, the grain size, the scan direction and speed, the onsets
// while anchoring is used, and the grains the voices play right now. A horizontal drag sets
// the grain position. The view reads no processor: its owner copies the sample, the grain
// parameters and the voices' combined telemetry into its public members and handles the
// position gesture through the callbacks. Full size in the sample bay (displayMode 0), compact
// in the oscillator panel's waveform (1). Message thread only.
class GrainFieldView : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int envelopeBuckets = 256;
    static constexpr const char* positionTooltip = "GRAINFIELD - drag horizontally to set Position";

    GrainFieldView();

    // A telemetry frame before any voice has published: everything zero, the scan centred.
    static ORLUNE::Granular::GrainTelemetryFrame idleTelemetry() noexcept
    {
        ORLUNE::Granular::GrainTelemetryFrame frame;
        frame.scanPosition = 0.5f;
        return frame;
    }

    // Takes the sample and builds its envelope: bucket i holds the largest absolute value over
    // the channels of frames N*i/256 .. N*(i+1)/256 (at least one frame). The same asset with
    // the same revision changes nothing and repaints nothing.
    void setAsset (std::shared_ptr<const ORLUNE::Sampling::SampleAsset> newAsset, uint64_t revision);

    // Copies oscillator `oscillator`'s grain parameters (raw values) into position, spray,
    // sizeMs, scanRate, coherence, anchor, direction and freeze, clamped to the view's ranges;
    // a missing parameter gives the parameter's default, a non-finite value the range's low
    // end. True when any of them changed.
    bool readParameters (const juce::AudioProcessorValueTreeState& parameters, int oscillator);

    // Takes the voices' combined telemetry and whether reading it succeeded; repaints only
    // when what the view draws of it changed.
    void showTelemetry (const ORLUNE::Granular::GrainTelemetryFrame& frame, bool valid);

    // The word at the right of the text band: "DORMANT", "FROZEN", "ANCHOR PENDING",
    // "<n> GRAINS  <load>%" or "READY".
    juce::String makeStatusText() const;
    // An asset with one or two channels whose length is positive and matches its buffer.
    bool hasPlayableSample() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    std::function<void()> onPositionGestureStart;
    std::function<void (float)> onPositionChanged;
    std::function<void()> onPositionGestureEnd;
    std::function<void()> onDoubleClick;
    std::function<void()> onClickWithoutSample;
    std::function<void()> onPopupMenuClick; // right button or Ctrl with the left

    std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset;
    uint64_t assetRevision = 0;
    std::array<float, envelopeBuckets> peakEnvelope{}; // 0..1
    // The voices' combined telemetry, and whether the last read of it succeeded.
    ORLUNE::Granular::GrainTelemetryFrame telemetry = idleTelemetry();
    bool telemetryValid = false;
    bool dragging = false; // a position drag runs
    // The owner has put the view into grain mode.
    bool live = false;
    // The grain parameters, already clamped to their ranges by the owner.
    bool freeze = false;
    float position = 0.5f, spray = 0.08f, sizeMs = 90.0f, scanRate = 0.0f, coherence = 0.72f, anchor = 0.0f;
    int direction = 0; // 0 Forward, 1 Reverse, 2 Alternating, 3 Random
    // 0 full (sample bay), 1 compact (oscillator panel); other values draw as full without
    // the title.
    int displayMode = 0;
    juce::Rectangle<float> plotArea; // recomputed by every layout and paint, used by the mouse

private:
    void updatePlotArea();
    float positionAt (float x) const noexcept;
    void movePositionTo (float x);
    void scanEnvelope();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrainFieldView)
};
