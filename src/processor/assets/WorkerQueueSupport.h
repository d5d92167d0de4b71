#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace ORLUNE
{
// The result side of the asset workers' hand-over (sample loads, sample-to-wavetable
// conversions); their requests travel through AssetRequestQueue.

// Posts a result to the message thread, where `callback` receives it only while `alive` still
// holds true: the posted call keeps its own copy of the flag, so it may run after its worker
// has gone. Without a running message loop the result is dropped. Any thread.
template <typename Result>
void postResultToMessageThread (const std::shared_ptr<std::atomic<bool>>& alive,
                                const std::function<void (Result)>& callback, Result result)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->hasStopMessageBeenSent())
        return;

    juce::MessageManager::callAsync (
        [flag = alive, callback, pending = std::make_shared<Result> (std::move (result))]
        {
            if (flag->load() && callback)
                callback (std::move (*pending));
        });
}
} // namespace ORLUNE
