#include "core/ShallowParsing.h"

#include <cstdint>
#include <cstring>

namespace orlune::parsing
{
namespace
{
using Text = juce::String::CharPointerType;

bool isXmlIdentifierChar (juce::juce_wchar c) noexcept
{
    // JUCE's XML identifier characters: letters, digits, '_', '-', ':' and '.'.
    if (c < 128)
        return juce::CharacterFunctions::isLetterOrDigit ((char)c) || c == '_' || c == '-' || c == ':' || c == '.';
    return juce::CharacterFunctions::isLetterOrDigit (c);
}

Text findEndOfXmlToken (Text p) noexcept
{
    while (isXmlIdentifierChar (*p))
        ++p;
    return p;
}

// Walks the text the way JUCE's XmlDocument reads it, step for step, but keeps only its
// position and the number of elements open, so it never recurses and never builds anything.
// Each function below is the counterpart of the parser's function of the same role.
class XmlNestingScan
{
public:
    XmlNestingScan (Text text, int limit)
        : input (text)
        , maxDepth (limit)
    {
    }

    bool run()
    {
        if (input.isEmpty())
            return true;
        if (!parseHeader())
            return true; // JUCE stops at a malformed header
        if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
            return false;

        if (readStartTag() != Tag::opened)
            return !refused;

        int depth = 1;
        while (depth > 0 && !refused)
        {
            if (depth > maxDepth)
                return false;

            const auto before = input;
            switch (readChildStep())
            {
            case Child::opened: ++depth; break;
            case Child::closed: --depth; break;
            case Child::more:
                // A processing instruction before text sends the parser back to it forever.
                if (input == before)
                    return false;
                break;
            }
        }
        return !refused;
    }

private:
    enum class Tag
    {
        none,   // no element: the parent stops reading children
        closed, // an element without children (empty, or cut short by an error)
        opened  // an element whose children follow
    };

    enum class Child
    {
        more,   // the parent reads on
        opened, // a child element opened
        closed  // the parent's children end
    };

    juce::juce_wchar readNextChar() noexcept
    {
        const auto c = input.getAndAdvance();
        if (c == 0)
        {
            outOfData = true;
            --input;
        }
        return c;
    }

    bool atCommentStart() const noexcept { return input[0] == '<' && input[1] == '!' && input[2] == '-' && input[3] == '-'; }

    // Moves past an opening of `openingLength` characters and on past the next `closing`.
    // False, with the data used up, when no `closing` follows.
    bool skipSection (int openingLength, const char* closing)
    {
        input += openingLength;
        const auto end = input.indexOf (juce::CharPointer_ASCII (closing));
        if (end < 0)
        {
            outOfData = true;
            return false;
        }
        input += end + (int)std::strlen (closing);
        return true;
    }

    void skipNextWhiteSpace()
    {
        for (;;)
        {
            input.incrementToEndOfWhitespace();
            if (input.isEmpty())
            {
                outOfData = true;
                break;
            }

            if (atCommentStart())
            {
                if (!skipSection (4, "-->"))
                    break;
                continue;
            }
            if (*input == '<' && input[1] == '?')
            {
                if (!skipSection (2, "?>"))
                    break;
                continue;
            }
            break;
        }
    }

    bool parseHeader()
    {
        skipNextWhiteSpace();
        if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<?xml"), 5) == 0)
        {
            const auto headerEnd = juce::CharacterFunctions::find (input, juce::CharPointer_ASCII ("?>"));
            if (headerEnd.isEmpty())
                return false;
            input = headerEnd + 2;
            skipNextWhiteSpace();
        }
        return true;
    }

