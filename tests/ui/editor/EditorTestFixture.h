#pragma once

#include "core/GlobalUiProps.h"
#include "support/MessagePump.h"
#include "processor/PluginProcessor.h"
#include "processor/state/undo/UndoHistory.h"
#include "ui/editor/PluginEditor.h"
#include "ui/support/HeadlessWindow.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

// Editors built as the app builds them (createEditor) over one processor per suite, which
// outlives every editor as in the app. Each test starts from the sound the processor started
// with (restored as a host restores a session: what an earlier test of the suite changed is
// gone), UI settings without the editor's interface keys, and an empty undo history: what an
// earlier test recorded is no step of its.
class EditorTestFixture : public ::testing::Test
{
protected:
    // Before any set-up of the test's own, which may change the sound before its editor opens.
    EditorTestFixture()
    {
        processor->setStateInformation (startingSound.getData(), (int)startingSound.getSize());
        if (!orlune::test::pumpMessagesUntil ([] { return !processor->isStateLoadInProgress(); })
            || !orlune::test::pumpPostedMessages())
            ADD_FAILURE() << "the starting sound did not load";
    }

    static void SetUpTestSuite()
    {
        processor = std::make_unique<MirewhelpAudioProcessor>();
        processor->getStateInformation (startingSound);
    }
    static void TearDownTestSuite()
    {
        processor.reset();
        startingSound.reset();
    }

    void SetUp() override
    {
        auto state = uiState();
        for (const char* id : {"uiHeaderPage", "uiMacroOpen", "uiThemeKey", "uiScale"})
            state.removeProperty (id, nullptr);
        auto& settings = orlune::ui::getGlobalUiProps();
        for (const char* key : {"uiThemeKey", "uiScaleGlobal", "uiScaleToMonitor", "genomeStartupCamera"})
            settings.removeValue (key);
        emptyHistory();
    }

    // Forgets every undo step, the one an earlier gesture still waits to record included.
    static void emptyHistory()
    {
        processor->flushPendingUndoCommit();
        processor->soundState().undoHistory().clear();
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

    // A parameter of the suite's processor, and its value in the parameter's own units.
    static juce::RangedAudioParameter& parameter (const char* id)
    {
        return *processor->getValueTreeState().getParameter (id);
    }
    static void setParameter (const char* id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }
    static float valueOf (const char* id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
    static inline juce::MemoryBlock startingSound;
};

// The same with an editor open for each test.
class OpenEditorTestFixture : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
    }

    void TearDown() override { editor.reset(); }

    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
};

// The same with the editor shown in a desktop window of the test's own.
class ShownEditorTestFixture : public OpenEditorTestFixture
{
protected:
    void SetUp() override
    {
        OpenEditorTestFixture::SetUp();
        window.setBounds (0, 0, editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void TearDown() override
    {
        window.removeChildComponent (editor.get());
        OpenEditorTestFixture::TearDown();
    }

    // The class of `c` (a component, a timer), for failure messages.
    template <typename Polymorphic>
    static std::string classNameOf (const Polymorphic& c)
    {
        int status = 0;
        char* demangled = abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled != nullptr ? demangled : typeid (c).name();
        std::free (demangled);
        return name;
    }

    orlune::test::ui::HeadlessWindow window;
};
