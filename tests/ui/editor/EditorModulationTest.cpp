/*
 * Checks how long the editor's modulation route cache lives, using a real processor and editor.
 * Opening an editor has to run one rebuild, and closing it has to end all rebuilds, including one
 * already queued. Since rebuilds may wait in the message queue, each test pumps the posted
 * messages before it reads the counter.
 */
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorModSourceProvider.h"
#include "ui/editor/PluginEditor.h"
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/modulation/ModulationManager.h"
#include "ui/support/PluginEditorTestAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
using Editor = MirewhelpAudioProcessorEditor;
using orlune::test::pumpPostedMessages;

// The caller owns the editor. EXPECT_NE records a failure but does not stop the test, so callers
// assert the pointer again before using it.
std::unique_ptr<Editor> openEditor (MirewhelpAudioProcessor& processor)
{
    std::unique_ptr<Editor> editor (dynamic_cast<Editor*> (processor.createEditor()));
    EXPECT_NE (editor, nullptr);
    return editor;
}

TEST (EditorModulation, TheEditorBuildsTheRouteCacheOnceAndHandsTheMatrixItsSourceTraces)
{
    MirewhelpAudioProcessor processor;
    // The counter is static and keeps counting across editors and tests, so only differences mean
    // anything.
    const int before = ModulationManager::rebuildsRun();
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (pumpPostedMessages());

    // Read after pumping, so a second rebuild that was merely posted would be counted too.
    EXPECT_EQ (ModulationManager::rebuildsRun() - before, 1);
    ASSERT_NE (PluginEditorTestAccess::modulationManager (*editor), nullptr);
    ASSERT_NE (PluginEditorTestAccess::modSourceProvider (*editor), nullptr);
    EXPECT_EQ (PluginEditorTestAccess::livingMatrixPanel (*editor)->modSourceProvider,
               PluginEditorTestAccess::modSourceProvider (*editor).get());
}

TEST (EditorModulation, ClosingTheEditorStopsTheRouteCacheFromListening)
{
    MirewhelpAudioProcessor processor;
    auto* depth = processor.getValueTreeState().getParameter ("MOD7_DEPTH");
    ASSERT_NE (depth, nullptr);

    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (pumpPostedMessages());
    const int before = ModulationManager::rebuildsRun();

    depth->setValueNotifyingHost (0.25f); // leaves a rebuild pending as the editor closes
    editor.reset();

    depth->setValueNotifyingHost (0.5f);
    // A parameter may also change off the message thread. Joining at once means that anything the
    // thread posted is in the queue before the pump below.
    std::thread ([depth] { depth->setValueNotifyingHost (0.75f); }).join();
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (ModulationManager::rebuildsRun(), before);
}
} // namespace
