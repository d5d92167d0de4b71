/*
 * Pins down two separate sets of address rules. validateTrustedUrl answers yes or no for an
 * address against a trusted prefix and an optional file name, while parseC7HttpsUrl returns the
 * decoded path segments or nothing. The two differ on some inputs, so a case that passes one may
 * fail the other, and each has its own table.
 */
#include "updater/UrlRules.h"

#include <gtest/gtest.h>

using plinkhaus::updater::parseC7HttpsUrl;
using plinkhaus::updater::validateTrustedUrl;

TEST (UrlRulesTest, TrustsOnlyAddressesUnderThePrefix)
{
    // The final "/" ends the match on a segment boundary: with it, the v10 address below stays
    // outside v1.
    const std::string prefix = "https://releases.test/releases/v1/";
    const std::string feedPath = "/releases/v1/products/orlune/channels/orlune_stable.json";
    struct Case
    {
        std::string url;
        bool trusted;
    };
    // The host matches in any case and an explicit 443 counts as the default port, but 0443 and an
    // upper-case scheme are refused. Escaped dots, slashes and backslashes fail, as does the
    // doubly escaped %252e. A harmless escape such as %61 and an empty segment in "v1//x.json"
    // pass. The bare prefix fails because it names nothing beneath it.
    const Case cases[] = {
        {"https://releases.test" + feedPath, true},
        {"https://RELEASES.Test" + feedPath, true},
        {"https://releases.test:443" + feedPath, true},
        {"https://releases.test:0443" + feedPath, false},
        {"https://releases.test:8443" + feedPath, false},
        {"HTTPS://releases.test" + feedPath, false},
        {"http://releases.test" + feedPath, false},
        {"https://user@releases.test" + feedPath, false},
        {"https://releases.test" + feedPath + "?x=1", false},
        {"https://releases.test" + feedPath + "#top", false},
        {"https://other.test" + feedPath, false},
        {"https://[::1]" + feedPath, false},
        {"https://releases.test/releases/v1/../v2/x.json", false},
        {"https://releases.test/releases/v1/%2e%2e/x.json", false},
        {"https://releases.test/releases/v1/%252e%252e/x.json", false},
        {"https://releases.test/releases/v1/a%2Fb.json", false},
        {"https://releases.test/releases/v1/a%5Cb.json", false},
        {"https://releases.test/releases/v1/a\\b.json", false},
        {"https://releases.test/releases/v10/x.json", false},
        {"https://releases.test/releases/v1/", false},
        {"https://releases.test/releases/v1//x.json", true},
        {"https://releases.test/releases/v1/%61.json", true},
    };
    // With nullopt no file name is demanded, so these rows test the address alone.
    for (const auto& c : cases)
        EXPECT_EQ (validateTrustedUrl (c.url, prefix, std::nullopt), c.trusted) << c.url;

    // An expected file name must be the last segment exactly.
    const std::string installer = "https://releases.test/releases/v1/orlune/2.4.0/ORLUNE-2.4.0.pkg";
    EXPECT_TRUE (validateTrustedUrl (installer, prefix, std::string ("ORLUNE-2.4.0.pkg")));
    // Letter case counts in the file name, unlike in the host.
    EXPECT_FALSE (validateTrustedUrl (installer, prefix, std::string ("orlune-2.4.0.pkg")));
    // A prefix without a final "/" trusts nothing.
    EXPECT_FALSE (validateTrustedUrl (installer, "https://releases.test/releases/v1", std::nullopt));
}

TEST (UrlRulesTest, ReleaseAddressesHaveTheStrictSyntax)
{
    struct Case
    {
        std::string url;
        bool valid;
        std::vector<std::string> segments; // with a required path
    };
    // Segments come back decoded, so %41.pkg is expected as A.pkg. An escape that decodes to a
    // slash, backslash, zero byte or percent sign is refused, as is a segment that decodes to "."
    // or "..". The scheme may be in any case here, and ports run up to 65535. An IPv6 host needs
    // eight groups or a single "::", with no embedded IPv4 form.
    const Case cases[] = {
        {"https://releases.test/orlune/2.4.0/%41.pkg", true, {"orlune", "2.4.0", "A.pkg"}},
        {"HTTPS://releases.test/a/b/c", true, {"a", "b", "c"}},
        {"https://releases.test:65535/a/b/c", true, {"a", "b", "c"}},
        {"https://releases.test:65536/a/b/c", false, {}},
        {"https://releases.test:/a/b/c", false, {}},
        {"https://releases.test/a/b%2Fc", false, {}},
        {"https://releases.test/a/b%5Cc", false, {}},
        {"https://releases.test/a/b%00c", false, {}},
        {"https://releases.test/a/b%25c", false, {}},
        {"https://releases.test/a/%2E%2E/c", false, {}},
        {"https://releases.test/a/%2e/c", false, {}},
        {"https://releases.test/a//c", false, {}},
        {"https://releases.test/a/b/", false, {}},
        {"https://releases.test/a/b%zz", false, {}},
        {"https://releases.test", false, {}},
        {"https://[1:2:3:4:5:6:7:8]/a/b/c", true, {"a", "b", "c"}},
        {"https://[fe80::1]:443/a/b/c", true, {"a", "b", "c"}},
        {"https://[::ffff:1.2.3.4]/a/b/c", false, {}},
        {"https://[1::2::3]/a/b/c", false, {}},
        {"https://[12345::1]/a/b/c", false, {}},
        {"https://[]/a/b/c", false, {}},
        {"https://[::1]x/a/b/c", false, {}},
        {"https://.releases.test/a/b/c", false, {}},
        {"https://releases.test./a/b/c", false, {}},
        {"https://releases..test/a/b/c", false, {}},
        {"https://rel~eases.test/a/b/c", false, {}},
        {"https://user@releases.test/a/b/c", false, {}},
        {"https://releases.test/a b/c/d", false, {}},
        {"https://releases.test/a/b/c?x", false, {}},
    };
    for (const auto& c : cases)
    {
        // The true argument makes a path mandatory, which is why the bare host in the table fails
        // while the same address passes with false further down.
        const auto parsed = parseC7HttpsUrl (c.url, true);
        EXPECT_EQ (parsed.has_value(), c.valid) << c.url;
        // Refused addresses have no segments to compare, so their empty lists in the table are
        // just placeholders.
        if (parsed)
        {
            EXPECT_EQ (parsed->pathSegments, c.segments) << c.url;
        }
    }

    // A notes address needs no path.
    EXPECT_TRUE (parseC7HttpsUrl ("https://releases.test", false));
    // Without the path requirement a trailing "/" is accepted, whereas "/a/b/" fails in the table
    // above.
    EXPECT_TRUE (parseC7HttpsUrl ("https://releases.test/notes/", false));
    // The optional path does not loosen the port range.
    EXPECT_FALSE (parseC7HttpsUrl ("https://releases.test:99999", false));
}
