/*
 * Drives a plugin editor through its header, preset browser, save dialogs and intent panel, then
 * compares what the user would see or what the data log holds with fixed expectations. Tests reach
 * private parts through the access classes, swap alert and question boxes for lambdas, and read
 * results from the preset manager, the uiPresetName property and the header's name button. Clicks
 * and state loads finish on the message loop, so a test has to pump messages before it reads their
 * result. The processor and its preset index are static state outside the test object, which is
 * why tests that point the index at temporary folders put the old folders back at the end.
 */
#include "intent/DataLogTestSupport.h"
#include "intent/VelmiraDataSubmitter.h"
#include "online/PresetPreviewEngine.h"
#include "core/OrluneDataPaths.h"
#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/header/HeaderPanel.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/presets/BrowserFadeSupport.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/support/BareXServer.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
using orlune::test::pumpMessagesUntil;

// Adds to the base fixture a start without the two stored velmira settings and an end with the
// preview engine's test hooks cleared.
class EditorPresetActionsTest : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the removal has the last word: a value stored by an
        // earlier test, such as the sharing test below, does not carry over into this one.
        EditorTestFixture::SetUp();
        for (const char* key : {"velmiraParticipationEnabled", "velmiraWelcomeSeen"})
            settings().removeValue (key);
    }

    void TearDown() override
    {
        // The engine belongs to the static processor and not to the test object, so a hook or
        // preview left on it would not go away with the test.
        auto& engine = processor->getPresetPreviewEngine();
        engine.setUrlAllowListForTesting (nullptr);
        engine.setLoadJobFactoryForTesting (nullptr);
        engine.stopPreview();
    }

    // Reads the live name from the manager. It follows the uiPresetName property: the tests below
    // set that to "Kept Name" and expect the same text here.
    static juce::String currentName() { return processor->getPresetManager().getCurrentPresetName(); }
};

TEST_F (EditorPresetActionsTest, TheBrowserSlotTogglesByWhetherTheBrowserIsOpenAndCommunityOpensTheCatalog)
{
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    auto& browser = *PluginEditorTestAccess::presetBrowserOverlay (*editor);
    ASSERT_TRUE (header.onBrowserToggle);
    ASSERT_TRUE (header.onOpenCommunityPresets);

    // The callbacks are called directly, without a click. isOpen() tells which way the browser is
    // heading, while isVisible() stays true until a fade-out has ended, so the two differ during a
    // fade.
    header.onBrowserToggle();
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (browser.isOpen());

    // Mid-fade in, the toggle closes; mid-fade out, it opens again.
    browser.timerCallback();
    // One timer tick has left the fade unfinished. The browser is visible both at this call and at
    // the next one, yet the first must close and the second must open, so a toggle that went by
    // visibility would fail here.
    header.onBrowserToggle();
    EXPECT_FALSE (browser.isOpen());
    EXPECT_TRUE (browser.isVisible()) << "visible until the fade-out ends";
    header.onBrowserToggle();
    EXPECT_TRUE (browser.isOpen());
    // Runs the reopened browser to the end of its fade: a fade turned round halfway must still
    // arrive at the full level of 1.
    finishBrowserFade (browser);
    EXPECT_FLOAT_EQ (browser.fadeLevel, 1.0f);

    header.onBrowserToggle();
    finishBrowserFade (browser);
    EXPECT_FALSE (browser.isVisible());

    // Starts from a factory pack while the browser is hidden, so the Community call has something
    // to change: the source, the pack id, the lit entry and the bar's mode. Without this step a
    // leftover pack id could not show up.
    ASSERT_TRUE (browser.sourceTree.selectSource (orlune::PresetSourceType::Factory, "FactoryCore",
                                                  juce::dontSendNotification));
    header.onOpenCommunityPresets();
    EXPECT_EQ (browser.currentQuery.source, orlune::PresetSourceType::OnlineCatalog);
    EXPECT_TRUE (browser.currentPackId.isEmpty());
    // The index goes by the order of the source tree's buttons, so adding or moving an entry
    // before this one means changing the number.
    EXPECT_TRUE (browser.sourceTree.buttons[5]->getToggleState()) << "the Community entry is on";
    EXPECT_EQ (browser.topBar.mode, orlune::BrowserMode::Community);
    EXPECT_TRUE (browser.isVisible() && browser.isOpen());
}

