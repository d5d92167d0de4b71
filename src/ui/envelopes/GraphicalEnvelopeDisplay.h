#pragma once

#include "dsp/voice/ModPoint.h"
#include "dsp/voice/SegmentShape.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/desktop/PlainTextClipboard.h"
#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The picture of one envelope. In DAHDSR mode it draws the classic stages from the seven
// numbers its page writes into it. In MSEG mode it is a point editor for a multi-segment
// shape: breakpoints joined by segments of 17 curve kinds, a zoomable time axis, snapping, an
// optional step grid, selections, brushes, a context menu and a local undo history. Every
// finished edit is handed out as the whole shape's JSON text through onShapeChanged.
//
// The page writes several members directly, so they are public, in the order the envelope
// page expects them. The model (mapping, snapping, view, undo) is GraphicalEnvelopeDisplay.cpp,
// the shape text GraphicalEnvelopeDisplayJson.cpp, the curves GraphicalEnvelopeDisplayPaths.cpp,
// the painting GraphicalEnvelopeDisplayPainting.cpp, the mouse GraphicalEnvelopeDisplayGestures.cpp
// and the context menu with its shape tools GraphicalEnvelopeDisplayMenu.cpp. Message thread only.
class GraphicalEnvelopeDisplay : public juce::Component
{
public:
    using ModPoint = ORLUNE::Envelopes::ModPoint;

    struct EnvelopeSegment
    {
        // The numbers of the shape text's "segments"; any other number draws as a straight line.
        using Shape = ORLUNE::Envelopes::SegmentShape;

        Shape shape = Shape::CustomCurve;
        float tension = 0.0f; // CustomCurve only: both end tangents times (1 - tension)
    };

    // The shapes "Insert Shape" and the brushes place: each places the segment shape numbered
    // two above its own number (Sine 0 places Sine 2, StepSequencer 14 places Step 16); a
    // number above 14 places Linear.
    enum ShapeType : int32_t
    {
        Sine = 0,
        Triangle,
        Square,
        RampUp,
        RampDown,
        ExpUp,
        ExpDown,
        LogUp,
        LogDown,
        Bounce,
        Stair,
        SampleHold,
        SampleGlide,
        Chaos,
        StepSequencer,
    };

    // "Copy Shape" and "Paste Shape" go through `clipboard`, which must outlive the display.
    explicit GraphicalEnvelopeDisplay (PlainTextClipboard& clipboard = PlainTextClipboard::system());
    ~GraphicalEnvelopeDisplay() override;

    // ---- Shape text ---------------------------------------------------------------------

    // The shape as a JSON object: "points" (in time order, each "t", "l", "c"), "segments",
    // "segTension", "stepGridEnabled", "stepGridSteps" and "stepVisualStyle", in that order.
    juce::String pointsToJson() const;
    // Replaces the shape with the one the text holds. False, with nothing changed, for text
    // that is not a JSON object or holds fewer than two points. A segment list of the wrong
    // length becomes CustomCurve segments. Pushes no undo state and publishes nothing.
    bool loadFromJsonString (const juce::String& json);

    // ---- Operations of the page ---------------------------------------------------------

    // Takes the processor's shape: the points as given, one segment per shape with tension 0
    // (all CustomCurve when the counts do not fit), the step grid recognised from equal Step
    // segments. Pushes no undo state and publishes nothing.
    void setMsegData (const std::vector<ModPoint>& newPoints,
                      const std::vector<ORLUNE::Envelopes::SegmentShape>& shapes);
    // On: MSEG editing. Off: the DAHDSR picture, with the step grid kept aside for the next on
    // and every gesture, the tool and the selections reset.
    void setInteractivity (bool shouldBeInteractive);
    // Locking fits the view to `visibleSpan` (or the shape) with 5 % room after it; unlocking
    // leaves the view where it is and lets the wheel zoom and scroll. The second argument has
    // no effect.
    void setViewLock (bool locked, bool unused = false);
    // A stored view: its start time in seconds, zoom (0.01 / zoom seconds per pixel) and
    // whether the user set it. Ignored in DAHDSR mode.
    void restoreViewport (float startTime, float zoom, bool userSet);
    // visibleSpan = scale x timeExtent, within 0.05 .. 30 s.
    void setMsegTimeScale (float scale);

    juce::Point<float> mapPointToXY (double time, double level) const;
    double yToLevel (float y) const;
    // The time snapped to the current grid: the sync grid in sync mode, else only with
    // `forceSnap` or `snapEnabled` the tempo grid or the zoom's grid. Negative times snap from 0.
    double quantizeTime (double time, bool forceSnap, bool noSnap) const;

    void pushUndoState();
    void clearLocalUndoHistory();

