#pragma once

#include <string>
#include <vector>

// Byte-level helpers of the updater's text rules, which are defined over ASCII whatever the
// locale. Any thread.
namespace plinkhaus::updater::ascii
{
inline bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

inline bool isLetterOrDigit (char c) noexcept
{
    return isDigit (c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// 0-15 for a hexadecimal digit of either case, -1 otherwise.
inline int hexDigitValue (char c) noexcept
{
    if (isDigit (c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

inline char toLower (char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

// The pieces between separators, empty ones kept ("a..b" gives "a", "", "b").
inline std::vector<std::string> splitKeepingEmpty (const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;)
    {
        const auto end = text.find (separator, start);
        pieces.push_back (text.substr (start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}
} // namespace plinkhaus::updater::ascii
