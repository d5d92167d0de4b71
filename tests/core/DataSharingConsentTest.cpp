/*
 * Covers the saved data sharing setting, which reads as off until true is stored, and the flag in
 * DataSharingConsent that writers check before appending. The flag and its lock work together: a
 * writer holds appendLock from its check to the end of its append, and setOn (false) has to wait
 * for that lock.
 */
#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using orlune::DataSharingConsent;

constexpr const char* kConsentKey = "velmiraParticipationEnabled";

TEST (DataSharingConsent, TheSavedSettingIsOffUnlessTheUserTurnedItOn)
{
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.removeValue (kConsentKey);
    EXPECT_FALSE (orlune::isDataSharingSettingOn());

    settings.setValue (kConsentKey, true);
    EXPECT_TRUE (orlune::isDataSharingSettingOn());
    settings.setValue (kConsentKey, false);
    EXPECT_FALSE (orlune::isDataSharingSettingOn());
    settings.removeValue (kConsentKey);
}

TEST (DataSharingConsent, TurningOffWaitsForAnAppendInProgress)
{
    DataSharingConsent::setOn (true);
    ASSERT_TRUE (DataSharingConsent::isOn());

    // A writer checks the flag and appends under the lock; the opt-out must not finish
    // between the two.
    std::atomic<bool> checked{false}, release{false}, appended{false};
    std::thread writer ([&] {
        const std::lock_guard<std::mutex> lock (DataSharingConsent::appendLock());
        // Called with appendLock held, so isOn must not take that mutex itself.
        if (!DataSharingConsent::isOn())
            return;
        checked = true;
        while (!release)
            std::this_thread::yield();
        appended = true;
    });
    // Opting out before the writer holds the lock could make it return early, with nothing left to
    // wait for.
    while (!checked)
        std::this_thread::yield();

    std::atomic<bool> turnedOff{false};
    std::thread optOut ([&] {
        DataSharingConsent::setOn (false);
        turnedOff = true;
    });
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_FALSE (turnedOff) << "the opt-out did not wait for the append";
    EXPECT_TRUE (DataSharingConsent::isOn());

    // Release comes before the joins: the opt-out finishes only after the writer drops the lock.
    release = true;
    optOut.join();
    writer.join();
    EXPECT_TRUE (appended);
    EXPECT_FALSE (DataSharingConsent::isOn());

    // Once off, a writer's check under the lock sees it.
    const std::lock_guard<std::mutex> lock (DataSharingConsent::appendLock());
    EXPECT_FALSE (DataSharingConsent::isOn());
}
} // namespace
