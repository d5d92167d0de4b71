/*
 * Draws the overlay afresh from the public fields on each paint and decides on a timer whether
 * another paint is due. Paint records a snapshot of the inputs it used, and the timer compares
 * that with the current ones. The onset flash is the one animation that advances inside paint
 * itself, so a separate flag keeps the repaints coming until it has faded. Sizes derive from the
 * component's bounds, which lets the picture scale with them.
 */
#include "ui/panels/AdvancedOverlayLayer.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include <cmath>

namespace
{
constexpr float overlayPi = juce::MathConstants<float>::pi;
constexpr float overlayTwoPi = juce::MathConstants<float>::twoPi;

// Turns a fraction into an 8-bit alpha: 0.12 gives 30.6, rounded to 31. The negated comparison
// also sends a NaN to 0 instead of into the cast.
juce::uint8 overlayAlpha (float fraction)
{
    if (! (fraction > 0.0f))
        return 0;
    return fraction >= 1.0f ? (juce::uint8)255 : (juce::uint8)juce::roundToInt (255.0f * fraction);
}

juce::PathStrokeType overlayStroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

// Angle 0 points right and, because y grows downwards, rising angles turn clockwise on screen.
juce::Point<float> overlayPolar (juce::Point<float> centre, float radius, float angle)
{
    return centre + juce::Point<float> (radius * std::cos (angle), radius * std::sin (angle));
}

void overlayCircle (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness)
{
    g.drawEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, thickness);
}

void overlayDisc (juce::Graphics& g, juce::Point<float> centre, float diameter)
{
    g.fillEllipse (centre.x - diameter / 2.0f, centre.y - diameter / 2.0f, diameter, diameter);
}
} // namespace

AdvancedOverlayLayer::AdvancedOverlayLayer()
{
    setOpaque (false);
    startTimerHz (frameRateHz);
}

AdvancedOverlayLayer::~AdvancedOverlayLayer()
{
    stopTimer();
}

// The values are matched to Inputs by position alone. Two neighbours of the same type can be
// swapped without a compile error, so a new field must go into the same place in both lists.
AdvancedOverlayLayer::Inputs AdvancedOverlayLayer::currentInputs() const
{
    return {ringEnabled,   coreEnabled,   spiralEnabled, cutoffArcEnabled, constellationEnabled, warpRingEnabled,
            mutateRingEnabled, swarmEnabled, lfoTrailsEnabled, forgeEnabled,  forgeActive,    clockworkStyle != 0,
            level,         signedOffset,  cutoffHz,      resonance,        fmAmount,       warpAmount,
            mutateAmount,  unisonSpread,  unisonVoices,  lfoPhases,        activity,       phase,
            wavetablePosition, baseColour, accentColour};
}

// The flash and the previous core level are not part of Inputs, so without onsetRingShown a steady
// level would freeze the onset ring half faded.
void AdvancedOverlayLayer::timerCallback()
{
    // Nothing moves between two paints with the same inputs once the onset ring has faded.
    if (isVisible() && activity > 0.001f && OrluneUI::isShowingOnScreen (*this) && (onsetRingShown || ! (currentInputs() == painted)))
        repaint();
}

