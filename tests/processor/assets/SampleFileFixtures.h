#pragma once

#include "processor/assets/SampleAssetManager.h"
#include "support/MessagePump.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <filesystem>
#include <optional>

namespace orlune::test
{
// A 16-bit PCM WAV whose frame i, channel c holds pcm (c, i). The header may declare more
// frames than follow (`declaredFrames`); the file then has exactly the declared size,
// the missing data read as zeros (a sparse file: cheap even at hundreds of megabytes).
inline void writePcm16Wav (const juce::File& file, int channels, int64_t frames, double rate,
                           const std::function<int16_t (int, int64_t)>& pcm = {}, int64_t declaredFrames = -1)
{
    if (declaredFrames < 0)
        declaredFrames = frames;
    const auto dataBytes = (uint64_t)declaredFrames * (uint64_t)channels * 2u;
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        out.write ("RIFF", 4);
        out.writeInt ((int)(36 + dataBytes));
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort (1);
        out.writeShort ((short)channels);
        out.writeInt ((int)rate);
        out.writeInt ((int)rate * channels * 2);
        out.writeShort ((short)(channels * 2));
        out.writeShort (16);
        out.write ("data", 4);
        out.writeInt ((int)dataBytes);
        if (pcm)
            for (int64_t i = 0; i < frames; ++i)
                for (int c = 0; c < channels; ++c)
                    out.writeShort (pcm (c, i));
    }
    std::filesystem::resize_file (file.getFullPathName().toStdString(), 44 + dataBytes);
}

// Writes `buffer` with one of JUCE's basic formats ("wav", "aiff", "flac").
inline void writeWithFormat (const juce::File& file, const juce::String& format, const juce::AudioBuffer<float>& buffer,
                             double rate, int bits = 16)
{
    std::unique_ptr<juce::AudioFormat> type;
    if (format == "wav")
        type = std::make_unique<juce::WavAudioFormat>();
    else if (format == "aiff")
        type = std::make_unique<juce::AiffAudioFormat>();
    else
        type = std::make_unique<juce::FlacAudioFormat>();

    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        type->createWriterFor (stream.get(), rate, (unsigned)buffer.getNumChannels(), bits, {}, 0));
    if (writer == nullptr)
        return;
    stream.release();
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

// A stereo test signal that survives 16-bit quantisation exactly.
inline juce::AudioBuffer<float> pcm16Signal (int frames)
{
    juce::AudioBuffer<float> buffer (2, frames);
    for (int i = 0; i < frames; ++i)
    {
        buffer.setSample (0, i, (float)((i * 37) % 2001 - 1000) / 32768.0f);
        buffer.setSample (1, i, (float)((i * 11) % 501 - 250) / 32768.0f);
    }
    return buffer;
}

// Collects a manager's results on the message thread.
struct ResultLog
{
    std::vector<ORLUNE::Sampling::SampleAssetManager::LoadResult> results;

    ORLUNE::Sampling::SampleAssetManager::ResultCallback callback()
    {
        return [this] (ORLUNE::Sampling::SampleAssetManager::LoadResult r) { results.push_back (std::move (r)); };
    }

    bool waitFor (size_t count, int timeoutMs = 180000)
    {
        return pumpMessagesUntil ([&] { return results.size() >= count; }, timeoutMs);
    }
};

inline ORLUNE::Sampling::SampleAssetManager::LoadRequest freshLoad (int osc, const juce::File& file)
{
    ORLUNE::Sampling::SampleAssetManager::LoadRequest request;
    request.osc = osc;
    request.path = file.getFullPathName();
    return request;
}
} // namespace orlune::test
