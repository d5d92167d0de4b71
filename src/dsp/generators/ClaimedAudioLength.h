#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Whether the length an audio file's header claims is really in the file. A header may claim
// any length, and JUCE's readers answer reads past the real end with silence, so a loader
// checks the claim before it allocates anything for it. Message thread or a worker.
namespace ClaimedAudioLength
{
// WAV and AIFF, whose size bounds their length exactly.
bool isUncompressed (const juce::AudioFormatReader& reader);

// True when the claim fits a signed 32-bit sample count and a file of this size could hold
// it: exactly for WAV and AIFF (bytes per frame), loosely for compressed formats. Reads
// nothing.
bool fitsFileSize (const juce::AudioFormatReader& reader, juce::int64 fileSize);

// True when the file holds the claimed length: the claim fits the file's size and, for a
// FLAC or Ogg Vorbis file, its stream decodes to at least the claim. That decode runs up to
// the claim, so callers bound the claim first.
bool isBackedByData (const juce::AudioFormatReader& reader, const juce::File& file);
} // namespace ClaimedAudioLength
