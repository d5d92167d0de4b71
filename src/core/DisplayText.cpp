#include "core/DisplayText.h"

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
    juce::String kept;
    kept.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto c = text.getCharPointer(); ! c.isEmpty();)
    {
        const auto code = (juce::uint32) c.getAndAdvance();
        if (isShown (code))
            kept << juce::String::charToString ((juce::juce_wchar) code);
    }
    return kept;
}

juce::StringArray sanitizeForDisplay (const juce::StringArray& texts)
{
    juce::StringArray kept;
    kept.ensureStorageAllocated (texts.size());
    for (const auto& text : texts)
        kept.add (sanitizeForDisplay (text));
    return kept;
}
} // namespace orlune
