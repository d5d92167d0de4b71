#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include "ui/foundation/timing/ShowingTimer.h"

namespace Zuzorudiv
{
// The three-band EQ's response picture: a grid from 20 Hz to 20 kHz and -18 to +18 dB, the
// curve the five parameters give (two logistic shelves at 150 Hz and 4 kHz and a bell on the
// mid band) and a handle per band on its own gain. The curve is approximated from the
// parameter values, cached and rebuilt at the first paint after the values or the size
// change; a 33 ms timer looks at the values while the display shows. Message thread.
class EQResponseDisplay : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    enum Band
    {
        low = 0,
        mid = 1,
        high = 2
    };

    // The parameter order of the value pointers.
    enum Value
    {
        lowGain,
        midFreq,
        midGain,
        highGain,
        midQ,
        numValues
    };

    static constexpr int timerIntervalMs = 33;
    static constexpr int curvePoints = 160;
    static inline const juce::Colour curveColour{0xff4edba0u};

    // `parameterIds` in the order of Value; a missing parameter leaves its value unset.
    EQResponseDisplay (juce::AudioProcessorValueTreeState& parameters,
                       const std::array<juce::String, numValues>& parameterIds);
    ~EQResponseDisplay() override;

    // A gain value 0..1 in dB: (v - 0.5) x 24.
    static float gainDb (float value) noexcept { return (value - 0.5f) * 24.0f; }
    // The mid band's centre for a value 0..1 (limited): 200 x 25^v Hz.
    static float midCentreHz (float value) noexcept;
    // The bell's width in decades for a Q: 13 below 0.1, else 1.3 / min(Q, 8).
    static float bellWidthFor (float q) noexcept;
    // The curve's level in dB at log10(frequency) `u`, for the three gains in dB, the bell's
    // centre (log10 Hz) and width.
    static float levelAt (float u, float lowDb, float midDb, float highDb, float centre, float width) noexcept;

    // The plot inside the display's background.
    juce::Rectangle<float> getPlotArea() const;
    // Where a frequency and a level lie in a plot (levels limited to -18..+18 dB).
    static float xForFrequency (juce::Rectangle<float> plot, float hz) noexcept;
    static float yForLevel (juce::Rectangle<float> plot, float db) noexcept;
    // Whether every parameter exists (no curve and no handles otherwise).
    bool hasAllValues() const noexcept;
    // The centre of a band's handle in a plot; needs every value.
    juce::Point<float> handleCentre (juce::Rectangle<float> plot, Band band) const;
    // The cached curve, built for the plot when empty and every value exists.
    const juce::Path& getCurve();

    void paint (juce::Graphics&) override;
    void resized() override;
    // Rebuilds and repaints when a value moved since the curve was drawn; idle while hidden.
    void timerCallback() override;
    void drawBandHandle (juce::Graphics& g, juce::Rectangle<float> plot, Band band) const;

    juce::AudioProcessorValueTreeState& parameters;
    std::array<std::atomic<float>*, numValues> values{};
    juce::Path curve;

private:
    float valueOf (Value v) const noexcept { return values[(size_t)v]->load(); }

    std::array<float, numValues> drawnValues{}; // the values the cached curve shows

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQResponseDisplay)
};
} // namespace Zuzorudiv
