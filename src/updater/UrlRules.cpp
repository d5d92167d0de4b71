/*
 * Decides whether an address text is acceptable, along two separate paths that share only small
 * helpers. For the prefix check, validateTrustedUrl has parseHttpsUrl split both addresses,
 * decodes both paths once and then compares the parts. For release records, parseC7HttpsUrl does
 * its own splitting, with different rules on letter case, brackets and path characters. A refusal
 * is a plain false or an empty optional, without a reason.
 */
#include "updater/UrlRules.h"

#include "updater/AsciiText.h"

namespace plinkhaus::updater
{
namespace
{
constexpr const char* kHttpsPrefix = "https://";
constexpr size_t kHttpsPrefixLength = 8;

using ascii::hexDigitValue;
using ascii::splitKeepingEmpty;

// The byte of a "%XX" escape starting at `i`, or -1 when no two hex digits follow.
int escapedByte (const std::string& text, size_t i) noexcept
{
    // Both digits must lie inside the text: "%4" at the end gives -1, while "%2F" gives 2 * 16 +
    // 15 = 47.
    if (i + 2 >= text.size())
        return -1;
    const int high = hexDigitValue (text[i + 1]);
    const int low = hexDigitValue (text[i + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The host must not be empty, since front() and back() are undefined on an empty string;
// parseC7HttpsUrl tests that before it calls.
bool isValidPlainHost (const std::string& host)
{
    for (char c : host)
        if (!ascii::isLetterOrDigit (c) && c != '-' && c != '.' && c != '_')
            return false;
    return host.front() != '.' && host.back() != '.' && host.find ("..") == std::string::npos;
}

bool isValidPort (const std::string& port)
{
    if (port.empty())
        return true;
    unsigned long value = 0;
    for (char c : port)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (unsigned long)(c - '0');
        // Testing after each digit keeps `value` small, so a digit text of any length cannot
        // overflow it; "65536" fails at its last digit.
        if (value > 65535)
            return false;
    }
    return true;
}
} // namespace

std::optional<ParsedUrl> parseHttpsUrl (const std::string& text)
{
    // The scheme is compared with its case, unlike in parseC7HttpsUrl. Refusing "?" and "#" here
    // means that everything after the authority is path.
    if (text.compare (0, kHttpsPrefixLength, kHttpsPrefix) != 0 || text.find_first_of ("?#") != std::string::npos)
        return std::nullopt;

    const auto pathStart = text.find ('/', kHttpsPrefixLength);
    if (pathStart == std::string::npos)
        return std::nullopt;

    const auto authority = text.substr (kHttpsPrefixLength, pathStart - kHttpsPrefixLength);
    // In "a@b" the real host is b, so a user part could pass for the host. A bracketed address
    // would be cut at its first inner colon below.
    if (authority.empty() || authority.find ('@') != std::string::npos || authority.front() == '[')
        return std::nullopt;

    ParsedUrl parsed;
    // Only the first colon splits, and the port is not checked for digits: it serves only for a
    // byte-wise comparison, where "0443" differs from "443". "host:" leaves an empty port and is
    // refused.
    const auto colon = authority.find (':');
    parsed.host = authority.substr (0, colon);
    parsed.port = colon == std::string::npos ? "443" : authority.substr (colon + 1);
    if (parsed.host.empty() || parsed.port.empty())
        return std::nullopt;

    for (auto& c : parsed.host)
        c = ascii::toLower (c);
    parsed.path = text.substr (pathStart);
    return parsed;
}

std::optional<std::string> percentDecodeOnce (const std::string& path)
{
    std::string decoded;
    decoded.reserve (path.size());
    for (size_t i = 0; i < path.size(); ++i)
    {
        const char c = path[i];
        if (c == '%')
        {
            const int byte = escapedByte (path, i);
            // The -1 of a broken escape falls under `byte < 1`. A decoded "%" could form a new
            // escape, as "%252e" would become "%2e", and a decoded slash would add a segment
            // boundary that the address did not have.
            if (byte < 1 || byte > 127 || byte == '%' || byte == '/' || byte == '\\')
                return std::nullopt;
            decoded.push_back ((char)byte);
            i += 2;
            continue;
        }
        // The casts matter where char is signed: bytes from 0x80 up would be negative there and
        // slip under the upper bound.
        if ((unsigned char)c < 0x20 || (unsigned char)c > 0x7E || c == '\\')
            return std::nullopt;
        decoded.push_back (c);
    }
    return decoded;
}

bool validateTrustedUrl (const std::string& url, const std::string& trustedPrefix,
                         const std::optional<std::string>& expectedFileName)
{
    const auto parsedUrl = parseHttpsUrl (url);
    const auto parsedPrefix = parseHttpsUrl (trustedPrefix);
    if (!parsedUrl || !parsedPrefix || parsedUrl->host != parsedPrefix->host || parsedUrl->port != parsedPrefix->port)
        return false;

    // Both paths are decoded, so "/rel%65ases/" and "/releases/" compare as equal.
    const auto path = percentDecodeOnce (parsedUrl->path);
    const auto prefixPath = percentDecodeOnce (parsedPrefix->path);
    // The prefix must end in "/", or "/app" would also admit "/application/x".
    if (!path || !prefixPath || prefixPath->empty() || prefixPath->back() != '/' ||
        path->compare (0, prefixPath->size(), *prefixPath) != 0)
        return false;

    // A path can begin with the prefix and still climb out of it, as "/app/../other/x" does.
    // Looking at the decoded path also catches "%2e%2e".
    for (const auto& piece : splitKeepingEmpty (*path, '/'))
        if (piece == "." || piece == "..")
            return false;

    // The path starts with "/", so rfind finds one. An address ending in "/", such as the prefix
    // itself, has no file name and is refused even when no name is expected.
    const auto fileName = path->substr (path->rfind ('/') + 1);
    return !fileName.empty() && (!expectedFileName || fileName == *expectedFileName);
}

// Unlike percentDecodeOnce, this lets every byte value through, including NUL, "/" and "%", so the
// caller has to check the decoded text.
std::optional<std::string> decodeC7PathSegmentOnce (const std::string& segment)
{
    std::string decoded;
    decoded.reserve (segment.size());
    for (size_t i = 0; i < segment.size(); ++i)
    {
        if (segment[i] != '%')
        {
            decoded.push_back (segment[i]);
            continue;
        }
        const int byte = escapedByte (segment, i);
        if (byte < 0)
            return std::nullopt;
        decoded.push_back ((char)byte);
        i += 2;
    }
    return decoded;
}

bool isC7Ipv6Literal (const std::string& text)
{
    if (text.find (':') == std::string::npos || text.find ('.') != std::string::npos)
        return false;

    const auto firstDouble = text.find ("::");
    const bool hasDouble = firstDouble != std::string::npos;
    // A run of three colons counts as one double colon; a second, separate one fails.
    if (hasDouble && text.find ("::", firstDouble + 2) != std::string::npos)
        return false;

    size_t groups = 0;
    for (const auto& piece : splitKeepingEmpty (text, ':'))
    {
        if (piece.empty())
            continue;
        if (piece.size() > 4)
            return false;
        for (char c : piece)
            if (hexDigitValue (c) < 0)
                return false;
        ++groups;
    }
    // A double colon stands for at least one zero group, so at most seven may be written: "::1"
    // has one group and passes, while eight groups pass only without it.
    return hasDouble ? groups < 8 : groups == 8;
}

std::optional<C7HttpsUrl> parseC7HttpsUrl (const std::string& text, bool requirePath)
{
    if (text.size() < kHttpsPrefixLength)
        return std::nullopt;
    for (size_t i = 0; i < kHttpsPrefixLength; ++i)
    {
        if (ascii::toLower (text[i]) != kHttpsPrefix[i])
            return std::nullopt;
    }
    // Bytes from 0x80 up pass, so raw UTF-8 is allowed in the path; spaces and control characters
    // are not.
    for (char c : text)
        if (c == '#' || c == '?' || (unsigned char)c < 33 || (unsigned char)c == 127)
            return std::nullopt;

    const auto pathStart = text.find ('/', kHttpsPrefixLength);
    const auto authority = text.substr (
        kHttpsPrefixLength, pathStart == std::string::npos ? std::string::npos : pathStart - kHttpsPrefixLength);
    // Refusing a trailing colon here lets an empty port further down mean only that none was
    // given.
    if (authority.empty() || authority.find_first_of ("@\\") != std::string::npos || authority.back() == ':')
        return std::nullopt;

    std::string host, port;
    if (authority.front() == '[')
    {
        const auto close = authority.find (']');
        if (close == std::string::npos || close == 1)
            return std::nullopt;
        // For "[::1]:8080", `close` is 4, the host is "::1" and the rest is ":8080"; anything but
        // a colon after the bracket fails.
        host = authority.substr (1, close - 1);
        if (!isC7Ipv6Literal (host))
            return std::nullopt;
        const auto rest = authority.substr (close + 1);
        if (!rest.empty() && rest.front() != ':')
            return std::nullopt;
        port = rest.empty() ? std::string() : rest.substr (1);
    }
    else
    {
        const auto colon = authority.find (':');
        if (colon != std::string::npos && authority.find (':', colon + 1) != std::string::npos)
            return std::nullopt;
        host = authority.substr (0, colon);
        port = colon == std::string::npos ? std::string() : authority.substr (colon + 1);
        if (host.empty() || !isValidPlainHost (host))
            return std::nullopt;
    }
    if (host.empty() || !isValidPort (port))
        return std::nullopt;

    C7HttpsUrl parsed;
    // Host and port have been checked by now but are not returned. Without `requirePath`, the path
    // has passed only the character test above.
    if (!requirePath)
        return parsed;

    if (pathStart == std::string::npos || text.back() == '/')
        return std::nullopt;

    for (const auto& piece : splitKeepingEmpty (text.substr (pathStart + 1), '/'))
    {
        if (piece.empty())
            return std::nullopt;
        const auto decoded = decodeC7PathSegmentOnce (piece);
        // The tests run on the decoded text, so "a%20b" yields "a b" but "a%2Fb" and "%2E%2E"
        // fail. The explicit length 4 keeps the NUL and the "%" after it in the set; without it
        // the string would end at the NUL.
        if (!decoded || decoded->empty() || *decoded == "." || *decoded == ".." ||
            decoded->find_first_of (std::string ("/\\\0%", 4)) != std::string::npos)
            return std::nullopt;
        parsed.pathSegments.push_back (*decoded);
    }
    return parsed;
}
} // namespace plinkhaus::updater
