#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace orlune::state
{
// Clears the processor's state-load flag on the message thread, after everything that was
// queued before the trigger (the parameter and property notifications of a restore) has
// been handled, then tells `onCleared` (message thread). Several triggers before it runs are
// served by one clear. Trigger from any thread.
class DeferredStateLoadClear final : public juce::AsyncUpdater
{
public:
    explicit DeferredStateLoadClear (std::atomic<bool>& stateLoadInProgressFlag)
        : flag (stateLoadInProgressFlag)
    {
    }
    ~DeferredStateLoadClear() override { cancelPendingUpdate(); }

    void handleAsyncUpdate() override
    {
        flag.store (false);
        if (onCleared)
            onCleared();
    }

    std::function<void()> onCleared;

private:
    std::atomic<bool>& flag;
};
} // namespace orlune::state
