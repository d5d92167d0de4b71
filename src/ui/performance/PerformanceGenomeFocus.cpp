// The performance page's genome steps: the per-tick capture, the focus and selection, hover
// and pick-frame hit tests, the rung readout and the region runs handed to the renderer.

#include "processor/PluginProcessor.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/foundation/readouts/OrluneParameterReadouts.h"
#include "ui/performance/PerformancePagePanel.h"

#include <cmath>
#include <cstdio>

using orlune::performance::GenomePickEntry;
using orlune::performance::GenomePickFrame;
using orlune::performance::GenomeSemanticModelBridge;

namespace
{
// id, trimmed and lower-cased, equals the name or ends with it (lower-cased).
bool parameterIdIsOrEndsWith (const juce::String& id, const char* name)
{
    // Both sides are lower-cased, so case does not matter. The temporary string lives until the
    // call returns, which keeps its raw pointer valid.
    return OrluneParameterReadouts::idIsOrEndsWith (id.trim().toLowerCase(), juce::String (name).toLowerCase().toRawUTF8());
}

int nearestInteger (float value)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return (int)std::nearbyint (value);
}

// At most six significant digits, no trailing zeros.
juce::String generalNumber (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", value);
    return text;
}

// The readout's value line for the few parameters whose own text says too little.
juce::String semanticSupplementalPrimaryText (const juce::String& id, float v)
{
    for (const auto* name : {"OSC1_WT_POSITION", "OSC2_WT_POSITION", "OSC1_UNISON_BLEND", "OSC2_UNISON_BLEND",
                             "OSC1_UNISON_PHASE_RAND", "OSC2_UNISON_PHASE_RAND", "OSC1_UNISON_DRIFT", "OSC2_UNISON_DRIFT"})
        if (parameterIdIsOrEndsWith (id, name))
        {
            // Limits the value to 0 to 1 and shows anything under 0.0005 as a plain 0: 0.333 reads
            // "33.3%" and 0.0004 reads "0%".
            const double percent = v < 0.0f || std::abs (v) < 0.0005f ? 0.0 : (v > 1.0f ? 100.0 : (double)v * 100.0);
            return generalNumber (percent) + "%";
        }
    if (parameterIdIsOrEndsWith (id, "DIST_BITDEPTH"))
        return juce::String (juce::jlimit (1, 32, nearestInteger (v))) + " bits";
    // An empty text tells semanticPrimaryText to go on to the general formatter.
    return {};
}

bool strandHolds (const GenomeSemanticModelBridge& model, const juce::Identifier& handle)
{
    return model.strandIndexOf (handle) >= 0;
}

juce::Identifier handleOf (const GenomePickEntry& entry)
{
    // JUCE does not allow an Identifier made from an empty string, so an entry without an id gets
    // the null one, which callers test with isValid.
    return entry.parameterId.isEmpty() ? juce::Identifier() : juce::Identifier (entry.parameterId);
}
} // namespace

//==============================================================================
void PerformancePagePanel::resetGenomeFocus()
{
    focus = GenomeFocusState{};
    focusAnchorValid = false;
    // -1 means none for these positions and slots. Only the renderer's selected marks are cleared
    // here; the page's own selection stays until setGenomeSelectionFromHandle changes it.
    renderEngine.focusS01 = -1.0f;
    renderEngine.selectedS01 = -1.0f;
    renderEngine.semanticFocusSlot = -1;
    renderEngine.semanticSelectedSlot = -1;
}

bool PerformancePagePanel::setGenomeFocusFromIndex (int index, GenomeFocusMode mode, GenomeFocusState::Cause cause,
                                                    bool locked)
{
    const auto& snapshot = genomeModel.snapshot;
    // On any failure here or at the descriptor below the old focus stays untouched. The result is
    // also false when the call succeeds but changes nothing.
    if (index < 0 || ! genomeModel.ready || index >= (int)snapshot.strandOrder.size())
        return false;
    const auto handle = snapshot.strandOrder[(size_t)index];
    const auto* descriptor = genomeModel.findDescriptor (handle);
    if (descriptor == nullptr)
        return false;

    // The new state is built beside the old one because the comparisons below need both.
    GenomeFocusState next;
    next.revision = snapshot.revision;
    next.topologyRevision = snapshot.topologyRevision;
    next.index = index;
    // With the window starting at 40, index 45 is in slot 5. The handle in that slot is compared
    // as well, so a visible list that does not match the strand order gives -1 and not a wrong
    // slot.
    const int offset = index - snapshot.windowStart;
    next.windowSlot = offset >= 0 && offset < (int)snapshot.visibleHandles.size()
                              && snapshot.visibleHandles[(size_t)offset] == handle
                          ? offset
                          : -1;
    next.handle = handle;
    next.parameterId = descriptor->id;
    next.displayName = descriptor->display;
    next.region = descriptor->region;
    const auto colour = GenomeSemanticModelBridge::regionColorFor (descriptor->region);
    next.regionColour = {colour.r, colour.g, colour.b};
    next.mode = mode;
    next.cause = cause;
    next.locked = locked;

    const bool topologyChanged = next.topologyRevision != focus.topologyRevision;
    // The cause is not compared, so a refresh that only brings another cause does not count as a
    // change.
    const bool same = next.index == focus.index && next.handle == focus.handle && next.mode == focus.mode
                      && next.locked == focus.locked && next.revision == focus.revision;
    const bool result = same ? topologyChanged : true;
    // An anchor belongs to one rung in one topology. This is decided before the move below, after
    // which `next` can no longer be read.
    if (topologyChanged || next.handle != focus.handle)
        focusAnchorValid = false;
    focus = std::move (next);
    // Comes after the assignment because it publishes the position of the new focus.
    publishGenomeRegionMassStateIfNeeded();
    return result;
}