    juce::Path generateMsegPath();
    juce::Path generateDahdsrPath() const;
    // Appends segment `index` as drawn in the MSEG path, ending on its end point.
    void buildSegmentVisualPath (int index, juce::Path& out) const;
    // The segment whose straight chord passes within 8 pixels of the position while the
    // position is more than 10 pixels from both its ends; -1 when none.
    int getSegmentAt (const juce::Point<float>& position) const;

    // ---- Gestures -------------------------------------------------------------------------

    // One step of painting step levels with Alt held.
    void handleStepPaintDrag (const juce::MouseEvent& e);
    void toggleStepAccent (int segmentIndex);
    // The brushes on the point range (start, end): select both and place the step sequence or
    // `brushShape` between them.
    void handleStepBrushClick (int startIndex, int endIndex);
    void handleShapeBrushClick (int startIndex, int endIndex);

    // ---- Context menu and shape tools -----------------------------------------------------

    void showContextMenu (bool segmentContext, juce::Point<int> at);
    // The menu showContextMenu puts on screen, built from the current state.
    juce::PopupMenu buildContextMenu (bool segmentContext);
    // Rewrites the range between the first and the last selected point with one shape.
    void insertShape (ShapeType type);
    // Replaces the shape by `steps` equal Step segments sampled from the current shape.
    void convertToStepSequencerGrid (int steps);
    // "Insert Point" at a position in the display's pixels.
    void insertPointAt (juce::Point<int> position);

    // ---- Painting helpers -----------------------------------------------------------------

    // The status badge's text ("DAHDSR", "LFO MSEG", "LFO Step • Classic • 16 steps", ...).
    juce::String statusBadgeText() const;
    // A step's value as the sequencer shows it: round((level - 0.5) x 48) with its sign ("+0").
    static juce::String stepValueText (double level);
    // The hover tooltip of a step segment, e.g. "S3/16  +12".
    juce::String stepTooltipText (int segmentIndex) const;
    // The grid step the zoom gives: a tenth of the view rounded up to 1-2-5 steps, 1 ms .. 120 s.
    double zoomGridStep() const;
    // The time under a horizontal pixel position (clamped into the view).
    double timeAtX (float x) const;

    // ---- juce::Component ------------------------------------------------------------------

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // ---- State --------------------------------------------------------------------------

    std::function<void()> onFullScreenRequested;
    std::function<void (const juce::String&)> onShapeChanged;
    bool tempoSyncEnabled = false;
    double hostBpm = 120.0;
    int dragMode = 0; // 0 none or rubber band, 1 move points, 2 bend a point, 3 bend a segment
    std::vector<ModPoint> points{{0.0, 0.0, 0.0f}, {1.0, 1.0, 0.0f}};
    std::vector<EnvelopeSegment> segments;
    int dragPointIndex = -1;
    int hoverPointIndex = -1;
    int dragSegmentIndex = -1;
    float dragStartTension = 0.0f;
    juce::Point<int> dragStartMouse;
    double dragStartTime = 0.0, dragStartLevel = 0.0;
    float dragStartCurve = 0.0f;
    double dragStartTimeExtent = 1.0;
    juce::Point<int> marqueeStart, marqueeEnd; // top-left corner, and width and height
    bool marqueeActive = false;
    juce::SparseSet<int> selectedPoints;
    juce::SparseSet<int> selectedSegments;
    int hoverSegmentIndex = -1;
    juce::Array<int> accentedSteps;
    bool accentHover = false;
    int accentHoverSegment = -1;
    double accentHoverLevel = 0.5;
    juce::Point<float> lastMousePosition;
    bool stepHoverHighlight = true;
    bool additiveSelection = false;
    std::vector<ModPoint> dragOriginalPoints; // the selected points at drag start, by index
    bool stepGridEnabled = false;
    int stepGridSteps = 0;
    int dragAxisLock = 0; // 0 free, 1 time only, 2 level only
    juce::Path envelopePath;
    bool interactive = false;
    int stepVisualStyle = 0; // 0 classic, 1 sequencer
    bool showStatusBadge = false;
    bool compactMode = false;
    int syncMode = 0; // 1 while the envelope plays as an LFO
    int msegMode = 0; // 0 DAHDSR picture, 1 MSEG editor
    OrluneUI::ThemeMaterials materials;
    float dahdsrDelay = 0.0f, dahdsrAttack = 0.0f, dahdsrHold = 0.0f, dahdsrDecay = 0.0f;
    float dahdsrSustain = 1.0f;
    float dahdsrRelease = 0.1f;
    float dahdsrCurve = 0.0f;
    float dahdsrSpan = 4.0f;
    float timeExtent = 1.0f;
    float visibleSpan = 1.0f;
    float releaseTailSpan = 0.0f;
    bool playheadVisible = false;
    float playheadLevel = 0.0f;
    double playheadTime = 0.0;
    float playheadAlpha = 0.0f;
    double viewCentreTime = 0.5;
    double secondsPerPixel = 0.002;
    bool snapEnabled = false;
    float snapBeats = 0.25f;
    bool viewportUserSet = false;
    bool pendingInitialFit = true;
    bool releaseTailPending = false;
    bool viewLocked = true;
    int activeTool = 0; // 0 selection, 1 shape brush, 2 step brush
    int brushShape = 0; // the ShapeType of the shape brush
    std::vector<juce::String> undoStack, redoStack;
    int maxUndoSteps = 64;
    bool savedStepGridEnabled = false;
    int savedStepGridSteps = 0;
    double snapGuideTime = -1.0;
    bool pointDragMoved = false;
    int syncGridDivisions = 16;

private:
    using Shape = EnvelopeSegment::Shape;

