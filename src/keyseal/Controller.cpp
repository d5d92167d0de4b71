/*
 * Edits the Key Seal locks stored as a child of the parameter state and publishes the runtime
 * compiled from them. An edit changes a copy of the state; commitEditedCandidateLocked then
 * compiles it, prepares the publication and only then swaps the child into the live tree, so a
 * failed edit leaves the live locks as they were. Most edits go through runAutoTransaction, which
 * adds the undo hooks and joins an open gesture. The mutex covers the edit and the commit, while
 * the callbacks run without it.
 */
#include "keyseal/Controller.h"

#include "keyseal/Document.h"
#include "keyseal/KeySealIds.h"
#include "keyseal/LockReadCache.h"
#include "keyseal/TargetRegistry.h"

#include <cmath>
#include <memory>

namespace ORLUNE::KeySeal
{
namespace
{
constexpr float kRollbackMirrorTolerance = 0.0001f;

const char* const kReentrantEditMessage = "Key Seal is busy committing another change; the edit was not applied.";
const char* const kEditSaturatedMessage = "Key Seal runtime publication is saturated; logical edit was not committed.";
const char* const kCommitFailedMessage = "Prepared Key Seal publication commit failed.";

void setError (juce::String* error, const juce::String& message)
{
    if (error != nullptr)
        *error = message;
}

// Out-of-range notes are moved to the nearest end instead of being refused: -3 becomes 0.
int clampNote (int note) noexcept
{
    return juce::jlimit (0, kNoteCount - 1, note);
}
} // namespace

Controller::Controller (juce::AudioProcessorValueTreeState& parametersToUse, RuntimePublication& publicationToUse)
    : parameters (parametersToUse)
    , publication (publicationToUse)
    , readCache (std::make_unique<LockReadCache> (parametersToUse.state))
{
    // Filled in the order of kDefinitions, so a definition's index also finds its raw value.
    rawValues.reserve (kDefinitions.size());
    for (const auto& definition : kDefinitions)
        rawValues.push_back (parameters.getRawParameterValue (definition.persistentId));
}

// Defaulted here, where LockReadCache is a complete type, which destroying the unique_ptr needs.
Controller::~Controller() = default;

void Controller::setCallbacks (Callbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
}

void Controller::setPublishFaultInjector (std::function<void (RuntimePublication::PreparedPublish&)> injector)
{
    publishFaultInjector = std::move (injector);
}

// Catches a call from inside a commit, such as from a tree listener that swapKeySealChild fires
// while this thread holds the mutex. A call from another thread is not refused; it waits for the
// lock.
bool Controller::refuseReentrantEdit (juce::String* error) const
{
    if (!mutex.isHeldByCurrentThread())
        return false;

    setError (error, kReentrantEditMessage);
    return true;
}

bool Controller::runAutoTransaction (const juce::String& name, const Edit& edit, juce::String* error)
{
    if (refuseReentrantEdit (error))
        return false;

    // Inside an open gesture the depth is already above 0, so the edit joins that undo step: it
    // calls no undo hook, and its failure does not cancel the gesture.
    const bool outermost = transactionDepth == 0;
    if (outermost)
    {
        // Set before the hook runs, so an edit made from the hook counts as nested and opens no
        // second transaction.
        transactionDepth = 1;
        if (callbacks.beginUndoTransaction)
            callbacks.beginUndoTransaction (name);
    }

    OwnedMutex::Lock lock (mutex);
    auto candidate = parameters.copyState();

    juce::String message;
    // An edit that returns false never reaches the commit, and its half-changed copy is dropped.
    // After a successful commit the mutex is already released; after a failure it is still held
    // here.
    const bool committed = edit (candidate, &message) && commitEditedCandidateLocked (candidate, true, &message, lock);

    // The undo hooks run without the mutex, so they may call back into the controller.
    lock.unlock();

    if (outermost)
    {
        if (committed)
        {
            // The depth is tested again because the stateChanged callback has run since and may
            // have ended or cancelled the transaction.
            if (transactionDepth > 0 && --transactionDepth == 0 && callbacks.endUndoTransaction)
                callbacks.endUndoTransaction();
        }
        else if (transactionDepth > 0)
        {
            transactionDepth = 0;
            if (callbacks.cancelUndoTransaction)
                callbacks.cancelUndoTransaction();
        }
    }

    // The caller's text is written only on failure; after a success it stays as it was.
    if (!committed)
        setError (error, message);

    return committed;
}

// Needs the mutex held through the given lock. On success it returns with the lock released, on
// failure with it still held.
bool Controller::commitEditedCandidateLocked (juce::ValueTree candidate, bool notify, juce::String* error,
                                              OwnedMutex::Lock& lock)
{
    jassert (lock.ownsLock());

    auto runtime = std::make_unique<Runtime>();
    CompileDiagnostics diagnostics;
    if (!Document::compile (candidate, *runtime, &diagnostics))
    {
        setError (error, diagnostics.errors.joinIntoString (" "));
        return false;
    }

    auto prepared = publication.prepare (*runtime);
    if (!prepared.isValid())
    {
        setError (error, kEditSaturatedMessage);
        return false;
    }

    // Runs between preparing and the canCommit() check, so a failure it provokes still finds the
    // live tree unchanged.
    if (publishFaultInjector)
        publishFaultInjector (prepared);

    // Everything that could make the commit fail is checked before the live tree changes,
    // so tree and runtime never disagree.
    if (!prepared.canCommit())
    {
        setError (error, kCommitFailedMessage);
        return false;
    }

    swapKeySealChild (candidate);

    const bool published = prepared.commit();
    jassert (published); // cannot fail once canCommit() held under the writer lock
    juce::ignoreUnused (published);
    // Done while the mutex is still held, so the next thread to take it does not meet entries
    // cached from the old tree.
    readCache->invalidate();

    // Released before the callback, so that stateChanged may itself edit locks without being
    // refused as re-entrant.
    lock.unlock();

    if (notify && callbacks.stateChanged)
        callbacks.stateChanged();

    return true;
}

void Controller::swapKeySealChild (const juce::ValueTree& candidate)
{
    // The new child goes in before the old one leaves. Only the first "KeySeal" child
    // counts, so a listener fired in between sees the old locks whole, and after the
    // removal the new ones, never a state without either.
    auto live = parameters.state;
    // Must be looked up before the append: the handle keeps pointing at the old child, whichever
    // children follow.
    const auto old = live.getChildWithName (Ids::keySeal);

    // A tree node has one parent, so a copy goes in and the candidate stays whole. The null undo
    // manager keeps the swap out of ValueTree undo; undo is left to the callbacks. A candidate
    // without the child just loses the old one below, which is how clearAllLocks works.
    if (const auto incoming = candidate.getChildWithName (Ids::keySeal); incoming.isValid())
        live.appendChild (incoming.createCopy(), nullptr);

    if (old.isValid())
        live.removeChild (old, nullptr);
}

void Controller::beginGestureTransaction (const juce::String& name)
{
    // Only the step from 0 to 1 opens an undo transaction; gestures begun inside it merely count
    // up.
    if (transactionDepth++ == 0 && callbacks.beginUndoTransaction)
        callbacks.beginUndoTransaction (name);
}

void Controller::endGestureTransaction (bool commit)
{
    // Ignores an end without a begin, including the outer ends that still arrive after an inner
    // cancel has reset the depth.
    if (transactionDepth <= 0)
        return;

    if (commit)
    {
        if (--transactionDepth == 0 && callbacks.endUndoTransaction)
            callbacks.endUndoTransaction();
    }
    else
    {
        // A cancel drops all levels at once: at depth 3 it goes straight to 0, and the two
        // remaining ends do nothing.
        transactionDepth = 0;
        if (callbacks.cancelUndoTransaction)
            callbacks.cancelUndoTransaction();
    }
}

bool Controller::setLock (int note, TargetId target, LockMode mode, float value, juce::String* error)
{
    return runAutoTransaction (
        "Key Seal Lock",
        [=] (juce::ValueTree& tree, juce::String* e) { return Document::setLock (tree, note, target, mode, value, e); },
        error);
}

bool Controller::setDiscreteLock (int note, TargetId target, int nativeIndex, juce::String* error)
{
    return runAutoTransaction (
        "Key Seal Discrete Lock",
        [=] (juce::ValueTree& tree, juce::String* e)
        { return Document::setDiscreteLock (tree, note, target, nativeIndex, e); },
        error);
}

bool Controller::removeLock (int note, TargetId target, juce::String* error)
{
    return runAutoTransaction (
        "Remove Key Seal Lock",
        [=] (juce::ValueTree& tree, juce::String* e) { return Document::removeLock (tree, note, target, e); }, error);
}

bool Controller::restoreLockForRollback (int note, TargetId target, LockMode mode, float value, juce::String* error)
{
    return runAutoTransaction (
        "Restore Key Seal Lock",
        [=] (juce::ValueTree& tree, juce::String* e) { return Document::setLock (tree, note, target, mode, value, e); },
        error);
}

bool Controller::removeLockForRollback (int note, TargetId target, juce::String* error)
{
    return runAutoTransaction (
        "Restore Key Seal Lock",
        [=] (juce::ValueTree& tree, juce::String* e) { return Document::removeLock (tree, note, target, e); }, error);
}

bool Controller::restoreDiscreteLockForRollback (int note, TargetId target, float value, bool hasNativeIndex,
                                                 int nativeIndex, juce::String* error)
{
    // Restores a discrete lock from a recorded value and optional index. Returning false at any
    // step is harmless to the live state, since the tree is a copy that is then dropped.
    const auto edit = [=] (juce::ValueTree& tree, juce::String* e)
    {
        const auto& definition = TargetRegistry::definitionFor (target);
        if (!definition.isDiscrete || !std::isfinite (value) || value < 0.0f || value > 1.0f)
        {
            setError (e, "Key Seal discrete rollback snapshot is invalid.");
            return false;
        }

        const auto lo = definition.minNativeIndex;
        const auto hi = definition.maxNativeIndex;
        // A snapshot without an index gets one derived from its 0 to 1 value, so both kinds pass
        // the same range check.
        const auto index = hasNativeIndex ? nativeIndex : TargetRegistry::nativeIndexOfUnit (definition, value);

        if (hi < lo || index < lo || index > hi)
        {
            setError (e, "Key Seal discrete rollback index is invalid.");
            return false;
        }

        const auto mirrored = static_cast<float> (TargetRegistry::unitPositionOfIndex (definition, index));
        // A recorded index and value must describe the same position: if the index maps to 0.5, a
        // value of 0.5002 is off by 0.0002 and refused. A derived index is not compared.
        if (hasNativeIndex && std::abs (mirrored - value) > kRollbackMirrorTolerance)
        {
            setError (e, "Key Seal discrete rollback mirror is inconsistent.");
            return false;
        }

        // Goes first because it creates the lock node that the lines below look up and overwrite.
        if (!Document::setDiscreteLock (tree, note, target, index, e))
            return false;

        const auto noteNode = Document::findNoteNode (Document::getOrCreateKeyseal (tree), note);
        if (!noteNode.isValid())
        {
            setError (e, "Key Seal rollback note disappeared.");
            return false;
        }

        auto lock = Document::findLockNode (noteNode, definition.persistentId);
        if (!lock.isValid())
        {
            setError (e, "Key Seal rollback lock disappeared.");
            return false;
        }

        // Puts back the recorded value itself, not the position computed from the index, and
        // leaves an index only if the snapshot had one.
        lock.setProperty (Ids::mode, Ids::kAbsolute, nullptr);
        lock.setProperty (Ids::value, static_cast<double> (value), nullptr);
        if (hasNativeIndex)
            lock.setProperty (Ids::nativeIndex, nativeIndex, nullptr);
        else
            lock.removeProperty (Ids::nativeIndex, nullptr);
        return true;
    };

    return runAutoTransaction ("Restore Key Seal Discrete Lock", edit, error);
}

// Matches the stored text id without asking the registry, so it also reaches locks whose target
// has no registry row.
bool Controller::removeLockByPersistentTargetId (int note, const juce::String& persistentTargetId, juce::String* error)
{
    const auto edit = [=] (juce::ValueTree& tree, juce::String* e)
    {
        if (note < 0 || note >= kNoteCount || persistentTargetId.trim().isEmpty())
        {
            setError (e, "Key Seal persistent target identity is invalid.");
            return false;
        }

        // Looks the note up without creating anything. A note that is not there still counts as
        // success, so the unchanged state is committed and stateChanged fires.
        auto noteNode = Document::findNoteNode (tree.getChildWithName (Ids::keySeal), note);
        if (noteNode.isValid())
        {
            // Locks go first, so that a container they leave empty can be removed after them.
            Document::removeLocksWithTarget (noteNode, persistentTargetId);
            Document::removeEmptyContainers (tree, noteNode);
        }

        return true;
    };

    return runAutoTransaction ("Remove Legacy Key Seal Lock", edit, error);
}

bool Controller::clearNote (int note, juce::String* error)
{
    const auto midi = clampNote (note);
    return runAutoTransaction (
        "Clear Key Seal Note", [=] (juce::ValueTree& tree, juce::String*) { return Document::clearNote (tree, midi); },
        error);
}

bool Controller::copyNote (int note)
{
    const auto midi = clampNote (note);
    const auto lock = lockForRead();
    const auto state = parameters.copyState();
    const auto noteNode = Document::findNoteNode (state.getChildWithName (Ids::keySeal), midi);
    // Copying a note without a node empties the clipboard and returns false, so an earlier copy is
    // lost.
    clipboard = noteNode.isValid() ? noteNode.createCopy() : juce::ValueTree();
    return clipboard.isValid();
}

bool Controller::pasteNote (int note, juce::String* error)
{
    // Checked here as well, because the clipboard is read under the mutex before
    // runAutoTransaction makes its own check.
    if (refuseReentrantEdit (error))
        return false;

    const auto midi = clampNote (note);
    juce::ValueTree payload;
    {
        // The inner scope must end before runAutoTransaction is called, which would refuse the
        // edit if this thread still held the mutex.
        const OwnedMutex::Lock lock (mutex);
        if (!clipboard.isValid())
        {
            setError (error, "No Key Seal note has been copied.");
            return false;
        }
        payload = clipboard.createCopy();
    }

    const auto edit = [midi, payload] (juce::ValueTree& tree, juce::String* e)
    {
        if (midi < 0 || midi >= kNoteCount)
        {
            setError (e, "MIDI note must be 0..127.");
            return false;
        }

        // Cleared first, so a paste replaces the note's locks instead of merging with them. If a
        // later check fails, only the copy has lost them.
        Document::clearNote (tree, midi);

        if (!payload.isValid())
            return true;

        if (!payload.hasType (Ids::note))
        {
            setError (e, "Copied Key Seal payload has invalid node type.");
            return false;
        }

        if (payload.getNumChildren() > kMaxLocksPerNote)
        {
            setError (e, "Copied Key Seal payload exceeds 16 locks.");
            return false;
        }

        auto pasted = payload.createCopy();
        // The copied node still has its source note's number: a note copied from 60 and pasted on
        // 64 must say 64 to be found there.
        pasted.setProperty (Ids::midi, midi, nullptr);
        Document::getOrCreateKeyseal (tree).appendChild (pasted, nullptr);
        return true;
    };

    return runAutoTransaction ("Paste Key Seal Note", edit, error);
}

bool Controller::clearAllLocks (juce::String* error)
{
    if (refuseReentrantEdit (error))
        return false;

    // Commits directly instead of through runAutoTransaction, so no undo hook is called, and
    // passing false for notify keeps stateChanged from firing. Without any locks stored it still
    // publishes.
    OwnedMutex::Lock lock (mutex);
    auto candidate = parameters.copyState();
    candidate.removeChild (candidate.getChildWithName (Ids::keySeal), nullptr);
    return commitEditedCandidateLocked (candidate, false, error, lock);
}
} // namespace ORLUNE::KeySeal
