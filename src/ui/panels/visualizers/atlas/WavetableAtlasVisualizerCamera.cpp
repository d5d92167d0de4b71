/*
 * Works out the camera for the atlas view from the render policy, showcase, continuity and motion
 * state. The normal path starts from values for the projection and lets host, profile, showcase
 * and motion adjust them in turn, then derives distance and screen scale. The order matters,
 * because later stages multiply or clamp what earlier ones left. The true isometric override skips
 * all of that and uses a fixed pose. Both paths end in the same optional fit, which also updates
 * the fit diagnostics.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include <algorithm>
#include <cmath>

namespace orlune::ui
{
namespace
{
// Takes the value first, where jlimit takes the limits first. The lower limit must not exceed the
// upper one.
float clampTo (float v, float lo, float hi) noexcept
{
    return juce::jlimit (lo, hi, v);
}

WavetableAtlasCamera makeTrueIsometricCamera (bool prism, bool showcase, bool analyticGuard, bool boost, float v)
{
    WavetableAtlasCamera c;
    // 45 degrees of yaw with a pitch of arctan(1 / sqrt(2)), about 35.264 degrees, is the
    // isometric pose in which the three axes are foreshortened equally.
    c.yawDeg = 45.0f;
    c.pitchDeg = -35.264f;
    c.rollDeg = 0.0f;
    c.distance = showcase ? (prism ? 3.51f : 3.36f) : (prism ? 3.48f : 3.34f);
    c.fovDeg = 24.5f;
    c.nearPlane = 0.1f;
    c.farPlane = 10.0f;
    c.offsetX = 0.0f;
    c.offsetY = prism ? -0.02f : -0.01f;
    c.worldWidth = prism ? 2.12f : 2.14f;
    c.worldHeight = prism ? 1.08f : 1.09f;
    c.worldDepth = prism ? 1.2f : 1.24f;
    const float lift = showcase ? 1.01f : 1.0f;
    c.scaleX = (prism ? 1.38f : 1.3f) * v * lift;
    c.scaleY = (prism ? 1.38f : 1.32f) * v * lift;
    c.perspective = prism ? 0.14f : 0.12f;
    if (analyticGuard)
    {
        c.distance += 0.06f;
        c.worldDepth *= 0.95f;
        c.scaleX *= 0.98f;
        c.scaleY *= 0.98f;
    }
    // Runs after the guard on purpose of order: distance is set outright, replacing the showcase
    // and guard values, while depth and scale are multiplied and keep the guard's reduction. With
    // prism and guard the depth becomes 1.2 * 0.95 * 1.18 = 1.345.
    if (boost)
    {
        c.worldHeight *= 1.04f;
        c.distance = prism ? 3.3f : 3.2f;
        c.worldDepth *= prism ? 1.18f : 1.21f;
        c.scaleX *= prism ? 1.08f : 1.1f;
        c.scaleY *= prism ? 1.08f : 1.1f;
        c.offsetY = prism ? -0.026f : -0.014f;
        c.worldWidth = prism ? 2.1624f : 2.2042f;
    }
    return c;
}
} // namespace

WavetableAtlasCamera WavetableAtlasVisualizer::makeCamera() const
{
    const auto& policy = renderPolicy;
    const auto& show = showcaseSurface;
    const auto& cont = continuityState;
    const bool prism = policy.host == WavetableAtlasHostKind::PrismPremium;
    const bool showcase = show.showcaseActive;
    const bool frontReadable = policy.profile == WavetableAtlasRenderProfile::FrontReadable;
    const bool trueIsometric = cameraOverride == WavetableAtlasCameraOverride::TrueIsometric;
    // The viewport is computed only when the fit will use it; otherwise applyCameraV2Fit returns
    // before looking at the area.
    const auto fitArea = presentation.cameraFit ? makeViewport().content : juce::Rectangle<float>();

    if (trueIsometric)
    {
        // Returns ahead of the motion stage, so sway and motion level leave this pose alone. A
        // combined scale of 1.2 is held at 1.06.
        const float v = clampTo (policy.viewportScale * cont.cameraScaleTrim, 0.98f, 1.06f);
        return applyCameraV2Fit (
            makeTrueIsometricCamera (prism, showcase, policy.analyticGuard, presentation.isometricBoost, v), fitArea);
    }

    // Base values by the requested projection.
    float yb = 28.0f, pb = -18.0f, db = 2.85f, fb = 34.0f, wd = 1.18f, ww = 2.04f, wh = 1.14f, perspective = 1.0f;
    float bx = cameraBaseScale[0], by = cameraBaseScale[1];
    switch (policy.projection)
    {
        case WavetableAtlasProjection::AnalyticFlat:
            yb = 6.0f, pb = -8.0f, db = 3.35f, fb = 28.0f, wd = 0.88f, ww = 2.0f, wh = 1.08f, perspective = 0.22f;
            break;
        case WavetableAtlasProjection::BalancedCamera:
            yb = 2.0f, pb = -18.0f, db = 2.85f, fb = 33.0f, wd = 1.2f, ww = 2.08f, wh = 1.12f, perspective = 0.95f;
            break;
        case WavetableAtlasProjection::PremiumCamera:
            yb = 1.0f, pb = -23.0f, db = 2.58f, fb = 36.5f, wd = 1.34f, ww = 2.14f, wh = 1.18f, perspective = 1.0f;
            bx *= 0.98f;
            by *= 1.06f;
            break;
        // Any other projection keeps the starting values above.
        default: break;
    }

    // Host and profile.
    float yaw = yb, g = 0.0f;
    bool readable = false;
    if (prism)
    {
        pb -= 2.0f;
        db += 0.1f * cont.cameraLift;
        ww *= 0.95f;
        wh *= 0.93f;
        bx *= 0.95f;
        by *= 0.94f;
        // The limits pull different projections towards a similar frontal view. For
        // BalancedCamera, yaw is 0.72 * 2 + 0.65 = 2.09, and pitch goes from -18 to -20, then 0.62
        // * -22 = -13.64, held at -13.
        if (frontReadable)
        {
            yaw = clampTo (0.72f * yb + 0.65f, 0.9f, 2.2f);
            pb = clampTo (0.62f * (pb - 2.0f), -13.0f, -9.0f);
            db += 0.14f;
            fb = clampTo (fb - 2.1f, 30.0f, 33.0f);
            wd *= 0.84f;
            bx *= 1.02f;
            by *= 0.96f;
            // g is a vertical offset that is added to the sway later without being damped.
            g = -0.008f;
            readable = true;
        }
        else
            g = -0.018f;
    }
    else
    {
        // A yaw bias of 1 is neutral. BalancedCamera then gives 2 + 5 = 7, which the readable
        // profile turns into 5.18 and limits to 4.2.
        yaw = yb + (cont.cameraYawBias - 1.0f) * 1.5f + 5.0f;
        if (frontReadable)
        {
            pb = clampTo (0.72f * pb, -14.0f, -10.0f);
            yaw = clampTo (0.74f * yaw, 1.6f, 4.2f);
            db += 0.1f;
            fb = clampTo (fb - 1.8f, 31.0f, 34.0f);
            wd *= 0.88f;
            by *= 0.98f;
            g = 0.004f;
            readable = true;
        }
        else
            g = 0.008f;
    }

    // Showcase.
    if (showcase)
    {
        float k;
        if (show.showcaseLevel == WavetableAtlasShowcaseLevel::FullHero)
        {
            k = prism ? 0.9f : 0.96f;
            wd *= prism ? 1.1f : 1.04f;
            ww *= prism ? 0.97f : 0.99f;
            wh *= prism ? 1.02f : 1.01f;
            fb += prism ? 0.6f : 0.4f;
            db += prism ? 0.12f : 0.08f;
            bx *= prism ? 0.98f : 1.0f;
            by *= prism ? 0.99f : 1.0f;
        }
        else
        {
            k = prism ? 0.9f : 0.94f;
            wd *= prism ? 1.04f : 1.02f;
            fb += prism ? 0.2f : 0.1f;
            db += prism ? 0.08f : 0.04f;
        }
        // Yaw is limited again after scaling: off prism, 4.2 * 0.96 = 4.03 becomes 3.6. The pitch
        // shift has no limit here, so it can pass the readable range, as from -13 to -14.2 on
        // prism.
        yaw = clampTo (yaw * k, prism ? 1.0f : 1.8f, prism ? 2.0f : 3.6f);
        pb -= prism ? 1.2f : 0.6f;
    }

    WavetableAtlasCamera c;
    float o;
    // The guard replaces the angles, world size and base scale found so far with constants and
    // leaves out motion, so the picture holds still. The distance and scale formulas at the end
    // still apply to it.
    if (policy.analyticGuard)
    {
        c.rollDeg = 0.0f;
        c.offsetY = 0.0f;
        c.worldWidth = 1.98f;
        c.worldHeight = 1.06f;
        if (readable && presentation.frontDepthBoost)
        {
            yaw = prism ? 6.5f : 7.5f;
            c.pitchDeg = prism ? -15.5f : -16.5f;
            o = prism ? 3.63f : 3.61f;
            c.worldDepth = prism ? 0.984f : 1.0168f;
            bx = 0.9f, by = 0.4104f;
            c.fovDeg = 28.2f;
            c.perspective = 0.34f;
        }
        else
        {
            yaw = 0.0f;
            c.pitchDeg = -9.0f;
            o = 3.45f;
            c.worldDepth = 0.82f;
            bx = 0.9f, by = 0.38f;
            c.fovDeg = 27.0f;
            c.perspective = 0.16f;
        }
    }
    else
    {
        // Motion, damped while a showcase holds the picture still.
        const float i = cadence.motionLevel;
        // j scales pitch and roll movement; da, dbf and dc damp offset, distance and field of view
        // separately. For a readable view in a boosted showcase with m = 0.5, j is 0.28 * 0.69 =
        // 0.193. The constant terms keep some movement even at m = 0.
        float j = readable ? 0.28f : 1.0f, da = 1.0f, dbf = 1.0f, dc = 1.0f;
        if (showcase)
        {
            const float m = clampTo (show.showcaseMotion, 0.0f, 1.0f);
            j *= show.showcaseMotionBoost ? 0.38f * m + 0.5f : 0.22f * m + 0.2f;
            da = 0.52f, dbf = 0.54f, dc = 0.56f;
        }
        // Both sines below are zero at phase 0 and at phase 1, so a phase that wraps from 1 to 0
        // causes no jump.
        const float sway = cadence.swayPhase, pi = juce::MathConstants<float>::pi;
        c.pitchDeg = pb - 1.8f * i * j;
        c.rollDeg = 0.35f * std::sin (2.0f * pi * sway) * i * j;
        // Uses its own factors instead of j, so a slight vertical sway remains even when the
        // motion level is 0.
        c.offsetY = 0.003f * std::sin (pi * sway) * (readable ? 0.16f : 0.6f * i + 0.2f) * da + g;
        o = db - 0.06f * i * cont.cameraSpread * (readable ? 0.3f : 0.82f) * dbf;
        // Motion and filter cutoff widen the view. With lift 0.6, i and cutoff at 0.5, and no
        // damping or readable profile, it adds 1.0 * 0.82 * 0.7 = 0.574 degrees.
        c.fovDeg = fb + (0.1f * cont.cameraLift + 0.94f) * (readable ? 0.5f : 0.82f) *
                            (0.8f * i + 0.6f * smoothedTelemetry.cutoffNorm) * dc;
        c.worldWidth = ww;
        c.worldHeight = wh;
        c.worldDepth = wd;
        c.perspective = perspective;

        // Comes after motion so that the limits also bound the moving pitch. On prism a yaw of
        // 2.09 becomes 8.09, turning the view enough to show more depth.
        if (readable && presentation.frontDepthBoost)
        {
            c.fovDeg += 0.8f;
            by *= 1.04f;
            if (prism)
            {
                yaw = clampTo (yaw + 6.0f, 6.0f, 9.5f);
                c.pitchDeg = clampTo (c.pitchDeg - 5.0f, -20.0f, -16.0f);
                o += 0.12f;
                c.worldDepth *= 1.16f;
            }
            else
            {
                yaw = clampTo (yaw + 6.5f, 7.5f, 11.5f);
                c.pitchDeg = clampTo (c.pitchDeg - 5.5f, -21.5f, -17.0f);
                o += 0.1f;
                c.worldDepth *= 1.18f;
            }
        }
    }
    c.yawDeg = yaw;

    // Distance and screen scale.
    const float s = showcase ? 0.34f : 0.22f, q = showcase ? 0.96f : 0.98f;
    const float p = showcase ? clampTo (0.88f * show.showcaseScale, 0.82f, 0.98f) : 1.0f;
    // Larger breath or spread brings the camera closer, and the 0.72 floor prevents a tiny or zero
    // divisor. With o = 2.85, both at 1, no prism and no showcase, the result is 0.22 + 2.85 /
    // 0.98 = 3.13.
    c.distance = (prism ? 0.1f : 0.0f) + s + o / std::max (policy.breathScale * cont.cameraSpread * q, 0.72f);
    if (cont.distanceTrimEnabled)
        c.distance += 0.02f * cont.distanceTrim;
    const float w = policy.viewportScale * cont.cameraScaleTrim, y = cont.cameraYawBias;
    // The yaw bias has only a slight effect on size: at 1 the factors are 0.88 across and 0.89
    // down. Without occupancy the height alone shrinks by 4 percent.
    c.scaleX = bx * (0.86f + 0.02f * y) * w * p;
    c.scaleY = by * (0.87f + 0.02f * y) * w * (policy.occupancy ? 1.0f : 0.96f) * p;
    c.nearPlane = 0.1f;
    c.farPlane = 10.0f;
    c.offsetX = 0.0f;
    // The fit comes last because it has to work on the finished distance, angles and scales.
    return applyCameraV2Fit (c, fitArea);
}

WavetableAtlasCamera WavetableAtlasVisualizer::applyCameraV2Fit (WavetableAtlasCamera camera,
                                                                 juce::Rectangle<float> area) const
{
    const double t0 = nowMs();
    if (!presentation.cameraFit)
    {
        // Clears the figures of an earlier fit, so that none are reported while fitting is off.
        fitDiagnostics = {};
        return camera;
    }
    const auto framed = fitCameraIntoTarget (camera, area, cameraFitSettings,
                                             cameraOverride == WavetableAtlasCameraOverride::TrueIsometric,
                                             renderPolicy.profile == WavetableAtlasRenderProfile::FrontReadable,
                                             fitDiagnostics);
    // Set after the call, so the time covers the whole fit and cannot be overwritten by it.
    fitDiagnostics.fitCostMs = nowMs() - t0;
    return framed;
}
} // namespace orlune::ui
