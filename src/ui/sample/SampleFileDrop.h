#pragma once

#include <juce_core/juce_core.h>

// What the sample views take from a file drag: the dragged paths that name existing files
// (folders, missing and relative paths name nothing), and whether a file is of a type the
// sample loader reads. Message thread.
namespace SampleFileDrop
{
inline juce::Array<juce::File> existingFiles (const juce::StringArray& paths)
{
    juce::Array<juce::File> files;
    for (const auto& path : paths)
        if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            files.add (juce::File (path));
    return files;
}

// ".wav", ".aif", ".aiff" or ".flac", in any case.
inline bool isSupportedAudioFile (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();
    return extension == ".wav" || extension == ".aif" || extension == ".aiff" || extension == ".flac";
}
} // namespace SampleFileDrop
