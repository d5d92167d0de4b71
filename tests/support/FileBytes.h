#pragma once

#include <juce_core/juce_core.h>

namespace orlune::test
{
// A file's bytes as they are on disk (empty when it cannot be read).
inline juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// A text's UTF-8 bytes, without a terminating zero.
inline juce::MemoryBlock utf8Bytes (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
} // namespace orlune::test
