/*
 * Runs the editor's onboarding cards in a shown window: the first-run welcome card, the Synth tour
 * and the Dedav tour, told apart by their 1, 4 and 5 steps. Cards appear through delayed or posted
 * messages, so the tests pump until one is there and then press its buttons. What a card records
 * goes to the settings, and those flags decide what the next page switch or the next editor
 * offers. Settings, UI state and processor outlast a single editor, so each test first puts the
 * keys it depends on into a known state.
 */
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/OnboardingCard.h"
#include "ui/forge/ForgePanel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/support/BareXServer.h"
#include "ui/support/FakeUrlOpener.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/SynthPanel.h"

#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

namespace
{
using Editor = MirewhelpAudioProcessorEditor;
using orlune::test::pumpMessagesFor;
using orlune::test::pumpMessagesUntil;

// The switch for automatic cards. The four keys below record what the user has seen; a missing key
// reads as unseen.
constexpr const char* kEnabled = "onboarding.enabled.v1";
constexpr const char* kWelcome = "onboarding.welcome.v1";
constexpr const char* kSynth = "onboarding.synth.v1";
constexpr const char* kForge = "onboarding.forge.v1";
constexpr const char* kForgeTour = "onboarding.forge_tour.v1";

// Editors on a headless desktop window with the tours' settings as on a first run.
class EditorOnboardingTest : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        orlune::test::ui::ignoreXErrorsOnABareServer();
        // Removed rather than set to false: several tests check with containsKey() that nothing
        // was written at all.
        for (const char* key : {kEnabled, kWelcome, kSynth, kForge, kForgeTour})
            settings().removeValue (key);
    }

    // The editors are locals of the test bodies and are gone by now, so only the window is left to
    // take down.
    void TearDown() override { window.removeFromDesktop(); }

    void show (Editor& editor)
    {
        // Larger than the 1340 by 832 editor, so the whole editor can be reached by clicks at
        // window positions.
        window.setBounds (0, 0, 1800, 1100);
        window.addAndMakeVisible (editor);
        // A test may show several editors in turn; the window is put on the desktop only if it is
        // not there already.
        if (!window.isOnDesktop())
            window.addToDesktop (0);
        window.setVisible (true);
    }

    // Editors start on the Synth page.
    std::unique_ptr<Editor> makeShownEditor()
    {
        // The page is kept in the shared UI state, so an earlier test could otherwise open this
        // editor on another page.
        uiState().removeProperty ("uiHeaderPage", nullptr);
        auto editor = makeEditor();
        if (editor != nullptr)
            show (*editor);
        return editor;
    }

    static OnboardingCard* card (Editor& editor)
    {
        // The editor holds a safe pointer, which turns null once the card is gone. Ask again after
        // anything that may close a card instead of keeping the result.
        return PluginEditorTestAccess::activeOnboardingCard (editor).getComponent();
    }

    // Cards on the layer that are still on screen (a closing card hides at once).
    static int visibleCards (Editor& editor)
    {
        int count = 0;
        for (auto* child : PluginEditorTestAccess::onboardingLayer (editor).getChildren())
            if (dynamic_cast<OnboardingCard*> (child) != nullptr && child->isVisible())
                ++count;
        return count;
    }

    static bool waitForCard (Editor& editor, int steps, int timeoutMs = 60000)
    {
        // The number of steps tells the cards apart: 1 is the welcome card, 4 the Synth tour and 5
        // the Dedav tour. A timeout returns false and leaves the failure to the caller.
        return pumpMessagesUntil ([&] { return card (editor) != nullptr && card (editor)->getNumSteps() == steps; },
                                  timeoutMs);
    }

    // Runs the button's handler directly, without mouse or hit test, and returns right after it,
    // because the handler may change the buttons or close the card. A missing label is recorded as
    // a failure, but the test goes on.
    static void click (OnboardingCard& shown, const juce::String& label)
    {
        for (int i = 0; i < shown.getNumButtons(); ++i)
            if (shown.getButton (i)->getButtonText() == label)
            {
                shown.getButton (i)->onClick();
                return;
            }
        ADD_FAILURE() << "no button " << label;
    }

    // False for a missing key as well as for a stored false; use containsKey() where the
    // difference matters.
    static bool flag (const char* key) { return settings().getBoolValue (key, false); }

    // The tour of the Synth page (0) or the Dedav page (5), shown as the header menu's replay shows it.
    static OnboardingCard* replayTourOf (Editor& editor, int page)
    {
        // The page comes first, because a tour is laid over the page it describes. The true passed
        // below asks for a replay, which works whatever the settings say.
        editor.setPage (page);
        if (page == 0)
            PluginEditorTestAccess::showSynthOnboarding (editor, true);
        else
            PluginEditorTestAccess::showForgeTour (editor, true);
        return card (editor);
    }

    // The welcome card of a fresh first run, on screen.
    std::unique_ptr<Editor> editorWithWelcomeCard()
    {
        // A card that fails to appear is only recorded here, so callers assert card() before they
        // use it.
        auto editor = makeShownEditor();
        if (editor != nullptr && !waitForCard (*editor, 1))
            ADD_FAILURE() << "no welcome card";
        return editor;
    }

    // An editor whose welcome card was seen, on the Synth page with its tour offered.
    std::unique_ptr<Editor> editorWithSynthTour()
    {
        // Must be set before the editor is shown, or the welcome card would come up instead of the
        // tour.
        settings().setValue (kWelcome, true);
        auto editor = makeShownEditor();
        if (editor != nullptr && !waitForCard (*editor, 4))
            ADD_FAILURE() << "no synth tour";
        return editor;
    }

    // A member, so it outlives the editors that the tests place in it; adding an editor does not
    // pass on its ownership.
    orlune::test::ui::HeadlessWindow window;
};
} // namespace

