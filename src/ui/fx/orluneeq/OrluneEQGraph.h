#pragma once

#include "dsp/fx/OrluneEQResponseSnapshot.h"
#include "dsp/fx/OrluneEQSpectrumFrame.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/fx/orluneeq/OrluneEQDisplay.h"
#include "ui/fx/orluneeq/OrluneEQPlotCanvas.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace Zuzorudiv
{
// The response display of the six-band dynamic EQ panel over a logarithmic frequency axis:
// the grid and its labels, the analyzer's spectra before and after the EQ, the response the
// parameters ask for (dashed), the analyzer's live response tinted along its length by the
// bands that shape it over a glowing halo, one stem and node per enabled band, the bypass
// veil and the status chips. Dragging a node moves its
// band's frequency and gain (or Q: cut, notch and band-pass bands, or with Shift) as one host
// gesture per parameter. The panel owns it, lays it out and writes the state below into it on
// every refresh. Message thread.
class OrluneEQGraph : public juce::Component
{
public:
    // `lane` 0..7: the FX rack lane whose EQ parameters the graph shows.
    OrluneEQGraph (juce::AudioProcessorValueTreeState& parameters, int lane,
                   std::function<void (int band)> onBandSelected);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Samples the curves and the band tint from the snapshots; paint calls it while
    // curvesDirty is set. Fires onTintChanged when the tint signature moves.
    void rebuildCurves();
    // Copies the live and the parameters' response in; marks the curves dirty and returns
    // true only when what the curves are drawn from changed.
    bool setResponses (bool liveValid, const ORLUNE::DSP::OrluneEQResponseSnapshot& live, bool parameterValid,
                       const ORLUNE::DSP::OrluneEQResponseSnapshot& parameters);
    // The live curve's gradient along the plot: every second sample's band tint over
    // curveTintBase (primary, by influence x tintAmount) or curveGlowBase (by influence).
    juce::ColourGradient makeTintGradient (float tintAmount, float alpha, bool primary) const;
    // The post spectrum's field from x1 to x2: spectrumPostBase leaning towards the smoothed
    // tint where the bands act.
    juce::ColourGradient makePostFieldGradient (float x1, float x2, float y, float alpha) const;
    // The left edge and width of "20k" and whether "Hz" follows it, given the measured
    // widths of "10k", "20k" and "Hz" and the x of 10 kHz.
    struct EdgeLabels
    {
        float left20k = 0.0f, width20k = 0.0f;
        bool showsHz = true;
        float leftHz = 0.0f;
    };
    EdgeLabels placeEdgeLabels (float w10k, float w20k, float wHz) const;
    // Where band `band`'s node sits: its frequency, and its gain (shelves and peak) or the
    // live level there, kept inside the plot.
    juce::Point<float> nodePosition (int band) const;
    // Sets a parameter to a value in its own units (limited to its range), with host
    // notification, in the node drag's edit; null is ignored.
    void setNativeValue (juce::RangedAudioParameter* parameter, float value);
    // The background, plot, grid and axis labels, which stay the same from one paint to the
    // next: paint copies them from a cached image.
    void paintStaticLayer (juce::Graphics&) const;
    // Repaints the plot, where everything but the static layer is drawn (spectra, curves,
    // nodes, veil, chips).
    void repaintPlot();
    // The chip texts for the current state: right ("BYPASSED", "ANALYZER IDLE") and left (the
    // channel mode); empty when there is none.
    juce::String rightChipText() const;
    juce::String leftChipText() const;

    // Fired when the curves' tint changes; the panel repaints the strip that echoes it.
    std::function<void()> onTintChanged;
    // Fired with the band a pick selects.
    std::function<void (int)> onBandSelected;

    juce::AudioProcessorValueTreeState& parameters;
    const int lane;
    int selectedBand = 0;     // 0..5
    bool compact = true;      // the rack card's geometry
    bool curvesDirty = true;  // rebuild the curves at the next paint
    bool analyzerEnabled = false;
    bool bypassed = false;
    int channelMode = 0; // 0 Stereo, 1 MidOnly, 2 SideOnly
    OrluneUI::OrluneEQMaterial material;
    bool parameterResponseValid = false;
    ORLUNE::DSP::OrluneEQResponseSnapshot parameterResponse;
    bool liveResponseValid = false; // liveResponse holds an accepted snapshot
    ORLUNE::DSP::OrluneEQResponseSnapshot liveResponse;
    bool spectrumAvailable = false; // spectrumFrame holds an accepted frame
    ORLUNE::DSP::OrluneEQSpectrumFrame spectrumFrame;
    bool spectrumFresh = false; // under 500 ms old when it was read

    int draggedBand = -1;
    juce::RangedAudioParameter* dragFrequencyParameter = nullptr;
    juce::RangedAudioParameter* dragVerticalParameter = nullptr;
    std::optional<orlune::ui::SoundEdit> dragEdit; // the node drag's, press to release
    bool verticalDragIsQ = false;
    juce::Point<float> dragStartPosition;
    double dragStartFrequency = 1.0;
    float dragStartGain = 0.0f;
    float dragStartQProportion = 0.0f;

    // One entry per curve sample: positions in pixels, influence and intensity 0..1.
    std::vector<float> curveX, liveCurveY, parameterCurveY, bandInfluence, tintIntensity;
    std::vector<juce::Colour> pointTint, smoothedTint;
    // What parameterCurveY was sampled from.
    struct
    {
        bool valid = false, compact = false;
        int width = 0;
        ORLUNE::DSP::OrluneEQResponseSnapshot response;
    } parameterCurveSource;
    float tintSignature = -1.0f;
    // The halo under the live curve, rendered at glowImageScale pixels per point.
    juce::Image glowImage;
    float glowImageScale = 1.0f;
    bool glowImageStale = true;
    // The lit parts of glowImage (in strips of columns), which are all paint copies.
    struct GlowPiece
    {
        juce::Image image;
        juce::Point<int> origin;
        OrluneEQPlotCanvas::Prepared prepared; // made at its second draw on the plot's canvas
        int canvasDraws = 0;
    };
    std::vector<GlowPiece> glowPieces;
    int haloRenders = 0; // how often the halo was rendered

private:
    // The background, plot, grid and axis labels, which are the same from one paint to the
    // next, and the plot with the pre spectrum's field over all of it.
    OrluneUI::LayerImageCache staticLayer;
    OrluneEQPlotCanvas plotCanvas;
    // What the static layer depends on: the view, the size and the colours it uses.
    OrluneUI::LayerKey staticLayerKey() const;

    juce::RangedAudioParameter* bandParameter (int band, const char* field) const;
    void endDragGestures();
    // smoothedTint and tintIntensity: the band tint averaged over 2 x halfWidth + 1 samples.
    void smoothTint (int halfWidth);
    void paintGrid (juce::Graphics&, const OrluneEQDisplay::GraphScale&) const;
    void paintAxisLabels (juce::Graphics&, const OrluneEQDisplay::GraphScale&) const;
    // The spectra and the curves, into g or into the plot's canvas (whose context g is then).
    void paintSpectra (juce::Graphics&, const OrluneEQDisplay::GraphScale&, OrluneEQPlotCanvas*);
    void paintCurves (juce::Graphics&, const OrluneEQDisplay::GraphScale&, OrluneEQPlotCanvas*);
    void paintNodes (juce::Graphics&) const;
    void renderHalo (const OrluneEQDisplay::GraphScale&, float pixelScale);
    std::vector<float> haloColumns; // renderHalo's per-column values, kept from one render to the next
    // The outlines paintCurves fills, built from the curves once per rebuild (and pixel
    // scale, which sets how finely a stroke follows its path's joints).
    struct CurveOutlines
    {
        bool valid = false;
        float pixelScale = 1.0f;
        juce::Path parameterDashes;
        std::array<juce::Path, 3> liveStrokes; // the wide glow, the narrow glow, the line
        std::array<juce::Path, 6> stems;       // empty for a band that is off
    };
    CurveOutlines curveOutlines;
    void buildCurveOutlines (const OrluneEQDisplay::GraphScale&, float pixelScale);
    void paintChip (juce::Graphics&, const juce::String& text, juce::Colour colour, bool right) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneEQGraph)
};
} // namespace Zuzorudiv
