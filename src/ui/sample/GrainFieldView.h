#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The grain field inside the compact sample waveform: where the grains of the oscillator's
// grain field sit in the sample. For now a view without a picture that its host shows,
// places and wires; the grains, the status word and the position drag come with the grain
// field's own work. Message thread.
class GrainFieldView : public juce::Component
{
public:
    // The status word under the compact waveform's buttons (none yet).
    juce::String makeStatusText() const { return {}; }

    std::function<void()> onPositionGestureStart;
    std::function<void (float)> onPositionChanged;
    std::function<void()> onPositionGestureEnd;
    std::function<void()> onDoubleClick;
    std::function<void()> onClickWithoutSample;
    std::function<void()> onPopupMenuClick;

    // 0 full (sample bay), 1 compact (oscillator panel).
    int displayMode = 0;
    // The owner has put the view into grain mode.
    bool live = false;
    // The last telemetry read of the grain engine succeeded.
    bool telemetryValid = false;
};
