/*
 * Drives a real plugin editor in a headless window and checks what changes when its performance
 * page opens, is used and closes again. The tests act through the editor's callbacks, key handling
 * and hand-called timer ticks, then read the state back through test access classes. Opening has
 * to hide and stop what lies behind the page, and closing has to bring the earlier page, button
 * and timers back. Two things may lie over the open page: the prompt rail, floating as its own
 * desktop window, and the preset browser, which suspends the page while it shows. The processor,
 * its parameters and the settings are shared with the base fixture, so the tests start from known
 * values and put back much of what they change.
 */
#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/arp/HeliosMiniPanel.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/OnboardingCard.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/intent/VelmiraMediumPanel.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/modulation/SynapseComponent.h"
#include "ui/panels/AdvancedOverlayLayer.h"
#include "ui/panels/GrainTelemetry.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/presets/BrowserFadeSupport.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"

#include <functional>

namespace
{
using Editor = MirewhelpAudioProcessorEditor;

// Editors on a headless desktop window, so that showing, focus and grain interest behave as
// on screen. Route slot 1 holds a source, so the matrix page has a row; oscillator 1 plays
// the grain field, so its panel registers grain interest while it shows.
class EditorPerformancePageTest : public EditorTestFixture
{
protected:
    // The parameters have to be set before a test makes its editor, because makeShownEditor
    // rebuilds the matrix rows from the state it finds at that moment.
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        // With no stored value the medium rail surface is the one that opens, and
        // KeysTypedIntoTheFloatingRailReachTheEditor counts on that. A value left by another test
        // would change which surface floats.
        settings().removeValue ("velmiraMediumPanelEnabled");
        setParameter ("MOD1_SRC", 0.5f);
        setParameter ("OSC1_ENGINE_TYPE", 1.0f);
        setParameter ("OSC1_GRAINFIELD_ENABLE", 1.0f);
    }

    // The processor is reached from static helpers, so it is not rebuilt with the fixture object.
    // Parameters changed here would carry over into the next test unless they go back to their
    // defaults.
    void TearDown() override
    {
        for (const char* id : {"MOD1_SRC", "OSC1_ENGINE_TYPE", "OSC1_GRAINFIELD_ENABLE"})
            if (auto* parameter = processor->getValueTreeState().getParameter (id))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
        // The rail test stores true under this key when it switches surfaces, so the key is
        // removed again at the end as well as at the start.
        settings().removeValue ("velmiraMediumPanelEnabled");
    }

    static void setParameter (const char* id, float normalised)
    {
        // Looked up by id at run time, so a renamed parameter shows up as a failure that names the
        // id. ASSERT_NE returns from this helper alone; the calling test carries on after the
        // failure.
        auto* parameter = processor->getValueTreeState().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (normalised);
    }

    // Returns null when the fixture can't make an editor, so callers assert on the result before
    // using it. The editor is owned by the caller while the window merely holds it as a child.
    std::unique_ptr<Editor> makeShownEditor()
    {
        auto editor = makeEditor();
        if (editor == nullptr)
            return {};
        // Larger than the editor at the sizes used here. At scale 1.25, for example, the editor is
        // 1675 by 1040 and still fits inside 1800 by 1100.
        window.setBounds (0, 0, 1800, 1100);
        window.addAndMakeVisible (*editor);
        // Tests that make several editors in a loop come through here more than once with the same
        // window, which must get its native peer just the first time.
        if (!window.isOnDesktop())
            window.addToDesktop (0);
        window.setVisible (true);
        // Done once the editor is on screen, so that the row for the route set in SetUp exists
        // before a test looks at synapses.front().
        PluginEditorTestAccess::livingMatrixPanel (*editor)->rebuildSynapsesFromState();
        return editor;
    }

    static OscillatorPanel& oscillator (Editor& editor, int index)
    {
        return *PluginEditorTestAccess::synthPanel (editor)->oscillatorPanels[(size_t)index];
    }

    static bool grainInterest (Editor& editor)
    {
        // The panel index counts from 0 while the telemetry call takes oscillator number 1, so
        // both name the same oscillator. Interest is asked for this very panel, not for the
        // oscillator in general.
        auto& panel = oscillator (editor, 0);
        return ORLUNE::UI::GrainTelemetry::isInterested (*processor, 1, &panel);
    }

    // Every page, strip and overlay the open performance page hides.
    static std::vector<juce::Component*> hiddenBehindThePage (Editor& editor)
    {
        // The prompt rail is left out on purpose of this list, since it can be visible above the
        // open page. A component that is added to the editor and should vanish behind the page
        // belongs here, because three tests walk this list.
        std::vector<juce::Component*> hidden{PluginEditorTestAccess::headerPanel (editor).get(),
                                             PluginEditorTestAccess::masterReactorPanel (editor).get(),
                                             PluginEditorTestAccess::masterMacroOverlay (editor).get(),
                                             PluginEditorTestAccess::heliosMiniPanel (editor).get(),
                                             PluginEditorTestAccess::keyboard (editor).get(),
                                             PluginEditorTestAccess::sampleEditorPanel (editor).get(),
                                             PluginEditorTestAccess::advancedFilterPanel (editor).get()};
        // The pages are appended from the editor's own container, so a new page is covered without
        // a change here.
        hidden.insert (hidden.end(), PluginEditorTestAccess::pages (editor).begin(),
                       PluginEditorTestAccess::pages (editor).end());
        return hidden;
    }

    // A fixture member, so it outlives the editors, which are locals of the test bodies. An editor
    // that is destroyed while still a child takes itself out of the window.
    orlune::test::ui::HeadlessWindow window;
};
} // namespace

