/*
 * Classifies one answer at a time and, for a redirect, works out the next address before asking
 * isAllowed about it. The caller makes the requests and keeps the count. Relative targets are
 * built from the origin and path of the address that answered.
 */
#include "core/HttpRedirects.h"

namespace orlune
{
namespace
{
// "scheme://authority" of an absolute address.
juce::String originOf (const juce::String& address)
{
    const auto schemeEnd = address.indexOf ("://");
    if (schemeEnd < 0)
        return {};
    const auto authorityStart = schemeEnd + 3;
    const auto pathStart = address.indexOfAnyOf ("/?#", authorityStart);
    return pathStart < 0 ? address : address.substring (0, pathStart);
}
} // namespace

HttpRedirectPolicy::Step HttpRedirectPolicy::nextStep (const juce::String& current, int status,
                                                       const juce::StringPairArray& headers, int redirectsFollowed,
                                                       juce::String& target) const
{
    const bool redirect = everyThreeHundredRedirects
                              ? status >= 300 && status <= 399
                              : status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (! redirect)
        return Step::answer;
    // With mostRedirects at 3, counts 0, 1 and 2 may go on; a redirect arriving at count 3 stops
    // here.
    if (redirectsFollowed >= mostRedirects)
        return Step::overLimit;

    // Keys are normally compared ignoring case; a header set that does not still finds both.
    const auto location = headers.getValue ("location", headers.getValue ("Location", {}));
    // Set before the check, so the target may hold an address even when the step is refused.
    target = resolvesRelativeTargets ? resolve (current, location) : location.trim();
    if (target.isEmpty() || isAllowed == nullptr || ! isAllowed (target))
        return Step::refused;
    return Step::follow;
}

juce::String HttpRedirectPolicy::resolve (const juce::String& current, const juce::String& location)
{
    const auto target = location.trim();
    if (target.isEmpty())
        return {};

    const auto colon = target.indexOfChar (':');
    const auto firstSeparator = target.indexOfAnyOf ("/?#");
    if (colon > 0 && (firstSeparator < 0 || colon < firstSeparator))
        return target;

    if (target.startsWith ("//"))
        return current.upToFirstOccurrenceOf ("://", false, false) + ":" + target;

    const auto origin = originOf (current);
    if (origin.isEmpty())
        return {};
    if (target.startsWithChar ('/'))
        return origin + target;

    // Relative to the current path's folder.
    auto path = current.substring (origin.length());
    path = path.substring (0, path.indexOfAnyOf ("?#") < 0 ? path.length() : path.indexOfAnyOf ("?#"));
    return origin + path.upToLastOccurrenceOf ("/", true, false) + (path.isEmpty() ? "/" : "") + target;
}
} // namespace orlune
