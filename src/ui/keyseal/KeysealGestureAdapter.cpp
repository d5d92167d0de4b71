/*
 * Turns a drag or choice on a control into Key Seal locks for one note while WRITE is on.
 * beginGesture checks the request, snapshots the targets and opens a transaction; the update calls
 * then write locks through the controller, and endGesture keeps them while cancelUserGesture puts
 * the earlier ones back. The adapter shares the service's write state, active gesture and lock
 * caches, so a finished gesture has to be released there before its own fields are reset. Updates
 * and endGesture first compare the sound state's generation, and drop the gesture without a
 * rollback if it has changed.
 */
#include "ui/keyseal/KeysealGestureAdapter.h"

#include "keyseal/Controller.h"
#include "keyseal/Runtime.h"
#include "keyseal/TargetRegistry.h"
#include "keyseal/ValueCodec.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/foundation/readouts/OrluneParameterReadouts.h"
#include "ui/keyseal/KeysealInteractionService.h"

#include <cmath>
#include <tuple>

namespace
{
using namespace ORLUNE::KeySeal;

// Non-ASCII text goes through fromUTF8 because juce::String's plain char constructor expects
// ASCII.
const juce::String middleDot = juce::String::fromUTF8 (" \xc2\xb7 ");
const juce::String delta = juce::String::fromUTF8 ("\xce\x94");

// The gesture's target with the parameter id, or null.
template <typename Targets>
auto* findIn (Targets& targets, const juce::String& parameterId)
{
    for (auto& state : targets)
        if (state.parameterId == parameterId)
            return &state;
    // The cast gives null the same pointer type as the loop's return, const or not, which the
    // deduced return type requires. The list is not touched, so it may be empty.
    return decltype (&targets.front()) (nullptr);
}

// Entries whose target is not known are passed over, though they still count in the list's size.
// The result points into the list and must not outlive it.
const LockInfo* findLock (const std::vector<LockInfo>& locks, TargetId target)
{
    for (const auto& lock : locks)
        if (lock.targetKnown && lock.targetId == target)
            return &lock;
    return nullptr;
}

// The two readout lines of a failure kind.
std::pair<juce::String, juce::String> failureLines (KeysealGestureAdapter::FailureKind kind, const juce::String& text)
{
    using Adapter = KeysealGestureAdapter;
    switch (kind)
    {
    case Adapter::NoNote: return {"CHOOSE A NOTE", "Play or select a note after arming WRITE"};
    case Adapter::TargetUnavailable: return {"TARGET DORMANT", "This target is unavailable in the current context"};
    // The 16 is literal text and does not follow kMaxLocksPerNote.
    case Adapter::LockLimit: return {"16 / 16 LOCKS", "Remove one to add another"};
    case Adapter::GestureActive: return {"GESTURE ACTIVE", "Finish the current Key Seal edit first"};
    case Adapter::Rejected: break;
    }
    return {"EDIT NOT APPLIED", text.isNotEmpty() ? text : juce::String ("Key Seal rejected the edit")};
}
} // namespace

// Only references are kept. Both objects must outlive the adapter, because its destructor may
// still roll back through them.
KeysealGestureAdapter::KeysealGestureAdapter (KeysealInteractionService& owner, Controller& keySeal)
    : service (owner)
    , controller (keySeal)
{
}

KeysealGestureAdapter::~KeysealGestureAdapter()
{
    // A gesture still open at destruction is undone, not kept. The qualified name calls this
    // class's version directly, without virtual dispatch.
    KeysealGestureAdapter::cancelUserGesture();
}

