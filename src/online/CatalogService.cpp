/*
 * Fetches catalog lists and details on background threads and hands the parsed results to
 * callbacks on the message thread. A fetch raises the generation counter of its kind, supersedes
 * the previous worker and starts a new one; that worker performs the GET, has the JSON read into a
 * result and posts it. Delivery compares the result's generation with the counter, so an older
 * answer is dropped even if it was already queued. The service owns the shared state, while
 * workers and queued results hold weak pointers to it, which lets the destructor silence them by
 * releasing it. Lists and details have separate counters and workers, so neither cancels the
 * other.
 */
#include "online/CatalogService.h"

#include "core/RetiredThreads.h"
#include "core/ShallowParsing.h"
#include "online/CommunityApi.h"
#include "online/CommunityHttpGet.h"

#include <juce_events/juce_events.h>

namespace orlune::online
{
// Gives the list and detail workers, which are different template instances, one type that the
// shared state can own.
class CatalogService::WorkerBase : public juce::Thread
{
public:
    using juce::Thread::Thread;
};

// The counters are atomic, but the worker pointers and the superseded list have no lock, so
// fetches and destruction must not overlap on different threads.
struct CatalogService::Impl
{
    std::atomic<juce::uint64> listGeneration{0};
    std::atomic<juce::uint64> detailGeneration{0};
    std::unique_ptr<WorkerBase> listWorker;
    std::unique_ptr<WorkerBase> detailWorker;
    std::vector<std::unique_ptr<WorkerBase>> finishedWorkers; // superseded, maybe still running

    // Deletes every superseded worker whose thread has ended; never waits.
    void sweep()
    {
        // The running check matters because destroying a juce::Thread that still runs waits for it
        // to end, which would block the caller.
        std::erase_if (finishedWorkers,
                       [] (const auto& worker) { return worker == nullptr || ! worker->isThreadRunning(); });
    }

    // Asks the current worker of a kind to exit (its GET is cancelled) and moves it to the
    // superseded ones.
    void supersede (std::unique_ptr<WorkerBase>& current)
    {
        if (current == nullptr)
            return;
        // The signal goes out before ownership moves. The worker may keep running for a while, so
        // it is parked in the list and not deleted here.
        current->signalThreadShouldExit();
        finishedWorkers.push_back (std::move (current));
        // A worker that had already ended is freed at once by this second sweep.
        sweep();
    }