TEST_F (EditorOnboardingTest, AFirstRunOnScreenShowsOneWelcomeCardCentredOverTheEditor)
{
    const auto editor = editorWithWelcomeCard();
    ASSERT_NE (card (*editor), nullptr);
    EXPECT_EQ (PluginEditorTestAccess::initialOnboardingAttempts (*editor), 1)
        << "the constructor's and the window's triggers merge";
    EXPECT_TRUE (PluginEditorTestAccess::initialOnboardingResolved (*editor));
    EXPECT_EQ (visibleCards (*editor), 1);

    auto& welcome = *card (*editor);
    EXPECT_EQ (welcome.getCurrentStep().eyebrow, "WELCOME TO ORLUNE");
    EXPECT_EQ (welcome.getCurrentStep().title, "Your synth has a nervous system.");
    // The welcome card covers the whole layer, while a tour covers only its page.
    EXPECT_EQ (welcome.getBounds(), PluginEditorTestAccess::onboardingLayer (*editor).getLocalBounds());
    // Centred in 1340 by 832: 345 + 650 / 2 = 670 and 201 + 430 / 2 = 416.
    EXPECT_EQ (welcome.getCardBounds(), juce::Rectangle<int> (345, 201, 650, 430));
    // The card lists its buttons from right to left: index 0 is the rightmost one, "Start with
    // Synth", and the last is "Skip".
    std::vector<std::pair<juce::String, int>> buttons;
    for (int i = 0; i < welcome.getNumButtons(); ++i)
        buttons.emplace_back (welcome.getButton (i)->getButtonText(), welcome.getButton (i)->getX());
    ASSERT_EQ (buttons.size(), 3u);
    EXPECT_EQ (buttons[2].first, "Skip");
    EXPECT_LT (buttons[2].second, buttons[1].second) << "Skip at the left";
    EXPECT_LT (buttons[1].second, buttons[0].second) << "Open Dedav left of Start with Synth";

    // No messages are pumped here, so the fade-in is run by hand; otherwise the picture would show
    // a half transparent card.
    for (int tick = 0; tick < 40; ++tick)
        welcome.timerCallback();
    const auto image = orlune::test::ui::paintToImage (*editor);
    orlune::test::ui::writeToGallery (image, "welcome.png");
    const auto header = welcome.calculateLayout().header;
    // Looks for the caption's orange in the top 22 pixels of the header. Text edges are blended,
    // so a colour distance below 40 is enough.
    EXPECT_LT (orlune::test::ui::nearestDistance (image, header.withHeight (22), juce::Colour (0xffff8c00)), 40);
    EXPECT_FALSE (flag (kWelcome)) << "shown is not seen";
}

