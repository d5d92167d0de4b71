/*
 * Checks that the editor's pages, overlays and header buttons work together, and that edits made
 * on them reach the processor. The tests drive the real editor: they call setPage, fire the
 * panels' callbacks or buttons directly, then compare the visible panels, the lit header buttons
 * and the processor's parameters, state and listeners. One processor is shared by the fixture's
 * tests, while the editor is rebuilt for each of them, so a value a test leaves in the processor
 * is still there for the next one. Effects that arrive through the message queue are checked only
 * after the queue has been pumped. Access to private parts goes through test access classes and
 * plain members of the panels.
 */
#include "dsp/fx/ZuzorudivEngine.h"
#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/arp/ArpPanel.h"
#include "ui/arp/HeliosMiniPanel.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PluginEditor.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/fx/rack/FxRackTestSupport.h"
#include "ui/foundation/widgets/LogoPanel.h"
#include "ui/header/GlobalPanel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/modulation/SourceBar.h"
#include "ui/mutation/RD_Panel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/modulation/LfoHubPanel.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/ListenerCensus.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/SmallParameterTree.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/SynthPanel.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/panels/visualizers/WavetableAtlasOscillatorAdapter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Editor = MirewhelpAudioProcessorEditor;

// One processor for the suite (it outlives every editor, as in the app); each test opens
// its own editor on page 0.
class EditorPagesTest : public ::testing::Test
{
protected:
    // Parameters, locks, rack modules and state properties live on between tests in this object. A
    // test that depends on a value therefore sets it first, and several put it back at the end.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        // This has to come before createEditor: the state tree outlives the previous test's
        // editor, and a page number left in it could decide where the new editor opens.
        processor->getValueTreeState().state.removeProperty ("uiHeaderPage", nullptr);
        editor.reset (dynamic_cast<Editor*> (processor->createEditor()));
        // A null result from the cast, for want of an editor or because it has another type, is a
        // fatal failure here, so GoogleTest skips the test body and no test dereferences an empty
        // pointer.
        ASSERT_NE (editor, nullptr);
    }

    // The editor goes while the processor still lives. Resetting an already empty pointer does
    // nothing, so a test may close the editor itself.
    void TearDown() override { editor.reset(); }

    static juce::RangedAudioParameter& parameter (const char* id)
    {
        // The id must name a parameter of the shared processor. EXPECT is used because the ASSERT
        // macros need a function returning void; it prints the id that was not found.
        auto* found = processor->getValueTreeState().getParameter (id);
        EXPECT_NE (found, nullptr) << id;
        return *found;
    }

    juce::StringArray litButtons() const
    {
        // Texts come in the order of navigationEntries. Comparing the result with a one-element
        // array thus proves two things at once: that button is lit, and no other is.
        juce::StringArray lit;
        for (const auto& entry : PluginEditorTestAccess::headerPanel (*editor)->navigationEntries)
            if (entry.button->getToggleState())
                lit.add (entry.button->getButtonText());
        return lit;
    }

    // Static, so that it is built once per suite; inline lets the definition stand inside the
    // class.
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
    std::unique_ptr<Editor> editor;
};

juce::StringArray itemTexts (const juce::ComboBox& box)
{
    // Read by position, not by item id, so a comparison with a list of names also checks the
    // order.
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));
    return texts;
}

// A three-point shape whose middle point marks which envelope received it.
juce::String markedShape (double middleTime)
{
    // Times run 0, middleTime, 1 and levels 0, 1, 0. For example markedShape (0.31) peaks at 0.31,
    // and finding 0.31 again in an envelope shows which call wrote it.
    return "[{\"t\":0,\"l\":0,\"c\":0},{\"t\":" + juce::String (middleTime) +
           ",\"l\":1,\"c\":0},{\"t\":1,\"l\":0,\"c\":0}]";
}

// The time of the middle point of the envelope's published shape, -1 for another shape.
double middlePointTime (const MirewhelpAudioProcessor& processor, int envelope)
{
    // The processor publishes an object with a "points" array, whereas markedShape builds the bare
    // array. The parsed value has to stay alive while points is used, because getArray returns a
    // pointer into it.
    const auto parsed = juce::JSON::parse (processor.getMsegPointsAsJson (envelope));
    const auto* points = parsed["points"].getArray();
    // getArray gives null when there is no such array. The -1 lies outside the 0 to 1 range of the
    // times, so it cannot be mistaken for a marker.
    return points != nullptr && points->size() == 3 ? (double)(*points)[1]["t"] : -1.0;
}
} // namespace

TEST (ArpStepDuration, FollowsTempoAndRateIndex)
{
    struct Case
    {
        double tempo;
        int rateIndex;
        double seconds;
    };
    // At 120 BPM a beat lasts 60 / 120 = 0.5 s. Index 6 is one beat, index 0 sixteen beats (8 s),
    // index 9 half a beat and index 15 an eighth of one (0.0625 s). The indices 16 and -1 give the
    // same 0.5 s as one beat, and at 60 BPM index 6 doubles to 1 s.
    for (const auto& c : {Case{120.0, 6, 0.5}, Case{120.0, 0, 8.0}, Case{120.0, 9, 0.25}, Case{120.0, 15, 0.0625},
                          Case{120.0, 16, 0.5}, Case{120.0, -1, 0.5}, Case{60.0, 6, 1.0}})
    {
        SCOPED_TRACE (juce::String (c.tempo) + " BPM, index " + juce::String (c.rateIndex));
        EXPECT_NEAR (ArpPanel::stepDurationSeconds (c.tempo, c.rateIndex), c.seconds, 1.0e-6);
    }

    // A page whose parameters belong to another processor counts 120 BPM and one beat.
    orlune::test::ui::SmallParameterTree tree;
    PanelBase::SliderAttachments sliders;
    PanelBase::ButtonAttachments buttons;
    PanelBase::ComboBoxAttachments boxes;
    ArpPanel page (tree.parameters, sliders, buttons, boxes);
    MirewhelpAudioProcessor processor;
    // The engine comes from a full processor while the parameters come from the small tree, which
    // is the mismatch that forces the fallback of 60 / 120 = 0.5 s.
    page.setEngine (&processor.getHeliosController());
    EXPECT_EQ (page.getEngine(), &processor.getHeliosController());
    EXPECT_DOUBLE_EQ (page.getStepDuration(), 0.5);
}

