#pragma once

#include "dsp/fx/DynamicsTelemetry.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Zuzorudiv
{
// The display of the dynamics card: the transfer curve with its threshold and ceiling, the
// input and output meters and, while the module splits into bands, the spectra, band regions,
// crossovers, band trims and a row of value chips. Threshold, ceiling, up/down balance, both
// crossovers and the three trims are edited by dragging. The card writes the public state on
// its 33 ms tick and repaints; the display has no timer and reads no parameter. Message thread.
class DynamicsVisualizer : public juce::Component
{
public:
    enum class DragPhase
    {
        Begin = 0,
        Drag = 1,
        End = 2
    };

    enum class DragTarget
    {
        None = 0,
        Threshold,
        Ceiling,
        UpDownBalance,
        LowCrossover, // two bands: the split, which moves both crossovers
        HighCrossover,
        LowTrim,
        MidTrim,
        HighTrim
    };

    // The lane's parameter values in parameter units.
    struct ParameterSnapshot
    {
        int mode = 0;     // 0 Clean, 1 Punch, 2 Glue, 3 Up/Down MB, 4 Limit
        int bandMode = 0; // effective: 0 full band, 1 two bands, 2 three bands
        int clip = 1;     // 0 Off, 1 Soft, 2 Hard
        bool autoMakeup = true;
        bool multiband = false; // bandMode != 0
        float thresholdDb = -18.0f;
        float ratio = 4.0f;
        float amount = 0.5f;
        float kneeDb = 6.0f;
        float ceilingDb = -1.0f;
        float mix = 1.0f;
        float upDownBalance = 0.0f;
        float lowCrossoverHz = 120.0f;
        float highCrossoverHz = 2500.0f;
        float lowTrimDb = 0.0f;
        float midTrimDb = 0.0f;
        float highTrimDb = 0.0f;
    };

    using ValueCallback = std::function<void (float, DragPhase)>;
    using Clock = juce::uint32 (*)();

    DynamicsVisualizer();
    ~DynamicsVisualizer() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void rebuildLayout();
    DragTarget getDragTargetAt (juce::Point<float> position) const;
    void updateDragValue (juce::Point<float> position, DragPhase phase);

    // An outline with 45-degree corners cut by `cut`, limited to a quarter of the width and
    // 0.45 of the height.
    static juce::Path makeChamferedRect (juce::Rectangle<float> r, float cut);
    // Writes the outline into `path`, which is cleared first.
    static void makeChamferedRect (juce::Path& path, juce::Rectangle<float> r, float cut);

    const OrluneUI::ThemeMaterials& getActiveThemeMaterials() const;

    // One line of the display face ("Orbitron") fitted into `area` rounded to whole pixels.
    static void drawSmallText (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area,
                               juce::Justification, juce::Colour, float size, bool bold = true);
    // The colours of a mode: the curve and lines, and the companion of the pressure fills.
    static juce::Colour modeAccent (int mode);
    static juce::Colour pressureAccent (int mode);

    // Two crossovers of the same ratio centred geometrically on `split`, each within its range.
    static std::pair<float, float> linkedXoversForTwoBandSplit (float split, float lowHz, float highHz);
    // The transfer curve's output level for an input level, both in dB.
    float transferOutputDb (float inputDb) const;
    // The multiband view: a band split in the parameters or still in the engine.
    bool isMultibandView() const;

    // The crossover lines for `bands` (1 two bands, 2 three bands), as drawn and hit-tested:
    // x1 at the split (two bands) or the low crossover, x2 at the high crossover, kept apart
    // and inside the plot; `split` is the frequency at x1.
    struct BandGeometry
    {
        float x1 = 0.0f, x2 = 0.0f, split = 0.0f;
    };
    BandGeometry bandGeometry (int bands) const;

    DynamicsTelemetry telemetry;
    ParameterSnapshot params;
    // Smoothed input peak, output peak, gain reduction and ceiling reduction, dB.
    std::array<float, 4> smoothedMeters {-120.0f, -120.0f, 0.0f, 0.0f};
    std::int64_t lastTelemetryMs = 0; // clock value at the card's last copy
    bool hasTelemetry = false;
    bool bypassed = false;
    int viewMode = 0; // 0 compact, 1 expanded
    // The millisecond counter the dimming compares with `lastTelemetryMs`; tests replace it.
    Clock clock = &juce::Time::getMillisecondCounter;
    // Off: everything is drawn straight into the context with the plain drawing calls, the
    // static layers on every paint and the plot not composed in the target's pixels (tests that
    // record the drawing turn it off).
    bool cacheStaticLayers = true;
    // The last paint composed the multiband plot in the target's pixels (see composePlotLayer).
    bool plotComposed = false;

    bool layoutValid = false;
    juce::Rectangle<float> frameBounds, headerBounds, plotBounds, inputMeterBounds, outputMeterBounds, bayBounds,
        multibandBayBounds;

    DragTarget activeTarget = DragTarget::None;
    juce::Point<float> dragStart;
    bool dragStartedInBay = false;
    // Balance, low crossover, high crossover, low, mid and high trim at mouse-down.
    std::array<float, 6> dragStartValues {};

    ValueCallback onThresholdChange, onCeilingChange, onUpDownBalanceChange, onLowCrossoverChange,
        onHighCrossoverChange, onLowTrimChange, onMidTrimChange, onHighTrimChange;

private:
    // The eight callbacks by index, in declaration order.
    enum Channel
    {
        thresholdChannel,
        ceilingChannel,
        balanceChannel,
        lowXoverChannel,
        highXoverChannel,
        lowTrimChannel,
        midTrimChannel,
        highTrimChannel,
        numChannels
    };

    struct ChipGeometry
    {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f, gap = 0.0f;
        juce::Rectangle<float> slot (int i) const { return {x + (float)i * (width + gap), y, width, height}; }
    };

    ValueCallback& callbackFor (Channel channel);
    // Sends a value to a callback: Begin marks it begun; Drag and End reach only begun ones.
    void report (Channel channel, float value, DragPhase phase);
    void updateCursor (DragTarget target);

    bool isExpanded() const { return viewMode == 1; }
    ChipGeometry chipGeometry() const;
    float levelX (float db) const;
    float levelY (float db) const;
    float frequencyX (float hz) const;

    // A horizontal or vertical line as drawLine draws it, and dashes as drawDashedLine places them.
    static void drawStraightLine (juce::Graphics&, juce::Line<float>, float thickness);
    static void drawDashedStraightLine (juce::Graphics&, juce::Line<float>, const float* dashes, int numDashes,
                                        float thickness);

    // Painting steps: DynamicsVisualizerPaint.cpp and DynamicsVisualizerMultiband.cpp.
    // Header cells and meters: their outlines and labels, their values, or both.
    enum class CellParts
    {
        all,
        frames,
        values
    };

    OrluneUI::LayerKey backdropKey (const OrluneUI::ThemeMaterials&) const;
    void drawStaticLayers (juce::Graphics&, const OrluneUI::ThemeMaterials&, bool withFrames);
    void drawFrame (juce::Graphics&, const OrluneUI::ThemeMaterials&);
    void drawHeader (juce::Graphics&, const OrluneUI::ThemeMaterials&, CellParts);
    void drawPlotGrid (juce::Graphics&, const OrluneUI::ThemeMaterials&);
    void drawTransferCurve (juce::Graphics&, const OrluneUI::ThemeMaterials&);
    void drawThreshold (juce::Graphics&);
    void drawCeiling (juce::Graphics&);
    void drawEdgeMeters (juce::Graphics&, CellParts);
    void drawMeter (juce::Graphics&, juce::Rectangle<float>, float levelDb, juce::Colour, const char* shortLabel,
                    const char* longLabel, const OrluneUI::ThemeMaterials&, CellParts);
    void drawCeilingReductionBar (juce::Graphics&);
    void drawReadoutBay (juce::Graphics&, const OrluneUI::ThemeMaterials&);
    void drawDimming (juce::Graphics&);
    void drawSpectrumTrace (juce::Graphics&, juce::Rectangle<float>);
    std::array<juce::Rectangle<float>, 3> bandRegionRects (int bands) const;
    void drawBandRegions (juce::Graphics&);
    void drawMultibandOverlay (juce::Graphics&, juce::Rectangle<float>);
    void drawMultibandControlBay (juce::Graphics&, juce::Rectangle<float>);
    void drawControlBayPlate (juce::Graphics&, juce::Rectangle<float> plate);
    void drawTrace (juce::Graphics&, const std::array<float, DynamicsTelemetry::kNumSpectrumBands>&, juce::Colour,
                    float strength, bool fill, bool perBand);
    // The columns a segment of a trace covers (whole pixels), empty below one pixel.
    juce::Rectangle<int> traceSegmentClip (float xa, float xb) const;
    void drawTraceSegment (juce::Graphics&, juce::Colour, float xa, float xb, float strength, bool fill, bool outline);
    void drawBandRegion (juce::Graphics&, juce::Rectangle<float>, juce::Colour, float activity, float trimDb);
    void drawCrossoverMarker (juce::Graphics&, float x, const juce::String& label, const juce::String& value,
                              juce::Colour, bool active);
    void drawBandHandle (juce::Graphics&, juce::Rectangle<float>, const char* name, float trimDb, float gainDb,
                         juce::Colour, DragTarget);
    void drawChip (juce::Graphics&, int slot, const juce::String& label, const juce::String& value, juce::Colour);

    // Gesture state taken at mouse-down: the band topology and the multiband test hold for the
    // whole gesture, and only callbacks that got Begin get Drag and End.
    bool gestureActive = false;
    int gestureBandMode = 0;
    bool gestureMultiband = false;
    std::array<bool, numChannels> begun {};
    std::array<float, numChannels> lastReported {};

    // The multiband plot composed in the target's pixels (DynamicsVisualizerPlotLayer.cpp): the
    // backdrop is blended in row by row, but for the plot and a small margin, where it is opaque
    // and its pixels are copied; the spectrum areas, band tints and waves are blended into the
    // rows straight. Only on a software context that only translates, at one device pixel per
    // unit, whose clip holds that area whole; elsewhere everything is drawn with the drawing calls.
    juce::Rectangle<int> plotLayerArea() const;
    static bool drawsPixelForPixel (juce::Graphics&);
    bool preparePlotLayer (juce::Graphics&, const OrluneUI::LayerKey&, const OrluneUI::ThemeMaterials&);
    void blendBackdrop();
    void composePlotLayer (juce::Graphics&);
    // While the plot is composed (pixelTarget set), the large fills go straight into its pixels
    // with the renderer's arithmetic: the band tints exactly as its fillRect, the areas under the
    // spectrum and the waves with their edges' coverage found from four samples per column. Both
    // take the vertical gradient top (at y0) -> bottom (at y1) and return false, drawing nothing,
    // when the area's top or bottom is not on a pixel row.
    bool tintLayerRect (juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom);
    // The same gradient over r straight into g as rows of one colour each (the renderer fills a
    // colour several times faster than a gradient), while pixelFills holds; r's top on a row.
    bool fillGradientRows (juce::Graphics&, juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom);
    // A rectangle inside the composed plot's area with its sides on whole pixels, filled with the
    // gradient top -> bottom (or the colour top) straight into the target, after the plot is
    // composed and while the paint lasts.
    bool blendRowsOntoTarget (juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom, bool gradient);
    bool fillLayerUnder (const juce::Point<float>* points, int numPoints, float left, float right, float bottom,
                         juce::Colour top, float y0, juce::Colour bottomColour, float y1);
    // A path filled into the composed plot once, each of `count` column ranges in its colour, as
    // filling it once per range inside that range's clip would.
    void fillOutlineInColumns (const juce::Path&, const std::array<juce::Rectangle<int>, 3>& columns,
                               const std::array<juce::Colour, 3>& colours, int count);

    juce::Image backdropPixels; // the static layers while the plot is composed, its area opaque
    bool plotBackdropOpaque = false;
    juce::Image targetImage; // the software context's, while a paint composes the plot
    juce::Point<int> targetOrigin; // the device position of the context's origin on it
    const juce::RectangleList<int>* targetClip = nullptr; // the renderer's, on targetImage, until blendBackdrop
    juce::Image::BitmapData* pixelTarget = nullptr; // the plot's area on targetImage
    // This paint caches and goes to a software context at one device pixel per unit: the fills
    // above may be used.
    bool pixelFills = false;
    OrluneUI::LayerKey plotBackdropKey;
    juce::Rectangle<int> plotBackdropArea;
    std::array<juce::PixelARGB, 256> gradientTable;
    std::vector<int> layerColumns;
    std::array<juce::Point<float>, DynamicsTelemetry::kNumSpectrumBands> spectrumPoints;
    std::array<juce::Point<float>, 27> wavePoints;

    // Refilled in place on every paint.
    juce::Path scratchPath, curvePath, areaPath, wavePath, traceOutline;
    // The frame, screen, top stripe, plot well and level grid: they change only with the size,
    // the view, the mode and the theme; and the multiband bay's plate with its chips.
    OrluneUI::LayerImageCache backdrop, bayLayer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicsVisualizer)
};
} // namespace Zuzorudiv