//==============================================================================
int KeysealGestureAdapter::beginGesture (juce::Component& owner, const juce::StringArray& parameterIds,
                                         const juce::String& name)
{
    // NotHandled means the adapter has done nothing and shown nothing. Blocked means the request
    // was a Key Seal one but could not start, and a readout has said why. Every check that can
    // fail comes before the transaction opens, so a blocked start leaves no lock to undo.
    if (service.writeState == KeysealInteractionService::Off)
        return NotHandled;

    std::vector<const TargetDefinition*> definitions;
    juce::StringArray ids;
    for (const auto& id : parameterIds)
    {
        // Empty and repeated ids are skipped before either list grows, which keeps ids and
        // definitions in step by index for the snapshot loop below.
        if (id.isEmpty() || ids.contains (id))
            continue;
        const auto* definition = TargetRegistry::findByPersistentId (id);
        if (definition == nullptr)
            return NotHandled; // one plain parameter makes the whole gesture a plain one
        ids.add (id);
        definitions.push_back (definition);
    }
    if (definitions.empty())
        return NotHandled;

    // One gesture at a time for the whole service: another adapter's open gesture blocks this one
    // too.
    if (active || service.activeGesture != nullptr)
    {
        showFailure (owner, GestureActive, {});
        return Blocked;
    }

    const int selected = service.selectedNote;
    if (selected < 0)
    {
        showFailure (owner, NoNote, {});
        return Blocked;
    }

    // A single ineligible target blocks the whole gesture, so linked parameters are never written
    // in part.
    for (const auto* definition : definitions)
        if (!controller.isTargetEligible (definition->persistentId, selected))
        {
            showFailure (owner, TargetUnavailable, definition->displayName);
            return Blocked;
        }

    // The note is fixed here for the whole gesture. Selecting another note later does not redirect
    // the writes.
    note = selected;
    const auto locks = controller.listLocks (note);
    int newTargets = 0;
    for (const auto* definition : definitions)
        if (findLock (locks, definition->id) == nullptr)
            ++newTargets;
    // Targets that already have a lock take no new place. With a limit of 16 and 15 locks, two
    // targets of which one is locked make 15 + 1 = 16 and pass; two unlocked ones make 17 and are
    // blocked.
    if ((int)locks.size() + newTargets > kMaxLocksPerNote)
    {
        showFailure (owner, LockLimit, {});
        note = -1;
        return Blocked;
    }

    targets.clear();
    for (int i = 0; i < (int)definitions.size(); ++i)
    {
        const auto& definition = *definitions[(size_t)i];
        TargetState state;
        state.parameterId = ids[i];
        state.targetId = definition.id;
        state.isDiscrete = definition.isDiscrete;
        if (definition.isDiscrete)
        {
            state.mode = LockMode::Absolute;
            state.globalIndex = controller.readGlobalDiscreteIndex (definition.id);
            // The start index is read for the note, so an existing lock can make it differ from
            // the parent's index above.
            state.initialIndex = state.currentIndex = controller.readEffectiveDiscreteIndex (note, definition.id);
        }
        else
        {
            state.mode = LockMode::Relative;
            state.globalValue = controller.readGlobalBase (definition.id);
            state.initialValue = state.currentValue = controller.readEffectiveNoteBase (note, definition.id);
        }
        // The earlier lock is copied, because the list it sits in ends with this function while a
        // rollback may need it much later.
        if (const auto* previous = findLock (locks, definition.id))
        {
            state.hadLock = true;
            state.previousLock = *previous;
            if (!definition.isDiscrete)
                state.mode = previous->mode; // a lock keeps its mode
        }
        targets.push_back (std::move (state));
    }

    gestureName = name.isNotEmpty() ? name : juce::String ("Key Seal Write");
    component = &owner;
    // The snapshot belongs to this generation of the sound state. Once the number differs, the
    // stored locks must not be written back.
    stateAuthorityGeneration = service.processor.soundState().getGeneration();
    rollbackFailed = false;
    active = true;
    changed = false;

    // Opened before the first write so that all writes of the gesture fall into one bracket, which
    // is closed with true to keep them or false to cancel.
    controller.beginGestureTransaction (gestureName);

    // The service's fields are set before the callback runs, so a listener already sees the
    // gesture, its note and the Capturing state.
    service.activeGesture = this;
    service.gestureNote = note;
    service.writeState = KeysealInteractionService::Capturing;
    if (service.onStateChanged)
        service.onStateChanged();

    showReadyOrDragReadout (false, true);
    return Began;
}

//==============================================================================
bool KeysealGestureAdapter::generationChanged() const
{
    return service.processor.soundState().getGeneration() != stateAuthorityGeneration;
}

const KeysealGestureAdapter::TargetState* KeysealGestureAdapter::findTarget (const juce::String& parameterId) const
{
    return findIn (targets, parameterId);
}

// Read afresh at each use instead of taken from the snapshot's globalValue, so encoding and
// readout follow a parent value that moves during the gesture.
float KeysealGestureAdapter::currentBase (const TargetState& state) const
{
    return controller.readGlobalBase (state.targetId);
}

