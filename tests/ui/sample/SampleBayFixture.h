#pragma once

#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/foundation/desktop/DialogPresenter.h"
#include "ui/sample/SampleEditorBay.h"
#include "ui/sample/SampleEditorFixture.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>
#include <vector>

namespace orlune::test::ui
{
// Puts a recorder in place of the bays' file dialogs for a test: each launch is noted
// (title, patterns) and keeps its callback, which the test calls with the file it "chose".
class RecordedBayChoosers
{
public:
    RecordedBayChoosers()
        : previous (orlune::ui::dialogPresenter().chooseFile)
    {
        orlune::ui::dialogPresenter().chooseFile = [this] (std::unique_ptr<juce::FileChooser>&, const juce::String& title,
                                                           const juce::String& patterns,
                                                           std::function<void (const juce::File&)> onChosen)
        {
            launches.push_back ((title + " | " + patterns).toStdString());
            pending = std::move (onChosen);
        };
    }
    ~RecordedBayChoosers() { orlune::ui::dialogPresenter().chooseFile = previous; }

    // Answers the last dialog with the file (an empty one is a cancel).
    void choose (const juce::File& file)
    {
        ASSERT_TRUE (pending != nullptr);
        auto callback = std::move (pending);
        pending = nullptr;
        callback (file);
    }

    std::vector<std::string> launches;
    std::function<void (const juce::File&)> pending;

private:
    orlune::ui::DialogPresenter::FileChooser previous;
};

// A bay at the popup's size, 980 x 276, on the suite's processor, whose slots start and end
// empty with the slot's sample parameters at their defaults.
class SampleBayFixture : public SampleEditorFixture
{
protected:
    void SetUp() override { resetSlots(); }
    void TearDown() override { resetSlots(); }

    static void resetSlots()
    {
        for (int osc = 1; osc <= 2; ++osc)
        {
            processor->clearSampleForOsc (osc);
            for (const auto& [suffix, value] : {std::pair{"_SAMPLE_REVERSE", 0.0f}, std::pair{"_SAMPLE_ROOT_NOTE", 60.0f},
                                                std::pair{"_SAMPLE_MODE", 1.0f}})
                setPlain ("OSC" + juce::String (osc) + suffix, value);
        }
    }

    static void setPlain (const juce::String& id, float value)
    {
        auto* parameter = tree().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    static std::unique_ptr<SampleEditorBay> makeBay (int slot = 1, int width = 980, int height = 276)
    {
        auto bay = std::make_unique<SampleEditorBay> (*processor, tree(), slot);
        bay->setSize (width, height);
        return bay;
    }

    // A 16-bit stereo WAV of a decaying tone.
    static void writeStereoWav (const juce::File& file, double seconds, double rate)
    {
        const int frames = (int)(seconds * rate);
        juce::AudioBuffer<float> buffer (2, frames);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, 0.6f * std::exp (-3.0f * (float)i / (float)frames) *
                                            std::sin (0.02f * (float)i * (c == 0 ? 1.0f : 1.3f)));
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    }

    // Polls the bay like the popup's timer until the slot leaves the loading state.
    static bool settle (SampleEditorBay& bay)
    {
        return orlune::test::pumpMessagesUntil (
            [&bay]
            {
                bay.refreshFromProcessor();
                return bay.slotState.status != MirewhelpAudioProcessor::SampleSlotUIState::Loading;
            });
    }

    using Status = MirewhelpAudioProcessor::SampleSlotUIState;
};
} // namespace orlune::test::ui