TEST_F (EditorOnboardingTest, AHiddenEditorRetriesFortyTimesAndShowingItLaterShowsTheCard)
{
    // Made but not put in the window, so no attempt can find the editor on screen.
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (pumpMessagesUntil (
        [&]
        {
            return PluginEditorTestAccess::initialOnboardingAttempts (*editor) >= 40 &&
                   !PluginEditorTestAccess::initialOnboardingPending (*editor);
        },
        15000));
    // Forty attempts have 39 gaps of 100 ms, 3900 ms together; 50 ms are allowed for timer
    // inaccuracy.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 39 * 100 - 50) << "100 ms apart";
    // More than two further gaps, so a 41st attempt would have happened by now.
    pumpMessagesFor (250);
    EXPECT_EQ (PluginEditorTestAccess::initialOnboardingAttempts (*editor), 40);
    EXPECT_EQ (card (*editor), nullptr);

    // Nothing is pumped between the five calls, so all of them arrive while the first is still
    // pending.
    for (int i = 0; i < 5; ++i)
        PluginEditorTestAccess::scheduleInitialOnboardingAttempt (*editor, "visibility_changed", 0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return PluginEditorTestAccess::initialOnboardingAttempts (*editor) >= 41; }));
    pumpMessagesFor (300);
    EXPECT_EQ (PluginEditorTestAccess::initialOnboardingAttempts (*editor), 41)
        << "five triggers in a row make one attempt";

    // Running out of retries is not final: becoming visible is a new trigger, whose first attempt,
    // the 42nd in all, succeeds.
    show (*editor);
    ASSERT_TRUE (waitForCard (*editor, 1));
    EXPECT_EQ (PluginEditorTestAccess::initialOnboardingAttempts (*editor), 42);
}

TEST_F (EditorOnboardingTest, TurnedOffThereIsNoAutomaticCardButTheMenuReplaysStillWork)
{
    settings().setValue (kEnabled, false);
    const auto editor = makeShownEditor();
    ASSERT_NE (editor, nullptr);
    // The first-run decision counts as made even though no card was shown, so no retries keep
    // running.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return PluginEditorTestAccess::initialOnboardingResolved (*editor); }));
    pumpMessagesFor (400);
    EXPECT_EQ (card (*editor), nullptr);
    // With the welcome card marked as seen, only the enabled setting can still hold the tours
    // back.
    settings().setValue (kWelcome, true);
    // Leaving page 0 and coming back is what normally offers the Synth tour.
    editor->setPage (5);
    editor->setPage (0);
    pumpMessagesFor (100);
    EXPECT_EQ (card (*editor), nullptr) << "no automatic tours either";

    PluginEditorTestAccess::headerPanel (*editor)->onReplaySynthTour();
    ASSERT_TRUE (waitForCard (*editor, 4));
    // Called while the Synth tour is still open: the Dedav tour takes its place, and the replay
    // itself switches to page 5.
    PluginEditorTestAccess::headerPanel (*editor)->onReplayForgeTour();
    ASSERT_TRUE (waitForCard (*editor, 5));
    EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 5);
}

