#pragma once

#include <juce_core/juce_core.h>

namespace orlune::online
{
// The Community library's address and the small text rules its requests share. Any thread.

// "https://" + the configured Community host + "/wp-json/plinkhaus/orlune/v1"; empty when the
// build names no host (then no Community request is ever opened).
juce::String getCommunityApiBaseUrl();

// The hosts Community previews may come from: the configured Community host without its port,
// lower-cased, and the same name with "www." in front; none when the build names no host.
juce::StringArray getCommunityPreviewHosts();

// A base address as the Community clients keep it: trimmed, every trailing "/" removed.
juce::String normaliseApiBaseUrl (const juce::String& baseUrl);

// The page that issues share tokens: "ORLUNE_SHARE_TOKEN_PAGE_URL" from the environment
// (trimmed, without trailing "/") when it is an https address, else the build's setting.
juce::String getShareTokenPageUrl();

// Text escaped for a path segment or a query value: ASCII letters and digits, "_-.~" and the
// two parentheses stay, every other byte of the UTF-8 text becomes "%" and two upper-case hex
// digits (a blank is %20).
juce::String escapeUrlParameter (const juce::String& text);

// "Orlune/" + the client version + " (" + role + ")", e.g. "Orlune/2.3.0 (catalog-browser)".
juce::String makeCommunityUserAgent (const juce::String& role);
} // namespace orlune::online
