/*
 * Holds the state machine that turns played or clicked notes into the target of per-note locks.
 * Notes arrive through the timer, which compares the processor's counters with the last seen ones,
 * or from the interface; both routes meet in chooseNote, which selects at once or parks the note
 * while a gesture or page edit runs. The gesture adapter reports back through releaseGesture or
 * dropGestureForStateAuthority, which settle the write state. The controller owns the locks and
 * the remembered note; the bitsets here are copies, to be rebuilt whenever the selection or the
 * locks change.
 */
#include "ui/keyseal/KeysealInteractionService.h"

#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/foundation/readouts/OrluneParameterReadouts.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
using Registration = std::pair<MirewhelpAudioProcessor*, KeysealInteractionService*>;

// The list is built on first use and shared by all services. Entries are plain pointers that own
// nothing, so each service has to remove its own before it dies.
std::vector<Registration>& serviceRegistry()
{
    static std::vector<Registration> registrations;
    return registrations;
}

// Maps -1 to 0 and 200 to 127. Because "no note" would turn into note 0, callers that can hold -1
// test for it before clamping.
int clampNote (int note) noexcept
{
    return juce::jlimit (0, KeysealInteractionService::numNotes - 1, note);
}
} // namespace

KeysealInteractionService::KeysealInteractionService (MirewhelpAudioProcessor& owner,
                                                      MirewhelpAudioProcessorEditor& hostEditor)
    : ShowingTimer (hostEditor)
    , processor (owner)
    , editor (hostEditor)
    , gestureAdapter (std::make_unique<KeysealGestureAdapter> (*this, owner.getKeySealController()))
    , readoutOverlay (std::make_unique<OrluneNativeReadoutOverlay>())
{
    serviceRegistry().emplace_back (&processor, this);
    // Counters are read before the caches, so a transaction landing in between still differs from
    // the seen value and triggers another refresh.
    takeSeenCounters();
    refreshCaches (true);
    startPolling (timerIntervalMs);
}

KeysealInteractionService::~KeysealInteractionService()
{
    stopPolling();
    stopTimer();
    if (gestureAdapter->isGestureActive())
        gestureAdapter->cancelUserGesture();
    hideReadout();

    auto& registrations = serviceRegistry();
    // Matches on the service rather than the processor, so an entry another service made for the
    // same processor would survive.
    registrations.erase (std::remove_if (registrations.begin(), registrations.end(),
                                         [this] (const Registration& entry) { return entry.second == this; }),
                         registrations.end());

    // The overlay and the adapter, which was built with a reference to this service, go while the
    // other members still exist.
    readoutOverlay.reset();
    gestureAdapter.reset();
    onStateChanged = nullptr;
}

KeysealInteractionService* KeysealInteractionService::findFor (MirewhelpAudioProcessor& processor)
{
    for (const auto& [owner, service] : serviceRegistry())
        if (owner == &processor)
            return service;
    return nullptr;
}

void KeysealInteractionService::exitWriteBeforeMidiLearn (MirewhelpAudioProcessor& processor)
{
    if (auto* service = findFor (processor); service != nullptr && service->writeState != Off)
        service->disarm();
}

juce::String KeysealInteractionService::noteName (int note)
{
    return OrluneParameterReadouts::midiNoteName (note);
}

//==============================================================================
void KeysealInteractionService::notifyStateChanged()
{
    if (onStateChanged)
        onStateChanged();
}

int KeysealInteractionService::rememberedNote() const
{
    return clampNote (processor.getKeySealController().getSelectedNote());
}

// Writes through to the controller, which is what rememberedNote reads later. Code that assigns
// selectedNote directly leaves that memory alone: with note 60 selected and WRITE off, hiding the
// page sets the field to -1, and showing it again brings back 60.
void KeysealInteractionService::setSelectedNote (int note)
{
    selectedNote = note;
    processor.getKeySealController().setSelectedNote (note);
}

void KeysealInteractionService::takeSeenCounters()
{
    seenPlayedNoteCount = processor.getPlayedNoteCount();
    seenStateAuthorityGeneration = processor.soundState().getGeneration();
}

//==============================================================================
void KeysealInteractionService::toggleWrite (juce::Component*)
{
    if (writeState != Off)
        disarm();
    else
        arm();
}

void KeysealInteractionService::arm()
{
    // WRITE and MIDI learn never run together.
    processor.cancelMidiLearn();

    if (pageActive)
    {
        setSelectedNote (selectedNote < 0 ? rememberedNote() : clampNote (selectedNote));
        writeState = NoteSelected;
    }
    else
    {
        // Assigned directly, so starting without a note does not erase the controller's remembered
        // one.
        selectedNote = gestureNote = pendingNote = -1;
        activeGesture = nullptr;
        selectedNoteTargets.reset();
        writeState = Armed;
    }

    refreshCaches (true);
    takeSeenCounters(); // notes played before arming select nothing
    notifyStateChanged();
}