// Builds up as much activity as possible before opening, because a check that something has
// stopped proves little if it was never running. The second half then pokes the hidden parts to
// show that they stay stopped.
TEST_F (EditorPerformancePageTest, OpeningClosesWhatFloatsSettlesTheDockAndPausesEverythingBehindThePage)
{
    const auto editor = makeShownEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (PluginEditorTestAccess::livingMatrixPanel (*editor)->synapses.size(), 1u);
    // Called by hand because no message loop runs inside the test body, so the panel's own timer
    // would not fire. This tick is what registers the grain interest asserted next.
    OscillatorPanelTestAccess::timerCallback (oscillator (*editor, 0));
    ASSERT_TRUE (grainInterest (*editor));

    // A tour card on screen, the sample editor open and the dock half-way closing.
    auto* card = new OnboardingCard (OnboardingCard::Content{}, {});
    // The layer does not take ownership of a card added this way. The editor gets it through
    // activeOnboardingCard on the next line and must let go of it when the page opens.
    PluginEditorTestAccess::onboardingLayer (*editor).addAndMakeVisible (card);
    PluginEditorTestAccess::activeOnboardingCard (*editor) = card;
    // An arbitrary mark that the test can recognise later: it has to read 5 again after the card
    // is gone.
    PluginEditorTestAccess::onboardingGeneration (*editor) = 5;
    editor->openSampleEditor (1);
    ASSERT_TRUE (PluginEditorTestAccess::sampleEditorPanel (*editor)->isVisible());
    PluginEditorTestAccess::toggleMacroDock (*editor);
    // Four ticks are enough to start the collapse and too few to finish it, which the assertion on
    // phase 3 confirms. If the dock's speed changes, this count may need to change with it.
    for (int tick = 0; tick < 4; ++tick)
        editor->timerCallback();
    ASSERT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 3);

    // Opens the page through the header's callback, so the connection from header to editor is
    // tested too. The other tests call openPerformancePage directly.
    PluginEditorTestAccess::headerPanel (*editor)->onOpenGenome();

    EXPECT_TRUE (PluginEditorTestAccess::performancePageOpen (*editor));
    EXPECT_EQ (PluginEditorTestAccess::activeOnboardingCard (*editor).getComponent(), nullptr);
    // The tour card was closed without advancing the generation, so opening the page does not
    // count as a new step of the tour.
    EXPECT_EQ (PluginEditorTestAccess::onboardingGeneration (*editor), 5u);
    EXPECT_FALSE (PluginEditorTestAccess::sampleEditorPanel (*editor)->isTimerRunning());
    // The collapse is not frozen at phase 3 but carried to its end at once: phase 0 with progress
    // 0. That leaves the editor's timer nothing to animate, so it can stop.
    EXPECT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 0);
    EXPECT_EQ (PluginEditorTestAccess::macroDockProgress (*editor), 0.0f);
    EXPECT_FALSE (editor->isTimerRunning());
    // A closed dock would normally make the window 170 units narrower, from 1340 to 1170. That
    // resize is put off until the page closes, as the dock collapse test shows.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1340, 832)) << "the window keeps its size";

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_FALSE (oscillator (*editor, i).isTicking());
        EXPECT_FALSE (OscillatorPanelTestAccess::orreryHost (oscillator (*editor, i))->isRuntimeEnabled());
        EXPECT_FALSE (OscillatorPanelTestAccess::unisonModeStrip (oscillator (*editor, i)).isTimerRunning());
        EXPECT_FALSE (OscillatorPanelTestAccess::advancedOverlay (oscillator (*editor, i))->isTimerRunning());
    }
    // The hidden panel has withdrawn the interest it registered above, so it no longer asks for
    // grain data that nobody sees.
    EXPECT_FALSE (grainInterest (*editor));
    EXPECT_FALSE (PluginEditorTestAccess::livingMatrixPanel (*editor)->isTicking());
    EXPECT_FALSE (PluginEditorTestAccess::livingMatrixPanel (*editor)->synapses.front()->isTicking());
    EXPECT_FALSE (PluginEditorTestAccess::keyboard (*editor)->isTicking());
    EXPECT_FALSE (PluginEditorTestAccess::masterReactorPanel (*editor)->isTicking());
    // Rows rebuilt behind the page (after an undo or a restore) are built stopped.
    processor->sendSynchronousChangeMessage();
    // An assertion and not an expectation, because front() on an empty container would be
    // undefined behaviour.
    ASSERT_EQ (PluginEditorTestAccess::livingMatrixPanel (*editor)->synapses.size(), 1u);
    EXPECT_FALSE (PluginEditorTestAccess::livingMatrixPanel (*editor)->synapses.front()->isTicking());
    EXPECT_FALSE (PluginEditorTestAccess::livingMatrixPanel (*editor)->isTicking());
    EXPECT_TRUE (PluginEditorTestAccess::masterMacroOverlay (*editor)->performanceRuntimeSuspended);
    for (const auto& orb : PluginEditorTestAccess::masterMacroOverlay (*editor)->orbs)
        EXPECT_FALSE (orb->isTimerRunning());
    EXPECT_FALSE (PluginEditorTestAccess::keysealPanel (*editor)->pageActive);

    for (auto* component : hiddenBehindThePage (*editor))
        EXPECT_FALSE (component->isVisible()) << component->getName();
    auto& page = *PluginEditorTestAccess::performancePage (*editor);
    // isShowing also needs every parent to be visible, so this proves more than the page's own
    // visibility flag would.
    EXPECT_TRUE (page.isShowing());
    EXPECT_TRUE (PerformancePagePanelTestAccess::performanceModeActive (page));
    EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (0, 0, 1340, 832)) << "the whole window";
    EXPECT_TRUE (PluginEditorTestAccess::contentRoot (*editor).getLocalBounds().contains (page.getBounds()));
    EXPECT_TRUE (PluginEditorTestAccess::headerPanel (*editor)->genomeActive);

    EXPECT_TRUE (PerformancePagePanelTestAccess::renderEngine (page).performanceModeActive.load());
    EXPECT_TRUE (page.isTimerRunning());
    EXPECT_FALSE (PerformancePagePanelTestAccess::openGLContext (page)->isAttached()) << "no native window under the page here";

    // Opening again only refreshes the page: one fresh telemetry frame and the chrome, the
    // mode left running.
    const auto sequence = PerformancePagePanelTestAccess::telemetryFrame (page).sequence;
    // The blanks on both sides are there to show that the page trims the name: the check below
    // expects Night Bloom without them.
    processor->getValueTreeState().state.setProperty ("uiPresetName", " Night Bloom ", nullptr);
    PluginEditorTestAccess::openPerformancePage (*editor);
    // Removed before the name is checked, so the page has to have taken it over while opening. It
    // also keeps the made-up name out of the shared processor state.
    processor->getValueTreeState().state.removeProperty ("uiPresetName", nullptr);
    // Exactly one more is a dependable number here, since the page's timer cannot tick without a
    // running message loop. Two would mean that the page was refreshed twice.
    EXPECT_EQ (PerformancePagePanelTestAccess::telemetryFrame (page).sequence, sequence + 1);
    EXPECT_EQ (PerformancePagePanelTestAccess::presetName (page), "Night Bloom");
    EXPECT_TRUE (PerformancePagePanelTestAccess::performanceModeActive (page));
    EXPECT_TRUE (page.isTimerRunning());

    // While the page is open, a grain tick of the hidden panel does not bring the interest
    // back, and the dock does not move.
    OscillatorPanelTestAccess::timerCallback (oscillator (*editor, 0));
    EXPECT_FALSE (grainInterest (*editor));
    editor->timerCallback();
    EXPECT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 0);

    auto image = orlune::test::ui::paintToImage (*editor);
    orlune::test::ui::writeToGallery (image, "performance-open.png");
}

