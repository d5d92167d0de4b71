#pragma once

#include <atomic>

namespace orlune::intent
{
// The uploader of shared generation data, owned by the processor. For now it only counts the
// requests for an immediate upload pass; the upload thread comes with the uploader's own work.
// Any thread.
class VelmiraDataSubmitter
{
public:
    // Asks for an upload pass now.
    void wakeNow() noexcept { ++wakeRequests; }

    std::atomic<int> wakeRequests{0};
};
} // namespace orlune::intent