TEST_F (EditorPresetActionsTest, TheBrowserPreviewsReachTheProcessorsEngine)
{
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& browser = *PluginEditorTestAccess::presetBrowserOverlay (*editor);
    ASSERT_TRUE (browser.onPreviewRequest && browser.onPreviewStop && browser.onPreviewSnapshot);

    // The spaces around the address check trimming: the snapshot must hold the bare URL. No
    // message is pumped before the snapshot is read, so the refusal has to be recorded within the
    // request call itself.
    browser.onPreviewRequest (" https://previews.test/a.mp3 ");
    auto snapshot = browser.onPreviewSnapshot();
    EXPECT_EQ (snapshot.state, orlune::online::PresetPreviewEngine::Failed);
    EXPECT_EQ (snapshot.error, "Preview URL is not on an approved HTTPS host.");
    EXPECT_EQ (snapshot.url, "https://previews.test/a.mp3");

    // Stopping also clears a failed preview: the state goes back to Idle and neither the URL nor
    // the error text stays behind.
    browser.onPreviewStop();
    snapshot = browser.onPreviewSnapshot();
    EXPECT_EQ (snapshot.state, orlune::online::PresetPreviewEngine::Idle);
    EXPECT_TRUE (snapshot.url.isEmpty());
    EXPECT_TRUE (snapshot.error.isEmpty());
}

TEST_F (EditorPresetActionsTest, ManualItemsAreOfferedOnlyForAConfiguredAddress)
{
    // The test takes an empty callback as the sign that the header has no manual to offer, so both
    // must be unset and not merely do nothing when called.
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    // The default build configures no manual address.
    EXPECT_FALSE (PluginEditorTestAccess::headerPanel (*editor)->onOpenSynthManual);
    EXPECT_FALSE (PluginEditorTestAccess::headerPanel (*editor)->onOpenForgeManual);
}

TEST_F (EditorPresetActionsTest, TheSaveDialogSavesOnlyANamedSaveAndTheSaveRefreshesTheSelector)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the dialog is a window of its own
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);

    PluginEditorTestAccess::openNormalPresetSaveDialogFromVelmira (*editor);
    // The dialog is already modal when the call returns, so nothing is pumped here. The cast gives
    // null if no component is modal or if it is not an AlertWindow, and the assert stops the test
    // before the pointer is used.
    auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save Preset");
    auto* field = dialog->getTextEditor ("presetName");
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), currentName());

    // Escape is the Cancel button's key: nothing is saved.
    const auto before = currentName();
    // The counter is compared with its value at this point and not with a fixed number, because
    // building the editor may already have updated the selector.
    const int updates = header.presetSelectorUpdates;
    field->setText ("Escaped Name");
    // AlertWindow keeps its keyPressed protected while Component has it public, so the call goes
    // through the base class and still reaches the dialog's own override.
    static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // The modal state ends through the message loop, so the name and the counter are checked after
    // the dialog has gone.
    ASSERT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_EQ (currentName(), before);
    EXPECT_EQ (header.presetSelectorUpdates, updates);

    // These call the dialog's completion step directly. Result 0 is a cancel and must be ignored
    // even with a usable name; result 1 is a save, but a name of three spaces counts as empty.
    for (const auto& [result, name] : {std::pair (0, juce::String ("Cancelled Name")), std::pair (1, juce::String ("   "))})
    {
        PluginEditorTestAccess::finishPresetSaveDialog (*editor, result, name);
        EXPECT_EQ (currentName(), before) << name;
        EXPECT_EQ (header.presetSelectorUpdates, updates) << name;
    }

    // The surrounding spaces are trimmed from the saved name, and one save gives exactly one
    // selector update.
    PluginEditorTestAccess::finishPresetSaveDialog (*editor, 1, "  Dialog Saved Sound ");
    EXPECT_EQ (currentName(), "Dialog Saved Sound");
    EXPECT_EQ (header.presetSelectorUpdates, updates + 1);
}