// Only switches cache bits on. Switching them off again is left to the paths that cancel or end
// the gesture.
void KeysealGestureAdapter::recordWrite (const TargetState& state)
{
    changed = true;
    if (note >= 0 && note < KeysealInteractionService::numNotes)
        service.notesWithLocks.set ((size_t)note);
    // selectedNoteTargets describes the selected note, so a write to a gesture note that is no
    // longer selected leaves it alone.
    if (note == service.selectedNote && state.targetId < KeysealInteractionService::numTargets)
        service.selectedNoteTargets.set (state.targetId);
    if (service.onStateChanged)
        service.onStateChanged();
}

bool KeysealGestureAdapter::updateNativeValue (const juce::String& parameterId, float value)
{
    // Goes through the batch form, so one value and many follow the same checks and rollback.
    return updateNativeValues ({{parameterId, value}});
}

// Not a pure query: on a changed generation it also drops the gesture, after which the targets are
// gone.
bool KeysealGestureAdapter::acceptsUpdates()
{
    if (!active)
        return false;
    if (generationChanged())
    {
        invalidateForStateAuthority();
        return false;
    }
    return true;
}

// Expects updates that were already validated, since findTarget's result is used without a null
// check. The readout is refreshed once per batch, not once per target.
template <typename Update, typename Write>
bool KeysealGestureAdapter::writeAll (const std::vector<Update>& updates, Write&& write)
{
    for (const auto& update : updates)
    {
        const auto& state = *findTarget (update.parameterId);
        juce::String error;
        if (!write (state, error))
        {
            // This rolls back the entire gesture, including earlier batches, and empties targets.
            // The state reference is dangling afterwards, so the function must return at once.
            failureAbort (error);
            return false;
        }
        recordWrite (state);
    }

    showReadyOrDragReadout (false, false);
    return true;
}

bool KeysealGestureAdapter::updateNativeValues (const std::vector<NativeUpdate>& updates)
{
    if (!acceptsUpdates())
        return false;

    // The whole batch is checked before anything changes, so an unknown id, a discrete target or a
    // non-finite value refuses it and leaves the gesture open. NaN has to be caught here because
    // jlimit's comparisons would let it through.
    for (const auto& update : updates)
    {
        const auto* state = findTarget (update.parameterId);
        if (state == nullptr || state->isDiscrete || !std::isfinite (update.value))
            return false;
    }

    for (const auto& update : updates)
    {
        auto& state = *findIn (targets, update.parameterId);
        const auto& range = TargetRegistry::definitionFor (state.targetId).range;
        // Out-of-range values are clamped, not refused: in a range of 0 to 1, 1.2 is kept as 1.0.
        state.currentValue = juce::jlimit (range.start, range.end, update.value);
    }

    return writeAll (updates,
                     [this] (const TargetState& state, juce::String& error)
                     {
                         const auto& definition = TargetRegistry::definitionFor (state.targetId);
                         // The target's mode and its present base decide the stored form, while
                         // currentValue stays in native units for the getters and the readout.
                         const auto stored =
                             ValueCodec::encodeStored (definition, currentBase (state), state.mode, state.currentValue);
                         return controller.setLock (note, state.targetId, state.mode, stored, &error);
                     });
}

bool KeysealGestureAdapter::updateDiscreteIndex (const juce::String& parameterId, int index)
{
    return updateDiscreteIndices ({{parameterId, index}});
}

// False covers a missing gesture, a refused batch and a failed write. Only the last two differ in
// effect: a refused batch leaves the gesture open, a failed write ends it.
bool KeysealGestureAdapter::updateDiscreteIndices (const std::vector<DiscreteUpdate>& updates)
{
    if (!acceptsUpdates())
        return false;

    for (const auto& update : updates)
    {
        const auto* state = findTarget (update.parameterId);
        if (state == nullptr || !state->isDiscrete)
            return false;
        // Indices are not clamped. With limits of 0 and 3, index 3 passes this test and 4 refuses
        // the whole batch; the controller can also disallow an index within the limits for this
        // note.
        const auto& definition = TargetRegistry::definitionFor (state->targetId);
        if (!definition.isDiscrete || update.index < definition.minNativeIndex ||
            update.index > definition.maxNativeIndex || note > 127 ||
            !controller.isDiscreteValueAllowed (state->targetId, note, update.index))
            return false;
    }

    // Assigned only after all updates have passed, so a refused batch leaves the shown indices as
    // they were.
    for (const auto& update : updates)
        findIn (targets, update.parameterId)->currentIndex = update.index;

    return writeAll (updates, [this] (const TargetState& state, juce::String& error)
                     { return controller.setDiscreteLock (note, state.targetId, state.currentIndex, &error); });
}

