#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

namespace Zuzorudiv
{
// The tap display of the delay card: every active tap as a glowing disc placed by its delay
// time (left to right over the display's range) and its stereo position (+1 at the top), over
// a grid that drifts slowly to the right and, in tempo sync, is spaced in sixteenth notes. A
// short flash at the left edge marks each onset the delay detects in its input. It only
// displays: clicks pass through it and it draws no text.
//
// The card feeds it from its own timer; the display's 16 ms timer advances the grid and
// repaints only while a flash fades or after the card set new values. Message thread.
class DelayVisualizer : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 16;
    static constexpr int traceLength = 256;

    struct TapInfo
    {
        double timeSeconds = 0.0; // delay time of the tap
        float activity = 0.0f;    // 0..1, the tap's smoothed output level
        float pan = 0.0f;         // -1..1, +1 drawn at the top
    };

    // Where the display draws, from its size: the card and the plot inside it.
    struct Geometry
    {
        juce::Rectangle<float> card, plot;
        float baseline = 0.0f;
    };

    DelayVisualizer();
    ~DelayVisualizer() override;

    // Takes the taps (the vector keeps its storage); marks a repaint only when one differs.
    void setTaps (const std::vector<TapInfo>& newTaps);
    // Stores the timing (the range never below 0.01 s); marks a repaint only on a change.
    void setTiming (double newBpm, bool newTempoSync, double newRangeSeconds, float newTone);
    // Lights the onset flash; it fades over 25 ticks.
    void triggerOnsetFlash();
    // 0 compact, 1 expanded; the drawing is the same in both. Repaints.
    void setViewMode (int mode);

    Geometry getGeometry() const noexcept;
    // Grid spacing in pixels for the current timing and width (0.1 s, or a sixteenth note in
    // tempo sync), and the distance after which the grid's drift snaps back.
    float getGridSpacing() const noexcept;
    float getGridWrap() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    // Drifts the grid by half a pixel, fades the flash and repaints when something changed.
    void timerCallback() override;

    // Edits of a tap (index 0..7) that the card writes to its parameters; the display itself
    // raises neither, as it takes no pointer input.
    std::function<void (int tapIndex, float time, float pan)> onTapMoved;
    std::function<void (int tapIndex, float level)> onTapLevelChanged;

    int viewMode = 0;
    bool tempoSync = false;
    double bpm = 120.0;
    double rangeSeconds = 1.0; // the plot's span, left edge to right edge
    float tone = 0.0f;         // 0..1, turns the discs' hue by up to a fifth of a turn
    std::vector<TapInfo> taps;
    std::array<float, traceLength> traceSamples{}; // drawn about the baseline
    float gridPhase = 0.0f;                        // pixels
    float onsetFlash = 0.0f;                       // 0..1
    juce::Colour accentColour{0xff00ffffu};        // base of the dark look
    bool needsRepaint = false;

private:
    juce::Path tracePath; // refilled in place on every paint
    // The card's shadow, fill and outline and the plot's fill and border: they change only
    // with the size and the look.
    OrluneUI::LayerImageCache backdrop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayVisualizer)
};
} // namespace Zuzorudiv
