// The performance page's genome camera: the guided stages' framings around the focused rung,
// the eased transitions between them, the free camera, the snipe zoom and the guided drag.

#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/performance/PerformancePagePanel.h"

#include <cmath>

using orlune::performance::GenomeCameraStage;

namespace
{
// The limits are for the offsets the user adds to a stage's base pose, the same to both sides, and
// not for the resulting angles.
struct StageFraming
{
    float distance, yawLimit, pitchLimit, panLimit;
};

// The guided stages' distances and the limits of the user's orbit (degrees) and pan offsets;
// the snipe and the free camera take no guided drag.
StageFraming framingOf (GenomeCameraStage stage) noexcept
{
    switch (stage)
    {
        case GenomeCameraStage::Overview: return {6.35f, 12.0f, 8.0f, 0.3f};
        case GenomeCameraStage::Region: return {3.25f, 18.0f, 12.0f, 0.22f};
        case GenomeCameraStage::Detail: return {1.58f, 20.0f, 14.0f, 0.15f};
        case GenomeCameraStage::Inspection: return {1.06f, 14.0f, 10.0f, 0.1f};
        case GenomeCameraStage::Snipe: return {1.035f, 0.0f, 0.0f, 0.0f};
        case GenomeCameraStage::Free: break;
    }
    // Reached for the free camera. Its limits of 0 would hold any drag offset at 0.
    return {3.15f, 0.0f, 0.0f, 0.0f};
}

// Guards lastGuidedStage, so that it does not take on the snipe or the free camera. It is not the
// same as a pose's `guided` flag, which is also set for a snipe.
bool isGuided (GenomeCameraStage stage) noexcept
{
    return stage == GenomeCameraStage::Overview || stage == GenomeCameraStage::Region || stage == GenomeCameraStage::Detail
           || stage == GenomeCameraStage::Inspection;
}

// The ten floats of a pose, in one order.
std::array<float*, 10> floatsOf (PerformancePagePanel::GenomeCameraTarget& t)
{
    // The pointers lead into the caller's pose, which must outlive them. A float that is added to
    // the pose but not here would be neither compared by targetsDiffer nor eased; it would jump to
    // the new value as the transition starts.
    return {&t.lookAt[0], &t.lookAt[1], &t.lookAt[2], &t.yawDegrees, &t.pitchDegrees, &t.rollDegrees,
            &t.distance, &t.panX, &t.panY, &t.anchorWeight};
}

bool targetsDiffer (PerformancePagePanel::GenomeCameraTarget a, PerformancePagePanel::GenomeCameraTarget b)
{
    // The stage, the focus and the flags have to match exactly; only the floats below get a
    // tolerance, which is the same 0.0015 for degrees, distances and offsets. A yaw that moves
    // from -18 to -18.001 therefore starts no transition.
    if (a.stage != b.stage || a.focusIndex != b.focusIndex || a.focusHandle != b.focusHandle || a.guided != b.guided
        || a.freeCamera != b.freeCamera)
        return true;
    const auto fa = floatsOf (a), fb = floatsOf (b);
    for (size_t i = 0; i < fa.size(); ++i)
        if (std::abs (*fa[i] - *fb[i]) > 0.0015f)
            return true;
    return false;
}
} // namespace

double PerformancePagePanel::cameraNowMs() const
{
    // The transitions subtract one of these times from another, so a replacement clock has to
    // count milliseconds too.
    return cameraClock ? cameraClock() : juce::Time::getMillisecondCounterHiRes();
}

PerformancePagePanel::GenomeCameraTarget PerformancePagePanel::presentRendererPose() const
{
    // Fills in the floats only. Stage, focus, `guided` and `freeCamera` keep their defaults, and
    // the callers set those they need. Each value is loaded on its own, so the pose is not one
    // atomic snapshot.
    const auto& camera = renderEngine.camera;
    GenomeCameraTarget pose;
    pose.lookAt = {camera.pivotX.load(), camera.pivotY.load(), camera.pivotZ.load()};
    pose.yawDegrees = camera.yawDegrees.load();
    pose.pitchDegrees = camera.pitchDegrees.load();
    pose.rollDegrees = camera.rollDegrees.load();
    pose.distance = camera.distance.load();
    pose.panX = camera.viewOffsetX.load();
    pose.panY = camera.viewOffsetY.load();
    pose.anchorWeight = camera.pivotWeight.load();
    return pose;
}

