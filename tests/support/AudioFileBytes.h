#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>

// Byte surgery on encoded audio files, for tests that make headers lie.
namespace orlune::test
{
inline void putBigEndian32 (juce::MemoryBlock& block, size_t offset, uint32_t value)
{
    auto* bytes = static_cast<uint8_t*> (block.getData());
    for (int i = 0; i < 4; ++i)
        bytes[offset + (size_t)i] = (uint8_t)(value >> (24 - 8 * i));
}

inline void putLittleEndian32 (juce::MemoryBlock& block, size_t offset, uint32_t value)
{
    auto* bytes = static_cast<uint8_t*> (block.getData());
    for (int i = 0; i < 4; ++i)
        bytes[offset + (size_t)i] = (uint8_t)(value >> (8 * i));
}

// The offset of the first chunk with this four-character id at or after `from` (a failure
// and 0 when there is none).
inline size_t findChunk (const juce::MemoryBlock& block, const char* id, size_t from = 0)
{
    const auto* bytes = static_cast<const char*> (block.getData());
    for (size_t i = from; i + 8 <= block.getSize(); ++i)
        if (std::memcmp (bytes + i, id, 4) == 0)
            return i;
    ADD_FAILURE() << "no " << id << " chunk";
    return 0;
}

// A WAV's "data" chunk (searched after the RIFF header).
inline size_t findWavDataChunk (const juce::MemoryBlock& block)
{
    return findChunk (block, "data", 12);
}
} // namespace orlune::test
