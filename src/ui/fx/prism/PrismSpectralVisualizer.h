#pragma once

#include "dsp/fx/SpectralPrismSnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include "ui/foundation/timing/ShowingTimer.h"

namespace OrluneUI
{
struct ThemeMaterials;
}

namespace Zuzorudiv
{
// The Prism card's display: the module's active band over its spectrum, logarithmic from
// 120 Hz (left) to 12 kHz (right). Compact: one blended spectrum with the band and its
// centre. Expanded: the input and output spectra apart, the warp contour across the band,
// the stereo-split strip and a footer with the warp, memory, diffuse and split values. The
// panel copies snapshots into the target; a 16 ms tick glides the shown values towards it
// and repaints. Everything dims while the module is bypassed. Draws only; takes no mouse
// input. Message thread.
class PrismSpectralVisualizer : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 16;
    static constexpr int numBands = SpectralPrismSnapshot::kNumBands;
    using Spectrum = std::array<float, numBands>;

    // Where the band lies across the plot, as fractions of its width.
    struct BandSpan
    {
        float centre, lo, hi;
    };

    PrismSpectralVisualizer();
    ~PrismSpectralVisualizer() override;

    void paint (juce::Graphics&) override;
    // Idles while the display is not showing; otherwise advances and repaints.
    void timerCallback() override;
    // One step of the animation phase and of the glide towards the target.
    void advance();

    void setExpanded (bool shouldBeExpanded);
    void setBypassed (bool shouldBeBypassed);
    void setTarget (const SpectralPrismSnapshot& snapshot) { target = snapshot; }

    // The band of a focus (Hz) and span (octaves).
    static BandSpan bandSpan (float focusHz, float spanOctaves);
    // The exponent of the warp contour: 0.55 at warp -1, 1.1 at 0, 1.65 at 1.
    static float contourExponent (float warp);
    // The readout of the title row: "2600 Hz", expanded "2600 Hz  ·  2.0 oct".
    juce::String readoutText() const;
    // The open path through the 64 values over the area, rising from `floor` (a fraction of
    // the height above the bottom) to 2 px under the top.
    juce::Path buildTrace (const Spectrum& values, juce::Rectangle<float> area, float floor) const;

    bool expanded = false;
    bool bypassed = false;
    float phase = 0.0f;
    float pulse = 0.0f;
    SpectralPrismSnapshot target;
    Spectrum shownInput{}, shownOutput{};
    float shownFocus = 2600.0f, shownSpan = 2.0f, shownWarp = 0.1f, shownDiffuse = 0.25f, shownMemory = 0.2f,
          shownSplit = 0.25f, shownBalance = 0.0f;

private:
    struct Palette;
    Palette paletteFor (const OrluneUI::ThemeMaterials&) const;
    void paintPlot (juce::Graphics&, const Palette&, juce::Rectangle<float> plot);
    void paintFooter (juce::Graphics&, const Palette&, juce::Rectangle<float> footer);

    juce::Font titleFont, readoutFont, footerFont, bypassFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrismSpectralVisualizer)
};
} // namespace Zuzorudiv
