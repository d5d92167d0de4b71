// How a glyph is painted: the cached path is copied, fitted into the caller's area with its
// motion and painted in two or three layers derived from the caller's colour (a glow and a
// highlight for line glyphs, a shaded fill under two strokes for solid ones); the two dock
// glyphs sit still inside a hexagonal badge.
#include "ui/foundation/drawing/OrluneIconography.h"

#include "ui/foundation/drawing/OrluneIconographyPaths.h"

#include <cmath>

namespace OrluneIconography
{
namespace
{
enum class Treatment
{
    outline,
    filled,
    badge
};

Treatment treatmentOf (GlyphArchetype archetype)
{
    using G = GlyphArchetype;
    switch (archetype)
    {
    case G::level:
    case G::macro:
    case G::structure:
    case G::particles:
    case G::pack:
    case G::generic:
        return Treatment::filled;
    case G::dockOpen:
    case G::dockClose:
        return Treatment::badge;
    case G::wave:
    case G::sample:
    case G::curve:
    case G::time:
    case G::fbk:
    case G::mod:
    case G::analog:
    case G::digital:
    case G::chaos:
    case G::helix:
    case G::sampleOneShot:
    case G::sampleGate:
    case G::sampleLoop:
    case G::forward:
    case G::reverse:
    case G::guide:
        return Treatment::outline;
    }
    return Treatment::outline; // a value outside the enumeration
}

// Rocking for macro, mod and structure, spin for chaos and particles, none otherwise.
float rotationFor (GlyphArchetype archetype, float phase)
{
    using G = GlyphArchetype;
    switch (archetype)
    {
    case G::macro:
    case G::mod:
    case G::structure:
        return 0.22f * std::sin (0.7f * phase);
    case G::chaos:
    case G::particles:
        return 0.3f * phase;
    case G::wave:
    case G::sample:
    case G::curve:
    case G::time:
    case G::fbk:
    case G::level:
    case G::analog:
    case G::digital:
    case G::pack:
    case G::helix:
    case G::dockOpen:
    case G::dockClose:
    case G::sampleOneShot:
    case G::sampleGate:
    case G::sampleLoop:
    case G::forward:
    case G::reverse:
    case G::guide:
    case G::generic:
        return 0.0f;
    }
    return 0.0f;
}

// An alpha byte scaled by k, rounded, at most 255.
juce::uint8 scaled (juce::uint8 alpha, float k)
{
    return (juce::uint8)juce::jmin (255, juce::roundToInt (k * (float)alpha));
}

// The colours of one draw, from the caller's colour and opacity.
struct Inks
{
    Inks (juce::Colour colour, float opacity)
        : base (colour)
        , alpha (colour.withAlpha (colour.getFloatAlpha() * juce::jmin (1.0f, opacity)).getAlpha())
        , highlight (colour.brighter (0.35f).withAlpha (scaled (alpha, 0.95f)))
        , shade (colour.darker (0.65f).withAlpha (scaled (alpha, 0.65f)))
    {
    }

    // The caller's colour at k times the base alpha.
    juce::Colour at (float k) const { return base.withAlpha (scaled (alpha, k)); }

    juce::Colour base;
    juce::uint8 alpha;
    juce::Colour highlight, shade;
};

void stroke (juce::Graphics& g, const juce::Path& path, float width, juce::Colour colour)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawBadge (juce::Graphics& g, const juce::Rectangle<float>& area, GlyphArchetype archetype, const Inks& inks,
                float opacity)
{
    const float m = juce::jmin (area.getWidth(), area.getHeight());
    const float inset = 0.06f * m;
    const float innerSide = juce::jmin (juce::jmax (0.0f, area.getWidth() - 2.0f * inset),
                                        juce::jmax (0.0f, area.getHeight() - 2.0f * inset));
    const float r = 0.45f * innerSide;
    const auto centre = area.getCentre();

    juce::Path hexagon;
    for (int k = 0; k < 6; ++k)
    {
        const float angle = juce::degreesToRadians (60.0f * (float)k);
        const juce::Point<float> corner (centre.x + r * std::cos (angle), centre.y + r * std::sin (angle));
        if (k == 0)
            hexagon.startNewSubPath (corner);
        else
            hexagon.lineTo (corner);
    }
    hexagon.closeSubPath();

    g.setColour (juce::Colours::black.withAlpha (0.3f * juce::jmin (1.0f, opacity)));
    g.fillPath (hexagon);
    stroke (g, hexagon, 2.6f, inks.at (0.18f));
    stroke (g, hexagon, 1.15f, inks.at (0.72f));
    stroke (g, hexagon, 0.55f, inks.highlight.withAlpha (scaled (inks.highlight.getAlpha(), 0.46f)));

    auto glyph = getCachedPath (archetype);
    glyph.applyTransform (juce::AffineTransform::scale (0.39f * m).translated (centre));
    g.setColour (inks.at (0.2f));
    g.fillPath (glyph);
    stroke (g, glyph, 2.4f, inks.shade.withAlpha (scaled (inks.shade.getAlpha(), 0.42f)));
    stroke (g, glyph, 1.65f, inks.at (0.88f));
    stroke (g, glyph, 0.78f, inks.highlight.withAlpha (scaled (inks.highlight.getAlpha(), 0.78f)));
}
} // namespace

void drawGlyph (juce::Graphics& g, const juce::Rectangle<float>& area, GlyphArchetype archetype, juce::Colour colour,
                float opacity, float animationPhase)
{
    if (!(opacity > 0.0f) || !(area.getWidth() > 0.0f) || !(area.getHeight() > 0.0f))
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    const Inks inks (colour, opacity);
    const auto treatment = treatmentOf (archetype);
    if (treatment == Treatment::badge)
    {
        drawBadge (g, area, archetype, inks, opacity);
        return;
    }

    // A phase that is not a number draws the still glyph.
    const float phase = std::isfinite (animationPhase) ? animationPhase : 0.0f;
    const float pulse = 0.05f * std::sin (0.9f * phase);
    const float m = juce::jmin (area.getWidth(), area.getHeight());
    auto glyph = getCachedPath (archetype);
    glyph.applyTransform (juce::AffineTransform::scale (0.4f * m * (1.0f + pulse))
                              .rotated (rotationFor (archetype, phase))
                              .translated (area.getCentre()));

    if (treatment == Treatment::filled)
    {
        g.setColour (inks.shade);
        g.fillPath (glyph);
        stroke (g, glyph, 1.1f, inks.at (0.85f));
        stroke (g, glyph, 0.7f, inks.highlight);
    }
    else
    {
        stroke (g, glyph, 1.9f, inks.at (0.4f)); // the glow
        stroke (g, glyph, 1.1f, inks.highlight);
    }
}
} // namespace OrluneIconography