void KeysealInteractionService::disarm()
{
    // Cancelling comes first because it can re-enter releaseGesture, which may adopt a pending
    // note and set NoteSelected. The assignments below then have the last word and leave the state
    // Off.
    if (gestureAdapter->isGestureActive())
        gestureAdapter->cancelUserGesture();

    writeState = Off;
    gestureNote = pendingNote = -1;
    activeGesture = nullptr;
    if (pageActive)
    {
        rebuildSelectedTargetCache();
    }
    else
    {
        selectedNote = -1;
        selectedNoteTargets.reset();
    }
    hideReadout();
    notifyStateChanged();
}

void KeysealInteractionService::cancelUserGesture()
{
    if (gestureAdapter->isGestureActive())
        gestureAdapter->cancelUserGesture();
    // If the adapter's cancellation already went through releaseGesture, the state has left
    // Capturing and listeners were told, so nothing is repeated.
    if (writeState != Capturing)
        return;

    // Capturing without a running adapter gesture: only the state is left to set back.
    activeGesture = nullptr;
    gestureNote = -1;
    if (!adoptPendingNote())
        writeState = selectedNote >= 0 ? NoteSelected : Armed;
    notifyStateChanged();
}

// Sends no notification itself; callers do so once their own state is settled. With WRITE off, as
// after a page edit, the note changes but the state stays Off.
bool KeysealInteractionService::adoptPendingNote()
{
    if (pendingNote < 0)
        return false;

    setSelectedNote (clampNote (pendingNote));
    pendingNote = -1;
    if (writeState != Off)
        writeState = NoteSelected;
    rebuildSelectedTargetCache();
    return true;
}

void KeysealInteractionService::releaseGesture (const KeysealGestureAdapter& adapter)
{
    // Ownership is checked by identity, so a second release, or one after a drop, finds another
    // pointer or null and changes nothing.
    if (activeGesture != &adapter)
        return;

    activeGesture = nullptr;
    gestureNote = -1;
    // Adoption already sets NoteSelected, so the fallback runs only without a pending note. With
    // 60 selected and 64 pending the result is 64; with nothing pending it stays 60, and with no
    // selection at all it returns to Armed.
    if (!adoptPendingNote() && writeState != Off)
        writeState = selectedNote >= 0 ? NoteSelected : Armed;
    notifyStateChanged();
}

void KeysealInteractionService::dropGestureForStateAuthority (const KeysealGestureAdapter& adapter)
{
    if (activeGesture != &adapter)
        return;

    activeGesture = nullptr;
    // Unlike releaseGesture, this discards the pending note as well, since it was chosen before
    // the sound state was replaced.
    gestureNote = pendingNote = -1;
    writeState = Off;
    if (pageActive)
    {
        selectedNote = rememberedNote();
    }
    else
    {
        selectedNote = -1;
        selectedNoteTargets.reset();
    }
    refreshCaches (true);
    notifyStateChanged();
}

//==============================================================================
void KeysealInteractionService::timerCallback()
{
    // State changes are handled before notes. If both arrive in one tick, WRITE is already off
    // when the note is looked at, so it is selected only if the page is showing.
    if (const auto generation = processor.soundState().getGeneration(); generation != seenStateAuthorityGeneration)
    {
        seenStateAuthorityGeneration = generation;
        if (gestureAdapter->isGestureActive())
        {
            gestureAdapter->invalidateForStateAuthority();
        }
        else
        {
            if (fullPanelEditActive)
            {
                // With the flag cleared here, a later endFullPanelValueEdit returns at its guard
                // and adopts nothing.
                fullPanelEditActive = false;
                pendingNote = -1;
            }
            if (writeState != Off)
                disarm();
            if (pageActive)
                selectedNote = rememberedNote();
            refreshCaches (true);
            if (pageActive)
                notifyStateChanged();
        }
    }

    // Only the last note is read: if the count moves from 5 to 8 between ticks, one selection is
    // made.
    if (const auto played = processor.getPlayedNoteCount(); played != seenPlayedNoteCount)
    {
        // The count is consumed even when the note is ignored, so it cannot be selected by a later
        // tick.
        seenPlayedNoteCount = played;
        if (writeState != Off || pageActive)
            if (const int note = processor.getLastPlayedNote(); note >= 0 && note <= 127)
                chooseNote (note);
    }

    // Both counters are read again, so something that arrived during this callback keeps the timer
    // running for another tick.
    if (!timerHasWork())
        stopTimer();
}

bool KeysealInteractionService::timerHasWork() const
{
    return processor.soundState().getGeneration() != seenStateAuthorityGeneration ||
           processor.getPlayedNoteCount() != seenPlayedNoteCount;
}

void KeysealInteractionService::selectNoteFromUi (int note)
{
    if (writeState != Off || pageActive)
        chooseNote (clampNote (note));
}

// While a capture or page edit runs, the selection must not move under it, and the latest choice
// wins: capturing on 60 with 62 and then 64 played leaves 64 pending. Listeners are notified in
// either case.
void KeysealInteractionService::chooseNote (int note)
{
    if (writeState == Capturing || fullPanelEditActive)
    {
        pendingNote = note; // taken when the gesture or the page's edit ends
    }
    else
    {
        setSelectedNote (note);
        pendingNote = -1;
        if (writeState != Off)
            writeState = NoteSelected;
        rebuildSelectedTargetCache();
    }
    notifyStateChanged();
}