void PerformancePagePanel::publishCameraPose (const GenomeCameraTarget& pose)
{
    auto& camera = renderEngine.camera;
    camera.yawDegrees = pose.yawDegrees;
    camera.pitchDegrees = pose.pitchDegrees;
    camera.rollDegrees = pose.rollDegrees;
    // The guided lower limit of 1.02 lies just under the snipe's 1.035 and the inspection's 1.06,
    // which would both be pushed out by the free camera's 1.25.
    camera.distance = juce::jlimit (pose.freeCamera ? 1.25f : 1.02f, 8.0f, pose.distance);
    camera.viewOffsetX = juce::jlimit (-1.5f, 1.5f, pose.panX);
    camera.viewOffsetY = juce::jlimit (-1.5f, 1.5f, pose.panY);
    camera.pivotX = pose.lookAt[0];
    camera.pivotY = pose.lookAt[1];
    camera.pivotZ = pose.lookAt[2];
    camera.pivotWeight = juce::jlimit (0.0f, 1.0f, pose.anchorWeight);
    camera.stage = (float)(int)pose.stage;
}

bool PerformancePagePanel::pickFrameWorldPosition (const juce::Identifier& handle, std::array<float, 3>& position)
{
    // Refills pickFrameScratch, so nothing read from it earlier may still be in use. When it
    // returns false the caller's position is left as it was.
    if (handle.isNull() || ! genomeModel.ready || ! copyCurrentPickFrame (pickFrameScratch))
        return false;
    for (const auto& entry : pickFrameScratch.entries)
        if (entry.parameterId == handle.toString())
        {
            position = entry.centre;
            return true;
        }
    return false;
}

// More than a calculation: it refreshes the anchors from the pick frame and, except for the
// overview, may move the genome window on to the focus and hand it to the renderer.
PerformancePagePanel::GenomeCameraTarget PerformancePagePanel::buildGenomeCameraTargetForStage (GenomeCameraStage stage)
{
    // When the rung is not in the current pick frame the last known anchor stays in use. Changing
    // the focus to another rung is what makes it invalid, in setGenomeFocusFromIndex.
    if (focus.index >= 0 && pickFrameWorldPosition (focus.handle, focusAnchor))
        focusAnchorValid = true;
    if (stage != GenomeCameraStage::Overview && focus.index >= 0 && genomeModel.centerWindowOnIndex (focus.index))
    {
        handGenomeWindowToRenderer();
        publishGenomeRegionMassStateIfNeeded();
    }

    auto target = cameraControllerReady ? cameraCurrent : GenomeCameraTarget{};
    if (stage == GenomeCameraStage::Free)
    {
        target = presentRendererPose();
        target.stage = stage;
        target.focusIndex = focus.index;
        target.focusHandle = focus.handle;
        target.guided = false;
        target.freeCamera = true;
        return target;
    }
    if (stage == GenomeCameraStage::Snipe)
    {
        // Starting from the return pose keeps its angles and its pan, so the snipe changes only
        // where the camera looks, how strongly it is anchored and how near it is.
        target = snipeReturnTarget;
        target.stage = stage;
        if (pickFrameWorldPosition (snipeHandle, snipeAnchor))
            snipeAnchorValid = true;
        target.focusIndex = snipeIndex >= 0 ? snipeIndex : focus.index;
        target.focusHandle = snipeHandle.isValid() ? snipeHandle : focus.handle;
        // The sniped rung's own anchor comes first and the focus's second. With neither, the
        // camera keeps looking where the return pose looks.
        if (snipeAnchorValid || focusAnchorValid)
        {
            target.lookAt = snipeAnchorValid ? snipeAnchor : focusAnchor;
            target.anchorWeight = 1.0f;
        }
        target.distance = framingOf (stage).distance;
        target.guided = true;
        target.freeCamera = false;
        return target;
    }

    target.stage = stage;
    target.focusIndex = focus.index;
    target.focusHandle = focus.handle;
    target.lookAt = focusAnchorValid ? focusAnchor : std::array<float, 3>{};
    target.rollDegrees = -11.5f;
    target.guided = true;
    target.freeCamera = false;
    // The drag offsets are added to fixed base angles: at the region stage, with a limit of 18,
    // the yaw stays from -36 to 0 and the pitch, with 12, from -4 to 20.
    target.yawDegrees = -18.0f + guidedOrbitOffset.x;
    target.pitchDegrees = 8.0f + guidedOrbitOffset.y;
    target.panX = -0.08f + guidedPanOffset.x;
    target.panY = -0.04f + guidedPanOffset.y;
    target.distance = framingOf (stage).distance;
    target.anchorWeight = stage != GenomeCameraStage::Overview && focusAnchorValid ? 1.0f : 0.0f;
    return target;
}