TEST_F (EditorOnboardingTest, TheWelcomeCardLeadsToTheToursOfThePagesItOpens)
{
    {
        SCOPED_TRACE ("Escape");
        const auto editor = editorWithWelcomeCard();
        ASSERT_NE (card (*editor), nullptr);
        EXPECT_TRUE (card (*editor)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        // Recorded inside the key press, before any message is pumped, so the choice is not lost
        // if the editor closes right away.
        EXPECT_TRUE (flag (kWelcome));
        EXPECT_EQ (card (*editor), nullptr);
        // Longer than the delay after which a button of the welcome card starts its tour, so a
        // tour started by Escape would show here.
        pumpMessagesFor (400);
        EXPECT_EQ (visibleCards (*editor), 0) << "Escape starts no tour";
        editor->setPage (1);
        editor->setPage (0);
        EXPECT_NE (card (*editor), nullptr);
        EXPECT_EQ (card (*editor)->getNumSteps(), 4) << "the next switch to page 0 offers the synth tour";
    }
    for (const char* button : {"Start with Synth", "Open Dedav"})
    {
        SCOPED_TRACE (button);
        // Both the Escape block and the previous button have recorded the welcome card as seen,
        // and without this it would not appear again.
        settings().removeValue (kWelcome);
        const auto editor = editorWithWelcomeCard();
        ASSERT_NE (card (*editor), nullptr);
        const bool synth = juce::String (button) == "Start with Synth";
        // Taken before the click, which starts the delay: a loaded machine may take a while
        // between the two.
        const auto clicked = juce::Time::getMillisecondCounterHiRes();
        click (*card (*editor), button);
        EXPECT_TRUE (flag (kWelcome));
        pumpMessagesFor (150);
        // The check holds only if the pump really ended in time. On a slow machine it is skipped,
        // as the tour may rightly be there already.
        if (juce::Time::getMillisecondCounterHiRes() - clicked < 240.0) // a loaded machine may pump longer
        {
            EXPECT_EQ (visibleCards (*editor), 0) << "nothing before the delay";
        }
        ASSERT_TRUE (waitForCard (*editor, synth ? 4 : 5));
        // JUCE's timer thread counts a new timer's delay from its own last wake, which may lie
        // some milliseconds before the click: the tour can come that much early.
        EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - clicked, 200.0);
        EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), synth ? 0 : 5);
        EXPECT_EQ (visibleCards (*editor), 1);
        juce::Component* page = synth ? (juce::Component*)PluginEditorTestAccess::synthPanel (*editor).get()
                                      : PluginEditorTestAccess::forgePanel (*editor).get();
        // The page has another parent than the layer, so its bounds are converted into the layer's
        // coordinates before they are compared.
        EXPECT_EQ (card (*editor)->getBounds(),
                   PluginEditorTestAccess::onboardingLayer (*editor).getLocalArea (page, page->getLocalBounds()))
            << "the tour covers its page";
    }
}

TEST_F (EditorOnboardingTest, TheEditorClosesToursItsOwnWayWithoutRecordingThem)
{
    const auto editor = editorWithSynthTour();
    ASSERT_NE (card (*editor), nullptr);
    // Kept to show that closing a card starts a new generation.
    const auto generation = PluginEditorTestAccess::onboardingGeneration (*editor);

    // A page switch closes the tour at once; it is offered again on the next visit.
    editor->setPage (1);
    EXPECT_EQ (card (*editor), nullptr);
    EXPECT_EQ (visibleCards (*editor), 0);
    EXPECT_NE (PluginEditorTestAccess::onboardingGeneration (*editor), generation);
    // A missing key, not merely false: a close by the editor must not write the setting at all.
    EXPECT_FALSE (settings().containsKey (kSynth)) << "flag unwritten";
    editor->setPage (0);
    ASSERT_NE (card (*editor), nullptr);

    // Two quick replays: one tour, the flag unchanged by it.
    PluginEditorTestAccess::headerPanel (*editor)->onReplaySynthTour();
    PluginEditorTestAccess::headerPanel (*editor)->onReplaySynthTour();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return visibleCards (*editor) > 0; }));
    pumpMessagesFor (300);
    EXPECT_EQ (visibleCards (*editor), 1);
    ASSERT_NE (card (*editor), nullptr);
    card (*editor)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (settings().containsKey (kSynth)) << "a replay is not recorded";

    // Resetting the Dedav tour with its card open.
    editor->setPage (5);
    ASSERT_NE (card (*editor), nullptr);
    ASSERT_EQ (card (*editor)->getNumSteps(), 5);
    // Set to true so that the reset has something to undo; on a missing key the checks below would
    // prove less.
    settings().setValue (kForge, true);
    PluginEditorTestAccess::headerPanel (*editor)->onResetForgeTour();
    EXPECT_EQ (card (*editor), nullptr);
    EXPECT_EQ (visibleCards (*editor), 0) << "closed at once";
    for (const char* key : {kForge, kForgeTour})
    {
        EXPECT_TRUE (settings().containsKey (key)) << key;
        // The default is true here, so a missing key would fail: the reset has to store false and
        // not just remove the entry.
        EXPECT_FALSE (settings().getBoolValue (key, true)) << key;
    }

    // The generation counter wraps past 0.
    EXPECT_EQ (PluginEditorTestAccess::nextOnboardingGeneration (4294967295u), 1u);
    EXPECT_EQ (PluginEditorTestAccess::nextOnboardingGeneration (7u), 8u);
}