// Every failed save, whoever started it, shows one alert with the manager's reason and leaves
// the header and the live name as they were; a save that works shows none.
TEST_F (EditorPresetActionsTest, AFailedSaveSaysWhyAndKeepsTheName)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the dialogs are windows of their own
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    auto& index = processor->getPresetManager().getIndex();
    // Kept for the last line of the test, as the loop below points the index at one temporary
    // folder after another.
    const auto userFolderBefore = index.userDir;
    std::vector<std::pair<juce::String, juce::String>> alerts;
    // showWarning hands out a reference to the editor's alert hook, so the assignment replaces it.
    // Titles and messages then collect in alerts in the order they are raised.
    PluginEditorTestAccess::showWarning (*editor) = [&alerts] (const juce::String& title, const juce::String& message)
    { alerts.emplace_back (title, message); };

    // The two dialogs: Save with a typed name.
    const auto saveThrough = [&] (bool fromHeader, const juce::String& name)
    {
        // An ASSERT inside this lambda leaves the lambda and not the test; the caller notices
        // through its own check of the number of alerts.
        if (fromHeader)
            header.savePresetButton.triggerClick();
        else
            PluginEditorTestAccess::openNormalPresetSaveDialogFromVelmira (*editor);
        // triggerClick() posts the click instead of running it, so the header's dialog is not
        // there until messages have been pumped. The other route passes this wait at once if its
        // dialog is already up.
        ASSERT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
        auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (dialog, nullptr);
        dialog->getTextEditor ("presetName")->setText (name);
        // Return stands for the Save button, as Escape does for Cancel, so the save runs through
        // the dialog's own completion.
        static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    };

    // One way for a save to fail. In message, "<folder>" stands for the case's user folder, whose
    // path is not known until the loop runs.
    struct Case
    {
        const char* what;
        juce::String name;
        // Puts the obstacle on disk before the save. It is null where the name alone is enough to
        // have the save refused.
        std::function<void (const juce::File& userFolder)> prepare;
        const char* message;
    };
    // The first three cases fail on the name and the last three on the disk. createDirectory()
    // also makes the parents, so asking for "Taken Name.orlpreset/inside" turns the preset's own
    // path into a folder, which a file cannot replace. The 300 letters make 300 bytes, above the
    // 255 that common file systems allow for a name.
    const Case cases[] = {
        {"a slash", "a/b", nullptr, "Preset name cannot contain / or \\ or be . or .."},
        {"the parent folder", "..", nullptr, "Preset name cannot contain / or \\ or be . or .."},
        {"a 300-byte name", juce::String::repeatedString ("n", 300), nullptr, "Preset name is too long for a file name."},
        // A failure of the file system names the file or folder and the system's reason.
        {"a user folder that is a file", "Fine Name",
         [] (const juce::File& folder) { folder.replaceWithText ("not a folder"); },
         "Could not create the user preset directory \"<folder>\". <folder> is a file, not a folder."},
        {"a state path that is a folder", "Taken Name",
         [] (const juce::File& folder) { folder.getChildFile ("Taken Name.orlpreset/inside").createDirectory(); },
         "Could not atomically replace the preset state file. <folder>/Taken Name.orlpreset: Is a directory."},
        {"a sidecar path that is a folder", "Side Name",
         [] (const juce::File& folder) { folder.getChildFile ("Side Name.orlpreset.meta.json/inside").createDirectory(); },
         "Could not write preset metadata. <folder>/Side Name.orlpreset.meta.json: Is a directory."},
    };
    orlune::test::TempFolder root;
    int folders = 0;
    for (const bool fromHeader : {true, false})
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (fromHeader ? "header SAVE, " : "prompt panel's save, ") + c.what);
            // Each run gets a new folder, "Presets 1" to "Presets 12" for two routes and six
            // cases, so one case's obstacle cannot fail the next. The user folder that is a file,
            // for example, is "Presets 4" by the header and "Presets 10" by the panel.
            index.userDir = root / ("Presets " + juce::String (++folders));
            if (c.prepare)
                c.prepare (index.userDir);
            // Sets a known name and has the header show it, so that a name changed by the failed
            // save would differ from "Kept Name" in the property, the manager or the button.
            uiState().setProperty ("uiPresetName", "Kept Name", nullptr);
            header.updatePresetSelector();
            alerts.clear();

            saveThrough (fromHeader, c.name);

            ASSERT_EQ (alerts.size(), 1u);
            EXPECT_EQ (alerts[0].first, "Preset not saved");
            // replace() changes each occurrence, which the directory message needs: it names the
            // folder twice.
            EXPECT_EQ (alerts[0].second, juce::String (c.message).replace ("<folder>", index.userDir.getFullPathName()));
            EXPECT_EQ (uiState().getProperty ("uiPresetName").toString(), "Kept Name");
            EXPECT_EQ (currentName(), "Kept Name");
            EXPECT_EQ (header.presetNameButton.getButtonText(), "Kept Name");
            // In the sidecar case the state file could be written, so this shows that it does not
            // stay behind when its metadata fails. In the state path case a folder of that name
            // exists, which existsAsFile() does not count.
            EXPECT_FALSE (index.userDir.getChildFile (c.name + ".orlpreset").existsAsFile()) << "saved both or neither";
        }

    // The browser's overwrite of a preset whose file has gone.
    {
        SCOPED_TRACE ("overwrite of a file that is gone");
        auto& browser = *PluginEditorTestAccess::presetBrowserOverlay (*editor);
        // Answers the overwrite question with 1, the confirming button, at once, so
        // requestOverwrite() runs to its end before it returns and the alert can be checked
        // without pumping.
        browser.showOverwriteBox = [] (const juce::MessageBoxOptions&, std::function<void (int)> answer) { answer (1); };
        orlune::PresetInfo gone;
        gone.name = "Gone";
        gone.source = orlune::PresetSourceType::User;
        // This path is never created, so the overwrite has no file to replace.
        gone.stateFile = root / "Gone.orlpreset";
        alerts.clear();
        browser.requestOverwrite (gone);
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts[0].first, "Preset not saved");
        EXPECT_EQ (alerts[0].second, "Target preset file does not exist.");
        EXPECT_EQ (uiState().getProperty ("uiPresetName").toString(), "Kept Name");
        EXPECT_EQ (header.presetNameButton.getButtonText(), "Kept Name");
    }

    // A save that works shows no alert and the new name.
    index.userDir = root / "Presets";
    alerts.clear();
    saveThrough (true, "Saved Fine");
    EXPECT_TRUE (alerts.empty());
    EXPECT_EQ (header.presetNameButton.getButtonText(), "Saved Fine");

    // The index outlives this test's objects and would otherwise go on pointing into root.
    index.userDir = userFolderBefore;
}

