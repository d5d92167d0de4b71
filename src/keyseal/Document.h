#pragma once

#include "keyseal/CompileDiagnostics.h"
#include "keyseal/LockInfo.h"
#include "keyseal/LockMode.h"
#include "keyseal/Runtime.h"
#include "keyseal/TargetDefinition.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace ORLUNE::KeySeal
{
// Reads and edits the "KeySeal" child of a sound-state root that the caller owns, and
// compiles it into a Runtime. Static functions only; they take no lock, so the caller
// provides exclusion (the controller calls them on a private copy of the state).
// Functions with an `error` argument assign it only when they fail.
class Document
{
public:
    Document() = delete;

    // The first "Note" child of keySeal whose "midi" is the given note; invalid when none.
    static juce::ValueTree findNoteNode (const juce::ValueTree& keySeal, int midi);

    // The root's first "KeySeal" child (given "version" 1 when it has none), created and
    // appended when missing.
    static juce::ValueTree getOrCreateKeyseal (juce::ValueTree& root);

    // The locks of one note in child order; empty for a note outside 0..127 or without locks.
    static std::vector<LockInfo> listLocks (const juce::ValueTree& root, int midi);
    // The same, read from the "KeySeal" node itself (may be invalid: no locks).
    static std::vector<LockInfo> listNoteLocks (const juce::ValueTree& keySeal, int midi);

    // Creates or updates the lock of a continuous target.
    static bool setLock (juce::ValueTree& root, int midi, TargetId target, LockMode mode, float value,
                         juce::String* error);

    // Creates or updates the lock of a discrete target, storing the index and its unit position.
    static bool setDiscreteLock (juce::ValueTree& root, int midi, TargetId target, int nativeIndex,
                                 juce::String* error);

    // Removes the target's locks from the note (and containers left empty). False only for
    // a note outside 0..127; never assigns `error`.
    static bool removeLock (juce::ValueTree& root, int midi, TargetId target, juce::String* error);

    // Removes the note's "Note" node. False only for a note outside 0..127.
    static bool clearNote (juce::ValueTree& root, int midi);

    // The note's first "Lock" child whose "target" equals persistentId exactly; invalid when none.
    static juce::ValueTree findLockNode (const juce::ValueTree& note, const juce::String& persistentId);

    // Removes every "Lock" child of the note whose "target" equals persistentId exactly.
    static void removeLocksWithTarget (juce::ValueTree& note, const juce::String& persistentId);

    // Removes `note` when it has no children, then the "KeySeal" node when it has none.
    static void removeEmptyContainers (juce::ValueTree& root, juce::ValueTree note);

    // Validates the root's lock tree and compiles it into `runtime` (overwritten).
    // True when there is no lock tree or it is valid; on the first error records one
    // message in `diagnostics` (may be null) and returns false, leaving a partial runtime
    // that must not be used. Any thread; the root must not change meanwhile.
    static bool compile (const juce::ValueTree& root, Runtime& runtime, CompileDiagnostics* diagnostics);
};
} // namespace ORLUNE::KeySeal