TEST_F (EditorPagesTest, ArpeggiatorPageShowsTheProcessorsEngineAndFirstStep)
{
    // Addresses are compared, so an equal copy of the controller would not pass.
    EXPECT_EQ (PluginEditorTestAccess::arpPanel (*editor)->getEngine(), &processor->getHeliosController());
    EXPECT_DOUBLE_EQ (PluginEditorTestAccess::arpPanel (*editor)->getStepDuration(),
                      ArpPanel::stepDurationSeconds (processor->getHostTempo(), processor->getArpRateIndex()));
    // No host drives the processor here, so this pins the tempo that the step length above was
    // computed from.
    EXPECT_DOUBLE_EQ (processor->getHostTempo(), 120.0);
}

// The mutation page has a way in from the main menu; on it, and on the envelope page, no page
// button is lit, however the page was reached.
TEST_F (EditorPagesTest, TheMainMenuOpensTheMutationPageAndPagesWithoutAButtonLightNone)
{
    // ARP is lit first, so that an empty list later means the light went out and not that nothing
    // had ever been lit.
    editor->setPage (2);
    ASSERT_EQ (litButtons(), juce::StringArray ("ARP"));
    bool found = false;
    const auto menu = PluginEditorTestAccess::headerPanel (*editor)->createQuickMenu();
    // The menu is never shown: the iterator walks its items and the matching action is called
    // directly. An item with the right text but no action leaves found false.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Open Mutation Page" && it.getItem().action)
        {
            found = true;
            it.getItem().action();
        }
    ASSERT_TRUE (found);
    // Messages posted by the action are run before the page is read.
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 7);
    EXPECT_TRUE (PluginEditorTestAccess::rdPanel (*editor)->isVisible());
    EXPECT_TRUE (litButtons().isEmpty());

    for (const int page : {1000, 1001})
    {
        SCOPED_TRACE (page);
        // Going back to page 2 lights ARP again, so each round proves by itself that its page
        // turns the light off.
        editor->setPage (2);
        editor->setPage (page);
        EXPECT_GE (PluginEditorTestAccess::currentPage (*editor), 7);
        EXPECT_TRUE (litButtons().isEmpty());
    }
}

TEST_F (EditorPagesTest, ArpeggiatorStripMovesItsParametersAndOpensThePage)
{
    auto& strip = *PluginEditorTestAccess::heliosMiniPanel (*editor);
    auto& parameters = processor->getValueTreeState();

    // The box and the choice parameter must list the same texts in the same order, because the
    // position chosen in the box becomes the parameter's value. The cast to a reference throws if
    // the parameter is not a choice.
    EXPECT_EQ (itemTexts (strip.modeBox), dynamic_cast<juce::AudioParameterChoice&> (parameter ("ARP_MODE")).choices);
    EXPECT_EQ (itemTexts (strip.rateBox),
               dynamic_cast<juce::AudioParameterChoice&> (parameter ("ARP_RATE_SYNC")).choices);
    for (auto* child : strip.getChildren())
        EXPECT_TRUE (child->isVisible());

    // Starting from off gives the toggle a known direction. triggerClick only posts the click, so
    // the parameter changes once messages have been pumped.
    parameter ("ARP_ON").setValueNotifyingHost (0.0f);
    strip.arpToggle.triggerClick();
    ASSERT_TRUE (
        orlune::test::pumpMessagesUntil ([&] { return parameters.getRawParameterValue ("ARP_ON")->load() > 0.5f; }));

    // The synchronous notification writes the parameter before the call returns, so it can be read
    // at once. getValue is normalised to 0..1, and convertFrom0to1 turns it back into the choice
    // index, here 2.
    strip.modeBox.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (parameter ("ARP_MODE").convertFrom0to1 (parameter ("ARP_MODE").getValue()), 2.0f);
    strip.rateBox.setSelectedItemIndex (9, juce::sendNotificationSync);
    EXPECT_EQ (parameter ("ARP_RATE_SYNC").convertFrom0to1 (parameter ("ARP_RATE_SYNC").getValue()), 9.0f);

    for (auto [knob, id] : {std::pair{&strip.gateKnob, "ARP_GATE"}, std::pair{&strip.swingKnob, "ARP_SWING"},
                            std::pair{&strip.octavesKnob, "ARP_OCTAVES"}})
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        // The ends of the knob's range must land on the ends of the parameter's range: maximum
        // gives normalised 1, minimum gives 0. A knob with a narrower range than its parameter
        // would fail.
        knob->setValue (knob->getMaximum(), juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (parameter (id).getValue(), 1.0f);
        knob->setValue (knob->getMinimum(), juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (parameter (id).getValue(), 0.0f);
    }

    strip.openButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return PluginEditorTestAccess::currentPage (*editor) == 2; }));
    EXPECT_EQ (litButtons(), juce::StringArray ("ARP"));
    // The click above switched the arpeggiator on in the shared processor; later tests should find
    // it off.
    parameter ("ARP_ON").setValueNotifyingHost (0.0f);
}

