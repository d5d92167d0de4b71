#pragma once

#include "core/HttpClient.h"
#include "updater/UpdaterRecords.h"

#include <optional>
#include <string>

namespace plinkhaus::updater
{
// The limits of one transfer's requests.
struct RequestLimits
{
    double budgetMs = 0.0;              // from the first request to the end of the body
    int longestConnectionTimeoutMs = 0; // the most each request's connection may wait
    double stallMs = 0.0;               // above 0: the most the body may go without a chunk
    // When set, the address and every redirect target must end in this file name.
    std::optional<std::string> expectedFileName;
};

// The updater's rules for the app's HTTP client: every request through `transport`; the
// address and every redirect target checked against the trusted prefix before it is asked
// for; any 3xx answer a redirect, its Location taken as it stands, at most three followed;
// each request's connection waits the whole milliseconds left of the budget, at most the
// limit's. `transport` must outlive the client.
orlune::HttpClient::Rules trustedRules (IUpdaterTransport& transport, const std::string& trustedPrefix,
                                        const RequestLimits& limits, const std::function<double()>& clock);

// Requests `url` through `client` (made with trustedRules and the transfer's cancel flag),
// following redirects; a fourth redirect answer fails. On success the client holds the 2xx
// answer with its body under the deadline's watch. Failures: `untrustedUrl`, `cancelled`,
// `timeout` (the budget ran out or the deadline fired) and `network` (no stream, or a final
// status outside 200-299). Blocks; worker threads.
UpdateFailure openTrusted (orlune::HttpClient& client, const std::string& url);
} // namespace plinkhaus::updater
