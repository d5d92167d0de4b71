/*
 * Projects points of the atlas's world to the screen and fits a camera so that the world box fills
 * a wanted share of a rectangle. The projector does the trigonometry once in its constructor,
 * leaving plain arithmetic for each point. fitCameraIntoTarget works by measuring: it projects the
 * box, scales the camera, projects again to recentre, and measures once more after each shift so
 * that the diagnostics match the returned camera. No state is kept between calls.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasCamera.h"

#include <algorithm>
#include <cmath>

namespace orlune::ui
{
namespace
{
constexpr float degreesToRadians = 0.017453292f;

bool isFinite (float v) noexcept
{
    return std::isfinite (v);
}

// v limited to lo..hi, a value under lo becoming lo even when hi is smaller.
float atLeastLow (float v, float lo, float hi) noexcept
{
    // A NaN also ends up as lo, thanks to the argument order of min and max.
    return std::max (lo, std::min (v, hi));
}
} // namespace

WavetableAtlasProjector::WavetableAtlasProjector (const WavetableAtlasCamera& c, juce::Rectangle<float> r) noexcept
{
    const float yaw = c.yawDeg * degreesToRadians, pitch = c.pitchDeg * degreesToRadians,
                roll = c.rollDeg * degreesToRadians;
    cosYaw = std::cos (yaw);
    sinYaw = std::sin (yaw);
    cosPitch = std::cos (pitch);
    sinPitch = std::sin (pitch);
    cosRoll = std::cos (roll);
    sinRoll = std::sin (roll);
    // Keeps the world's origin at least 0.15 beyond the near plane, however small the distance is.
    depthOffset = std::max (c.distance, c.nearPlane + 0.15f);
    minDepth = c.nearPlane + 0.001f;
    // A field of view of 90 degrees gives 1. The floor of 10 degrees keeps the tangent away from
    // zero.
    focal = 1.0f / std::tan (std::max (c.fovDeg, 10.0f) * degreesToRadians * 0.5f);
    orthoScale = 1.0f / std::max (c.distance, 0.25f);
    perspective = juce::jlimit (0.0f, 1.0f, c.perspective);
    nearPlane = c.nearPlane;
    depthRange = std::max (c.farPlane - c.nearPlane, 0.001f);
    offsetX = c.offsetX;
    offsetY = c.offsetY;
    centreX = r.getCentreX();
    centreY = r.getCentreY();
    // Half sizes, so that -1..1 spans the rectangle at scale 1. project multiplies the offsets by
    // them as well, which is why the fit divides its shifts by the scale.
    halfWidth = std::max (r.getWidth(), 1.0f) * 0.5f * c.scaleX;
    halfHeight = std::max (r.getHeight(), 1.0f) * 0.5f * c.scaleY;
}

WavetableAtlasProjectedPoint WavetableAtlasProjector::project (float x, float y, float z, bool* finite) const noexcept
{
    // Yaw, then pitch, then roll; another order would give a different view.
    const float x1 = x * cosYaw + z * sinYaw;
    const float z1 = z * cosYaw - x * sinYaw;
    const float y2 = y * cosPitch - z1 * sinPitch;
    const float z2 = y * sinPitch + z1 * cosPitch;
    const float d = z2 + depthOffset;
    const float dClamped = std::max (d, minDepth);
    // Blends two scales: at perspective 0 depth has no effect on size, at 1 it is focal / depth.
    // With focal 1 and distance 4 both are 0.25 at depth 4, so the blend leaves the size there
    // alone.
    const float s = orthoScale + (focal / dClamped - orthoScale) * perspective;
    const float x3 = x1 * cosRoll - y2 * sinRoll;
    const float y3 = x1 * sinRoll + y2 * cosRoll;
    const float sx = centreX + (s * x3 + offsetX) * halfWidth;
    // Subtracted because screen y grows downwards while world y grows upwards.
    const float sy = centreY - (s * y3 + offsetY) * halfHeight;

    const bool ok = isFinite (sx) && isFinite (sy) && isFinite (dClamped);
    if (finite != nullptr)
        *finite = ok;
    if (!ok)
        return {centreX, centreY, 0.0f};
    // Nearness, falling to 0 at the far plane and beyond: with planes at 1 and 11, a depth of 6
    // gives 0.5.
    return {sx, sy, 1.0f - std::min (1.0f, (dClamped - nearPlane) / depthRange)};
}

WavetableAtlasProjectedPoint projectAtlasPoint (const WavetableAtlasCamera& camera, juce::Rectangle<float> target,
                                                float x, float y, float z, bool* finite) noexcept
{
    // Builds a projector for each call; a loop over many points does better to hold one, as
    // measureCameraProjectedBounds does.
    return WavetableAtlasProjector (camera, target).project (x, y, z, finite);
}

juce::Rectangle<float> measureCameraProjectedBounds (const WavetableAtlasCamera& c, juce::Rectangle<float> target,
                                                     bool frontReadable) noexcept
{
    // Written as negated comparisons so that NaN sizes are turned away too.
    if (!(target.getWidth() > 0.0f) || !(target.getHeight() > 0.0f))
        return {};
    const WavetableAtlasProjector projector (c, target);
    // worldHeight reaches that far both up and down, while width and depth are halved. With 0.5
    // and frontReadable, y runs from -0.54 to 0.54.
    const float w = 0.5f * c.worldWidth, h = c.worldHeight * (frontReadable ? 1.08f : 1.02f), d = 0.5f * c.worldDepth;
    const float xs[] = {-w, 0.0f, w}, ys[] = {-h, 0.0f, h}, zs[] = {d, 0.0f, -d};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (float x : xs)
        for (float y : ys)
            for (float z : zs)
            {
                const auto p = projector.project (x, y, z);
                minX = std::min (minX, p.x);
                maxX = std::max (maxX, p.x);
                minY = std::min (minY, p.y);
                maxY = std::max (maxY, p.y);
            }
    if (!(maxX > minX) || !(maxY > minY))
        return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

WavetableAtlasCamera fitCameraIntoTarget (WavetableAtlasCamera c, juce::Rectangle<float> r,
                                          const WavetableAtlasCameraFitSettings& s, bool trueIsometric,
                                          bool frontReadable, WavetableAtlasCameraFitDiagnostics& out) noexcept
{
    // The cost belongs to the caller and has to survive the reset of the other diagnostics.
    const double cost = out.fitCostMs;
    out = {};
    out.fitCostMs = cost;
    if (!(r.getWidth() > 1.0f) || !(r.getHeight() > 1.0f))
        return c;

    const auto target = trueIsometric ? s.isoFitTarget : s.fitTarget;
    const float scaleMin = trueIsometric ? s.isoFitScaleMin : s.fitScaleMin;
    const float scaleMax = trueIsometric ? s.isoFitScaleMax : s.fitScaleMax;
    const float bias = trueIsometric ? s.isoFitVerticalBias : s.fitVerticalBias;
    // A margin of 0.05 caps the target at 0.95 of the rectangle and one of 0.5 counts as 0.2; a
    // negative margin lifts the cap to 1.
    const float shrink = s.fitMargin < 0.0f ? 1.0f : 1.0f - std::min (s.fitMargin, 0.2f);
    const auto aim = [shrink] (float t) { return t < 0.1f ? 0.1f : std::min (shrink, t); };
    const juce::Point<float> t (aim (target.x), aim (target.y));
    out.fitTargetUsed = t;

    const float rw = std::max (r.getWidth(), 1.0f), rh = std::max (r.getHeight(), 1.0f);
    const auto b1 = measureCameraProjectedBounds (c, r, frontReadable);
    if (b1.isEmpty())
        return c;
    const juce::Point<float> o (b1.getWidth() / rw, b1.getHeight() / rh);
    out.fitOccupancy = o;
    out.fitBounds = b1;
    if (o.x <= 0.001f || o.y <= 0.001f)
        return c;

    // The factor still missing: a target of 0.9 with 0.6 occupied gives 1.5.
    const float rx = t.x / o.x, ry = t.y / o.y;
    float sx, sy;
    // One factor for both axes keeps the isometric angles; the smaller one is taken so that
    // neither axis passes its target, unless scaleMin forces it.
    if (trueIsometric || !s.fitNonUniform)
        sx = sy = atLeastLow (std::min (rx, ry), scaleMin, scaleMax);
    else
    {
        sx = atLeastLow (rx, scaleMin, scaleMax);
        sy = atLeastLow (ry, scaleMin, std::max (s.fitMaxScaleY, scaleMax));
    }
    c.scaleX *= sx;
    c.scaleY *= sy;

    const auto b2 = measureCameraProjectedBounds (c, r, frontReadable);
    if (!b2.isEmpty())
    {
        const float strength = juce::jlimit (0.0f, 1.0f, s.fitRecentre);
        const float dx = r.getCentreX() - b2.getCentreX(), dy = b2.getCentreY() - r.getCentreY();
        // Turns pixels into offset units by undoing project's half width: 20 px at width 400 and
        // scale 1 is 0.1. dy has the opposite sign order to dx because a larger offsetY moves the
        // picture up.
        c.offsetX += strength * dx / std::max (std::max (c.scaleX, 0.05f) * r.getWidth() * 0.5f, 1.0f);
        c.offsetY += strength * dy / std::max (std::max (c.scaleY, 0.05f) * r.getHeight() * 0.5f, 1.0f);
        const auto b3 = measureCameraProjectedBounds (c, r, frontReadable);
        if (!b3.isEmpty())
        {
            out.fitBounds = b3;
            out.fitOccupancy = {b3.getWidth() / rw, b3.getHeight() / rh};
        }
    }

    out.fitApplied = true;
    if (std::abs (bias) > 0.0001f)
    {
        // The scale cancels out in project, so for scales from 0.25 up the bias is a share of the
        // height: 0.05 of 400 px moves the picture 20 px down.
        c.offsetY -= 2.0f * juce::jlimit (-0.12f, 0.12f, bias) / std::max (c.scaleY, 0.25f);
        const auto b4 = measureCameraProjectedBounds (c, r, frontReadable);
        if (!b4.isEmpty())
        {
            out.fitBounds = b4;
            out.fitOccupancy = {b4.getWidth() / rw, b4.getHeight() / rh};
        }
    }
    // The factors applied by this fit, not the camera's resulting scale.
    out.fitScale = {sx, sy};
    return c;
}
} // namespace orlune::ui