//==============================================================================
float KeysealGestureAdapter::getInitialNativeValue (const juce::String& parameterId) const
{
    // An id outside the gesture reads 0, the same as a real zero. Once the gesture has ended,
    // every id does, since reset empties the targets.
    const auto* state = findTarget (parameterId);
    if (state == nullptr)
        return 0.0f;
    return state->isDiscrete ? (float)state->initialIndex : state->initialValue;
}

float KeysealGestureAdapter::getCurrentNativeValue (const juce::String& parameterId) const
{
    const auto* state = findTarget (parameterId);
    if (state == nullptr)
        return 0.0f;
    return state->isDiscrete ? (float)state->currentIndex : state->currentValue;
}

int KeysealGestureAdapter::getInitialDiscreteIndex (const juce::String& parameterId) const
{
    // The index is meaningful for discrete targets only, as beginGesture fills the index fields
    // for no others.
    const auto* state = findTarget (parameterId);
    return state != nullptr ? state->initialIndex : 0;
}

int KeysealGestureAdapter::getCurrentDiscreteIndex (const juce::String& parameterId) const
{
    const auto* state = findTarget (parameterId);
    return state != nullptr ? state->currentIndex : 0;
}

bool KeysealGestureAdapter::isDiscreteTarget (const juce::String& parameterId) const
{
    // Asks the registry, not the gesture's targets, so it also answers when no gesture is open.
    const auto* definition = TargetRegistry::findByPersistentId (parameterId);
    return definition != nullptr && definition->isDiscrete;
}

bool KeysealGestureAdapter::isGestureActive() const
{
    return active;
}

juce::Component* KeysealGestureAdapter::getGestureOwner() const
{
    // Can be null during an active gesture if the owning component has been deleted, so callers
    // have to test it.
    return active ? component.getComponent() : nullptr;
}

//==============================================================================
void KeysealGestureAdapter::cancelUndoBracket()
{
    // The depth test avoids closing a transaction that is not open.
    if (controller.getGestureDepth() > 0)
        controller.endGestureTransaction (false);
}

// Must come last on every ending path, since rollback, readout and release still use these fields.
// rollbackFailed is left as it is, so the outcome of a cancel stays readable until the next
// gesture begins.
void KeysealGestureAdapter::reset()
{
    targets.clear();
    component = nullptr;
    gestureName.clear();
    note = -1;
    stateAuthorityGeneration = 0;
    active = changed = false;
}

// Puts each target back as the snapshot has it: one without an earlier lock has its lock removed,
// others get their old value back, with the native index for discrete targets and the old mode for
// continuous ones. False means at least one step failed.
bool KeysealGestureAdapter::restorePreGestureLocks()
{
    bool restored = true;
    for (const auto& state : targets)
    {
        bool ok = false;
        if (!state.hadLock)
            ok = controller.removeLockForRollback (note, state.targetId);
        else if (state.isDiscrete)
            ok = controller.restoreDiscreteLockForRollback (note, state.targetId, state.previousLock.value,
                                                            state.previousLock.hasNativeIndex,
                                                            state.previousLock.nativeIndex);
        else
            ok = controller.restoreLockForRollback (note, state.targetId, state.previousLock.mode,
                                                    state.previousLock.value);
        restored = restored && ok; // the remaining targets are restored all the same
    }
    return restored;
}

void KeysealGestureAdapter::failureAbort (const juce::String& error)
{
    // The rollback needs note and targets, and the message needs the owner, so both precede reset.
    restorePreGestureLocks();
    cancelUndoBracket();
    if (auto* owner = component.getComponent())
        showFailure (*owner, Rejected, error);
    service.releaseGesture (*this);
    reset();
}

