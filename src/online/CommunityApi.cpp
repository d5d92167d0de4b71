/*
 * Turns the build's Community settings and raw caller text into the addresses, host names and
 * escaped strings that Community requests are made from, keeping no state between calls.
 */
#include "online/CommunityApi.h"

#include "core/ClientVersion.h"

#ifndef ORLUNE_COMMUNITY_HOST
#define ORLUNE_COMMUNITY_HOST ""
#endif
#ifndef ORLUNE_SHARE_TOKEN_PAGE_URL
#define ORLUNE_SHARE_TOKEN_PAGE_URL ""
#endif

namespace orlune::online
{
juce::String getCommunityApiBaseUrl()
{
    const auto host = juce::String (ORLUNE_COMMUNITY_HOST).trim();
    if (host.isEmpty())
        return {};
    return "https://" + host + "/wp-json/plinkhaus/orlune/v1";
}

juce::StringArray getCommunityPreviewHosts()
{
    const auto host = juce::String (ORLUNE_COMMUNITY_HOST).trim().upToFirstOccurrenceOf (":", false, false).toLowerCase();
    if (host.isEmpty())
        return {};
    return { host, "www." + host };
}

juce::String normaliseApiBaseUrl (const juce::String& baseUrl)
{
    auto trimmed = baseUrl.trim();
    // Each pass drops one slash, so "a//" becomes "a"; a text of slashes alone ends up empty and
    // stops the loop.
    while (trimmed.endsWithChar ('/'))
        trimmed = trimmed.dropLastCharacters (1);
    return trimmed;
}

juce::String getShareTokenPageUrl()
{
    const auto fromEnvironment =
        normaliseApiBaseUrl (juce::SystemStats::getEnvironmentVariable ("ORLUNE_SHARE_TOKEN_PAGE_URL", {}));
    if (fromEnvironment.startsWithIgnoreCase ("https://"))
        return fromEnvironment;
    return juce::String (ORLUNE_SHARE_TOKEN_PAGE_URL).trim();
}

juce::String escapeUrlParameter (const juce::String& text)
{
    // A slash is escaped too: "a/b" becomes "a%2Fb" and stays one path segment.
    return juce::URL::addEscapeChars (text, true, true);
}

juce::String makeCommunityUserAgent (const juce::String& role)
{
    return "Orlune/" + build::getClientVersionString() + " (" + role + ")";
}
} // namespace orlune::online
