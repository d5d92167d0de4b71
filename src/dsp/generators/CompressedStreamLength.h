#pragma once

#include <juce_core/juce_core.h>

// How many samples per channel a compressed audio file really decodes to. A FLAC or Ogg
// Vorbis header states a length that nothing checks against the stream, and JUCE's readers
// answer reads past the real end with silence; decoding the stream itself is the only way
// to know. Message thread or a worker; reads the file.
namespace CompressedStreamLength
{
// The samples the stream of a FLAC ("FLAC file") or Ogg Vorbis ("Ogg-Vorbis file") file
// decodes to, counting stops as soon as the count reaches `enough`. -1 for another format or
// a stream that cannot be opened. A stream error ends the count where the audio ends for a
// reader too.
juce::int64 countDecodedSamples (const juce::File& file, const juce::String& formatName, juce::int64 enough);
} // namespace CompressedStreamLength
