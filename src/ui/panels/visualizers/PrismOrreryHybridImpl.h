#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/timing/RestSteps.h"
#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/panels/AdvancedOverlayLayer.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/OrreryVAModeVisualizer.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/PrismOrreryHybridSprites.h"
#include "ui/panels/visualizers/Rozevorozu_V2.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include <array>
#include <random>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

// The visualizer host's component: the five pictures, the frame, the star field, the orbit
// and the engine caption, with the runtime rules that decide when the host's timer runs and
// when the atlas feeds itself. Its state is public for the host's tests. Message thread.
class PrismOrreryHybrid::Impl : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    struct Star
    {
        float x = 0.0f, y = 0.0f;  // fractions of the frame's size
        float depth = 0.0f;        // 0.2 .. 1: nearer stars drift further and are smaller
        float brightness = 0.0f;   // 0.14 .. 0.36
        juce::Path outline;        // its stroked glyph around the origin, built once
    };

    static constexpr int numStars = 120;
    static constexpr std::uint32_t starSeed = 2985318306u;
    static constexpr int timerIntervalMs = 16;
    static constexpr float ghostStep = 1.0f / 60.0f;
    static constexpr float ghostDuration = 0.69f;

    // The clock gives milliseconds (the high-resolution counter when empty); paint's drift and
    // twinkle and the timer's steps read it.
    explicit Impl (orlune::ui::AtlasMillisecondClock clock = {});
    // The display's clock and its visualizers' from now on (empty: the high-resolution counter).
    void setClock (const orlune::ui::AtlasMillisecondClock& newClock);
    ~Impl() override;

    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    // Shown again, the first tick restarts the pictures' timers in step with this one.
    void stoppedShowing() override { pictureTimersInStep = false; }

    void setHostMode (HostMode);
    void setRuntimeEnabled (bool);
    void setWavetableAtlasEnabled (bool);
    void setWavetableAtlasPresentationMode (orlune::ui::WavetableAtlasPresentationMode);
    void noteWavetableAtlasHostTelemetrySkipped();
    void updateTelemetry (const ORLUNE::Visualization::VisualizerTelemetry&, const juce::AudioBuffer<float>&);
    void setForgeActive (bool);
    void applyThemeMaterials (const OrluneUI::ThemeMaterials&);
    void applyDefaultPaletteForCurrentMode();
    void triggerEngineGhost();
    bool isAtlasTelemetryOwner() const;

    // The visibility rows of a host mode; `atlasSwitchOnly` leaves the orrery and the overlay.
    void applyVisibility (bool atlasSwitchOnly);
    bool shouldRuntimeBeActive() const;
    void refreshRuntime();
    void updateHostedAtlasRuntime();
    void writeHostRecord();
    void layoutChildren();
    // The largest whole-pixel box centred in a convex outline whose corners lie a pixel
    // inside it; empty when none does.
    static juce::Rectangle<int> widestBoxInside (const juce::Path& convex);
    // The caption's envelope at `t` seconds: in over 0.1 s, held to 0.24 s, out by 0.69 s.
    static float ghostEnvelope (float t) noexcept;
    bool overlayShown() const { return overlayEnabled && overlay.isVisible(); }
    // The frame's colours: its outer hexagon's gradient (start to end) and its inner hexagon.
    struct BackdropColours
    {
        juce::Colour start, end, inner;
    };
    BackdropColours backdropColours() const;
    // Where every paint covers the host with opaque pixels (opaqueBackdrop, while the frame's
    // gradient is opaque), in its coordinates; empty where none does.
    juce::Rectangle<int> opaqueArea() const;

    Rozevorozu_V2 hexMandala;
    MandalaVisualizer mandala;
    OrreryVAModeVisualizer orrery;
    orlune::ui::WavetableAtlasVisualizer atlas;
    AdvancedOverlayLayer overlay;

    float hexInset = 0.96f;
    float framePadding = 1.0f;
    float childPaddingFraction = 0.0f;
    juce::Colour primaryColour{0xFFE39A28u};
    juce::Colour secondaryColour{0xFF1CA3F7u};
    OrluneUI::ThemeMaterials themeMaterials;
    bool hasThemeMaterials = false;
    bool themedDisplays = false;
    bool forgeActive = false;
    bool ready = false;
    bool ghostActive = false;
    juce::String ghostLabel;
    float ghostTime = 0.0f;
    juce::Path hexPath;
    juce::Path hexFramePath;
    int hexSides = 6;
    double orbitPhase = 0.0;
    double orbitPhaseSmoothed = 0.0;
    double lastTickSeconds = 0.0;
    float orbitPhaseSmoothedF = 0.0f;
    float orbitLevel = 0.0f;
    bool mandalaEnabled = true;
    bool overlayEnabled = false;
    bool atlasEnabled = false;
    bool runtimeEnabled = true;
    bool runtimeActive = false;
    // The hex mandala and the mandala tick on timers of their own, as often as the host. Each
    // tick of one of them asks for a paint of its own: three timers out of step cost up to
    // three paints of the same frame. So the host's first tick after a start restarts theirs
    // from inside its own, where the three count down together from then on.
    bool pictureTimersInStep = false;
    // What the running host shows, so that a tick repaints only what moved visibly: the star
    // field's time, the marker's phase and level, the mandala's sway. The stars step on every
    // starStepSeconds (no star moves by more than 0.12 px or twinkles by more than one alpha
    // step in one), the marker once it moved by half a pixel, the sway once the mandala's
    // corners would move by a quarter pixel.
    static constexpr double starStepSeconds = 0.04;
    // While the oscillator's feeds arrive (about every 33 ms), the stars, the marker and the
    // sway step on the first tick after a feed, with the mandala's and the hex mandala's
    // steps (see RestSteps); a star step then comes after at least this long.
    static constexpr double fedStarStepSeconds = 0.025;
    OrluneUI::RestSteps restSteps;
    static constexpr int starStepBands = 9; // the star step's rectangles at most (see starStepArea)
    double shownStarSeconds = 0.0;
    float shownOrbitPhase = 0.0f, shownOrbitLevel = 0.0f;
    float shownSway = 0.0f;
    juce::Point<float> swayCentre;
    bool swayShown = false;
    bool wholeFrameNext = true; // the next tick repaints the whole frame (after a start)
    int32_t hiddenOrreryFrames = 0;
    int32_t hiddenMandalaFrames = 0;
    int32_t hostSkipCount = 0;
    bool skippedSinceUpdate = false;
    orlune::ui::WavetableAtlasPresentationMode presentationMode =
        orlune::ui::WavetableAtlasPresentationMode::FullFirstMilestone;
    orlune::ui::WavetableAtlasPresentationFlags presentationFlags;
    HostMode hostMode = HostMode::Wavetable;
    std::vector<Star> stars;
    std::mt19937 starRandom{starSeed};
    std::uniform_real_distribution<float> starDistribution{0.0f, 1.0f};
    std::function<void()> altClickHandler;

    // The frame (paint steps 1 to 5) and the still rings as one cached image per size and
    // colours, since its shadows blur a fresh image on every call.
    OrluneUI::LayerImageCache backdropCache;
    // The same frame within opaqueBackdrop, the widest whole-pixel box that lies in the outer
    // hexagon a pixel clear of its edge: all drawn there is opaque, so its copy replaces the
    // pixels beneath instead of blending over them, and the blended copy leaves that box out.
    OrluneUI::LayerImageCache backdropInnerCache{4};
    juce::Rectangle<int> opaqueBackdrop;
    int32_t backdropPaints = 0; // frames drawn into the cache (a miss)
    // Stars are copied from small images of their glyphs, made on first use at each quarter
    // pixel of position across and down; false fills each glyph's path instead (what the
    // images stand for), as on a context that scales unevenly or turns.
    bool starSprites = true;
    // Where the stars are laid straight into the pixels, the stars inside the frame are laid
    // once per star step into a copy of the host's frame (starBox), and each paint copies its
    // rows' opaque runs and blends the rest;
    // the stars across the frame's edge are laid through the frame's clip as the renderer
    // covers each pixel with it (made once per size and placement), so a paint builds no clip
    // of the whole frame. False lays them all on every paint instead (what the copies stand
    // for).
    bool starsInBoxCopy = true;
    // The copy is brought from one step to the next where its stars changed: each changed
    // star's square (where it was and where it is) is copied from the plain frame again and
    // every star over it laid there anew. False lays all of them into a fresh copy at every
    // step instead (what the changed squares stand for).
    bool starBoxBySquares = true;
    int32_t starBoxPaints = 0; // steps laid into the copy of the frame
    int32_t starBoxSquares = 0; // squares of the copy laid anew, all steps together
    int32_t edgeStarsInBoxCopy = 0; // stars across the frame's edge the copy holds, at its last step

