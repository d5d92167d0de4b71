#include "dsp/generators/ClaimedAudioLength.h"

#include "dsp/generators/CompressedStreamLength.h"

#include <algorithm>
#include <limits>

namespace ClaimedAudioLength
{
namespace
{
// No codec we read packs more than about 6.5k samples per channel into one byte of file
// (a FLAC frame of the largest block, 65535 samples, takes at least ten bytes; a Vorbis
// packet of at most 4096 new samples at least two), so a claim beyond this is a lie.
constexpr juce::int64 kMaxCompressedSamplesPerByte = 8192;
} // namespace

bool isUncompressed (const juce::AudioFormatReader& reader)
{
    const auto format = reader.getFormatName();
    return format == juce::WavAudioFormat().getFormatName() || format == juce::AiffAudioFormat().getFormatName();
}

bool fitsFileSize (const juce::AudioFormatReader& reader, juce::int64 fileSize)
{
    const auto length = reader.lengthInSamples;
    if (length < 0 || length > std::numeric_limits<int>::max() || fileSize <= 0)
        return false;

    if (isUncompressed (reader))
    {
        const auto bitsPerFrame = (juce::int64)reader.numChannels * (juce::int64)reader.bitsPerSample;
        const auto bytesPerFrame = std::max<juce::int64> (1, (bitsPerFrame + 7) / 8);
        return length * bytesPerFrame <= fileSize;
    }

    return length <= fileSize * kMaxCompressedSamplesPerByte;
}

bool isBackedByData (const juce::AudioFormatReader& reader, const juce::File& file)
{
    if (!fitsFileSize (reader, file.getSize()))
        return false;
    if (isUncompressed (reader))
        return true;

    const auto claimed = reader.lengthInSamples;
    return CompressedStreamLength::countDecodedSamples (file, reader.getFormatName(), claimed) >= claimed;
}
} // namespace ClaimedAudioLength