TEST_F (EditorPagesTest, EnvelopeShapesReachTheProcessorUnderTheirIndex)
{
    // The callbacks are invoked directly, without any mouse work. Each step uses a different
    // marker time, so a shape left by an earlier step cannot satisfy a later check. The synth
    // page's filter and first modulation envelopes must arrive under the indices 1 and 2.
    PluginEditorTestAccess::synthPanel (*editor)->onFilterMsegChanged (markedShape (0.31));
    EXPECT_NEAR (middlePointTime (*processor, 1), 0.31, 1.0e-6);
    PluginEditorTestAccess::synthPanel (*editor)->onMod1MsegChanged (markedShape (0.42));
    EXPECT_NEAR (middlePointTime (*processor, 2), 0.42, 1.0e-6);

    auto& page = *PluginEditorTestAccess::envelopePage (*editor);
    // On the envelope page the panel reports its own index along with the shape, and the editor
    // has to pass that index on. The last and the first envelope are tried.
    page.envelopePanels[3]->onMsegChanged (3, markedShape (0.27));
    EXPECT_NEAR (middlePointTime (*processor, 3), 0.27, 1.0e-6);
    page.envelopePanels[0]->onMsegChanged (0, markedShape (0.19));
    EXPECT_NEAR (middlePointTime (*processor, 0), 0.19, 1.0e-6);
}

TEST_F (EditorPagesTest, EnvelopePageHoldsFourTitledEnvelopesWithTheirParameters)
{
    auto& page = *PluginEditorTestAccess::envelopePage (*editor);
    const juce::StringArray groupTexts{"AMP ENV", "FILTER ENV", "MOD ENV 1", "MOD ENV 2"};
    const juce::StringArray titles{"Amp Env", "Filter Env", "Mod Env 1", "Mod Env 2"};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (page.groups[(size_t)i].getText(), groupTexts[i]);
        EXPECT_TRUE (page.groups[(size_t)i].isVisible());
        auto& envelope = *page.envelopePanels[(size_t)i];
        EXPECT_EQ (envelope.titleA, titles[i]);
        EXPECT_FALSE (envelope.isPaired);
        // The position on the page, the index the envelope reports and the processor's envelope
        // index must agree, or an edited shape would reach another envelope.
        EXPECT_EQ (envelope.envIndexA, i);
        EXPECT_EQ (envelope.displayMode, 0);
        EXPECT_EQ (envelope.getParentComponent(), &page);
        // Each envelope plays its own MSEG time, though the page passes the shared name.
        const auto& ids = envelope.paramsA;
        const char* const times[] = {"AMP_MSEG_TIME", "FILTER_MSEG_TIME", "MOD1_MSEG_TIME", "MOD2_MSEG_TIME"};
        EXPECT_EQ (ids.timeScaleId, times[i]);
        // A copy, since addArray appends to it. Seven stage ids and six MSEG ids make the 13
        // expected below, and each must name a parameter that exists in the processor.
        auto all = ids.dahdsrIds;
        all.addArray ({ids.modeSwitchId, ids.playModeId, ids.loopEnableId, ids.rateSyncId, ids.timeScaleId,
                       ids.releaseTimeId});
        EXPECT_EQ (all.size(), 13);
        for (const auto& id : all)
            EXPECT_NE (processor->getValueTreeState().getParameter (id), nullptr) << id;
    }

    // The amplitude envelope is spelled out in full because its ids are irregular: ATTACK, DECAY,
    // SUSTAIN and RELEASE carry no prefix, while AMP_DELAY, AMP_HOLD and AMP_CURVE do. The other
    // envelopes are sampled through their prefixes.
    const auto& amplitude = page.envelopePanels[0]->paramsA;
    EXPECT_EQ (amplitude.dahdsrIds,
               (juce::StringArray{"AMP_DELAY", "ATTACK", "AMP_HOLD", "DECAY", "SUSTAIN", "RELEASE", "AMP_CURVE"}));
    EXPECT_EQ (amplitude.modeSwitchId, "AMP_MODE_SWITCH");
    EXPECT_EQ (amplitude.playModeId, "AMP_MSEG_PLAY_MODE");
    EXPECT_EQ (amplitude.loopEnableId, "AMP_MSEG_LOOP_ENABLE");
    EXPECT_EQ (amplitude.rateSyncId, "AMP_MSEG_RATE_SYNC");
    EXPECT_EQ (amplitude.releaseTimeId, "AMP_MSEG_RELEASE_TIME");
    EXPECT_EQ (page.envelopePanels[3]->paramsA.dahdsrIds[1], "MOD2_ATTACK");
    EXPECT_EQ (page.envelopePanels[1]->paramsA.releaseTimeId, "FILTER_MSEG_RELEASE_TIME");
}

