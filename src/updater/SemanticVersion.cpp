/*
 * Reads version texts into numbers and puts them in order. parseSemVer and parseMinOs share one
 * strict number reader, so signs, spaces, leading zeros and overflowing values are refused in
 * both. compare relies on what parseSemVer guarantees about pre-release identifiers, so it should
 * be given only versions that were parsed here.
 */
#include "updater/SemanticVersion.h"

#include "updater/AsciiText.h"

#include <algorithm>
#include <limits>

namespace plinkhaus::updater
{
namespace
{
using ascii::isDigit;
using ascii::splitKeepingEmpty;

// True for an empty text as well, so callers must rule that out first.
bool allDigits (const std::string& text) noexcept
{
    for (char c : text)
        if (!isDigit (c))
            return false;
    return true;
}

// Digits only, no leading zero unless the piece is "0", and no larger than `limit`.
std::optional<uint64_t> parseNumber (const std::string& piece, uint64_t limit)
{
    if (piece.empty() || !allDigits (piece) || (piece.size() > 1 && piece[0] == '0'))
        return std::nullopt;

    uint64_t value = 0;
    for (char c : piece)
    {
        const auto digit = (uint64_t)(c - '0');
        // Tests for overflow before it can happen. With a limit of 4294967295 and 429496729 read
        // so far, a next digit 5 gives the bound 429496729 and passes, while 6 gives 429496728 and
        // is refused. `limit` must be at least 9, or the subtraction would wrap.
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// A dot-separated identifier list of pre-release or build metadata: each identifier is
// non-empty and made of ASCII letters, digits and "-".
bool isIdentifierList (const std::vector<std::string>& identifiers)
{
    for (const auto& identifier : identifiers)
    {
        if (identifier.empty())
            return false;
        for (char c : identifier)
            if (!ascii::isLetterOrDigit (c) && c != '-')
                return false;
    }
    return true;
}

int compareNumbers (uint64_t a, uint64_t b) noexcept
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

std::optional<SemVersion> parseSemVer (const std::string& text)
{
    if (text.empty())
        return std::nullopt;

    auto beforeBuild = text;
    // The build part is cut off first because it may itself contain "-", as in "1.0.0+a-b". It is
    // checked and then dropped, so "1.2.0+5" and "1.2.0+7" compare as equal.
    if (const auto plus = text.find ('+'); plus != std::string::npos)
    {
        const auto build = text.substr (plus + 1);
        if (build.find ('+') != std::string::npos || !isIdentifierList (splitKeepingEmpty (build, '.')))
            return std::nullopt;
        beforeBuild = text.substr (0, plus);
    }

    auto core = beforeBuild;
    SemVersion version;
    // Only the first "-" separates; later ones belong to the identifiers. "1.0.0-rc-1.2" gives the
    // core "1.0.0" and the identifiers "rc-1" and "2".
    if (const auto dash = beforeBuild.find ('-'); dash != std::string::npos)
    {
        core = beforeBuild.substr (0, dash);
        version.preRelease = splitKeepingEmpty (beforeBuild.substr (dash + 1), '.');
        if (!isIdentifierList (version.preRelease))
            return std::nullopt;
        // Refuses "01" but allows "0" and "0a". compare needs this to order numeric identifiers by
        // their length.
        for (const auto& identifier : version.preRelease)
            if (allDigits (identifier) && identifier.size() > 1 && identifier[0] == '0')
                return std::nullopt;
    }

    const auto numbers = splitKeepingEmpty (core, '.');
    if (numbers.size() != 3)
        return std::nullopt;

    constexpr auto limit = std::numeric_limits<uint64_t>::max();
    const auto major = parseNumber (numbers[0], limit);
    const auto minor = parseNumber (numbers[1], limit);
    const auto patch = parseNumber (numbers[2], limit);
    if (!major || !minor || !patch)
        return std::nullopt;

    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

int compare (const SemVersion& a, const SemVersion& b)
{
    if (const int c = compareNumbers (a.major, b.major); c != 0)
        return c;
    if (const int c = compareNumbers (a.minor, b.minor); c != 0)
        return c;
    if (const int c = compareNumbers (a.patch, b.patch); c != 0)
        return c;

    // A version without a pre-release ranks above the same numbers with one: 1.0.0 is higher than
    // 1.0.0-rc.1. Two versions without one are equal here.
    if (a.preRelease.empty() || b.preRelease.empty())
        return a.preRelease.empty() == b.preRelease.empty() ? 0 : (a.preRelease.empty() ? 1 : -1);

    const auto shared = std::min (a.preRelease.size(), b.preRelease.size());
    for (size_t i = 0; i < shared; ++i)
    {
        const auto& x = a.preRelease[i];
        const auto& y = b.preRelease[i];
        if (x == y)
            continue;

        // Numbers must not be compared as text, which would put "11" before "2": beta.2 is lower
        // than beta.11. A numeric identifier ranks below one with letters, so 1.0.0-2 is lower
        // than 1.0.0-alpha.
        const bool xNumeric = allDigits (x);
        const bool yNumeric = allDigits (y);
        if (xNumeric && yNumeric)
        {
            // Numeric identifiers have no leading zero, so the shorter one is the smaller
            // number, and equal lengths compare digit by digit; this also holds past 64 bits.
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            return x < y ? -1 : 1;
        }
        if (xNumeric != yNumeric)
            return xNumeric ? -1 : 1;
        return x < y ? -1 : 1; // byte order; a proper prefix is lower
    }
    // All shared identifiers are equal, so the longer list wins: "rc" is lower than "rc.1".
    return compareNumbers (a.preRelease.size(), b.preRelease.size());
}

std::optional<OsVersion> parseMinOs (Platform platform, const std::string& text)
{
    const auto pieces = splitKeepingEmpty (text, '.');
    // Windows needs all three numbers; other platforms may leave out the last. The count also
    // keeps the loop below inside the three-element array.
    const bool countFits =
        platform == Platform::windows ? pieces.size() == 3 : (pieces.size() == 2 || pieces.size() == 3);
    if (!countFits)
        return std::nullopt;

    // The zeros fill a number that was left out: "11.0" becomes 11.0.0.
    uint32_t values[3] = {0, 0, 0};
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const auto value = parseNumber (pieces[i], std::numeric_limits<uint32_t>::max());
        if (!value)
            return std::nullopt;
        values[i] = (uint32_t)*value;
    }
    return OsVersion{values[0], values[1], values[2]};
}
} // namespace plinkhaus::updater
