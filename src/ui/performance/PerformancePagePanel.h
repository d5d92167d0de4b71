#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/performance/GenomeCameraStage.h"
#include "ui/performance/GenomeParameterEditCoordinator.h"
#include "ui/performance/GenomePickFrame.h"
#include "ui/performance/GenomeSemanticModelBridge.h"
#include "ui/performance/PerformanceAtlasVisualBridge.h"
#include "ui/performance/PerformanceRenderEngine.h"
#include "ui/performance/PerformanceTelemetryBridge.h"
#include "ui/performance/PerformanceViewSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class MirewhelpAudioProcessor;
class OrluneNativeReadoutOverlay;
class PresetManager;

namespace juce
{
class RangedAudioParameter;
} // namespace juce

// The full-window performance page: an OpenGL scene that moves with the sound (PerformanceRenderEngine,
// fed by PerformanceTelemetryBridge and PerformanceAtlasVisualBridge) under the page's own 2-D
// chrome, which the context composites over it: the title card, the preset pill with its step
// and browse buttons, the two banks of macro orbs, the top-right buttons, the camera stage
// widget and the dimming while the preset browser covers the page, the settings panel and the
// function inspector. The page finds the control under the pointer by geometry and answers
// the mouse, the wheel and the keys itself (buttons act on release). It keeps its
// preferences in the UI settings, offers its browse, prompt and close requests and keeps the
// run state the editor drives. While it runs, a 33 ms tick captures
// telemetry and the atlas, refreshes the chrome and asks for one frame. Where the display has
// no usable OpenGL, the page paints its overlay on an opaque fill instead.
//
// Message thread, except the three OpenGL callbacks (the context's thread).
class PerformancePagePanel : public juce::Component, public juce::OpenGLRenderer, public juce::Timer
{
public:
    static constexpr int tickMs = 33;
    // How long an attached context may take to come up before the page gives OpenGL up.
    static constexpr double contextStartTimeoutMs = 2000.0;
    // The fill under the overlay without OpenGL.
    static constexpr juce::uint32 unattachedFill = 0xff030507;

    // The page's clickable controls, drawn lit while hovered or pressed. 11 to 27 and 34 lie on
    // the settings panel.
    enum class ButtonRole : int
    {
        None = 0,
        PreviousPreset = 1,
        NextPreset = 2,
        PresetStar = 3,
        PresetBrowser = 4,
        PromptPanel = 5,
        Settings = 6,
        Close = 7,
        SemanticSurfaceToggle = 9,
        AutoOrbitToggle = 10,
        QualityLow = 11,
        QualityStandard = 12,
        QualityHigh = 13,
        QualityUltra = 14,
        BrightnessDim = 15,
        BrightnessNormal = 16,
        BrightnessBright = 17,
        BloomToggle = 18,
        BloomLess = 19,
        BloomNormal = 20,
        BloomMore = 21,
        FunctionInspectorToggle = 22,
        DebugOverlayToggle = 23,
        RegenerateSeed = 24,
        StartupCameraOverview = 25,
        StartupCameraFree = 26,
        SettingsAutoOrbitToggle = 27,
        StageOverview = 28,
        StageRegion = 29,
        StageDetail = 30,
        StageInspection = 31,
        StageFree = 32,
        RegionLabel = 33,
        SettingsPanelBackground = 34,
    };

    // One option button of the settings panel: where it lies, what it reads and whether the
    // setting it stands for holds now.
    struct SettingsControl
    {
        ButtonRole role = ButtonRole::None;
        juce::Rectangle<float> area;
        const char* label = "";
        bool active = false;
    };
    static constexpr int settingsControlCount = 17;

    // One bar of the function inspector.
    struct FunctionInspectorRow
    {
        juce::String label;
        float value = 0.0f; // limited to 0..1
        juce::Colour colour;
    };
    static constexpr int functionInspectorRowCount = 37;

    // Where the macro orbs sit on a page of a given size: four rows per bank, macros 0..3 down
    // the left, 4..7 down the right.
    struct MacroBankLayout
    {
        float orbSize = 92.0f; // d
        float firstRowY = 246.0f, rowStep = 118.0f;
        float leftCentreX = 108.0f, rightCentreX = 108.0f;

        static MacroBankLayout forSize (float width, float height) noexcept;
        juce::Point<float> centreOf (int macro) const noexcept;
        float hitRadius() const noexcept { return 0.64f * orbSize; }
    };