    // Moves past an entity as the parser does. In text, an unknown named entity whose name
    // starts with '<' would be read as markup, and one without its ';' makes the parser scan
    // the rest of the text for every '&' that follows before it fails: both are refused.
    void skipEntity (bool inText)
    {
        ++input; // the '&'

        if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("amp;"), 4) == 0)
            input += 4;
        else if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("quot;"), 5) == 0
                 || input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("apos;"), 5) == 0)
            input += 5;
        else if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("lt;"), 3) == 0
                 || input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("gt;"), 3) == 0)
            input += 3;
        else if (*input == '#')
        {
            ++input;
            if (*input == 'x' || *input == 'X')
            {
                ++input;
                int numChars = 0;
                while (input[0] != ';')
                {
                    if (juce::CharacterFunctions::getHexDigitValue (input[0]) < 0 || ++numChars > 8)
                    {
                        // The parser steps over the character that stopped it, even the
                        // text's terminator.
                        if (input[0] == 0)
                            refused = true;
                        break;
                    }
                    ++input;
                }
                if (!refused)
                    ++input;
            }
            else if (input[0] >= '0' && input[0] <= '9')
            {
                int numChars = 0;
                for (;;)
                {
                    const auto c = input[0];
                    if (c == 0)
                        return;
                    if (c == ';' || ++numChars > 12)
                        break;
                    ++input;
                }
                ++input;
            }
        }
        else
        {
            const auto closingSemiColon = input.indexOf ((juce::juce_wchar)';');
            if (closingSemiColon < 0)
            {
                outOfData = true;
                refused = refused || inText;
                return;
            }
            if (inText && *input == '<' && closingSemiColon > 1)
                refused = true;
            input += closingSemiColon + 1;
        }
    }

    // An attribute value. The parser appends each entity and each run of text between them to
    // the value on its own, and every append measures and copies the whole value read so far:
    // a value costs it about its entities times its length. That cost is kept within
    // kMaxAttributeEntityWork for each value and kMaxTextEntityWork for all.
    void readQuotedString()
    {
        const auto start = input;
        std::uint64_t entities = 0;
        readQuotedStringCounting (entities);
        const auto work = entities * (std::uint64_t) (input.getAddress() - start.getAddress());
        attributeEntityWork += work;
        if (work > kMaxAttributeEntityWork || attributeEntityWork > kMaxTextEntityWork)
            refused = true;
    }

    void readQuotedStringCounting (std::uint64_t& entities)
    {
        const auto quote = readNextChar();
        while (!outOfData && !refused)
        {
            const auto c = readNextChar();
            if (c == quote)
                break;

            --input;
            if (c == '&')
            {
                ++entities;
                skipEntity (false);
                continue;
            }

            for (;;)
            {
                const auto character = *input;
                if (character == quote)
                {
                    ++input;
                    return;
                }
                if (character == '&')
                    break;
                if (character == 0)
                {
                    outOfData = true;
                    break;
                }
                ++input;
            }
        }
    }

    // An element's start tag and attributes (the parser's readNextElement without children).
    Tag readStartTag()
    {
        skipNextWhiteSpace();
        if (outOfData || *input != '<')
            return Tag::none;

        ++input;
        auto endOfToken = findEndOfXmlToken (input);
        if (endOfToken == input)
        {
            skipNextWhiteSpace();
            endOfToken = findEndOfXmlToken (input);
            if (endOfToken == input)
                return Tag::none;
        }
        input = endOfToken;

        while (!refused)
        {
            skipNextWhiteSpace();
            const auto c = *input;

            if (c == '/' && input[1] == '>')
            {
                input += 2;
                return Tag::closed;
            }
            if (c == '>')
            {
                ++input;
                return Tag::opened;
            }
            if (!isXmlIdentifierChar (c))
                break;

            input = findEndOfXmlToken (input);
            skipNextWhiteSpace();
            if (readNextChar() != '=')
                break;

            skipNextWhiteSpace();
            const auto nextChar = *input;
            if (nextChar != '"' && nextChar != '\'')
                break;
            readQuotedString();
        }
        return Tag::closed;
    }

    // One turn of the parser's loop over an open element's children.
    Child readChildStep()
    {
        const auto preWhitespaceInput = input;
        skipNextWhiteSpace();
        if (outOfData)
            return Child::closed;

        if (*input == '<')
        {
            const auto c1 = input[1];
            if (c1 == '/')
            {
                const auto closeTag = input.indexOf ((juce::juce_wchar)'>');
                if (closeTag >= 0)
                    input += closeTag + 1;
                return Child::closed;
            }

            if (c1 == '!' && juce::CharacterFunctions::compareUpTo (input + 2, juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
            {
                input += 9;
                for (;;)
                {
                    const auto c0 = *input;
                    if (c0 == 0)
                    {
                        outOfData = true;
                        break;
                    }
                    if (c0 == ']' && input[1] == ']' && input[2] == '>')
                    {
                        input += 3;
                        break;
                    }
                    ++input;
                }
                return Child::more;
            }

            switch (readStartTag())
            {
            case Tag::opened: return Child::opened;
            case Tag::closed: return Child::more;
            case Tag::none: return Child::closed;
            }
        }

        // A run of text, up to the next tag.
        input = preWhitespaceInput;
        for (;;)
        {
            const auto c = *input;
            if (c == '<')
            {
                if (!atCommentStart())
                    return Child::more;
                if (!skipSection (4, "-->"))
                    return Child::closed;
                continue;
            }
            if (c == 0)
            {
                outOfData = true;
                return Child::closed;
            }
            if (c == '&')
            {
                skipEntity (true);
                if (refused)
                    return Child::closed;
                continue;
            }
            ++input;
        }
    }

    Text input;
    const int maxDepth;
    std::uint64_t attributeEntityWork = 0;
    bool outOfData = false;
    bool refused = false;
};
} // namespace

