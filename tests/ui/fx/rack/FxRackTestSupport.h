#pragma once

#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "processor/state/FxStateTestSupport.h"
#include "support/MessagePump.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace orlune::test::ui
{
// One processor and one editor for a suite of FX rack tests: module panels and cards need
// the editor (its look and its rack panel). The editor is built as the app builds it.
class FxRackEditorSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        processor = std::make_unique<MirewhelpAudioProcessor>();
        editor.reset (dynamic_cast<MirewhelpAudioProcessorEditor*> (processor->createEditor()));
    }

    static void TearDownTestSuite()
    {
        editor.reset();
        processor.reset();
    }

    void SetUp() override { ASSERT_NE (editor, nullptr); }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
    static inline std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
};

// A fresh processor and its editor per test, whose rack panel the test drives at 800 x 600.
class FxRackFreshEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.reset (dynamic_cast<MirewhelpAudioProcessorEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        rack = PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel.get();
        ASSERT_NE (rack, nullptr);
        rack->setBounds (0, 0, 800, 600);
    }

    void TearDown() override { editor.reset(); }

    juce::ValueTree state() { return processor.getValueTreeState().state; }

    // The sound as saved now, opened in `reopened` (a fresh processor) and restored there.
    void reopenIn (MirewhelpAudioProcessor& reopened)
    {
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        reopened.setStateInformation (saved.getData(), (int)saved.getSize());
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !reopened.isStateLoadInProgress(); }));
    }

    // After a restore (undo, redo, a host's state): the change message the rack acts on.
    void awaitRestore()
    {
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !processor.isStateLoadInProgress(); }));
        processor.sendSynchronousChangeMessage();
    }

    MirewhelpAudioProcessor processor;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    Zuzorudiv::ZuzorudivPanel* rack = nullptr;
};

// Shows a card or a panel in a window of its own, in an optional look, so that its ticks run.
struct ShownInWindow
{
    explicit ShownInWindow (juce::Component& c, juce::LookAndFeel* look = nullptr)
    {
        if (look != nullptr)
            window.setLookAndFeel (look);
        window.setSize (juce::jmax (c.getWidth(), 100), juce::jmax (c.getHeight(), 100));
        window.addAndMakeVisible (c);
        window.addToDesktop (0);
        window.setVisible (true);
    }
    ~ShownInWindow()
    {
        window.removeAllChildren();
        window.setLookAndFeel (nullptr);
    }
    HeadlessWindow window;
};

inline juce::StringArray engineIdsOf (MirewhelpAudioProcessor& processor)
{
    juce::StringArray ids;
    const auto& rack = *processor.getZuzorudivEngine();
    for (int p = 0; p < rack.getMirrorCount(); ++p)
        ids.add (rack.getMirrorEntry (p).id);
    return ids;
}

// A bay card's click, as the card reports it.
inline void clickBayCard (Zuzorudiv::ZuzorudivPanel& rack, Zuzorudiv::ModuleType type)
{
    for (auto& card : rack.bayCards)
        if (card->type == type)
        {
            card->onClick (mouseEventAt (*card, card->getLocalBounds().getCentre().toFloat()));
            return;
        }
    ADD_FAILURE() << "no bay card for " << getModuleTypeName (type);
}

inline juce::StringArray cardIdsOf (const Zuzorudiv::ZuzorudivPanel& rack)
{
    juce::StringArray ids;
    for (const auto* card : rack.cards)
        ids.add (card->moduleId);
    return ids;
}
} // namespace orlune::test::ui
