#include "core/DisplayText.h"

#include <cstring>

namespace orlune
{
namespace
{
bool isBidiFormatting (juce::uint32 code) noexcept
{
    return code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e)
           || (code >= 0x2066 && code <= 0x2069);
}

bool isShown (juce::uint32 code) noexcept
{
    const bool plain = code == 0x09 || code == 0x0a || code == 0x0d || (code >= 0x20 && code <= 0x7e)
                       || (code >= 0xa0 && code <= 0xd7ff) || (code >= 0xe000 && code <= 0x10ffff);
    return plain && ! isBidiFormatting (code);
}
} // namespace

juce::String sanitizeForDisplay (const juce::String& text)
{
    // Most texts hold nothing to remove and come back as they are, sharing their storage.
    auto c = text.getCharPointer();
    while (! c.isEmpty() && isShown ((juce::uint32) *c))
        ++c;
    if (c.isEmpty())
        return text;

    // The rest is written once into a buffer of the text's own size: what is kept is encoded as
    // it was, and removing only shortens it. (Appending to a juce::String one character at a
    // time measures the whole string at each append: 800,000 characters took 10 s.)
    const auto capacity = text.getNumBytesAsUTF8();
    juce::HeapBlock<char> kept (capacity + 1);
    const auto* start = text.getCharPointer().getAddress();
    const auto clean = (size_t) (c.getAddress() - start);
    std::memcpy (kept.get(), start, clean);
    juce::CharPointer_UTF8 out (kept.get() + clean);
    while (! c.isEmpty())
    {
        const auto code = (juce::uint32) c.getAndAdvance();
        if (! isShown (code))
            continue;
        const auto used = (size_t) (out.getAddress() - kept.get());
        if (used + juce::CharPointer_UTF8::getBytesRequiredFor ((juce::juce_wchar) code) > capacity)
            break;
        out.write ((juce::juce_wchar) code);
    }
    out.writeNull();
    return juce::String (juce::CharPointer_UTF8 (kept.get()));
}

juce::StringArray sanitizeForDisplay (const juce::StringArray& texts)
{
    juce::StringArray kept;
    kept.ensureStorageAllocated (texts.size());
    for (const auto& text : texts)
        kept.add (sanitizeForDisplay (text));
    return kept;
}

juce::String boundedForDisplay (const juce::String& text)
{
    return text.length() > kMaxDisplayTextLength ? text.substring (0, kMaxDisplayTextLength) : text;
}
} // namespace orlune
