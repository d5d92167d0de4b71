/*
 * Ties one Community request to the worker that makes it: the rules go into an HTTP client, and
 * the object listens to its worker so that an exit signal cancels that client. The public
 * constructors all end in the private one, which registers with either a thread or a pool job.
 * Requests then run through the client, and open() and post() reduce its outcome to whether an
 * answer arrived.
 */
#include "online/CommunityHttpGet.h"

#include "core/OutgoingAddress.h"

namespace orlune::online
{
HttpClient::Rules CommunityHttpGet::rulesFor (juce::String extraHeaders, int connectionTimeoutMs, int deadlineMs,
                                              int redirectsToFollow)
{
    const auto allowed = [] (const juce::String& address) { return isIngestEndpointAllowed (address); };
    HttpClient::Rules rules;
    // A count of 9 becomes 5 and -1 becomes 0, so a count passed here cannot exceed maxRedirects.
    rules.redirects.mostRedirects = juce::jlimit (0, maxRedirects, redirectsToFollow);
    rules.redirects.isAllowed = allowed;
    rules.mayRequest = allowed;
    rules.connectionTimeoutMs = connectionTimeoutMs;
    rules.deadlineMs = juce::jmax (0, deadlineMs);
    rules.extraHeaders = std::move (extraHeaders);
    return rules;
}

CommunityHttpGet::CommunityHttpGet (juce::Thread& workerThread, juce::String headers, int timeoutMs, int budgetMs,
                                    int redirects)
    : CommunityHttpGet (&workerThread, nullptr, rulesFor (std::move (headers), timeoutMs, budgetMs, redirects))
{
}

CommunityHttpGet::CommunityHttpGet (juce::ThreadPoolJob& poolJob, juce::String headers, int timeoutMs, int budgetMs,
                                    int redirects)
    : CommunityHttpGet (nullptr, &poolJob, rulesFor (std::move (headers), timeoutMs, budgetMs, redirects))
{
}

CommunityHttpGet::CommunityHttpGet (juce::ThreadPoolJob& poolJob, HttpClient::Rules rules)
    : CommunityHttpGet (nullptr, &poolJob, std::move (rules))
{
}

CommunityHttpGet::CommunityHttpGet (juce::Thread* workerThread, juce::ThreadPoolJob* poolJob, HttpClient::Rules rules)
    : worker (workerThread)
    , job (poolJob)
    , client (std::move (rules))
{
    // Registered in the body, once `client` is built, because a signal may come from another
    // thread at once and cancels that client.
    if (worker != nullptr)
        worker->addListener (this);
    else
        job->addListener (this);
    // An exit signal sent before the listener was in place.
    if (worker != nullptr ? worker->threadShouldExit() : job->shouldExit())
        cancel();
}

CommunityHttpGet::~CommunityHttpGet()
{
    // Waits for an exit signal being delivered right now.
    if (worker != nullptr)
        worker->removeListener (this);
    else
        job->removeListener (this);
}

void CommunityHttpGet::exitSignalSent()
{
    cancel();
}

juce::String CommunityHttpGet::resolveRedirect (const juce::String& current, const juce::String& location)
{
    return HttpRedirectPolicy::resolve (current, location);
}

HttpClient::Outcome CommunityHttpGet::fetch (const juce::String& url)
{
    return client.get (url);
}

bool CommunityHttpGet::open (const juce::String& url)
{
    using Outcome = HttpClient::Outcome;
    const auto outcome = fetch (url);
    // A redirect that was refused or over the limit still brought a status, so it counts as an
    // answer; callers must check the status before using the body.
    return outcome == Outcome::answer || outcome == Outcome::redirectOverLimit || outcome == Outcome::redirectRefused;
}

bool CommunityHttpGet::post (const juce::URL& url)
{
    return client.requestOnce (url, true) == HttpClient::Outcome::answer;
}
} // namespace orlune::online
