#pragma once

#include <juce_graphics/juce_graphics.h>

// The glyph library: 24 small vector pictograms that help cards, tours, docks, buttons and
// menus draw as glowing line art in one colour of the caller's. Each glyph is a path in a
// glyph space of its own (origin at its centre, y down, most shapes within -0.5..0.5), built
// once for the life of the application. Message thread (paint code).
namespace OrluneIconography
{
enum class GlyphArchetype : int
{
    wave = 0,
    sample = 1,
    curve = 2,
    time = 3,
    fbk = 4,
    level = 5,
    macro = 6,
    mod = 7,
    analog = 8,
    digital = 9,
    chaos = 10,
    structure = 11,
    particles = 12,
    pack = 13,
    helix = 14,
    dockOpen = 15,
    dockClose = 16,
    sampleOneShot = 17,
    sampleGate = 18,
    sampleLoop = 19,
    forward = 20,
    reverse = 21,
    guide = 22,
    generic = 23,
};

// Draws `archetype` centred in `area`, one glyph unit being 0.4 x the area's smaller side,
// in `colour` with its alpha scaled by min(1, opacity); an opacity of 0 or less, or an empty
// area, draws nothing. `animationPhase` is free-running (0 draws the still glyph): every glyph
// breathes with it (+-5 %), `macro`, `mod` and `structure` rock, `chaos` and `particles`
// spin. `dockOpen` and `dockClose` are drawn still inside a hexagonal badge. A value outside
// the enumeration draws the `generic` circle as an outline. The context is left as found.
void drawGlyph (juce::Graphics& g, const juce::Rectangle<float>& area, GlyphArchetype archetype, juce::Colour colour,
                float opacity, float animationPhase);
} // namespace OrluneIconography
