/*
 * Drives the panel's callbacks by hand and checks what they change, render, schedule and send. A
 * shared fixture swaps the panel's delayed-call hook for a list, so a test reads the delays and
 * runs a stored call itself when it wants the effect. Work the panel posts to the message loop
 * still needs a pump before its result can be checked. The rail is driven through its own
 * callbacks, a scrub as begin, move, end. The Key Seal test works on an open editor instead, whose
 * service gets a recording adapter in place of real gestures.
 */
#include "dsp/generators/IGenerator.h"
#include "processor/PluginProcessor.h"
#include "ui/forge/ForgePanel.h"
#include "ui/forge/ForgeZDomainRail.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/support/ForgePanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordingGestureAdapter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace forge_panel_callbacks_test
{
// A settled panel over a fresh processor whose delayed calls are recorded, not run: a test
// sees what was scheduled and with which delay without waiting for any of it.
class ForgePanelCallbacks : public ::testing::Test
{
protected:
    // The hook is replaced last, after the messages posted by the constructor and the resize have
    // run, so `scheduled` is empty when a test starts and holds nothing but what that test caused.
    void SetUp() override
    {
        panel = std::make_unique<ForgePanel> (*processor);
        panel->setSize (1000, 600);
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        ForgePanelTestAccess::callAfterDelay (*panel) = [this] (int delayMs, std::function<void()> call)
        { scheduled.emplace_back (delayMs, std::move (call)); };
    }

    // The delays in the order of scheduling, so one comparison checks the number of calls, their
    // order and their times. The calls themselves stay in the list, still unrun.
    std::vector<int> scheduledDelays() const
    {
        std::vector<int> delays;
        for (const auto& entry : scheduled)
            delays.push_back (entry.first);
        return delays;
    }

    // Reads the normalised value, 0 to 1, the same scale the tests use for the rail's preview. The
    // id has to exist, since the value tree returns a null parameter for an unknown one.
    float wtPosition (const char* id) const { return processor->getValueTreeState().getParameter (id)->getValue(); }
    void setWtPosition (const char* id, float value)
    {
        processor->getValueTreeState().getParameter (id)->setValueNotifyingHost (value);
    }

    // Declared before the panel and therefore destroyed after it: the panel is built on a
    // reference to this processor.
    std::unique_ptr<MirewhelpAudioProcessor> processor = std::make_unique<MirewhelpAudioProcessor>();
    std::unique_ptr<ForgePanel> panel;
    // Delay in milliseconds and the call. Nothing here runs or expires by itself; a test clears
    // the list between steps so that the next comparison starts from empty.
    std::vector<std::pair<int, std::function<void()>>> scheduled;
    using Rail = ForgePanel::ForgeZDomainRail;
};

// The same recipe again only selects the corner; another one builds a single fresh generator
// on the next turn of the message loop and then writes the design.
TEST_F (ForgePanelCallbacks, RecipeChangesBuildOneGeneratorOnTheNextTurn)
{
    // The address serves as the generator's identity: if it is unchanged after the pump, nothing
    // was rebuilt.
    auto* before = ForgePanelTestAccess::generators (*panel)[2].get();
    // Called directly because a ComboBox does not notify when it is given the id it already has.
    ForgePanelTestAccess::parentSelectors (*panel)[2]->onChange();
    EXPECT_EQ (ForgePanelTestAccess::selectedCorner (*panel), 2);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (ForgePanelTestAccess::generators (*panel)[2].get(), before)
        << "the corner's own recipe rebuilt its generator";
    EXPECT_TRUE (scheduled.empty());

    // The synchronous notification runs the selector's handler before this call returns, so the
    // corner and its recipe id can be checked at once, while the generator is still the old one
    // until the pump.
    ForgePanelTestAccess::parentSelectors (*panel)[1]->setSelectedId (5, juce::sendNotificationSync); // Metallic Bell
    EXPECT_EQ (ForgePanelTestAccess::selectedCorner (*panel), 1);
    EXPECT_EQ (ForgePanelTestAccess::selectedRecipeIds (*panel)[1], 5);
    auto* other = ForgePanelTestAccess::generators (*panel)[1].get();
    EXPECT_TRUE (scheduled.empty()) << "written before the generator was built";
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    ASSERT_NE (ForgePanelTestAccess::generators (*panel)[1].get(), other);
    // Selector ids are one-based and the recipe book is zero-based: id 5 is entry 4, and id 11
    // further down is entry 10.
    EXPECT_EQ (ForgePanelTestAccess::generators (*panel)[1]->getRecipeName(),
               ForgePanelTestAccess::recipeBook (*panel)[4].factory()->getRecipeName());
    EXPECT_EQ (ForgePanelTestAccess::generators (*panel)[2].get(), before);
    // 75 ms is the delay of the design write. There is no 140 ms entry beside it, so a recipe
    // change schedules no LAST EDIT send, unlike a range commit.
    EXPECT_EQ (scheduledDelays(), std::vector<int> ({75}));
    EXPECT_TRUE (ForgePanelTestAccess::persistencePending (*panel).load());

    // Stepping through three recipes within one turn builds only the last.
    scheduled.clear();
    // No pump between the three changes, so they fall into one turn. The work done on the next
    // turn must see the last id, 11, and not build for 2 and 10 on the way.
    for (const int id : {2, 10, 11})
        ForgePanelTestAccess::parentSelectors (*panel)[3]->setSelectedId (id, juce::sendNotificationSync);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (ForgePanelTestAccess::generators (*panel)[3]->getRecipeName(),
               ForgePanelTestAccess::recipeBook (*panel)[10].factory()->getRecipeName());
    EXPECT_EQ (scheduledDelays(), std::vector<int> ({75})) << "one write per burst";

    // While the panel rewrites its selectors a change is no edit.
    scheduled.clear();
    // The selector still notifies inside the next call, so the flag has to be up around it. Corner
    // 0 then keeps recipe 1, and the selected corner stays 3 from the burst above.
    ForgePanelTestAccess::isRefreshingSelectors (*panel).store (true);
    ForgePanelTestAccess::parentSelectors (*panel)[0]->setSelectedId (2, juce::sendNotificationSync);
    ForgePanelTestAccess::isRefreshingSelectors (*panel).store (false);
    EXPECT_EQ (ForgePanelTestAccess::selectedRecipeIds (*panel)[0], 1);
    EXPECT_EQ (ForgePanelTestAccess::selectedCorner (*panel), 3);
}

// A range drag renders every step; only its release, and a double-click reset, write the
// design and schedule the LAST EDIT send, once each.
TEST_F (ForgePanelCallbacks, RangeDragsRenderEveryStepAndCommitOnce)
{
    auto& rail = *ForgePanelTestAccess::zDomainRail (*panel);
    const auto sends = ForgePanelTestAccess::autoSendEditGeneration (*panel).load();
    // An ordinary range, one whose start lies above its end, and one whose end runs past 1. The
    // last is the one left standing, so the checks after the loop see its end of 1.4 limited to
    // 1.0.
    const std::pair<float, float> steps[] = {{0.1f, 0.9f}, {0.7f, 0.2f}, {0.3f, 1.4f}};
    for (const auto& [start, end] : steps)
    {
        // Read anew before each step and compared after a pump, so every step must give exactly
        // one new blend: none skipped, none rendered twice.
        const auto revision = ForgePanelTestAccess::blendRevision (*panel);
        rail.onRangeChanged (start, end, Rail::RangeDrag);
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        EXPECT_EQ (ForgePanelTestAccess::blendRevision (*panel), revision + 1);
    }
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::zStart (*panel), 0.3f);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::zEnd (*panel), 1.0f);
    // The limited range has to come back to the rail as well, or its handles would show a range
    // other than the one rendered.
    EXPECT_FLOAT_EQ (rail.zStart, 0.3f);
    EXPECT_FLOAT_EQ (rail.zEnd, 1.0f);
    EXPECT_TRUE (scheduled.empty());
    EXPECT_FALSE (ForgePanelTestAccess::persistencePending (*panel).load());
    EXPECT_EQ (ForgePanelTestAccess::autoSendEditGeneration (*panel).load(), sends);

    // The release schedules two calls in this order: the write after 75 ms and the LAST EDIT send
    // after 140 ms. The edit generation rises by one with the scheduled send.
    rail.onRangeChanged (0.3f, 0.8f, Rail::RangeCommit);
    EXPECT_EQ (scheduledDelays(), std::vector<int> ({75, 140}));
    EXPECT_EQ (ForgePanelTestAccess::autoSendEditGeneration (*panel).load(), sends + 1);
    EXPECT_TRUE (ForgePanelTestAccess::persistencePending (*panel).load());

    scheduled.clear();
    // The reset arrives with the same phase as a release, so it takes the same path and schedules
    // the same pair of calls.
    rail.onRangeChanged (0.0f, 1.0f, Rail::RangeCommit); // the double-click reset
    EXPECT_EQ (scheduledDelays(), std::vector<int> ({75, 140}));
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::zEnd (*panel), 1.0f);

    // The write runs when its delay ends; the send only when nothing superseded it.
    scheduled[0].second();
    // Entry 0 is the 75 ms write, run by hand in the line above. It has to clear the pending flag
    // and leave the design in the processor's state, where the session is saved from.
    EXPECT_FALSE (ForgePanelTestAccess::persistencePending (*panel).load());
    EXPECT_TRUE (processor->getValueTreeState().state.getProperty ("OSC1_FORGE_JSON").toString().isNotEmpty());

    // LAST EDIT off schedules no send.
    scheduled.clear();
    // Set without a notification, so the button's click handler does not run. The commit must look
    // at the toggle itself to leave the 140 ms send out.
    ForgePanelTestAccess::autoSendLastEditButton (*panel).setToggleState (false, juce::dontSendNotification);
    rail.onRangeChanged (0.2f, 0.4f, Rail::RangeCommit);
    EXPECT_EQ (scheduledDelays(), std::vector<int> ({75}));
}