TEST_F (EditorPagesTest, GlobalPageHoldsLogoQualitySelectorAndHiddenHelp)
{
    auto& page = *PluginEditorTestAccess::globalPanel (*editor);
    EXPECT_EQ (itemTexts (page.oversamplingBox), (juce::StringArray{"1x (Off)", "2x (High)", "4x (Ultra)"}));
    // Item ids count from 1 because JUCE reserves 0 for "nothing selected", while positions count
    // from 0.
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ (page.oversamplingBox.indexOfItemId (id), id - 1);
    EXPECT_EQ (page.oversamplingLabel.getText(), "Quality");
    EXPECT_EQ (page.oversamplingLabel.getAttachedComponent(), &page.oversamplingBox);
    EXPECT_TRUE (page.oversamplingLabel.isAttachedOnLeft());
    EXPECT_EQ (&page.oversamplingBox.getLookAndFeel(), &page.oversamplingLookAndFeel);
    EXPECT_EQ (page.lfoHub->layoutMode, LfoHubPanel::LayoutMode::FullPage);
    EXPECT_EQ (page.helpHotspot->helpId, "help.global");
    EXPECT_FALSE (page.helpHotspot->isVisible());
    EXPECT_TRUE (orlune::test::ui::sameImages (page.logo->getLogoImage(), makeStandardLogoImage()));

    auto& oversampling = parameter ("OVERSAMPLING");
    // Both directions are checked. The value 2 is the third choice and must show "4x (Ultra)";
    // then item id 1, the first entry, must bring the parameter back to 0. No messages are pumped
    // in between, so both updates have to happen inside the calls.
    oversampling.setValueNotifyingHost (oversampling.convertTo0to1 (2.0f));
    EXPECT_EQ (page.oversamplingBox.getText(), "4x (Ultra)");
    page.oversamplingBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (oversampling.convertFrom0to1 (oversampling.getValue()), 0.0f);

    // The band: a 1000 x 100 page puts the logo in the left half and the selector centred in
    // the right half, with no room left for the LFO hub.
    page.setSize (1000, 100);
    EXPECT_EQ (page.logo->getBounds(), juce::Rectangle<int> (10, 10, 480, 80));
    EXPECT_EQ (page.oversamplingBox.getBounds(), juce::Rectangle<int> (675, 37, 150, 25));
    EXPECT_EQ (page.lfoHub->getHeight(), 0);
}

TEST_F (EditorPagesTest, OverlaysOpenOnTheSynthPageAndLightTheirButton)
{
    auto& popup = *PluginEditorTestAccess::sampleEditorPanel (*editor);
    auto& filter = *PluginEditorTestAccess::advancedFilterPanel (*editor);

    // Slots run from 1 to 2 and other numbers are clamped: 0 and -3 open slot 1, 7 opens slot 2.
    // The last pair leaves slot 2 in use, which the SAMPLE check after the loop relies on.
    for (auto [asked, opened] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{7, 2}, std::pair{2, 2}})
    {
        SCOPED_TRACE (asked);
        // Starting on page 1 shows that opening the popup also moves the editor to page 0.
        editor->setPage (1);
        editor->openSampleEditor (asked);
        EXPECT_TRUE (popup.isVisible());
        EXPECT_EQ (popup.getActiveSlot(), opened);
        EXPECT_TRUE (popup.isTimerRunning());
        EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 0);
        EXPECT_EQ (litButtons(), juce::StringArray ("SAMPLE"));
    }

    // SAMPLE reopens the slot last used.
    editor->setPage (0);
    PluginEditorTestAccess::headerPanel (*editor)->onNavigate (HeaderPanel::Sample);
    EXPECT_EQ (popup.getActiveSlot(), 2);

    // The filter view over the popup ends the bays' gestures and hides it.
    const int cancelledBefore = popup.bayA.cancelledGestures;
    PluginEditorTestAccess::openAdvancedFilter (*editor);
    EXPECT_FALSE (popup.isVisible());
    EXPECT_FALSE (popup.isTimerRunning());
    EXPECT_EQ (popup.bayA.cancelledGestures, cancelledBefore + 1);
    EXPECT_TRUE (PluginEditorTestAccess::advancedFilterViewOpen (*editor));
    EXPECT_TRUE (filter.isVisible());
    EXPECT_FALSE (PluginEditorTestAccess::synthPanel (*editor)->isVisible());
    EXPECT_FALSE (filter.graph.isRuntimeActive()); // the editor is not on screen
    EXPECT_EQ (litButtons(), juce::StringArray ("FILTER"));

    // The popup over the filter view closes the view and shows the synth page below.
    editor->openSampleEditor (1);
    EXPECT_FALSE (PluginEditorTestAccess::advancedFilterViewOpen (*editor));
    EXPECT_FALSE (filter.isVisible());
    EXPECT_TRUE (PluginEditorTestAccess::synthPanel (*editor)->isVisible());
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (litButtons(), juce::StringArray ("SAMPLE"));
    // Counts the oscillators whose picture is enabled. This is a setting, not a sign of being on
    // screen: it reaches 2 below although the editor has no window, unlike the filter graph's
    // isRuntimeActive.
    const auto synthPicturesRun = [this]
    {
        int running = 0;
        for (auto& oscillator : PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels)
            running += OscillatorPanelTestAccess::orreryHost (*oscillator)->isRuntimeEnabled() ? 1 : 0;
        return running;
    };
    EXPECT_EQ (synthPicturesRun(), 0) << "the popup covers the synth page's pictures";

    // Closing either on page 0 lights SYNTH again.
    popup.onClose();
    EXPECT_FALSE (popup.isVisible());
    EXPECT_EQ (synthPicturesRun(), 2);
    EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 0);
    EXPECT_EQ (litButtons(), juce::StringArray ("SYNTH"));

    // Here the view is opened from the synth page's own callback, and closing it must bring that
    // page back.
    PluginEditorTestAccess::synthPanel (*editor)->onOpenAdvancedFilter();
    ASSERT_TRUE (PluginEditorTestAccess::advancedFilterViewOpen (*editor));
    filter.onClose();
    EXPECT_FALSE (filter.isVisible());
    EXPECT_TRUE (PluginEditorTestAccess::synthPanel (*editor)->isVisible());
    EXPECT_EQ (litButtons(), juce::StringArray ("SYNTH"));

    // Called with the view already closed on page 0; the jump to the matrix page must work all the
    // same.
    filter.onOpenMatrix();
    EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 1);
}