void KeysealGestureAdapter::endGesture()
{
    if (!active)
        return;
    // Locks written before a change of generation are not committed; the bracket is cancelled
    // instead.
    if (generationChanged())
    {
        invalidateForStateAuthority();
        return;
    }

    if (controller.getGestureDepth() > 0)
        controller.endGestureTransaction (true);

    // Shown before reset, because the readout returns early once the gesture is inactive.
    showReadyOrDragReadout (true, true);
    if (auto* owner = component.getComponent(); owner != nullptr && service.readoutOverlay != nullptr)
        service.readoutOverlay->hideWithGrace (*owner);

    if (service.activeGesture == this)
    {
        // A press without a write leaves the locks as they were, so the cache needs no rebuild.
        if (changed)
            service.rebuildSelectedTargetCache();
        service.releaseGesture (*this);
    }
    reset();
}

void KeysealGestureAdapter::cancelUserGesture()
{
    if (!active)
        return;

    // The outcome is kept in rollbackFailed because this function returns nothing and carries on
    // with the clean-up either way.
    rollbackFailed = !restorePreGestureLocks();
    cancelUndoBracket();
    if (component != nullptr)
        service.hideReadout();

    // A lock the gesture created and the rollback removed may have been the note's last.
    if (changed && note >= 0 && note < KeysealInteractionService::numNotes)
        service.notesWithLocks.set ((size_t)note, !controller.listLocks (note).empty());
    // recordWrite may have marked targets whose new locks the rollback has just removed.
    service.rebuildSelectedTargetCache();
    service.releaseGesture (*this);
    reset();
}

// Does not restore the earlier locks: they were taken from a sound state that is no longer
// current, and writing them would carry old data into the new one.
void KeysealGestureAdapter::invalidateForStateAuthority()
{
    if (!active)
        return;

    cancelUndoBracket();
    if (component != nullptr)
        service.hideReadout();
    service.dropGestureForStateAuthority (*this);
    reset();
}

//==============================================================================
int KeysealGestureAdapter::removeSelectedLock (juce::Component& owner, const juce::String& parameterId)
{
    // Returns 0 when the request is not one for Key Seal and 1 when it was dealt with. A 1
    // therefore does not prove that a lock was removed; it also covers a missing note, an
    // ineligible target, no lock and a rejected removal.
    if (service.writeState == KeysealInteractionService::Off)
        return 0;
    const auto* definition = TargetRegistry::findByPersistentId (parameterId);
    if (definition == nullptr)
        return 0;

    const int selected = service.selectedNote;
    if (selected < 0)
    {
        showFailure (owner, NoNote, {});
        return 1;
    }
    if (!controller.isTargetEligible (parameterId, selected))
    {
        showFailure (owner, TargetUnavailable, definition->displayName);
        return 1;
    }

    KeysealInteractionService::ReadoutPayload payload;
    payload.title = juce::String (definition->displayName).toUpperCase();
    payload.footer = KeysealInteractionService::noteName (selected);
    payload.accent = juce::Colour (KeysealInteractionService::accentArgb);
    const auto bounds = owner.getLocalBounds().toFloat();

    // With nothing to remove, no transaction is opened, so no empty edit is recorded.
    if (findLock (controller.listLocks (selected), definition->id) == nullptr)
    {
        payload.primary = "NO LOCK";
        payload.secondary = "Nothing to remove";
        service.showReadout (owner, bounds.getCentre(), bounds, payload, 1, true);
    }
    else
    {
        controller.beginGestureTransaction ("Remove Key Seal Lock");
        juce::String error;
        if (!controller.removeLock (selected, definition->id, &error))
        {
            cancelUndoBracket();
            showFailure (owner, Rejected, error);
            return 1;
        }
        // The transaction is closed before the service is told, so the service reacts to a
        // finished edit.
        controller.endGestureTransaction (true);
        service.notePersistentEditSucceeded (selected, definition->id, false);
        payload.primary = "LOCK REMOVED";
        payload.secondary = "Parent value restored for this note";
        service.showReadout (owner, bounds.getCentre(), bounds, payload, 4, true);
    }

    if (service.readoutOverlay != nullptr)
        service.readoutOverlay->hideWithGrace (owner);
    return 1;
}

//==============================================================================
void KeysealGestureAdapter::showFailure (juce::Component& owner, FailureKind kind, const juce::String& text)
{
    // Uses only its arguments and the service, so it also works before a gesture has begun. Text,
    // when given, becomes the title in capitals; for a rejected edit it is the second line as
    // well.
    KeysealInteractionService::ReadoutPayload payload;
    payload.title = text.isNotEmpty() ? text.toUpperCase() : juce::String ("KEY SEAL");
    std::tie (payload.primary, payload.secondary) = failureLines (kind, text);
    payload.footer = service.selectedNote >= 0 ? KeysealInteractionService::noteName (service.selectedNote)
                                               : juce::String ("WRITE");
    payload.accent = juce::Colour (KeysealInteractionService::accentArgb);

    const auto bounds = owner.getLocalBounds().toFloat();
    service.showReadout (owner, bounds.getCentre(), bounds, payload, 1, true);
    if (service.readoutOverlay != nullptr)
        service.readoutOverlay->hideWithGrace (owner);
}