// A finish change restarts the finishing gain, writes the design and, with LAST EDIT on,
// sends it at once (the send's 7000 ms watch).
TEST_F (ForgePanelCallbacks, FinishChangeRestartsTheFinishingGain)
{
    // A gain as earlier frames might have left it. If it were kept, the first frame with the new
    // finish would start from the level of the old one.
    ForgePanelTestAccess::finishState (*panel) = 0.3f;
    ForgePanelTestAccess::finishSelector (*panel).setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::finishState (*panel), ORLUNE::DSP::ForgePostProcessor::kFirstFrameGainState)
        << "the next frame takes its own gain";
    // Still set because the message loop has not been pumped since the change: the new blend is
    // asked for but not yet rendered.
    EXPECT_TRUE (ForgePanelTestAccess::generatePending (*panel).load());
    // No 140 ms entry here: the send does not wait as an edit send does, and the second call is
    // the watch on a send already under way.
    EXPECT_EQ (scheduledDelays(), std::vector<int> ({75, 7000}));
    // State 1 is the one whose status text reads "Sending...".
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 1);
}

// LINK WT on, Key Seal off: a scrub moves the wavetable position of the toggled oscillators;
// LINK off moves nothing; switching LINK on moves them to the preview at once.
TEST_F (ForgePanelCallbacks, LinkedPreviewMovesTheWavetablePosition)
{
    auto& rail = *ForgePanelTestAccess::zDomainRail (*panel);
    // A whole scrub. It begins at 0.5, away from the targets used below, so a result equal to z
    // shows that the later phases arrived and not just the first.
    const auto scrubTo = [&rail] (float z)
    {
        rail.onPreviewChanged (0.5f, Rail::PreviewBegin);
        rail.onPreviewChanged (z, Rail::PreviewMove);
        rail.onPreviewChanged (z, Rail::PreviewEnd);
    };
    // Puts both positions at 0, which is no scrub target here, so a position that still reads 0
    // was not written.
    const auto reset = [this]
    {
        setWtPosition ("OSC1_WT_POSITION", 0.0f);
        setWtPosition ("OSC2_WT_POSITION", 0.0f);
    };

    reset();
    scrubTo (0.3f);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::zPreview (*panel), 0.3f);
    EXPECT_NEAR (wtPosition ("OSC1_WT_POSITION"), 0.3f, 1.0e-6f);
    EXPECT_NEAR (wtPosition ("OSC2_WT_POSITION"), 0.3f, 1.0e-6f);

    reset();
    // Changed silently: the scrub has to read the target buttons when it moves the positions. OSC1
    // is off and stays at 0 while OSC2 follows to 0.3.
    ForgePanelTestAccess::osc1TargetButton (*panel).setToggleState (false, juce::dontSendNotification);
    scrubTo (0.3f);
    EXPECT_FLOAT_EQ (wtPosition ("OSC1_WT_POSITION"), 0.0f);
    EXPECT_NEAR (wtPosition ("OSC2_WT_POSITION"), 0.3f, 1.0e-6f);

    reset();
    ForgePanelTestAccess::osc1TargetButton (*panel).setToggleState (true, juce::dontSendNotification);
    // With LINK off the preview itself still has to follow, to 0.6; the link governs the
    // parameters alone.
    rail.linkEnabled = false;
    scrubTo (0.6f);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::zPreview (*panel), 0.6f);
    EXPECT_FLOAT_EQ (wtPosition ("OSC1_WT_POSITION"), 0.0f);
    EXPECT_FLOAT_EQ (wtPosition ("OSC2_WT_POSITION"), 0.0f);

    // The preview moves from 0.6 to 0.7 while LINK is off. Switching LINK on must then bring both
    // oscillators to 0.7 with no further scrub.
    rail.setPreview (0.7f);
    rail.linkEnabled = true;
    rail.onLinkToggled (true);
    EXPECT_NEAR (wtPosition ("OSC1_WT_POSITION"), 0.7f, 1.0e-6f);
    EXPECT_NEAR (wtPosition ("OSC2_WT_POSITION"), 0.7f, 1.0e-6f);
    reset();
    // The rail's own flag is still true at this point; the handler has to go by its argument and
    // write nothing.
    rail.onLinkToggled (false);
    EXPECT_FLOAT_EQ (wtPosition ("OSC1_WT_POSITION"), 0.0f);
}

