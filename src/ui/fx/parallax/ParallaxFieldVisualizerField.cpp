// The parallax field's viewport: its crisp lines, its glows and the mid/side trace.

#include "ui/fx/parallax/ParallaxFieldVisualizer.h"
#include "ui/fx/parallax/ParallaxFieldPaint.h"

#include <cmath>

namespace Zuzorudiv
{
using namespace orlune::ui::parallax;

namespace
{
// Where the anchor beam crosses the plot: a higher anchor sits higher.
float anchorBeamY (Rect plot, float anchor)
{
    // An anchor of 1 lands 18% down the plot, 0.5 at the middle and 0 at 82%: in a plot 200 high,
    // 36, 100 and 164 below its top. The crisp beam and its haze both take their height from here,
    // so they stay together.
    return plot.getY() + 0.18f * plot.getHeight() + (1.0f - anchor) * 0.64f * plot.getHeight();
}

Rect airBand (Rect plot)
{
    // A strip along the plot's top edge, inset by 8% of the width on either side and about 13.9%
    // of the height tall. The crisp air line and the haze with its arc are both placed from it.
    return {plot.getX() + 0.08f * plot.getWidth(), plot.getY(), 0.84f * plot.getWidth(), 0.58f * 0.24f * plot.getHeight()};
}

Rect spineArea (Rect plot, float centerLock)
{
    // The floor of 8 keeps the spine visible in a narrow plot. At full lock the share is 3.6% of
    // the width, so a plot 300 wide gives 10.8, while no lock gives 3 and falls back to 8.
    const float sw = juce::jmax (8.0f, plot.getWidth() * (0.01f + 0.026f * centerLock));
    return centred (plot.getCentreX(), plot.getCentreY(), sw, plot.getHeight() * (0.56f + 0.18f * centerLock));
}
} // namespace

// Reads the smoothed record but neither the level, the pulse nor the snapshot, which is what lets
// its result be kept in the fixed layer. Anything added here that follows the audio would stand
// still while that layer is reused.
void ParallaxFieldVisualizer::drawFixedLines (juce::Graphics& g, const FieldLayout& L, const FieldPalette& p, float a)
{
    const bool expanded = L.expanded;
    const auto white = juce::Colours::white;
    const auto accent = p.accent, accentAlt = p.accentAlt, ink = p.ink;
    const Rect plot = L.plot;
    const float px = plot.getX(), py = plot.getY(), pw = plot.getWidth(), ph = plot.getHeight();
    const float cx = plot.getCentreX(), cy = plot.getCentreY();
    const auto& s = smoothed;

    // The rim keeps its own alpha and is not scaled by `a`, unlike the other strokes here. Both
    // outlines are kept paths, so updateViewportPaths has to have run for this layout beforehand.
    g.setColour (atByte (p.rim, 0xEB));
    g.strokePath (viewportInner, juce::PathStrokeType (1.0f));
    g.setColour (at (white, 0.05f * a));
    g.strokePath (viewportFrame, juce::PathStrokeType (1.0f));

    {
        juce::Graphics::ScopedSaveState clip (g);
        // The clip ends with this block. The precedence marker below is drawn without it and
        // relies on its own inset instead.
        g.reduceClipRegion (plot.toNearestInt());

        // With width, bloom and depth between 0 and 1 the ellipse spans 54% to 82% of the plot's
        // width and 38% to 54% of its height. drawFixedGlows and drawLiveGlows repeat these two
        // formulas for the glows around it, so a change has to be made in all three places.
        const float fw = pw * (0.54f + 0.18f * s.width + 0.10f * s.bloom), fh = ph * (0.38f + 0.16f * s.depth);
        const Rect field = centred (cx, cy, fw, fh);
        g.setColour (at (accent, (0.06f + 0.04f * s.width + 0.14f * s.mix) * a));
        g.drawEllipse (field, 1.0f);
        g.setColour (at (accentAlt, (0.05f + 0.04f * s.air + 0.16f * s.mix) * a));
        g.drawEllipse (grown (field, -0.12f * fw, -0.16f * fh), 1.0f);

        if (pw > 0.0f)
        {
            // The rows are spread between 16% and 84% of the height, so the compact 0.25, 0.5 and
            // 0.75 land at 33%, 50% and 67% of the plot.
            const float top = py + 0.16f * ph, bottom = py + 0.84f * ph;
            static constexpr float compactRows[] = {0.25f, 0.5f, 0.75f};
            static constexpr float expandedRows[] = {0.2f, 0.4f, 0.6f, 0.8f};
            const float* rows = expanded ? expandedRows : compactRows;
            const int count = expanded ? 4 : 3;
            for (int i = 0; i < count; ++i)
            {
                // The second row is twice as strong as the others. In the compact view that is the
                // middle line; in the expanded view, with four rows, it is the one just above the
                // middle.
                g.setColour (at (accent, (i == 1 ? 0.085f : 0.042f) * a));
                // Rounding to a whole unit keeps the line one pixel row thick at a scale of 1; a
                // fractional position would smear it over two fainter rows.
                g.fillRect (px, (float)juce::roundToInt (top + rows[i] * (bottom - top)), pw, 1.0f);
            }
        }
        g.setColour (at (accent, 0.04f * a));
        g.fillRect ((float)juce::roundToInt (px + 0.25f * pw), py, 1.0f, ph);
        g.fillRect ((float)juce::roundToInt (px + 0.75f * pw), py, 1.0f, ph);
        g.setColour (at (accentAlt, 0.12f * a));
        g.fillRect ((float)juce::roundToInt (px + 0.5f * pw), py, 1.0f, ph);

        g.setColour (at (white, 0.015f * a));
        // Faint scan lines start 3 below the top and stop before the bottom edge. A compact plot
        // 200 high gets 29 of them, the last at 199; an empty plot gets none.
        for (float y = py + 3.0f; y < py + ph; y += expanded ? 8.0f : 7.0f)
            g.fillRect (px, (float)juce::roundToInt (y), pw, 1.0f);

        // The arcs grow stronger as the plot gets wider for its height: 400 by 200 gives 0.05 +
        // 0.08 = 0.13 before `a`. The lower limit of 1 on the height avoids a division by zero.
        g.setColour (at (accent, (0.05f + 0.04f * pw / juce::jmax (ph, 1.0f)) * a));
        for (const float sign : {-1.0f, 1.0f})
        {
            // The path is shared scratch storage, so it is cleared for each arc; otherwise the
            // second stroke would draw the first arc again. A cubic with both control points at
            // the same height reaches three quarters of the way to them, here 21% of the plot's
            // height from the centre line.
            scratchPath.clear();
            scratchPath.startNewSubPath (px + 0.1f * pw, cy);
            scratchPath.cubicTo (px + 0.22f * pw, cy + sign * 0.28f * ph, px + 0.78f * pw, cy + sign * 0.28f * ph,
                                 px + 0.9f * pw, cy);
            g.strokePath (scratchPath, juce::PathStrokeType (1.0f));
        }
    }

    // Precedence marker on the leading side.
    {
        // A precedence of 0.5 is neutral, and anything within about 0.01 of it draws no marker.
        // 0.75 gives x = 0.5, so a marker of half strength on the right; 0.25 gives the same on
        // the left.
        const float x = 2.0f * (s.precedence - 0.5f), mag = juce::jmin (1.0f, std::abs (x));
        if (mag > 0.02f)
        {
            const Rect q = grown (plot, -0.07f * pw, -0.18f * ph);
            const float qx = q.getX(), qy = q.getY(), qw = q.getWidth(), qh = q.getHeight();
            const bool rightSide = x >= 0.0f;
            const float X = (0.1f + 0.12f * mag) * qw;
            // The centre lies 0.42 of the bar's width in from the inset edge, so the bar sticks
            // out past that edge by 0.08 of its width. The colours swap with the side to keep the
            // strong end outermost.
            const float barCentre = rightSide ? qx + qw - 0.42f * X : qx + 0.42f * X;
            const Rect bar (barCentre - X * 0.5f, qy, X, qh);
            const auto outer = at (accent, (0.05f + 0.18f * mag) * a);
            fillHorizontalGradient (g, bar, rightSide ? transparentWhite : outer, rightSide ? outer : transparentWhite,
                                    0.16f * X);

            const float beamH = (0.08f + 0.08f * mag) * qh;
            // The beam leans 6% to 11% of the inset width towards the leading side. Being 58%
            // wide, it ends at 90% of that width at the furthest, so it stays inside.
            const float shift = (0.06f + 0.05f * mag) * qw;
            const Rect beam = centred (qx + 0.5f * qw + (rightSide ? shift : -shift), qy + 0.5f * qh, 0.58f * qw, beamH);
            const auto beamOuter = at (ink, (0.05f + 0.14f * mag) * a);
            fillHorizontalGradient (g, beam, rightSide ? transparentWhite : beamOuter,
                                    rightSide ? beamOuter : transparentWhite, beamH * 0.5f);

            const float tx = rightSide ? qx + qw - 2.0f : qx + 2.0f;
            g.setColour (at (accentAlt, (0.18f + 0.30f * mag) * a));
            g.fillRoundedRectangle ({tx - 1.0f, qy + 0.37f * qh, 2.0f, 0.26f * qh}, 1.0f);
        }
    }
}

// Painted after the fixed lines and thus over them. The beam and the air line put a floor under
// the level so that neither vanishes in silence.
void ParallaxFieldVisualizer::drawLiveLines (juce::Graphics& g, const FieldLayout& L, const FieldPalette& p, float a)
{
    const bool expanded = L.expanded;
    const auto white = juce::Colours::white;
    const auto accent = p.accent, accentAlt = p.accentAlt, ink = p.ink;
    const Rect plot = L.plot;
    const float pw = plot.getWidth(), cx = plot.getCentreX();
    const auto& s = smoothed;
    const float lvl = smoothedLevel;

    // Anchor beam: a higher anchor sits higher.
    {
        const float an = finiteClamp01 (s.anchor), e = juce::jmax (lvl, 0.05f);
        // In the compact view the beam runs from 2.15 in silence to 5 at full level, in the
        // expanded view from 3.2 to 7. drawLiveGlows works out the same height for the haze, so
        // the two formulas have to match.
        const float bh = expanded ? 4.0f * e + 3.0f : 3.0f * e + 2.0f;
        const float y = anchorBeamY (plot, an);
        const float bx = cx - 0.39f * pw;
        const Rect beam (bx, y - bh * 0.5f, 0.78f * pw, bh);
        // The gradient ends at the beam's centre and a linear gradient holds its last colour from
        // there on, so the right half has the full accentAlt. The fill after it adds the accent
        // from the left, where this one is transparent.
        g.setGradientFill (juce::ColourGradient (transparentWhite, beam.getX(), y,
                                                 at (accentAlt, (0.26f + 0.24f * e) * a), beam.getCentreX(), y, false));
        g.fillRoundedRectangle (beam, bh * 0.5f);
        fillHorizontalGradient (g, beam, at (accent, (0.18f + 0.18f * an) * a), transparentWhite, bh * 0.5f);
        g.setColour (at (ink, (0.32f + 0.18f * e) * a));
        g.fillRoundedRectangle ({bx + 1.0f, y - 1.5f * bh, 2.0f, 3.0f * bh}, 1.0f);
        g.fillRoundedRectangle ({bx + 0.78f * pw - 3.0f, y - 1.5f * bh, 2.0f, 3.0f * bh}, 1.0f);
    }

    // Air band line.
    {
        const float ai = finiteClamp01 (s.air);
        const Rect band = airBand (plot);
        const float zx = band.getX(), zy = band.getY(), zw = band.getWidth(), zh = band.getHeight();
        // The thickness goes from 0.024 with no air in silence to 2.2 with both at full, so the
        // line fades away smoothly instead of being switched off.
        const float e3 = juce::jmax (lvl, 0.03f), lh = 1.4f * ai + 0.8f * e3;
        const Rect line (zx, zy + 0.82f * zh - lh * 0.5f, zw, lh);
        g.setGradientFill (juce::ColourGradient (transparentWhite, zx, line.getCentreY(),
                                                 at (ink, (0.08f + 0.24f * ai + 0.08f * e3) * a), line.getCentreX(),
                                                 line.getCentreY(), false));
        g.fillRoundedRectangle (line, lh * 0.5f);
    }

    // Centre spine.
    {
        // This part follows the centre lock and not the level. It is drawn last here, so the spine
        // lies over the beam and the air line where they cross.
        const float cl = finiteClamp01 (s.centerLock);
        const Rect spine = spineArea (plot, cl);
        const float sw = spine.getWidth(), sph = spine.getHeight();
        fillVerticalGradient (g, spine, at (white, (0.18f + 0.22f * cl) * a), at (accentAlt, (0.30f + 0.26f * cl) * a),
                              0.52f * sw);
        const Rect highlight = grown (spine, -0.22f * sw, -0.04f * sph);
        fillVerticalGradient (g, highlight, at (white, (0.42f + 0.14f * cl) * a), transparentWhite,
                              highlight.getWidth() * 0.5f);
    }
}

// beginGlow has to come first: it clears glowLayer and returns the context passed in as `glow`.
// Nothing here calls touchGlow, so laying only the touched areas would leave these glows out
// wherever no other glow reaches.
void ParallaxFieldVisualizer::drawFixedGlows (juce::Graphics& glow, const FieldLayout& L, const FieldPalette& p, float a)
{
    const bool expanded = L.expanded;
    const Rect plot = L.plot, inner = L.inner;
    const float ix = inner.getX(), iy = inner.getY(), iw = inner.getWidth(), ih = inner.getHeight();
    const float pw = plot.getWidth(), ph = plot.getHeight(), cx = plot.getCentreX(), cy = plot.getCentreY();
    const auto& s = smoothed;

    const auto everywhere = glowLayer.getBounds(), inPlot = glowClipTo (plot);
    {
        // A strip of light along the floor, 6 in from the edges. For an inner height of 200,
        // `free` is 188 and the strip 64 high, from 130 to 194. The limits at 0 keep a viewport
        // smaller than 12 from giving negative sizes.
        const float sw = juce::jmax (0.0f, iw - 12.0f), free = juce::jmax (0.0f, ih - 12.0f);
        const float eh = juce::jmin (free, 0.32f * ih);
        drawGlowInto (everywhere, {ix + 6.0f, iy + 6.0f + free - eh, sw, eh}, p.accent, (0.06f + 0.08f * s.depth) * a, 3);
    }
    {
        const float fw = pw * (0.54f + 0.18f * s.width + 0.10f * s.bloom), fh = ph * (0.38f + 0.16f * s.depth);
        drawGlowInto (inPlot, centred (cx, cy, fw, fh), p.accent, (0.05f + 0.05f * s.width) * a, 4);
    }

    // Air band: haze and arc.
    {
        const float ai = finiteClamp01 (s.air);
        const Rect band = airBand (plot);
        const float zx = band.getX(), zy = band.getY(), zw = band.getWidth(), zh = band.getHeight();
        drawGlowInto (everywhere, band, p.accentAlt, (0.02f + 0.08f * ai) * a, 3);
        scratchPath.clear();
        scratchPath.startNewSubPath (zx + 0.08f * zw, zy + zh);
        // More air lifts the control points from 18% to 8% of the band's height below its top, so
        // the arc's crest rises from about 38% to 31%.
        const float ay = zy + (0.18f - 0.10f * ai) * zh;
        scratchPath.cubicTo (zx + 0.22f * zw, ay, zx + 0.78f * zw, ay, zx + 0.92f * zw, zy + zh);
        drawSoftPathStroke (glow, scratchPath, at (p.accentAlt, (0.04f + 0.12f * ai) * a), expanded ? 1.15f : 0.95f, 2);
    }
}

// Areas are noted with touchGlow as the glows are drawn, because layGlow may spread just the noted
// ones. A new glow that reaches beyond them needs its own call, or it would be missing from the
// picture.
void ParallaxFieldVisualizer::drawLiveGlows (const FieldLayout& L, const FieldPalette& p, float a)
{
    const bool expanded = L.expanded;
    const auto accent = p.accent, accentAlt = p.accentAlt, accentSoft = p.accentSoft;
    const Rect plot = L.plot;
    const float pw = plot.getWidth(), ph = plot.getHeight(), cx = plot.getCentreX(), cy = plot.getCentreY();
    const auto& s = smoothed;
    const float lvl = smoothedLevel;
    // The largest ring of a glow is grown by at most three quarters of 26 and 18.
    const auto reach = [] (Rect base) { return grown (base, 19.5f, 13.5f); };

    const auto everywhere = glowLayer.getBounds();
    {
        const float fw = pw * (0.54f + 0.18f * s.width + 0.10f * s.bloom), fh = ph * (0.38f + 0.16f * s.depth);
        const Rect field = centred (cx, cy, 0.56f * fw, 0.80f * fh);
        drawGlowInto (glowClipTo (plot), field, accentSoft, (0.05f + 0.07f * s.midEnergy) * a, 4);
        touchGlow (reach (field));
    }

    // Mix halo, core glow and core lens.
    {
        const float mix = finiteClamp01 (s.mix), e = juce::jmax (lvl, 0.02f);
        const float kw = pw * (0.34f + 0.22f * mix), kh = ph * (0.18f + 0.16f * mix + 0.06f * e);
        const Rect core = centred (cx, cy, kw, kh);
        const Rect halo = grown (core, pw * (0.05f + 0.03f * mix), 0.08f * ph);
        drawGlowInto (everywhere, halo, accent, (0.03f + 0.12f * mix) * a, 4);
        touchGlow (reach (halo));
        // The core and the lens note no area of their own: both lie within the halo, whose reach
        // has just been noted.
        drawGlowInto (everywhere, core, accentSoft, (0.02f + 0.10f * mix) * a, 3);
        const float kx = core.getX(), ky = core.getY();
        scratchPath.clear();
        scratchPath.startNewSubPath (kx + 0.16f * kw, cy);
        scratchPath.cubicTo (kx + 0.28f * kw, ky + 0.18f * kh, kx + 0.72f * kw, ky + 0.18f * kh, kx + 0.84f * kw, cy);
        scratchPath.cubicTo (kx + 0.72f * kw, ky + 0.82f * kh, kx + 0.28f * kw, ky + 0.82f * kh, kx + 0.16f * kw, cy);
        scratchPath.closeSubPath();
        // Its soft stroke, straight into the glow layer along the outline flattened there.
        lensPoints.clear();
        // Flattening at half scale gives the points in glow pixels directly. The path has a single
        // subpath, so the start of its first segment is added once and after that the segment ends
        // suffice.
        for (juce::PathFlatteningIterator i (scratchPath, juce::AffineTransform::scale (0.5f)); i.next();)
        {
            if (lensPoints.empty())
                lensPoints.push_back ({i.x1, i.y1});
            // Once the reserved room is full, further points are dropped, so painting does not
            // reallocate; the outline would then end early.
            if (lensPoints.size() < lensPoints.capacity())
                lensPoints.push_back ({i.x2, i.y2});
        }
        SoftPolylineStroke::Pass passes[3];
        softStroke.setPasses (passes, addSoftStrokePasses (passes, 0, at (accentAlt, (0.06f + 0.15f * mix) * a),
                                                           expanded ? 1.4f : 1.1f, 3));
        // The points are already in glow pixels, hence the scale of 1. The trace's points are in
        // component units and are drawn with 0.5.
        softStroke.draw (glowLayer, glowLayer.getBounds(), lensPoints.data(), (int)lensPoints.size(), 1.0f);
    }

    // The anchor beam's haze.
    {
        const float an = finiteClamp01 (s.anchor), e = juce::jmax (lvl, 0.05f);
        const float bh = expanded ? 4.0f * e + 3.0f : 3.0f * e + 2.0f;
        const float y = anchorBeamY (plot, an);
        const Rect haze (cx - 0.44f * pw, y - 2.7f * bh, 0.88f * pw, 5.4f * bh);
        drawGlowInto (everywhere, haze, accent, (0.05f + 0.06f * an + 0.08f * e) * a, 3);
        touchGlow (reach (haze));
    }

    // The spine's haze.
    {
        const float cl = finiteClamp01 (s.centerLock);
        const Rect haze = grown (spineArea (plot, cl), 0.06f * pw, 0.10f * ph);
        drawGlowInto (everywhere, haze, accentAlt, (0.10f + 0.12f * cl + 0.06f * lvl) * a, 4);
        touchGlow (reach (haze));
    }
}

// The source images are kept apart because they are the glows that read the pulse. It moves with
// the timer, so they have to be redrawn even when the rest of the picture has settled.
void ParallaxFieldVisualizer::drawSourceGlows (const FieldLayout& L, const FieldPalette& p, float a)
{
    // Source images, breathing with the pulse.
    const Rect plot = L.plot;
    const float pw = plot.getWidth(), ph = plot.getHeight(), cx = plot.getCentreX(), cy = plot.getCentreY();
    const auto& s = smoothed;
    const float w = finiteClamp01 (s.width), bl = finiteClamp01 (s.bloom), sk = clampSigned (s.skew),
                mix = finiteClamp01 (s.mix);
    const float ss = finiteClamp01 (s.sideEnergy), ms = finiteClamp01 (s.midEnergy),
                e = juce::jmax (smoothedLevel, 0.02f);
    const float bodyW = pw * (0.15f + 0.14f * w + 0.10f * bl + 0.06f * ss + 0.08f * mix);
    const float bodyH = ph * (0.24f + 0.18f * e + 0.10f * s.depth);
    const float dx = pw * (0.18f + 0.16f * w);
    // A positive skew widens the right image and narrows the left by the same share, at most 14%.
    // With a body 100 wide, a skew of 0.5 gives 93 on the left and 107 on the right.
    const Rect left = centred (cx - dx, cy, bodyW * (1.0f - 0.14f * sk), bodyH);
    const Rect right = centred (cx + dx, cy, bodyW * (1.0f + 0.14f * sk), bodyH);
    const Rect middle = centred (cx, cy, pw * (0.18f + 0.12f * ms + 0.14f * mix), ph * (0.20f + 0.12f * s.depth + 0.05f * mix));
    drawGlowInto (glowLayer.getBounds(), left, p.accent, (0.08f + 0.08f * ss + 0.10f * mix) * pulse * a, 4);
    drawGlowInto (glowLayer.getBounds(), right, p.accentAlt, (0.10f + 0.08f * w + 0.12f * mix) * pulse * a, 4);
    drawGlowInto (glowLayer.getBounds(), middle, p.accentSoft, (0.06f + 0.08f * ms + 0.10f * mix) * pulse * a, 4);
    // The largest ring of a four-step glow is grown by three quarters of 26 and 18.
    for (const auto& body : {left, right, middle})
        touchGlow (grown (body, 19.5f, 13.5f));
}

// Has to run before drawTraceGlow and drawTrace, which read the points, the path and the
// statistics it leaves. With no channel or fewer than two samples the path and points keep their
// old contents, but `trace` is reset, so both painters return early.
bool ParallaxFieldVisualizer::buildTrace (Rect plot)
{
    trace = {};
    const int n = snapshot.getNumSamples();
    if (snapshot.getNumChannels() < 1 || n < 2)
        return false;
    const bool expanded = viewMode == 1;
    const auto& s = smoothed;
    const float pw = plot.getWidth(), ph = plot.getHeight(), cx = plot.getCentreX(), cy = plot.getCentreY();
    const float* left = snapshot.getReadPointer (0);
    // A mono block is read twice, which makes the side signal 0 and collapses the trace to a
    // straight line.
    const float* right = snapshot.getReadPointer (snapshot.getNumChannels() > 1 ? 1 : 0);

    // At most the view's point count: the stride rounds up.
    const int count = juce::jmin (expanded ? expandedTracePoints : compactTracePoints, n);
    // 512 samples in the compact view give a count of 190 and a stride of 701 / 190 = 3, hence 171
    // points. Rounding down would give a stride of 2 and 256 points, more than the view's limit.
    const int stride = juce::jmax (1, (n + count - 1) / count);
    const float kS = 0.85f + 0.95f * s.width + 0.35f * s.bloom, kM = 0.84f + 0.52f * s.depth;
    const float X = pw * (0.24f + 0.13f * s.width + 0.06f * s.bloom);
    const float Y = ph * (0.30f + 0.11f * s.depth) * (1.0f - 0.26f * s.centerLock);
    // Precedence tilts the figure by at most 0.09 either way and not at all at 0.5. The centre
    // lock flattens it by up to 26% and the skew moves its origin sideways by up to 6% of the
    // width.
    const float shear = 0.18f * (s.precedence - 0.5f);
    const float ox = cx + 0.06f * pw * s.skew, oy = cy;

    tracePath.clear();
    tracePoints.clear();
    float sumX = 0.0f, sumY = 0.0f;
    for (int i = 0; i < n; i += stride)
    {
        const float mid = (left[i] + right[i]) * 0.5f, side = (left[i] - right[i]) * 0.5f;
        // Side moves a point sideways and mid moves it up, with the minus below because y grows
        // downwards. Without tilt, equal channels at 0.5 lie straight above the origin, while 0.5
        // left and -0.5 right lie to its right.
        const float px = ox + X * kS * side + shear * Y * kM * mid;
        const float py = oy - Y * kM * mid + 0.06f * shear * X * kS * side;
        if (i == 0)
            tracePath.startNewSubPath (px, py);
        else
            tracePath.lineTo (px, py);
        tracePoints.push_back ({px, py});
        // Side counts more than mid towards the centroid. With width, bloom and depth at 0, a side
        // of 0.5 alone weighs 0.51 and a mid of 0.5 alone 0.336.
        const float wt = finiteClamp01 (0.8f * std::abs (kM * mid) + 1.2f * std::abs (kS * side));
        trace.weightSum += wt;
        sumX += wt * px;
        sumY += wt * py;
        trace.peak = juce::jmax (trace.peak, wt);
    }
    trace.valid = true;
    trace.intensity = juce::jmin (1.0f, 2.2f * trace.weightSum / (float)count);
    // In silence the weights add up to 0, so the origin stands in for the centroid and the
    // division is skipped.
    trace.centroid = trace.weightSum > 0.0f ? juce::Point<float> (sumX / trace.weightSum, sumY / trace.weightSum)
                                            : juce::Point<float> (ox, oy);
    return true;
}

void ParallaxFieldVisualizer::drawTraceGlow (Rect plot, juce::Colour accent, juce::Colour accentSoft, float a)
{
    if (!trace.valid)
        return;
    const bool expanded = viewMode == 1;
    // Two soft strokes: three passes in the soft accent, then two in the accent.
    SoftPolylineStroke::Pass passes[5];
    int count = addSoftStrokePasses (passes, 0, at (accentSoft, (0.14f + 0.18f * smoothed.air + 0.10f * smoothed.mix) * a),
                                     expanded ? 1.65f : 1.3f, 3);
    count = addSoftStrokePasses (passes, count, at (accent, (0.16f + 0.28f * smoothed.mix) * a), expanded ? 1.1f : 0.9f,
                                 2);
    softStroke.setPasses (passes, count);
    const auto touched = softStroke.draw (glowLayer, glowClipTo (plot), tracePoints.data(), (int)tracePoints.size(), 0.5f);
    // The returned area is in glow pixels, half the component's resolution, so it is doubled
    // before being noted.
    if (!touched.isEmpty())
        touchGlow (touched.toFloat() * 2.0f);
}

void ParallaxFieldVisualizer::drawTrace (juce::Graphics& g, Rect plot, juce::Colour accentAlt, juce::Colour ink,
                                         float a)
{
    if (!trace.valid)
        return;
    const bool expanded = viewMode == 1;
    const auto& s = smoothed;
    const float cx = plot.getCentreX(), cy = plot.getCentreY();
    const auto centroid = trace.centroid;
    {
        juce::Graphics::ScopedSaveState clip (g);
        // The clip holds the trace and its small dot inside the plot. The larger marker is drawn
        // after it ends, so it is not cut off when the centroid lies near the edge.
        g.reduceClipRegion (plot.toNearestInt());
        g.setColour (at (accentAlt, (0.56f + 0.22f * s.mix + 0.18f * s.air) * a));
        g.strokePath (tracePath, juce::PathStrokeType (expanded ? 1.28f : 1.04f, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded));
        if (trace.weightSum > 0.0f)
        {
            const float r = expanded ? 2.6f : 2.0f;
            g.setColour (at (ink, (0.38f + 0.22f * trace.peak) * a));
            g.fillEllipse (centroid.x - r, centroid.y - r, 2.0f * r, 2.0f * r);
        }
    }
    // A silent block still has its path stroked above, but gets no centroid marker.
    if (trace.weightSum <= 0.0f)
        return;
    const float r = expanded ? 5.0f : 4.0f;
    g.setColour (at (accentAlt, 0.10f * a));
    g.drawLine (cx, cy, centroid.x, centroid.y, 1.0f);
    // This glow goes straight into `g` and not into the glow layer, so there is no area to note.
    drawGlow (g, centred (centroid.x, centroid.y, 2.8f * r, 2.8f * r), accentAlt,
                     (0.12f + 0.10f * trace.intensity) * a, 3);
    g.setGradientFill (juce::ColourGradient (at (ink, 0.92f * a), centroid.x, centroid.y - r, at (accentAlt, 0.88f * a),
                                             centroid.x, centroid.y + r, false));
    g.fillEllipse (centred (centroid.x, centroid.y, 2.0f * r, 2.0f * r));
    g.setColour (at (juce::Colours::white, 0.35f * a));
    g.drawEllipse (centred (centroid.x, centroid.y, 2.0f * (r + 2.0f), 2.0f * (r + 2.0f)), 1.0f);
}
} // namespace Zuzorudiv