TEST_F (EditorPresetActionsTest, ASaveAfterAcceptingLogsTheDeltaOnlyWithSharingOn)
{
    // logged is the expected result: with sharing on the save's outcome is logged even without an
    // edit, and with sharing off nothing is, even after one.
    struct Case
    {
        bool sharing;
        bool edited; // a parameter moved between the accept and the save
        bool logged;
    };
    const orlune::test::ScopedDataSharing sharing{true}; // the process-wide switch; the saved setting varies
    auto* masterLevel = processor->getValueTreeState().getParameter ("MASTER_LEVEL");
    ASSERT_NE (masterLevel, nullptr);
    for (const auto c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, false}})
    {
        SCOPED_TRACE (juce::String (c.sharing ? "sharing on" : "sharing off") + (c.edited ? ", edited" : ""));
        // Both settings are stored before the editor is built, and the panel is told to read them
        // again below, so the panel works with this case's values.
        settings().setValue ("velmiraParticipationEnabled", c.sharing);
        settings().setValue ("velmiraWelcomeSeen", true);
        // Sets the level before the state is captured. A later move to 0.75 is then the one
        // difference between capture and save, which gives an editCount of 1.
        masterLevel->setValueNotifyingHost (0.5f);
        auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        auto& panel = *PluginEditorTestAccess::intentPanel (*editor);
        OrluneDevIntentPanelTestAccess::featureFlags (panel).dataLogEnabled = true; // a generation has run
        panel.refreshVelmiraParticipationState();
        // copyState() returns a separate copy, so the later parameter move does not reach the
        // captured state. The two prompt texts differ in their capital letter, and the log check
        // below expects the lower-case one, which tells the two fields apart.
        OrluneDevIntentPanelTestAccess::acceptedCapture (panel) = {processor->getValueTreeState().copyState(), "cand-2", "Warm pad", "warm pad",
                                 "sha256:prompt"};
        OrluneDevIntentPanelTestAccess::accepted (panel) = true;
        if (c.edited)
            masterLevel->setValueNotifyingHost (0.75f);
        const int wakeUps = processor->getVelmiraDataSubmitter().getWakeUpCount();

        // Calls the manager's saved callback directly: no preset file is needed, as the panel
        // reacts to the notice of a save.
        processor->getPresetManager().onPresetSaved ("Saved Sound");
        // The log is written in the background. Without this wait, the wake-up count and the file
        // could be read before the lines are there.
        OrluneDevIntentPanelTestAccess::dataLog (panel).waitUntilWritten();

        if (c.logged)
            EXPECT_GT (processor->getVelmiraDataSubmitter().getWakeUpCount(), wakeUps)
                << "the uploader is woken after the lines are written";
        else
            EXPECT_EQ (processor->getVelmiraDataSubmitter().getWakeUpCount(), wakeUps);
        // A logged save uses up the capture and leaves baseState invalid. With sharing off the
        // capture stays valid.
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedCapture (panel).baseState.isValid(), !c.logged) << "the capture is kept with sharing off";
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::acceptedAndSaved (panel), c.logged);
        const auto lines = orlune::test::readLogLines (OrluneDevIntentPanelTestAccess::dataLog (panel).getSessionFile());
        if (!c.logged)
        {
            EXPECT_TRUE (lines.isEmpty());
            continue;
        }
        // The save's edits come first, when there are any, then its outcome.
        ASSERT_EQ (lines.size(), c.edited ? 2 : 1);
        // The line count depends on the edit: moving the level gives a delta and an outcome, while
        // an untouched sound gives the outcome alone.
        if (c.edited)
        {
            const auto& delta = lines[0];
            EXPECT_EQ (delta["event"].toString(), "refinement_delta");
            EXPECT_EQ (delta["candidateId"].toString(), "cand-2");
            EXPECT_EQ (delta["prompt"]["redacted"].toString(), "warm pad");
            EXPECT_EQ (delta["prompt"]["hash"].toString(), "sha256:prompt");
            ASSERT_EQ ((int) delta["editCount"], 1);
            EXPECT_EQ (delta["edits"][0]["id"].toString(), "MASTER_LEVEL");
        }
        // Taken from the end because the outcome comes last: index 1 of two lines after an edit,
        // index 0 of one without.
        const auto& outcome = lines.getReference (lines.size() - 1);
        EXPECT_EQ (outcome["event"].toString(), "save_outcome");
        // Drops the keys up to and including "build" and compares the rest as one string, so an
        // added, removed or reordered key of the outcome fails here.
        EXPECT_EQ (orlune::test::keysOf (outcome).joinIntoString (",").fromFirstOccurrenceOf ("build,", false, false),
                   "outcome,acceptedCandidateId,presetStateHash");
        EXPECT_EQ (outcome["outcome"].toString(), "saved");
        EXPECT_EQ (outcome["acceptedCandidateId"].toString(), "cand-2");
        // The expected hash is worked out from the current state, so this check has to come before
        // the level is moved again below.
        EXPECT_EQ (outcome["presetStateHash"].toString(),
                   orlune::intent::OrluneIntentDataLog::stateHash (processor->getValueTreeState().copyState()));
        EXPECT_FALSE (OrluneDevIntentPanelTestAccess::accepted (panel));

        // The save used up the capture: the next save logs nothing.
        masterLevel->setValueNotifyingHost (0.25f);
        // The level has moved to 0.25, so there would be an edit to log; the unchanged line count
        // shows that the used-up capture is what stops it.
        processor->getPresetManager().onPresetSaved ("Saved Again");
        OrluneDevIntentPanelTestAccess::dataLog (panel).waitUntilWritten();
        EXPECT_EQ (orlune::test::readLogLines (OrluneDevIntentPanelTestAccess::dataLog (panel).getSessionFile()).size(), lines.size());
        // The last case expects a log with no lines at all, so this case's lines are removed.
        OrluneDevIntentPanelTestAccess::dataLog (panel).getSessionFile().deleteFile();
    }
}