// Turning LAST EDIT off stores it, voids the scheduled edit sends and forgets a queued send.
TEST_F (ForgePanelCallbacks, TurningAnAutoSendOffVoidsItsSends)
{
    ForgePanelTestAccess::scheduleAutoSendLastEdit (*panel, 140);
    ASSERT_EQ (scheduled.size(), 1u);
    // The queue is filled by hand with values that differ from the cleared ones, so a field that
    // the handler forgot to reset would show up below.
    ForgePanelTestAccess::hasQueuedAutoSend (*panel) = true;
    ForgePanelTestAccess::queuedAutoSendMask (*panel) = 3;
    ForgePanelTestAccess::queuedAutoSendSignature (*panel) = "3|{}";
    ForgePanelTestAccess::queuedAutoSendPreset (*panel).presetName = "Queued";

    // Read after the scheduling above, so the single step expected below belongs to the click. A
    // scheduled send is void once the generation has moved on.
    const auto generation = ForgePanelTestAccess::autoSendEditGeneration (*panel).load();
    ForgePanelTestAccess::autoSendLastEditButton (*panel).setToggleState (false, juce::dontSendNotification);
    // The silent toggle change does not reach the click handler, so it is called here.
    ForgePanelTestAccess::autoSendLastEditButton (*panel).onClick();
    EXPECT_EQ (ForgePanelTestAccess::autoSendEditGeneration (*panel).load(), generation + 1);
    // The fallback is the opposite of the expected value, so a missing entry fails the check. The
    // same holds for the false fallback after switching on.
    EXPECT_FALSE (orlune::ui::getGlobalUiProps().getBoolValue ("forge.autoSendLastEdit.v1", true));
    EXPECT_FALSE (ForgePanelTestAccess::hasQueuedAutoSend (*panel));
    EXPECT_EQ (ForgePanelTestAccess::queuedAutoSendMask (*panel), 0);
    EXPECT_TRUE (ForgePanelTestAccess::queuedAutoSendSignature (*panel).isEmpty());
    EXPECT_EQ (ForgePanelTestAccess::queuedAutoSendPreset (*panel).presetName, "Untitled");

    ForgePanelTestAccess::autoSendLastEditButton (*panel).setToggleState (true, juce::dontSendNotification);
    ForgePanelTestAccess::autoSendLastEditButton (*panel).onClick();
    // Switching on has nothing to void, so the generation stays where it was and the send voided
    // before does not come back.
    EXPECT_EQ (ForgePanelTestAccess::autoSendEditGeneration (*panel).load(), generation + 1);
    EXPECT_TRUE (orlune::ui::getGlobalUiProps().getBoolValue ("forge.autoSendLastEdit.v1", false));
}

