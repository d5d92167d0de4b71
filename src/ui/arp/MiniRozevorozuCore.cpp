/*
 * Draws a small ornament whose motion all comes from one growing number, the phase. Each timer
 * callback passes the clock to advanceTo, which turns elapsed time into phase and requests a
 * repaint; paint then works out the angles and the dot's alpha afresh from that phase. The still
 * badge goes through a cache, and the moving shapes are drawn over it from back to front. Sizes
 * come from geometryFor, so paint and paintBadge share the same measurements.
 */
#include "ui/arp/MiniRozevorozuCore.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/arp/ArpCorePainters.h"

#include <cmath>

namespace OrluneUI::ArpCore
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// `rotation` is the angle of the first corner, measured from the positive x axis and clockwise on
// screen because y grows downwards. A side count of zero gives an empty path.
juce::Path regularPolygon (juce::Point<float> centre, float radius, int sides, float rotation)
{
    juce::Path path;
    for (int i = 0; i < sides; ++i)
    {
        const auto angle = rotation + 2.0f * pi * (float) i / (float) sides;
        const juce::Point<float> p (centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle));
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    path.closeSubPath();
    return path;
}
} // namespace

MiniRozevorozuCore::MiniRozevorozuCore()
    : lastTick (juce::Time::getMillisecondCounterHiRes())
{
    setInterceptsMouseClicks (false, false);
}

// The timer is a base class and is destroyed after the members, so it is stopped while the phase
// and the cache still exist.
MiniRozevorozuCore::~MiniRozevorozuCore()
{
    stopTimer();
}

// The shorter side sets the radius, while the corner cut is also held to a fifth of the width. A
// 41 × 41 component gives side 40, radius 12 and cut min (11.2, 8) = 8; at 61 × 41 the cut is min
// (11.2, 12) = 11.2.
MiniRozevorozuCore::Geometry MiniRozevorozuCore::geometryFor (int width, int height) noexcept
{
    const auto w = juce::jmax (0.0f, (float) width - 1.0f);
    const auto h = juce::jmax (0.0f, (float) height - 1.0f);
    const auto s = juce::jmin (w, h);
    return {w, h, s, 0.3f * s, juce::jmin (0.28f * s, 0.2f * w), {w * 0.5f + 0.5f, h * 0.5f + 0.5f}};
}