TEST_F (EditorPagesTest, FilterGraphRunsOnlyWhileTheViewShowsOnScreen)
{
    // isShowing is true only if the component and its parents are visible and the topmost one is
    // on the desktop, so the editor needs a real window for this test.
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 1400, 900);
    window.addAndMakeVisible (*editor);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (editor->isShowing());

    PluginEditorTestAccess::openAdvancedFilter (*editor);
    EXPECT_TRUE (PluginEditorTestAccess::advancedFilterPanel (*editor)->graph.isRuntimeActive());
    // The window stays up, so it is the change of page alone that must stop the graph.
    editor->setPage (2);
    EXPECT_FALSE (PluginEditorTestAccess::advancedFilterPanel (*editor)->graph.isRuntimeActive());
    // The editor belongs to the fixture and outlives this local window, so it is detached while
    // both still exist.
    window.removeChildComponent (editor.get());
}

TEST_F (EditorPagesTest, GalleryShowsTheGlobalPage)
{
    auto& page = *PluginEditorTestAccess::globalPanel (*editor);
    page.setBounds (0, 0, 1060, 670);
    const auto picture = orlune::test::ui::paintToImage (page);
    orlune::test::ui::writeToGallery (picture, "global-page.png");

    // The pixel at (600, 400) stands for the empty page, so nothing may be drawn there. The counts
    // below are lower limits: they show that something was painted in each area, not that it looks
    // right.
    const auto background = picture.getPixelAt (600, 400);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, page.logo->getBounds(), background), 200)
        << "the logo is drawn";
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, page.oversamplingBox.getBounds(), background), 100)
        << "the selector is drawn";
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, page.oversamplingLabel.getBounds(), background), 20)
        << "\"Quality\" is drawn";
}

TEST_F (EditorPagesTest, ModuleBayHoldsElevenCardsInTypeOrder)
{
    // Fatal on null, because the next statements dereference the panel.
    ASSERT_NE (PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, nullptr);
    auto& rack = *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel;
    EXPECT_EQ (rack.getParentComponent(), PluginEditorTestAccess::rdPanel2 (*editor).get());
    EXPECT_EQ (rack.helpHotspot->helpId, "help.zuzorudiv");
    EXPECT_FALSE (rack.helpHotspot->isVisible());

    const juce::StringArray names{"Distortion", "EQ",       "Delay", "Reverb",   "Chorus",  "Phaser",
                                  "Parallax",   "Rerarera", "Prism", "Dynamics", "OrluneEQ"};
    // Fatal as well: the loop indexes names by card, and cards 2 and 10 are read directly
    // afterwards.
    ASSERT_EQ (rack.bayCards.size(), 11u);
    for (size_t i = 0; i < rack.bayCards.size(); ++i)
    {
        auto& card = *rack.bayCards[i];
        SCOPED_TRACE (card.name);
        EXPECT_EQ (card.name, names[(int)i]);
        EXPECT_NE (card.type, Zuzorudiv::Unknown);
        EXPECT_EQ (card.getTooltip(), "Add " + card.name);
        EXPECT_EQ (card.getParentComponent(), &rack.bayContainer);
    }
    EXPECT_EQ (rack.bayCards[2]->category, "Echo / Rhythms");
    EXPECT_EQ (rack.bayCards[10]->type, Zuzorudiv::OrluneEQ);
    EXPECT_EQ (rack.bayCards[10]->accentColour, juce::Colour (0xffd1d6dc));

    // One width above the 120 minimum and one below it. At 150 the cards are 150 - 28 = 122 wide;
    // at 60 the container stays at 120 and the cards are 92 wide.
    for (int bayWidth : {150, 60})
    {
        SCOPED_TRACE (bayWidth);
        rack.bayViewport.setSize (bayWidth, 300);
        // The cards are laid out by this call, so it has to follow the change of size.
        rack.createModuleBayButtons();
        const int width = juce::jmax (bayWidth, 120);
        for (int i = 0; i < (int)rack.bayCards.size(); ++i)
            EXPECT_EQ (rack.bayCards[(size_t)i]->getBounds(), juce::Rectangle<int> (10, 10 + 72 * i, width - 28, 64));
        EXPECT_EQ (rack.bayContainer.getWidth(), width);
        // Cards are 64 high and 72 apart. The eleventh starts at 10 + 72 * 10 = 730 and ends at
        // 794; with a margin of 10 that makes 804, so the last card can be scrolled fully into
        // view.
        EXPECT_GE (rack.bayContainer.getHeight(), 804);
    }

    rack.setBounds (0, 0, 1060, 670);
    // Scrolled to the top, so that the first card is inside the picture.
    rack.bayViewport.setViewPosition (0, 0);
    const auto picture = orlune::test::ui::paintToImage (rack);
    orlune::test::ui::writeToGallery (picture, "fx-bay.png");
    // The picture uses the rack's coordinates, while a card's bounds are relative to the container
    // and the container's to the viewport. Two translations bridge that.
    const auto inBay = rack.bayContainer.getBounds().translated (rack.bayViewport.getX(), rack.bayViewport.getY());
    const auto firstCard = rack.bayCards[0]->getBounds().translated (inBay.getX(), inBay.getY());
    // The inset of 12 and 8 leaves the card's edge out of the count. The reference pixel lies 3
    // above the bottom, inside the card but below the counted area, so it supplies the card's own
    // fill colour.
    EXPECT_GT (
        orlune::test::ui::countPixelsDifferingFrom (
            picture, firstCard.reduced (12, 8), picture.getPixelAt (firstCard.getX() + 40, firstCard.getBottom() - 3)),
        40)
        << "the card's name and caption are drawn";
}