void PerformancePagePanel::setGenomeFocusFromHandle (const juce::Identifier& handle, GenomeFocusMode mode,
                                                     GenomeFocusState::Cause cause, bool locked)
{
    // A handle that is not in the strand leaves the focus as it was.
    const int index = genomeModel.strandIndexOf (handle);
    if (index >= 0)
        setGenomeFocusFromIndex (index, mode, cause, locked);
}

bool PerformancePagePanel::centreGenomeWindowOn (int index)
{
    auto& snapshot = genomeModel.snapshot;
    const int n = (int)snapshot.strandOrder.size();
    // Centres the window and keeps it inside the strand. With 200 rungs and a window of 64, index
    // 100 gives a start of 68, index 10 a start of 0 and index 195 a start of 136. A strand
    // shorter than the window starts at 0.
    const int start = juce::jlimit (0, std::max (n - snapshot.windowSize, 0), index - snapshot.windowSize / 2);
    if (start == snapshot.windowStart)
        return false;
    // The visible handles are rebuilt from the new start before their values are published; the
    // other way round the values would be those of the old window.
    snapshot.windowStart = start;
    genomeModel.updateVisibleWindowSnapshot();
    genomeModel.publishVisibleValueSnapshot();
    return true;
}

bool PerformancePagePanel::copyCurrentPickFrame (GenomePickFrame& frame) const
{
    // A frame drawn from another snapshot revision is refused, since its entries may not match the
    // present strand. A false result does not mean that `frame` was left unchanged.
    return renderEngine.copySemanticPickFrame (frame) && frame.snapshotIdentity == genomeModel.snapshot.revision;
}

// Tries its choices in a fixed order: the parameter being edited, the old focus if the snapshot
// has changed, the rung nearest the screen's centre if that is wanted, the old rung, and last the
// middle of the window.
void PerformancePagePanel::resolveGenomeFocus (GenomeFocusState::Cause cause, bool preferScreenCentre)
{
    const auto& snapshot = genomeModel.snapshot;
    const int n = (int)snapshot.strandOrder.size();
    if (! renderEngine.performanceModeActive.load() || ! genomeModel.ready || n == 0)
        return;
    // A copy, as each setGenomeFocusFromIndex below replaces the focus. A revision of 0 in it
    // stands for no earlier focus and so counts neither as stale nor as another topology.
    const auto old = focus;
    const bool sameWindow = old.topologyRevision == 0 || old.topologyRevision == snapshot.topologyRevision;
    const bool staleRevision = old.revision != 0 && old.revision != snapshot.revision;

    if (semanticEditActive)
    {
        const auto editHandle = editCoordinator.activeEdit.has_value()
                                    ? juce::Identifier (editCoordinator.activeEdit->parameterId)
                                    : juce::Identifier();
        const int i = editHandle.isValid() ? genomeModel.strandIndexOf (editHandle) : -1;
        if (i >= 0)
        {
            // During an edit the window moves only when the snapshot has changed, so the rung
            // being edited does not slide away under the pointer on an ordinary refresh.
            if (! sameWindow || staleRevision)
                centreGenomeWindowOn (i);
            setGenomeFocusFromIndex (i, GenomeFocusMode::Editing, cause, old.locked || editHandle == old.handle);
            return;
        }
    }

    // True when the focus was made from an earlier snapshot: with the same topology the revision
    // must differ, and with another topology it is enough that there was a focus.
    if (sameWindow ? (staleRevision && old.index >= 0) : old.index >= 0)
    {
        int i = genomeModel.strandIndexOf (old.handle);
        if (i < 0)
        {
            // The rung is gone, so the nearest place is taken: first the old index within the
            // strand, then within the region of the same name if it still exists. An old index of
            // 50 and a region of 10 rungs from 20 give 29.
            i = juce::jlimit (0, n - 1, old.index);
            if (old.region.isNotEmpty())
                for (const auto& run : snapshot.regionRuns)
                    if (run.region == old.region || run.region.equalsIgnoreCase (old.region))
                    {
                        i = juce::jlimit (run.start, run.start + run.count - 1, old.index);
                        break;
                    }
        }
        // The window is moved first so that the focus gets its slot in the new window.
        centreGenomeWindowOn (i);
        setGenomeFocusFromIndex (i, GenomeFocusMode::Tracked, cause, false);
        return;
    }

    if (preferScreenCentre && copyCurrentPickFrame (pickFrameScratch) && ! pickFrameScratch.entries.empty())
    {
        const auto& frame = pickFrameScratch;
        const float vw = (float)frame.viewportWidth, vh = (float)frame.viewportHeight;
        const GenomePickEntry* best = nullptr;
        juce::Identifier bestHandle;
        float bestScore = 0.0f;
        for (const auto& entry : frame.entries)
        {
            const auto handle = handleOf (entry);
            if (! handle.isValid() || ! strandHolds (genomeModel, handle))
                continue;
            // The score is a sum of penalties on the scale of pixels, starting with the distance
            // from the viewport's centre, and the lowest one wins.
            const float centre = std::hypot (entry.screenX - vw * 0.5f, entry.screenY - vh * 0.5f);
            const float d = entry.depth;
            // Depth costs nothing up to 2.25, then 34 for each unit up to 260. A rung at or behind
            // the camera costs at least 5000, so it wins only when there is hardly anything else.
            const float depth = d > 0.0f ? juce::jlimit (0.0f, 260.0f, (d - 2.25f) * 34.0f) : std::abs (d) * 120.0f + 5000.0f;
            const float dx = entry.screenX < 0.0f ? -entry.screenX : std::max (0.0f, entry.screenX - vw);
            const float dy = entry.screenY < 0.0f ? -entry.screenY : std::max (0.0f, entry.screenY - vh);
            const float k = std::hypot (dx, dy);
            // Leaving the viewport costs 640 at once and 2.5 for each pixel beyond: 10 px outside
            // adds 665.
            const float offScreen = k > 0.0f ? 640.0f + 2.5f * k : 0.0f;
            // A rung with a radius under 18 px is made less attractive, by 9 for each missing
            // pixel: a radius of 8 adds 90.
            const float size = std::max (18.0f - entry.screenRadius, 0.0f) * 9.0f;
            const float score = centre + depth + offScreen + size;
            // The comparison is strict, so of equal scores the first entry is kept.
            if (best == nullptr || score < bestScore)
            {
                best = &entry;
                bestHandle = handle;
                bestScore = score;
            }
        }
        if (best != nullptr)
        {
            setGenomeFocusFromHandle (bestHandle, GenomeFocusMode::Tracked, GenomeFocusState::Cause::Refresh, false);
            return;
        }
    }

    // Reached when no screen choice was wanted or possible; the old rung is set again, which
    // refreshes its slot and revisions.
    if (old.index >= 0)
        if (const int i = genomeModel.strandIndexOf (old.handle); i >= 0)
        {
            setGenomeFocusFromIndex (i, GenomeFocusMode::Tracked, cause, false);
            return;
        }

    // With no earlier focus to follow, the middle of the window is taken, or its first rung if the
    // middle one cannot be set.
    const int middle = juce::jlimit (0, n - 1, snapshot.windowStart + snapshot.windowSize / 2);
    if (! setGenomeFocusFromIndex (middle, GenomeFocusMode::Tracked, cause, false))
        setGenomeFocusFromIndex (snapshot.windowStart, GenomeFocusMode::Tracked, cause, false);
}

