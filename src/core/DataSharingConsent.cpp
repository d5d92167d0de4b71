#include "core/DataSharingConsent.h"

#include "core/GlobalUiProps.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

namespace orlune
{
namespace
{
std::atomic<bool> consentOn{false};
} // namespace

bool isDataSharingSettingOn()
{
    return ui::getGlobalUiProps().getBoolValue ("velmiraParticipationEnabled", false);
}

bool DataSharingConsent::isOn() noexcept
{
    return consentOn.load (std::memory_order_acquire);
}

void DataSharingConsent::setOn (bool on)
{
    if (on)
    {
        consentOn.store (true, std::memory_order_release);
        return;
    }

    const std::lock_guard<std::mutex> waitForAppend (appendLock());
    consentOn.store (false, std::memory_order_release);
}

std::mutex& DataSharingConsent::appendLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace orlune