TEST_F (EditorPagesTest, BayCardClickAppendsLeavesFocusOrDoesNothing)
{
    auto& rack = *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel;
    auto& rackEngine = *processor->getZuzorudivEngine();
    const auto click = [&rack] (Zuzorudiv::ModuleType type) { orlune::test::ui::clickBayCard (rack, type); };

    // The processor is shared, so the rack need not be empty; later counts are relative to this
    // one. The cards and the engine's mirror must start in step.
    const int before = rack.cards.size();
    ASSERT_EQ (before, rackEngine.getMirrorCount());

    click (Zuzorudiv::Delay);
    ASSERT_EQ (rack.cards.size(), before + 1);
    EXPECT_EQ (rackEngine.getMirrorCount(), before + 1);
    // Entries count from 0, so index before is the module just appended.
    EXPECT_EQ (rackEngine.getMirrorEntry (before).type, "Delay");
    const auto delayId = rack.cards.getLast()->moduleId;

    // A delay in focus: the delay card only leaves focus.
    rack.focusOnModule (rack.cards.getLast());
    ASSERT_NE (rack.focusedCard, nullptr);
    click (Zuzorudiv::Delay);
    EXPECT_EQ (rack.focusedCard, nullptr);
    EXPECT_EQ (rack.cards.size(), before + 1);

    // A reverb in focus: the delay card does nothing.
    click (Zuzorudiv::Reverb);
    ASSERT_EQ (rack.cards.size(), before + 2);
    const auto reverbId = rack.cards.getLast()->moduleId;
    rack.focusOnModule (rack.cards.getLast());
    click (Zuzorudiv::Delay);
    ASSERT_NE (rack.focusedCard, nullptr);
    EXPECT_EQ (rack.focusedCard->moduleId, reverbId);
    EXPECT_EQ (rack.cards.size(), before + 2);
    EXPECT_EQ (rackEngine.getMirrorCount(), before + 2);

    // An edit from elsewhere (undo, a restore) reaches the rack through the change message.
    processor->removeModule (reverbId);
    processor->removeModule (delayId);
    processor->sendSynchronousChangeMessage();
    EXPECT_EQ (rack.cards.size(), before);
    EXPECT_EQ (rack.focusedCard, nullptr);
}

TEST_F (EditorPagesTest, SourceBarOnTheFxPageOpensTheMatrix)
{
    auto& button = PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel->sourceBar->addRouteButton;
    EXPECT_EQ (button.getButtonText(), "OPEN MATRIX");
    EXPECT_EQ (button.getTooltip(), "Open Zadezo Dudodo");
    editor->setPage (3);
    // Calls the handler directly, so the page has changed when the call returns and no pumping is
    // needed.
    button.onClick();
    EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 1);
    EXPECT_EQ (litButtons(), juce::StringArray ("MATRIX"));
}

TEST_F (EditorPagesTest, KeysealJumpGoesToTheControlOfTheTarget)
{
    auto& page = *PluginEditorTestAccess::keysealPanel (*editor);
    // Both callbacks are called below, and calling an empty std::function throws.
    ASSERT_TRUE (page.canJumpToControl != nullptr && page.jumpToControl != nullptr);

    struct Case
    {
        const char* id;
        bool offered;
        int page;        // after the jump
        int sampleSlot;  // the popup shows this slot, 0: hidden
        bool filterView; // the filter view shows
    };
    // A grain target opens the popup on its oscillator's slot, a plain oscillator target only the
    // synth page, a filter target the filter view. The last three are refused and must leave the
    // editor on page 6 with nothing opened; the lower-case id shows that matching is
    // case-sensitive.
    const Case cases[] = {
        {"OSC2_GRAIN_DENSITY", true, 0, 2, false}, {"OSC2_FINE", true, 0, 0, false},
        {"FILTER1_CUTOFF", true, 0, 0, true},      {"MOD3_DEPTH", false, 6, 0, false},
        {"filter1_cutoff", false, 6, 0, false},    {"NO_SUCH_TARGET", false, 6, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Each case starts from page 6, so an overlay opened by the case before must not be
        // visible in the next.
        editor->setPage (6);
        EXPECT_EQ (page.canJumpToControl (c.id), c.offered);
        EXPECT_EQ (page.jumpToControl (c.id), c.offered);
        EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), c.page);
        // The popup remembers its slot while hidden, so the slot counts only when the popup is
        // visible.
        EXPECT_EQ (PluginEditorTestAccess::sampleEditorPanel (*editor)->isVisible()
                       ? PluginEditorTestAccess::sampleEditorPanel (*editor)->getActiveSlot()
                       : 0,
                   c.sampleSlot);
        EXPECT_EQ (PluginEditorTestAccess::advancedFilterPanel (*editor)->isVisible(), c.filterView);
        EXPECT_EQ (PluginEditorTestAccess::synthPanel (*editor)->isVisible(), c.page == 0 && !c.filterView);
    }
}