juce::Point<float> PerformancePagePanel::pageFromViewport (const GenomePickFrame& frame, const GenomePickEntry& entry) const
{
    // Pick frames are measured in viewport pixels and the page in its own units: on a page 800
    // wide with a viewport of 1600, a screenX of 400 becomes 200. The lower limits of 1 avoid a
    // division by zero.
    const float sx = (float)std::max (1, getWidth()) / (float)std::max (1, frame.viewportWidth);
    const float sy = (float)std::max (1, getHeight()) / (float)std::max (1, frame.viewportHeight);
    return {entry.screenX * sx, entry.screenY * sy};
}

void PerformancePagePanel::jumpFocusToStrandIndex (int index, GenomeFocusState::Cause cause)
{
    const int n = (int)genomeModel.snapshot.strandOrder.size();
    if (! renderEngine.performanceModeActive.load() || ! viewSettings.semanticSurfaceVisible || ! genomeModel.ready || n == 0
        || editCoordinator.hasActiveEdit())
        return;
    const int i = juce::jlimit (0, n - 1, index);
    clearSemanticHover();
    setGenomeFocusFromIndex (i, GenomeFocusMode::Tracked, cause, false);
    // The focus is set once before this and once after a move of the window, because its slot
    // depends on the window's start.
    if (genomeModel.centerWindowOnIndex (i))
    {
        setGenomeFocusFromIndex (i, GenomeFocusMode::Tracked, cause, false);
        handGenomeWindowToRenderer();
    }
    showFocusedSemanticReadout();
    updateGenomeCameraController();
    repaint();
    requestFrame();
}

void PerformancePagePanel::showFocusedSemanticReadout()
{
    // Shows something only when the focused rung is in the current pick frame; otherwise a readout
    // that is already up is left alone.
    if (focus.index < 0 || ! copyCurrentPickFrame (pickFrameScratch))
        return;
    for (const auto& entry : pickFrameScratch.entries)
        if (handleOf (entry) == focus.handle)
        {
            readoutPosition = pageFromViewport (pickFrameScratch, entry);
            showSemanticReadout (entry, readoutPosition, SemanticReadoutMode::Inspect, true);
            return;
        }
}