// Runs the same round trip from several starting places and compares the result with a table, then
// checks separately how grain interest returns after a visit from another page.
TEST_F (EditorPerformancePageTest, ClosingRestoresThePageItsButtonAndEveryTimerOpeningStopped)
{
    const auto editor = makeShownEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);

    // One starting place. The before function takes the editor there from page 0, and the page and
    // lit fields say what has to be back after the page closes.
    struct Case
    {
        const char* what;
        std::function<void (Editor&)> before;
        int page;
        juce::Button* lit; // null: no page button lit
    };
    // The filter view row does not end where it began: opening the performance page closes that
    // view for good, so closing lands on page 0 with the synth button lit. The rows with null are
    // pages that have no navigation button of their own.
    const Case cases[] = {
        {"FX page", [] (Editor& e) { e.setPage (3); }, 3, &header.fxButton},
        {"mutation page", [] (Editor& e) { e.setPage (EditorPage::mutation); }, EditorPage::mutation, nullptr},
        {"envelope page", [] (Editor& e) { e.setPage (EditorPage::envelopes); }, EditorPage::envelopes, nullptr},
        {"Key Seal page", [] (Editor& e) { e.setPage (EditorPage::keySeal); }, EditorPage::keySeal, nullptr},
        {"filter view", [] (Editor& e) { PluginEditorTestAccess::openAdvancedFilter (e); }, 0, &header.synthButton},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every row starts from page 0, so no row depends on where the one before it ended.
        editor->setPage (0);
        c.before (*editor);
        PluginEditorTestAccess::openPerformancePage (*editor);
        EXPECT_FALSE (PluginEditorTestAccess::advancedFilterViewOpen (*editor));
        PluginEditorTestAccess::closePerformancePage (*editor);

        EXPECT_FALSE (PluginEditorTestAccess::performancePageOpen (*editor));
        EXPECT_FALSE (PluginEditorTestAccess::performancePage (*editor)->isVisible());
        EXPECT_FALSE (
            PerformancePagePanelTestAccess::performanceModeActive (*PluginEditorTestAccess::performancePage (*editor)));
        EXPECT_FALSE (PerformancePagePanelTestAccess::renderEngine (*PluginEditorTestAccess::performancePage (*editor))
                          .performanceModeActive.load());
        EXPECT_FALSE (PluginEditorTestAccess::performancePage (*editor)->isTimerRunning());
        EXPECT_FALSE (header.genomeActive);
        // The casts give the list a single element type, without which the braces could not be
        // deduced from pointers to different panel classes.
        for (juce::Component* shown :
             {(juce::Component*)&header, (juce::Component*)PluginEditorTestAccess::masterReactorPanel (*editor).get(),
              (juce::Component*)PluginEditorTestAccess::keyboard (*editor).get(),
              (juce::Component*)PluginEditorTestAccess::masterMacroOverlay (*editor).get(),
              PluginEditorTestAccess::pages (*editor)[(size_t)c.page]})
            EXPECT_TRUE (shown->isShowing()) << shown->getName();
        // Checks the unlit buttons as well as the lit one. With lit set to null no entry can
        // match, so every button is expected to be off.
        for (const auto& entry : header.navigationEntries)
            EXPECT_EQ (entry.button->getToggleState(), entry.button == c.lit) << entry.button->getButtonText();
        // An equality covers both directions: the FX row expects page 3 and the filter row page 0,
        // so there the panel has to stay inactive.
        EXPECT_EQ (PluginEditorTestAccess::keysealPanel (*editor)->pageActive, c.page == 6);

        // Every timer runs again, the hidden panels' included.
        for (int i = 0; i < 2; ++i)
        {
            // A stopped JUCE timer reports an interval of 0, so comparing the interval proves both
            // that the timer runs and that it came back at its proper rate.
            EXPECT_EQ (oscillator (*editor, i).getTimerInterval(), OscillatorPanel::timerIntervalMs);
            EXPECT_TRUE (OscillatorPanelTestAccess::orreryHost (oscillator (*editor, i))->isRuntimeEnabled());
            EXPECT_TRUE (OscillatorPanelTestAccess::advancedOverlay (oscillator (*editor, i))->isTimerRunning());
        }
        EXPECT_EQ (PluginEditorTestAccess::livingMatrixPanel (*editor)->getTimerInterval(), 16);
        // These rows were stopped on opening, and each has to be started again. Restarting the
        // panel's own timer is not enough.
        for (const auto& row : PluginEditorTestAccess::livingMatrixPanel (*editor)->synapses)
            EXPECT_EQ (row->getTimerInterval(), 16);
        EXPECT_FALSE (PluginEditorTestAccess::masterMacroOverlay (*editor)->performanceRuntimeSuspended);
        for (const auto& orb : PluginEditorTestAccess::masterMacroOverlay (*editor)->orbs)
            EXPECT_EQ (orb->getTimerInterval(), 16);
        // With nothing to show these two sleep, their frames looking for a note and for sound.
        EXPECT_TRUE (PluginEditorTestAccess::keyboard (*editor)->isPolling());
        EXPECT_TRUE (PluginEditorTestAccess::masterReactorPanel (*editor)->isPolling());
    }

    // After a visit from page 3, page 0's panels take their grain interest back on their own
    // next tick.
    editor->setPage (3);
    // The visit starts on page 3, where page 0's panels are hidden both before and after it. Their
    // timers must be running again anyway, or page 0 would stand still when it is shown next.
    PluginEditorTestAccess::openPerformancePage (*editor);
    PluginEditorTestAccess::closePerformancePage (*editor);
    editor->setPage (0);
    EXPECT_EQ (oscillator (*editor, 0).getTimerInterval(), 33);
    EXPECT_EQ (PluginEditorTestAccess::livingMatrixPanel (*editor)->synapses.front()->getTimerInterval(), 16);
    // Closing the page does not hand the interest back by itself. The visible panel claims it on
    // its own tick, called by hand here.
    OscillatorPanelTestAccess::timerCallback (oscillator (*editor, 0));
    EXPECT_TRUE (grainInterest (*editor));
}

