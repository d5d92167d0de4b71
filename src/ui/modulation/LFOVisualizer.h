#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/pixels/OpaquePane.h"
#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class LfoLiveValues;

// The live picture of one global LFO inside its LFO module: one cycle of the shape on a dark
// glass screen, the part already played lit, and a glowing marker at the current phase. The
// two random shapes ("S&H", "S&G") have no formula, so for them it records what the running
// LFO really played, cycle by cycle, from the processor's trace, and draws the held values
// of the newest cycles as a row of steps, the current cycle at the left. It lets clicks
// through and has no gestures. Message thread.
class LFOVisualizer : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int kBins = 256;
    static constexpr int kRingSize = 7;   // finished cycles kept
    static constexpr int kShownCycles = 6; // cells drawn, the current cycle included

    struct PhaseBin
    {
        float value = 0.0f;
        bool filled = false;
    };
    using PhaseBins = std::array<PhaseBin, kBins>;

    // One finished cycle of a recorded shape.
    struct RecordedCycleSnapshot
    {
        PhaseBins bins{};
        int filledCount = 0;
        int cycleId = 0;
        float heldValue = 0.0f;
        bool valid = false;
    };

    // The geometry one paint draws, in the component's coordinates.
    struct VisualModel
    {
        juce::Path curve;     // the whole cycle, or the row of held values
        juce::Path elapsed;   // the part already played
        juce::Path remainder; // the rest of the current cycle ("S&G" only)
        juce::Point<float> marker;
        float markerValue = 0.0f;
        float markerPhase = 0.0f;
        float baselineY = 0.0f;
        float cellX = 8.5f, cellY = 8.5f, cellWidth = 0.0f, cellHeight = 0.0f;
        bool hasCells = false;
        bool isRecordedShape = false;
    };

    // Reads the LFO's shape, bipolar and envelope parameters from the tree (a missing shape
    // counts as "Sine", a missing bipolar flag as on) and the published values of LFO
    // `lfoIndex` (0..7) of the processor; with a processor of another class it draws nothing.
    LFOVisualizer (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                   const juce::String& shapeId, const juce::String& bipolarId, const juce::String& envelopeId,
                   int lfoIndex);
    ~LFOVisualizer() override;

    // Reads the published values from `source` instead (null: none, nothing is drawn). The
    // source must outlive the picture.
    void setLiveValues (const LfoLiveValues* source);

    // From the owner's timer while the picture shows: keeps the recording current and
    // repaints what the new values move. Still values repaint nothing; a marker that moved on
    // within the same sweep repaints only the strip it crossed; anything else the whole picture.
    void update();
    // Empties the recording of the current cycle and the ring of finished ones.
    void resetCapturedShape();
    // Brings the recording up to date with the processor's trace (recorded shapes only).
    void syncRecordedShapeFromProcessorTrace (int shape, bool bipolar, float phase, float value);

    // The picture for these settings and the recording as it stands.
    VisualModel buildVisualModel (int shape, bool bipolar, bool envelopeMode, float publishedPhase,
                                  float value) const;

    // The shape index 0..5 and the two flags as the parameters hold them now.
    int currentShape() const;
    bool currentBipolar() const;
    bool currentEnvelopeMode() const;

    // A phase as the picture uses it: 0..1, not-finite as 0, 1 kept as 1.
    static float wrapPhase (float phase) noexcept;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The inside of the glass frame between its rounded corners, which the picture covers with
    // opaque colour: a child paints this part of the picture, so a sweep's strip there
    // repaints the picture alone, not the module, hub and page under it. Hidden while the
    // screen colour is translucent.
    const juce::Component& opaqueScreen() const noexcept { return screenPane; }

    const int lfoIndex;
    OrluneUI::ThemeMaterials materials;

    // The recording (read by tests).
    PhaseBins bins{};
    int filledCount = 0;
    std::array<RecordedCycleSnapshot, kRingSize> snapshots{};
    int nextSnapshot = 0;
    int lastCycleId = 0;
    bool traceSynced = false;
    float lastValue = 0.0f;
    int cachedShape = -1;
    bool cachedBipolar = true;

private:
    // Takes the shape and polarity; a change empties the recording.
    void followSettings (int shape, bool bipolar);
    // An analytic sweep's marker alone (its paint draws the curve from layers).
    VisualModel buildMarkerModel (int shape, bool bipolar, float phase) const;
    void buildAnalyticModel (VisualModel& model, int shape, bool bipolar, bool envelopeDone, float phase,
                             float pw, float ph) const;
    void buildRecordedModel (VisualModel& model, int shape, bool bipolar, float phase, float value, float pw,
                             float ph) const;
    void clearBins();
    // The glass: shadow, body, bevel, gloss, screen and grid.
    void paintBackdrop (juce::Graphics& g) const;
    // What an analytic sweep's marker moving from `from` to `to` changes, inside the frame.
    juce::Rectangle<int> sweepStrip (int shape, bool bipolar, juce::Point<float> from, juce::Point<float> to) const;
    // The pixels the marker centred at `marker` draws.
    static juce::Rectangle<int> markerSquare (juce::Point<float> marker);
    // The glass frame's inside, and where its rounded corners do not cut into it.
    juce::Rectangle<int> frameBounds() const noexcept;
    // The glass frame's rounded outline, 3 px inside the picture with corners of 6 px.
    const juce::Path& frameOutline() const;
    // Clips g to the frame, unless g's clip lies where the frame covers everything anyway (a
    // rounded clip region makes every later fill slower).
    void clipToFrame (juce::Graphics& g, const juce::Path& frame) const;
    // The picture as the component or its opaque screen paints its part of it.
    void paintPicture (juce::Graphics& g, bool onScreenPane);
    // Shows the opaque screen where it fits and the screen colour is opaque.
    void placeScreenPane();

    juce::AudioParameterChoice* shapeParameter = nullptr;
    std::atomic<float>* bipolarValue = nullptr;
    std::atomic<float>* envelopeValue = nullptr;
    std::unique_ptr<LfoLiveValues> processorValues;
    const LfoLiveValues* liveValues = nullptr;
    juce::Font labelFont;
    const juce::String labelText;
    OrluneUI::LayerImageCache backdropCache, curveStrokeCache;
    // The glass frame's outline, kept for the frame size it was made for (frameOutline).
    mutable juce::Path framePath;
    mutable float framePathWidth = -1.0f, framePathHeight = -1.0f;

    // What the picture draws from, as the last tick read it.
    struct ShownValues
    {
        int shape = -1;
        bool bipolar = false, envelopeMode = false;
        float phase = 0.0f, value = 0.0f;
        int cycle = 0, filledCount = 0, nextSnapshot = 0, width = 0, height = 0;
        bool operator== (const ShownValues&) const = default;
    };
    ShownValues shownValues;
    // Where the last paint put the marker, and for which settings and size (shape -1: none).
    // The component and its opaque screen each paint their part of a strip: the marker counts
    // as painted once both parts of the strip from (`fromX`, `fromY`) to it (or of the whole picture) were
    // reached.
    struct PaintedMarker
    {
        int shape = -1;
        bool bipolar = false, envelopeMode = false;
        int width = 0, height = 0;
        float x = 0.0f, y = 0.0f, fromX = 0.0f, fromY = 0.0f;
        bool fromValid = false;               // the old place `fromX` was painted in full
        bool screenPart = false, outerPart = false;

        bool complete() const noexcept { return shape >= 0 && screenPart && outerPart; }
    } paintedMarker;
    OrluneUI::OpaquePane screenPane{[this] (juce::Graphics& g) { paintPicture (g, true); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOVisualizer)
};