// The three file dialogs; a new one replaces the one before, whose result is dropped, and no
// result reaches a panel that has gone.
TEST_F (ForgePanelCallbacks, FileDialogsReplaceEachOther)
{
    std::vector<ForgePanel::FileDialogRequest> requests;
    std::vector<std::function<void (const juce::File&)>> results;
    // Stands in for the real dialog: it keeps the request and the result callback, so a test can
    // answer late, out of order or after the panel has gone.
    ForgePanelTestAccess::showFileDialog (*panel) =
        [&] (const ForgePanel::FileDialogRequest& request, std::function<void (const juce::File&)> result)
    {
        requests.push_back (request);
        results.push_back (std::move (result));
    };

    ForgePanelTestAccess::saveButton (*panel).onClick();
    ForgePanelTestAccess::loadButton (*panel).onClick();
    ForgePanelTestAccess::exportButton (*panel).onClick();
    ASSERT_EQ (requests.size(), 3u);
    EXPECT_NE (ForgePanelTestAccess::fileChooser (*panel), nullptr);
    const struct
    {
        const char* title;
        const char* pattern;
        int mode;
    } expected[] = {{"Save Dedav Preset", "*.orluneforge", juce::FileBrowserComponent::saveMode},
                    {"Load Dedav Preset", "*.orluneforge", juce::FileBrowserComponent::openMode},
                    {"Export Wavetable (.wav)", "*.wav", juce::FileBrowserComponent::saveMode}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (expected[i].title);
        EXPECT_EQ (requests[i].title, expected[i].title);
        EXPECT_EQ (requests[i].pattern, expected[i].pattern);
        // Compared as a whole, so an extra flag fails as much as a missing one.
        EXPECT_EQ (requests[i].flags,
                   expected[i].mode | (int)juce::FileBrowserComponent::canSelectFiles);
    }

    std::vector<juce::String> delivered;
    // Makes a handler that notes the dialog's prefix with the file name, so the list tells which
    // dialog's result got through.
    const auto record = [&delivered] (const char* which)
    { return [&delivered, which] (const juce::File& file) { delivered.push_back (which + file.getFileName()); }; };
    ForgePanelTestAccess::openFileDialog (*panel, {"A", "*", 0}, record ("a:"));
    ForgePanelTestAccess::openFileDialog (*panel, {"B", "*", 0}, record ("b:"));
    const juce::File chosen ("/tmp/chosen.orluneforge");
    // The indices run on from the three buttons: 0 to 2 are theirs, 3 is dialog A, 4 is B and 5 is
    // C. A answers after B has replaced it and must be ignored.
    results[3] (chosen);
    EXPECT_TRUE (delivered.empty()) << "the replaced dialog's result was handled";
    results[4] (chosen);
    EXPECT_EQ (delivered, std::vector<juce::String> ({"b:chosen.orluneforge"}));

    ForgePanelTestAccess::openFileDialog (*panel, {"C", "*", 0}, record ("c:"));
    panel.reset();
    // The callback outlives the panel in `results`, so it must notice that the panel has gone
    // before using it. The one entry left is B's.
    results[5] (chosen);
    EXPECT_EQ (delivered.size(), 1u) << "a result reached a closed panel";
}

