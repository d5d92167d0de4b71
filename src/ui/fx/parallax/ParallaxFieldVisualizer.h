#pragma once

#include "dsp/fx/ParallaxTelemetry.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/foundation/pixels/SoftPolylineStroke.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

namespace Zuzorudiv
{
// The live stereo-field picture of the Parallax card: two source images pushed apart by the
// width, a phantom centre, the centre-lock spine, the anchor beam, the precedence marker, the
// air band and a mid/side trace of the module's latest output with its energy centroid; the
// expanded view adds value chips and four meter cells. The panel pushes the view mode, the
// bypass state, audio snapshots and telemetry records; a 16 ms timer smooths and animates
// them and repaints while the picture is showing. A non-finite value or sample counts as 0.
// Takes no mouse input. Message thread.
class ParallaxFieldVisualizer : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    enum class ViewMode
    {
        compact = 0,
        expanded = 1
    };

    static constexpr int timerIntervalMs = 16;
    static constexpr int compactTracePoints = 190;
    static constexpr int expandedTracePoints = 320;

    ParallaxFieldVisualizer();
    ~ParallaxFieldVisualizer() override;

    // Each repaints only when the value changes.
    void setViewMode (ViewMode mode);
    void setBypassed (bool shouldBeBypassed);
    // Copies the block into kept storage and derives the field level from it; repaints.
    void pushAudioSnapshot (const juce::AudioBuffer<float>& buffer);
    // Keeps the record as the smoothing target; repaints.
    void setTelemetry (const ORLUNE::Visualization::ParallaxTelemetry& record);

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    const OrluneUI::ThemeMaterials& getActiveThemeMaterials() const;

    // The faceted outline: an octagon whose corners are cut by `cut`, at least 3 and at most
    // a quarter of the shorter side. Empty for an empty area.
    static juce::Path makeFacetPath (juce::Rectangle<float> area, float cut);
    // A glow stroke: `passes` strokes from the narrowest and strongest to the widest and faintest.
    static void drawSoftPathStroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float baseWidth,
                                    int passes);
    // The same passes for a SoftPolylineStroke into the half-resolution glow layer, added to
    // `passes` after `count` of them; returns the new count.
    static int addSoftStrokePasses (SoftPolylineStroke::Pass* passes, int count, juce::Colour colour, float baseWidth,
                                    int strokes);

    // The word the header shows for a smoothed record, and its place in the list of words.
    static int descriptorIndexFor (const ORLUNE::Visualization::ParallaxTelemetry& values);
    static const juce::String& descriptorFor (const ORLUNE::Visualization::ParallaxTelemetry& values);
    // The skew cell's value: "+37", "-12", "0".
    static juce::String skewText (float skew);
    // The correlation chip's text: "ρ 0.53".
    static juce::String correlationText (float correlation);
    // The field level of a block: the RMS of mid and side, scaled by 1.75, limited to 0..1.
    static float levelOf (const juce::AudioBuffer<float>& buffer);

    int viewMode = 0;
    bool bypassed = false;
    juce::AudioBuffer<float> snapshot;
    ORLUNE::Visualization::ParallaxTelemetry telemetry, smoothed;
    float phase = 0.0f, pulse = 0.0f;
    float level = 0.0f, smoothedLevel = 0.0f;