// An automatic tour is recorded as seen when the user ends it (its buttons, Escape, a click
// beside the card) or skips it; one that closed itself because its page stopped showing (the
// window hidden, the filter view opened over the page) was perhaps never seen: it stays unseen
// and the next visit of the page offers it again.
TEST_F (EditorOnboardingTest, ATourIsRecordedAsSeenOnlyWhenTheUserClosedIt)
{
    // Sends a real click through the window, so it lands on whatever lies on top at that position,
    // unlike click(), which runs a button's handler directly.
    const auto clickOn = [this] (juce::Component& target, juce::Point<int> at)
    { window.clickAt (window.getLocalPoint (&target, at).toFloat()); };
    // One way for a tour to end, and whether it counts as seen. close gets the editor and the open
    // tour and may leave the tour destroyed.
    struct Row
    {
        const char* how;
        std::function<void (Editor&, OnboardingCard&)> close;
        bool seen;
    };
    const Row rows[] = {
        {"Skip on step 2",
         [] (Editor&, OnboardingCard& tour)
         {
             click (tour, "Take the tour ->");
             click (tour, "Skip");
         },
         true},
        {"Done on the last step",
         [] (Editor&, OnboardingCard& tour)
         {
             click (tour, "Take the tour ->");
             click (tour, "Next");
             click (tour, "Next");
             click (tour, "Done");
         },
         true},
        {"Escape", [] (Editor&, OnboardingCard& tour) { tour.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); },
         true},
        {"a click beside the card",
         [&] (Editor&, OnboardingCard& tour) { clickOn (tour, tour.getCardBounds().getTopLeft() - juce::Point<int> (12, 12)); },
         true},
        {"the window hidden", [this] (Editor&, OnboardingCard&) { window.setVisible (false); }, false},
        {"the filter view opened over the page",
         [&] (Editor& editor, OnboardingCard&)
         {
             // The header lies outside the page that the tour covers, so its button can be clicked
             // while the tour is open.
             auto& filter = PluginEditorTestAccess::headerPanel (editor)->filterButton;
             clickOn (filter, filter.getLocalBounds().getCentre());
         },
         false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.how);
        // Rows that count as seen leave the flag set, and the next editor would then offer no
        // tour.
        settings().removeValue (kSynth);
        const auto editor = editorWithSynthTour();
        ASSERT_NE (card (*editor), nullptr);
        for (int tick = 0; tick < 40; ++tick)
            card (*editor)->timerCallback(); // faded in
        row.close (*editor, *card (*editor));
        // When the page stops showing, the tour has to notice it by itself, so the close may come
        // only after some messages.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return card (*editor) == nullptr; }, 10000)) << "the tour closes";
        EXPECT_EQ (flag (kSynth), row.seen);
        EXPECT_EQ (settings().containsKey (kSynth), row.seen) << "an unseen tour writes nothing";

        // The next visit of the Synth page offers the tour exactly when it was not seen.
        window.setVisible (true);
        // Only the filter row opens this view. It has to go before the page switches, so that the
        // return to page 0 really shows the Synth page.
        if (PluginEditorTestAccess::advancedFilterViewOpen (*editor))
            PluginEditorTestAccess::closeAdvancedFilter (*editor);
        editor->setPage (1);
        editor->setPage (0);
        EXPECT_EQ (card (*editor) != nullptr, !row.seen);
        // show() adds the window to the desktop only when it is not there, so each row starts with
        // a freshly added one.
        window.removeFromDesktop();
    }
}

