// The performance page's rung edit: a press on a rung of the helix and a drag that moves its
// parameter, through the host's automatable path or, while Key Seal WRITE is on, as a lock of
// the selected note.

#include "processor/PluginProcessor.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/keyseal/KeysealGestureAdapter.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/performance/PerformancePagePanel.h"

#include <algorithm>
#include <cmath>

using orlune::performance::GenomeParameterEditCoordinator;
using orlune::performance::GenomePickEntry;

namespace
{
constexpr const char* keySealGestureName = "Key Seal Living Genome Gesture";
// How far the pointer travels before a press becomes an edit.
constexpr float editStartDistance = 4.0f;

float unitClamped (float value) noexcept
{
    // The finite check comes first because jlimit would let a NaN through to the parameter.
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

// Halves go to the even neighbour.
float nearestWhole (float value) noexcept
{
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint (value);
}

// Pixels of drag for the whole range: Shift or Alt fine, Ctrl or Command coarse.
float semanticDragScale (const juce::ModifierKeys& mods) noexcept
{
    // Checked first, so fine wins when both kinds of key are held. A tenth of the range takes 92
    // pixels fine, 32 plain and 18 coarse.
    if (mods.isShiftDown() || mods.isAltDown())
        return 920.0f;
    if (mods.isCtrlDown() || mods.isCommandDown())
        return 180.0f;
    return 320.0f;
}

// The normalised value a rung's edit writes for the dragged value v (0..1).
float semanticEditTarget (const GenomeParameterEditCoordinator::ActiveEdit& edit, juce::RangedAudioParameter& parameter,
                          float v)
{
    // Each branch goes through the parameter's own native range, so the result is a value the
    // parameter can hold, not the raw drag position.
    const auto& type = edit.controlType;
    float w = 0.0f;
    if (type == "stepped_enum")
    {
        // A discrete parameter has one value string per step (counted without building them).
        const int valueStrings = parameter.isDiscrete() ? parameter.getNumSteps() : 0;
        // The larger of the parameter's and the descriptor's step counts is used, so one that
        // reports no steps doesn't block the edit. Below two steps there is nothing to choose and
        // w stays 0.
        const int n = std::max (valueStrings, edit.stepCount);
        if (n >= 2)
        {
            // The native value is taken as a step index. With a range of 0..4 and five steps, v =
            // 0.6 gives 2.4, step 2 and a written value of 0.5.
            const float k = juce::jlimit (0.0f, (float)(n - 1), nearestWhole (parameter.convertFrom0to1 (v)));
            w = parameter.convertTo0to1 (k);
        }
    }
    else if (type == "toggle")
    {
        // The toggle flips once and stays flipped for the rest of the drag.
        w = edit.startNormalised >= 0.5f ? 0.0f : 1.0f;
    }
    else if (type == "bipolar")
    {
        // Makes zero easy to hit. On a linear -24..24 range zero lies at 0.5 and the native dead
        // zone is 0.48: v = 0.52 is within 0.025 and snaps to 0, while v = 0.53 gives 1.44 and
        // stays.
        const auto& range = parameter.getNormalisableRange();
        float u = parameter.convertFrom0to1 (v);
        const float zero = unitClamped (parameter.convertTo0to1 (0.0f));
        const float deadZone = std::max (0.01f * std::abs (range.end - range.start), 0.0005f);
        // Both distances must be exceeded, since on a skewed range a small step in one scale can
        // be a large one in the other. Written as a negated test, it also turns a NaN into zero.
        if (! (std::abs (v - zero) > 0.025f && std::abs (u) > deadZone))
            u = 0.0f;
        w = parameter.convertTo0to1 (u);
    }
    else
    {
        // The trip to native units and back snaps the value to the parameter's interval.
        w = parameter.convertTo0to1 (parameter.convertFrom0to1 (v));
    }
    return unitClamped (w);
}
} // namespace

juce::Point<float> PerformancePagePanel::activeSemanticPickLocalPosition() const
{
    // Pick coordinates belong to the viewport of the frame that was hit, so they are scaled to the
    // panel's present size: in a viewport 1600 wide and a panel 800 wide, 400 becomes 200. The
    // lower limit of 1 avoids dividing by a cleared size.
    const float sx = (float)std::max (1, getWidth()) / (float)std::max (1, pressedViewportWidth);
    const float sy = (float)std::max (1, getHeight()) / (float)std::max (1, pressedViewportHeight);
    return {pressedPickEntry.screenX * sx, pressedPickEntry.screenY * sy};
}

// Only selects, focuses and shows the rung; no parameter is touched until applySemanticEdit sees
// enough movement. Returns true only when the press hit a rung.
bool PerformancePagePanel::beginSemanticEdit (const juce::MouseEvent& event)
{
    if (! engineReady || ! viewSettings.semanticSurfaceVisible)
        return false;
    if (! genomeModel.ready)
    {
        // One attempt to get the model ready during the press; if it still isn't, the press is not
        // taken.
        captureSemanticSpikeIfEnabled();
        if (! genomeModel.ready)
            return false;
    }

    // Topology first, then values, then the renderer, so that what is handed over is already up to
    // date. The drag and the release keep the same order.
    genomeModel.refreshEngagedTopologyIfNeeded();
    genomeModel.publishVisibleValueSnapshot();
    handGenomeWindowToRenderer();

    GenomePickEntry entry;
    if (! hitTestSemanticPickFrame (event.position, pickFrameScratch, entry))
        return false;

    const auto handle = entry.handle();
    const auto& visible = genomeModel.snapshot.visibleHandles;
    // Focus needs a rung that is visible in the snapshot; the selection below is set either way.
    if (std::find (visible.begin(), visible.end(), handle) != visible.end())
        setGenomeFocusFromIndex (genomeModel.strandIndexOf (handle), GenomeFocusMode::Picked, GenomeFocusState::Cause::Pick,
                                 true);
    setGenomeSelectionFromHandle (handle);
    focusAnchor = entry.centre;
    focusAnchorValid = true;
    updateGenomeCameraController();

    rungPressed = true;
    pressedPickEntry = entry;
    // The revision is kept with the pick so that startSemanticEdit can tell whether the handle
    // still belongs to the current snapshot.
    pressedPickRevision = pickFrameScratch.snapshotIdentity;
    // Saved with the entry, because its screen coordinates mean nothing without the viewport they
    // were measured in.
    pressedViewportWidth = pickFrameScratch.viewportWidth;
    pressedViewportHeight = pickFrameScratch.viewportHeight;
    pressPosition = event.position;
    readoutPosition = activeSemanticPickLocalPosition();
    showSemanticReadout (entry, readoutPosition, SemanticReadoutMode::Inspect, true);
    repaint();
    requestFrame();
    return true;
}

// Runs for both stages of a drag: while rungPressed is set it waits for enough movement, and the
// event that starts the edit also applies its value.
void PerformancePagePanel::applySemanticEdit (const juce::MouseEvent& event)
{
    if (! rungPressed && ! semanticEditActive)
        return;
    // Checked before anything else uses the rung, since a change in the model may have removed it.
    if (cancelSemanticEditIfFocusHandleDisappeared())
        return;

    // The keys are read at every event and the travel counts from the press, so pressing Shift
    // midway rescales the whole distance: 64 pixels to the right are 0.2 plain and about 0.07
    // fine.
    const float scale = semanticDragScale (event.mods);
    const auto moved = event.position - pressPosition;
    // Right and up raise the value; measured from the press, not from the previous event.
    const float delta = (moved.x - moved.y) / scale;

    if (rungPressed)
    {
        // Distance alone is not enough: 10 pixels right and 10 down cancel out to a delta of 0 and
        // the press stays a press.
        if (event.position.getDistanceFrom (pressPosition) < editStartDistance || std::abs (delta) <= 1.0e-6f)
            return;
        // A failed start has already cleared rungPressed, so the remaining events of this drag
        // return at the top.
        if (! startSemanticEdit())
        {
            requestFrame();
            return;
        }
    }
    // The first change covers the whole way from the press, including the start distance.
    applySemanticDrag (delta);
    requestFrame();
}

// Turns the press into an active edit by one of two routes, a Key Seal lock or a plain parameter
// gesture. On failure it clears the press itself, so the caller has nothing to undo.
bool PerformancePagePanel::startSemanticEdit()
{
    // A gesture still open from before is ended first, so two never overlap. The abandoning paths
    // pass true and a normal release passes false.
    editCoordinator.endActiveGesture (true);
    keysealBlocked = false;

    const auto handle = pressedPickEntry.handle();
    const auto* descriptor = handle.isValid() ? genomeModel.findDescriptor (handle) : nullptr;
    // The parameter stays null when the handle is invalid, the descriptor is unknown or the
    // snapshot has moved on since the press. All three end in the failure branch below.
    auto* parameter = descriptor != nullptr && pressedPickRevision == genomeModel.snapshot.revision
                          ? processor.getValueTreeState().getParameter (descriptor->id)
                          : nullptr;
    if (parameter != nullptr)
    {
        // Built locally and moved into the coordinator only once a route is accepted, so a refusal
        // leaves no active edit behind.
        GenomeParameterEditCoordinator::ActiveEdit edit;
        edit.pickHandle = pressedPickEntry.parameterId;
        edit.parameterId = descriptor->id;
        edit.controlType = descriptor->controlType;
        edit.snapshotSerial = pressedPickRevision;
        edit.stepCount = descriptor->choiceCount;
        // The start value stays fixed for the whole drag; every event adds its delta to it.
        edit.startNormalised = edit.currentNormalised = unitClamped (parameter->getValue());

        // Stays Plain without a service or an adapter, or with writing off, and the edit then
        // takes the ordinary route.
        auto keySeal = KeysealGestureStart::Plain;
        auto* service = KeysealInteractionService::findFor (processor);
        auto* adapter = service != nullptr ? service->gestureAdapter.get() : nullptr;
        if (adapter != nullptr && service->writeState != KeysealInteractionService::Off)
            keySeal = KeysealGestureStart::begin (adapter, *this, juce::StringArray (edit.parameterId), keySealGestureName);

        if (keySeal == KeysealGestureStart::Refused)
        {
            keysealBlocked = true;
        }
        else if (keySeal == KeysealGestureStart::Locking)
        {
            // The adapter takes a stepped rung it locks by index as that index.
            edit.keySealDiscrete = (edit.controlType == "stepped_enum" || edit.controlType == "toggle")
                                   && adapter->isDiscreteTarget (edit.parameterId);
            // A lock starts from the adapter's initial value, not the parameter's current one. It
            // is normalised here so the drag arithmetic is the same on both routes; an index
            // counts as the native value, so step 3 goes through convertTo0to1 (3).
            const float initial = edit.keySealDiscrete ? (float)adapter->getInitialDiscreteIndex (edit.parameterId)
                                                       : adapter->getInitialNativeValue (edit.parameterId);
            edit.startNormalised = edit.currentNormalised = unitClamped (parameter->convertTo0to1 (initial));
            edit.viaKeySeal = true;
            editCoordinator.activeEdit = std::move (edit);
        }
        else
        {
            // Here the coordinator opens the gesture. On the lock route the adapter has already
            // begun its own, so only the record is stored.
            editCoordinator.beginParameterEdit (parameter);
            editCoordinator.activeEdit = std::move (edit);
        }
    }

    // One exit for a missing parameter and a refused lock alike, since neither has stored an edit.
    if (! editCoordinator.hasActiveEdit())
    {
        // The readout below uses the position worked out at the press, because the viewport sizes
        // needed to compute it again are cleared here.
        const auto pressed = pressedPickEntry;
        rungPressed = semanticEditActive = false;
        pressedPickRevision = 0;
        pressedViewportWidth = pressedViewportHeight = 0;
        // A refused lock shows the adapter's own failure beside the page.
        if (keysealBlocked)
            hideReadoutImmediately();
        else
            showSemanticReadout (pressed, readoutPosition, SemanticReadoutMode::Inspect, false);
        updateInteractionFlags();
        repaint();
        return false;
    }

    // From here on semanticEditActive alone marks the drag, and endSemanticEdit uses it to tell an
    // edit from a mere press.
    rungPressed = false;
    semanticEditActive = true;
    updateInteractionFlags();
    setGenomeFocusFromHandle (handle, GenomeFocusMode::Editing, GenomeFocusState::Cause::Pick, true);
    focusAnchor = pressedPickEntry.centre;
    focusAnchorValid = true;
    updateGenomeCameraController();
    // Computed again because the panel may have changed size since the press.
    readoutPosition = activeSemanticPickLocalPosition();
    // A lock gesture shows the adapter's readout instead of the page's.
    if (editCoordinator.activeEdit->viaKeySeal)
        hideReadoutImmediately();
    else
        showSemanticReadout (pressedPickEntry, readoutPosition, SemanticReadoutMode::Editing, false);
    return true;
}

// Each call computes the value afresh from the start value and the full delta, so repeated or
// skipped events leave no accumulated error.
void PerformancePagePanel::applySemanticDrag (float delta)
{
    auto& activeEdit = editCoordinator.activeEdit;
    // Looked up for every event instead of being stored, so a service that has gone shows up as
    // null and not as a stale pointer.
    auto* service = KeysealInteractionService::findFor (processor);
    auto* adapter = service != nullptr ? service->gestureAdapter.get() : nullptr;

    // The sound changed under the drag: what the rung meant may be gone.
    if (! activeEdit.has_value() || activeEdit->snapshotSerial != genomeModel.snapshot.revision)
    {
        // A lock edit is withdrawn at the adapter and its record dropped; a plain one is ended by
        // the coordinator. Either must happen before cancelSemanticEdit, which ends no gesture.
        if (activeEdit.has_value() && activeEdit->viaKeySeal)
        {
            if (adapter != nullptr)
                adapter->invalidateForStateAuthority();
            activeEdit.reset();
        }
        else
        {
            editCoordinator.endActiveGesture (true);
        }
        cancelSemanticEdit();
        return;
    }

    auto* parameter = processor.getValueTreeState().getParameter (activeEdit->parameterId);
    if (parameter == nullptr)
    {
        editCoordinator.endActiveGesture (true);
        cancelSemanticEdit();
        return;
    }

    // The sum is clamped but the travel is not lost: from 0.9 a delta of 0.3 gives 1.0, and moving
    // back to a delta of 0.05 gives 0.95.
    const float w = semanticEditTarget (*activeEdit, *parameter, unitClamped (activeEdit->startNormalised + delta));
    if (activeEdit->viaKeySeal)
    {
        // The adapter's gesture has already gone, so there is nothing left to end and only the
        // record is dropped.
        if (adapter == nullptr || ! adapter->isGestureActive())
        {
            activeEdit.reset();
            cancelSemanticEdit();
            return;
        }
        // The adapter takes native units or a step index, so the normalised target is converted
        // back before it is handed over.
        const float native = parameter->convertFrom0to1 (w);
        const bool written = activeEdit->keySealDiscrete
                                 ? adapter->updateDiscreteIndex (activeEdit->parameterId, (int)nearestWhole (native))
                                 : adapter->updateNativeValue (activeEdit->parameterId, native);
        if (! written)
        {
            // A value the adapter rejects leaves its gesture open; a refused lock has already
            // ended it, and the cancel then does nothing. Either way no gesture stays behind
            // to refuse the next one.
            editCoordinator.endActiveGesture (true);
            cancelSemanticEdit();
            return;
        }
    }
    else
    {
        editCoordinator.writeNormalised (parameter, w);
    }
    activeEdit->currentNormalised = w;

    // A plain write can change which rungs exist, so the model is refreshed and the rung checked
    // again before focus and readout use it. A lock edit skips this, as its readout belongs to the
    // adapter.
    if (! activeEdit->viaKeySeal && genomeModel.ready)
    {
        genomeModel.refreshEngagedTopologyIfNeeded();
        genomeModel.publishVisibleValueSnapshot();
        if (cancelSemanticEditIfFocusHandleDisappeared())
            return;
        resolveGenomeFocus (GenomeFocusState::Cause::Pick, true);
        handGenomeWindowToRenderer();
        readoutPosition = activeSemanticPickLocalPosition();
        showSemanticReadout (pressedPickEntry, readoutPosition, SemanticReadoutMode::Editing, false);
    }
    repaint();
}

// Resets only the panel's own press, readout and flags. Whoever calls it during an edit must first
// end the gesture or drop the record.
void PerformancePagePanel::cancelSemanticEdit()
{
    rungPressed = semanticEditActive = false;
    pressedPickRevision = 0;
    pressedViewportWidth = pressedViewportHeight = 0;
    hideReadoutImmediately();
    updateInteractionFlags();
    repaint();
}

void PerformancePagePanel::endSemanticEdit()
{
    if (! semanticEditActive)
    {
        // Let go without an edit: nothing was written.
        rungPressed = false;
        pressedPickRevision = 0;
        pressedViewportWidth = pressedViewportHeight = 0;
        updateInteractionFlags();
        return;
    }

    // Read before the gesture ends, because activeEdit need not outlive that call.
    const bool throughKeySeal = editCoordinator.activeEdit.has_value() && editCoordinator.activeEdit->viaKeySeal;
    editCoordinator.endActiveGesture (false);
    rungPressed = false;
    semanticEditActive = false;
    pressedPickRevision = 0;

    const auto rung = pressedPickEntry.handle();
    // A lambda, so that the strand is searched at the moment of use; on the plain route that is
    // after the refresh, which may have moved or removed the rung.
    const auto inStrand = [this, &rung] { return rung.isValid() && genomeModel.strandIndexOf (rung) >= 0; };
    if (throughKeySeal)
    {
        // The lock shows on the rung itself; no readout of the parameter's own value.
        if (inStrand())
            setGenomeFocusFromHandle (rung, GenomeFocusMode::Picked, GenomeFocusState::Cause::Pick, true);
    }
    else
    {
        // Brings the model up to the final value before focus and the released readout depend on
        // it.
        if (genomeModel.enabled && genomeModel.ready)
        {
            genomeModel.refreshEngagedTopologyIfNeeded();
            genomeModel.publishVisibleValueSnapshot();
        }
        // A rung still in the strand goes back from Editing to Picked; one that has left it makes
        // the page resolve a new focus.
        if (inStrand())
            setGenomeFocusFromHandle (rung, GenomeFocusMode::Picked, GenomeFocusState::Cause::Pick, true);
        else
            resolveGenomeFocus (GenomeFocusState::Cause::EditLost, false);
        handGenomeWindowToRenderer();
        // Still needs the viewport of the press, which is why the sizes are cleared only at the
        // end while the revision goes earlier.
        const float sx = (float)std::max (1, getWidth()) / (float)std::max (1, pressedViewportWidth);
        const float sy = (float)std::max (1, getHeight()) / (float)std::max (1, pressedViewportHeight);
        showSemanticReadout (pressedPickEntry, {pressedPickEntry.screenX * sx, pressedPickEntry.screenY * sy},
                             SemanticReadoutMode::Released, true);
        if (readoutOverlay != nullptr)
            readoutOverlay->hideWithGrace (*this);
    }
    // The page forgets the readout on both routes, so nothing of this edit carries over to the
    // next press.
    readoutShowing = false;
    readoutHandle = {};
    pressedViewportWidth = pressedViewportHeight = 0;
    updateInteractionFlags();
    requestFrame();
}