// From the first-run sound, the header names the sound that plays through loads of the shipped
// library, "Initialize Preset", and the header's undo and redo: each Undo and Redo brings back
// the name with the sound (before, undoing the first load left its name over the first-run
// sound).
class HeaderNamesWhatPlays : public EditorTestFixture
{
};

TEST_F (HeaderNamesWhatPlays, AfterEachUndoAndRedo)
{
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    auto& manager = processor->getPresetManager();
    const auto shown = [&header]
    {
        // First lets a running state load finish, then delivers the messages posted so far, and
        // after that reads the button. EXPECT is used because an ASSERT needs a function returning
        // void, and this lambda returns the text.
        EXPECT_TRUE (pumpMessagesUntil ([] { return !processor->isStateLoadInProgress(); }));
        EXPECT_TRUE (orlune::test::pumpPostedMessages());
        return header.presetNameButton.getButtonText();
    };
    const auto load = [&manager] (const char* name)
    {
        // Reads the entry straight from the shipped preset file, so no library scan is needed, and
        // the source is set by hand to load it as a factory preset.
        auto entry = orlune::PresetStorage::loadMeta (
            juce::File (ORLUNE_FACTORY_PRESETS_DIR).getChildFile (juce::String (name) + ".orlpreset"));
        entry.source = orlune::PresetSourceType::Factory;
        juce::String error;
        ASSERT_TRUE (manager.tryLoadPreset (entry, orlune::ABSlot::A, &error)) << error;
    };
    const auto press = [&shown] (juce::Button& button)
    {
        // Checked first so that an empty undo or redo history fails here by name and not later as
        // a wrong title.
        ASSERT_TRUE (button.isEnabled()) << button.getButtonText();
        button.triggerClick();
        // The click is posted, so there may be no load to wait for yet. This call delivers the
        // click, and the loop's own shown() then waits for a load the click has started.
        shown();
    };

    // The table's first way back ends at "Init", so the walk has to begin there.
    ASSERT_EQ (shown(), "Init");
    const struct
    {
        const char* action;
        std::function<void()> run;
        const char* name; // what the header shows after it
    } steps[] = {
        {"load", [&] { load ("Acid Line"); }, "Acid Line"},
        {"load", [&] { load ("Acid Steps"); }, "Acid Steps"},
        {"Undo", [&] { press (header.undoButton); }, "Acid Line"},
        {"Undo", [&] { press (header.undoButton); }, "Init"},
        {"Redo", [&] { press (header.redoButton); }, "Acid Line"},
        {"Redo", [&] { press (header.redoButton); }, "Acid Steps"},
        {"Initialize Preset", [&] { manager.loadInitPreset(); }, "Init"},
        {"Undo", [&] { press (header.undoButton); }, "Acid Steps"},
        {"Redo", [&] { press (header.redoButton); }, "Init"},
    };
    // Each step starts from where the one before left the history, so the rows cannot be
    // reordered. Two loads make Init, Acid Line, Acid Steps; two undos go back to Init and two
    // redos forward again; Initialize Preset then adds a fourth entry, which the last undo and
    // redo leave and re-enter.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.action) + " to " + step.name);
        step.run();
        EXPECT_EQ (shown(), step.name);
    }
}
} // namespace

