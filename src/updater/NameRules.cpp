/*
 * Decides whether a text is blank and whether a name may be used for a file. hasNonWhitespace
 * decodes UTF-8 by hand, one code point at a time. The name tests differ in strictness:
 * isVerbatimBasenameLegalForTarget refuses what cannot be a single path segment,
 * isC7InstallerFilename also refuses the backslash, and isExactInstallerFilenameLegal accepts only
 * a short list of characters.
 */
#include "updater/NameRules.h"

#include "updater/AsciiText.h"

namespace plinkhaus::updater
{
namespace
{
bool isWhitespace (uint32_t c) noexcept
{
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isDotOrDotDot (const std::string& name)
{
    return name == "." || name == "..";
}
} // namespace

bool hasNonWhitespace (const std::string& text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const auto lead = (unsigned char)text[i];
        size_t length = 0;
        uint32_t codePoint = 0;
        if (lead < 0x80)
        {
            length = 1;
            codePoint = lead;
        }
        else if (lead >= 0xC0 && lead <= 0xDF)
        {
            length = 2;
            codePoint = lead & 0x1Fu;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            codePoint = lead & 0x0Fu;
        }
        else if (lead >= 0xF0 && lead <= 0xF7)
        {
            length = 4;
            codePoint = lead & 0x07u;
        }
        else
        {
            // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot begin a sequence.
            return false;
        }

        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const auto next = (unsigned char)text[i + k];
            if (next < 0x80 || next > 0xBF)
                return false;
            // Each further byte adds six bits: C2 A0 starts with 2 and gives 2 * 64 + 32 = 160,
            // the no-break space, so the outer loop goes on.
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }

        if (!isWhitespace (codePoint))
            return true;
        i += length;
    }
    return false;
}

bool isC7InstallerFilename (const std::string& name)
{
    // The explicit length 3 keeps the NUL in the set; read as a C string, the literal would end
    // before it.
    return !name.empty() && !isDotOrDotDot (name) && name.find_first_of (std::string ("/\\\0", 3)) == std::string::npos;
}

bool isExactInstallerFilenameLegal (const std::string& name, Platform platform)
{
    if (name.empty() || name.size() > 200 || !ascii::isLetterOrDigit (name.front()) ||
        !ascii::isLetterOrDigit (name.back()))
        return false;

    for (char c : name)
        if (!ascii::isLetterOrDigit (c) && c != ' ' && c != '(' && c != ')' && c != '+' && c != '-' && c != '.' &&
            c != '_')
            return false;

    if (platform != Platform::windows)
        return true;

    // The stem ends at the first dot, because Windows reserves a device name whatever extension
    // follows: "NUL.tar.gz" gives "nul" and is refused.
    auto stem = name.substr (0, name.find ('.'));
    for (auto& c : stem)
        c = ascii::toLower (c);

    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul")
        return false;
    // The length is tested first, so stem[3] exists; "com1" is refused, while "com0" and "com10"
    // pass.
    const bool numberedDevice = stem.size() == 4 &&
                                (stem.compare (0, 3, "com") == 0 || stem.compare (0, 3, "lpt") == 0) &&
                                stem[3] >= '1' && stem[3] <= '9';
    return !numberedDevice;
}

bool isVerbatimBasenameLegalForTarget (const std::string& name)
{
    return !name.empty() && !isDotOrDotDot (name) && name.find_first_of (std::string ("/\0", 2)) == std::string::npos;
}
} // namespace plinkhaus::updater
