#pragma once

#include <cstdint>
#include <mutex>

namespace orlune
{
// The user's data-sharing choice as saved: "velmiraParticipationEnabled" of the global UI
// settings, off when absent. Every reader of the saved choice asks here. Message thread only.
bool isDataSharingSettingOn();

// The data-sharing choice in force for this process: off at start, set by the processor's
// start-up and by the data-sharing switch. Writers of shared data test it under appendLock()
// around each append, and setOn (false) takes that lock, so an opt-out waits for an append in
// progress and nothing checked before it lands after it.
class DataSharingConsent
{
public:
    // Any thread.
    static bool isOn() noexcept;

    // Message thread only. Turning off waits for an append that holds appendLock().
    static void setOn (bool on);

    // The one lock a writer holds across its isOn() check and its append. Any thread.
    static std::mutex& appendLock();

    // How many times this process's sharing was turned off (setOn (false)), by any instance.
    // What waited when it was turned off must never leave, also when it is turned on again
    // before an uploader's next pass: an uploader that finds the count moved since its last
    // purge purges before it sends anything. Any thread.
    static std::uint64_t optOutCount() noexcept;
};
} // namespace orlune