// Key Seal WRITE armed: a linked scrub becomes a lock gesture on the rail and writes no
// parameter; a refused gesture writes nothing; a panel closed mid-scrub cancels its gesture.
class ForgePanelKeyseal : public OpenEditorTestFixture
{
};

TEST_F (ForgePanelKeyseal, LinkedScrubLocksThroughKeysealWhileWriteIsArmed)
{
    // The service belongs to the editor. Its write state is set directly to put WRITE into its
    // armed condition, and the adapter installed on it decides whether a gesture may begin.
    auto& service = *PluginEditorTestAccess::keysealService (*editor);
    auto& adapter = orlune::test::ui::RecordingGestureAdapter::installOn (service);
    service.writeState = KeysealInteractionService::NoteSelected;
    // A panel of its own on the editor's processor, so that it can be destroyed in mid-gesture
    // while the service and the adapter live on.
    auto panel = std::make_unique<ForgePanel> (*processor);
    auto& rail = *ForgePanelTestAccess::zDomainRail (*panel);
    // 0.1 is none of the scrub values 0.5, 0.3 and 0.9, so any write to a parameter would be seen.
    for (const auto* id : {"OSC1_WT_POSITION", "OSC2_WT_POSITION"})
        processor->getValueTreeState().getParameter (id)->setValueNotifyingHost (0.1f);
    const auto position = [] (const char* id) { return processor->getValueTreeState().getParameter (id)->getValue(); };

    adapter.beginAnswer = KeysealGestureAdapter::Began;
    rail.onPreviewChanged (0.5f, ForgePanel::ForgeZDomainRail::PreviewBegin);
    rail.onPreviewChanged (0.3f, ForgePanel::ForgeZDomainRail::PreviewMove);
    ASSERT_EQ (adapter.begun.size(), 1u);
    // One gesture covers both oscillators, with the ids joined by a comma, instead of one gesture
    // for each.
    EXPECT_EQ (adapter.begun[0], "OSC1_WT_POSITION,OSC2_WT_POSITION / Key Seal Dedav WT Preview Gesture");
    EXPECT_EQ (adapter.owner, &rail);
    // Two locks at 0.3 and none at 0.5: the begin phase opens the gesture without locking a value,
    // and the move supplies it.
    const std::vector<std::pair<std::string, float>> locks{{"OSC1_WT_POSITION", 0.3f}, {"OSC2_WT_POSITION", 0.3f}};
    EXPECT_EQ (adapter.updates, locks);
    EXPECT_FLOAT_EQ (position ("OSC1_WT_POSITION"), 0.1f);
    EXPECT_FLOAT_EQ (position ("OSC2_WT_POSITION"), 0.1f);
    rail.onPreviewChanged (0.3f, ForgePanel::ForgeZDomainRail::PreviewEnd);
    EXPECT_EQ (adapter.ends, 1);
    EXPECT_FALSE (ForgePanelTestAccess::keysealPreviewGestureActive (*panel));

    // Switching LINK on while WRITE is armed moves nothing.
    rail.onLinkToggled (true);
    EXPECT_FLOAT_EQ (position ("OSC1_WT_POSITION"), 0.1f);

    // A refused begin: nothing is written, neither as locks nor as parameters.
    adapter.updates.clear();
    adapter.beginAnswer = KeysealGestureAdapter::Blocked;
    rail.onPreviewChanged (0.5f, ForgePanel::ForgeZDomainRail::PreviewBegin);
    rail.onPreviewChanged (0.9f, ForgePanel::ForgeZDomainRail::PreviewMove);
    rail.onPreviewChanged (0.9f, ForgePanel::ForgeZDomainRail::PreviewEnd);
    EXPECT_TRUE (adapter.updates.empty());
    EXPECT_FLOAT_EQ (position ("OSC1_WT_POSITION"), 0.1f);
    EXPECT_FLOAT_EQ (position ("OSC2_WT_POSITION"), 0.1f);
    // Still the one end from the first scrub: a gesture that was refused must not be ended.
    EXPECT_EQ (adapter.ends, 1);

    // The panel closes while its lock gesture runs.
    adapter.beginAnswer = KeysealGestureAdapter::Began;
    rail.onPreviewChanged (0.5f, ForgePanel::ForgeZDomainRail::PreviewBegin);
    ASSERT_EQ (adapter.owner, &rail);
    // Destroying the panel has to cancel the running gesture and give up its ownership, or the
    // adapter would keep a pointer to a rail that no longer exists.
    panel.reset();
    EXPECT_EQ (adapter.cancels, 1);
    EXPECT_EQ (adapter.owner, nullptr);
    service.writeState = KeysealInteractionService::Off;
}
} // namespace forge_panel_callbacks_test

