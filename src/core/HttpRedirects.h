#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace orlune
{
// The one redirect policy of the app's HTTP clients (the Community client and the updater).
// Every client asks JUCE to follow no redirect and follows them by hand, one request per
// address, so that each address is checked before it is asked for and the client's deadline
// and cancellation cover the whole chain. What differs between clients on purpose is held
// here as data: how many redirects, which addresses, which answers count as redirects and
// whether a relative Location is resolved.
struct HttpRedirectPolicy
{
    // The most redirects followed; the answer after that many is the last one asked for.
    int mostRedirects = 0;
    // The addresses the client may ask for: the first one and every redirect's target.
    std::function<bool (const juce::String&)> isAllowed;
    // True: every 3xx answer is a redirect. False: only 301, 302, 303, 307 and 308.
    bool everyThreeHundredRedirects = false;
    // True: a relative Location is resolved against the address that answered. False: the
    // Location is checked as it stands, but for white space around it.
    bool resolvesRelativeTargets = true;

    enum class Step
    {
        answer,    // not a redirect: the answer is the final one
        follow,    // a redirect to an allowed address: ask for it next
        overLimit, // a redirect after mostRedirects redirects were followed
        refused    // a redirect naming no address, or one the policy does not allow
    };

    // What to do with the answer `status` and `headers` to `current`, after
    // `redirectsFollowed` redirects. On `follow`, `target` is the next address.
    Step nextStep (const juce::String& current, int status, const juce::StringPairArray& headers,
                   int redirectsFollowed, juce::String& target) const;

    // The address `location` (a Location header) names, relative to `current`; empty when it
    // names none. Any thread.
    static juce::String resolve (const juce::String& current, const juce::String& location);
};
} // namespace orlune