// Opening settles a half-closed dock but keeps the window's size, so closing has to do the resize
// that was put off. It is run at two scales because the window is sized in scaled pixels and the
// content in unscaled units.
TEST_F (EditorPerformancePageTest, ClosingAfterOpeningDuringADockCollapseFitsTheWindowToTheClosedDock)
{
    for (const float scale : {1.0f, 1.25f})
    {
        SCOPED_TRACE (scale);
        // Set before the editor is made, so that it starts with its dock open and at full width.
        uiState().setProperty ("uiMacroOpen", true, nullptr);
        const auto editor = makeShownEditor();
        ASSERT_NE (editor, nullptr);
        editor->setUiScale (scale);
        // At scale 1 this gives 1340 by 832, and at 1.25 it gives 1675 by 1040.
        const auto wide = juce::roundToInt (1340 * scale);
        const auto height = juce::roundToInt (832 * scale);

        PluginEditorTestAccess::toggleMacroDock (*editor);
        // A single tick gets the collapse under way without finishing it, so the page opens in the
        // middle of the movement.
        editor->timerCallback();
        PluginEditorTestAccess::openPerformancePage (*editor);
        EXPECT_EQ (editor->getWidth(), wide) << "opening keeps the size";
        PluginEditorTestAccess::closePerformancePage (*editor);

        const auto narrow = juce::roundToInt (1170 * scale);
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, narrow, height));
        // The content keeps its unscaled width, so 1170 is expected at both scales, while the
        // editor around it is 1170 or 1462 pixels wide.
        EXPECT_EQ (PluginEditorTestAccess::contentRoot (*editor).getWidth(), 1170);
        EXPECT_EQ (PluginEditorTestAccess::synthPanel (*editor)->getBounds(), juce::Rectangle<int> (5, 45, 1060, 670));
        // Five units short of the 1170 wide content, the same margin that the synth panel keeps on
        // its left.
        EXPECT_EQ (PluginEditorTestAccess::masterReactorPanel (*editor)->getRight(), 1165);

        if (scale == 1.0f)
            orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (*editor), "performance-closed.png");
        // The window serves the next round too, so the old editor is taken out before it is
        // destroyed at the end of this one.
        window.removeChildComponent (editor.get());
    }
    // Pins down the rounding of a half: 1170 times 1.25 is exactly 1462.5, and roundToInt goes to
    // the even neighbour 1462, not to 1463. The expected widths in the loop rest on this.
    EXPECT_EQ (juce::roundToInt (1170 * 1.25f), 1462);
}