// A preset chosen in the header's library menu that does not load says why, as the browser
// does, and leaves the sound and its name as they are.
TEST_F (EditorPresetActionsTest, APresetThatDoesNotLoadFromTheLibraryMenuSaysWhy)
{
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    auto& index = processor->getPresetManager().getIndex();
    std::vector<std::pair<juce::String, juce::String>> alerts;
    PluginEditorTestAccess::showWarning (*editor) = [&alerts] (const juce::String& title, const juce::String& message)
    { alerts.emplace_back (title, message); };

    orlune::test::TempFolder root;
    // A copy, not a reference, so it still holds the old folder when the library is put back at
    // the end.
    const auto factoryDir = index.factoryDir;
    root.get().getChildFile ("Presets").createDirectory();
    (root / "Presets/Broken.orlpreset").replaceWithText ("<PARAMS_V2 <<");
    const auto gone = root / "Presets/Gone.orlpreset";
    // Gone gets a full valid sound so that the scan lists it. Broken holds text that is not
    // well-formed XML, and the count of 2 below shows that it is listed all the same.
    gone.replaceWithText (processor->createCanonicalFullSoundState().toXmlString());
    index.useLibraryFolders (root.get(), factoryDir);
    ASSERT_TRUE (orlune::test::runFullScan (index));
    ASSERT_EQ (index.getEntries().size(), 2u);
    // Deleted after the scan, so the index still offers a preset whose file no longer exists.
    // Deleted earlier, it would have no menu item to choose.
    gone.deleteFile();

    uiState().setProperty ("uiPresetName", "Kept Name", nullptr);
    header.updatePresetSelector();
    const auto chooseInMenu = [&header] (const juce::String& name)
    {
        // The menu is built anew for each choice and kept in a local, as the iterator walks that
        // object. Passing true makes it go into submenus, and asking for an action skips an entry
        // that has the name but does nothing when chosen.
        const auto menu = header.createQuickMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == name && it.getItem().action)
                return it.getItem().action();
        ADD_FAILURE() << "no item " << name;
    };
    // The items' actions run directly and nothing is pumped before the check, so each alert has to
    // be raised within its action, in the order chosen.
    chooseInMenu ("Broken");
    chooseInMenu ("Gone");

    // The reason is the one the browser gives for the same file.
    EXPECT_EQ (alerts, (std::vector<std::pair<juce::String, juce::String>>{
                           {"Preset not loaded", "'Broken' could not be loaded.\nThe selected preset file could not be loaded."
                                                 " Preset XML could not be parsed."},
                           {"Preset not loaded", "'Gone' could not be loaded.\nThe selected preset file is missing or invalid."}}));
    EXPECT_EQ (currentName(), "Kept Name");
    EXPECT_EQ (header.presetNameButton.getButtonText(), "Kept Name");

    // The folders alone are not enough: the second scan replaces the entries read from the
    // temporary library.
    index.useLibraryFolders (orlune::OrluneDataPaths::getDataRoot(), factoryDir);
    EXPECT_TRUE (orlune::test::runFullScan (index));
}

