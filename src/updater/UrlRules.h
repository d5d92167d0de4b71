#pragma once

#include <optional>
#include <string>
#include <vector>

// Which addresses the updater may fetch. Two rules with different purposes:
// - validateTrustedUrl: the address lies under the configured trusted prefix (same host and
//   port, a path inside the prefix's, no dot segments after one percent-decoding) and, when
//   asked, ends in an expected file name. It guards the feed address, every redirect target
//   and every release record's download address.
// - parseC7HttpsUrl: the strict syntax of a release record's "url" and "notesUrl"; for the
//   download address it yields the decoded path segments.
// Texts are UTF-8 bytes; comparisons are byte-wise. Pure functions; any thread.
namespace plinkhaus::updater
{
struct ParsedUrl
{
    std::string host; // lower-cased
    std::string port; // as written; "443" when the address names none
    std::string path; // from the first "/" after the authority to the end
};

struct C7HttpsUrl
{
    std::vector<std::string> pathSegments; // percent-decoded; empty when no path was required
};

// True when `url` lies under `trustedPrefix` and, with an expected file name, its last path
// segment is exactly that name.
bool validateTrustedUrl (const std::string& url, const std::string& trustedPrefix,
                         const std::optional<std::string>& expectedFileName);

// A lower-case "https://" address without query, fragment, user part or bracketed host.
std::optional<ParsedUrl> parseHttpsUrl (const std::string& text);

// Decodes "%XX" escapes once; refuses escapes of "%", "/", backslash, NUL and non-ASCII
// bytes, and any character that is not printable ASCII or is a backslash.
std::optional<std::string> percentDecodeOnce (const std::string& path);

// The strict https address syntax of release records; with `requirePath`, the path must
// exist, not end in "/" and split into non-empty segments that decode to plain names.
std::optional<C7HttpsUrl> parseC7HttpsUrl (const std::string& text, bool requirePath);

// Decodes every "%XX" escape of one path segment; a "%" without two hex digits fails.
std::optional<std::string> decodeC7PathSegmentOnce (const std::string& segment);

// The text between "[" and "]" is an IPv6 address without an embedded IPv4 part.
bool isC7Ipv6Literal (const std::string& text);
} // namespace plinkhaus::updater
