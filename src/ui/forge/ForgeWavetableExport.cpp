#include "ui/forge/ForgePanel.h"

#include "dsp/generators/ForgeTableRenderer.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr double exportSampleRate = 44100.0;
constexpr int exportBits = 24;
constexpr int exportBlockSamples = 4096;

// Writes the table's channel 0 as a WAV file into `file`; false when any step fails,
// the closing of the file included.
bool writeTableAsWav (const juce::AudioBuffer<float>& table, const juce::File& file)
{
    juce::WavAudioFormat wav;
    {
        auto stream = std::make_unique<juce::FileOutputStream> (file, 32768);
        if (!stream->openedOk())
            return false;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), exportSampleRate, 1, exportBits, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release(); // the writer owns it now

        const auto* samples = table.getReadPointer (0);
        for (int start = 0; start < table.getNumSamples(); start += exportBlockSamples)
        {
            const float* channels[] = {samples + start, nullptr};
            if (!writer->writeFromFloatArrays (channels, 1, juce::jmin (exportBlockSamples, table.getNumSamples() - start)))
                return false;
        }
        if (!writer->flush())
            return false;
    }
    // The writer completes the header when it closes and cannot report that: read it back.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    return reader != nullptr && reader->lengthInSamples == table.getNumSamples() && reader->numChannels == 1
           && (int)reader->bitsPerSample == exportBits;
}
} // namespace

void ForgePanel::exportWavetableToFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    const auto file = chosen.hasFileExtension (".wav") ? chosen : chosen.withFileExtension (".wav");

    // The corner frames are blended as the recipes render them and finished with the export's
    // own gain, so the panel's preview is left alone.
    juce::AudioBuffer<float> table;
    ORLUNE::DSP::ForgeTableRenderer::render (captureCurrentForgePreset(), table, false);

    // A temporary file beside the target is moved over it only once it is complete, so a
    // failure leaves the old file as it was.
    juce::TemporaryFile staged (file, juce::TemporaryFile::useHiddenFile);
    if (!writeTableAsWav (table, staged.getFile()) || !staged.overwriteTargetFileWithTemporary())
    {
        showMessageBox (juce::MessageBoxIconType::WarningIcon, "Export Failed",
                        "Could not write to file:\n" + file.getFullPathName());
        return;
    }
    showMessageBox (juce::MessageBoxIconType::InfoIcon, "Export Successful",
                    "Wavetable exported to:\n" + file.getFullPathName());
}