void PerformancePagePanel::updateGenomeCameraController()
{
    // Auto orbit pauses during a snipe, an edit or a drag.
    renderEngine.autoOrbitActive = (interactionFlags & 1) != 0 && (interactionFlags & 14) == 0;
    // The auto orbit flag is set before this return, so it is kept up to date even when there is
    // no genome to frame.
    if (! renderEngine.performanceModeActive.load() || ! genomeModel.ready)
        return;
    const auto stage = snipeActive ? GenomeCameraStage::Snipe : cameraStage;
    // In the free stage the renderer's camera is the source: its pose is read, limited by
    // publishCameraPose and written back. A return from a snipe has to finish first, or its
    // transition would be cut off here.
    if (stage == GenomeCameraStage::Free && ! snipeReturning)
    {
        cameraCurrent = presentRendererPose();
        cameraCurrent.stage = GenomeCameraStage::Free;
        cameraCurrent.guided = false;
        cameraCurrent.freeCamera = true;
        cameraControllerReady = true;
        publishCameraPose (cameraCurrent);
        return;
    }

    const auto target = snipeReturning ? snipeReturnTarget : buildGenomeCameraTargetForStage (stage);
    const auto now = cameraNowMs();
    if (! cameraControllerReady)
    {
        // The first pose is taken over at once, since there is nothing yet to ease from.
        cameraCurrent = cameraFrom = cameraTo = target;
        cameraControllerReady = true;
        cameraTransitionActive = false;
        cameraToStale = false;
    }
    else if (! snipeReturning && (cameraToStale || targetsDiffer (target, cameraTo)))
    {
        // Starts from the pose reached so far, so a target that changes in the middle of a
        // transition bends the path without a jump.
        cameraFrom = cameraCurrent;
        cameraTo = target;
        cameraToStale = false;
        transitionStartMs = now;
        transitionDurationMs = stage == GenomeCameraStage::Snipe ? 160.0 : (stage == GenomeCameraStage::Inspection ? 220.0 : 180.0);
        cameraTransitionActive = true;
    }

    if (cameraTransitionActive)
    {
        // The lower limit of 1 ms keeps the division valid, and u stays within 0 and 1 however
        // late the next call comes.
        const double u = juce::jlimit (0.0, 1.0, (now - transitionStartMs) / std::max (transitionDurationMs, 1.0));
        // The smootherstep curve, flat at both ends: u = 0.25 gives about 0.10 and u = 0.5 exactly
        // 0.5.
        const auto e = (float)(u * u * u * (u * (6.0 * u - 15.0) + 10.0));
        auto from = cameraFrom, to = cameraTo;
        const auto fromFloats = floatsOf (from), toFloats = floatsOf (to);
        // Takes the stage, the focus and the flags from the target right away; only the ten floats
        // are eased.
        auto next = cameraTo;
        const auto nextFloats = floatsOf (next);
        for (size_t i = 0; i < nextFloats.size(); ++i)
            *nextFloats[i] = *fromFloats[i] + (*toFloats[i] - *fromFloats[i]) * e;
        cameraCurrent = next;
        // Lands exactly on the target and ends a snipe's return as well. From the next call on the
        // target is built from cameraStage again.
        if (e >= 0.999f)
        {
            cameraCurrent = cameraTo;
            cameraTransitionActive = false;
            snipeReturning = false;
        }
    }
    else
    {
        cameraCurrent = cameraTo;
    }
    publishCameraPose (cameraCurrent);
}

