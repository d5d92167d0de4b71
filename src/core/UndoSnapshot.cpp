/*
 * Hashes the blob's raw bytes, so identical bytes give the same key.
 */
#include "core/UndoSnapshot.h"

#include <juce_cryptography/juce_cryptography.h>

namespace orlune::state
{
juce::String makeUndoSnapshotKey (const juce::MemoryBlock& blob)
{
    return juce::MD5 (blob.getData(), blob.getSize()).toHexString();
}
} // namespace orlune::state
