#pragma once

#include "dsp/generators/WavetableSet.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace orlune::test
{
// An empty set that only carries a name, to tell tables apart.
inline std::shared_ptr<const WavetableSet> namedSet (const char* name)
{
    auto set = std::make_shared<WavetableSet>();
    set->name = std::string (name);
    return set;
}

// Writes a mono 16-bit WAV of `frames` saw frames of 2048 samples (creating its folder);
// returns the file.
inline juce::File writeWavetableWav (const juce::File& file, int frames = 2)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::AudioBuffer<float> audio (1, frames * 2048);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, (float)(i % 2048) / 1024.0f - 1.0f);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return file;
}

// Writes text to a file, creating its folder.
inline juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}
} // namespace orlune::test
