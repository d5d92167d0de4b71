#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/foundation/timing/ShowingTimer.h"

namespace Zuzorudiv
{
// The transfer-curve display of the distortion card: the input-to-output curve of the chosen
// algorithm at the current drive, blended with the dry diagonal by the mix, in an accent that
// follows the algorithm, the tone and the mix. The curve is computed from the control values,
// not measured. A compact look for the rack and a larger one, whose stroke pulses, for the
// expanded card. The panel writes the fields below and sets needsRepaint; the scope's 33 ms
// timer repaints when that is set, and on every tick in the expanded look. Message thread.
class DistortionScope : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 33;
    static constexpr int curvePoints = 160;

    DistortionScope();

    void paint (juce::Graphics&) override;
    void resized() override {}
    // Idles while the scope is not showing; the first tick on showing catches up.
    void timerCallback() override;

    // The accent for the current algorithm, tone and mix; callers supply their own alpha.
    juce::Colour getAccentColour() const;
    // The quarter grid: three lines each way, white at `alpha`.
    void drawGrid (juce::Graphics& g, juce::Rectangle<float> area, float alpha) const;
    // The dry diagonal and the transfer curve over `area`.
    void drawDistortionCurve (juce::Graphics& g, juce::Rectangle<float> area, float strokeScale);
    // The transfer value at an input in -1..1 for the current algorithm and drive.
    float evalCurve (float input) const;

    int viewMode = 0; // 0 compact, 1 expanded
    float drive = 0.5f, tone = 0.5f, mix = 0.5f; // normalised 0..1
    int algorithmIndex = 0; // 0..6 (Tape .. Wavefold); any other value draws the fallback
    bool bypassed = false;
    float phase = 0.0f; // radians, 0..2 pi
    bool needsRepaint = true;

private:
    juce::Path dryPath, curvePath; // refilled in place on every paint
    // The frame's shadow and fill, the screen and its grid: they change only with the size
    // and the look.
    OrluneUI::LayerImageCache backdrop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistortionScope)
};
} // namespace Zuzorudiv
