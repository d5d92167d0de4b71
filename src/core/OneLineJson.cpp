/*
 * Walks a juce::var tree depth first and writes it to an output stream as JSON on one line.
 * writeValue picks the form from the value's type and calls itself for array elements and object
 * members, while member names and string values both go through writeJsonString. The two public
 * functions share this walk: one writes straight to the caller's stream, the other collects the
 * bytes in memory and turns them into a juce::String.
 */
#include "core/OneLineJson.h"

#include <cmath>
#include <cstring>

namespace orlune
{
namespace
{
// Keeps runStart at the first byte not yet written and flushes up to each byte that needs an
// escape. For a"b it writes a, then the escaped quote, and leaves b to the write after the loop.
void writeJsonString (juce::OutputStream& out, const juce::String& text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";

    out.writeByte ('"');
    // Bytes of multi-byte UTF-8 sequences are all 0x80 and above, so they are copied as runs
    // with the plain ASCII around them; only the quote, the backslash and bytes below 0x20
    // break a run.
    const auto* bytes = text.toRawUTF8();
    const auto* runStart = bytes;
    for (const auto* p = bytes; *p != 0; ++p)
    {
        const auto c = static_cast<unsigned char> (*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;

        // The run may be empty, as with two escapes in a row; then this writes zero bytes.
        out.write (runStart, static_cast<size_t> (p - runStart));
        runStart = p + 1;
        switch (c)
        {
            case '"':  out.write ("\\\"", 2); break;
            case '\\': out.write ("\\\\", 2); break;
            case '\b': out.write ("\\b", 2); break;
            case '\f': out.write ("\\f", 2); break;
            case '\n': out.write ("\\n", 2); break;
            case '\r': out.write ("\\r", 2); break;
            case '\t': out.write ("\\t", 2); break;
            default:
            {
                const char escaped[] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 0xf]};
                out.write (escaped, sizeof (escaped));
                break;
            }
        }
    }
    // Writes what follows the last escape, or the whole text when nothing was escaped.
    out.write (runStart, std::strlen (runStart));
    out.writeByte ('"');
}

void writeText (juce::OutputStream& out, const juce::String& text)
{
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void writeValue (juce::OutputStream& out, const juce::var& value)
{
    if (value.isString())
    {
        writeJsonString (out, value.toString());
    }
    else if (value.isBool())
    {
        writeText (out, static_cast<bool> (value) ? "true" : "false");
    }
    else if (value.isInt() || value.isInt64())
    {
        writeText (out, value.toString());
    }
    else if (value.isDouble())
    {
        // var's text of a double is JUCE's JSON number text.
        const auto number = static_cast<double> (value);
        // JSON has no notation for NaN or infinity, so the test comes before the number's text is
        // used.
        writeText (out, std::isfinite (number) ? value.toString() : juce::String ("null"));
    }
    else if (const auto* array = value.getArray())
    {
        out.writeByte ('[');
        for (int i = 0; i < array->size(); ++i)
        {
            if (i > 0)
                out.write (", ", 2);
            writeValue (out, array->getReference (i));
        }
        out.writeByte (']');
    }
    else if (auto* object = value.getDynamicObject())
    {
        out.writeByte ('{');
        const auto& properties = object->getProperties();
        for (int i = 0; i < properties.size(); ++i)
        {
            if (i > 0)
                out.write (", ", 2);
            writeJsonString (out, properties.getName (i).toString());
            out.write (": ", 2);
            writeValue (out, properties.getValueAt (i));
        }
        out.writeByte ('}');
    }
    else
    {
        // Void and undefined values end up here along with the kinds JSON cannot hold, so an array
        // or object member keeps its place as null instead of vanishing.
        writeText (out, "null");
    }
}
} // namespace

void writeOneLineJson (juce::OutputStream& out, const juce::var& value)
{
    writeValue (out, value);
}

juce::String toOneLineJson (const juce::var& value)
{
    juce::MemoryOutputStream out;
    writeValue (out, value);
    // The byte count is passed along, so the conversion does not depend on a terminator in the
    // stream's buffer.
    return juce::String::fromUTF8 (static_cast<const char*> (out.getData()), static_cast<int> (out.getDataSize()));
}
} // namespace orlune
