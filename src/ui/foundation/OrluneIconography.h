#pragma once

#include <juce_graphics/juce_graphics.h>

// The glyph library: small vector pictograms that cards, docks, buttons and menus draw.
// Message thread.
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
    zozSTier = 14,
    dockOpen = 15,
    dockClose = 16,
    sampleOneShot = 17,
    sampleGate = 18,
    sampleLoop = 19,
    forward = 20,
    reverse = 21,
    guide = 22,
};

// Draws `glyph` centred in `area` in `colour` (alpha scaled by min(1, opacity)), breathing
// with the animation `phase` (0 at rest). The glyphs themselves come with the shared
// widgets; until then nothing is drawn.
void drawGlyph (juce::Graphics&, const juce::Rectangle<float>& area, GlyphArchetype glyph, juce::Colour colour,
                float opacity, float phase);
} // namespace OrluneIconography
