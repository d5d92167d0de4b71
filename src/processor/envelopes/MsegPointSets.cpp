/*
 * Exchanges each role's set inside the lock but does its releasing and retiring after it, on the
 * writer's thread. Once exchanged out, a set can no longer be handed out by get.
 */
#include "processor/envelopes/MsegPointSets.h"

#include <algorithm>
#include <utility>

void MsegPointSets::set (int role, std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> prepared)
{
    if (role < 0 || role >= kRoles)
        return;

    std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> replaced;
    {
        const std::lock_guard<std::mutex> lock (msegLock);
        replaced = std::exchange (sets[(size_t)role], std::move (prepared));
    }

    // Sets that only this list still holds can no longer reach a voice: free them here.
    std::erase_if (retired, [] (const auto& set) { return set.use_count() == 1; });
    // With a count of 1 no reader has the old set, so it is freed on return.
    if (replaced != nullptr && replaced.use_count() > 1)
        retired.push_back (std::move (replaced));
}

std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> MsegPointSets::get (int role) const
{
    if (role < 0 || role >= kRoles)
        return {};
    const std::lock_guard<std::mutex> lock (msegLock);
    return sets[(size_t)role];
}

size_t MsegPointSets::getRetiredCount() const
{
    return retired.size();
}
