#include "updater/TrustedRequest.h"

#include "core/HttpRedirects.h"
#include "core/StreamDeadline.h"
#include "updater/UrlRules.h"

#include <cmath>

namespace plinkhaus::updater
{
namespace
{
constexpr int kMostRedirects = 3;
}

StreamUnwatch::~StreamUnwatch()
{
    deadline.watch (nullptr);
}

UpdateFailure openTrusted (IUpdaterTransport& transport, std::string url, const std::string& trustedPrefix,
                           const RequestLimits& limits, const std::function<double()>& clock, double startMs,
                           StreamDeadline& deadline, const std::atomic<bool>& cancelRequested, HttpResponse& response)
{
    // Any 3xx answer is a redirect, its Location taken as it stands; a redirect this request
    // does not follow fails it.
    orlune::HttpRedirectPolicy policy;
    policy.mostRedirects = kMostRedirects;
    policy.everyThreeHundredRedirects = true;
    policy.resolvesRelativeTargets = false;
    policy.isAllowed = [&] (const juce::String& address)
    { return validateTrustedUrl (address.toStdString(), trustedPrefix, limits.expectedFileName); };

    if (!validateTrustedUrl (url, trustedPrefix, limits.expectedFileName))
        return UpdateFailure::untrustedUrl;

    for (int redirects = 0;; ++redirects)
    {
        if (cancelRequested)
            return UpdateFailure::cancelled;
        const double remaining = limits.budgetMs - (clock() - startMs);
        if (remaining < 1.0)
            return UpdateFailure::timeout;

        // The answer before this one is let go only once no longer watched.
        deadline.watch (nullptr);
        const int connectionTimeoutMs =
            (int)std::min (std::floor (remaining), (double)limits.longestConnectionTimeoutMs);
        response = transport.open (url, connectionTimeoutMs, &deadline);
        if (cancelRequested)
            return UpdateFailure::cancelled;
        if (clock() - startMs >= limits.budgetMs || deadline.hasFired())
            return UpdateFailure::timeout;
        if (response.stream == nullptr)
            return UpdateFailure::network;

        juce::String target;
        const auto step = policy.nextStep (juce::String::fromUTF8 (url.c_str()), response.statusCode,
                                           response.headers, redirects, target);
        if (step == orlune::HttpRedirectPolicy::Step::overLimit || step == orlune::HttpRedirectPolicy::Step::refused)
            return UpdateFailure::untrustedUrl;
        if (step == orlune::HttpRedirectPolicy::Step::follow)
        {
            url = target.toStdString();
            continue;
        }
        if (response.statusCode < 200 || response.statusCode > 299)
            return UpdateFailure::network;
        return UpdateFailure::none;
    }
}
} // namespace plinkhaus::updater
