/*
 * Holds the atlas's settings and decides what each change makes stale. A setter compares, stores,
 * marks the caches that depend on the value and asks for a repaint; the projected geometry and the
 * baked front scene are invalidated separately because they depend on different inputs. The
 * runtime switch, visibility, hierarchy and window changes all lead to refreshTimer, which
 * compares the wanted state with timerActive before it starts or stops anything.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include <cmath>

namespace orlune::ui
{
WavetableAtlasVisualizer::WavetableAtlasVisualizer (AtlasMillisecondClock millisecondClock)
    : clock (millisecondClock ? std::move (millisecondClock) : makeHighResolutionAtlasClock())
{
    setOpaque (false);
    refreshTimer();
}

WavetableAtlasVisualizer::~WavetableAtlasVisualizer()
{
    stopTimer();
    resetCadence();
}

// Leaves resampledPreviewDirty alone: the resampled frames depend on the budgets, not on the
// camera or layout, so the quality and guard setters mark them separately.
void WavetableAtlasVisualizer::markGeometryDirty() noexcept
{
    projectedPathsDirty = shellMeshDirty = true;
    activeFramePaneDirty = frameRibbonDirty = densityFieldDirty = microSpectrumDirty = true;
}

// Clears both the signature and the valid flag, while the old image stays allocated.
void WavetableAtlasVisualizer::invalidateFrontLite() noexcept
{
    frontLiteSignature = 0;
    frontLiteValid = false;
}

void WavetableAtlasVisualizer::setQuality (WavetableAtlasQuality newQuality)
{
    if (newQuality == quality)
        return;
    quality = newQuality;
    // The frame and point budgets change with the quality, so the preview has to be resampled
    // before it is projected again.
    resampledPreviewDirty = true;
    markGeometryDirty();
    updatePerformanceStateStrings();
    repaint();
}

void WavetableAtlasVisualizer::setGuardMode (bool on)
{
    if (on == guardMode)
        return;
    guardMode = on;
    // The streak was counted under the other mode's budgets, so it starts again from zero.
    slowPaintStreak = 0;
    resampledPreviewDirty = true;
    markGeometryDirty();
    // A stopped timer must stay stopped here; refreshTimer picks the rate for the current guard
    // mode when it next starts.
    if (timerActive)
        startTimerHz (guardMode ? 30 : 60);
    repaint();
}

void WavetableAtlasVisualizer::setRequestedProfile (WavetableAtlasRenderProfile profile)
{
    if (profile == requestedProfile)
        return;
    requestedProfile = profile;
    markGeometryDirty();
    repaint();
}

void WavetableAtlasVisualizer::setCameraOverride (WavetableAtlasCameraOverride newOverride)
{
    if (newOverride == cameraOverride)
        return;
    cameraOverride = newOverride;
    markGeometryDirty();
    repaint();
}

void WavetableAtlasVisualizer::setRequestedProjection (WavetableAtlasProjection projection)
{
    // The members start with the PremiumCamera numbers, so returning early for that default leaves
    // a matching camera.
    if (projection == requestedProjection)
        return;
    requestedProjection = projection;
    // No owner asks for AnalyticFlat; it keeps the values it finds.
    if (projection == WavetableAtlasProjection::BalancedCamera)
    {
        cameraBaseScale[0] = 0.88f;
        cameraBaseScale[1] = 0.45f;
        cameraPresetValues[0] = 0.08f;
        cameraPresetValues[1] = -0.16f;
    }
    else if (projection == WavetableAtlasProjection::PremiumCamera)
    {
        cameraBaseScale[0] = 0.9f;
        cameraBaseScale[1] = 0.49f;
        cameraPresetValues[0] = 0.06f;
        cameraPresetValues[1] = -0.19f;
    }
    markGeometryDirty();
    repaint();
}

void WavetableAtlasVisualizer::setViewportShape (int shape)
{
    if (shape == viewportShape)
        return;
    viewportShape = shape;
    markGeometryDirty();
    repaint();
}

void WavetableAtlasVisualizer::setViewportMetrics (float inset, float radiusScale, float scale)
{
    // A value that is not a number keeps the stored one: it would turn every projected point
    // of the picture into NaN.
    const auto take = [] (float& member, float value)
    {
        if (std::isfinite (value))
            member = value;
    };
    // The two scales are limited to 0.1..1 later, when the viewport is built; the stored values
    // stay as given.
    take (viewportInset, inset);
    take (hexRadiusScale, radiusScale);
    take (contentScale, scale);
    markGeometryDirty();
    repaint();
}

void WavetableAtlasVisualizer::setAnalyzerAidsEnabled (bool enabled)
{
    if (enabled == analyzerAidsEnabled)
        return;
    analyzerAidsEnabled = enabled;
    activeFramePaneDirty = frameRibbonDirty = microSpectrumDirty = true;
    repaint();
}

void WavetableAtlasVisualizer::setCameraFitSettings (const WavetableAtlasCameraFitSettings& settings)
{
    cameraFitSettings = settings;
    // The old diagnostics describe a fit made with the previous settings.
    fitDiagnostics = {};
    markGeometryDirty();
    invalidateFrontLite();
    repaint();
}

void WavetableAtlasVisualizer::setRoundedBackdrop (bool rounded)
{
    if (rounded == roundedBackdrop)
        return;
    roundedBackdrop = rounded;
    invalidateFrontLite();
    repaint();
}

void WavetableAtlasVisualizer::setPresentationMode (WavetableAtlasPresentationMode mode)
{
    if (mode == presentationMode)
        return;
    presentationMode = mode;
    const auto newFlags = makePresentationFlags (mode);
    // Only a change in a camera flag moves projected points. Going from mode 5 to 6 changes just
    // the sculpted fallback and keeps the slices, while going from 1 to 2 turns on all four camera
    // flags and rebuilds them.
    if (newFlags.cameraV2 != presentation.cameraV2 || newFlags.cameraFit != presentation.cameraFit ||
        newFlags.frontDepthBoost != presentation.frontDepthBoost ||
        newFlags.isometricBoost != presentation.isometricBoost)
        projectedPathsDirty = shellMeshDirty = true;
    presentation = newFlags;
    fitDiagnostics.resetKeepingCost();
    invalidateFrontLite();
    repaint();
}

void WavetableAtlasVisualizer::applyThemeMaterials (const OrluneUI::ThemeMaterials& m)
{
    const bool themed = m.shell.tone == 1;
    const auto base = themed ? m.display.screen : m.shell.background;
    const auto a1 = themed ? m.oscillatorVisuals.atlasTrace : juce::Colour (0xFF1CA3F7u);
    const auto a2 = themed ? m.oscillatorVisuals.atlasTraceAlt : juce::Colour (0xFFE39A28u);
    // Stored ahead of the early return, so materials other than the three compared colours are
    // kept even when no repaint follows.
    materials = m;
    if (base == screenBase && a1 == accentPrimary && a2 == accentSecondary)
        return;
    screenBase = base;
    accentPrimary = a1;
    accentSecondary = a2;
    invalidateFrontLite();
    repaint();
}

void WavetableAtlasVisualizer::setAccentColours (juce::Colour primary, juce::Colour secondary)
{
    if (primary == accentPrimary && secondary == accentSecondary)
        return;
    accentPrimary = primary;
    accentSecondary = secondary;
    invalidateFrontLite();
    repaint();
}

void WavetableAtlasVisualizer::setRuntimeEnabled (bool enabled)
{
    runtimeEnabled = enabled;
    refreshTimer();
}

void WavetableAtlasVisualizer::visibilityChanged()
{
    refreshTimer();
}

void WavetableAtlasVisualizer::parentHierarchyChanged()
{
    refreshTimer();
}

// The front scene is baked for one component size, so it is dropped along with the geometry.
void WavetableAtlasVisualizer::resized()
{
    markGeometryDirty();
    invalidateFrontLite();
}

void WavetableAtlasVisualizer::refreshTimer()
{
    if (!runtimeEnabled)
    {
        // A disabled runtime overrides showing. The check on timerActive keeps repeated calls from
        // resetting the cadence again.
        if (timerActive)
        {
            timerActive = false;
            stopTimer();
            resetCadence();
        }
        return;
    }

    const bool showing = OrluneUI::isShowingOnScreen (*this);
    // Several callbacks can report the same change; the later ones end here and neither restart
    // the timer nor reset the motion.
    if (showing == timerActive)
        return;
    timerActive = showing;
    if (showing)
    {
        // Runs before the timer starts, so that the first tick finds no time stamp from before the
        // pause.
        resetCadence();
        startTimerHz (guardMode ? 30 : 60);
        // The picture may have gone stale while hidden, so it is repainted without waiting for a
        // tick.
        repaint();
    }
    else
    {
        stopTimer();
        resetCadence();
    }
}

WavetableAtlasVisualizer::ShowingWatcher::ShowingWatcher (WavetableAtlasVisualizer& owner)
    : juce::ComponentMovementWatcher (&owner)
    , atlas (owner)
{
}

void WavetableAtlasVisualizer::ShowingWatcher::componentPeerChanged()
{
    atlas.refreshTimer();
}

void WavetableAtlasVisualizer::ShowingWatcher::componentVisibilityChanged()
{
    atlas.refreshTimer();
}

WavetableAtlasViewport WavetableAtlasVisualizer::makeViewport() const
{
    const auto area = getLocalBounds().toFloat();
    // A shape other than 1 falls through to the rectangle.
    if (viewportShape == 1)
        return WavetableAtlasViewport::makePrismHex (area, viewportInset, hexRadiusScale, contentScale);
    // With the default settings a 400 x 300 component gives bounds of 376 x 276 and a centred
    // content rectangle of about 323 x 237.
    return WavetableAtlasViewport::makeRectangular (area, viewportInset, contentScale);
}
} // namespace orlune::ui
