#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace orlune
{
// Whether the sound differs from the one last loaded or saved: compares a baseline ("loaded")
// with the latest tracked state ("current"), both private deep copies. Loads, saves and the
// init patch set the baseline; Key Seal edits set the current state. Parameter edits alone are
// not tracked. Message thread only.
class DirtyStateTracker
{
public:
    // A valid tree becomes the baseline (and the current state when there is none); an invalid
    // one empties both and clears the flag.
    void setLoadedState (const juce::ValueTree& state);

    // A valid tree becomes the current state; an invalid one empties it and leaves the tracker
    // dirty exactly when a baseline exists.
    void setCurrentState (const juce::ValueTree& state);

    bool isDirty() const noexcept { return dirty; }
    const juce::ValueTree& getLoadedState() const noexcept { return loadedState; }
    const juce::ValueTree& getCurrentState() const noexcept { return currentState; }

private:
    void recompute();

    juce::ValueTree loadedState;
    juce::ValueTree currentState;
    bool dirty = false;
};
} // namespace orlune