// When no other preset of the list loads, < and > say so, naming each preset passed over with
// its reason, and the sound and its name stay; a step that loads says nothing.
TEST_F (EditorPresetActionsTest, ArrowsThatFindNoOtherPresetThatLoadsSayWhy)
{
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    auto& manager = processor->getPresetManager();
    auto& index = manager.getIndex();
    std::vector<std::pair<juce::String, juce::String>> alerts;
    PluginEditorTestAccess::showWarning (*editor) = [&alerts] (const juce::String& title, const juce::String& message)
    { alerts.emplace_back (title, message); };

    orlune::test::TempFolder root;
    const auto factoryDir = index.factoryDir;
    const auto sound = processor->createCanonicalFullSoundState().toXmlString();
    root.get().getChildFile ("Presets").createDirectory();
    (root / "Presets/Good.orlpreset").replaceWithText (sound);
    (root / "Presets/Broken.orlpreset").replaceWithText ("<PARAMS_V2 <<");
    const auto gone = root / "Presets/Gone.orlpreset";
    gone.replaceWithText (sound);
    index.useLibraryFolders (root.get(), factoryDir);
    ASSERT_TRUE (orlune::test::runFullScan (index));
    ASSERT_EQ (index.getEntries().size(), 3u);
    gone.deleteFile();
    const auto& entries = index.getEntries();
    const auto good = std::find_if (entries.begin(), entries.end(), [] (const auto& e) { return e.name == "Good"; });
    ASSERT_NE (good, entries.end());
    // Makes Good the current preset, the place both arrows count from. The wait below keeps the
    // first click from meeting a load still in progress.
    ASSERT_TRUE (manager.tryLoadPreset (*good, orlune::ABSlot::A, nullptr));
    ASSERT_TRUE (pumpMessagesUntil ([] { return ! processor->isStateLoadInProgress(); }));
    header.updatePresetSelector();

    const juce::String broken ("'Broken': The selected preset file could not be loaded. Preset XML could not be parsed.");
    const juce::String missing ("'Gone': The selected preset file is missing or invalid.");
    const juce::String lead ("None of the other presets of the list could be loaded.\n");
    // The messages list the presets in the order they are tried. With the list as Broken, Gone,
    // Good, ">" wraps from Good to Broken and then Gone, while "<" goes back to Gone and then
    // Broken.
    const struct
    {
        const char* what;
        juce::Button& button;
        juce::String message;
    } cases[] = {
        {">", header.nextPresetButton, lead + broken + "\n" + missing},
        {"<", header.previousPresetButton, lead + missing + "\n" + broken},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        alerts.clear();
        c.button.triggerClick();
        ASSERT_TRUE (orlune::test::pumpPostedMessages()); // the click's message comes first
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts[0].first, "Preset not loaded");
        EXPECT_EQ (alerts[0].second, c.message);
        // Good staying current is also what the next case relies on: "<" has to start from the
        // same place as ">" did.
        EXPECT_EQ (currentName(), "Good");
        EXPECT_EQ (header.presetNameButton.getButtonText(), "Good");
    }

    // One of them mended: the step loads it and says nothing.
    gone.replaceWithText (sound);
    alerts.clear();
    // The file is back but the library is not scanned again: the old entry still points to its
    // path. From Good, ">" passes over Broken without an alert and stops at Gone, since a step
    // that finds a preset reports no skipped ones.
    header.nextPresetButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (currentName(), "Gone");
    EXPECT_TRUE (alerts.empty());

    // Puts the usual library back and scans it, so the index no longer lists presets from root.
    index.useLibraryFolders (orlune::OrluneDataPaths::getDataRoot(), factoryDir);
    EXPECT_TRUE (orlune::test::runFullScan (index));
}