juce::Path MiniRozevorozuCore::roseCurve (juce::Point<float> centre, float scale, float a, float b, float turn)
{
    juce::Path path;
    path.preallocateSpace (3 * 74);
    // Steps of 5 degrees give 12 points to each of the six petals. The last point falls back on
    // the first, and the radius stays between 0.535 and 0.945 of the scale, so the curve never
    // reaches its centre.
    for (int i = 0; i <= 72; ++i)
    {
        const auto theta = 2.0f * pi * (float) i / 72.0f;
        const auto r = scale * (0.74f + 0.16f * std::sin (6.0f * theta + a) + 0.045f * std::sin (12.0f * theta + b));
        const juce::Point<float> p (centre.x + r * std::cos (theta + turn), centre.y + r * std::sin (theta + turn));
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    path.closeSubPath();
    return path;
}

void MiniRozevorozuCore::advanceTo (double nowMs)
{
    const auto elapsed = juce::jlimit (0.0, 250.0, nowMs - lastTick);
    // Stored before the visibility test, so that time spent hidden is dropped; below the return,
    // the first visible step would jump by up to 250 ms.
    lastTick = nowMs;
    if (! OrluneUI::isShowingOnScreen (*this))
        return;
    // A 41 ms step adds about 0.0226. The phase is not wrapped: paint multiplies it by factors
    // such as 0.58 and 0.22, which are not at whole turns when it reaches 2 pi, so a wrap there
    // would make the shapes jump.
    phase += elapsed * 0.00055;
    repaint();
}

void MiniRozevorozuCore::timerCallback()
{
    advanceTo (juce::Time::getMillisecondCounterHiRes());
}

void MiniRozevorozuCore::paintBadge (juce::Graphics& g, const Geometry& geo) const
{
    const auto k = geo.cornerCut;
    const juce::Rectangle<float> badge (0.5f, 0.5f, geo.width, geo.height);
    const auto octagon = chamferedOctagon (badge, k);
    g.setGradientFill (juce::ColourGradient (material.recessLow, badge.getCentreX(), badge.getY(), material.recessFill,
                                             badge.getCentreX(), badge.getBottom(), false));
    g.fillPath (octagon);
    g.setColour (material.hairline);
    g.strokePath (octagon, juce::PathStrokeType (0.65f));

    // Bevel, 1.5 px inside the component's edges.
    const auto w2 = juce::jmax (0.0f, geo.width - 2.0f), h2 = juce::jmax (0.0f, geo.height - 2.0f);
    // The inset bevel has its own corner cut, limited by its smaller size: at 61 × 41 the badge's
    // 11.2 becomes 0.24 × 38 = 9.12. The four lines stop that far from the corners, leaving the
    // chamfers free.
    const auto k2 = k < 1.0f ? 1.0f : juce::jmin (0.24f * juce::jmin (w2, h2), k);
    const auto left = 1.5f, top = 1.5f, right = geo.width - 0.5f, bottom = geo.height - 0.5f;
    g.setColour (material.bevelLight.withMultipliedAlpha (0.72f));
    g.drawLine (left + k2, top, right - k2, top, 0.8f);
    g.drawLine (left, top + k2, left, bottom - k2, 0.8f);
    g.setColour (material.bevelDark.withMultipliedAlpha (0.65f));
    g.drawLine (left + k2, bottom, right - k2, bottom, 0.8f);
    g.drawLine (right, top + k2, right, bottom - k2, 0.8f);
}

void MiniRozevorozuCore::paint (juce::Graphics& g)
{
    const auto geo = geometryFor (getWidth(), getHeight());
    const auto k = geo.cornerCut;
    const juce::Rectangle<float> badge (0.5f, 0.5f, geo.width, geo.height);

    // The badge and its bevel stay put under the turning curves: a cached layer.
    OrluneUI::LayerKey key;
    // The key holds each size and colour paintBadge reads. A new input there must be added here
    // too, or a change in it would not alter the key.
    key.add (badge).add (k).add (material.recessLow).add (material.recessFill).add (material.hairline);
    key.add (material.bevelLight).add (material.bevelDark);
    badgeCache.draw (g, key, getLocalBounds().toFloat(), [&] (juce::Graphics& layer) { paintBadge (layer, geo); });

    const auto p = (float) phase;

    // Rose curves.
    const auto stroke = [&] (const juce::Path& path, float thickness, juce::Colour colour)
    {
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved));
    };
    // The petals drift at the turn less a sixth of `a`, about 0.4 p here, while the finer ripple
    // moves at its own rate through `b`; the changing offset between them makes the curve breathe.
    const auto outerA = 1.1f * p;
    const auto outer = roseCurve (geo.centre, geo.radius, outerA, -0.55f * outerA, 0.58f * p);
    // The wide faint stroke goes first as a glow under the thin bright one. The uint8 cast picks
    // the byte overload of withAlpha; a bare int would be ambiguous with the float one.
    stroke (outer, 2.35f, material.accentLight.withAlpha ((juce::uint8) 0x24));
    stroke (outer, 0.82f, material.accentLight.withAlpha ((juce::uint8) 0xF0));
    const auto innerA = 0.9f - 0.76f * p;
    const auto inner = roseCurve (geo.centre, 0.62f * geo.radius, innerA, -0.55f * innerA, -0.34f * p);
    stroke (inner, 1.65f, material.accent.withAlpha ((juce::uint8) 0x21));
    stroke (inner, 0.68f, material.accent.withAlpha ((juce::uint8) 0xB8));

    // Spokes.
    g.setColour (material.accentLight.withAlpha ((juce::uint8) 0x57));
    for (int j = 0; j < 6; ++j)
    {
        const auto angle = 0.22f * p + (float) j * pi / 3.0f;
        const juce::Point<float> direction (std::cos (angle), std::sin (angle));
        const auto from = geo.centre + direction * (0.22f * geo.radius);
        const auto to = geo.centre + direction * (0.72f * geo.radius);
        g.drawLine ({from, to}, 0.55f);
    }

    // Hexagon and dot.
    const auto hexagon = regularPolygon (geo.centre, 3.1f, 6, pi / 6.0f - 0.28f * p);
    g.setColour (material.accentLight.withAlpha ((juce::uint8) 0x2B));
    g.fillPath (hexagon);
    g.setColour (material.accentLight.withAlpha ((juce::uint8) 0xC7));
    g.strokePath (hexagon, juce::PathStrokeType (0.55f));

    // This alpha is a float fraction, swinging between 0.52 and 0.92 about once every six seconds.
    g.setColour (material.accentWarm.withAlpha (0.72f + 0.2f * std::sin (1.9f * p)));
    g.fillEllipse (juce::Rectangle<float> (2.3f, 2.3f).withCentre (geo.centre));
}
} // namespace OrluneUI::ArpCore