void PerformancePagePanel::setGenomeSelectionFromHandle (const juce::Identifier& handle)
{
    const int i = handle.isValid() ? genomeModel.strandIndexOf (handle) : -1;
    if (i >= 0)
    {
        // The slot is not set here. The publishing call at the end finds it from the handle and
        // the window.
        selectionValid = true;
        selectionHandle = handle;
        selectionIndex = i;
        selectionRevision = genomeModel.snapshot.revision;
        if (const auto* descriptor = genomeModel.findDescriptor (handle))
            selectionParameterId = descriptor->id;
    }
    else
    {
        selectionValid = false;
        selectionHandle = {};
        selectionIndex = selectionSlot = -1;
        selectionRevision = 0;
        selectionParameterId.clear();
    }
    // Runs for a cleared selection too, so that the renderer's mark goes away with it.
    publishGenomeRegionMassStateIfNeeded();
}

//==============================================================================
void PerformancePagePanel::endActiveSemanticEdit (bool cancel)
{
    // The coordinator closes its gesture before the page forgets the press and the edit.
    editCoordinator.endActiveGesture (cancel);
    rungPressed = false;
    semanticEditActive = false;
    pressedPickEntry = {};
    pressedPickRevision = 0;
    pressedViewportWidth = pressedViewportHeight = 0;
}

void PerformancePagePanel::hideReadoutImmediately()
{
    if (readoutOverlay != nullptr)
        readoutOverlay->hideImmediately();
    readoutShowing = false;
    readoutHandle = {};
}

void PerformancePagePanel::clearSemanticHover()
{
    // Unlike hideReadoutImmediately this leaves the overlay alone when no readout is marked as
    // showing.
    if (readoutShowing && readoutOverlay != nullptr)
        readoutOverlay->hideImmediately();
    readoutShowing = false;
    readoutHandle = {};
}

void PerformancePagePanel::clearRendererGenomeSnapshot()
{
    renderEngine.clearSemanticGenomeSnapshot();
    genomeSnapshotPushed = false;
}

void PerformancePagePanel::handGenomeWindowToRenderer()
{
    renderEngine.setSemanticGenomeSnapshot (genomeModel.snapshot, viewSettings.semanticSurfaceVisible);
    genomeSnapshotPushed = true;
}

void PerformancePagePanel::clearGenomeInteractionState()
{
    endActiveSemanticEdit (true);
    clearRendererGenomeSnapshot();
    hideReadoutImmediately();
    resetGenomeFocus();
    // A null handle clears the selection, and the publishing call inside it takes the region runs
    // back from the renderer when the page is inactive. It tells from the cache fields that there
    // is something to take back, so it must run before they are reset below.
    setGenomeSelectionFromHandle ({});
    guidedOrbitOffset = guidedPanOffset = {};
    guidedDragActive = snipeActive = snipeHeldByKey = snipeReturnPending = false;
    snipeHandle = {};
    snipeIndex = -1;
    snipeAnchorValid = cameraTransitionActive = snipeReturning = focusAnchorValid = false;
    genomeMapScrubActive = genomeMapCollapsed = genomePickerOpen = false;
    // No real window has these values, so the next active publish rebuilds and sends the runs.
    regionRunCacheTopologyRevision = -1;
    regionRunCacheStrandCount = 0;
    regionRunCacheWindowStart = -1;
    regionRunCacheWindowLength = 0;
}

void PerformancePagePanel::relocateSnipeTarget()
{
    if (! snipeActive)
        return;
    // The strand may have changed order; the handle stays and the index is looked up anew.
    if (const int i = snipeHandle.isValid() ? genomeModel.strandIndexOf (snipeHandle) : -1; i >= 0)
    {
        snipeIndex = i;
        return;
    }
    // The sniped rung is gone. A press on it is forgotten, but a running edit is left to its own
    // ending while the snipe returns.
    if (! semanticEditActive)
    {
        rungPressed = false;
        pressedPickEntry = {};
        pressedPickRevision = 0;
        pressedViewportWidth = pressedViewportHeight = 0;
    }
    snipeAnchorValid = false;
    finishSnipeReturn();
}

// Decides whether a refresh may move the focus to the rung nearest the screen's centre. It may
// when there is no focus or the user steers the camera, but not while a snipe or a transition is
// moving the view, when the centre rung changes from frame to frame.
bool PerformancePagePanel::prefersScreenCentreOnRefresh() const
{
    if (focus.index < 0)
        return true;
    if (snipeActive || cameraTransitionActive || snipeReturning)
        return false;
    if (cameraStage == orlune::performance::GenomeCameraStage::Free)
        return true;
    return ! cameraCurrent.guided;
}

void PerformancePagePanel::captureSemanticSpikeIfEnabled()
{
    const bool active = renderEngine.performanceModeActive.load();
    // The model is switched together with the performance mode, before anything below asks whether
    // it is ready.
    if (genomeModel.enabled != active)
    {
        if (active)
            genomeModel.enabled = true;
        else
            genomeModel.disable();
    }
    if (! active)
    {
        clearGenomeInteractionState();
        return;
    }

    if (genomeModel.ready)
    {
        // The order counts: the topology is refreshed first, then values, edit, snipe and focus
        // are checked against it, and only then does the renderer get the window that the focus
        // may have moved.
        genomeModel.refreshEngagedTopologyIfNeeded();
        genomeModel.publishVisibleValueSnapshot();
        cancelSemanticEditIfFocusHandleDisappeared();
        relocateSnipeTarget();
        resolveGenomeFocus (GenomeFocusState::Cause::Refresh, prefersScreenCentreOnRefresh());
        handGenomeWindowToRenderer();
    }
    else if (! genomeModel.failed && genomeModel.capture())
    {
        // After a first capture there is no pick frame to choose from yet, so the screen's centre
        // is not asked for.
        resolveGenomeFocus (GenomeFocusState::Cause::Capture, false);
        handGenomeWindowToRenderer();
    }
    else
    {
        // The capture has failed, now or earlier; a failed model is not captured again here, and
        // the renderer and the page are left without a genome.
        clearRendererGenomeSnapshot();
        hideReadoutImmediately();
        resetGenomeFocus();
    }
}

