#pragma once

#include "dsp/voice/granular/GrainTelemetryFrame.h"
#include "dsp/voice/sampling/SampleAsset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>

// The grain field inside the compact sample waveform: where the grains of the oscillator's
// grain field sit in the sample. Its owner copies the sample, the grain parameters and the
// voices' combined telemetry into it; for now it has no picture of its own, and the grains,
// the status word and the position drag come with the grain field's own work. Message
// thread.
class GrainFieldView : public juce::Component
{
public:
    // A telemetry frame before any voice has published: everything zero, the scan centred.
    static ORLUNE::Granular::GrainTelemetryFrame idleTelemetry() noexcept
    {
        ORLUNE::Granular::GrainTelemetryFrame frame;
        frame.scanPosition = 0.5f;
        return frame;
    }

    // Takes the sample to show; the same asset with the same revision changes nothing.
    void setAsset (std::shared_ptr<const ORLUNE::Sampling::SampleAsset> newAsset, uint64_t revision)
    {
        if (newAsset == asset && revision == assetRevision)
            return;
        asset = std::move (newAsset);
        assetRevision = revision;
        repaint();
    }

    // The status word under the compact waveform's buttons (none yet).
    juce::String makeStatusText() const { return {}; }

    std::function<void()> onPositionGestureStart;
    std::function<void (float)> onPositionChanged;
    std::function<void()> onPositionGestureEnd;
    std::function<void()> onDoubleClick;
    std::function<void()> onClickWithoutSample;
    std::function<void()> onPopupMenuClick;

    std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset;
    uint64_t assetRevision = 0;
    // The voices' combined telemetry, and whether the last read of it succeeded.
    ORLUNE::Granular::GrainTelemetryFrame telemetry = idleTelemetry();
    bool telemetryValid = false;
    // The owner has put the view into grain mode.
    bool live = false;
    // The grain parameters, already clamped to their ranges by the owner.
    bool freeze = false;
    float position = 0.5f, spray = 0.08f, sizeMs = 90.0f, scanRate = 0.0f, coherence = 0.72f, anchor = 0.0f;
    int direction = 0; // 0 Forward, 1 Reverse, 2 Alternating, 3 Random
    // 0 full (sample bay), 1 compact (oscillator panel).
    int displayMode = 0;
};
