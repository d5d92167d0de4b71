#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/pixels/OpaquePane.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include "ui/foundation/timing/ShowingTimer.h"

class DestOrbComponent;
class MirewhelpAudioProcessor;

// One titled card of the matrix page's footer: a title with a coloured dot, an animated
// watermark and a scrolling, zoomable grid of destination orbs in the cluster's colour. A drag
// scrolls the grid (with a fling), the wheel scrolls it, Ctrl and the wheel zoom it (0.8..1.6);
// a popup click hands the label switch to the footer. Its 16 ms timer animates the
// watermark and the fling while the page shows; it stops while the page is hidden.
// Message thread.
class OrbCluster : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    enum class GlyphType : int
    {
        Wave = 0,     // a sine wave
        Ring = 1,     // a breathing circle
        Ripples = 2,  // three expanding rings
        Triangle = 3, // a turning triangle
    };

    // The orb under the mouse.
    struct HoverInfo
    {
        bool active = false;
        juce::String label;
        juce::Rectangle<int> orbBounds; // in the cluster's coordinates
    };

    static constexpr int timerIntervalMs = 16;

    OrbCluster (MirewhelpAudioProcessor&, const juce::String& title, juce::Colour colour, GlyphType glyph);
    ~OrbCluster() override;

    // Appends an orb of the cluster's colour and lays the grid out again.
    void addOrb (int destId, const juce::String& code, const juce::String& label);
    // The first visible orb under the mouse (or dragging), else an inactive record.
    HoverInfo getActiveHoverInfo() const;
    // Places the orbs for the size, zoom and scroll: cells of 46 x zoom from 30 px below the
    // top, centred across; orbs fade under the title and hide above it or below the card.
    void updateLayout();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    MirewhelpAudioProcessor& processor;
    const juce::String title;
    const juce::Colour colour;
    const GlyphType glyphType;
    juce::OwnedArray<DestOrbComponent> orbs;
    float scrollOffset = 0.0f;
    float scrollVelocity = 0.0f; // pixels per tick
    float maxScroll = 0.0f;
    bool isDragging = false;
    juce::Point<float> lastDragPosition;
    float animationPhase = 0.0f; // radians, 0..2 pi
    float zoom = 1.0f;
    // The layers of its orbs, which orbs of the same look share: per look the gem at each step
    // of the first pulse and the glyph at each step of the second (26 images), for a few dozen
    // looks, so that a pulse's step finds its images made.
    static constexpr std::size_t orbLayerImages = 1024;
    OrluneUI::LayerImageCache orbLayers{orbLayerImages};

private:
    int columnCount() const noexcept;
    void clampScroll();
    // What the watermark can cover as it turns, within the body below the title.
    juce::Rectangle<int> watermarkArea() const;
    // Where the watermark's glyph stands, in whole-pixel steps of its widest move: the faint
    // glyph (a tenth of full alpha) is repainted when this changes.
    std::int64_t watermarkStep() const;
    // What the glyph covers at the current phase (with room for its stroke), within
    // watermarkArea: a step repaints this and what it covered at the step before.
    juce::Rectangle<int> watermarkGlyphBounds() const;
    void paintWatermark (juce::Graphics&, float w, float h) const;

    struct CardColours
    {
        juce::Colour fill, border, title, thumb;
    };
    CardColours cardColours() const;
    // Shows the opaque panes over the card's body where it fits and its fill is opaque.
    void placePanes();

    static constexpr int corner = 10, titleBand = 24;
    // The border's stroke as a path to fill, kept for the size and pixel scale it was made at.
    const juce::Path& borderStroke (juce::Graphics&);

    const juce::Font titleFont;
    std::int64_t shownWatermarkStep = -1;
    juce::Rectangle<int> shownWatermarkBounds; // empty: not known (the whole area repaints)
    juce::Path borderStrokePath;
    juce::Point<int> borderStrokeSize{-1, -1};
    float borderStrokeScale = 0.0f;
    // The card's body between its rounded corners, and the band between its two lower corners:
    // the card covers them with opaque colour, so the turning watermark repaints the card and
    // the orbs over it, not the footer and the page under the card.
    OrluneUI::OpaquePane bodyPane{[this] (juce::Graphics& g) { paint (g); }};
    OrluneUI::OpaquePane bottomPane{[this] (juce::Graphics& g) { paint (g); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrbCluster)
};