// Follows one rail through a whole life over the page: floated by a key, repainted in a new theme,
// swapped for the other surface, hidden, floated again by the page's request and put away when the
// page closes.
TEST_F (EditorPerformancePageTest, TheRailFloatsOverThePageAndComesBackIntoTheEditor)
{
    orlune::test::ui::ignoreXErrorsOnABareServer();
    // A closed dock makes the content 1170 wide, and the expected default position of the rail
    // belongs to that width.
    uiState().setProperty ("uiMacroOpen", false, nullptr);
    const auto editor = makeShownEditor();
    ASSERT_NE (editor, nullptr);
    // Written straight into the editor's field, so that the test starts on the mini surface. The
    // proper switch, which also stores the choice, is exercised further down.
    PluginEditorTestAccess::velmiraMediumPanelPreferred (*editor) = false;
    auto& mini = *PluginEditorTestAccess::intentPanel (*editor);
    auto& medium = *PluginEditorTestAccess::intentMediumPanel (*editor);
    auto& page = *PluginEditorTestAccess::performancePage (*editor);

    PluginEditorTestAccess::openPerformancePage (*editor);
    EXPECT_EQ (PluginEditorTestAccess::getIntentRailDefaultLocalBounds (*editor).getX(), 390);

    const juce::KeyPress ctrlI ('i', juce::ModifierKeys::ctrlModifier, 0);
    EXPECT_TRUE (editor->keyPressed (ctrlI));
    EXPECT_TRUE (mini.isOnDesktop());
    EXPECT_TRUE (mini.isAlwaysOnTop());
    EXPECT_TRUE (mini.isVisible());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::surfaceShown (mini));
    EXPECT_TRUE (PluginEditorTestAccess::intentOpenedFromPerformance (*editor));
    EXPECT_TRUE (PluginEditorTestAccess::headerPanel (*editor)->velmiraActive);
    EXPECT_TRUE (page.isVisible());
    // The rail's default place over the page, in screen pixels of the editor at (0, 0).
    EXPECT_EQ (mini.getBounds(), juce::Rectangle<int> (390, 214, 480, 266));

    // Floating, with no parent to inherit from, the rail still paints in the editor's theme.
    editor->applyThemeByKey (registry()[8].key, Editor::ThemeApplyReason::UserChoice, false);
    const auto& floatingMaterials = OrluneDevIntentPanelTestAccess::materialsFor (mini);
    // Compares addresses, not values: the rail uses the editor's own materials object, so a theme
    // change reaches it without a copy that could go stale.
    EXPECT_EQ (&floatingMaterials, &PluginEditorTestAccess::lookAndFeel (*editor)->materials);
    EXPECT_EQ (floatingMaterials.shell, buildMaterialsForDescriptor (registry()[8]).shell);
    {
        // A second panel with no editor to take a theme from, given the same size, serves as the
        // reference. If the floating rail had lost its theme, the two pictures would show the same
        // frame.
        orlune::intent::OrluneDevIntentPanel unthemed (PluginEditorTestAccess::audioProcessor (*editor));
        unthemed.setSize (mini.getWidth(), mini.getHeight());
        // The frame's outer edge along its top.
        const auto themed = orlune::test::ui::paintToImage (mini);
        const auto fallback = orlune::test::ui::paintToImage (unthemed);
        int largest = 0;
        // Looks at 280 columns and 3 rows, which leaves out the corners at either end. The largest
        // difference counts, so one clearly different pixel is enough to pass.
        for (int x = 100; x < 380; ++x)
            for (int y = 0; y < 3; ++y)
                largest = juce::jmax (largest, orlune::test::ui::colourDistance (themed.getPixelAt (x, y),
                                                                                 fallback.getPixelAt (x, y)));
        EXPECT_GT (largest, 30)
            << "the frame is row 9's, not the fallback's";
    }

    // Switching surfaces while floating keeps the rail floating where it was.
    PluginEditorTestAccess::setVelmiraMediumPanelPreference (*editor, true);
    // The switch has to store the choice too, not just change what is on screen now.
    EXPECT_TRUE (settings().getBoolValue ("velmiraMediumPanelEnabled", false));
    EXPECT_FALSE (mini.isVisible());
    EXPECT_FALSE (mini.isOnDesktop());
    // The surface that was replaced must leave the desktop and become a child of the content
    // again. Otherwise it would stay behind as a hidden window of its own.
    EXPECT_EQ (mini.getParentComponent(), &PluginEditorTestAccess::contentRoot (*editor));
    EXPECT_TRUE (medium.isOnDesktop());
    EXPECT_TRUE (medium.isAlwaysOnTop());
    EXPECT_TRUE (medium.isVisible());
    // Same top left corner as the mini surface had, with the medium surface's own size: it ends at
    // (990, 734), still inside the 1170 by 832 page.
    EXPECT_EQ (medium.getBounds(), juce::Rectangle<int> (390, 214, 600, 520));

    // Ctrl+I again hides it, back inside the editor, and the page takes the keys again.
    EXPECT_TRUE (editor->keyPressed (ctrlI));
    EXPECT_FALSE (medium.isVisible());
    EXPECT_FALSE (medium.isOnDesktop());
    EXPECT_FALSE (medium.isAlwaysOnTop());
    EXPECT_EQ (medium.getParentComponent(), &PluginEditorTestAccess::contentRoot (*editor));
    EXPECT_FALSE (PluginEditorTestAccess::intentOpenedFromPerformance (*editor));
    EXPECT_FALSE (PluginEditorTestAccess::headerPanel (*editor)->velmiraActive);
    EXPECT_TRUE (page.hasKeyboardFocus (false));
    EXPECT_TRUE (PluginEditorTestAccess::performancePageOpen (*editor));
    // Putting the rail back into the editor must not bring anything behind the page into view,
    // since the page is still open.
    for (auto* component : hiddenBehindThePage (*editor))
        EXPECT_FALSE (component->isVisible()) << component->getName();

    // The page's prompt request floats it again; closing the page hides it, embedded.
    page.onOpenPromptRail();
    EXPECT_TRUE (medium.isOnDesktop());
    // Closing the page while the rail floats has to put the rail away in the same call. It has no
    // page left to float over.
    page.onClose();
    EXPECT_FALSE (medium.isVisible());
    EXPECT_FALSE (medium.isOnDesktop());
    EXPECT_EQ (medium.getParentComponent(), &PluginEditorTestAccess::contentRoot (*editor));
}

