#pragma once

#include "online/CatalogRecords.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace orlune::online
{
// The client of the Community library's catalog: one page of the list, or the detail of one
// item, each fetched with a GET on a worker thread of its own and handed to a callback on the
// message thread. Requests of one kind supersede each other: only the newest list request and
// the newest detail request ever call back, and nothing calls back once the service is gone.
// Keeps no cache.
//
// Answers are read up to 8 MiB and measured for nesting before they are parsed; redirects
// are followed by hand through the app's address policy (CommunityHttpGet).
//
// Message thread only; the workers reach the service only through the message thread.
class CatalogService
{
public:
    static constexpr size_t maxAnswerBytes = 8 * 1024 * 1024;
    static constexpr int connectionTimeoutMs = 10000;
    // The longest one request may take, answer included (CommunityHttpGet's deadline).
    static constexpr int requestDeadlineMs = 60000;
    // How long destruction waits for workers before leaving them to end on their own.
    static constexpr int stopTimeoutMs = 3000;

    struct Error
    {
        bool ok = true;
        bool unavailable = false;     // no connection could be opened, or it broke off the answer
        bool invalidResponse = false; // a 2xx answer that is not JSON, or a detail without an id
        int httpStatus = 0;           // the status of a non-2xx answer
        juce::String message;         // empty on success

        // A non-2xx outcome: "Online Library returned HTTP <status>." unless `text` is given.
        static Error makeHttp (int status, const juce::String& text);
        static Error makeUnavailable();
        // The build names no Community host: nothing was sent.
        static Error makeNotInBuild();
        // A 2xx answer whose body ended on a connection error (a body cut short).
        static Error makeInterrupted();
        static Error makeInvalidResponse();
    };

    // One list request; every field is sent only when set (numbers above 0, texts not blank
    // after trimming), in this order.
    struct ListQuery
    {
        int page = 0;
        int perPage = 0;
        juce::String q;
        juce::String source;
        juce::String assetClass;
        juce::String genre;
        juce::String tag;
        juce::String orderBy;
        juce::String order;
        juce::String hasPreview;
        juce::String packId;
    };

    struct ListResult
    {
        Error error;
        ListResponse response; // the empty page on failure
        ListQuery query;       // as it was asked
    };

    struct DetailResult
    {
        Error error;
        DetailResponse detail;   // the default detail on failure
        juce::String requestedId; // trimmed (as passed when it was blank)
    };

    // `baseUrl`: the Community API base address; kept trimmed and without trailing "/".
    // `deadlineMs`: each request's deadline.
    explicit CatalogService (const juce::String& baseUrl, int deadlineMs = requestDeadlineMs);
    // Stops the workers (waiting up to 3 s; one that is still blocked then ends on its own,
    // never killed), after which nothing calls back.
    ~CatalogService();

    const juce::String& getBaseUrl() const noexcept { return baseUrl; }

    // Starts a list request; its outcome arrives only through `onComplete`, and only while
    // it is the newest list request. Without a base address (a build that names no Community
    // host) nothing is sent, and the outcome is the not-in-this-build error; so for details.
    void fetchList (const ListQuery& query, std::function<void (const ListResult&)> onComplete);

    // Starts a detail request for the item's slug (or decimal id). A blank id calls back with
    // the unexpected-response error, without any request and without touching a running one.
    void fetchDetail (const juce::String& itemId, std::function<void (const DetailResult&)> onComplete);

    // "/presets" with the query string of `query` (no "?" when nothing is sent). Any thread.
    static juce::String buildListPath (const ListQuery& query);

    class WorkerBase;
    struct Impl;

private:
    const juce::String baseUrl;
    const int deadlineMs;
    std::shared_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (CatalogService)
};
} // namespace orlune::online