void PerformancePagePanel::requestGenomeCameraStage (GenomeCameraStage stage, bool force)
{
    if (! renderEngine.performanceModeActive.load())
        return;
    if (stage == GenomeCameraStage::Snipe)
    {
        beginSnipeZoom();
        return;
    }
    if (snipeActive || snipeReturnPending)
    {
        // Asking for the current stage during a snipe does not end it; it only resets the user's
        // offsets in the pose the snipe will return to. They are cleared first because building
        // the target adds them.
        if (! force && stage == cameraStage)
        {
            if (stage != GenomeCameraStage::Free)
            {
                guidedOrbitOffset = guidedPanOffset = {};
                snipeReturnStage = stage;
                snipeReturnTarget = buildGenomeCameraTargetForStage (stage);
                repaint();
                requestFrame();
            }
            return;
        }
        // A pressed rung or a running edit must not lose its view. The new stage is stored as the
        // one to return to, and the change waits as pending for finishSnipeReturn.
        if (rungPressed || semanticEditActive)
        {
            snipeReturnStage = stage;
            snipeReturnTarget = buildGenomeCameraTargetForStage (stage);
            cameraStage = stage;
            if (isGuided (stage))
                lastGuidedStage = stage;
            snipeReturnPending = true;
            repaint();
            return;
        }
        // With nothing pressed the snipe is dropped without its own return; the camera goes from
        // where it is straight to the new stage.
        snipeReturnPending = snipeActive = snipeHeldByKey = snipeReturning = snipeAnchorValid = false;
        snipeHandle = {};
        snipeIndex = -1;
    }
    if (stage == GenomeCameraStage::Free && cameraStage == GenomeCameraStage::Free && ! force)
        return;
    if (! force && stage == cameraStage)
    {
        guidedOrbitOffset = guidedPanOffset = {};
        // Forces a new transition in the controller even if the target is within the tolerance of
        // the old one.
        cameraToStale = true;
        updateGenomeCameraController();
        repaint();
        requestFrame();
        return;
    }
    // A forced request for the current stage keeps the user's offsets; only a real change of stage
    // clears them.
    if (stage != cameraStage)
        guidedOrbitOffset = guidedPanOffset = {};
    if (isGuided (stage))
        lastGuidedStage = stage;
    cameraStage = stage;
    // Has to be cleared before the controller runs, which would otherwise go on using the snipe's
    // return pose as its target.
    snipeReturning = false;
    cameraToStale = true;
    updateGenomeCameraController();
    if (stage == GenomeCameraStage::Detail || stage == GenomeCameraStage::Inspection)
        showFocusedSemanticReadout();
    repaint();
    requestFrame();
}

void PerformancePagePanel::enterDetailOnFocusedRung()
{
    if (! renderEngine.performanceModeActive.load())
        return;
    if (focus.index < 0)
        resolveGenomeFocus (GenomeFocusState::Cause::Refresh, false);
    if (focus.index < 0)
        return;
    // A copy, because the calls below replace `focus` while they still use the handle.
    const auto handle = focus.handle;
    setGenomeFocusFromHandle (handle, GenomeFocusMode::Picked, GenomeFocusState::Cause::Pick, true);
    setGenomeSelectionFromHandle (handle);
    if (genomeModel.enabled && genomeModel.ensureStaticSnapshot() && focus.index >= 0
        && genomeModel.centerWindowOnIndex (focus.index))
    {
        // The focus is set again after the window has moved, since its window slot is counted from
        // the window's start.
        setGenomeFocusFromHandle (handle, GenomeFocusMode::Picked, GenomeFocusState::Cause::Pick, true);
        handGenomeWindowToRenderer();
    }
    // The first call goes to the detail stage and a second one from there to the inspection, where
    // further calls stay.
    const bool closeIn = cameraStage == GenomeCameraStage::Detail || cameraStage == GenomeCameraStage::Inspection;
    requestGenomeCameraStage (closeIn ? GenomeCameraStage::Inspection : GenomeCameraStage::Detail, true);
    repaint();
    requestFrame();
}

