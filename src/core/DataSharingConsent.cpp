/*
 * Holds the consent in force and the opt-out count in process-wide atomics, apart from the saved
 * setting, which is looked up on each call. Opting in only sets the flag; opting out changes both
 * under the append lock.
 */
#include "core/DataSharingConsent.h"

#include "core/GlobalUiProps.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

namespace orlune
{
namespace
{
std::atomic<bool> consentOn{false};
std::atomic<std::uint64_t> optOuts{0};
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
    // Counted before the flag clears, so a reader that sees the cleared flag also sees the raised
    // count.
    optOuts.fetch_add (1, std::memory_order_acq_rel);
    consentOn.store (false, std::memory_order_release);
}

std::uint64_t DataSharingConsent::optOutCount() noexcept
{
    return optOuts.load (std::memory_order_acquire);
}

std::mutex& DataSharingConsent::appendLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace orlune
