/*
 * Answers repeated reads of the lock tree from two stores filled separately: one compiled runtime
 * and one listing per note. Each read first checks that the stores came from the current root,
 * then fills what it lacks and returns it. Tree callbacks mark both stores stale together, and the
 * next read pays for the refill.
 */
#include "keyseal/LockReadCache.h"

#include "keyseal/Document.h"
#include "keyseal/KeySealIds.h"

namespace ORLUNE::KeySeal
{
LockReadCache::LockReadCache (juce::ValueTree& liveRoot)
    : root (liveRoot)
{
    root.addListener (this);
}

LockReadCache::~LockReadCache()
{
    root.removeListener (this);
}

void LockReadCache::invalidate() noexcept
{
    compiledValid = false;
    keySealFound = false;
    keySeal = {};
    readRoot = {};
    // Clearing the bits is enough: the old vectors stay in place until locksOf overwrites them.
    listed.reset();
}

void LockReadCache::forgetOtherRoot()
{
    // ValueTree compares by shared node, not by content, so an equal copy put in place of the
    // state counts as another root.
    if (readRoot != root)
    {
        invalidate();
        // Set after invalidate(), which clears readRoot; the other way round every read would
        // start afresh.
        readRoot = root;
    }
}

const Runtime* LockReadCache::runtime()
{
    forgetOtherRoot();
    if (!compiledValid)
    {
        if (compiled == nullptr)
            compiled = std::make_unique<Runtime>();
        compiledUsable = Document::compile (root, *compiled, nullptr);
        // A failed compile is remembered too, so a tree that does not compile is not tried again
        // on each read.
        compiledValid = true;
    }
    return compiledUsable ? compiled.get() : nullptr;
}

const std::vector<LockInfo>& LockReadCache::locksOf (int note)
{
    if (note < 0 || note >= kNoteCount)
        return none;

    forgetOtherRoot();
    if (!listed[(std::size_t)note])
    {
        if (!keySealFound)
        {
            keySeal = root.getChildWithName (Ids::keySeal);
            // Records that the lookup was made, even if it found no child.
            keySealFound = true;
        }
        listings[(std::size_t)note] = Document::listNoteLocks (keySeal, note);
        listed.set ((std::size_t)note);
    }
    return listings[(std::size_t)note];
}

bool LockReadCache::isLockNode (const juce::ValueTree& tree) noexcept
{
    return tree.hasType (Ids::keySeal) || tree.hasType (Ids::note) || tree.hasType (Ids::lock);
}

void LockReadCache::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    if (isLockNode (tree))
        invalidate();
}

void LockReadCache::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    if (isLockNode (parent) || isLockNode (child))
        invalidate();
}

void LockReadCache::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    // The parent test catches edits inside the lock tree; the child test catches a whole lock tree
    // leaving a parent of another type.
    if (isLockNode (parent) || isLockNode (child))
        invalidate();
}

void LockReadCache::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    if (isLockNode (parent))
        invalidate();
}

void LockReadCache::valueTreeRedirected (juce::ValueTree&)
{
    invalidate();
}
} // namespace ORLUNE::KeySeal
