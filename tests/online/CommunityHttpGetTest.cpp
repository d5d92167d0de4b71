/*
 * Checks how a redirect's Location text becomes a full address, working on strings alone: no
 * server runs and nothing is fetched.
 */
#include "online/CommunityHttpGet.h"

#include <gtest/gtest.h>

namespace
{
using orlune::online::CommunityHttpGet;

TEST (CommunityHttpGet, ARedirectsLocationResolvesAgainstTheCurrentAddress)
{
    const juce::String current ("http://127.0.0.1:8080/api/v1/presets?page=2#top");
    // Relative forms drop the current query and fragment: "moved?x=1" takes the place of
    // "presets?page=2#top" after the last slash. Dot segments are not folded, so "../up" is
    // appended to /api/v1/ as written.
    const std::pair<const char*, const char*> cases[] = {
        { "https://cdn.example.com/p.orlshare", "https://cdn.example.com/p.orlshare" },
        { "  //mirror.example.com/p  ", "http://mirror.example.com/p" },
        { "/files/p.orlshare", "http://127.0.0.1:8080/files/p.orlshare" },
        { "moved?x=1", "http://127.0.0.1:8080/api/v1/moved?x=1" },
        { "../up", "http://127.0.0.1:8080/api/v1/../up" },
        { "file:///etc/passwd", "file:///etc/passwd" }, // resolved, then refused by the policy
        { "", "" },
        { "   ", "" },
    };
    for (const auto& [location, expected] : cases)
        EXPECT_EQ (CommunityHttpGet::resolveRedirect (current, location), expected) << location;

    EXPECT_EQ (CommunityHttpGet::resolveRedirect ("http://127.0.0.1:8080", "p"), "http://127.0.0.1:8080/p");
    EXPECT_EQ (CommunityHttpGet::resolveRedirect ("not an address", "/p"), "");
}
} // namespace
