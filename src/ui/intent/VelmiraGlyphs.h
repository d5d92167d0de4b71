#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orlune::intent
{
struct VelmiraColours;

// How one surface strokes the role glyphs: the line thickness is a tenth of the glyph's width
// within [thinnest, thickest]; the Details glyph has a dot of `dotSize` and its stem starts
// `stemTop` below the glyph's top.
struct VelmiraGlyphStroke
{
    float thinnest, thickest, dotSize, stemTop;
};

// The line picture of a button role (a VelmiraButtonRole as its number: 0 none, 1 Create,
// 2 Transform, 3 Library Seed, 4 Generate, 5 Idea, 6 Restore, 7 Details, 8 Accept, 9 Save,
// 10 Close) in `area`, in `colour`; none, a number outside them or an empty area draws
// nothing.
void drawVelmiraRoleGlyph (juce::Graphics&, juce::Rectangle<float> area, int role, juce::Colour colour,
                           const VelmiraGlyphStroke& stroke);

// The header emblem centred on `centre`: a hexagonal shell with a vertex up, a vertical axis, a
// lens and a hexagonal pupil whose first vertex lies at `pupilAngle` (radians clockwise from up).
void drawVelmiraEmblem (juce::Graphics&, const VelmiraColours&, juce::Point<float> centre, float pupilAngle);
} // namespace orlune::intent