bool xmlNestsWithin (const juce::String& text, int maxDepth)
{
    return XmlNestingScan (text.getCharPointer(), maxDepth).run();
}

bool jsonNestsWithin (const juce::String& text, int maxDepth)
{
    // The parser opens an object or array only at '{' or '[' outside strings, and strings
    // start only at a quote of either kind; where it meets any of these in a place it does
    // not expect one it stops, so counting them all is never below its own depth.
    int depth = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c == '"' || c == '\'')
        {
            for (;;)
            {
                const auto s = p.getAndAdvance();
                if (s == 0)
                    return true;
                if (s == c)
                    break;
                if (s == '\\' && p.getAndAdvance() == 0)
                    return true;
            }
        }
        else if (c == '{' || c == '[')
        {
            if (++depth > maxDepth)
                return false;
        }
        else if ((c == '}' || c == ']') && depth > 0)
        {
            --depth;
        }
    }
    return true;
}

namespace
{
// JUCE's parser keeps an attribute written twice in one element, which XML forbids; a value
// tree built from it reads the first value while its copies keep the last, so a state saved
// from it no longer says what was loaded. The nesting was measured first, so the recursion
// is bounded.
bool repeatsAnAttribute (const juce::XmlElement& element)
{
    const int count = element.getNumAttributes();
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (element.getAttributeName (i) == element.getAttributeName (j))
                return true;
    for (const auto* child : element.getChildIterator())
        if (repeatsAnAttribute (*child))
            return true;
    return false;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text)
{
    if (!xmlNestsWithin (text))
        return {};
    auto xml = juce::parseXML (text);
    if (xml != nullptr && repeatsAnAttribute (*xml))
        return {};
    return xml;
}

std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, int sizeInBytes)
{
    // The binary form: a magic number and the text's length, both 32-bit little-endian, then
    // the text.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto stringLength = (int)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (stringLength <= 0)
        return {};

    return parseXml (juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, stringLength)));
}

juce::var parseJson (const juce::String& text)
{
    if (!jsonNestsWithin (text))
        return {};
    return juce::JSON::parse (text);
}
} // namespace orlune::parsing