    // Where the preset pill and its buttons sit across a page of a given width.
    struct ChromeLayout
    {
        float pillX = 0.0f, pillWidth = 560.0f; // the pill spans 0.46 of the page, 560..720
        float previousX = 0.0f, nextX = 0.0f;   // the step buttons' left edges (42 wide, at y 82)
        float browseX = 0.0f;                   // the browse button's left edge (164 wide, at y 142)

        static ChromeLayout forWidth (float width) noexcept;
    };

    // How the genome's focused rung was chosen.
    enum class GenomeFocusMode : int
    {
        None = 0,
        Tracked = 1, // followed from the strand, the map, the picker, the wheel or a jump
        Picked = 3,  // chosen by the user on the rung
        Editing = 4, // the rung of the running edit
    };

    // The rung in focus, kept across strand changes.
    struct GenomeFocusState
    {
        enum class Cause : int
        {
            Capture = 0,
            Refresh = 1,
            Pick = 3,
            MapScrub = 4,
            PickerChoice = 5,
            WheelStep = 6,
            EditLost = 8,
        };

        std::uint64_t revision = 0, topologyRevision = 0; // the snapshot's when the focus was set
        int index = -1;      // strand index, -1 none
        int windowSlot = -1; // index - window start while the window shows the rung there
        juce::Identifier handle;
        juce::String parameterId, displayName, region;
        std::array<float, 3> regionColour{0.08f, 0.78f, 0.9f};
        GenomeFocusMode mode = GenomeFocusMode::None;
        bool locked = false;
        Cause cause = Cause::Capture;
    };

    enum class SemanticReadoutMode : int
    {
        Inspect = 0,  // hover and pinned readouts
        Editing = 1,  // during an edit
        Released = 2, // when an edit ends
    };

    // The name and colour a region is shown under.
    struct GenomeDisplayGroup
    {
        juce::String label, shortLabel; // the short one, when it has one, for a narrow segment
        std::array<float, 3> colour{0.08f, 0.78f, 0.9f};
    };

    // One camera pose of the genome view.
    struct GenomeCameraTarget
    {
        orlune::performance::GenomeCameraStage stage = orlune::performance::GenomeCameraStage::Overview;
        int focusIndex = -1;
        juce::Identifier focusHandle;
        std::array<float, 3> lookAt{}; // the world point the camera turns around
        float yawDegrees = -24.0f, pitchDegrees = 8.0f, rollDegrees = -11.5f;
        float distance = 3.15f;
        float panX = 0.0f, panY = -0.03f; // screen-space framing offsets
        float anchorWeight = 0.0f;        // how strongly the camera centres on lookAt
        bool guided = true, freeCamera = false;
    };

    // One region run on the genome map strip, and one display group of the region picker.
    struct GenomeMapSegment
    {
        juce::String region, label, shortLabel;
        std::int32_t start = 0, count = 0, activeCount = 0;
        bool primaryMark = false, secondaryMark = false;
        float r = 0.0f, g = 0.0f, b = 0.0f;
        juce::Rectangle<float> bounds;
    };
    struct GenomePickerEntry
    {
        juce::String label;
        float r = 0.0f, g = 0.0f, b = 0.0f;
        std::int32_t activeCount = 0, firstStart = 0;
        bool primaryMark = false, secondaryMark = false;
    };

    // The renderer's rung slots along the visible window, and the most region runs it shows.
    static constexpr int rendererWindowSlots = 53;
    static constexpr int maxPublishedRegionRuns = 24;

    // The name a macro shows without a label of its own: "EVOLUTION", "MORPH", "ENERGY",
    // "TEXTURE", "SPACE", "PULSE", "CHAOS", "OUTPUT" (empty outside 0..7).
    static const char* fallbackMacroName (int macro) noexcept;