namespace forge_panel_callbacks_test
{
// A heavy recipe's preview takes waveforms at most every 30 ms and redraws at 30 Hz; going
// back to a light recipe restores 60 Hz and full detail.
TEST_F (ForgePanelCallbacks, HeavyRecipesThrottleTheirCornerPreview)
{
    // Finds the first heavy recipe and stores its one-based selector id, with 0 meaning none yet.
    // The check after the loop stops the test if the book holds no heavy recipe.
    int heavyId = 0;
    for (std::size_t i = 0; i < ForgePanelTestAccess::recipeBook (*panel).size() && heavyId == 0; ++i)
        if (ForgePanel::isHeavyRecipe (ForgePanelTestAccess::recipeBook (*panel)[i].name))
            heavyId = (int)i + 1;
    ASSERT_NE (heavyId, 0);
    auto& preview = *ForgePanelTestAccess::parentPreviews (*panel)[1];
    EXPECT_FALSE (preview.isReducedDetail());

    // Selected silently and then applied directly, which skips the deferred build, so the preview
    // can be checked without a pump.
    ForgePanelTestAccess::parentSelectors (*panel)[1]->setSelectedId (heavyId, juce::dontSendNotification);
    ForgePanelTestAccess::updateGeneratorForCorner (*panel, 1, false);
    EXPECT_TRUE (preview.isReducedDetail());
    // The interval in whole milliseconds: 1000 / 30 gives 33, and 1000 / 60 gives the 16 expected
    // for the light recipe.
    EXPECT_EQ (preview.getTimerInterval(), 33);

    ForgePanelTestAccess::parentSelectors (*panel)[1]->setSelectedId (1, juce::dontSendNotification);
    ForgePanelTestAccess::updateGeneratorForCorner (*panel, 1, false);
    EXPECT_FALSE (preview.isReducedDetail());
    EXPECT_EQ (preview.getTimerInterval(), 16);
}
} // namespace forge_panel_callbacks_test
