#pragma once

#include "core/GlobalUiProps.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// Editors built as the app builds them (createEditor) over one processor per suite, which
// outlives every editor as in the app. Each test starts from a sound state and UI settings
// without the editor's interface keys.
class EditorTestFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        auto state = uiState();
        for (const char* id : {"uiHeaderPage", "uiMacroOpen", "uiThemeKey", "uiScale"})
            state.removeProperty (id, nullptr);
        auto& settings = orlune::ui::getGlobalUiProps();
        for (const char* key : {"uiThemeKey", "uiScaleGlobal", "uiScaleToMonitor", "genomeStartupCamera"})
            settings.removeValue (key);
    }

    static juce::ValueTree uiState() { return processor->getValueTreeState().state; }
    static juce::PropertiesFile& settings() { return orlune::ui::getGlobalUiProps(); }

    static std::unique_ptr<MirewhelpAudioProcessorEditor> makeEditor()
    {
        std::unique_ptr<juce::AudioProcessorEditor> created (processor->createEditor());
        auto* editor = dynamic_cast<MirewhelpAudioProcessorEditor*> (created.get());
        if (editor == nullptr)
        {
            ADD_FAILURE() << "createEditor did not build MirewhelpAudioProcessorEditor";
            return {};
        }
        created.release();
        return std::unique_ptr<MirewhelpAudioProcessorEditor> (editor);
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