bool PerformancePagePanel::resolveSnipeTargetAtStart()
{
    juce::Identifier candidate;
    // A rung whose readout is showing is preferred to the focus, provided it is still in the
    // strand.
    if (readoutShowing && readoutHandle.isValid() && genomeModel.strandIndexOf (readoutHandle) >= 0)
        candidate = readoutHandle;
    else
    {
        if (focus.index < 0)
            resolveGenomeFocus (GenomeFocusState::Cause::Refresh, false);
        candidate = focus.handle;
    }
    const int index = candidate.isValid() ? genomeModel.strandIndexOf (candidate) : -1;
    if (index < 0)
    {
        snipeHandle = {};
        snipeIndex = -1;
        snipeAnchorValid = false;
        return false;
    }
    snipeHandle = candidate;
    snipeIndex = index;
    snipeAnchorValid = pickFrameWorldPosition (candidate, snipeAnchor);
    // Clears readoutHandle, so it comes after the handle has been copied into snipeHandle.
    hideReadoutImmediately();
    return true;
}

void PerformancePagePanel::beginSnipeZoom()
{
    if (! renderEngine.performanceModeActive.load() || ! viewSettings.semanticSurfaceVisible)
        return;
    if (snipeActive)
    {
        snipeHeldByKey = true;
        return;
    }
    // The target is resolved last because doing so changes the snipe's state and hides the
    // readout.
    if (rungPressed || semanticEditActive || ! resolveSnipeTargetAtStart())
        return;
    if (! cameraControllerReady)
        updateGenomeCameraController();
    snipeHeldByKey = true;
    snipeReturnStage = cameraStage;
    // Takes the pose that is on screen, even halfway through a transition, so the snipe returns to
    // what the user saw.
    snipeReturnTarget = presentRendererPose();
    snipeReturnTarget.stage = cameraStage;
    snipeReturnTarget.guided = cameraStage != GenomeCameraStage::Free;
    snipeReturnTarget.freeCamera = cameraStage == GenomeCameraStage::Free;
    // Set before the flags and the controller are updated, as the controller chooses the snipe's
    // framing by it.
    snipeActive = true;
    snipeReturning = false;
    cameraToStale = true;
    updateInteractionFlags();
    updateGenomeCameraController();
    repaint();
    requestFrame();
}

void PerformancePagePanel::finishSnipeReturn()
{
    snipeReturnPending = false;
    if (! snipeActive)
        return;
    snipeActive = false;
    snipePanelCache.clear(); // the panel's pictures of this snipe
    snipeHandle = {};
    snipeIndex = -1;
    snipeAnchorValid = false;
    cameraStage = snipeReturnStage;
    if (isGuided (cameraStage))
        lastGuidedStage = cameraStage;
    cameraFrom = presentRendererPose();
    cameraFrom.stage = GenomeCameraStage::Snipe;
    cameraTo = snipeReturnTarget;
    transitionStartMs = cameraNowMs();
    transitionDurationMs = 150.0;
    // These two are set together: the end of the transition is where the controller clears
    // snipeReturning, so a return without an active transition would never end there.
    cameraTransitionActive = snipeReturning = true;
    repaint();
    requestFrame();
}

void PerformancePagePanel::applyGuidedCameraDrag (const juce::MouseEvent& event)
{
    const auto delta = event.position - guidedDragLastPosition;
    guidedDragLastPosition = event.position;
    const auto limits = framingOf (cameraStage);
    // With shift the drag pans, otherwise it orbits. Moving 10 px to the right turns the yaw
    // offset by -3 degrees, so the region's limit of 18 is reached after 60 px, or shifts the pan
    // by -0.016.
    if (event.mods.isShiftDown())
        guidedPanOffset = {juce::jlimit (-limits.panLimit, limits.panLimit, guidedPanOffset.x - delta.x * 0.0016f),
                           juce::jlimit (-limits.panLimit, limits.panLimit, guidedPanOffset.y + delta.y * 0.0016f)};
    else
        guidedOrbitOffset = {juce::jlimit (-limits.yawLimit, limits.yawLimit, guidedOrbitOffset.x + delta.x * -0.3f),
                             juce::jlimit (-limits.pitchLimit, limits.pitchLimit, guidedOrbitOffset.y + delta.y * -0.3f)};
    const auto target = buildGenomeCameraTargetForStage (cameraStage);
    // All three poses are set to the target, so the drag is followed without easing and the next
    // controller update finds nothing to start a transition for.
    cameraCurrent = cameraFrom = cameraTo = target;
    cameraTransitionActive = false;
    cameraControllerReady = true;
    publishCameraPose (target);
    renderEngine.camera.manual = true;
    repaint();
    requestFrame();
}
