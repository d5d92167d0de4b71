/*
 * Holds private copies of two trees and updates one dirty flag whenever either is set.
 */
#include "presets/DirtyStateTracker.h"

namespace orlune
{
void DirtyStateTracker::recompute()
{
    dirty = loadedState.isValid() && currentState.isValid() && !currentState.isEquivalentTo (loadedState);
}

void DirtyStateTracker::setLoadedState (const juce::ValueTree& state)
{
    if (!state.isValid())
    {
        loadedState = {};
        currentState = {};
        dirty = false;
        return;
    }

    loadedState = state.createCopy();
    // The first baseline also serves as current state, so the tracker starts out not dirty; an
    // existing current state is kept and compared.
    if (!currentState.isValid())
        currentState = loadedState.createCopy();
    recompute();
}

void DirtyStateTracker::setCurrentState (const juce::ValueTree& state)
{
    if (!state.isValid())
    {
        currentState = {};
        dirty = loadedState.isValid();
        return;
    }

    currentState = state.createCopy();
    recompute();
}
} // namespace orlune