TEST_F (EditorOnboardingTest, TheSynthTourLastStepOpensTheDedavPageOrTheManual)
{
    {
        SCOPED_TRACE ("Open Dedav");
        const auto editor = editorWithSynthTour();
        ASSERT_NE (card (*editor), nullptr);
        auto& tour = *card (*editor);
        click (tour, "Take the tour ->");
        click (tour, "Next");
        click (tour, "Next");
        // One click on the overview and two on "Next" lead from step 0 to step 3, the last of
        // four.
        ASSERT_EQ (tour.getCurrentIndex(), 3);
        for (int i = 0; i < tour.getNumButtons(); ++i)
            EXPECT_NE (tour.getButton (i)->getButtonText(), "Back");
        click (tour, "Open Dedav");
        EXPECT_TRUE (flag (kSynth)) << "an automatic tour is recorded";
        // The page changes some time after the click, so the test waits for it instead of reading
        // the page directly.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return PluginEditorTestAccess::currentPage (*editor) == 5; }));
        pumpMessagesFor (100);
        EXPECT_EQ (visibleCards (*editor), 0) << "the Dedav page shows without its tour";
        // The suppression is meant for this one switch. If it stayed set, the next real visit to
        // the page would lose its tour.
        EXPECT_FALSE (PluginEditorTestAccess::suppressNextForgeTour (*editor));
    }
    {
        SCOPED_TRACE ("Read Synth manual");
        // The block before has recorded the tour, which would keep it from being offered here.
        settings().removeValue (kSynth);
        // Has to exist before the click, since it catches the address that would otherwise go to
        // the system's browser.
        orlune::test::ui::FakeUrlOpener opener;
        uiState().removeProperty ("uiHeaderPage", nullptr);
        auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        // Set before the window is shown: the tour's last step depends on the address, so it must
        // be there when the tour is built. That is why this block does not use
        // editorWithSynthTour().
        PluginEditorTestAccess::synthManualUrl (*editor) = "https://manual.test/synth";
        settings().setValue (kWelcome, true);
        show (*editor);
        ASSERT_TRUE (waitForCard (*editor, 4));
        auto& tour = *card (*editor);
        click (tour, "Take the tour ->");
        click (tour, "Next");
        click (tour, "Next");
        click (tour, "Read Synth manual");
        EXPECT_EQ (card (*editor), nullptr) << "the tour closes";
        EXPECT_TRUE (flag (kSynth));
        EXPECT_EQ (opener.waitForArguments(), juce::StringArray ("https://manual.test/synth"));
    }
    {
        SCOPED_TRACE ("no usable address");
        uiState().removeProperty ("uiHeaderPage", nullptr);
        const auto editor = makeEditor();
        // The same address with http in place of https, which is enough for the button to be left
        // out.
        PluginEditorTestAccess::synthManualUrl (*editor) = "http://manual.test/synth";
        show (*editor);
        // The block before recorded the tour as seen, so it is asked for as a replay here.
        PluginEditorTestAccess::showSynthOnboarding (*editor, true);
        ASSERT_NE (card (*editor), nullptr);
        auto& tour = *card (*editor);
        click (tour, "Take the tour ->");
        click (tour, "Next");
        click (tour, "Next");
        for (int i = 0; i < tour.getNumButtons(); ++i)
            EXPECT_NE (tour.getButton (i)->getButtonText(), "Read Synth manual");
    }
}

// A new user's own list is empty: "Browse presets" opens the browser on the factory library, with
// its rows listed.
TEST_F (EditorOnboardingTest, TheSynthTourBrowsePresetsOpensTheFactoryLibraryWithRows)
{
    orlune::test::TempFolder userLibrary;
    auto& index = processor->getPresetManager().getIndex();
    // The user's folder is empty and the factory folder is the build's own, so every row listed
    // later has to come from the factory library.
    index.useLibraryFolders (userLibrary.get(), juce::File (ORLUNE_FACTORY_PRESETS_DIR));
    // The scan finishes before the editor exists, so the browser finds a filled index when it
    // opens.
    ASSERT_TRUE (orlune::test::runFullScan (index, 60000));
    ASSERT_FALSE (index.getEntries().empty()) << "the build's factory library";

    const auto editor = editorWithSynthTour();
    ASSERT_NE (card (*editor), nullptr);
    auto& tour = *card (*editor);
    click (tour, "Take the tour ->");
    click (tour, "Next");
    click (tour, "Next");
    click (tour, "Browse presets");
    auto& browser = *PluginEditorTestAccess::presetBrowserOverlay (*editor);
    // The browser opens some time after the click, and its query and rows are meaningful only once
    // it is open.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return browser.isOpen(); }));
    EXPECT_EQ (browser.currentQuery.source, orlune::PresetSourceType::Factory);
    EXPECT_TRUE (browser.sourceTree.buttons[0]->getToggleState()) << "the Factory entry is on";
    EXPECT_FALSE (browser.presetList.results.empty());
    for (const auto& row : browser.presetList.results)
        EXPECT_EQ (row.source, orlune::PresetSourceType::Factory) << row.name;
    browser.hide();
    // The index belongs to the shared processor. Dropping the factory folder and scanning again
    // keeps its entries out of later tests.
    index.useLibraryFolders (userLibrary.get());
    ASSERT_TRUE (orlune::test::runFullScan (index));
}