bool PerformancePagePanel::updateSemanticHover (juce::Point<float> point)
{
    if (! renderEngine.performanceModeActive.load() || ! viewSettings.semanticSurfaceVisible || getWidth() <= 0
        || getHeight() <= 0)
    {
        hideReadoutImmediately();
        return false;
    }
    if (genomeModel.ready && genomeModel.enabled)
    {
        // Repeats the steps of the regular capture so that the hit test below works with the
        // strand as it is now and not as it was at the last tick.
        genomeModel.refreshEngagedTopologyIfNeeded();
        genomeModel.publishVisibleValueSnapshot();
    }
    else if (genomeModel.ready || genomeModel.failed || ! genomeModel.capture())
    {
        clearRendererGenomeSnapshot();
        hideReadoutImmediately();
        resetGenomeFocus();
        return false;
    }

    cancelSemanticEditIfFocusHandleDisappeared();
    relocateSnipeTarget();
    resolveGenomeFocus (GenomeFocusState::Cause::Refresh, prefersScreenCentreOnRefresh());
    handGenomeWindowToRenderer();

    GenomePickEntry entry;
    if (hitTestSemanticPickFrame (point, pickFrameScratch, entry))
    {
        readoutPosition = point;
        // Not pinned: while the pointer stays on the same rung the readout is updated without
        // being forced.
        showSemanticReadout (entry, point, SemanticReadoutMode::Inspect, false);
        return true;
    }
    hideReadoutImmediately();
    return false;
}

bool PerformancePagePanel::cancelSemanticEditIfFocusHandleDisappeared()
{
    if (! rungPressed && ! semanticEditActive)
        return false;
    juce::Identifier rung;
    if (semanticEditActive)
    {
        // A running edit is known by the coordinator's parameter, a mere press by the pick entry
        // it began on. If neither gives a valid handle, the rung counts as gone.
        if (editCoordinator.activeEdit.has_value() && editCoordinator.activeEdit->parameterId.isNotEmpty())
            rung = juce::Identifier (editCoordinator.activeEdit->parameterId);
    }
    else
    {
        rung = handleOf (pressedPickEntry);
    }
    if (rung.isValid() && strandHolds (genomeModel, rung))
        return false;
    // Ends the edit before the focus is resolved, because resolveGenomeFocus would otherwise try
    // to follow the edited parameter.
    endActiveSemanticEdit (true);
    hideReadoutImmediately();
    resolveGenomeFocus (GenomeFocusState::Cause::EditLost, false);
    repaint();
    requestFrame();
    return true;
}

