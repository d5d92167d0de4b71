#pragma once

#include "ui/foundation/ThemeMaterials.h"
#include "ui/sample/GrainFieldView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>

// One oscillator's compact sample waveform in a hexagonal frame, with the grain field view
// inside it while the oscillator plays the grain field. So far it keeps its theme and grain
// mode, places the grain field view and carries the callbacks its panel installs; the
// waveform, markers and controls come with the sample slot's own work. Message thread.
class SampleHexWaveformComponent : public juce::Component
{
public:
    enum class MarkerKind
    {
        none,
        start,
        end,
        loopStart,
        loopEnd
    };

    explicit SampleHexWaveformComponent (int oscillatorNumber)
        : oscillator (oscillatorNumber)
    {
        addChildComponent (grainView);
    }

    // Shows or hides the grain field view; the mode it has already changes nothing.
    void setGrainMode (bool on)
    {
        if (on == grainMode)
            return;
        grainMode = on;
        grainView.setVisible (on);
        resized();
        repaint();
    }
    bool isGrainMode() const noexcept { return grainMode; }

    void applyThemeMaterials (const OrluneUI::ThemeMaterials& theme)
    {
        materials = theme;
        repaint();
    }

    // The grain field view fills the middle of the hexagon (radius 0.41 x the smaller side).
    void resized() override
    {
        const float radius = 0.41f * (float)juce::jmin (getWidth(), getHeight());
        const float w = 2.0f * radius, h = std::sqrt (3.0f) * radius;
        const float x = (float)getWidth() * 0.5f - radius, y = (float)getHeight() * 0.5f - h * 0.5f;
        grainView.setBounds (juce::roundToInt (x + 0.15f * w), juce::roundToInt (y + 0.24f * h),
                             juce::roundToInt (0.7f * w), juce::roundToInt (juce::jmax (0.52f * h - 3.0f, 32.0f)));
    }

    const int oscillator;
    GrainFieldView grainView;
    OrluneUI::ThemeMaterials materials;

    std::function<void (const juce::File&)> onSampleFileDropped, onUnsupportedFileDropped;
    std::function<void()> onLoadRequested, onMenuRequested, onOpenBayRequested, onModeClicked, onReverseClicked,
        onClassicClicked, onGrainfieldClicked, onDirectionClicked, onFreezeClicked, onGrainPositionDragStarted,
        onGrainPositionDragEnded;
    std::function<void (float)> onGrainPositionMoved;
    std::function<void (MarkerKind)> onMarkerDragStarted, onMarkerDragEnded;
    std::function<void (MarkerKind, float)> onMarkerMoved;

private:
    bool grainMode = false;
};