private:
    struct FieldPalette
    {
        juce::Colour ink, accent, accentAlt, accentSoft, rim, wellTop, wellBottom, bodyTop, bodyBottom;
    };

    FieldPalette resolvePalette (const OrluneUI::ThemeMaterials& materials, bool light) const;
    // The frame and the viewport's well: they change only with the size, the look and the bypass.
    // `rimOnly` leaves out the opaque interior.
    void paintFrame (juce::Graphics& g, const FieldPalette& p, bool light, const OrluneUI::ThemeMaterials& m, float a,
                     juce::Rectangle<float> viewport, bool rimOnly = false);
    // The frame's part that is opaque and holds all the rest; empty when the body is not opaque.
    juce::Rectangle<int> opaqueInterior (const FieldPalette& p) const;
    void paintWell (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour wellTop, juce::Colour wellBottom,
                    float a) const;
    // Which parts a painter draws: those that follow only the knobs' values, those that also
    // follow the audio, or both.
    static constexpr int fixedParts = 1, liveParts = 2;
    void drawExpandedHeader (juce::Graphics& g, juce::Rectangle<float> row, const FieldPalette& p, float a, int parts);
    // The correlation chip's text for the smoothed value, rebuilt when its hundredths change.
    const juce::String& shownCorrelation();
    void drawCompactHeader (juce::Graphics& g, juce::Rectangle<float> row, const FieldPalette& p, bool light,
                            float a);
    void drawGlassChip (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour text,
                        const juce::String& label, float alpha) const;
    void drawStripCell (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label,
                        const juce::String& value, float amount, juce::Colour accent, float alpha, bool bipolar) const;
    void drawMeterCells (juce::Graphics& g, juce::Rectangle<float> strip, const FieldPalette& p, float a, int parts);
    // Where the parts of the picture lie for a size and the view mode.
    struct FieldLayout
    {
        bool expanded = false;
        juce::Rectangle<float> header, viewport, strip, inner, plot;
    };
    FieldLayout layoutFor (float width, float height) const;
    // What the fixed parts are drawn from, and what all but the source images are drawn from.
    OrluneUI::LayerKey fixedKey (const OrluneUI::ThemeMaterials& m, const FieldPalette& p, bool light, float a) const;
    OrluneUI::LayerKey settledKey (const OrluneUI::LayerKey& fixed) const;
    static std::uint32_t keyStep (float value);
    // Draws a layer that covers the frame: over an opaque interior, the frame's rim and the
    // layer without alpha; else the layer alone.
    template <typename Painter>
    void layOverFrame (juce::Graphics& g, OrluneUI::LayerImageCache& cache, const OrluneUI::LayerKey& key,
                       const FieldPalette& p, bool light, const OrluneUI::ThemeMaterials& m, float a,
                       const FieldLayout& L, Painter&& paintLayer);
    // The frame, header, the viewport's crisp lines and the meter cells: the fixed parts (from
    // their layer while the knobs hold still), then the live ones.
    // Returns true when the fixed glows came with the fixed layer.
    bool paintSettled (juce::Graphics& g, const FieldPalette& p, bool light, const OrluneUI::ThemeMaterials& m, float a,
                       const FieldLayout& L);
    // While the knobs hold still and the audio moves, where g draws one to one into an ARGB
    // image: the fixed parts' pixels are copied there and the glows blended in straight; the
    // trace is left. False where g is not such a context.
    bool paintLiveInPlace (juce::Graphics& g, const FieldPalette& p, bool light, const OrluneUI::ThemeMaterials& m,
                           float a, const FieldLayout& L, juce::Rectangle<int> viewportPixels);
    // `area` of an image on the component's pixels, copied into g's image within its clip.
    static void copyInPlace (juce::Graphics& g, const juce::Image& source, juce::Rectangle<int> area);
    // As layGlow over the areas touched, blended straight into g's image within its clip.
    void blendGlowInPlace (juce::Graphics& g, juce::Rectangle<int> target);
    void paintFixed (juce::Graphics& g, const FieldPalette& p, bool light, const OrluneUI::ThemeMaterials& m, float a,
                     const FieldLayout& L);
    void paintLive (juce::Graphics& g, const FieldPalette& p, float a, const FieldLayout& L);
    void updateViewportPaths (const FieldLayout& L);
    // The viewport's crisp lines: the fixed ones, then the anchor beam, air line and spine.
    void drawFixedLines (juce::Graphics& g, const FieldLayout& L, const FieldPalette& p, float a);
    void drawLiveLines (juce::Graphics& g, const FieldLayout& L, const FieldPalette& p, float a);
    // Into the glow layer: the fixed glows (floor, field, air), the live ones, then the source
    // images', which breathe with the pulse; the latter two note the areas they touch.
    void drawFixedGlows (juce::Graphics& glow, const FieldLayout& L, const FieldPalette& p, float a);
    void drawLiveGlows (const FieldLayout& L, const FieldPalette& p, float a);
    void drawSourceGlows (const FieldLayout& L, const FieldPalette& p, float a);
    // Clears the half-resolution glow layer and returns its context (in component units);
    // layGlow spreads it to full size over `target` (or only the areas noted as touched there)
    // and lays it there.
    juce::Graphics& beginGlow();
    void touchGlow (juce::Rectangle<float> area);
    void layGlow (juce::Graphics& g, juce::Rectangle<int> target, bool touchedOnly);
    // The trace of the snapshot: its points, weights and centroid; false without a trace.
    bool buildTrace (juce::Rectangle<float> plot);
    // Its soft strokes, straight into the glow layer (noting the area they touch), and its
    // crisp stroke and centroid marker.
    void drawTraceGlow (juce::Rectangle<float> plot, juce::Colour accent, juce::Colour accentSoft, float a);
    void drawTrace (juce::Graphics& g, juce::Rectangle<float> plot, juce::Colour accentAlt, juce::Colour ink, float a);
    void drawBypassOverlay (juce::Graphics& g, const FieldPalette& p);
    // A soft glow around an ellipse: `steps` ever larger and fainter fills.
    void drawGlow (juce::Graphics& g, juce::Rectangle<float> base, juce::Colour colour, float alpha, int steps);
    // The same glow straight into the glow layer, only inside `clip` (its pixels).
    void drawGlowInto (juce::Rectangle<int> clip, juce::Rectangle<float> base, juce::Colour colour, float alpha,
                       int steps);
    // The glow layer's pixels that a clip to `area` (component units) leaves.
    static juce::Rectangle<int> glowClipTo (juce::Rectangle<float> area);

    // A text built from a whole number, rebuilt only when the number changes.
    struct NumberText
    {
        int shown = std::numeric_limits<int>::min();
        juce::String text;
    };
    const juce::String& numberText (NumberText& slot, int value, const char* prefix, const char* suffix);

    bool isLight (const OrluneUI::ThemeMaterials& m) const;

    struct TraceStats
    {
        bool valid = false;
        float weightSum = 0.0f, peak = 0.0f, intensity = 0.0f;
        juce::Point<float> centroid;
    };

    juce::Path tracePath; // reserved once, refilled on every paint
    std::vector<juce::Point<float>> tracePoints; // the same points, reserved once, for its glow
    std::vector<juce::Point<float>> lensPoints;  // the core lens in glow pixels, reserved once
    SoftPolylineStroke softStroke;               // the trace's and the lens's glows
    juce::Path viewportFrame, viewportInner; // rebuilt when the viewport moves
    juce::Rectangle<float> pathsViewport;
    bool pathsExpanded = false;
    juce::Path scratchPath; // the lens and arcs, refilled where they are drawn
    juce::Path ringPath;    // each glow ring, refilled where it is drawn
    std::uint32_t snapshotHash = 0; // of the kept block's samples
    // The settled parts' layer, the key of the last paint and how many paints in a row had it.
    OrluneUI::LayerImageCache settledLayer;
    OrluneUI::LayerKey lastKey, settledLayerKey;
    int stillPaints = 0;
    // Likewise for the fixed parts (with the fixed glows).
    OrluneUI::LayerImageCache fixedLayer;
    OrluneUI::LayerKey lastFixedKey, fixedLayerKey;
    int stillFixedPaints = 0;
    TraceStats trace;
    juce::Font chipCompact, chipExpanded, cellCompact, cellExpanded, headerFont, badgeFont;
    NumberText centerChip, mixChip, widthCell, depthCell, skewCell;
    juce::String correlationShown;
    int correlationHundredths = std::numeric_limits<int>::min();
    OrluneUI::LayerImageCache frameLayer;
    juce::Image glowLayer, glowFull; // half and full resolution, kept from paint to paint
    juce::Image fixedPixels; // the fixed parts for paintLiveInPlace, drawn for fixedPixelsKey
    OrluneUI::LayerKey fixedPixelsKey;
    std::optional<juce::Graphics> glowContext;
    std::vector<juce::uint32> spreadRows; // the upscale's two spread rows
    juce::RectangleList<int> glowTouched; // what the glows drawn since beginGlow touch

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParallaxFieldVisualizer)
};
} // namespace Zuzorudiv
