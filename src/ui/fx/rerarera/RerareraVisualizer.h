#pragma once

#include "dsp/fx/RerareraTelemetry.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include "ui/foundation/timing/ShowingTimer.h"

namespace Zuzorudiv
{
// The Rerarera card's step, capture and sync monitor: a header with the title and status
// chips, the last 16 step events as bars (the most recent on the left, accented), the
// captured slice with its window and, in the expanded view, slice, loops, spread and mix
// cells. Its owner hands over telemetry records, the bypass state and the view mode; a 16 ms
// timer smooths them and repaints while the monitor is showing. A non-finite value counts as
// 0. Takes no mouse input. Message thread.
class RerareraVisualizer : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    using Telemetry = ORLUNE::Visualization::RerareraTelemetry;
    static constexpr int timerIntervalMs = 16;
    static constexpr int numSteps = Telemetry::kHistoryLength;
    static constexpr int numShapePoints = Telemetry::kPictureLength;

    RerareraVisualizer();
    ~RerareraVisualizer() override;

    // 0 compact, 1 expanded; repaints when the mode changes.
    void setViewMode (int mode);
    // Repaints when the state changes.
    void setBypassed (bool shouldBeBypassed);
    // Keeps the record as the smoothing target; repaints.
    void setTelemetry (const Telemetry& record);

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    const OrluneUI::ThemeMaterials& getActiveThemeMaterials() const;

    // The musical division of a synced rate index, clamped to 0..15: "4 Bars" .. "1/32".
    static const juce::String& syncDivisionLabelForIndex (int index);
    // The capture window's width for a slice length over a capture area `width` wide.
    static float captureWindowWidth (float sliceMs, float width, bool expanded);

    // What the header chips, the capture notice and the loops cell show now.
    const juce::String& modeChipText() const;
    const juce::String& stateChipText() const;
    const juce::String& gridChipText() const;
    const juce::String& hostChipText() const;
    const juce::String& statusChipText() const;
    const juce::String& directionChipText() const;
    juce::String noticeText() const; // empty when no notice shows
    juce::String loopsText() const;

    struct Smoothed
    {
        float active = 0.0f, reversed = 0.0f, sync = 0.0f, locked = 0.0f, playing = 0.0f, tailHold = 0.0f;
        float gate = 0.0f, slice = 0.0f, confidence = 0.0f, repeats = 1.0f, spread = 0.0f, mix = 0.0f;
    };
    struct Step
    {
        float active = 0.0f, reversed = 0.0f, gate = 0.0f, level = 0.0f;
    };

    int viewMode = 0;
    bool bypassed = false;
    float breathePhase = 0.0f, breathe = 0.0f;
    Telemetry telemetry;
    Smoothed smoothed;
    int divisionIndex = 0;
    std::array<Step, numSteps> smoothedSteps{};
    std::array<float, numShapePoints> smoothedShape{};
    float lockFlash = 0.0f, holdFlash = 0.0f;
    bool wasLocked = false, wasHolding = false;

private:
    juce::Colour faded (juce::Colour colour, float alpha) const;
    void drawCompactHeader (juce::Graphics& g, juce::Rectangle<float> row);
    void drawExpandedHeader (juce::Graphics& g, juce::Rectangle<float> row);
    void drawSteps (juce::Graphics& g, juce::Rectangle<float> area);
    void drawCapture (juce::Graphics& g, juce::Rectangle<float> area);
    void drawMetrics (juce::Graphics& g, juce::Rectangle<float> strip);

    float k = 1.0f; // 0.4 while bypassed; set at the start of each paint
    juce::Path shapePath, arrowPath; // reserved once, refilled on every paint
    OrluneUI::LayerImageCache backdrop;
    juce::Font titleCompact, titleExpanded, chipFont, noticeFont, cellLabelFont, cellValueFont, windowFont,
        veilCompact, veilExpanded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RerareraVisualizer)
};
} // namespace Zuzorudiv
