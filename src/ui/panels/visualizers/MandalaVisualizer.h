#pragma once

#include "processor/atlas/AtlasClock.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/timing/RestSteps.h"
#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

namespace orlune::ui
{
struct PixelTarget;
}

// The waveform mandala: a short waveform wrapped six times around the centre of a hexagonal
// screen, once per 60-degree sector, as filled petals and outlines in two counter-rotating
// colour layers. Hosts (the X/Y pad's puck, the Dedav previews, the visualizer hosts) set its
// colours, theme look and styles and push waveforms; it turns by itself with its clock and
// repaints from its own 16 ms timer once it has a waveform. Message thread, except
// setReducedDetail (any thread).
class MandalaVisualizer : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    // The repaint timer's period; it starts with the picture.
    static constexpr int frameIntervalMs = 16;

    enum Quality : int
    {
        Standard = 0,
        High = 1
    };

    // A theme's look for the visualizer: six colours, then five scales.
    struct ThemeDefaultAppearance
    {
        juce::Colour primaryLine, secondaryLine, hexEdge, centreDot, centreCore, glow;
        float lineAlpha = 1.0f, lineWidth = 1.0f, glowAlpha = 1.0f, fillAlpha = 1.0f, intensity = 1.0f;

        bool operator== (const ThemeDefaultAppearance&) const = default;
    };

    // The clock gives milliseconds; empty means the high-resolution counter.
    explicit MandalaVisualizer (orlune::ui::AtlasMillisecondClock clock = {});
    ~MandalaVisualizer() override;
    // Replaces the clock (a picture of the petals at a fixed moment gives one that stands still).
    void setClock (orlune::ui::AtlasMillisecondClock newClock) { clock = std::move (newClock); }

    // Takes channel 0 of `buffer`, resampled linearly to 1024 points (High) or 256 (Standard,
    // and always in reduced detail, where inputs closer than 30 ms to the last one taken are
    // dropped), and repaints; an empty buffer is ignored. Non-finite samples count as 0.
    void setWaveformToDisplay (const juce::AudioBuffer<float>& buffer);
    bool hasWaveform() const noexcept { return hasData.load(); }
    const juce::AudioBuffer<float>& getDisplayBuffer() const noexcept { return displayBuffer; }

    // A change resizes the display to the quality's size and clears it: the ring is flat
    // until the next waveform.
    void setQuality (Quality newQuality);
    Quality getQuality() const noexcept { return quality; }

    // Stores the appearance with its scales clamped (line alpha 0..2, line width 0.25..3,
    // glow alpha 0..2, fill alpha 0..2, intensity 0..1.5) and marks it active; setting the
    // active appearance again does nothing.
    void setThemeDefaultAppearance (const ThemeDefaultAppearance& appearance);

    // The theme's screen colours and its eight visualizer accents; with `themed` set and no
    // custom colours, accents 0 and 1 become the line colours.
    void setDisplayPalette (const OrluneUI::DisplayScreenPalette& palette, const std::array<juce::Colour, 8>& accents,
                            bool themed);
    // A theme's eight oscillator-visual accents in the order setDisplayPalette takes them.
    static std::array<juce::Colour, 8> accentsOf (const OrluneUI::OscillatorVisualsMaterial& visuals);
    // The theme's line colours; ignored once a host set its own.
    void setThemeColours (juce::Colour primary, juce::Colour secondary);
    // A host's own line colours, which theme changes then leave alone.
    void setColours (juce::Colour primary, juce::Colour secondary);

    // 0 no screen backdrop, 1 to 3 its variants; a change repaints.
    void setScreenStyle (int style);
    int getScreenStyle() const noexcept { return screenStyle; }
    // 1 draws the pulsing hexagon frame, 0 none; a change repaints.
    void setFrameMode (int mode);
    int getFrameMode() const noexcept { return frameMode; }

    // For expensive hosts: at most one waveform per 30 ms, 256 points, about 128 drawn
    // points per sector. Any thread.
    void setReducedDetail (bool reduced) noexcept { reducedDetail.store (reduced); }
    bool isReducedDetail() const noexcept { return reducedDetail.load(); }

    // Keeps each turning colour layer as images, one per pixel of its rim's travel over a sixth
    // of a turn (after which the petals repeat), made the first time the picture turns
    // through them, and copies them to whole pixels instead of filling the petals' paths; also
    // under a host's sway. For hosts whose waveform stays the same for seconds; a waveform
    // that changed within the last quarter second is drawn directly. Off at start. The images
    // of both colours together take at most `maxPixels` (4 bytes each); a picture that needs
    // more is drawn directly.
    static constexpr int defaultTurnImagePixels = 4 * 1024 * 1024;
    void setTurnImagesEnabled (bool enabled, int maxPixels = defaultTurnImagePixels);

    // A host's slow sway: the picture turned by `radians` about its centre, as a transform of
    // the component turns it, but repainting only what the picture covers before and after
    // (not the component's corners, nor what lies beside them in its host).
    void setSway (float radians);
    float getSway() const noexcept { return sway; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}
    // While it has a waveform and shows: repaints when the petals' rim turned on by half a
    // pixel (when the last paint copied turn images: when the outer colour's image changed,
    // the inner one stepping with it) or the frame's pulse stepped; the hexagon's bounds, not
    // the corners around it, and only the petals' reach within them when the pulse did not step.
    void timerCallback() override;

    // Called by a click when set.
    std::function<void()> onClick;

    // The line colours. A host may write them directly and repaint; with `customColours`
    // set, theme changes leave them alone.
    juce::Colour primaryColour{0xFF20A0E0u};
    juce::Colour secondaryColour{0xFFD05C00u};
    bool customColours = false;

    // The theme look, in use while `hasThemeDefault` is set and a themed palette applies. A
    // host may clear both directly.
    ThemeDefaultAppearance themeDefault;
    bool hasThemeDefault = false;

