#pragma once

#include <juce_core/juce_core.h>

namespace orlune::state
{
// One step of the undo history: the canonical full sound blob and its digest. Two
// snapshots are the same sound when their keys are equal.
struct UndoSnapshot
{
    juce::MemoryBlock blob;
    juce::String key; // MD5 of the blob's bytes, 32 lower-case hexadecimal digits
    // The step between this sound and the next replaced the whole sound (a load, the init
    // patch, a prompt-to-patch preview), not an edit of it: taking it back or again does too.
    bool wholeSound = false;
};

// A snapshot that a caller (a preset load, the init patch, a prompt-to-patch preview) captures
// before it replaces the whole sound and hands over, by move, only when the change succeeded.
struct StagedUndoSnapshot
{
    juce::MemoryBlock blob;
    juce::String key;
};

// The key of a blob: its MD5 digest as 32 lower-case hexadecimal digits (the digest of zero
// bytes for an empty blob). Any thread.
juce::String makeUndoSnapshotKey (const juce::MemoryBlock& blob);
} // namespace orlune::state