    // Starts a request of a kind as its newest: the worker of the one before is superseded,
    // and `make` builds the new one for the new generation.
    template <typename MakeWorker>
    void startNewest (std::atomic<juce::uint64> Impl::*counter, std::unique_ptr<WorkerBase>& current, MakeWorker&& make)
    {
        sweep();
        // Raising the counter first makes results of the previous request stale at once: with 4
        // running, the counter becomes 5 and an answer tagged 4 fails the check in dispatch.
        const auto generation = ++(this->*counter);
        supersede (current);
        // The member owns the new worker before its thread starts, so a later fetch or the
        // destructor can find and signal it.
        current = make (generation);
        current->startThread();
    }
};

namespace
{
using Error = CatalogService::Error;

const juce::String unavailableMessage ("Online Library unavailable. Check your internet connection or try again later.");
const juce::String notInBuildMessage ("Community is not available in this build of ORLUNE.");
const juce::String unexpectedMessage ("Online Library returned an unexpected response.");
const juce::String interruptedMessage (
    "Online Library connection was interrupted before the answer was complete. Check your internet connection or try again later.");

juce::String buildUserAgent()
{
    return makeCommunityUserAgent ("catalog-browser");
}

// The GET of one catalog address on `worker`: true with `out` set (void for a blank body)
// on a 2xx JSON answer; false otherwise. `error` is always set.
bool performGet (juce::Thread& worker, const juce::String& url, int deadlineMs, juce::var& out, Error& error)
{
    CommunityHttpGet request (worker, "Accept: application/json\r\nUser-Agent: " + buildUserAgent() + "\r\n",
                              CatalogService::connectionTimeoutMs, deadlineMs);
    // Without an opened connection there is no status to report, so this ends as unavailable.
    if (! request.open (url))
    {
        error = Error::makeUnavailable();
        return false;
    }

    // The body is read also for an error status, so the connection ends cleanly.
    juce::MemoryBlock body;
    // The outcome is kept for later and not acted on yet, because the status takes precedence over
    // it. The size is cast to int further down, so maxAnswerBytes must stay within an int's range.
    const auto read = request.readBody (body, CatalogService::maxAnswerBytes);
    request.close();

    const auto status = request.getStatusCode();
    // The status is judged before the read outcome: a 404 whose body broke off is still reported
    // as HTTP 404, not as an interrupted connection. The empty text selects the standard message.
    if (status < 200 || status > 299)
    {
        error = Error::makeHttp (status, {});
        return false;
    }
    if (read == CommunityHttpGet::BodyRead::failed)
    {
        error = Error::makeInterrupted();
        return false;
    }

    // An outcome that is neither failed nor whole leaves the text empty. Testing this flag again
    // below keeps such an answer from passing as a blank body; it ends as an invalid response.
    const bool whole = read == CommunityHttpGet::BodyRead::whole;

    const auto text = whole ? juce::String::createStringFromData (body.getData(), (int) body.getSize())
                            : juce::String();
    // A blank body counts as success with a void root, which the record readers turn into a record
    // of defaults, such as a list with no entries on page 1.
    if (whole && text.trim().isEmpty())
    {
        out = juce::var();
        error = {};
        return true;
    }

    // JUCE's parser recurses once per nesting level: a deep answer is measured first.
    const auto parsed = whole && parsing::jsonNestsWithin (text) ? juce::JSON::fromString (text) : juce::var();
    // Void covers an incomplete, too deeply nested or unparsable answer alike. A well-formed value
    // that is not an object passes here and is read as a record of defaults.
    if (parsed.isVoid())
    {
        error = Error::makeInvalidResponse();
        return false;
    }

    out = parsed;
    error = {};
    return true;
}

// Posts one result to the message thread, delivered only while the service exists and this
// is still the newest request of its kind.
template <typename Result>
void dispatch (std::weak_ptr<CatalogService::Impl> owner, std::atomic<juce::uint64> CatalogService::Impl::*counter,
               juce::uint64 generation, const std::function<void (const Result&)>& onComplete, Result result)
{
    // The closure takes its own copy of the callback and the moved result, since the worker may be
    // deleted before the message thread gets to it.
    juce::MessageManager::callAsync (
        [owner = std::move (owner), counter, generation, onComplete, result = std::move (result)]
        {
            // The check belongs here and not at posting time, because a newer request can start
            // while the message is queued. The locked pointer also keeps the shared state alive
            // until the callback returns, even if the callback deletes the service.
            const auto impl = owner.lock();
            if (impl == nullptr || ((*impl).*counter).load() != generation)
                return;
            if (onComplete)
                onComplete (result);
        });
}

// One request's worker: GETs its address, reads a 2xx answer into its result with `read`,
// and posts the result unless it was asked to exit meanwhile.
template <typename Result>
class RequestWorker final : public CatalogService::WorkerBase
{
public:
    using Counter = std::atomic<juce::uint64> CatalogService::Impl::*;
    using Reader = void (*) (Result&, const juce::var& root);

    // The initial result carries the query or id into the answer, and the reader is a plain
    // function pointer, so the lambdas passed for it cannot capture anything.
    RequestWorker (const char* name, juce::String address, int budgetMs, Result initial, Reader reader,
                   Counter kind, juce::uint64 requestGeneration, std::weak_ptr<CatalogService::Impl> service,
                   std::function<void (const Result&)> done)
        : WorkerBase (name)
        , url (std::move (address))
        , deadlineMs (budgetMs)
        , start (std::move (initial))
        , read (reader)
        , counter (kind)
        , generation (requestGeneration)
        , owner (std::move (service))
        , onComplete (std::move (done))
    {
    }

