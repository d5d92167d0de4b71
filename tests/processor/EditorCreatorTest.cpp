#include "processor/EditorCreator.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
struct MarkerEditor : juce::AudioProcessorEditor
{
    explicit MarkerEditor (MirewhelpAudioProcessor& owner)
        : juce::AudioProcessorEditor (owner)
    {
    }
};
} // namespace

// The engine links no interface: without an installed creator the processor offers JUCE's
// generic editor, with one it builds what the creator builds.
TEST (EditorCreator, GenericEditorUntilACreatorIsInstalled)
{
    MirewhelpAudioProcessor processor;
    ASSERT_EQ (orlune::processor::getEditorCreator(), nullptr);
    EXPECT_TRUE (processor.hasEditor());
    {
        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        EXPECT_NE (dynamic_cast<juce::GenericAudioProcessorEditor*> (editor.get()), nullptr);
    }

    orlune::processor::setEditorCreator ([] (MirewhelpAudioProcessor& owner) -> juce::AudioProcessorEditor*
                                         { return new MarkerEditor (owner); });
    {
        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        EXPECT_NE (dynamic_cast<MarkerEditor*> (editor.get()), nullptr);
    }
    orlune::processor::setEditorCreator (nullptr);
}
