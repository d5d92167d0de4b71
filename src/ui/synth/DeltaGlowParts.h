#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>
#include <vector>

// What the Delta chassis repaints on every tick of its glow, kept for one chassis bounds: the
// inner triangle's outline, the strokes of the spokes and of that outline, and, for the
// software renderer, the edge tables it rasterises them into and the glow gradient's
// table entry at every pixel. A repaint then lays the same pixels the renderer lays from the
// paths (its own fill classes over the same tables, in the same order), without flattening,
// stroking or a square root per pixel.
//
// The tables are made where the renderer makes them when the glow's area starts at the
// device's (0, 0), as a window paints it on a tick; elsewhere they are moved by whole pixels
// (an edge keeps the sub-pixel rounding it had there, which the renderer could in a rare
// place round a step of antialiasing the other way). Any other context (transformed,
// clipped to more than one rectangle or not around all of the parts) is drawn through
// juce::Graphics from the kept paths. Message thread only.
class DeltaGlowParts
{
public:
    // Makes the parts for a chassis painted into `bounds` unless they are already for it.
    void prepare (juce::Rectangle<float> bounds);

    // Inside the inner outline: the radial glow from `glowCentre` at the chassis' centre to
    // clear at its bottom-left corner, then the spokes in `spokeColour` (both only when
    // `glow`); then the outline's stroke, 2 px wide, in `outlineColour`.
    void draw (juce::Graphics&, bool glow, juce::Colour glowCentre, juce::Colour spokeColour,
               juce::Colour outlineColour);

    // The inner triangle's outline of a chassis painted into `bounds`: 9 px inside it.
    static juce::Path innerOutlineFor (juce::Rectangle<float> bounds);
    // What a glow inside that outline can light: its box with the antialiased edge.
    static juce::Rectangle<int> glowAreaOf (const juce::Path& innerOutline);

    // The inner triangle's outline of the bounds last prepared.
    const juce::Path& innerOutline() const noexcept { return inner; }

    // False: every draw goes through juce::Graphics, the picture the tables reproduce.
    bool drawsFromTables = true;
    // How many draws the tables stood for.
    int tableDraws() const noexcept { return drawnFromTables; }

    // What an edge table's iteration hands its filler, in order: a row's start, then single
    // pixels (width 0) and runs, at a level of 0..255 or 256 for the calls of whole coverage.
    struct EdgeCall
    {
        int y, x, width, level;
    };
    using EdgeCalls = std::vector<EdgeCall>;

private:
    struct Tables
    {
        juce::EdgeTable inner, spokes, outline;
        std::vector<std::uint16_t> gradientIndex; // per pixel of `area`, row by row
        juce::Rectangle<int> area;                // the pixels the parts touch, tables' coordinates
        int lookupEntries = 0;
    };

    void drawThroughGraphics (juce::Graphics&, bool glow, const juce::ColourGradient&, juce::Colour spokeColour,
                              juce::Colour outlineColour) const;
    // False when the context is not one the tables can stand for.
    bool drawFromTables (juce::Graphics&, bool glow, const juce::ColourGradient&, juce::Colour spokeColour,
                         juce::Colour outlineColour);
    const Tables& tables();
    // The tables moved onto the device by `shift` and cut to one rectangle of clip, as the calls
    // their iterations make: a draw hands the same calls to its fillers without walking them.
    struct PlacedTables
    {
        EdgeCalls insideInner, spokes, outline;
        juce::Rectangle<int> clip;
        juce::Point<int> shift;
    };
    const PlacedTables& placedTables (const Tables&, juce::Rectangle<int> clip, juce::Point<int> shift);

    juce::Rectangle<float> preparedBounds{-1.0f, -1.0f, 0.0f, 0.0f};
    juce::Path inner, spokesStroke, outlineStroke;
    juce::Point<float> gradientCentre, gradientEdge;
    juce::Rectangle<float> partsBounds; // all three parts, in the chassis' coordinates
    juce::Rectangle<int> lit;
    std::optional<Tables> madeTables;
    std::optional<PlacedTables> madePlaced; // for the last clip and shift drawn through
    std::vector<juce::PixelARGB> lookup; // the glow gradient's table of the last draw
    int drawnFromTables = 0;
};
