/*
 * Counts samples by decoding a stream and throwing the audio away. The format name selects the
 * decoder: libFLAC pushes each frame into a callback, which adds to a FlacCount and aborts at the
 * limit, while vorbisfile is polled in a loop that checks the limit itself. Both add whole blocks,
 * so the result can exceed `enough`.
 */
#include "dsp/generators/CompressedStreamLength.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <FLAC/stream_decoder.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace CompressedStreamLength
{
namespace
{
struct FlacCount
{
    juce::int64 samples = 0;
    juce::int64 enough = 0;
};

FLAC__StreamDecoderWriteStatus countFlacFrame (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                               const FLAC__int32* const[], void* clientData)
{
    auto& count = *static_cast<FlacCount*> (clientData);
    // blocksize is per channel, so stereo is not counted twice. With 4096-sample blocks and enough
    // = 10000 the count goes 4096, 8192, 12288, and the third frame aborts.
    count.samples += frame->header.blocksize;
    return count.samples >= count.enough ? FLAC__STREAM_DECODER_WRITE_STATUS_ABORT
                                         : FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// libFLAC refuses to initialise without an error callback, so an empty one is supplied.
void ignoreFlacError (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

juce::int64 countFlac (const juce::File& file, juce::int64 enough)
{
    auto* decoder = FLAC__stream_decoder_new();
    if (decoder == nullptr)
        return -1;

    FlacCount count;
    count.enough = enough;
    FLAC__stream_decoder_set_md5_checking (decoder, false);
    const auto status = FLAC__stream_decoder_init_file (decoder, file.getFullPathName().toRawUTF8(), countFlacFrame,
                                                        nullptr, ignoreFlacError, &count);
    juce::int64 result = -1;
    if (status == FLAC__STREAM_DECODER_INIT_STATUS_OK)
    {
        // The return value is not needed: after an abort or a stream error, count still holds what
        // was decoded so far.
        FLAC__stream_decoder_process_until_end_of_stream (decoder);
        result = count.samples;
    }
    FLAC__stream_decoder_delete (decoder); // finishes the decoder and closes the file
    return result;
}

juce::int64 countVorbis (const juce::File& file, juce::int64 enough)
{
    OggVorbis_File stream;
    if (ov_fopen (file.getFullPathName().toRawUTF8(), &stream) != 0)
        return -1;

    juce::int64 samples = 0;
    while (samples < enough)
    {
        float** pcm = nullptr;
        int section = 0;
        // Gives samples per channel, 0 at the end and a negative code on an error; 4096 is only
        // the upper limit for one call.
        const auto read = ov_read_float (&stream, &pcm, 4096, &section);
        if (read <= 0)
            break; // the end, or a hole where a reader stops too
        samples += read;
    }
    ov_clear (&stream);
    return samples;
}
} // namespace

juce::int64 countDecodedSamples (const juce::File& file, const juce::String& formatName, juce::int64 enough)
{
    if (formatName == juce::FlacAudioFormat().getFormatName())
        return countFlac (file, enough);
    if (formatName == juce::OggVorbisAudioFormat().getFormatName())
        return countVorbis (file, enough);
    return -1;
}
} // namespace CompressedStreamLength