TEST_F (EditorPagesTest, EscapeHidesTheLockValueEditorWithoutCommitting)
{
    auto& keyseal = processor->getKeySealController();
    // Locks live in the shared processor; the test starts from none so that the one set below is
    // the only one.
    ASSERT_TRUE (keyseal.clearAllLocks());
    keyseal.setSelectedNote (60);
    const auto cutoff = ORLUNE::KeySeal::TargetRegistry::findByPersistentId ("FILTER1_CUTOFF")->id;
    ASSERT_TRUE (keyseal.setLock (60, cutoff, ORLUNE::KeySeal::LockMode::Absolute, 0.5f));
    editor->setPage (6);
    auto& page = *PluginEditorTestAccess::keysealPanel (*editor);
    auto& valueEditor = page.valueEditor;
    EXPECT_FALSE (valueEditor.isVisible());
    EXPECT_EQ (valueEditor.getParentComponent(), &page);
    // Reads the value that note 60 gets for this target. It is in hertz, as the results 2000 and
    // 500 further down show, so it reveals whether a typed text was committed.
    const auto sounding = [&] { return keyseal.readEffectiveNoteBase (60, cutoff); };
    const auto before = sounding();

    // The text editor answers keys and focus changes through posted messages: these run the
    // ones posted so far.
    const auto runPostedMessages = []
    {
        bool ran = false;
        // Messages are handled in the order they were posted. When this marker runs, everything
        // queued before it has been dealt with.
        juce::MessageManager::callAsync ([&ran] { ran = true; });
        orlune::test::pumpMessagesUntil ([&ran] { return ran; });
    };

    // Escape hides the editor, and the focus loss that hiding brings commits nothing.
    page.showValueTextEditor();
    ASSERT_TRUE (valueEditor.isVisible());
    valueEditor.setText ("2 khz", false);
    valueEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // The focus loss is delivered by hand, since the test cannot count on real keyboard focus. It
    // comes after Escape and must not commit the typed "2 khz".
    valueEditor.focusLost (juce::Component::focusChangedDirectly);
    runPostedMessages();
    EXPECT_FALSE (valueEditor.isVisible());
    EXPECT_FLOAT_EQ (sounding(), before);

    page.showValueTextEditor();
    valueEditor.setText ("2 khz", false);
    // The same text with Return is committed: "2 khz" is read as 2000.
    valueEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    runPostedMessages();
    EXPECT_FALSE (valueEditor.isVisible());
    EXPECT_NEAR (sounding(), 2000.0f, 1.0f);

    // Leaving the open editor for another control commits what was typed.
    page.showValueTextEditor();
    // A number without a unit is taken as hertz. The earlier result was 2000, so reaching 500
    // proves a new commit.
    valueEditor.setText ("500", false);
    valueEditor.focusLost (juce::Component::focusChangedByMouseClick);
    runPostedMessages();
    EXPECT_FALSE (valueEditor.isVisible());
    EXPECT_NEAR (sounding(), 500.0f, 1.0f);
    EXPECT_TRUE (keyseal.clearAllLocks());
}

TEST_F (EditorPagesTest, MutationLanesStartInAtlasViewAndActOnTheirOwnOscillator)
{
    auto& page = *PluginEditorTestAccess::rdPanel (*editor);
    EXPECT_EQ (page.lane1.titleLabel.getText(), "OSC 1  //  MUTATE");
    EXPECT_EQ (page.lane2.titleLabel.getText(), "OSC 2  //  MUTATE");
    EXPECT_EQ (page.lane1.titleLabel.getName(), "LaneTitle");
    EXPECT_EQ (page.getTimerInterval(), 33);
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE ((int)i);
        EXPECT_EQ (page.laneViewMode[i], RD_Panel::kAtlasView);
        EXPECT_FALSE (page.isometricCamera[i]);
        EXPECT_EQ (page.atlasAdapters[i]->getDisplayContext(), 1);
        EXPECT_EQ (page.visualizers[i]->getDisplayContext(), 1);
        EXPECT_EQ (page.atlasAdapters[i]->getPrismHost(), page.visualizers[i].get());
        // Lanes count from 0, oscillators from 1.
        EXPECT_EQ (page.atlasAdapters[i]->oscillatorIndex, (int)i + 1);
        EXPECT_EQ (page.lane ((int)i).orreryButton.getButtonText(), "ORRERY");
        EXPECT_EQ (page.lane ((int)i).zozButton.getButtonText(), "ZOZ");
        EXPECT_EQ (page.lane ((int)i).autoButton.getButtonText(), "AUTO");
    }

    // Releasing Alt inside lane 2's shown atlas switches only lane 2 to the isometric camera.
    auto& visualizer = *page.visualizers[1];
    // The size makes the point (50, 50) fall inside the view, and the atlas must be enabled
    // because the switch is expected only while it is shown.
    visualizer.setBounds (0, 0, 100, 100);
    visualizer.setWavetableAtlasEnabled (true);
    auto& hostView = visualizer.getImpl();
    const auto now = juce::Time::getCurrentTime();
    // A release with Alt held, one click and no drag: the press and release positions are the
    // same.
    hostView.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {50.0f, 50.0f},
                                        juce::ModifierKeys (juce::ModifierKeys::altModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                        0.0f, &hostView, &hostView, now, {50.0f, 50.0f}, now, 1, false));
    EXPECT_TRUE (page.isometricCamera[1]);
    EXPECT_TRUE (page.atlasAdapters[1]->hasIsometricCamera());
    EXPECT_EQ (page.laneViewMode[1], RD_Panel::kAtlasView);
    EXPECT_FALSE (page.isometricCamera[0]);

    // ZOZ flux and AUTO of lane 1 leave oscillator 2 alone, and the reverse.
    auto& flux1 = parameter ("OSC1_DNAFLUX_ENABLE");
    auto& flux2 = parameter ("OSC2_DNAFLUX_ENABLE");
    // Both start at 0, so a 1 afterwards can only come from the click on lane 1.
    flux1.setValueNotifyingHost (0.0f);
    flux2.setValueNotifyingHost (0.0f);
    // Counts gesture begins and ends. One of each shows that the click reaches the host as a
    // single complete edit.
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }
        int begun = 0, ended = 0;
    } gestures;
    flux1.addListener (&gestures);
    // Calling onClick does not flip the button as a real click would, so the state is set first,
    // silently, to keep the handler from running twice.
    page.lane1.zozButton.setToggleState (true, juce::dontSendNotification); // as its click toggles it
    page.lane1.zozButton.onClick();
    // The counter is a local object, so it must be taken off the parameter, which lives on.
    flux1.removeListener (&gestures);
    EXPECT_EQ (flux1.getValue(), 1.0f);
    EXPECT_EQ (flux2.getValue(), 0.0f);
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);
    // The page follows the parameter only after messages have run. Flux on oscillator 1 disables
    // that lane's MUTATE button and must leave lane 2's enabled.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !page.lane1.mutateButton.isEnabled(); }));
    EXPECT_TRUE (page.lane1.zozButton.getToggleState());
    EXPECT_FALSE (page.lane2.zozButton.getToggleState());
    EXPECT_TRUE (page.lane2.mutateButton.isEnabled());
    flux1.setValueNotifyingHost (0.0f);

    // MUTATE mutates its own oscillator with a new seed.
    auto& table2 = parameter ("OSC2_WT_TABLE");
    table2.setValueNotifyingHost (table2.convertTo0to1 (3.0f));
    // A ValueTree is a handle to shared data, so this copy sees what the click writes later.
    auto state = processor->getValueTreeState().state;
    // Seeds left by earlier work are removed, so a seed found afterwards was written by this
    // click.
    state.removeProperty ("OSC1_MUTATE_SEED", nullptr);
    state.removeProperty ("OSC2_MUTATE_SEED", nullptr);
    page.lane2.mutateButton.onClick();
    EXPECT_TRUE (state.hasProperty ("OSC2_MUTATE_SEED"));
    EXPECT_FALSE (state.hasProperty ("OSC1_MUTATE_SEED"));

    processor->setAutoMutateEnabled (1, false);
    processor->setAutoMutateEnabled (2, false);
    page.lane2.autoButton.setToggleState (true, juce::dontSendNotification);
    page.lane2.autoButton.onClick();
    EXPECT_FALSE (processor->isAutoMutateEnabled (1));
    EXPECT_TRUE (processor->isAutoMutateEnabled (2));
    EXPECT_TRUE (page.lane2.autoButton.getToggleState());
    // Auto mutation would otherwise stay on in the shared processor.
    processor->setAutoMutateEnabled (2, false);
}