void KeysealInteractionService::setPanelActive (bool active)
{
    // Repeated reports of the same visibility must not reach the resets below, which would drop a
    // running page edit and its pending note.
    if (pageActive == active)
        return;

    pageActive = active;
    fullPanelEditActive = false;
    pendingNote = -1;
    if (active)
    {
        setSelectedNote (selectedNote < 0 ? rememberedNote() : clampNote (selectedNote));
        // Armed means no note is selected, which no longer holds here; the other states stay as
        // they are.
        if (writeState == Armed)
            writeState = NoteSelected;
        takeSeenCounters();
        refreshCaches (true);
    }
    else if (writeState == Off)
    {
        selectedNote = -1;
        selectedNoteTargets.reset();
    }
    notifyStateChanged();
}

void KeysealInteractionService::beginFullPanelValueEdit (int)
{
    // A nested begin is ignored, so it cannot wipe a note already waiting for the first edit.
    if (!pageActive || fullPanelEditActive)
        return;
    fullPanelEditActive = true;
    pendingNote = -1;
}

void KeysealInteractionService::endFullPanelValueEdit (bool committed)
{
    if (!fullPanelEditActive)
        return;

    fullPanelEditActive = false;
    if (committed)
        rebuildSelectedTargetCache();
    adoptPendingNote();
    notifyStateChanged();
}

//==============================================================================
void KeysealInteractionService::notePersistentEditSucceeded (int note, ORLUNE::KeySeal::TargetId target, bool locked)
{
    // Removing one lock does not prove the note is free, so the controller is asked then. If 60
    // had two locks and loses one, its bit stays set.
    if (note >= 0 && note < numNotes)
        notesWithLocks.set ((size_t)note, locked || !processor.getKeySealController().listLocks (note).empty());
    // The range check must precede set, which throws for an index outside the bitset.
    if (target < numTargets && note == selectedNote)
        selectedNoteTargets.set (target, locked);
    notifyStateChanged();
}

void KeysealInteractionService::refreshCaches (bool full)
{
    if (full)
    {
        auto& controller = processor.getKeySealController();
        for (int note = 0; note < numNotes; ++note)
            notesWithLocks.set ((size_t)note, !controller.listLocks (note).empty());
    }
    rebuildSelectedTargetCache();
}

void KeysealInteractionService::rebuildSelectedTargetCache()
{
    selectedNoteTargets.reset();
    if (selectedNote < 0)
        return;

    // Locks with an unknown target are skipped here but still count in notesWithLocks, so a note
    // can be marked as locked while this set is empty.
    for (const auto& lock : processor.getKeySealController().listLocks (selectedNote))
        if (lock.targetKnown && lock.targetId < numTargets)
            selectedNoteTargets.set (lock.targetId);
}

//==============================================================================
bool KeysealInteractionService::getTargetVisualState (const juce::String& parameterId, TargetVisualState& out) const
{
    const auto* definition = ORLUNE::KeySeal::TargetRegistry::findByPersistentId (parameterId);
    if (definition == nullptr)
        return false;

    auto& controller = processor.getKeySealController();
    const auto target = definition->id;
    const bool noteSelected = selectedNote >= 0;
    out.isTarget = true;
    out.targetId = target;
    out.isDiscrete = definition->isDiscrete;
    out.eligible = noteSelected ? controller.isTargetEligible (parameterId, selectedNote)
                                : controller.isTargetEligibleWithoutNote (target);
    // The subscript does no range check, so registry ids have to stay below numTargets.
    out.lockedOnSelectedNote = noteSelected && selectedNoteTargets[target];

    if (definition->isDiscrete)
    {
        out.globalIndex = controller.readGlobalDiscreteIndex (target);
        out.effectiveIndex = noteSelected ? controller.readEffectiveDiscreteIndex (selectedNote, target) : out.globalIndex;
        // Indices are mirrored as floats, so index 3 also reads as 3.0 for callers that use only
        // the value fields.
        out.globalValue = (float)out.globalIndex;
        out.effectiveValue = (float)out.effectiveIndex;
    }
    else
    {
        out.globalValue = controller.readGlobalBase (target);
        out.effectiveValue = noteSelected ? controller.readEffectiveNoteBase (selectedNote, target) : out.globalValue;
    }
    return true;
}

void KeysealInteractionService::showReadout (juce::Component& component, juce::Point<float> anchor,
                                             juce::Rectangle<float> bounds, const ReadoutPayload& payload,
                                             int trigger, bool force)
{
    if (readoutOverlay == nullptr)
        return;
    // The trigger is limited to 0..4 before the cast, so 7 is passed on as 4.
    readoutOverlay->showFor (component, editor, anchor, bounds, payload.title, payload.primary, payload.secondary,
                             payload.footer, payload.accent, payload.overlayFlag,
                             static_cast<OrluneNativeReadoutOverlay::Trigger> (juce::jlimit (0, 4, trigger)), force);
}

void KeysealInteractionService::hideReadout()
{
    if (readoutOverlay != nullptr)
        readoutOverlay->hideImmediately();
}
