#pragma once

#include "updater/UpdaterRecords.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace plinkhaus::updater
{
// The limits of one transfer's requests.
struct RequestLimits
{
    double budgetMs = 0.0;              // from the first request to the end of the body
    int longestConnectionTimeoutMs = 0; // the most each request's connection may wait
    // When set, the address and every redirect target must end in this file name.
    std::optional<std::string> expectedFileName;
};

// Stops the deadline watching the response's stream when it goes out of scope; declare it
// after the response it guards, so that the stream is no longer watched when it is destroyed.
struct StreamUnwatch
{
    StreamDeadline& deadline;
    ~StreamUnwatch();
};

// Requests `url` and follows up to three redirects by hand (a fourth redirect answer
// fails), each target checked against the trusted prefix before it is asked for. Before
// every request the cancel flag and the budget from `startMs` are read; each request's
// connection waits the whole milliseconds left of the budget, at most the limit's. On success
// `response` holds the 2xx answer with its stream under the deadline's watch. Failures:
// `untrustedUrl`, `cancelled`, `timeout` (the budget ran out or the deadline fired) and
// `network` (no stream, or a final status outside 200-299). Blocks; worker threads.
UpdateFailure openTrusted (IUpdaterTransport& transport, std::string url, const std::string& trustedPrefix,
                           const RequestLimits& limits, const std::function<double()>& clock, double startMs,
                           StreamDeadline& deadline, const std::atomic<bool>& cancelRequested, HttpResponse& response);
} // namespace plinkhaus::updater
