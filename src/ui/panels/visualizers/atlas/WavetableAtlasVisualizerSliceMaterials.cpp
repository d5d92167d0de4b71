/*
 * Paints one slice at a time for drawFrameStack, which passes the slice's distance, proximity and
 * stack opacity in a context. drawSliceMaterial fills the body with a gradient and then strokes
 * the waveform in two to four passes. drawSculptedFallbackSurface goes on top of that for
 * estimated tables, adding a faint fill and short ribs across the curve, and returns the number of
 * ribs. Both pick one of two constant sets by camera and fetch the scene terms themselves, so the
 * context carries only what varies by slice or by stack.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/drawing/UnitClamp.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasPathDrawing.h"

#include <algorithm>
#include <cmath>

// The lit slice material of the frame stack and the sculpted surface of estimated tables. The
// Auto camera and the true-isometric one light the slices with their own constants.
namespace orlune::ui
{
namespace
{
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
using Class = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass;
using OrluneUI::withAlphaAmount;
using WavetableAtlasPathDrawing::stroke;

// One set per camera kind. Both sets below are filled by position, so a field added, removed or
// moved here needs the same change in each list.
struct MaterialConstants
{
    float farDistance, farFade, nearDistance, nearFade;
    float lineBase, lineMean, lineProximity, lineSpan; // line base = lineBase + lineMean ms + ...
    float bodyLineGain, rimGain, glintGain, gradientGain, liftGain;
    float baseLineWidth, colourLineWidth;
    float sculptedOpacity, ribLength;
    int pointStep;
    float shadowGain, shadowWidth, ribGain, ribWidth, glintWidth;
};

constexpr MaterialConstants autoCamera{4.0f,   0.58f, 2.4f,  0.78f,  0.94f, 0.48f, 0.24f, 0.18f, 0.135f,
                                       0.105f, 0.15f, 0.072f, 0.052f, 0.48f, 0.12f, 1.02f, 5.8f,  4,
                                       0.062f, 1.3f,  0.135f, 0.82f,  0.34f};
constexpr MaterialConstants isometricCamera{14.0f, 0.48f, 8.0f,  0.72f,  0.92f, 0.52f, 0.22f, 0.16f, 0.12f,
                                            0.09f, 0.165f, 0.056f, 0.038f, 0.62f, 0.18f, 0.88f, 4.8f, 5,
                                            0.052f, 1.15f, 0.115f, 0.7f,  0.3f};

// The body's bounds, or the waveform's when the body has no area.
juce::Rectangle<float> materialBounds (const WavetableAtlasProjectedSlice& slice)
{
    // A flat waveform has no height either, so the result can still lack area; both callers test
    // it before building a gradient.
    const auto body = slice.bodyPath.getBounds();
    if (body.getWidth() > 0.0f && body.getHeight() > 0.0f)
        return body;
    return slice.wavePath.getBounds();
}

// A gradient across `r` from its lower-left to its upper-right corner.
juce::ColourGradient diagonal (juce::Rectangle<float> r, juce::Colour from, juce::Colour to)
{
    return juce::ColourGradient (from, r.getBottomLeft(), to, r.getTopRight(), false);
}
} // namespace

void WavetableAtlasVisualizer::drawSliceMaterial (juce::Graphics& g, const ProjectedSlice& slice,
                                                  const SliceMaterialContext& context) const
{
    const auto terms = makeSceneTerms();
    const bool ti = context.trueIsometric, estimated = terms.estimated;
    const auto& K = ti ? isometricCamera : autoCamera;
    // Proximity measures steps from the active slice, nearness the depth towards the viewer.
    // drawFrameStack fills near from the same slice value as ms, so the two agree on that path.
    const float act = clamp01 (terms.activity), span = clamp01 (context.nearnessSpan),
                prox = clamp01 (context.proximity), near = clamp01 (context.meanNearness),
                ms = clamp01 (slice.meanNearness);
    const auto& c = continuityState;
    const float k = c.scanStrength, s = c.surfaceStrength;

    const float fb = ti ? 1.02f : (context.frontReadable ? 1.12f : 1.0f);
    const float ft = terms.truth == Truth::RealPreview ? 1.0f : 0.7f;
    const float fe = estimated ? 0.78f : 1.0f;
    const float fd = !context.densityUnderlay ? 1.0f : (context.structureClass == Class::Turbulent ? 0.68f : 0.8f);
    const float fc = !context.crisp ? 1.0f : (context.showcase ? 1.18f : 1.25f);
    // Both limits are strict. For the Auto camera a distance of 2 keeps full strength, 3 and 4 get
    // 0.78, and 5 gets 0.58.
    const float fade = context.distance > K.farDistance    ? K.farFade
                       : context.distance > K.nearDistance ? K.nearFade
                                                           : 1.0f;
    // The gain behind every alpha in this method. An estimated table takes both the truth and the
    // estimate factor: 0.7 * 0.78 = 0.546.
    const float A = fb * fc * fd * fe * ft * context.stackOpacity * fade;
    const float bl = (0.3f + 0.28f * prox + 0.26f * act + 0.2f * span) * K.bodyLineGain * A * k;
    // With the Auto camera and all three measures at 1 the sum is 0.94 + 0.48 + 0.24 + 0.18 =
    // 1.84, scaled by the stack's line width.
    const float W = context.lineWidthScale * (K.lineBase + K.lineMean * ms + K.lineProximity * prox + K.lineSpan * span);
    const float glint = (0.42f + 0.48f * near + 0.24f * prox + 0.24f * span) * K.glintGain * A;

    const auto P = c.palettePrimary, S = c.paletteSecondary, L = c.paletteHighlight, B = c.paletteBase;
    juce::Colour C1 = P, C2 = S;
    // The underlay is tested first, so its colours win over the fallback tint of an estimated
    // table.
    if (context.densityUnderlay)
        C1 = c.paletteShade, C2 = c.paletteGloss;
    else if (estimated)
        C1 = c.paletteFallback.interpolatedWith (P, 0.12f), C2 = S.interpolatedWith (c.paletteFallback, 0.34f);
    const float edgeMix = estimated ? 0.18f
                          : (context.structureClass == Class::Dense || context.structureClass == Class::Turbulent)
                              ? 0.1f
                              : 0.14f;
    const auto E = C1.interpolatedWith (L, edgeMix);

    const auto R = materialBounds (slice);
    // Without area only the body is skipped; the waveform strokes below still run.
    if (R.getWidth() > 0.0f && R.getHeight() > 0.0f)
    {
        const float bA = (0.42f + 0.4f * near + 0.26f * prox + 0.22f * span) * K.gradientGain * A;
        auto gradient = diagonal (R, withAlphaAmount (C1, 0.72f * bA), withAlphaAmount (C2, 0.52f * bA));
        gradient.addColour (0.24, withAlphaAmount (B.interpolatedWith (C1, 0.36f), 0.42f * bA));
        gradient.addColour (0.54, withAlphaAmount (E, (estimated ? 0.6f : 0.78f) * bA));
        gradient.addColour (0.82, withAlphaAmount (L, 0.25f * bA * s));
        WavetableAtlasPathDrawing::fillBody (
            g, slice.bodyPath,
            withAlphaAmount (B.brighter (0.035f), K.liftGain * A * (0.5f + 0.42f * near + 0.24f * span + 0.18f * prox)),
            gradient);
        // The floor keeps the outline from thinning out when W is small.
        stroke (g, slice.bodyPath, withAlphaAmount (C2, 0.22f * glint), std::max (0.24f * W, 0.26f));
    }

    // The waveform's base line, its colour line and, nearer the viewer, its rims.
    WavetableAtlasPathDrawing::StrokePass passes[4];
    // Two passes are added unconditionally and two on a test, so four slots are enough; another
    // pass needs a larger array.
    int count = 0;
    passes[count++] = {withAlphaAmount (C2, bl), K.baseLineWidth + W};
    passes[count++] = {withAlphaAmount (C1, glint * (estimated ? 0.82f : 1.05f)), K.colourLineWidth + W};
    const float r = (0.34f + 0.34f * prox + 0.24f * near + 0.16f * act) * K.rimGain * A;
    // A crisp slice gets this rim at any depth, but the highlight rim below still asks for
    // nearness or proximity.
    if (prox > 0.1f || near > 0.52f || context.crisp)
        passes[count++] = {withAlphaAmount (C2, 0.74f * r), std::max (0.56f * W, 0.46f)};
    if (prox > 0.18f || near > 0.62f)
        passes[count++] = {withAlphaAmount (L, r * s), std::max (0.32f * W, 0.32f)};
    const auto& points = slice.points;
    // The points are handed over as plain floats with a stride of 3, starting at the first x. The
    // assert stops the build if the point type changes size.
    static_assert (sizeof (WavetableAtlasProjectedPoint) == 3 * sizeof (float));
    // An empty vector has no first element to point at, hence the null. The soft stroker is passed
    // only while the scene is being baked and soft strokes are on.
    WavetableAtlasPathDrawing::strokePasses (g, slice.wavePath, points.empty() ? nullptr : &points[0].x,
                                             (int)points.size(), 3, passes, count,
                                             bakingScene && softBakedStrokes ? &waveStroker : nullptr);
}

// Returns 0 on every early exit, including the one after the fill, so 0 does not mean that nothing
// was painted. drawFrameStack adds the results into its metrics.
int WavetableAtlasVisualizer::drawSculptedFallbackSurface (juce::Graphics& g, const ProjectedSlice& slice,
                                                          const SliceMaterialContext& context) const
{
    if (!presentation.sculptedFallback)
        return 0;
    const auto terms = makeSceneTerms();
    if (!terms.estimated)
        return 0;
    const auto& p = slice.points;
    const int N = (int)p.size();
    if (N < 5)
        return 0;
    const auto& K = context.trueIsometric ? isometricCamera : autoCamera;
    const float O0 = K.sculptedOpacity * context.stackOpacity * (context.densityUnderlay ? 0.72f : 1.0f) *
                     (0.54f + 0.24f * context.proximity + 0.18f * context.meanNearness);
    // Written as a negated test so that a NaN opacity also ends here.
    if (!(O0 > 0.001f))
        return 0;
    const auto R = materialBounds (slice);
    if (!(R.getWidth() > 0.0f && R.getHeight() > 0.0f))
        return 0;

    const auto& c = continuityState;
    const auto P = c.palettePrimary, S = c.paletteSecondary, L = c.paletteHighlight, B = c.paletteBase,
               X = c.paletteFallback;
    const float act = clamp01 (terms.activity), s = c.surfaceStrength;
    const auto a = X.interpolatedWith (P, 0.2f), b = S.interpolatedWith (X, 0.42f), cc = L.interpolatedWith (a, 0.48f),
               d = B.interpolatedWith (a, 0.28f);

    const float t = clamp01 (0.055f * O0);
    auto gradient = diagonal (R, withAlphaAmount (a, 0.56f * t), withAlphaAmount (b, 0.42f * t));
    gradient.addColour (0.38, withAlphaAmount (d, 0.36f * t));
    gradient.addColour (0.7, withAlphaAmount (cc, (0.12f * act + 0.34f) * t));
    if (!slice.bodyPath.isEmpty())
    {
        g.setGradientFill (gradient);
        g.fillPath (slice.bodyPath);
    }
    // Five points are enough for the fill but not for a rib: the loop starts at 2 and stops before
    // N - 3, so six points allow just one.
    if (N < 6)
        return 0;

    // Ribs across the waveform where it bends, climbs steeply or swings far from its centre,
    // each with a shadow: every rib of the slice shares two paths.
    const float hh = 0.5f * R.getHeight(), yc = R.getY() + hh;
    // swayPhase moves the pattern over time, and the slice's depth shifts it by up to a turn so
    // that neighbouring slices do not ripple in step.
    const float phase = 0.42f * cadence.swayPhase + juce::MathConstants<float>::twoPi * slice.depthPosition;
    const float reach = 0.28f * context.proximity + 0.8f;
    juce::Path ribs, shadows;
    int n = 0;
    // The bounds keep i - 2 and i + 2 inside the points. With 16 points and a step of 4, ribs are
    // tried at 2, 6 and 10.
    for (int i = 2; i < N - 3; i += K.pointStep)
    {
        const float dx = p[(size_t)i + 1].x - p[(size_t)i - 1].x, dy = p[(size_t)i + 1].y - p[(size_t)i - 1].y;
        const float len = std::sqrt (dx * dx + dy * dy);
        // Coinciding neighbours give no direction, and len divides below.
        if (len < 0.001f)
            continue;
        // 0 on the centre line and 1 at the top or bottom of the bounds.
        const float v = std::min (std::abs (p[(size_t)i].y - yc) / (hh + 0.001f), 1.0f);
        const float sl = std::min (std::abs (dy) / (std::abs (dx) + std::abs (dy) + 0.001f), 1.0f);
        // Compares the segment after the point with the one before it: a straight run gives 0, and
        // a height change of 10 units already saturates it.
        const float bd = clamp01 (
            0.1f * std::abs ((p[(size_t)i + 2].y - p[(size_t)i + 1].y) - (p[(size_t)i - 1].y - p[(size_t)i - 2].y)));
        const float w = 0.5f * std::sin (phase + 0.37f * (float)i) + 0.5f;
        // On a flat stretch at the centre only 0.16 + 0.16 * w is left, which passes 0.18 once w
        // reaches 0.125. Such ribs therefore come and go with the sway.
        const float q = clamp01 (0.16f + 0.34f * v + 0.28f * sl + 0.26f * bd + 0.16f * w);
        if (q < 0.18f)
            continue;
        // The tangent turned by a quarter and scaled to length 1, so the rib crosses the curve at
        // a right angle.
        const juce::Point<float> u (-dy / len, dx / len), at (p[(size_t)i].x, p[(size_t)i].y);
        // Half a rib, laid off to both sides of the point. With the Auto camera, q 1 and proximity
        // 1 it is 0.5 * 1.12 * 5.8 * 1.08, about 3.5 units.
        const auto h = u * (0.5f * (0.58f * q + 0.54f) * K.ribLength * reach);
        // The shadow slides along the rib's own direction by 0.7 to 1.9 units, so it shows beyond
        // one end.
        const auto o = u * (1.2f * q + 0.7f);
        ribs.startNewSubPath (at - h);
        ribs.lineTo (at + h);
        shadows.startNewSubPath (at - h + o);
        shadows.lineTo (at + h + o);
        ++n;
    }
    if (n == 0)
        return 0;
    // Order matters: shadows lie under the ribs, and the narrower glint retraces the same rib path
    // on top.
    stroke (g, shadows, withAlphaAmount (B.brighter (0.04f), K.shadowGain * O0), K.shadowWidth);
    stroke (g, ribs, withAlphaAmount (b, K.ribGain * O0), K.ribWidth);
    stroke (g, ribs, withAlphaAmount (cc, 0.07f * O0 * s), K.glintWidth);
    return n;
}
} // namespace orlune::ui