// Floating over the page, the rail is a window of its own with the keyboard focus: the keys
// it does not use itself still reach the editor's handling there.
TEST_F (EditorPerformancePageTest, KeysTypedIntoTheFloatingRailReachTheEditor)
{
    orlune::test::ui::ignoreXErrorsOnABareServer();
    const auto editor = makeShownEditor();
    ASSERT_NE (editor, nullptr);
    auto& medium = *PluginEditorTestAccess::intentMediumPanel (*editor);
    auto& keyseal = *PluginEditorTestAccess::keysealService (*editor);
    const juce::KeyPress ctrlI ('i', juce::ModifierKeys::ctrlModifier, 0);
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    // A key as the rail's own window receives it.
    const auto typeIntoRail = [&medium] (const juce::KeyPress& key)
    {
        // The surface has a peer of its own only while it is on the desktop. Once it is embedded
        // again the lambda returns false at most, or the key goes to the window that contains it.
        auto* peer = medium.getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    };

    PluginEditorTestAccess::openPerformancePage (*editor);
    PluginEditorTestAccess::performancePage (*editor)->onOpenPromptRail();
    ASSERT_TRUE (medium.isOnDesktop());
    EXPECT_TRUE (typeIntoRail (ctrlI));
    EXPECT_FALSE (medium.isVisible());
    EXPECT_FALSE (medium.isOnDesktop());

    PluginEditorTestAccess::performancePage (*editor)->onOpenPromptRail();
    ASSERT_TRUE (medium.isOnDesktop());
    // Puts a second user of Escape in place, so that the order in which the two are served can be
    // seen.
    keyseal.toggleWrite (nullptr);
    ASSERT_NE (keyseal.writeState, KeysealInteractionService::Off);
    // The first Escape ends WRITE and leaves the rail alone; the second one, below, hides the
    // rail. One key press must never do both.
    EXPECT_TRUE (typeIntoRail (escape));
    EXPECT_EQ (keyseal.writeState, KeysealInteractionService::Off) << "WRITE goes first";
    EXPECT_TRUE (medium.isVisible());
    EXPECT_TRUE (typeIntoRail (escape));
    EXPECT_FALSE (medium.isVisible());
    EXPECT_TRUE (PluginEditorTestAccess::performancePage (*editor)->hasKeyboardFocus (false))
        << "the page takes the keys again";
}

// Escape and Ctrl+I on either floating surface, typed into its prompt editor or into the
// surface itself, with data sharing off (the controls disabled, only the surface takes keys)
// and on: the rail hides, goes back into the editor and the page has the keys again. What
// the prompt editor leaves rises to the surface, whose window hands it to the editor.
TEST_F (EditorPerformancePageTest, EscapeAndCtrlIHideEitherFloatingSurfaceFromItsPromptOrItself)
{
    orlune::test::ui::ignoreXErrorsOnABareServer();
    // A destructor does the cleanup because an ASSERT returns from the test early. The shared
    // settings are then cleared on that way out too.
    struct ForgetSharing
    {
        ~ForgetSharing()
        {
            for (const char* key : {"velmiraParticipationEnabled", "velmiraWelcomeSeen"})
                settings().removeValue (key);
        }
    } forgetSharing;
    const juce::KeyPress ctrlI ('i', juce::ModifierKeys::ctrlModifier, 0);
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    // The key is held by reference so that a route can later be told apart by address. Turning it
    // into a copy would break the comparison with escape below.
    const struct
    {
        const char* name;
        bool intoPrompt;
        const juce::KeyPress& key;
    } routes[] = {
        {"Escape on the surface", false, escape},
        {"Ctrl+I on the surface", false, ctrlI},
        {"Escape in the prompt", true, escape},
        {"Ctrl+I in the prompt", true, ctrlI},
    };

    // As a top-level window does.
    window.setWantsKeyboardFocus (true);
    for (const bool sharing : {false, true})
    {
        // Stored before the editor is made, which picks the values up while it is built. The
        // assertion after the page opens confirms that the panel did so.
        settings().setValue ("velmiraParticipationEnabled", sharing);
        settings().setValue ("velmiraWelcomeSeen", sharing);
        const auto editor = makeShownEditor();
        ASSERT_NE (editor, nullptr);
        PluginEditorTestAccess::openPerformancePage (*editor);
        auto& page = *PluginEditorTestAccess::performancePage (*editor);
        ASSERT_EQ (
            OrluneDevIntentPanelTestAccess::participationEnabled (*PluginEditorTestAccess::intentPanel (*editor)),
            sharing);

        for (const bool medium : {false, true})
        {
            PluginEditorTestAccess::setVelmiraMediumPanelPreference (*editor, medium);
            ASSERT_EQ (PluginEditorTestAccess::velmiraMediumPanelPreferred (*editor), medium);
            // Both surfaces are handled through their common base, and the cast on one branch
            // gives the conditional a type that the other can convert to.
            juce::Component& surface = medium ? (juce::Component&)*PluginEditorTestAccess::intentMediumPanel (*editor)
                                              : *PluginEditorTestAccess::intentPanel (*editor);
            auto& prompt =
                medium ? PluginEditorTestAccess::intentMediumPanel (*editor)->promptEditor
                       : OrluneDevIntentPanelTestAccess::promptEditor (*PluginEditorTestAccess::intentPanel (*editor));
            // With sharing off the two prompt routes are skipped, which leaves 2 routes on 2
            // surfaces. With sharing on there are 4 on 2, so 12 runs in all.
            for (const auto& route : routes)
            {
                // A disabled prompt never holds the focus.
                if (route.intoPrompt && !sharing)
                    continue;
                SCOPED_TRACE (juce::String (route.name) + (medium ? ", medium" : ", mini") +
                              (sharing ? ", sharing on" : ", sharing off"));
                page.onOpenPromptRail();
                ASSERT_TRUE (surface.isOnDesktop());
                ASSERT_TRUE (surface.isVisible());
                ASSERT_NE (surface.getPeer(), nullptr);
                if (medium)
                {
                    // The card stands in for the prompt while sharing is off, so its visibility
                    // has to be the opposite of the setting.
                    EXPECT_EQ (PluginEditorTestAccess::intentMediumPanel (*editor)->notReadyCard.isVisible(), !sharing);
                }

                bool used = false;
                if (route.intoPrompt)
                {
                    ASSERT_TRUE (prompt.isShowing() && prompt.isEnabled());
                    // The prompt editor takes Escape itself and leaves Ctrl+I.
                    used = prompt.keyPressed (route.key);
                    // True for Escape and false for Ctrl+I. The addresses can be compared because
                    // the routes refer to the two local key objects.
                    EXPECT_EQ (used, &route.key == &escape);
                }
                if (!used)
                {
                    // With nothing inside focused, the window hands the key to the surface.
                    juce::Component::unfocusAllComponents();
                    // The peer offers a key to the focused component first and falls back to its
                    // own component, here the surface, when nothing has the focus.
                    used = surface.getPeer()->handleKeyPress (route.key);
                }
                EXPECT_TRUE (used);
                // Waits with messages running, so a hide that arrives through a posted message
                // counts as well as an immediate one.
                EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&surface] { return !surface.isVisible(); }));
                EXPECT_FALSE (surface.isOnDesktop());
                EXPECT_EQ (surface.getParentComponent(), &PluginEditorTestAccess::contentRoot (*editor));
                EXPECT_TRUE (PluginEditorTestAccess::performancePageOpen (*editor));
                EXPECT_TRUE (page.hasKeyboardFocus (false)) << "the page takes the keys again";

                // The editor's window then regains the focus from the system, and a top-level
                // window takes it for itself; it goes on to the page.
                window.getPeer()->handleFocusGain();
                // Checked a second time after the window has regained the focus, because the
                // hand-over to the page may take another message.
                EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&page] { return page.hasKeyboardFocus (false); }))
                    << "the window kept the focus";
            }
        }
        PluginEditorTestAccess::closePerformancePage (*editor);
        window.removeChildComponent (editor.get());
    }
}

