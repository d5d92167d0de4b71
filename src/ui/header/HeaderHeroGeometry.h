#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the header bar draws its machined parts: the hexagonal housings of the hero row with
// their status lights, the icons and glyphs inside them, the main-menu glyph and the preset
// name display. Pure functions of a button's bounds (the header's float pixels) and its
// state; the header's painting draws with them and nothing else keeps them. Any thread.
namespace HeaderHeroGeometry
{
// Rounds to the nearest half pixel (halves as juce::roundToInt rounds them).
float roundToHalfPixel (float value) noexcept;

// The three nested rectangles of one housing. All empty when the button is too small for a
// housing (an outer rectangle of 4 px or less either way): then nothing is drawn.
struct Housing
{
    juce::Rectangle<float> outer, middle, inner;

    bool isEmpty() const noexcept { return outer.isEmpty(); }
};

// The housing of a button; the inner hexagon sits 1.05 px lower while the button is down.
Housing housingFor (juce::Rectangle<float> buttonBounds, bool pressed) noexcept;

// A hexagon with a point at the top and at the bottom, its slanted edges taking a quarter of
// the height each; empty for a rectangle without area.
juce::Path pointedHexagon (juce::Rectangle<float> area);

// The status light under a hero icon: centred 1.45 px below the inner hexagon.
juce::Point<float> statusLightCentre (juce::Rectangle<float> inner) noexcept;

// The lit parts of a status light; radii of 0 when the housing is not active (then only the
// dark lens shows).
struct StatusLight
{
    float haloRadius = 0.0f, haloAlpha = 0.0f, coreRadius = 0.0f;
};
StatusLight statusLightFor (bool active, bool hover, bool pressed) noexcept;

// An icon box of a nominal size centred in the inner rectangle `r`, its centre on half
// pixels; 92 % of the size while pressed, 102 % while hovered.
juce::Rectangle<float> iconBox (juce::Rectangle<float> r, float nominalWidth, float nominalHeight, bool hover,
                                bool pressed) noexcept;

// The genome icon's box (at most 10.2 x 12.4, 0.3 px above centre) and its double helix:
// two mirrored strands of 19 points and the rungs at 18 %, 50 % and 82 % of the height that
// are wide enough to show (1.15 px or more).
juce::Rectangle<float> genomeIconBox (juce::Rectangle<float> r, bool hover, bool pressed) noexcept;
struct Helix
{
    static constexpr int pointsPerStrand = 19;
    std::array<juce::Point<float>, pointsPerStrand> strand, mirroredStrand;
    std::array<juce::Line<float>, 3> rungs;
    int rungCount = 0;
};
Helix helixFor (juce::Rectangle<float> box) noexcept;

// The Velmira icon's box (at most 11.6 x 9.6) and its eye: the lens outline, the stem
// through it and the radius of the hexagonal iris.
juce::Rectangle<float> velmiraIconBox (juce::Rectangle<float> r, bool hover, bool pressed) noexcept;
juce::Path velmiraLens (juce::Rectangle<float> box);
juce::Line<float> velmiraStem (juce::Rectangle<float> box) noexcept;
float velmiraIrisRadius (juce::Rectangle<float> box) noexcept;

// What the WRITE button shows, decided like its tooltip: off wins over everything, then
// waiting for a note, then a selected note, then capturing.
enum class WriteState
{
    off,
    waiting,
    noteSelected,
    capturing,
};
WriteState writeStateOf (bool armed, bool noteSelected, bool capturing) noexcept;

// The WRITE button's eighth note in the inner rectangle `r` (at most 10.2 x 11.8, not
// scaled by hover or press; 0.34 px lower while pressed).
struct WriteNote
{
    juce::Rectangle<float> head, stem;
    juce::Path flag;
};
WriteNote writeNoteFor (juce::Rectangle<float> r, bool pressed);

// The note's colour (alpha included) and the halo behind its head (radius 0: none).
struct WriteNoteLook
{
    juce::Colour colour, haloColour;
    float haloRadius = 0.0f;
};
WriteNoteLook writeNoteLookFor (WriteState state, bool hover, bool pressed) noexcept;

// The undo arrow (a curved stroke ending in an arrowhead), centred in `area`; redo is its
// mirror image about the glyph's vertical centre line. Empty paths for an area without size.
struct UndoRedoGlyph
{
    juce::Path arc, arrowHead;
};
UndoRedoGlyph undoRedoGlyphFor (juce::Rectangle<float> area, bool isRedo, bool pressed);

// The help button's question mark in the inner rectangle `r`: the hook's path and the dot's
// centre.
struct HelpGlyph
{
    juce::Path hook;
    juce::Point<float> dot;
};
HelpGlyph helpGlyphFor (juce::Rectangle<float> r, bool pressed);

// The main-menu glyph: its box inside the button (0.7 px lower while pressed) and the three
// 1.45 px bars centred in it; no bars when the box is empty.
juce::Rectangle<float> menuGlyphBox (juce::Rectangle<float> menuButton, bool pressed) noexcept;
std::array<juce::Rectangle<float>, 3> menuGlyphBars (juce::Rectangle<float> box) noexcept;

// The preset name display inside the name button (0.55 px lower while pressed) and the
// height of the name's font for it: 58 % of the display, kept within 12..16 px.
juce::Rectangle<float> nameDisplayArea (juce::Rectangle<float> nameButton, bool pressed) noexcept;
float nameFontHeight (float displayHeight) noexcept;
} // namespace HeaderHeroGeometry