void KeysealGestureAdapter::showReadyOrDragReadout (bool finished, bool claim)
{
    auto* owner = component.getComponent();
    if (!active || owner == nullptr || targets.empty())
        return;

    // The first target stands for the whole gesture, and the others are only counted: three
    // targets add " + 2" to the title.
    const auto& first = targets.front();
    const auto& definition = TargetRegistry::definitionFor (first.targetId);
    const auto noteText = KeysealInteractionService::noteName (note);

    KeysealInteractionService::ReadoutPayload payload;
    payload.title = juce::String (definition.displayName).toUpperCase();
    if (targets.size() > 1)
        payload.title << " + " << juce::String ((int)targets.size() - 1);

    if (first.isDiscrete)
    {
        // A target that applies on the next note says so, because a note already sounding does not
        // show the edit.
        const bool nextNote = definition.applyTiming == ApplyTiming::NextNote;
        payload.primary = (nextNote ? "NEXT NOTE " : "LOCAL ") + formatTargetIndex (first, first.currentIndex);
        payload.secondary = "Parent " + formatTargetIndex (first, controller.readGlobalDiscreteIndex (first.targetId));
        if (nextNote)
            payload.secondary << middleDot << "Applies on next note trigger";
        payload.footer = noteText + middleDot + "ABS";
    }
    else
    {
        const auto base = currentBase (first);
        const bool relative = first.mode == LockMode::Relative;
        payload.primary = "LOCAL " + formatTargetValue (first, first.currentValue);
        payload.secondary = "Parent " + formatTargetValue (first, base);
        if (relative)
        {
            // Encodes just as the write does, so the percentage shown comes from the stored form
            // of the lock and not from a separate calculation.
            const auto stored = ValueCodec::encodeStored (definition, base, first.mode, first.currentValue);
            payload.secondary << middleDot << delta << " " << OrluneParameterReadouts::formatSignedPercent (stored, 0);
        }
        payload.footer = noteText + middleDot + (relative ? "REL" : "ABS");
    }
    payload.accent = juce::Colour (KeysealInteractionService::accentArgb);

    const auto bounds = owner->getLocalBounds().toFloat();
    service.showReadout (*owner, bounds.getCentre(), bounds, payload, finished ? 4 : 2, claim);
}

juce::String KeysealGestureAdapter::formatTargetValue (const TargetState& state, float value) const
{
    const auto* parameter = service.processor.getValueTreeState().getParameter (state.parameterId);
    const auto formatted = OrluneParameterReadouts::formatParameterValue (state.parameterId, value, parameter, nullptr);
    // The pair's first member tells whether formatting worked. If not, or if the text is empty,
    // the bare number is shown with three decimals: 0.5 reads "0.500".
    return formatted.first && formatted.second.isNotEmpty() ? formatted.second : juce::String (value, 3);
}

juce::String KeysealGestureAdapter::formatTargetIndex (const TargetState& state, int index) const
{
    auto& parameters = service.processor.getValueTreeState();
    // Stays -1 unless the target is a filter character whose type parameter gives a usable value.
    // The type comes from the parameter itself, not from a lock of the note.
    int filterType = -1;
    for (const auto& [character, type] : {std::pair{"FILTER1_CHARACTER", "FILTER1_TYPE"},
                                          std::pair{"FILTER2_CHARACTER", "FILTER2_TYPE"}})
        if (state.parameterId == character)
            if (const auto* raw = parameters.getRawParameterValue (type))
            {
                const auto value = raw->load();
                // Only whole numbers from 0 to 12 are taken: 7.0 gives 7, while 7.5 and 13 leave
                // -1.
                if (value >= 0.0f && value <= 12.0f && value == std::floor (value))
                    filterType = (int)value;
            }

    return ValueCodec::discreteIndexLabel (TargetRegistry::definitionFor (state.targetId), index,
                                           parameters.getParameter (state.parameterId), filterType);
}