TEST_F (EditorPagesTest, MatrixPageFollowsChangeMessagesAndLeavesCablesToTheEditor)
{
    auto& page = *PluginEditorTestAccess::livingMatrixPanel (*editor);
    EXPECT_TRUE (page.cablesDrawnByHost);
    EXPECT_FALSE (page.showLivingCables);
    EXPECT_EQ (page.macroOverlay, PluginEditorTestAccess::masterMacroOverlay (*editor).get());
    EXPECT_EQ (page.getTimerInterval(), 16);
    EXPECT_EQ (page.helpHotspot->helpId, "help.living_matrix");
    EXPECT_FALSE (page.helpHotspot->isVisible());
    ASSERT_NE (page.sourceBar, nullptr);
    EXPECT_TRUE (page.sourceBar->isVisible());
    EXPECT_EQ (page.rowViewport.getViewedComponent(), &page.rowContainer);

    // The rebuild comes asynchronously after the message, never inside it.
    const int rebuilds = page.synapseRebuilds;
    processor->sendSynchronousChangeMessage();
    // The synchronous message has already reached the listeners, so an unchanged count shows that
    // the rebuild was only scheduled. The count is compared with its earlier value because opening
    // the editor may have rebuilt already.
    EXPECT_EQ (page.synapseRebuilds, rebuilds);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return page.synapseRebuilds > rebuilds; }));
}

// Pages that listen to the processor leave it with the editor: the processor holds as many
// listeners after the editor closed as before it opened, and parameter, state-tree and change
// messages after that reach nothing of it (the address sanitizer build reports any that does).
TEST_F (EditorPagesTest, ClosedEditorLeavesNoListenerBehind)
{
    const auto census = [] { return orlune::test::ui::takeListenerCensus (*processor, processor->getValueTreeState()); };
    // SetUp has opened an editor already; it is closed first so that the baseline holds no
    // editor's listeners.
    editor.reset();
    const auto beforeOpening = census();
    editor.reset (dynamic_cast<Editor*> (processor->createEditor()));
    ASSERT_NE (editor, nullptr);
    const auto open = census();
    // These three checks give the later comparison its force: they prove that the census notices
    // an open editor. If it saw nothing, equal counts after closing would mean nothing.
    EXPECT_GT (open.changeListeners, beforeOpening.changeListeners);
    EXPECT_GT (open.stateListeners, beforeOpening.stateListeners);
    EXPECT_GT (open.parameterListeners, beforeOpening.parameterListeners);

    // A pending update of the mutation page is cancelled with it.
    parameter ("OSC2_DNAFLUX_ENABLE").setValueNotifyingHost (1.0f);
    // Closed without pumping, so the update caused by the line above is still waiting when the
    // page is destroyed.
    editor.reset();
    EXPECT_EQ (census(), beforeOpening);

    // The three calls each change a value, 0 to 1 or 1 to 0, and leave both parameters at 0 for
    // later tests. The probe property is likewise added and removed, so the tree ends as it began.
    parameter ("OSC1_DNAFLUX_ENABLE").setValueNotifyingHost (1.0f);
    parameter ("OSC2_DNAFLUX_ENABLE").setValueNotifyingHost (0.0f);
    parameter ("OSC1_DNAFLUX_ENABLE").setValueNotifyingHost (0.0f);
    processor->getValueTreeState().state.setProperty ("editorClosedProbe", 1, nullptr);
    processor->getValueTreeState().state.removeProperty ("editorClosedProbe", nullptr);
    processor->sendSynchronousChangeMessage();
    // Unlike the synchronous call before it, this message is delivered later from the queue, hence
    // the pumping before the last count.
    processor->sendChangeMessage();
    orlune::test::pumpMessagesFor (100);
    EXPECT_EQ (census(), beforeOpening);
}