    // Model helpers (GraphicalEnvelopeDisplay.cpp).
    double viewStartTime() const;
    double lastPointTime() const;
    bool hasStepSegment() const;
    // An older shape's step grid: at least two points, every segment Step, the first gap
    // positive and every other gap within 5 % of it.
    static bool isEvenStepSequence (const std::vector<ModPoint>& points, const std::vector<EnvelopeSegment>& segments);
    void repairSegments();
    void rebuildPath();
    void publish();
    void clearSelections();
    // Sorts points[from..] by time (stable); selections, the drag's point and its drag-start
    // values follow the points they named. Returns whether anything moved.
    bool sortPointsFrom (size_t from);
    juce::Array<int> selectedPointIndices() const;

    // Paths (GraphicalEnvelopeDisplayPaths.cpp): segment `index` from its start point on.
    void appendSegmentCurve (juce::Path& path, size_t index) const;

    // Gestures (GraphicalEnvelopeDisplayGestures.cpp).
    int pointIndexAt (juce::Point<float> position) const;
    // A press on a segment selects it; with Cmd or Ctrl it toggles it in the selection.
    void selectPressedSegment (int segment);
    // Pushes the undo state and starts dragging the point (mode 1 moves, 2 bends).
    void beginPointDrag (int mode, int point, juce::Point<int> position);
    void applyBrush (int startIndex, int endIndex, ShapeType type);
    void dragSelectedPoints (const juce::MouseEvent& e);
    void dragRubberBand (const juce::MouseEvent& e);
    // The end of a point drag in the locked view, which kept the time extent from before it:
    // the extent becomes the shape's and the view fits it at the same time scale, as when the
    // published shape is loaded again (an undo and a redo of the drag).
    void takeTimeExtentOfShape();

    // Menu actions (GraphicalEnvelopeDisplayMenu.cpp).
    void stepThroughHistory (std::vector<juce::String>& from, std::vector<juce::String>& to);
    void undo();
    void redo();
    void copyShape();
    void pasteShape();
    void resetEnvelope();
    void deleteSelectedPoints();
    void setSelectedSegmentShapes (Shape shape);
    void selectTool (int tool);
    // Pushes the undo state, applies the edit to every selected point, publishes and rebuilds;
    // nothing without a selected point.
    void editSelectedPoints (const std::function<void (ModPoint&)>& edit);
    // An edit of the selection as a span: with at least `minimumPoints` selected, one undo step
    // for `edit (selected in index order, first selected time, last selected time)`, then publish.
    void editSelectedSpan (int minimumPoints, const std::function<void (const juce::Array<int>&, double, double)>& edit);
    void mirrorSelectionVertically();
    void reverseSelectionHorizontally();
    void flattenSelectedLevels();
    void flattenSelectedCurves();
    void distributeSelectedTimes();
    void addToolsMenu (juce::PopupMenu& menu);
    void addPointMenuItems (juce::PopupMenu& menu, bool hasSelection);

    // Painting (GraphicalEnvelopeDisplayPainting.cpp).
    struct Palette;
    Palette makePalette();
    void paintMsegGrid (juce::Graphics& g, const Palette& palette, bool stepView) const;
    void paintStepCells (juce::Graphics& g, const Palette& palette) const;
    void paintCurve (juce::Graphics& g, const Palette& palette, bool stepView, bool fillCurve) const;
    void paintPlayhead (juce::Graphics& g, const Palette& palette) const;
    void paintPoints (juce::Graphics& g, const Palette& palette, bool stepView) const;
    void paintOverlays (juce::Graphics& g, const Palette& palette) const;
    void paintDahdsr (juce::Graphics& g, const Palette& palette) const;

    PlainTextClipboard& clipboard;
    // The curve's fill and strokes as one image, redrawn when anything they depend on changes.
    mutable OrluneUI::LayerImageCache curveLayer;
    mutable OrluneUI::LayerKey curveLayerKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphicalEnvelopeDisplay)
};