// The page stays visible under the browser as a still backdrop, with its live view, mode and tick
// at rest. It also covers the case that must not wake the page: a browser that was opened without
// it.
TEST_F (EditorPerformancePageTest, TheBrowserCoversTheSuspendedPageAndGivesItBackWhenItHides)
{
    const auto editor = makeShownEditor();
    ASSERT_NE (editor, nullptr);
    auto& browser = *PluginEditorTestAccess::presetBrowserOverlay (*editor);
    auto& page = *PluginEditorTestAccess::performancePage (*editor);

    // Browsing does nothing while the page is closed.
    page.onBrowsePresets();
    EXPECT_FALSE (browser.isVisible());

    PluginEditorTestAccess::openPerformancePage (*editor);
    // A macro dragged on the page when the browser opens: its gesture ends once.
    int gestureEnds = 0;
    // Counts gesture ends alone. The value changes made by the drag are of no interest here.
    struct GestureEnds final : juce::AudioProcessorParameter::Listener
    {
        int& ends;
        explicit GestureEnds (int& e) : ends (e) {}
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { ends += starting ? 0 : 1; }
    } endsListener (gestureEnds);
    auto* macro3 = processor->getValueTreeState().getParameter ("MACRO3");
    macro3->addListener (&endsListener);
    // Index 2 is MACRO3, since the page counts its macros from 0. These three calls imitate a drag
    // that is still held down when the browser opens.
    PerformancePagePanelTestAccess::pressedMacro (page) = 2;
    PerformancePagePanelTestAccess::beginMacroGesture (page, 2);
    PerformancePagePanelTestAccess::setMacroValueFromControl (page, 2, 0.4f);
    page.onBrowsePresets();
    // The parameter belongs to the shared processor and the listener is a local, so it has to be
    // removed before it goes out of scope.
    macro3->removeListener (&endsListener);
    macro3->setValueNotifyingHost (0.0f);
    // None would leave the host with an open gesture, and a second end would have no matching
    // begin.
    EXPECT_EQ (gestureEnds, 1);
    EXPECT_FALSE (PerformancePagePanelTestAccess::macroChangeGestureOpen (page));
    EXPECT_TRUE (PerformancePagePanelTestAccess::backdropSnapshotActive (page));
    EXPECT_TRUE (browser.isShowing());
    EXPECT_TRUE (browser.performanceBackdrop);
    EXPECT_TRUE (PluginEditorTestAccess::browserOpenedFromPerformance (*editor));
    // The page is suspended, not closed: it remains visible behind the browser while its
    // performance mode is off.
    EXPECT_TRUE (page.isVisible());
    EXPECT_TRUE (PerformancePagePanelTestAccess::liveViewSuspended (page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::performanceModeActive (page));
    EXPECT_TRUE (PerformancePagePanelTestAccess::browserBackdropActive (page));
    EXPECT_EQ (PerformancePagePanelTestAccess::macroGestureActive (page)[2], 0);
    EXPECT_EQ (browser.getBounds(), page.getBounds());

    EXPECT_FALSE (page.isTimerRunning()) << "the tick rests under the browser";
    // A preset loaded in the browser starts the page's picture over from a fresh frame.
    auto sequence = PerformancePagePanelTestAccess::telemetryFrame (page).sequence;
    browser.onPresetLoaded();
    // With the tick at rest the frame can't come from the timer, so the added one has to come from
    // the load.
    EXPECT_EQ (PerformancePagePanelTestAccess::telemetryFrame (page).sequence, sequence + 1);

    EXPECT_TRUE (browser.hasKeyboardFocus (false));
    EXPECT_TRUE (browser.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &browser)); // hides it
    EXPECT_TRUE (browser.performanceBackdrop) << "kept while the browser fades out";
    // The page is given back once the fade has ended, so the checks on its mode, timer and focus
    // come after this call.
    finishBrowserFade (browser);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (browser.performanceBackdrop);
    EXPECT_FALSE (PluginEditorTestAccess::browserOpenedFromPerformance (*editor));
    EXPECT_TRUE (PerformancePagePanelTestAccess::performanceModeActive (page));
    EXPECT_TRUE (page.isTimerRunning());
    EXPECT_FALSE (PerformancePagePanelTestAccess::liveViewSuspended (page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::browserBackdropActive (page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::backdropSnapshotActive (page));
    EXPECT_TRUE (page.hasKeyboardFocus (false));
    for (auto* component : hiddenBehindThePage (*editor))
        EXPECT_FALSE (component->isVisible()) << component->getName();

    // A browser opened normally only loses its backdrop flag when it hides.
    PluginEditorTestAccess::closePerformancePage (*editor);
    browser.show();
    // Sets the flag by hand on a browser that the page did not open. Hiding must clear it without
    // taking that as a sign to resume the page.
    browser.setPerformanceBackdrop (true);
    sequence = PerformancePagePanelTestAccess::telemetryFrame (page).sequence;
    browser.hide();
    finishBrowserFade (browser);
    // An unchanged number shows that the closed page was not refreshed behind the scenes.
    EXPECT_EQ (PerformancePagePanelTestAccess::telemetryFrame (page).sequence, sequence);
    EXPECT_FALSE (browser.performanceBackdrop);
    EXPECT_FALSE (page.isVisible());
    EXPECT_FALSE (page.isTimerRunning());
    // A preset loaded while the page is closed leaves it alone.
    browser.onPresetLoaded();
    EXPECT_EQ (PerformancePagePanelTestAccess::telemetryFrame (page).sequence, sequence);
}

// The sample editor is one of the panels that the open page hides, so it could not be seen unless
// the page is closed first.
TEST_F (EditorPerformancePageTest, TheSampleEditorOpenedOnPageZeroClosesThePageFirst)
{
    const auto editor = makeShownEditor();
    ASSERT_NE (editor, nullptr);
    PluginEditorTestAccess::openPerformancePage (*editor);

    editor->openSampleEditor (2);

    EXPECT_FALSE (PluginEditorTestAccess::performancePageOpen (*editor));
    EXPECT_FALSE (PluginEditorTestAccess::performancePage (*editor)->isVisible());
    // Asks for showing, not just visible, so it fails if the panel's parent is still hidden.
    EXPECT_TRUE (PluginEditorTestAccess::sampleEditorPanel (*editor)->isShowing());
    EXPECT_TRUE (PluginEditorTestAccess::headerPanel (*editor)->isVisible());
    EXPECT_TRUE (PluginEditorTestAccess::headerPanel (*editor)->sampleButton.getToggleState());
}

// A sound loaded while the page is closed shows its own macro values as soon as the page
// opens, and still once the easing has run: the page does not ease from what it showed before.
TEST_F (EditorPerformancePageTest, AfterALoadWithThePageClosedItShowsTheLoadedMacros)
{
    auto editor = makeShownEditor();
    ASSERT_NE (editor, nullptr);
    auto& page = *PluginEditorTestAccess::performancePage (*editor);
    // A reference to the page's live values, so each call of percent reads what the page shows at
    // that moment. Index 1 is Macro 2.
    auto& shown = PerformancePagePanelTestAccess::macroDisplayValues (page);
    const auto percent = [&shown] { return PerformancePagePanelTestAccess::macroPercentText (shown[1]); };

    // The page has shown Macro 2 at 80 %.
    setParameter ("MACRO2", 0.8f);
    PluginEditorTestAccess::openPerformancePage (*editor);
    // The shown value eases towards the parameter over several ticks, so the test waits for the
    // text. Without this step the page would have no old value to start from.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return percent() == "80%"; }));
    PluginEditorTestAccess::closePerformancePage (*editor);

    // With the page closed, a sound whose Macro 2 is at 0 loads.
    orlune::test::TempFolder folder;
    auto sound = processor->createCanonicalFullSoundState();
    // The state is taken from the processor while Macro 2 is at 0.8, so the zero has to be written
    // into it before it is saved.
    sound.getChildWithProperty ("id", "MACRO2").setProperty ("value", 0.0f, nullptr);
    auto entry = orlune::PresetStorage::loadMeta (orlune::test::writeStateFile (folder / "Zero Macro.orlpreset", sound));
    auto& manager = processor->getPresetManager();
    ASSERT_TRUE (manager.tryLoadPreset (entry, manager.getCurrentSlot(), nullptr));
    // Makes sure that the load itself worked, so that a failure further down can only concern what
    // the page displays.
    ASSERT_EQ (processor->getValueTreeState().getRawParameterValue ("MACRO2")->load(), 0.0f);

    PluginEditorTestAccess::openPerformancePage (*editor);
    // No messages have run since opening, so this reads the value that opening itself set. Easing
    // from the old one would still show 80% here.
    EXPECT_EQ (percent(), "0%") << "on opening";
    // Allows time for about twelve ticks, in which an easing that started from a stale value would
    // show itself.
    orlune::test::pumpMessagesFor (12 * PerformancePagePanel::tickMs);
    EXPECT_EQ (percent(), "0%") << "once the easing has run";
    // The text could round a small remainder away, so the number behind it has to be exactly zero
    // too.
    EXPECT_EQ (shown[1], 0.0f);
    PluginEditorTestAccess::closePerformancePage (*editor);
}
