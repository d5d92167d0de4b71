#pragma once

#include "updater/CheckOutcome.h"
#include "updater/UpdaterRecords.h"

#include <atomic>
#include <functional>

namespace plinkhaus::updater
{
// One release check up to its publication: a GET of the feed whose redirects are followed by
// hand, each target checked against the trusted prefix first (at most four requests), within
// 10,000 ms of the first request and 1 MiB of body, then the feed parsed and evaluated for
// this installation. `persisted` gives the coordinator's persisted state when the feed is
// evaluated; `cancelRequested` abandons the transfer (`cancelled`). Blocks; worker threads.
CheckOutcome runReleaseCheck (const ProductConfiguration& configuration, const RuntimeDependencies& dependencies,
                              const std::atomic<bool>& cancelRequested,
                              const std::function<PersistedState()>& persisted);
} // namespace plinkhaus::updater