private:
    // The stars of one step where they land on the device: made once per step and device
    // placement, so a paint between steps neither places nor classifies them again.
    struct StarPlacement
    {
        juce::Rectangle<int> box;    // its image's pixels on the device, less the origin's whole pixels
        juce::Rectangle<float> area; // the same in the host's coordinates
        float alpha = 0.0f;          // 0: not drawn
        juce::uint8 opacity = 0;     // alpha as a byte
        std::uint8_t image = 0;      // which of its images (a quarter pixel across and down)
        bool insideFrame = false;    // wholly inside the frame
        bool outsideFrame = false;   // wholly outside it
    };
    // Places the stars at `seconds` for g's device (when its scale is even and the glyph
    // images are used) and tells whether this paint lays the ones inside the frame straight
    // into the pixels.
    bool placeStarsFor (juce::Graphics&, juce::Rectangle<float> frame, double seconds);
    // Where each glyph image lies in the sheet (-1 until made) and its pixels that are not
    // clear, kept by the star so that placing it reads nothing of the sheet.
    struct SheetEntry
    {
        int sprite = -1;
        juce::Rectangle<int> inked;
    };
    const juce::Image& starImage (size_t star, int image);
    // The same image in the sheet the stars are laid straight into pixels from.
    int starSprite (size_t star, int image) { return starSheetEntry (star, image).sprite; }
    const SheetEntry& starSheetEntry (size_t star, int image);
    // Copies the frame with the stars of this step inside it (made when the step, the frame or
    // the placement changed); false where it does not land on whole device pixels, or a star
    // inside the frame reaches pixels of it that are not opaque.
    template <typename Painter>
    bool paintBoxWithStars (juce::Graphics&, const OrluneUI::LayerKey&, double seconds, const Painter& paintFrame);
    // Brings starBox (at `device`, less the origin's whole pixels) to the placed stars: those
    // inside the frame, and those across its edge whose pixels all lie over opaque ones of the
    // plain frame (and after no star left out that they overlap); false, leaving it as it was,
    // where a star inside the frame reaches pixels of it that are not opaque.
    bool layStarsIntoBox (juce::Rectangle<int> device);
    void paintBackdrop (juce::Graphics&, bool starsIntoBox, double seconds);
    // The stroked glyph of a star, drawn in place on every frame.
    static juce::Path starOutline (const Star&);
    // Before the frame's clip (`straightIntoPixels`), the stars wholly inside the frame, laid
    // into the pixels where the renderer draws one to one (less those the frame's copy holds,
    // and then the ones across the frame's edge, cut by its clip's cover); after it, the others.
    void paintStars (juce::Graphics&, juce::Rectangle<float> frame, double seconds, bool straightIntoPixels);
    bool insideFrame (juce::Rectangle<float> area) const noexcept;
    // Whether no point of `area` lies in the frame (false where that is not known).
    bool outsideFrame (juce::Rectangle<float> area) const noexcept;
    // Where a star lies at `seconds` and how bright it is.
    juce::Point<float> starPosition (const Star&, juce::Rectangle<float> frame, float seconds) const noexcept;
    static float starAlpha (const Star&, float seconds) noexcept;
    // Every star's position at `seconds`: a star step's repaint area and its paint place the
    // stars at the same time, so they are worked out once for both.
    const std::vector<juce::Point<float>>& starPositionsAt (juce::Rectangle<float> frame, double seconds);
    void paintRings (juce::Graphics&, juce::Rectangle<float> frame) const;
    // `clipHere`: g is not clipped to the frame yet; the marker clips itself to it.
    void paintMarker (juce::Graphics&, juce::Rectangle<float> frame, bool clipHere);
    // The frame's clip over the device pixels around the host, for the stars across its edge.
    void makeEdgeCoverage();
    void paintGhost (juce::Graphics&, juce::Rectangle<float> frame) const;
    double nowSeconds() const { return clock() * 0.001; }

    // JUCE tells a component only of its own visibility: this refreshes the runtime when an
    // ancestor is shown or hidden, or the window changes, too.
    class ShowingWatcher final : public juce::ComponentMovementWatcher
    {
    public:
        explicit ShowingWatcher (Impl& owner) : juce::ComponentMovementWatcher (&owner), host (owner) {}
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override { host.refreshRuntime(); }
        void componentVisibilityChanged() override { host.refreshRuntime(); }
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;

    private:
        Impl& host;
    };

    // Repaints the marker once it moved by half a pixel or its alpha stepped.
    void repaintMovedMarker (juce::Rectangle<float> frame);
    // What a star step changes: every star's glyph where it was at `fromSeconds` and where it
    // is at `toSeconds`, and the marker's two places, each cut to the frame's width over the
    // rows it covers; as one rectangle per band of the frame's rows, so that the corners of
    // the frame's bounds, and the captions and knobs around them, are left alone unless a
    // star shows there.
    // A band's part of such an area (empty while left >= right).
    struct StarStepBand
    {
        int left = 0, right = 0, top = 0, bottom = 0;

        bool isEmpty() const noexcept { return left >= right; }
        // Grows to hold `other` too.
        void unite (const StarStepBand& other) noexcept;
    };
    std::array<StarStepBand, starStepBands> starStepArea (double fromSeconds, double toSeconds, float fromPhase,
                                                          float toPhase);
    // The bands of the glyphs at the last step, the next step's glyphs where they were.
    std::array<StarStepBand, starStepBands> starStepBandsShown{};
    double starStepBandsSeconds = -1.0;
    juce::Rectangle<float> starStepBandsFrame;
    juce::Rectangle<int> markerArea (float phase) const noexcept;
    double starSeconds() const { return isTimerRunning() ? shownStarSeconds : nowSeconds(); }

    // The star glyphs' images, 16 per star (a quarter pixel apart), for one colour and scale.
    static constexpr int spriteSteps = 4;
    std::vector<std::array<juce::Image, spriteSteps * spriteSteps>> starImages;
    std::vector<std::array<SheetEntry, spriteSteps * spriteSteps>> starSheetIndex;
    orlune::ui::SpriteSheet starSheet;
    juce::Colour starImageColour;
    float starImageScale = 0.0f;
    bool starsStraightIntoPixels = false; // this paint laid the stars inside the frame already
    std::vector<StarPlacement> starPlacements;
    std::vector<juce::Point<float>> starPositions;
    double starPositionsSeconds = -1.0;
    juce::Rectangle<float> starPositionsFrame;
    double placedSeconds = -1.0;
    float placedScale = 0.0f;
    juce::Point<float> placedOrigin;      // the fraction of a pixel the stars were placed from
    juce::Point<float> paintOrigin;       // where this paint's (0, 0) lies on the device
    juce::Point<int> placedWhole;         // its whole pixels, which shift the placed stars
    juce::Rectangle<float> placedFrame;
    juce::Rectangle<int> placedBounds; // the host's size, inset and sides the stars were placed in
    float placedInset = 0.0f;
    int placedSides = 0;
    int starPad = 0; // a glyph image's margin around its centre pixel, in device pixels
    // The frame with the stars of one step, in device pixels, and what it was made for.
    juce::Image plainBox, starBox; // without and with the stars
    std::vector<std::pair<int, int>> opaqueRows; // each row's run of opaque pixels in them
    std::vector<std::pair<int, int>> inkedRows;  // each row's pixels from its first to its last that is not clear
    OrluneUI::LayerKey starBoxKey;
    double starBoxSeconds = -1.0;
    OrluneUI::LayerImageCache::Placement starBoxPlacement;
    // What starBox holds of each star (laid false: none of it), in its pixels.
    struct BoxStar
    {
        juce::Point<int> at;         // its image's top left
        juce::Rectangle<int> inked;  // the pixels of it that are not clear
        juce::uint8 opacity = 0;
        std::uint8_t image = 0;
        bool laid = false;
        bool edge = false; // across the frame's edge, laid through its clip's cover
        bool fits = false; // all its pixels lie over opaque ones of the plain frame
        int sprite = -1;   // its image in the sheet (-1: not drawn)

        bool operator== (const BoxStar& other) const noexcept
        {
            return laid == other.laid && (!laid || (at == other.at && opacity == other.opacity &&
                                                    image == other.image && edge == other.edge));
        }
        bool operator!= (const BoxStar& other) const noexcept { return !(*this == other); }
    };
    std::vector<BoxStar> boxStars, nextBoxStars; // empty: starBox holds nothing yet
    std::vector<juce::Rectangle<int>> boxSquares;
    std::vector<std::pair<int, int>> starsByTop; // (the top of its inked pixels, star) of the laid ones
    std::vector<int> starsOverSquare;
    std::vector<juce::Rectangle<int>> edgeStarsLeftOut; // the inked areas of the edge stars laid on every paint
    juce::Rectangle<int> starBoxOnDevice; // where this paint copied it (empty: it did not)
    // The frame's clip over the device pixels around the host (where the stars are placed from),
    // made once per size, scale and fraction of a pixel, for:
    orlune::ui::ClipCoverage edgeCoverage;
    juce::Rectangle<int> edgeCoverageDevice;
    float edgeCoverageScale = 0.0f;
    juce::Point<float> edgeCoverageOrigin;
    juce::Rectangle<float> edgeCoverageFrame;
    bool edgeStarsLaid = false;              // this paint's straight pass laid them
    juce::Path marker;

    orlune::ui::AtlasMillisecondClock clock;
    std::unique_ptr<ShowingWatcher> showingWatcher; // made once construction is complete
};