void AdvancedOverlayLayer::paint (juce::Graphics& g)
{
    // Taken before the early returns, so a paint that draws nothing still counts as having seen
    // these inputs.
    painted = currentInputs();
    onsetRingShown = false;
    if (activity <= 0.001f)
        return;
    const float w = (float)getWidth();
    // The margin comes from the width on both axes: a width of 200 leaves 4 at each edge, above
    // and below included.
    const juce::Rectangle<float> area (0.02f * w, 0.02f * w, juce::jmax (0.0f, w - 0.04f * w),
                                       juce::jmax (0.0f, (float)getHeight() - 0.04f * w));
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;
    const float S = juce::jmin (area.getWidth(), area.getHeight());
    const auto M = area.getCentre();
    // The alpha passed in replaces the colour's own, so a fully transparent colour can serve as
    // the mark for the default.
    const auto base = [this] (int alpha)
    { return (baseColour.getAlpha() == 0 ? juce::Colours::white : baseColour).withAlpha ((juce::uint8)alpha); };
    const auto accent = [this] (int alpha)
    { return (accentColour.getAlpha() == 0 ? juce::Colour (0xFFFF8C00u) : accentColour).withAlpha ((juce::uint8)alpha); };

    // Restores the clip and the transform when paint returns, including through the early returns
    // below.
    juce::Graphics::ScopedSaveState state (g);
    const auto inner = area.reduced (0.04f * w);
    juce::Path hexagon;
    hexagon.addPolygon (inner.getCentre(), 6, 0.5f * juce::jmin (inner.getWidth(), inner.getHeight()), overlayPi / 6.0f);
    // The clip is set before the scaling, so the hexagon keeps its full size while the drawing
    // shrinks to 82 % about the centre.
    g.reduceClipRegion (hexagon);
    g.addTransform (juce::AffineTransform::scale (0.82f, 0.82f, M.x, M.y));
    g.setOpacity (activity);

    // For S = 200 the outer radius R1 is 80.96 and the inner radius R2 is 66.88, before the
    // scaling above.
    const float R1 = 0.46f * S * 0.88f, R2 = 0.38f * S * 0.88f;

    if (ringEnabled)
    {
        // The stroke never falls below 1: S = 200 gives 0.95 and is raised to 1, S = 400 gives
        // about 1.9.
        const float t = juce::jmax (juce::jmax (0.006f * S, 1.0f) * 0.88f * 0.9f, 1.0f);
        g.setColour (base (0x2E));
        overlayCircle (g, M, 0.96f * R1, t);
        g.setColour (base (0xE0));
        overlayDisc (g, overlayPolar (M, 0.995f * 0.96f * R1, wavetablePosition * overlayTwoPi), 2.2f * t);
    }

    const bool anyElement = coreEnabled || spiralEnabled || cutoffArcEnabled || constellationEnabled || warpRingEnabled
                            || mutateRingEnabled || swarmEnabled || lfoTrailsEnabled || forgeEnabled;
    if (! anyElement)
        return;

    // The clockwork replaces the whole head-up picture, and it is reached when at least one
    // element is switched on. It leaves the onset values as they were.
    if (clockworkStyle)
    {
        juce::Path gear;
        // Points alternate between the full radius and 95 % of it, so the 24 of them make 12
        // teeth.
        for (int i = 0; i < 24; ++i)
        {
            const auto point = overlayPolar (M, (i % 2 == 0 ? 1.0f : 0.95f) * 0.8f * R1, phase * 0.2f + (float)i * overlayTwoPi / 24.0f);
            if (i == 0)
                gear.startNewSubPath (point);
            else
                gear.lineTo (point);
        }
        gear.closeSubPath();
        g.setColour (accent (0x99));
        g.strokePath (gear, overlayStroke (1.5f));
        g.setColour (base (0x4C));
        for (int k = 0; k < 6; ++k)
        {
            // Six spokes stand 60 degrees apart and make one full turn per cycle of the first LFO.
            const float angle = lfoPhases[0] * overlayTwoPi + (float)k * overlayPi / 3.0f;
            g.drawLine (juce::Line<float> (overlayPolar (M, 0.9f * R2, angle), overlayPolar (M, 0.9f * R1, angle)), 1.4f);
        }
        return;
    }

    if (coreEnabled)
    {
        const float L = juce::jlimit (0.0f, 1.0f, level);
        // A rise of more than 0.08 since the last paint restarts the flash at 0.92; otherwise it
        // loses 0.08 and is gone after 12 paints. The comparison must come before
        // previousCoreLevel is overwritten.
        onsetFlash = L - previousCoreLevel > 0.08f ? 0.92f : onsetFlash - 0.08f;
        onsetFlash = juce::jlimit (0.0f, 1.0f, onsetFlash);
        previousCoreLevel = L;
        // The square root makes the disc's area, not its diameter, follow the level: level 0.25
        // gives half the full diameter.
        const float root = std::sqrt (L);
        g.setColour (accent (overlayAlpha (0.18f * root + 0.12f)));
        g.fillEllipse (juce::Rectangle<float> (0.0f, 0.0f, 1.1f * R1 * root, 1.1f * R1 * root).withCentre (M));
        if (onsetFlash > 0.001f)
        {
            onsetRingShown = true;
            g.setColour (accent (overlayAlpha (0.22f * onsetFlash)));
            overlayCircle (g, M, onsetRingRadius() * R1, juce::jmax (2.0f * onsetFlash, 1.0f));
        }
    }

    if (spiralEnabled)
    {
        const float Rf = 0.92f * R1;
        // An offset of 1200 turns the spiral by 60 degrees; the limit of 120 degrees is reached at
        // 2400 in either direction.
        const float offset = juce::jlimit (-overlayTwoPi / 3.0f, overlayTwoPi / 3.0f, juce::degreesToRadians (signedOffset * 0.05f));
        juce::Path spiral;
        for (int i = 0; i < 60; ++i)
        {
            // Dividing by 59 puts the last of the 60 points at u = 1, the spiral's outer end.
            const float u = (float)i / 59.0f;
            const auto point = overlayPolar (M, 0.4f * Rf + u * 0.48f * Rf, (lfoPhases[0] + u) * overlayTwoPi * 0.25f + offset);
            if (i == 0)
                spiral.startNewSubPath (point);
            else
                spiral.lineTo (point);
        }
        g.setColour (base (0x38));
        g.strokePath (spiral, overlayStroke (1.0f));
        if (std::abs (signedOffset) > 6.0f)
        {
            g.setColour (base (0xBF));
            g.drawLine (juce::Line<float> (overlayPolar (M, 0.72f * Rf, offset), overlayPolar (M, 0.95f * Rf, offset)), 1.2f);
        }
    }

    if (cutoffArcEnabled)
    {
        // Logarithmic position between 20 Hz and 20 kHz, a ratio of 1000: 20 Hz gives 0, about 632
        // Hz gives 0.5. The test for low values keeps zero and negative cutoffs out of the
        // logarithm.
        const float n = cutoffHz < 20.0f ? 0.0f : std::log (juce::jmin (cutoffHz, 20000.0f) / 20.0f) / std::log (1000.0f);
        juce::Path arc;
        // Arc angles count clockwise from the top, unlike those of overlayPolar, so this one
        // starts at the left and closes the circle at n = 1.
        arc.addCentredArc (M.x, M.y, 0.98f * R1, 0.98f * R1, 0.0f, -overlayPi / 2.0f, -overlayPi / 2.0f + overlayTwoPi * n, true);
        const float r = juce::jlimit (0.0f, 1.0f, resonance);
        const float thickness = juce::jmax (1.0f + 3.5f * r, 1.0f);
        g.setColour (accent (0xBF));
        g.strokePath (arc, overlayStroke (thickness));
        // The second, fainter stroke is 2 wider and forms a glow around the arc.
        if (r > 0.01f)
        {
            g.setColour (accent (0x38));
            g.strokePath (arc, overlayStroke (thickness + 2.0f));
        }
    }

    if (constellationEnabled || warpRingEnabled || mutateRingEnabled || forgeEnabled)
    {
        const int count = constellationDotCount();
        g.setColour (base (0x47));
        for (int i = 0; i < count; ++i)
        {
            const float angle = (float)i / (float)count * overlayTwoPi + lfoPhases[1] * 0.5f;
            // The dots' radius swings three times per turn between 0.9 R2 and 0.95 R1.
            overlayDisc (g, overlayPolar (M, 0.9f * R2 + (0.5f + 0.5f * std::sin (3.0f * angle)) * (0.95f * R1 - 0.9f * R2), angle),
                  2.4f);
        }
        if (warpRingEnabled)
        {
            g.setColour (juce::Colour (0x8C20A0E0u));
            // The sign of the amount is ignored: 0 puts the ring at 0.65 R2, and magnitudes of 1
            // or more put it at 0.92 R2.
            overlayCircle (g, M, 0.65f * R2 + juce::jmin (std::abs (warpAmount), 1.0f) * (0.92f - 0.65f) * R2, 1.6f);
        }
        if (mutateRingEnabled)
        {
            g.setColour (juce::Colour (0x8CE02050u));
            overlayCircle (g, M, 0.5f * R2 + juce::jmin (std::abs (mutateAmount), 1.0f) * (0.82f - 0.5f) * R2, 1.6f);
        }
        if (forgeEnabled && forgeActive)
        {
            juce::Path triangle;
            const float a = phase * overlayTwoPi;
            triangle.addTriangle (overlayPolar (M, 0.58f * R2, a), overlayPolar (M, 0.58f * R2, a + overlayTwoPi / 3.0f),
                                  overlayPolar (M, 0.58f * R2, a + 2.0f * overlayTwoPi / 3.0f));
            g.setColour (accent (0xBF));
            g.strokePath (triangle, overlayStroke (1.2f));
        }
    }

    if (swarmEnabled)
    {
        // Counts below 2 draw one dot and counts above 16 draw 16, so the division by v below is
        // always valid.
        const int v = unisonVoices < 2 ? 1 : juce::jmin (unisonVoices, 16);
        const float s = juce::jlimit (0.0f, 1.0f, unisonSpread), Rs = 0.84f * R1, A = 0.02f * Rs * s;
        g.setColour (base (0xA6));
        overlayCircle (g, M, Rs, 0.6f + 2.0f * s);
        for (int i = 0; i < v; ++i)
        {
            const float angle = (float)i / (float)v * overlayTwoPi + lfoPhases[2] * 0.3f;
            overlayDisc (g, overlayPolar (M, Rs - A + 2.0f * A * std::sin (2.0f * angle), angle), 2.6f);
        }
    }

    if (lfoTrailsEnabled)
    {
        const float R = 0.78f * R1;
        for (int k = 0; k < 4; ++k)
        {
            // The four tracks are evenly spaced, from 0.85 R for the first LFO to 0.69 R for the
            // fourth.
            const float radius = R * (0.85f - (float)k * 0.16f / 3.0f);
            g.setColour (base (0x47));
            overlayCircle (g, M, radius, 0.8f);
            const float angle = lfoPhases[(size_t)k] * overlayTwoPi;
            // The dot is bright during the half cycle in which the LFO's sine is not negative, and
            // dim during the other.
            g.setColour (std::sin (angle) >= 0.0f ? base (baseColour.getAlpha() == 0 ? 0xD9 : baseColour.getAlpha())
                                                  : base (0x26));
            overlayDisc (g, overlayPolar (M, radius, angle), 2.4f);
        }
    }
}

// Asks for no repaint: the timer finds the changed inputs on its next tick. Activity, phase,
// wavetable position and the forge flag are not copied here and stay as last set.
void AdvancedOverlayLayer::takeTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& t)
{
    level = t.level;
    signedOffset = t.pitchOffset;
    cutoffHz = t.cutoffHz;
    resonance = t.resonance;
    fmAmount = t.fmAmount;
    warpAmount = t.warpAmount;
    mutateAmount = t.mutateAmount;
    unisonSpread = t.unisonSpread;
    unisonVoices = t.unisonVoices;
    lfoPhases = {t.lfoPhase1, t.lfoPhase2, t.lfoPhase3, t.lfoPhase4};
}

int AdvancedOverlayLayer::constellationDotCount() const noexcept
{
    // An amount of 0.5 gives 34 dots. Limiting the magnitude first keeps a huge value out of the
    // integer conversion.
    return juce::jmin ((int)(juce::jmin (std::abs (fmAmount), 1.0f) * 60.0f + 4.0f), 64);
}

float AdvancedOverlayLayer::onsetRingRadius() const noexcept
{
    // The ring grows as the flash fades, reaching 0.85 when the flash is 0.
    return 0.4f + 0.45f * (1.0f - onsetFlash);
}
