#pragma once

#include "dsp/voice/PointBuffer.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

// The processor's current MSEG point set of each envelope role (amplitude, filter, mod 1,
// mod 2), prepared off the audio thread. The voices copy a role's pointer under the one
// mutex, the only lock a voice takes; a replaced set is kept here until no voice holds it
// and is then freed by a later writer, never on the audio thread.
class MsegPointSets
{
public:
    static constexpr int kRoles = 4;

    // Installs a prepared set for a role (null: the role has no points). Message thread.
    void set (int role, std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> prepared);

    // A copy of the role's pointer, taken under the mutex. Any thread; audio thread safe.
    std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> get (int role) const;

    // Replaced sets still waiting for their last reader. Message thread.
    size_t getRetiredCount() const;

private:
    mutable std::mutex msegLock;
    std::array<std::shared_ptr<const ORLUNE::Envelopes::PointBuffer>, kRoles> sets;
    std::vector<std::shared_ptr<const ORLUNE::Envelopes::PointBuffer>> retired;
};