    PerformancePagePanel (MirewhelpAudioProcessor&, PresetManager&);
    ~PerformancePagePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Pointer and keys. A press starts at most one of: a button press (acted on at release
    // over the same control), a map scrub, a macro drag, a rung press, a guided or a free
    // camera drag; the release ends it.
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    // While space holds a snipe the page takes every key-state change.
    bool keyStateChanged (bool isKeyDown) override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    // Starts performance mode: a fresh telemetry frame, the scene started over from it, the
    // context attached (where the display offers OpenGL) and the tick running. While it runs,
    // only the telemetry and the chrome are refreshed. Ends a suspension.
    void startPerformanceMode();
    // Stops the tick, detaches the context and leaves performance mode.
    void stopPerformanceMode();
    // Under the preset browser: ends the macro gestures, stops the tick, detaches the context
    // (its surface would cover the browser) and marks the live view suspended rather than
    // closed.
    void suspendLiveViewForBrowser();
    // The browser has closed over the page: a live view that was suspended or only shows the
    // backdrop starts again, with no macro gesture left set.
    void resumeLiveViewAfterBrowser();
    // The backdrop mode while the preset browser covers the page; switching it on shows the
    // backdrop snapshot until rendering starts again.
    void setPremiumBrowserBackdropActive (bool active);
    // After a preset change: the visual state starts over from a fresh telemetry frame.
    void resetPerformanceVisualStateAfterPresetLoad();
    // Takes a telemetry frame now (the bridge publishes it to the renderer) and keeps it in
    // `telemetryFrame`.
    void captureNow();
    // Refreshes the chrome from the processor and the preset manager: the preset name, the
    // newest published telemetry frame and the macro values (set at once the first time, then
    // eased a third of the way per call; a macro being set from the page shows that value).
    void updateChromeFromClientState();

    std::function<void()> onBrowsePresets; // BROWSE
    std::function<void()> onOpenPromptRail; // VELMIRA
    std::function<void()> onClose;          // EXIT and the last Escape

    // The camera the page starts in: the free camera, or the overview.
    bool isStartupCameraFree() const noexcept { return startupCameraMode == 1; }
    void setStartupCameraFree (bool free) noexcept { startupCameraMode = free ? 1 : 0; }

private:
    friend struct PerformancePagePanelTestAccess;

    // The settings panel (320 x 436 from y 79, 446 in from the right edge, at least 12 from the
    // left) and the function inspector (380 wide from y 24, 404 in from the right edge) on a
    // page of a given width. The inspector is as high as its rows need.
    static juce::Rectangle<float> settingsPanelBounds (float width) noexcept;
    static juce::Rectangle<float> functionInspectorBounds (float width) noexcept;
    std::array<SettingsControl, settingsControlCount> settingsControls() const;

    // The inspector's bars in order: the renderer's visual function frame, the eight macros,
    // the slow and the fast key telemetry and the two derived drives.
    std::array<FunctionInspectorRow, functionInspectorRowCount> functionInspectorRows() const;
    std::array<float, functionInspectorRowCount> functionInspectorValues() const;
    // The two panels' painters (the page's layers 8 and 11).
    void drawSettingsPanel (juce::Graphics&);
    void drawFunctionInspector (juce::Graphics&);

    // A macro card's percentage: the value x 100 to the nearest whole number (halves to even).
    static juce::String macroPercentText (float value);

    // The control under a point (page pixels), None where there is none. No side effects.
    ButtonRole hitTestButton (juce::Point<int>) const;
    // What a control does when it is clicked.
    void activateButton (ButtonRole);
    // The wheel without a modifier over the genome steps the focus one rung and centres the
    // window on it: true when the page takes the wheel for that.
    bool scrollSemanticWindow (const juce::MouseEvent&, const juce::MouseWheelDetails&);

    // Preferences: each stores its key in the UI settings and saves at once, then passes the
    // value to the renderer. Out-of-range values are limited, never refused.
    void applyQualityTierPreference (int tier);          // 0..3
    void applyBrightnessModePreference (int mode);       // -1, 0, 1
    void applyBloomEnabledPreference (bool enabled);
    void applyBloomAmountModePreference (int mode);      // -1, 0, 1
    void toggleAutoOrbitPreference();
    void toggleSemanticSurfaceVisible();

    // The macro banks. hitTestMacro gives the macro whose orb holds the point (the lower index
    // where two overlap), or -1. A gesture opens the macro parameter's change gesture (ending
    // another macro's that is open); a value set from the page moves the parameter and the
    // shown value together. Indices outside 0..7 are ignored.
    int hitTestMacro (juce::Point<int>) const;
    void beginMacroGesture (int macro);
    void setMacroValueFromControl (int macro, float value);
    void endMacroGesture (int macro);
    // The name a macro's card shows: its label from the sound's state, trimmed and in capitals,
    // or the macro's fallback name.
    juce::String macroLabel (int macro) const;

    // Whether the context is attached to the page and came up.
    bool isRenderingWithOpenGL() const;
    // Whether the tick would ask for a frame now: the last one has been drawn and at least
    // as long ago as it took.
    bool readyForPacedFrame() const;

    // Display switches of the overlay.
    bool functionInspectorVisible = false, settingsPanelOpen = false, debugOverlayVisible = false;

    orlune::ui::PerformanceViewSettings viewSettings; // the preferences
    orlune::ui::PerformanceRenderSettings renderSettings;
    int startupCameraMode = 0; // 1 free camera, 0 overview
    orlune::performance::GenomeCameraStage cameraStage = orlune::performance::GenomeCameraStage::Overview;
    // Bit 0 auto-orbit, 1 snipe zoom, 2 semantic edit, 3 camera drag.
    int interactionFlags = 0;

    bool performanceModeActive = false;
    bool engineReady = false;
    bool liveViewSuspended = false;
    bool browserBackdropActive = false;
    bool backdropSnapshotActive = false; // only the backdrop shows (the page rests under the browser)

    // The chrome.
    juce::String presetName;
    bool chromeInitialised = false; // the macro values have been shown once
    std::array<float, 8> macroDisplayValues{}, macroDragValues{};
    std::array<std::uint8_t, 8> macroGestureActive{}; // one per macro, set while the page sets it
    bool macroChangeGestureOpen = false;              // a macro parameter's change gesture is open
    std::optional<orlune::ui::SoundEdit> macroEdit;   // and the edit holding it
    int pressedMacro = -1, hoveredMacro = -1;
    ButtonRole pressedButton = ButtonRole::None, hoveredButton = ButtonRole::None;
    // The chrome's pictures: what does not change at one size (vignettes, title card, the
    // pill's glass, the banks' panels) in one image per size, scale and ground, and the orbs
    // with their cards and the camera stage widget as images keyed by what they show.
    juce::Image staticChromeImage;
    float staticChromeScale = 0.0f;
    OrluneUI::LayerImageCache chromeLayerCache;
    float macroDragStartY = 0.0f, macroDragStartValue = 0.0f; // the macro drag's press
    juce::Point<float> lastDragPosition;                      // the free orbit drag's last point

    // Genome and camera interaction state the tick and the stop read.
    bool snipeActive = false, snipeHeldByKey = false, snipeReturnPending = false;
    bool rungPressed = false, semanticEditActive = false, readoutShowing = false;
    bool guidedDragActive = false, freeOrbitDragActive = false, genomePickerOpen = false;
    bool genomeSnapshotPushed = false; // the renderer holds the model's window
    juce::Point<float> readoutPosition;
    juce::Identifier readoutHandle; // the rung whose readout shows
    bool readoutForced = false;     // the last readout asked to refresh its texts at once
    std::unique_ptr<OrluneNativeReadoutOverlay> readoutOverlay; // made on first use

    // The genome model and the one edit on a rung.
    orlune::performance::GenomeSemanticModelBridge genomeModel;
    orlune::performance::GenomeParameterEditCoordinator editCoordinator;

    // Focus and selection of the genome.
    GenomeFocusState focus;
    bool selectionValid = false;
    juce::Identifier selectionHandle;
    int selectionIndex = -1, selectionSlot = -1;
    std::uint64_t selectionRevision = 0;
    juce::String selectionParameterId;

    // The pressed rung's pick data.
    orlune::performance::GenomePickFrame pickFrameScratch;
    orlune::performance::GenomePickEntry pressedPickEntry;
    std::uint64_t pressedPickRevision = 0;
    int pressedViewportWidth = 0, pressedViewportHeight = 0;
    juce::Point<float> pressPosition;

    // The genome camera: the stage framings, their transitions and the snipe zoom.
    orlune::performance::GenomeCameraStage lastGuidedStage = orlune::performance::GenomeCameraStage::Overview;
    orlune::performance::GenomeCameraStage snipeReturnStage = orlune::performance::GenomeCameraStage::Overview;
    GenomeCameraTarget cameraCurrent, cameraFrom, cameraTo, snipeReturnTarget;
    std::array<float, 3> focusAnchor{}, snipeAnchor{}; // world positions of the focused and sniped rungs
    double transitionStartMs = 0.0, transitionDurationMs = 180.0;
    bool cameraControllerReady = false, cameraTransitionActive = false, snipeReturning = false;
    bool focusAnchorValid = false, cameraToStale = false;
    juce::Identifier snipeHandle;
    int snipeIndex = -1;
    bool snipeAnchorValid = false;
    juce::Point<float> guidedOrbitOffset, guidedPanOffset; // the user's guided drag: degrees, framing
    juce::Point<float> guidedDragLastPosition;
    bool genomeMapScrubActive = false, genomeMapCollapsed = false;

    // The genome map's layout and the region picker's entries, rebuilt when the strand, the
    // page's size or the fold changes.
    std::vector<GenomeMapSegment> genomeMapSegments;
    std::vector<GenomePickerEntry> genomePickerEntries;
    std::uint64_t genomeMapTopologyRevision = ~std::uint64_t{0}; // all bits: no layout
    juce::Rectangle<float> genomeMapBounds;
    std::int32_t genomeMapStrandLength = 0;
    std::uint32_t genomeMapLayoutGeneration = 0; // counts the layouts made
    // The still parts of the chip, the map and the picker, and the snipe panel, as images
    // keyed by what they show.
    OrluneUI::LayerImageCache genomeLayerCache, snipePanelCache;
    // The camera's millisecond clock (the high-resolution counter); tests step their own.
    std::function<double()> cameraClock;

    // What was last published of the region runs: the cache (-1 nothing) and the records.
    std::int64_t regionRunCacheTopologyRevision = -1;
    int regionRunCacheStrandCount = 0, regionRunCacheWindowStart = -1, regionRunCacheWindowLength = 0;
    std::array<PerformanceRenderEngine::RegionRun, maxPublishedRegionRuns> regionRunRecords{};
    int regionRunRecordCount = 0;

    //==============================================================================
    // The genome's focus, hover and readout. Message thread.

    // No focus: revisions 0, index -1, the default colour; the renderer's marks cleared.
    void resetGenomeFocus();
    // Focuses strand index i: false when there is no such rung or nothing changed.
    bool setGenomeFocusFromIndex (int index, GenomeFocusMode, GenomeFocusState::Cause, bool locked);
    void setGenomeFocusFromHandle (const juce::Identifier&, GenomeFocusMode, GenomeFocusState::Cause, bool locked);
    // Keeps the focus on its rung across strand changes, or chooses one (the rung nearest the
    // screen centre when asked and a current pick frame exists, else the window's middle).
    void resolveGenomeFocus (GenomeFocusState::Cause, bool preferScreenCentre);
    void jumpFocusToStrandIndex (int index, GenomeFocusState::Cause);
    void setGenomeSelectionFromHandle (const juce::Identifier&);
    // The per-tick genome step: follows the renderer's active flag, keeps the strand, values,
    // focus and the renderer's window current, or clears them all.
    void captureSemanticSpikeIfEnabled();
    // Shows the readout of the rung under the point (component coordinates): true on a hit.
    bool updateSemanticHover (juce::Point<float>);
    void clearSemanticHover();
    // Cancels a press or edit whose rung left the strand: true when it did.
    bool cancelSemanticEditIfFocusHandleDisappeared();
    // The rung under the point in the newest pick frame of the current snapshot.
    bool hitTestSemanticPickFrame (juce::Point<float>, orlune::performance::GenomePickFrame&,
                                   orlune::performance::GenomePickEntry&) const;
    void showSemanticReadout (const orlune::performance::GenomePickEntry&, juce::Point<float>, SemanticReadoutMode,
                              bool pinned);
    void showFocusedSemanticReadout();
    // A rung's value as the readout and the snipe panel show it.
    juce::String semanticPrimaryText (const orlune::performance::GenomeParameterDescriptor&,
                                      const orlune::performance::ParameterValueCell&) const;
    // Where the snipe's reticle and its panel sit (the panel empty when the rung has no value).
    struct SnipeHudGeometry
    {
        juce::Point<float> reticle;
        juce::Rectangle<float> panel;
    };
    SnipeHudGeometry snipeHudGeometry();
    // The snipe panel's title and rows, and the region chip's two lines ("a active  |  p / N":
    // the focused run's active rungs, the focus's place limited to the strand's length).
    struct SnipeHudText
    {
        juce::String title, value, section, returnText;
    };
    SnipeHudText snipeHudText (const orlune::performance::GenomeParameterDescriptor&,
                               const orlune::performance::ParameterValueCell&) const;
    struct RegionLabelText
    {
        juce::String title, subtitle;
    };
    RegionLabelText semanticRegionLabelText() const;
    // Hands the region runs of the visible window and the focus and selection marks to the
    // renderer; the runs only when the strand or the window changed.
    void publishGenomeRegionMassStateIfNeeded();
    static const GenomeDisplayGroup& displayGroupFor (const juce::String& region);
    // Where the focused region's label sits (empty on a page under 220 x 180).
    juce::Rectangle<float> getSemanticRegionLabelBounds() const;

    //==============================================================================
    // The rung edit. Message thread.

    // A press on a rung of the current snapshot's pick frame: focuses and selects the rung,
    // turns the camera to it and shows its readout; true on a hit.
    bool beginSemanticEdit (const juce::MouseEvent&);
    // A drag after such a press. From 4 pixels on it edits the rung's parameter (320 pixels for
    // the whole range, Shift or Alt 920, Ctrl or Command 180; right and up raise the value)
    // inside the parameter's change gesture, or as a Key Seal lock while WRITE is on. A new
    // sound under the drag, a rung that left the strand or a refused lock cancel it.
    void applySemanticEdit (const juce::MouseEvent&);
    // The release: the edit's gesture ends, keeping what was written.
    void endSemanticEdit();
    // The pressed rung's place on the page (its pick position scaled from the viewport).
    juce::Point<float> activeSemanticPickLocalPosition() const;
    bool keysealBlocked = false; // the last edit's Key Seal gesture was refused

    //==============================================================================
    // The genome camera. Message thread; nothing happens while the renderer is not active.

    // The framing of a stage around the focused rung (Free: the renderer's present pose).
    GenomeCameraTarget buildGenomeCameraTargetForStage (orlune::performance::GenomeCameraStage);
    // Steers the published pose towards the stage's target, through a timed transition.
    void updateGenomeCameraController();
    void requestGenomeCameraStage (orlune::performance::GenomeCameraStage, bool force);
    // Return: focuses and selects the rung and moves in, Detail and then Inspection.
    void enterDetailOnFocusedRung();
    // Space: flies to the rung of the readout or the focus until the key is let go.
    void beginSnipeZoom();
    bool resolveSnipeTargetAtStart();
    void finishSnipeReturn();
    // A drag in a guided stage turns (Shift: pans) the framing within the stage's limits.
    void applyGuidedCameraDrag (const juce::MouseEvent&);

    // The genome map strip and the region picker's list (empty while no region label shows).
    void rebuildGenomeMapLayoutIfNeeded();
    juce::Rectangle<float> genomePickerListBounds() const;
    // The region picker's list, on a near-opaque body over the page's macro names and values.
    void drawGenomePicker (juce::Graphics&);
    float genomeMapXForIndex (int index) const;
    // The strand index the map shows at a page x, or -1 (no segments, or a gap).
    int mapStrandIndexForX (float x) const;
    // OpenGL was tried and did not come up in time: the page paints unattached from then on.
    bool openGLGivenUp = false;

    PerformanceTelemetryBridge telemetryBridge;
    PerformanceAtlasVisualBridge atlasBridge;
    PerformanceRenderEngine renderEngine;
    std::unique_ptr<juce::OpenGLContext> openGLContext;
    PerformanceVisualTelemetryFrame telemetryFrame;

    // The tick, also called directly by tests.
    void timerCallback() override;

    // Painting.
    void drawProductOverlay (juce::Graphics&);
    void drawPremiumBrowserBackdrop (juce::Graphics&);
    void drawCameraStageWidget (juce::Graphics&);
    void drawTopRightControls (juce::Graphics&);
    void drawMacroBank (juce::Graphics&, bool leftBank);
    // The genome layers: the focused region's chip, the map strip and the region picker.
    void drawSemanticRegionLabel (juce::Graphics&);
    void drawGenomeMap (juce::Graphics&);
    // The map's glass, segments and legend, with one segment shown focused (-1 none).
    void paintGenomeMapLayout (juce::Graphics&, int focusedSegment, bool legend);
    void drawSnipeHud (juce::Graphics&);
    // The surface is shown by a running renderer.
    bool semanticSurfaceLive() const;
    // What does not change between paints at one size, drawn from staticChromeImage.
    void drawStaticChrome (juce::Graphics&);
    void paintStaticChrome (juce::Graphics&, float width, float height);
    // The area of a macro's orb and card, for repaints of that macro alone.
    juce::Rectangle<int> macroArea (int macro) const;
    juce::Rectangle<int> presetPillArea() const;
    bool isLit (ButtonRole) const noexcept;

    // Capture, hand-over and flags.
    void captureAtlasIntoRenderer();
    void updateInteractionFlags();
    void storePreference (const char* key, const juce::var& value);
    void closeOpenMacroGesture();
    void repaintDirtyChromeWhenPaced();

    // The genome camera's helpers.
    double cameraNowMs() const;
    GenomeCameraTarget presentRendererPose() const;
    void publishCameraPose (const GenomeCameraTarget&);
    bool pickFrameWorldPosition (const juce::Identifier&, std::array<float, 3>&);

    // Input helpers.
    juce::Rectangle<float> buttonArea (ButtonRole) const;
    void repaintButton (ButtonRole);
    bool genomeReadyForInput() const;
    void zoomFreeCamera (float steps);

    // The rung edit's steps: its start past the drag threshold (false when none began), one
    // drag step and the cancel that leaves nothing pending.
    bool startSemanticEdit();
    void applySemanticDrag (float delta);
    void cancelSemanticEdit();

    // Genome steps of the tick, the stop, the reset and the surface switch.
    void endActiveSemanticEdit (bool cancel); // also clears the press and its pick data
    void hideReadoutImmediately();            // and forgets which rung it showed
    void handGenomeWindowToRenderer();
    // Takes the helix's genome window back from the render engine.
    void clearRendererGenomeSnapshot();
    // The genome state of a page whose renderer is not active, all cleared.
    void clearGenomeInteractionState();
    // The window centred on strand index i (start clamped into the strand): true when it moved.
    bool centreGenomeWindowOn (int index);
    // The snipe's rung followed along the strand, or the snipe given up when it left.
    void relocateSnipeTarget();
    // Whether the per-tick refresh may move the focus to the rung nearest the screen centre.
    bool prefersScreenCentreOnRefresh() const;
    // The newest pick frame, when it belongs to the current snapshot.
    bool copyCurrentPickFrame (orlune::performance::GenomePickFrame&) const;
    juce::Point<float> pageFromViewport (const orlune::performance::GenomePickFrame&,
                                         const orlune::performance::GenomePickEntry&) const;

    void attachContextIfPossible();
    void requestFrame();
    // The tick's frame: asked for only when the last one has finished and at least as long
    // ago as it took. JUCE holds the message thread while it draws a frame with the page's
    // painting, so a renderer slower than the tick (a software one) still leaves the message
    // thread at least half the time.
    void requestPacedFrame();

    MirewhelpAudioProcessor& processor;
    PresetManager& presetManager;
    // The raw values of "MACRO1".."MACRO8" and the parameters, looked up once; null where missing.
    std::array<const std::atomic<float>*, 8> macroValues{};
    std::array<juce::RangedAudioParameter*, 8> macroParameters{};
    PerformanceAtlasVisualFrame atlasScratch;

    // Chrome areas changed by the tick, repainted with its next paced frame (a repaint of a
    // page with a context makes JUCE draw a frame at once).
    juce::RectangleList<int> dirtyChrome;
    // What the genome layers showed when the tick last looked; a change repaints them.
    std::array<std::int64_t, 7> paintedGenomeState{};
    juce::Path genomeMapTickPath; // reused by each paint of the map's ticks
    juce::Path macroValuePath;    // reused by each paint of a macro's value arc and bar
    void markGenomeLayersIfChanged();
    // What the inspector's bars showed when the tick last looked; a change repaints it.
    std::array<float, functionInspectorRowCount> paintedInspectorValues{};
    void markFunctionInspectorIfChanged();
    // The settings panel as it shows, and the inspector's still parts (panel, titles, labels,
    // tracks) under its bars and numbers.
    OrluneUI::LayerImageCache overlayPanelLayers;
    // The inspector's numbers "0.00".."1.00" as drawn, made on first use at the paint's scale.
    std::array<juce::Image, 101> inspectorNumberImages;
    float inspectorNumberScale = 0.0f;

    // The page's size for the GL thread, written by resized.
    std::atomic<int> renderWidth{1}, renderHeight{1};
    // Set by the GL thread once the context is up; the attach time for the start-up timeout.
    std::atomic<bool> contextCreated{false};
    double attachStartMs = 0.0;
    // Written by the GL thread after each frame of the page.
    std::atomic<bool> frameInFlight{false};
    std::atomic<double> lastFrameEndMs{0.0}, lastFrameMs{0.0};
    double frameRequestedAtMs = 0.0;
};
