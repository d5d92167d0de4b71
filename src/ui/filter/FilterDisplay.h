#pragma once

#include "processor/feeds/FilterResponseCalls.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/edit/SoundEdit.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;

// The hexagonal screen of a synth-page filter panel: the filter's magnitude response on a
// -24..+24 dB grid over a logarithmic 20 Hz..Nyquist axis, at the live modulated cutoff, and
// with "FILTER_LINK" on the other filter's response at its own cutoff. The whole screen is
// also the filter's handle: a drag moves cutoff (horizontally, 20 Hz..20 kHz over the width)
// and resonance (vertically, the full range over the height) relative to the press, as one
// host gesture per parameter, or as one Key Seal lock gesture while WRITE is on. A double
// click calls onDoubleClick.
//
// A 33 ms timer rebuilds the curves from the processor's response query while the display
// shows and what they are measured from changed, and repaints the display when they changed.
// Message thread only.
class FilterDisplay : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 33;
    static constexpr const char* keySealGestureName = "Key Seal Filter Display Gesture";

    // Filter 0 or 1 of the processor; its cutoff and resonance parameters are looked up once.
    FilterDisplay (MirewhelpAudioProcessor& processor, int filterIndex);
    ~FilterDisplay() override;

    // The drag's frequency scale: 0 below 20 Hz, else ((min (f, 20000) - 20) / 19980)^0.45
    // within 0..1; and back, within 20..20000 Hz.
    static float frequencyToPosition (float frequencyHz) noexcept;
    static float positionToFrequency (float position) noexcept;

    // The screen of a display of a size: the outer hexagon (flat top and bottom) around
    // (w / 2, h / 2 - 4) with radius min (w, h) / 2 x 0.82, the inner one at 0.96 of it, and
    // the plot inside the inner hexagon's bounds, 10 px in from its top and bottom.
    struct Geometry
    {
        juce::Point<float> centre;
        float radius = 0.0f;
        juce::Path outer, inner;
        juce::Rectangle<float> innerBounds;
        float left = 0.0f, top = 0.0f, plotWidth = 0.0f, plotHeight = 0.0f, bottom = 0.0f;

        bool hasPlot() const noexcept { return plotWidth > 0.0f && plotHeight > 0.0f; }
    };
    static Geometry geometryFor (float width, float height);

    // Rebuilds both curves: this filter's at the processor's modulated cutoff (the cutoff
    // parameter until the audio thread first published one), and the other filter's at its
    // own cutoff when the link is on (else empty).
    void updateFilterCurve();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    // Returns at once while the display is not showing; else the curves when what they are
    // drawn from changed, and a repaint when they changed.
    void timerCallback() override;

    std::function<void()> onDoubleClick;

    MirewhelpAudioProcessor& processor;
    const int filterIndex;
    juce::RangedAudioParameter* const cutoffParameter;
    juce::RangedAudioParameter* const resonanceParameter;
    juce::Path curvePath, linkedCurvePath;
    float dragStartX = 0.0f;         // the cutoff's position at the press, on the drag scale
    float dragStartResonance = 0.0f; // the normalised resonance at the press
    bool parameterGestureActive = false;
    bool keySealGestureActive = false;
    std::optional<orlune::ui::SoundEdit> dragEdit; // the plain drag's, press to release
    int curveBuilds = 0; // times the curves were built

private:
    // What both curves are drawn from: equal keys draw equal curves.
    struct CurveKey
    {
        FilterResponseCalls::FilterCurveInputs own, linked;
        float cutoffOverride = 0.0f; // the live cutoff this filter is drawn at (0: its parameter)
        bool linkOn = false;
        double nyquist = 0.0;
        int width = 0, height = 0;

        bool operator== (const CurveKey&) const = default;
    };
    CurveKey currentCurveKey();
    void buildCurves (const CurveKey&);

    // The curve of a filter into `path` (cleared first); a positive override replaces the
    // filter's cutoff.
    void buildCurve (juce::Path& path, int filter, float cutoffOverride);
    bool linkIsOn() const;
    void paintScreen (juce::Graphics&, const Geometry&);

    const juce::String cutoffId, resonanceId;
    // What each tick reads, looked up once: both filters' curve inputs and the link.
    const FilterResponseCalls::FilterCurveParameters ownParameters, otherParameters;
    const std::atomic<float>* const linkValue;
    std::vector<double> frequencies, magnitudes; // one per plot column, kept between ticks
    double frequenciesNyquist = 0.0;
    CurveKey builtKey;
    bool curvesBuilt = false;
    juce::Path nextCurvePath, nextLinkedCurvePath; // a tick's curves, kept to reuse their storage
    OrluneUI::LayerImageCache screenCache; // the frame, glass and grid under the curves

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDisplay)
};
