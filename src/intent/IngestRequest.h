#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

namespace orlune
{
class HttpClient;
}

namespace orlune::intent
{
// What came back from one POST to the dataset-ingest service.
struct IngestResponse
{
    // False when no connection could be made or no answer was read.
    bool opened = false;
    // The HTTP status; 0 when none was received.
    int status = 0;
    juce::String body;

    // "http_" and the status, or "transport_error" when nothing answered.
    juce::String codeText() const;
};

// How the service answered a batch of `eventCount` events.
enum class IngestVerdict
{
    accepted,       // every event is stored (or was a duplicate) and none was rejected
    tooLarge,       // the batch is too big for the service
    ingestDisabled, // the service takes no data now; sending again will not help
    failure         // anything else; worth another try later
};

IngestVerdict judgeIngestResponse (const IngestResponse& response, int eventCount);

// Sends batches one POST at a time from the uploader thread through the app's HTTP client, and
// lets another thread abort the request in flight.
class IngestRequest
{
public:
    static constexpr int kConnectionTimeoutMs = 15000;
    // The most one POST may take, from its connection to the end of the answer: the largest
    // batch (1 MiB) at 10 KiB a second, with room to spare.
    static constexpr double kDeadlineMs = 120000.0;

    explicit IngestRequest (double deadlineMs = kDeadlineMs);

    // Uploader thread. POSTs `body` with the extra header lines (each ending in CR LF) to an
    // address the outgoing-address rule allows (isIngestEndpointAllowed), waits up to 15 s to
    // connect, follows no redirect and reads the answer, at most its first 64 KiB. The whole
    // request ends at the deadline: an answer not read by then counts as none (unopened, status
    // 0), as does one cancelled. Returns at once, unopened, after cancel().
    IngestResponse post (const juce::String& endpoint, const juce::MemoryBlock& body, const juce::String& headers);

    // Any thread. Aborts the request in flight, if any, and every later one until reset().
    // It waits up to CancellableWebStream::stalledCallGraceMs for a call on the request's
    // stream to end.
    void cancel();
    // Any thread. Lets requests through again.
    void reset();

private:
    const double deadlineMs;
    std::mutex lock;
    HttpClient* inFlight = nullptr;
    bool cancelled = false;
};
} // namespace orlune::intent