private:
    // Layer `layer` turned by `turn` radians about the centre.
    void paintPetalLayer (juce::Graphics&, int layer, float turn, float lineAlpha, float glowAlpha, float fillAlpha,
                          float intensity, juce::Colour primary, juce::Colour secondary);
    struct PetalLook
    {
        float lineAlpha, glowAlpha, fillAlpha, intensity;
        juce::Colour primary, secondary;
    };
    // The petals from the turn images; false (nothing drawn) where they cannot serve. With a
    // `target` (the pixels g drew into one to one before the sway turned it) the images are
    // blended straight into its pixels, without the hexagon's clip: one image of both colours
    // carrying the hexagon's edge while the picture is not swayed, else the colours' images
    // blended into one and laid through the turned hexagon's coverage. Without one, g clips to
    // the hexagon and that blend is drawn through it.
    bool paintTurnImages (juce::Graphics&, float t, const PetalLook&, const orlune::ui::PixelTarget* target);
    // The screen's backdrop, the theme look's glow and hexagon edge, which lie under the petals
    // and do not move with them; drawn with the turn images into theirs.
    bool hasUnderLayers() const noexcept;
    void addUnderLayersTo (OrluneUI::LayerKey&) const;
    void paintUnderLayers (juce::Graphics&);
    void paintUnderLayersInto (juce::Image&, const juce::AffineTransform& toImage);
    // Lays out layer `index` unturned: its six wedges (a filled layer) or its outline strokes.
    void buildPetalShape (int index, float lineWidth);

    orlune::ui::AtlasMillisecondClock clock;
    int frameMode = 0;
    Quality quality = Standard;
    juce::AudioBuffer<float> displayBuffer{1, 256};
    juce::AudioBuffer<float> resampleBuffer;
    std::atomic<bool> hasData{false};
    std::atomic<bool> reducedDetail{false};
    std::uint32_t lastUpdateMs = 0;
    OrluneUI::DisplayScreenPalette displayPalette;
    std::array<juce::Colour, 8> themeAccents;
    int screenStyle = 0;
    bool themePaletteActive = false;

    // `area` of the unturned picture where the sway turns it, in whole pixels.
    juce::Rectangle<int> swayed (juce::Rectangle<float> area) const;
    float sway = 0.0f;
    // Its turn steps at rest go with its feeds' rhythm (see RestSteps).
    OrluneUI::RestSteps restSteps;

    // Geometry of the last paint, refilled in place.
    juce::Path hexPath, petalPath;
    juce::Point<float> centre;
    float ringRadius = 0.0f;

    // Each petal layer laid out unturned; a paint only turns it about the centre. Rebuilt when
    // the waveform, the size, the detail or the line width changes.
    struct PetalShape
    {
        juce::Path fill, glowStroke, lineStroke;
    };
    std::array<PetalShape, 6> petalShapes;
    struct PetalShapeKey
    {
        std::uint64_t waveformRevision = 0;
        float width = -1.0f, height = -1.0f, lineWidth = -1.0f;
        Quality quality = Standard;
        bool reduced = false;
        bool operator== (const PetalShapeKey&) const = default;
    };
    PetalShapeKey petalShapeKey;
    std::uint64_t waveformRevision = 1; // grows whenever the displayed samples change
    // One turn step: an image of a colour's layers, or of both colours with the hexagon's edge
    // in it, and the runs of each row that are not fully transparent, so that only those are
    // blended.
    struct Span
    {
        std::int16_t y, x0, x1;
    };
    struct TurnFrame
    {
        juce::Image image;
        std::vector<Span> spans;
    };
    // Lists the runs of each row of the frame's image that are not fully transparent.
    static void appendSpans (TurnFrame& frame);
    // The images of one colour's layers (its fills, its outline) per turn step, for the picture
    // `key` names; a null image is made when first needed.
    struct TurnImages
    {
        OrluneUI::LayerKey key;
        std::vector<TurnFrame> fills, lines;
        int half = 0; // the images are 2 half + 1 pixels square, the centre in the middle pixel
    };
    // Through a clip that is not made of rectangles, or under a host's sway: each colour's
    // images, and both over the layers under them blended into one for the steps shown and
    // the placement (`stamp`).
    std::array<TurnImages, 2> turnImages; // primary, secondary
    struct Composite
    {
        juce::Image image;
        OrluneUI::LayerKey key, stamp; // the picture; the steps shown and the placement
        // The layers under the petals alone, for the picture and the placement named.
        juce::Image under;
        OrluneUI::LayerKey underKey, underPlacement;
    };
    Composite composite;
    // Blended in place under a sway: the turned hexagon's coverage of the composite's square, as
    // the renderer lays an image through its clip. Runs of a row's pixels that share an alpha
    // (256 where the image is laid as it is, else the level it is scaled by); in rows going down,
    // and along each row from the left.
    struct CoverageRun
    {
        std::int16_t y, x0, x1;
        std::uint16_t alpha;
    };
    struct HexagonCoverage
    {
        OrluneUI::LayerKey key; // the size and the placement
        std::vector<CoverageRun> runs;
    };
    HexagonCoverage hexagonCoverage;
    // Lists the hexagon's coverage of a square of `side` pixels, the hexagon laid by `toSquare`.
    void coverHexagon (const juce::AffineTransform& toSquare, int side);
    // Blends `image` into the target's pixels through the hexagon's coverage, its (0, 0) at `at`
    // in the target's image, within the target's clip; with `spans` (the image's runs that are
    // not fully transparent) only those.
    void layThroughHexagon (const orlune::ui::PixelTarget& target, const juce::Image& image, juce::Point<int> at,
                            const std::vector<Span>* spans = nullptr) const;
    // Drawn one to one: both colours over the layers under them in one image per step of the
    // outer colour over two sixths of its turn, after which the inner colour's petals repeat
    // too; each with the inner step it shows (made again if a turn lands on another).
    struct JointImages
    {
        OrluneUI::LayerKey key;
        std::vector<TurnFrame> frames;
        std::vector<int> innerSteps;
        int half = 0;
        std::array<TurnFrame, 2> inner; // the inner colour's fills and outline at `innerStep`
        int innerStep = -1;
    };
    JointImages jointImages;
    // Under a sway with no layers under the petals: both colours blended into one image per step
    // of the outer colour over two sixths of its turn, as for jointImages but without the
    // hexagon's edge (its coverage is laid with them), so that a new sway, which only turns the
    // hexagon, keeps them. A sway also moves the inner colour's step against the outer one's by
    // up to two, so each step keeps two blends, each with the inner step it shows; the second is
    // made only while the allowance has room, else the one shown longer ago is made again.
    struct SwayedComposites
    {
        OrluneUI::LayerKey key;
        int half = 0;
        struct Step
        {
            std::array<TurnFrame, 2> frames;
            std::array<int, 2> innerSteps{-1, -1};
            int lastShown = 0;
        };
        std::vector<Step> steps;
        int pixels = 0; // of the images made
    };
    SwayedComposites swayedComposites;
    int shownOuterTurnSteps = 0; // the outer colour's steps a sixth, as the last paint showed them
    bool turnImagesEnabled = false;
    int turnImagePixels = defaultTurnImagePixels;
    bool turnImagesShown = false; // the last paint copied them
    std::uint64_t steadyRevision = 0;
    double steadySinceMs = 0.0;

    // The turn and the pulse as the timer last repainted them.
    std::int64_t shownTurnStep = -1, shownSecondTurnStep = -1;
    int shownPulseStep = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MandalaVisualizer)
};