bool PerformancePagePanel::hitTestSemanticPickFrame (juce::Point<float> point, GenomePickFrame& frame,
                                                     GenomePickEntry& entry) const
{
    // Casts a ray from the pointer through the frame's spheres. `entry` is written only on a hit,
    // while `frame` is refilled in any case where one can be copied.
    if (! copyCurrentPickFrame (frame))
        return false;
    const float w = (float)std::max (1, getWidth()), h = (float)std::max (1, getHeight());
    const float vw = (float)frame.viewportWidth, vh = (float)frame.viewportHeight;
    const auto& p = frame.projection;
    const auto& v = frame.modelView;
    // Both are divided by below, so a projection with nearly zero scales cannot be used.
    if (std::abs (p[0]) <= 1.0e-6f || std::abs (p[5]) <= 1.0e-6f)
        return false;

    const float px = point.x * vw / w, py = point.y * vh / h;
    // To the range from -1 to 1, with y turned over because the page counts downwards. In a
    // viewport 800 wide, px = 400 gives nx = 0.
    const float nx = 2.0f * px / vw - 1.0f, ny = 1.0f - 2.0f * py / vh;
    // The ray starts at the camera and looks along -z in view space. It is given a length of 1 so
    // that the distances t below are real view-space distances.
    float dir[3] = {nx / p[0], ny / p[5], -1.0f};
    const float length = std::sqrt (dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    for (auto& c : dir)
        c /= length;
    // The length of the matrix's first column, used as the scale for the radii; this fits a model
    // view that scales evenly in all directions.
    const float viewScale = std::max (std::sqrt (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 1.0e-4f);

    const GenomePickEntry* kept = nullptr;
    float keptT = 0.0f;
    for (const auto& candidate : frame.entries)
    {
        const auto& w3 = candidate.centre;
        // The sphere's centre in view space; the matrix is stored column by column, with the
        // translation in 12 to 14.
        const float c[3] = {v[0] * w3[0] + v[4] * w3[1] + v[8] * w3[2] + v[12],
                            v[1] * w3[0] + v[5] * w3[1] + v[9] * w3[2] + v[13],
                            v[2] * w3[0] + v[6] * w3[1] + v[10] * w3[2] + v[14]};
        const float r = std::max (candidate.pickRadius, 0.01f) * viewScale;
        const float b = dir[0] * c[0] + dir[1] * c[1] + dir[2] * c[2];
        // Ray against sphere: for a centre 5 straight ahead and a radius of 1, b is 5, disc is 25
        // - 24 = 1 and the near hit is at t = 4. A negative disc means that the ray passes by.
        const float disc = b * b - (c[0] * c[0] + c[1] * c[1] + c[2] * c[2] - r * r);
        if (disc < 0.0f)
            continue;
        float t = b - std::sqrt (disc);
        // A negative near hit means the camera is inside the sphere or past it; the far hit tells
        // the two apart, and one behind the camera is dropped.
        if (t < 0.0f)
            t = b + std::sqrt (disc);
        if (t < 0.0f)
            continue;
        // The pointer must also be near the rung on screen: within 1.45 times its radius, but at
        // least 10 px. A radius of 4 allows 10 px and a radius of 20 allows 29.
        if (std::hypot (px - candidate.screenX, py - candidate.screenY) > std::max (1.45f * candidate.screenRadius, 10.0f))
            continue;
        if (kept == nullptr || t < keptT)
        {
            kept = &candidate;
            keptT = t;
        }
    }
    if (kept == nullptr)
        return false;
    // Copied because `kept` points into the frame, which the next pick-frame copy overwrites.
    entry = *kept;
    return true;
}

void PerformancePagePanel::showSemanticReadout (const GenomePickEntry& entry, juce::Point<float> point,
                                                SemanticReadoutMode mode, bool pinned)
{
    // No readout is shown during a snipe, and one that is still up is taken down.
    if (snipeActive)
    {
        hideReadoutImmediately();
        return;
    }
    const auto handle = handleOf (entry);
    const auto* descriptor = handle.isValid() ? genomeModel.findDescriptor (handle) : nullptr;
    const auto* cell = handle.isValid() ? genomeModel.findValueCell (handle) : nullptr;
    // Name and region come from the descriptor and the value from the cell, so without both there
    // is nothing to show. The parameter itself may be null; the code below allows for that.
    if (descriptor == nullptr || cell == nullptr)
    {
        hideReadoutImmediately();
        return;
    }

    const float v = cell->value;
    const int r = nearestInteger (v);
    const auto& id = descriptor->id;
    auto* parameter = processor.getValueTreeState().getParameter (id);
    const auto primary = semanticPrimaryText (*descriptor, *cell);
    juce::String secondary;
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);
    if (choice != nullptr && choice->choices.size() > 0)
    {
        const int count = choice->choices.size();
        // The value is an index from 0 and the text counts from 1: a value of 2 among five choices
        // reads "Choice 3 / 5".
        secondary = "Choice " + juce::String (juce::jlimit (0, count - 1, r) + 1) + " / " + juce::String (count);
    }
    else if (id == "FILTER1_CUTOFF")
    {
        secondary = "20 Hz - 20 kHz";
    }
    else
    {
        // The first match wins, and the general range texts come last. In the delay rhythm the
        // factor 4.999 keeps a value of 1 in the fifth pattern: 0.5 gives "Pattern 3 / 5" and 1
        // gives "Pattern 5 / 5".
        if (id.equalsIgnoreCase ("OSC1_UNISON_MODE") || id.equalsIgnoreCase ("OSC2_UNISON_MODE"))
            secondary = "Mode " + juce::String (r < 0 ? 1 : (r >= 6 ? 7 : r + 1)) + " / 7";
        else if (id.equalsIgnoreCase ("OSC1_WT_TABLE") || id.equalsIgnoreCase ("OSC2_WT_TABLE"))
        {
            // Slots are shown from 1 upwards, and the total is never less than the slot shown. The
            // parameter's range end gives the total; without a parameter it is 4096 or the slot,
            // whichever is larger.
            const int a = std::max (r, 1);
            const int b = parameter == nullptr ? std::max (r, 4096)
                                               : std::max (a, juce::roundToInt (parameter->getNormalisableRange().end));
            secondary = "Slot " + juce::String (a) + " / " + juce::String (b);
        }
        else if (id.equalsIgnoreCase ("DELAY_RHYTHM") || id.endsWithIgnoreCase ("_delay_rhythm"))
            secondary = "Pattern " + juce::String ((int)std::floor (juce::jlimit (0.0f, 1.0f, v) * 4.999f) + 1) + " / 5";
        else if (id == "FILTER1_ENV_AMOUNT")
            secondary = "-10 kHz - +10 kHz";
        else if (descriptor->rangeOrChoices.isNotEmpty())
            secondary = descriptor->rangeOrChoices;
        else if (descriptor->rangeStart == 0.0f && descriptor->rangeEnd == 1.0f)
            secondary = "0% - 100%";
    }
    if (secondary.isEmpty())
        secondary = descriptor->controlType;

    const auto chip = descriptor->region.isNotEmpty() ? descriptor->region : descriptor->controlType;
    const auto c = GenomeSemanticModelBridge::regionColorFor (descriptor->region);
    const auto accent = juce::Colour::fromFloatRGBA (c.r, c.g, c.b, 1.0f);

    if (readoutOverlay == nullptr)
        readoutOverlay = std::make_unique<OrluneNativeReadoutOverlay>();
    // Worked out before the fields below are overwritten, since it compares the new rung with the
    // one that was showing. A pinned readout is forced even for the same rung.
    const bool force = pinned || ! (readoutShowing && readoutHandle == handle);
    readoutForced = force;
    readoutShowing = true;
    readoutHandle = handle;
    const auto trigger = mode == SemanticReadoutMode::Editing    ? OrluneNativeReadoutOverlay::Trigger::drag
                         : mode == SemanticReadoutMode::Released ? OrluneNativeReadoutOverlay::Trigger::release
                                                                 : OrluneNativeReadoutOverlay::Trigger::hover;
    // The 44 px square around the point serves as the readout's target area.
    readoutOverlay->showFor (*this, *this, point, juce::Rectangle<float> (point.x - 22.0f, point.y - 22.0f, 44.0f, 44.0f),
                             descriptor->display, primary, secondary, chip, accent, false, trigger, force);
}

juce::String PerformancePagePanel::semanticPrimaryText (const orlune::performance::GenomeParameterDescriptor& descriptor,
                                                       const orlune::performance::ParameterValueCell& cell) const
{
    const float v = cell.value;
    const auto& id = descriptor.id;
    auto* parameter = processor.getValueTreeState().getParameter (id);
    juce::String text;
    // A choice parameter shows its choice's name, with the index limited to the list so that an
    // outlying value still gives a name.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter); choice != nullptr && choice->choices.size() > 0)
        text = choice->choices[juce::jlimit (0, choice->choices.size() - 1, nearestInteger (v))];
    else if (id == "FILTER1_CUTOFF")
        text = OrluneParameterReadouts::formatHz (v, false);
    else
    {
        text = semanticSupplementalPrimaryText (id, v);
        if (text.isEmpty())
        {
            // The pair's first part says whether the formatter had an answer; if not, or if its
            // text is empty, the cell's own text is taken.
            const auto formatted = OrluneParameterReadouts::formatParameterValue (id, v, parameter, nullptr);
            text = formatted.first && formatted.second.isNotEmpty() ? formatted.second : cell.text;
        }
    }
    // The last resort is the number itself with three decimals, so 0.25 reads "0.250" and the line
    // is not left empty.
    if (text.isEmpty())
        text = cell.text.isNotEmpty() ? cell.text : juce::String (v, 3);
    return text;
}

//==============================================================================
const PerformancePagePanel::GenomeDisplayGroup& PerformancePagePanel::displayGroupFor (const juce::String& region)
{
    const auto make = [] (const char* label, const char* colourOf)
    {
        const auto c = GenomeSemanticModelBridge::regionColorFor (colourOf);
        return GenomeDisplayGroup{label, {}, {c.r, c.g, c.b}};
    };
    static const GenomeDisplayGroup oscillator = make ("OSCILLATOR", "OSC"), filter = make ("FILTER", "FILTER"),
                                    envelope = make ("ENVELOPE", "ENV_MSEG"), modulation = make ("MODULATION", "LFO"),
                                    fx = make ("FX", "FX"), global = make ("GLOBAL", "GLOBAL"),
                                    tail = make ("TAIL", "ZUZORUDIV");
    // One shared object for every region without a group. The reference returned for such a region
    // changes with the next unknown region, so callers copy what they need at once, as
    // publishGenomeRegionMassStateIfNeeded does with the colour.
    static GenomeDisplayGroup other{{}, {}, {0.08f, 0.78f, 0.9f}};
    const auto is = [&region] (std::initializer_list<const char*> names)
    {
        for (const auto* name : names)
            if (region.equalsIgnoreCase (name))
                return true;
        return false;
    };
    if (is ({"OSC", "DELTA_FM", "MIXER"}))
    {
        // A copy of the oscillator group that differs in its short label, made once.
        static const auto shortened = [] { auto g = oscillator; g.shortLabel = "OSC"; return g; }();
        return shortened;
    }
    if (is ({"FILTER"}))
        return filter;
    if (is ({"ENV_MSEG"}))
        return envelope;
    if (is ({"LFO", "MOD_MATRIX", "MACRO"}))
        return modulation;
    if (is ({"FX", "DELAY"}))
        return fx;
    if (is ({"GLOBAL"}))
        return global;
    if (is ({"ZUZORUDIV", "ARP"}))
        return tail;
    const auto c = GenomeSemanticModelBridge::regionColorFor (region);
    other.label = region.toUpperCase();
    other.colour = {c.r, c.g, c.b};
    return other;
}

void PerformancePagePanel::publishGenomeRegionMassStateIfNeeded()
{
    const auto& snapshot = genomeModel.snapshot;
    const int n = (int)snapshot.strandOrder.size();
    if (! renderEngine.performanceModeActive.load() || ! viewSettings.semanticSurfaceVisible || ! genomeModel.ready || n == 0)
    {
        // Clears the renderer only if runs were published since the last reset, so an inactive
        // page does not send the same empty state on every call.
        if (regionRunCacheStrandCount != 0 || regionRunCacheWindowStart != -1)
        {
            renderEngine.publishRegionRuns (nullptr, 0);
            regionRunRecords.fill ({});
            regionRunRecordCount = 0;
            regionRunCacheTopologyRevision = -1;
            regionRunCacheStrandCount = 0;
            regionRunCacheWindowStart = -1;
            regionRunCacheWindowLength = 0;
            renderEngine.focusS01 = -1.0f;
            renderEngine.selectedS01 = -1.0f;
            renderEngine.semanticFocusSlot = -1;
            renderEngine.semanticSelectedSlot = -1;
        }
        return;
    }

    const int visible = (int)snapshot.visibleHandles.size();
    // At least 1, so that an empty visible list still gives a valid range for the limits below.
    const int length = visible > 0 ? std::min (n, visible) : 1;
    const int start = juce::jlimit (0, std::max (n - length, 0), snapshot.windowStart);
    constexpr int slots = rendererWindowSlots;
    const int shown = std::min (length, slots);
    // Centres a window that has fewer rungs than the renderer has slots: with 64 slots and 54
    // rungs the first rung would sit in slot 5. A full window starts at 0.
    const int offset = juce::jlimit (0, slots - shown, slots / 2 - shown / 2);
    // The first slot lies at 0 and the last at 1, so there is one step fewer than there are slots.
    const float step = 1.0f / (float)(slots - 1);

    // The runs depend on these four values only and are rebuilt when one of them changes. The
    // focus and the selection further down are published on each call.
    if ((std::int64_t)snapshot.topologyRevision != regionRunCacheTopologyRevision || n != regionRunCacheStrandCount
        || start != regionRunCacheWindowStart || length != regionRunCacheWindowLength)
    {
        int count = 0;
        regionRunRecords.fill ({});
        for (const auto& run : snapshot.regionRuns)
        {
            if (count >= maxPublishedRegionRuns)
                break;
            // Cuts the run to the window: with a start of 40 and 20 rungs shown, a run from 30 to
            // 49 becomes 40 to 49. A run wholly outside ends up with last before first and is
            // skipped.
            const int first = std::max (juce::jlimit (0, n - 1, run.start), start);
            const int last = std::min (juce::jlimit (0, n - 1, run.start + std::max (run.count, 1) - 1), start + shown - 1);
            if (last < first || first < start || last > start + shown - 1)
                continue;
            const float s0 = std::min ((float)(first - start + offset) * step, 1.0f);
            const float s1 = std::min ((float)(last - start + offset) * step, 1.0f);
            // Each run reaches half a step past its first and last rung, so neighbouring runs meet
            // without a gap and a run of one rung still has a width.
            const float half = 0.5f * step;
            const auto& group = displayGroupFor (run.region);
            regionRunRecords[(size_t)count++] = {juce::jlimit (0.0f, 1.0f, s0 - half), std::min (s1 + half, 1.0f), 1.0f, 0.0f,
                                                 group.colour[0], group.colour[1], group.colour[2], 1.1f};
        }
        regionRunRecordCount = count;
        renderEngine.publishRegionRuns (regionRunRecords.data(), count);
        regionRunCacheTopologyRevision = (std::int64_t)snapshot.topologyRevision;
        regionRunCacheStrandCount = n;
        regionRunCacheWindowStart = start;
        regionRunCacheWindowLength = length;
    }

    // Positions exist only for rungs that are both in the window and within the renderer's slots;
    // for the others positionOf gives -1, which also covers a focus index of -1.
    const int reach = std::min (slots, length);
    const auto positionOf = [&] (int index)
    { return index >= start && length >= 1 && index - start < reach ? std::min ((float)(index - start + offset) * step, 1.0f) : -1.0f; };

    const float focusPosition = positionOf (focus.index);
    const int focusSlot = focusPosition >= 0.0f && focus.windowSlot < reach ? focus.windowSlot : -1;

    float selectionPosition = -1.0f;
    if (selectionValid)
    {
        // Looked up by handle on each call, since a change of the strand can move the rung. If it
        // is gone the selection ends here.
        const int i = genomeModel.strandIndexOf (selectionHandle);
        if (i < 0)
        {
            selectionValid = false;
            selectionIndex = -1;
            selectionSlot = -1;
        }
        else
        {
            selectionIndex = i;
            selectionPosition = positionOf (i);
            const int slot = i - start;
            selectionSlot = selectionPosition >= 0.0f && slot >= 0 && slot < reach ? slot : -1;
        }
    }
    renderEngine.focusS01 = focusPosition;
    renderEngine.selectedS01 = selectionPosition;
    // The renderer gets slots from 0 to 63, or -1 for none.
    renderEngine.semanticFocusSlot = juce::jlimit (-1, 63, focusSlot);
    renderEngine.semanticSelectedSlot = juce::jlimit (-1, 63, selectionValid ? selectionSlot : -1);
}

juce::Rectangle<float> PerformancePagePanel::getSemanticRegionLabelBounds() const
{
    const int width = getWidth(), height = getHeight();
    // An empty rectangle means that the page is too small for the label.
    if (width < 220 || height < 180)
        return {};
    // The label moves up on low pages: a height of 180 gives y = 106, and from 192 on it stays at
    // 118. The width is the page's less 88, held from 180 to 286, so a page of 300 gives 212.
    return {44.0f, (float)std::min (height - 74, 118), (float)juce::jlimit (180, 286, width - 88), 38.0f};
}