// Every step of both tours is drawn with its picture; at the editor's own size each picture
// shows its page at two thirds of its real size or more (the pictures are the pages drawn one
// to one, cut to what each step names, and the card fits the cut whole into its picture area).
TEST_F (EditorOnboardingTest, EveryStepOfBothToursIsDrawnWithItsPictureAtTwoThirdsOrMore)
{
    // Without automatic cards the replayed tour is the only one on the layer.
    settings().setValue (kEnabled, false);
    const auto editor = makeShownEditor();
    ASSERT_NE (editor, nullptr);
    int picture = 0;
    for (int page : {0, 5})
    {
        auto* replayed = replayTourOf (*editor, page);
        ASSERT_NE (replayed, nullptr);
        auto& tour = *replayed;
        for (int step = 0; step < tour.getNumSteps(); ++step)
        {
            SCOPED_TRACE ("page " + juce::String (page) + " step " + juce::String (step));
            // Run again for every step, so that each picture is taken after the step's animation
            // has finished.
            for (int tick = 0; tick < 40; ++tick)
                tour.timerCallback();
            const auto image = orlune::test::ui::paintToImage (*editor);
            // The numbering runs on across both tours: 1 to 4 are the Synth tour, 5 to 9 the Dedav
            // tour.
            orlune::test::ui::writeToGallery (image, "tour-" + juce::String (++picture) + ".png");
            const auto layout = tour.calculateLayout();
            // The layout is in the tour's own coordinates but the picture is of the whole editor,
            // so the caption's area is moved by the tour's position.
            const auto origin = editor->getLocalPoint (&tour, juce::Point<int>());
            EXPECT_LT (orlune::test::ui::nearestDistance (image, layout.header.withHeight (22) + origin,
                                                          juce::Colour (0xffff8c00)),
                       40)
                << "caption";
            EXPECT_FALSE (layout.media.isEmpty()) << "every step has its picture";
            const auto& media = tour.getCurrentStep().media;
            ASSERT_TRUE (media.image.isValid());
            const auto shown = layout.media.reduced (14);
            // The crop holds fractions of the picture: half of a picture 1200 pixels wide is a cut
            // of 600.
            const float width = media.crop.getWidth() * (float)media.image.getWidth();
            const float height = media.crop.getHeight() * (float)media.image.getHeight();
            // The cut is fitted whole, so the tighter direction sets the scale. A cut of 600 by
            // 300 in an area of 450 by 200 gives the smaller of 0.75 and 0.667, which just passes.
            EXPECT_GE (juce::jmin ((float)shown.getWidth() / width, (float)shown.getHeight() / height), 2.0f / 3.0f)
                << width << " x " << height << " in " << shown.toString();
            // The last step is left alone: its buttons end the tour, and the reference to it would
            // no longer be valid.
            if (step + 1 < tour.getNumSteps())
                click (tour, step == 0 ? "Take the tour ->" : "Next");
        }
    }
}

namespace
{
// Counts the writes of one property of a tree; each case removes the property first, so a
// write of the value it had before counts too.
struct PropertyWrites : juce::ValueTree::Listener
{
    // A ValueTree is a handle to shared data, so the copy kept here watches the same tree as the
    // caller's.
    PropertyWrites (juce::ValueTree watched, juce::Identifier id)
        : tree (std::move (watched))
        , property (std::move (id))
    {
        tree.addListener (this);
    }
    ~PropertyWrites() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& changedProperty) override
    {
        // Removing a property is reported through this callback too, and hasProperty() leaves that
        // out. Changes in child trees also arrive here and are dropped by the comparison with
        // tree.
        if (changed == tree && changedProperty == property && tree.hasProperty (property))
            ++count;
    }

    void reset()
    {
        // Setting a property to the value it already has sends no notification; once the property
        // is gone, the next write always does.
        tree.removeProperty (property, nullptr);
        count = 0;
    }

    juce::ValueTree tree;
    juce::Identifier property;
    int count = 0;
};
} // namespace