    void run() override
    {
        // Working on a copy of the initial result means a failed request still tells the callback
        // what was asked for.
        auto result = start;
        // A worker superseded before its thread got going leaves without opening a connection.
        if (threadShouldExit())
            return;

        juce::var root;
        // The error is written straight into the result, so a failure is posted through the same
        // path as a success, only without the reading step.
        const bool fetched = performGet (*this, url, deadlineMs, root, result.error);
        // A cancelled GET can come back as a failure, and this check keeps that from being posted
        // as an error the user would see.
        if (threadShouldExit())
            return;
        // Reading the JSON into records happens on this worker thread, which spares the message
        // thread the work.
        if (fetched)
            read (result, root);
        dispatch (owner, counter, generation, onComplete, std::move (result));
    }

private:
    const juce::String url;
    const int deadlineMs;
    const Result start; // the query or id asked for, the success state and an empty answer
    const Reader read;
    const Counter counter;
    const juce::uint64 generation;
    // A strong pointer here would make a cycle, since the shared state owns the workers, and
    // releasing it in the destructor would no longer stop deliveries.
    const std::weak_ptr<CatalogService::Impl> owner;
    const std::function<void (const Result&)> onComplete;
};

// Thread "OrluneOnlineCatalogList": the list envelope's "data", "meta" and "links".
std::unique_ptr<CatalogService::WorkerBase> makeListWorker (juce::String url, int deadlineMs,
                                                           const CatalogService::ListQuery& query, juce::uint64 generation,
                                                           std::weak_ptr<CatalogService::Impl> owner,
                                                           std::function<void (const CatalogService::ListResult&)> done)
{
    // The query travels with the result, so the callback can tell which search the answer, or the
    // error, belongs to.
    CatalogService::ListResult initial;
    initial.query = query;
    return std::make_unique<RequestWorker<CatalogService::ListResult>> (
        "OrluneOnlineCatalogList", std::move (url), deadlineMs, std::move (initial),
        [] (CatalogService::ListResult& result, const juce::var& root) { result.response = parseListResponse (root); },
        &CatalogService::Impl::listGeneration, generation, std::move (owner), std::move (done));
}

// Thread "OrluneOnlineCatalogDetail": the detail object with its delivery and package blocks.
std::unique_ptr<CatalogService::WorkerBase> makeDetailWorker (juce::String url, int deadlineMs,
                                                             const juce::String& requestedId, juce::uint64 generation,
                                                             std::weak_ptr<CatalogService::Impl> owner,
                                                             std::function<void (const CatalogService::DetailResult&)> done)
{
    CatalogService::DetailResult initial;
    initial.requestedId = requestedId;
    return std::make_unique<RequestWorker<CatalogService::DetailResult>> (
        "OrluneOnlineCatalogDetail", std::move (url), deadlineMs, std::move (initial),
        [] (CatalogService::DetailResult& result, const juce::var& root) { result.detail = parseDetailResponse (root); },
        &CatalogService::Impl::detailGeneration, generation, std::move (owner), std::move (done));
}
} // namespace

// With no text given, the message is built from the number, for example "Online Library returned
// HTTP 503."
CatalogService::Error CatalogService::Error::makeHttp (int status, const juce::String& text)
{
    Error error;
    error.ok = false;
    error.httpStatus = status;
    error.message = text.isNotEmpty() ? text : "Online Library returned HTTP " + juce::String (status) + ".";
    return error;
}

CatalogService::Error CatalogService::Error::makeUnavailable()
{
    Error error;
    error.ok = false;
    error.unavailable = true;
    error.message = unavailableMessage;
    return error;
}

// Keeps the unavailable flag and replaces only the message, so code that tests the flag treats
// this like a failed connection.
CatalogService::Error CatalogService::Error::makeNotInBuild()
{
    auto error = makeUnavailable();
    error.message = notInBuildMessage;
    return error;
}

// Also counts as unavailable; only the wording tells a broken-off answer from a connection that
// never opened.
CatalogService::Error CatalogService::Error::makeInterrupted()
{
    auto error = makeUnavailable();
    error.message = interruptedMessage;
    return error;
}

// Sets its own flag and leaves unavailable alone, because the server was reached or, for a blank
// id, was never asked.
CatalogService::Error CatalogService::Error::makeInvalidResponse()
{
    Error error;
    error.ok = false;
    error.invalidResponse = true;
    error.message = unexpectedMessage;
    return error;
}

// A base address that is empty after normalising is accepted here; the fetches then answer with
// the not-in-build error and start no thread.
CatalogService::CatalogService (const juce::String& base, int requestBudgetMs)
    : baseUrl (normaliseApiBaseUrl (base))
    , deadlineMs (requestBudgetMs)
    , impl (std::make_shared<Impl>())
{
}

CatalogService::~CatalogService()
{
    // The workers are moved out of the shared state before it is released. Left inside, they would
    // be destroyed with it, and destroying a running thread waits without a time limit.
    std::vector<std::unique_ptr<juce::Thread>> workers;
    for (auto* current : { &impl->listWorker, &impl->detailWorker })
        if (*current != nullptr)
            workers.push_back (std::move (*current));
    for (auto& finished : impl->finishedWorkers)
        workers.push_back (std::move (finished));
    // The moves left null pointers in the list, and these are dropped here.
    impl->finishedWorkers.clear();

    // Releasing the shared state first makes every result still on its way a no-op.
    impl.reset();
    // Stopping comes after the release, so a worker that finishes during this call can no longer
    // deliver to its callback.
    stopOrRetireThreads (std::move (workers), stopTimeoutMs);
}

// Builds the path and query that follow the base address. Page 2 with 12 per page and the search
// text " bass " gives "/presets?page=2&per_page=12&q=bass".
juce::String CatalogService::buildListPath (const ListQuery& query)
{
    juce::StringArray parameters;
    // A page or page size of 0 or less is left out of the address altogether.
    if (query.page > 0)
        parameters.add ("page=" + juce::String (query.page));
    if (query.perPage > 0)
        parameters.add ("per_page=" + juce::String (query.perPage));

    // The table points into the caller's query and copies no strings, so it is valid only during
    // this call. Its order is the order of the parameters in the address.
    const std::pair<const char*, const juce::String*> texts[] = {
        { "q", &query.q },
        { "source", &query.source },
        { "asset_class", &query.assetClass },
        { "genre", &query.genre },
        { "tag", &query.tag },
        { "orderby", &query.orderBy },
        { "order", &query.order },
        { "has_preview", &query.hasPreview },
        { "pack_id", &query.packId },
    };
    for (const auto& [key, value] : texts)
    {
        // Text that is blank after trimming adds no parameter, so a search box holding only spaces
        // does not filter.
        const auto trimmed = value->trim();
        if (trimmed.isNotEmpty())
            parameters.add (juce::String (key) + "=" + escapeUrlParameter (trimmed));
    }

    return parameters.isEmpty() ? juce::String ("/presets") : "/presets?" + parameters.joinIntoString ("&");
}

void CatalogService::fetchList (const ListQuery& query, std::function<void (const ListResult&)> onComplete)
{
    // The error is posted and not delivered directly, so the callback does not run inside this
    // call. Raising the counter makes it the newest list answer, replacing one still queued.
    if (baseUrl.isEmpty())
    {
        ListResult result;
        result.error = Error::makeNotInBuild();
        result.query = query;
        return dispatch (std::weak_ptr<Impl> (impl), &Impl::listGeneration, ++impl->listGeneration, onComplete,
                         std::move (result));
    }

    // Capturing by reference works because startNewest calls the lambda once, before it returns;
    // the callback can therefore be moved into the worker.
    impl->startNewest (&Impl::listGeneration, impl->listWorker,
                       [&] (juce::uint64 generation)
                       {
                           return makeListWorker (baseUrl + buildListPath (query), deadlineMs, query, generation,
                                                  std::weak_ptr<Impl> (impl), std::move (onComplete));
                       });
}

void CatalogService::fetchDetail (const juce::String& itemId, std::function<void (const DetailResult&)> onComplete)
{
    const auto trimmed = itemId.trim();
    // A blank id is refused before the base address is looked at. This path leaves the detail
    // counter alone, so a detail request already running still delivers, and the error arrives
    // even if a newer request follows.
    if (trimmed.isEmpty())
    {
        DetailResult result;
        result.error = Error::makeInvalidResponse();
        // The id is returned as it was passed in, spaces included, whereas the paths below return
        // the trimmed one.
        result.requestedId = itemId;
        juce::MessageManager::callAsync ([owner = std::weak_ptr<Impl> (impl), onComplete = std::move (onComplete), result]
                                         {
                                             if (owner.lock() != nullptr && onComplete)
                                                 onComplete (result);
                                         });
        return;
    }
    if (baseUrl.isEmpty())
    {
        DetailResult result;
        result.error = Error::makeNotInBuild();
        result.requestedId = trimmed;
        return dispatch (std::weak_ptr<Impl> (impl), &Impl::detailGeneration, ++impl->detailGeneration, onComplete,
                         std::move (result));
    }

    // The address gets the escaped id, but the result carries the plain trimmed one, so a caller
    // comparing ids should compare against the trimmed text.
    impl->startNewest (&Impl::detailGeneration, impl->detailWorker,
                       [&] (juce::uint64 generation)
                       {
                           return makeDetailWorker (baseUrl + "/presets/" + escapeUrlParameter (trimmed), deadlineMs,
                                                    trimmed, generation, std::weak_ptr<Impl> (impl),
                                                    std::move (onComplete));
                       });
}
} // namespace orlune::online
