/*
 * Connects the app's HTTP client to the updater's address check and transport, and reduces the
 * client's result to one UpdateFailure. trustedRules comes first, because the client passed to
 * openTrusted has to be built from the rules it returns. Those rules carry the callbacks that
 * check an address and open a connection.
 */
#include "updater/TrustedRequest.h"

#include "updater/UrlRules.h"

namespace plinkhaus::updater
{
namespace
{
constexpr int kMostRedirects = 3;
}

orlune::HttpClient::Rules trustedRules (IUpdaterTransport& transport, const std::string& trustedPrefix,
                                        const RequestLimits& limits, const std::function<double()>& clock)
{
    // The prefix and file name are captured by value, so the rules may outlive these arguments;
    // only the transport is held by reference.
    const auto trusted = [trustedPrefix, expected = limits.expectedFileName] (const juce::String& address)
    { return validateTrustedUrl (address.toStdString(), trustedPrefix, expected); };

    orlune::HttpClient::Rules rules;
    // Any 3xx answer is a redirect, its Location taken as it stands; a redirect this request
    // does not follow fails it.
    rules.redirects.mostRedirects = kMostRedirects;
    rules.redirects.everyThreeHundredRedirects = true;
    rules.redirects.resolvesRelativeTargets = false;
    rules.redirects.isAllowed = trusted;
    rules.mayRequest = trusted;
    rules.connectionTimeoutMs = limits.longestConnectionTimeoutMs;
    rules.deadlineMs = limits.budgetMs;
    rules.stallMs = limits.stallMs;
    rules.clock = clock;
    rules.connect = [&transport] (const juce::String& address, int connectionTimeoutMs, StreamDeadline& deadline)
    { return transport.open (address.toStdString(), connectionTimeoutMs, &deadline); };
    return rules;
}

UpdateFailure openTrusted (orlune::HttpClient& client, const std::string& url)
{
    using Outcome = orlune::HttpClient::Outcome;
    switch (client.get (juce::String::fromUTF8 (url.c_str())))
    {
        case Outcome::answer: break;
        // A refused first address, a refused redirect target and one redirect too many give the
        // same code, so callers cannot tell them apart.
        case Outcome::refused:
        case Outcome::redirectOverLimit:
        case Outcome::redirectRefused: return UpdateFailure::untrustedUrl;
        case Outcome::cancelled: return UpdateFailure::cancelled;
        case Outcome::timedOut: return UpdateFailure::timeout;
        case Outcome::noAnswer: return UpdateFailure::network;
    }
    // An answer alone is not success: a 404 ends as `network`, just as no answer does.
    const int status = client.getStatusCode();
    return status < 200 || status > 299 ? UpdateFailure::network : UpdateFailure::none;
}
} // namespace plinkhaus::updater