// The page buttons are a radio group, whose lit button reports a click of its own while the
// clicked one turns on. Only the clicked button navigates: the old page's navigation never
// runs again (it would offer the synth tour and lose it at once, or reopen an overlay).
TEST_F (EditorOnboardingTest, APageButtonClickNavigatesOnlyForTheButtonThatTurnsOn)
{
    const auto editor = editorWithWelcomeCard();
    ASSERT_NE (card (*editor), nullptr);
    EXPECT_TRUE (card (*editor)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (flag (kWelcome));
    // Escape has closed the welcome card, and the wait shows that no tour follows on its own, so
    // any card seen later comes from a button.
    pumpMessagesFor (400);
    ASSERT_EQ (visibleCards (*editor), 0);

    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    ASSERT_TRUE (header.synthButton.getToggleState());
    // A real click, because the test is about what the radio group does while its buttons change
    // over; calling onClick() would bypass that.
    const auto clickButton = [&] (juce::Button& button)
    { window.clickAt (window.getLocalPoint (&button, button.getLocalBounds().getCentre().toFloat())); };
    PropertyWrites pageWrites (uiState(), "uiHeaderPage");

    pageWrites.reset();
    clickButton (header.filterButton);
    EXPECT_TRUE (PluginEditorTestAccess::advancedFilterViewOpen (*editor));
    // The filter view lies over the page and leaves the page number alone, so a write could only
    // come from the Synth button as it turned off.
    EXPECT_EQ (pageWrites.count, 0) << "the synth page was not asked for again";
    pumpMessagesFor (400);
    EXPECT_FALSE (settings().containsKey (kSynth)) << "the synth tour is neither shown nor recorded";
    EXPECT_EQ (visibleCards (*editor), 0);

    struct Step
    {
        juce::Button* button;
        int page;
    };
    // SAMPLE and SYNTH both stand for page 0 and differ only in whether the sample editor shows.
    // The first step also leaves the filter view opened above, and the one after SAMPLE checks
    // that its overlay is not brought back.
    const Step steps[] = {{&header.matrixButton, 1}, {&header.sampleButton, 0}, {&header.arpButton, 2},
                          {&header.fxButton, 3},     {&header.globalButton, 4}, {&header.synthButton, 0},
                          {&header.matrixButton, 1}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.button->getButtonText());
        // Clears the page as well as the count, so even a step to the page number already stored
        // would be counted.
        pageWrites.reset();
        clickButton (*step.button);
        // Two writes would mean that the button turning off had navigated as well.
        EXPECT_EQ (pageWrites.count, 1);
        EXPECT_EQ ((int)uiState()["uiHeaderPage"], step.page);
        EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), step.page);
        EXPECT_TRUE (step.button->getToggleState());
        // The sample editor shows after its own button and is hidden after every other one.
        EXPECT_EQ (PluginEditorTestAccess::sampleEditorPanel (*editor)->isVisible(),
                   step.button == &header.sampleButton)
            << "leaving SAMPLE does not reopen it";
        EXPECT_FALSE (PluginEditorTestAccess::advancedFilterViewOpen (*editor));
    }
}

// A step that counts itself ("2 / 4 - ...") counts as the card's progress dots do: one dot a
// step, the overview the first.
TEST_F (EditorOnboardingTest, EveryCountedStepOfBothToursNamesItsDotAndTheirNumber)
{
    settings().setValue (kEnabled, false);
    const auto editor = makeShownEditor();
    ASSERT_NE (editor, nullptr);
    for (int page : {0, 5})
    {
        auto* replayed = replayTourOf (*editor, page);
        ASSERT_NE (replayed, nullptr);
        auto& tour = *replayed;
        int counted = 0;
        for (int step = 0; step < tour.getNumSteps(); ++step)
        {
            const auto eyebrow = tour.getCurrentStep().eyebrow;
            SCOPED_TRACE ("page " + juce::String (page) + " step " + juce::String (step) + ": " + eyebrow);
            // For "2 / 4 - ..." the part before the dash is "2 / 4". Captions without a count have
            // no " / " there and are passed over.
            if (const auto count = eyebrow.upToFirstOccurrenceOf (" - ", false, false); count.contains (" / "))
            {
                ++counted;
                // The index starts at 0 and the caption at 1: index 1 of the four-step tour has to
                // read "2 / 4".
                EXPECT_EQ (count, juce::String (step + 1) + " / " + juce::String (tour.getNumSteps()));
            }
            if (step + 1 < tour.getNumSteps())
                click (tour, step == 0 ? "Take the tour ->" : "Next");
        }
        // Three steps count themselves in either tour, which leaves one uncounted in the Synth
        // tour and two in the Dedav tour. Without this check, captions that lost their numbers
        // would pass unnoticed.
        EXPECT_EQ (counted, 3);
    }
}
