/*
 * Reads and edits the tree of KeySeal, Note and Lock nodes below a sound-state root. The setters
 * check note, target, mode and value first, then find or create the nodes leading to the lock and
 * write its properties. Removal takes out the lock or note and then prunes containers left empty,
 * because compile rejects a Note without children. Listing is more lenient than compile: it also
 * reports unknown targets and malformed modes. Changes are made without an undo manager, so they
 * record no undo steps of their own.
 */
#include "keyseal/Document.h"

#include "keyseal/KeySealIds.h"
#include "keyseal/StoredValues.h"
#include "keyseal/TargetRegistry.h"

#include <cmath>

namespace ORLUNE::KeySeal
{
namespace
{
bool isValidNote (int midi) noexcept
{
    return midi >= 0 && midi < kNoteCount;
}

void fail (juce::String* error, const juce::String& message)
{
    if (error != nullptr)
        *error = message;
}

// The note's "Note" node and in it the target's "Lock" node, both created when missing.
// Refuses a new lock on a note that already holds 16 children.
juce::ValueTree findOrCreateLock (juce::ValueTree& root, int midi, const TargetDefinition& definition,
                                  juce::String* error)
{
    // ValueTree objects are handles to shared nodes, so changes made through `keySeal` and `note`
    // land in the caller's root.
    auto keySeal = Document::getOrCreateKeyseal (root);
    auto note = Document::findNoteNode (keySeal, midi);

    if (!note.isValid())
    {
        note = juce::ValueTree (Ids::note);
        note.setProperty (Ids::midi, midi, nullptr);
        keySeal.appendChild (note, nullptr);
    }

    // Looked up before the capacity test, so a full note still accepts changes to its 16 existing
    // locks; only a 17th is refused.
    if (auto existing = Document::findLockNode (note, definition.persistentId); existing.isValid())
        return existing;

    if (note.getNumChildren() >= kMaxLocksPerNote)
    {
        fail (error, "This note already contains 16 locks.");
        return {};
    }

    // The new node has only a target. The calling setter must add mode and value, since compile
    // rejects a lock that lacks either.
    juce::ValueTree lock (Ids::lock);
    lock.setProperty (Ids::target, juce::String (definition.persistentId), nullptr);
    note.appendChild (lock, nullptr);
    return lock;
}
} // namespace

juce::ValueTree Document::findNoteNode (const juce::ValueTree& keySeal, int midi)
{
    if (!keySeal.isValid())
        return {};

    // With two nodes for the same note the first one wins here, whereas compile refuses such a
    // tree.
    for (const auto& child : keySeal)
        if (child.hasType (Ids::note) && StoredValues::toInt (child[Ids::midi]) == midi)
            return child;

    return {};
}

juce::ValueTree Document::getOrCreateKeyseal (juce::ValueTree& root)
{
    auto keySeal = root.getChildWithName (Ids::keySeal);

    if (!keySeal.isValid())
    {
        keySeal = juce::ValueTree (Ids::keySeal);
        keySeal.setProperty (Ids::version, Ids::kSchemaVersion, nullptr);
        root.appendChild (keySeal, nullptr);
    }
    else if (!keySeal.hasProperty (Ids::version))
    {
        // Only a missing version is filled in. A different version is left alone, so an edit does
        // not make an unsupported tree pass compile.
        keySeal.setProperty (Ids::version, Ids::kSchemaVersion, nullptr);
    }

    return keySeal;
}

std::vector<LockInfo> Document::listLocks (const juce::ValueTree& root, int midi)
{
    return isValidNote (midi) ? listNoteLocks (root.getChildWithName (Ids::keySeal), midi) : std::vector<LockInfo>();
}

std::vector<LockInfo> Document::listNoteLocks (const juce::ValueTree& keySeal, int midi)
{
    std::vector<LockInfo> locks;
    if (!isValidNote (midi))
        return locks;

    const auto note = findNoteNode (keySeal, midi);
    if (!note.isValid())
        return locks;

    // The cap applies to the reservation alone; a node with more than 16 Lock children is still
    // listed in full.
    locks.reserve (static_cast<std::size_t> (juce::jmin (note.getNumChildren(), kMaxLocksPerNote)));

    for (const auto& child : note)
    {
        if (!child.hasType (Ids::lock))
            continue;

        LockInfo info;
        info.persistentTargetId = child[Ids::target].toString();
        const auto* definition = TargetRegistry::findByPersistentId (info.persistentTargetId);
        info.targetKnown = definition != nullptr;
        // Zero is also a possible real id, so callers must check targetKnown before using
        // targetId.
        info.targetId = definition != nullptr ? definition->id : TargetId{0};
        // Mode text other than the absolute one, including a missing property, is listed as
        // relative, although compile accepts only the two exact spellings.
        info.mode = child[Ids::mode].toString() == Ids::kAbsolute ? LockMode::Absolute : LockMode::Relative;
        info.value = StoredValues::toFloat (child[Ids::value]);

        if (const auto index = StoredValues::readNativeIndex (child[Ids::nativeIndex]))
        {
            info.hasNativeIndex = true;
            info.nativeIndex = *index;
        }
        else if (definition != nullptr && definition->isDiscrete)
        {
            // An index derived from the value is filled in without setting hasNativeIndex, which
            // keeps it distinguishable from a stored one.
            info.nativeIndex = TargetRegistry::nativeIndexOfUnit (*definition, info.value);
        }

        locks.push_back (std::move (info));
    }

    return locks;
}

bool Document::setLock (juce::ValueTree& root, int midi, TargetId target, LockMode mode, float value,
                        juce::String* error)
{
    if (!isValidNote (midi))
    {
        fail (error, "MIDI note must be 0..127.");
        return false;
    }

    const auto& definition = TargetRegistry::definitionFor (target);
    const bool relative = mode == LockMode::Relative;
    const bool modeAllowed = relative ? definition.allowsRelative : definition.allowsAbsolute;
    // Relative values span -1..1 and absolute ones 0..1, so -0.25 passes as relative and fails as
    // absolute. NaN and infinities fail in both modes.
    const bool valueValid =
        std::isfinite (value) && (relative ? std::abs (value) <= 1.0f : value >= 0.0f && value <= 1.0f);

    // All arguments are judged before findOrCreateLock runs, so a rejected call creates no empty
    // Note or half-filled Lock.
    if (definition.isDiscrete || !modeAllowed || !valueValid)
    {
        fail (error, "Key Seal lock mode/value is invalid.");
        return false;
    }

    auto lock = findOrCreateLock (root, midi, definition, error);
    if (!lock.isValid())
        return false;

    lock.setProperty (Ids::mode, relative ? Ids::kRelative : Ids::kAbsolute, nullptr);
    lock.setProperty (Ids::value, static_cast<double> (value), nullptr);
    // A leftover index would make listNoteLocks report hasNativeIndex for a continuous target.
    lock.removeProperty (Ids::nativeIndex, nullptr);
    return true;
}

bool Document::setDiscreteLock (juce::ValueTree& root, int midi, TargetId target, int nativeIndex, juce::String* error)
{
    if (!isValidNote (midi))
    {
        fail (error, "MIDI note must be 0..127.");
        return false;
    }

    const auto& definition = TargetRegistry::definitionFor (target);
    // When the target's range is empty, no index can satisfy both bounds, so every call is
    // refused.
    if (!definition.isDiscrete || !definition.allowsAbsolute || nativeIndex < definition.minNativeIndex ||
        nativeIndex > definition.maxNativeIndex)
    {
        fail (error, "Key Seal discrete target/index is invalid.");
        return false;
    }

    auto lock = findOrCreateLock (root, midi, definition, error);
    if (!lock.isValid())
        return false;

    lock.setProperty (Ids::mode, Ids::kAbsolute, nullptr);
    lock.setProperty (Ids::nativeIndex, nativeIndex, nullptr);
    // Index and unit position must be written together: compile rejects a lock whose value strays
    // from the position of its index.
    lock.setProperty (Ids::value, TargetRegistry::unitPositionOfIndex (definition, nativeIndex), nullptr);
    return true;
}

bool Document::removeLock (juce::ValueTree& root, int midi, TargetId target, juce::String*)
{
    if (!isValidNote (midi))
        return false;

    auto note = findNoteNode (root.getChildWithName (Ids::keySeal), midi);
    // A note without a node has nothing to remove, which counts as success, so repeating a removal
    // is harmless.
    if (note.isValid())
    {
        removeLocksWithTarget (note, TargetRegistry::definitionFor (target).persistentId);
        removeEmptyContainers (root, note);
    }

    return true;
}

bool Document::clearNote (juce::ValueTree& root, int midi)
{
    if (!isValidNote (midi))
        return false;

    auto keySeal = root.getChildWithName (Ids::keySeal);
    if (keySeal.isValid())
    {
        if (const auto note = findNoteNode (keySeal, midi); note.isValid())
            keySeal.removeChild (note, nullptr);

        // Clearing the last note also drops the KeySeal node, leaving the root as it would be with
        // no locks at all.
        if (keySeal.getNumChildren() == 0)
            root.removeChild (keySeal, nullptr);
    }

    return true;
}

juce::ValueTree Document::findLockNode (const juce::ValueTree& note, const juce::String& persistentId)
{
    for (const auto& child : note)
        if (child.hasType (Ids::lock) && child[Ids::target].toString() == persistentId)
            return child;

    return {};
}

void Document::removeLocksWithTarget (juce::ValueTree& note, const juce::String& persistentId)
{
    // Runs from the last child to the first, so a removal does not shift the indices still to be
    // visited.
    for (int i = note.getNumChildren(); --i >= 0;)
    {
        const auto child = note.getChild (i);
        if (child.hasType (Ids::lock) && child[Ids::target].toString() == persistentId)
            note.removeChild (i, nullptr);
    }
}

void Document::removeEmptyContainers (juce::ValueTree& root, juce::ValueTree note)
{
    auto keySeal = root.getChildWithName (Ids::keySeal);

    // The note goes first because its removal may be what empties KeySeal. Removing the only lock
    // of the only note therefore deletes Lock, Note and KeySeal in turn, and compile accepts the
    // remaining root as having no locks.
    if (note.isValid() && note.getNumChildren() == 0)
        note.getParent().removeChild (note, nullptr);

    if (keySeal.isValid() && keySeal.getNumChildren() == 0)
        root.removeChild (keySeal, nullptr);
}
} // namespace ORLUNE::KeySeal
