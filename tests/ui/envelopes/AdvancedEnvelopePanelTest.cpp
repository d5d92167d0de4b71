/*
 * Checks how the editor's envelope panels show, write and reload envelope state. A test changes a
 * parameter or the stored shape text, then calls timerCallback for the panel's tick and
 * dispatchPendingMessages for the processor's change message, in the order it wants to examine.
 * The processor is shared by the whole suite, so SetUp puts parameters, shapes, undo bookkeeping
 * and page choice back before a test body starts. Shapes are compared as text, which works because
 * the helpers pass them through a scratch display first and so bring them to one spelling. Tests
 * that depend on a panel really showing build their own in a headless window.
 */
#include "core/MsegUtils.h"
#include "processor/PluginProcessor.h"
#include "processor/state/undo/UndoHistory.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/envelopes/EnvelopeViewLockButton.h"
#include "ui/envelopes/GraphicalEnvelopeDisplay.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/keyseal/OrluneKeysealDiscreteComboBox.h"
#include "ui/keyseal/OrluneKeysealDiscreteToggleButton.h"
#include "ui/panels/ModSourceComponent.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
// The editor's six envelope panels with their timers stopped: each test runs its panels' ticks
// and delivers the processor's change messages by hand. Every test
// starts from the parameter defaults and the shapes a new sound has.
class AdvancedEnvelopePanelTest : public OpenEditorTestFixture
{
protected:
    using Panel = AdvancedEnvelopePanel;

    // Runs once, before a test has edited anything, so the texts read here are those of an
    // untouched sound. The base call has to come first because the loop reads from the processor.
    static void SetUpTestSuite()
    {
        OpenEditorTestFixture::SetUpTestSuite();
        for (size_t i = 0; i < 4; ++i)
            newSoundShapes[i] = processor->getValueTreeState().state.getProperty (propertyName ((int)i)).toString();
    }

    void SetUp() override
    {
        // An earlier test's undo records nothing until its notifications ran.
        orlune::test::pumpMessagesUntil ([] { return !processor->isStateLoadInProgress(); });
        OpenEditorTestFixture::SetUp();
        // With a timer still running, a tick could fall between two steps of a test and settle a
        // change that the test wants to see unsettled.
        for (auto* panel : editorPanels())
            panel->stopTimer();
        auto& tree = processor->getValueTreeState();
        for (const char* prefix : {"AMP", "FILTER", "MOD1", "MOD2"})
        {
            const auto ids = Panel::parameterIdsFor (prefix);
            // An id that names no parameter is skipped. setValueNotifyingHost and getDefaultValue
            // both work on JUCE's normalised 0 to 1 scale, so no range conversion is needed.
            for (const auto& id : ids)
                if (auto* p = tree.getParameter (id))
                    p->setValueNotifyingHost (p->getDefaultValue());
            // The envelope's own time scale is reset by name, in addition to the ids that
            // parameterIdsFor lists.
            if (auto* p = tree.getParameter (juce::String (prefix) + "_MSEG_TIME"))
                p->setValueNotifyingHost (p->getDefaultValue());
        }
        // Passing nullptr as the undo manager keeps this reset out of JUCE's undo recording.
        for (int i = 0; i < 4; ++i)
            tree.state.setProperty (propertyName (i), newSoundShapes[(size_t)i], nullptr);
        // The reset's change messages are delivered and its pending undo commit is closed here.
        // Otherwise they could surface inside the test body and upset the tests that compare the
        // undo stack's size with a count taken at their start.
        processor->dispatchPendingMessages();
        processor->flushPendingUndoCommit();
        for (auto* panel : editorPanels())
        {
            // An earlier test may have left a pair on its second envelope. The page is chosen
            // before the tick so that the tick reads the modes of the first envelope.
            panel->setPage (false);
            panel->timerCallback(); // the tick a mode change is given to settle
        }
    }

    // Lists the envelope page's panels first, then the synth page's pairs. The pointers are
    // borrowed from the editor and must not be kept longer than it lives.
    std::vector<Panel*> editorPanels() const
    {
        std::vector<Panel*> panels;
        for (auto& panel : PluginEditorTestAccess::envelopePage (*editor)->envelopePanels)
            panels.push_back (panel.get());
        for (auto& panel : PluginEditorTestAccess::synthPanel (*editor)->envelopePanels)
            panels.push_back (panel.get());
        return panels;
    }

    // Index 0 to 3 means AMP, FILTER, MOD1, MOD2, the same order as propertyName.
    Panel& full (size_t index) const { return *PluginEditorTestAccess::envelopePage (*editor)->envelopePanels[index]; }
    // Index 0 is the pair of AMP and MOD1, index 1 the pair of FILTER and MOD2. setPage (true)
    // turns a pair to the second one.
    Panel& paged (size_t index) const { return *PluginEditorTestAccess::synthPanel (*editor)->envelopePanels[index]; }

    // Names the state property that holds an envelope's packed shapes, so index 1 gives
    // "FILTER_MSEG_JSON". Both halves, envelope and LFO, live in that one text.
    static juce::Identifier propertyName (int index)
    {
        return juce::StringArray ({"AMP", "FILTER", "MOD1", "MOD2"})[index] + "_MSEG_JSON";
    }
    static juce::String property (int index)
    {
        return processor->getValueTreeState().state.getProperty (propertyName (index)).toString();
    }

    // A three-point shape whose middle point sits at `middle`, as the editor writes it.
    static juce::String envelopeShape (double middle)
    {
        // A throwaway display does the formatting, so no panel is touched. envelopeShape (0.3)
        // puts the peak at t = 0.3 and l = 1, between the fixed ends at t = 0 and t = 1. Returning
        // pointsToJson instead of the literal lets tests compare the result directly with what a
        // panel's display writes.
        GraphicalEnvelopeDisplay scratch;
        scratch.loadFromJsonString (R"({"points":[{"t":0,"l":0,"c":0},{"t":)" + juce::String (middle) +
                                    R"(,"l":1,"c":0},{"t":1,"l":0.2,"c":0}],"segments":[1,1]})");
        return scratch.pointsToJson();
    }
    // The text as the editor writes it back once loaded.
    static juce::String asEditorWritesIt (const juce::String& shape)
    {
        // Needed wherever a stored half or a constant is compared with a display's output, since
        // equal shapes may be spelt differently. A text that fails to load marks the calling test
        // as failed but does not stop it.
        GraphicalEnvelopeDisplay scratch;
        EXPECT_TRUE (scratch.loadFromJsonString (shape));
        return scratch.pointsToJson();
    }

    // A finished edit in the panel's editor: the editor takes the shape and hands it out.
    static void editShape (Panel& panel, const juce::String& shape)
    {
        // Loading alone reports nothing, so the callback is invoked by hand to play the end of an
        // edit. A failed ASSERT leaves just this helper; the calling test carries on.
        ASSERT_TRUE (panel.display->loadFromJsonString (shape));
        panel.display->onShapeChanged (panel.display->pointsToJson());
    }

    static juce::StringArray itemTexts (const juce::ComboBox& box)
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));
        return texts;
    }

    // Indexed like propertyName. It is static because SetUpTestSuite fills it before a fixture
    // object exists.
    static inline std::array<juce::String, 4> newSoundShapes;
};

// A panel of the test's own on a window, so that it shows.
struct ShownPanel
{
    // envIndex and prefix have to name the same envelope, for example 1 with "FILTER" or 2 with
    // "MOD1". The panel is built on the editor's own processor and parameter tree, so setParameter
    // and valueOf reach it as they do the editor's panels.
    explicit ShownPanel (MirewhelpAudioProcessorEditor& editor, int envIndex, const char* prefix)
        : panel (std::make_unique<AdvancedEnvelopePanel> (
              PluginEditorTestAccess::audioProcessor (editor), editor,
              PluginEditorTestAccess::audioProcessor (editor).getValueTreeState(), sliders, boxes, buttons, "Env",
              envIndex, AdvancedEnvelopePanel::Compact, AdvancedEnvelopePanel::parameterIdsFor (prefix)))
    {
        panel->stopTimer();
        window.setBounds (0, 0, 300, 160);
        window.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 300, 160);
        // JUCE counts a component as showing when it and its parents are visible and the top one
        // is on the desktop, so both calls are needed. The first tick comes after them and
        // therefore already runs on a showing panel.
        window.addToDesktop (0);
        window.setVisible (true);
        panel->timerCallback();
    }

    // The declaration order matters. The panel's initialiser uses the three attachment containers,
    // so they must be constructed before it. Destruction runs in reverse, so the panel goes first,
    // while the attachments and the window it sits in still exist.
    orlune::test::ui::HeadlessWindow window;
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments boxes;
    PanelBase::ButtonAttachments buttons;
    std::unique_ptr<AdvancedEnvelopePanel> panel;
};
} // namespace

TEST_F (AdvancedEnvelopePanelTest, ControlsFollowTheEnvelopeAndTheLook)
{
    // The amplitude envelope plays only as an envelope: one choice, and the box takes no click.
    auto& amp = full (0);
    EXPECT_EQ (itemTexts (*amp.playModeCombo), juce::StringArray ({"Env"}));
    EXPECT_FALSE (amp.playModeCombo->isEnabled());
    // Both flags start as true, so the expectation can hold only if the call really overwrites
    // them with false.
    bool self = true, children = true;
    amp.playModeCombo->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    EXPECT_EQ (itemTexts (*full (1).playModeCombo), juce::StringArray ({"Env", "LFO Retrig", "LFO Sync"}));
    EXPECT_EQ (itemTexts (*paged (1).playModeCombo), juce::StringArray ({"Env", "Retrig", "Sync"}));
    EXPECT_TRUE (paged (1).playModeCombo->isEnabled());
    EXPECT_EQ (itemTexts (*amp.rateSyncCombo).size(), 16);
    EXPECT_EQ (amp.rateSyncCombo->getItemText (0), "4 Bars");
    EXPECT_EQ (amp.rateSyncCombo->getItemText (15), "1/32");
    // getSelectedId returns the chosen item's id, not its index as used by getItemText; JUCE
    // reserves id 0 for no selection.
    EXPECT_EQ (amp.stepsCombo->getSelectedId(), 16);

    // Every caller passes the shared time-scale name; each envelope plays its own.
    auto& filterPair = paged (1);
    EXPECT_EQ (filterPair.paramsA.timeScaleId, "FILTER_MSEG_TIME");
    EXPECT_EQ (filterPair.paramsB.timeScaleId, "MOD2_MSEG_TIME");

    // Knobs drop modulation onto their own envelope's destinations.
    const auto destinations = [] (const Panel::EnvelopeControlSet& set)
    {
        // The order of this list is the order of the expected numbers below: the seven DAHDSR
        // knobs, then the MSEG time and release.
        std::vector<int> ids;
        for (auto* k : {set.delay.get(), set.attack.get(), set.hold.get(), set.decay.get(), set.sustain.get(),
                        set.release.get(), set.curve.get(), set.msegTime.get(), set.msegRelease.get()})
            ids.push_back (k->destinationId);
        return ids;
    };
    // The numbers fit seven consecutive ids per envelope: AMP starts at 84 and MOD2, three
    // envelopes on, at 84 + 3 * 7 = 105. MSEG time and release advance by one per envelope, so 76
    // becomes 79 and 80 becomes 83. Renumbering the destinations breaks this on purpose-built
    // values, so change both together.
    EXPECT_EQ (destinations (amp.controlsA), (std::vector<int>{84, 85, 86, 87, 88, 89, 90, 76, 80}));
    EXPECT_EQ (destinations (filterPair.controlsB), (std::vector<int>{105, 106, 107, 108, 109, 110, 111, 79, 83}));
    EXPECT_EQ (amp.attackKnob->getParameterId(), "ATTACK");

    // The chip drags the shown envelope; the lock starts on.
    EXPECT_EQ (amp.modSourceChip->getModSourceId(), 5);
    EXPECT_EQ (filterPair.modSourceChip->getModSourceId(), 6);
    // Turning the page takes effect at once, without a tick. Pointers such as msegTimeKnob and
    // delayKnob are then aimed at controlsB, so code that uses them acts on the envelope being
    // shown.
    filterPair.setPage (true);
    EXPECT_EQ (filterPair.modSourceChip->getModSourceId(), 8);
    EXPECT_EQ (filterPair.pageTitleLabel.getText(), "Mod Env 2");
    EXPECT_EQ (filterPair.pageToggle.getButtonText(), "2");
    EXPECT_EQ (filterPair.msegTimeKnob, filterPair.controlsB.msegTime.get());
    EXPECT_EQ (filterPair.delayKnob->getParameterId(), "MOD2_DELAY");
    for (auto* panel : {&amp, &filterPair})
    {
        EXPECT_TRUE (panel->viewLockButton->getToggleState());
        EXPECT_EQ (panel->viewLockButton->getButtonText(), EnvelopeViewLockButton::lockedText());
    }
}

TEST_F (AdvancedEnvelopePanelTest, AnEditWritesBothHalvesAsOneUndoStepAndAnUnchangedOneWritesNothing)
{
    auto& amp = full (0);
    juce::StringArray reported;
    // Records envelope index and text together, so the checks cover how often the panel reports as
    // well as what it reports.
    amp.onMsegChanged = [&] (int index, const juce::String& json) { reported.add (juce::String (index) + " " + json); };
    const auto before = property (0);
    const auto steps = processor->soundState().undoHistory().getUndoStack().size();

    const auto shape = envelopeShape (0.3);
    editShape (amp, shape);
    // The property is a JSON object with one member per half, "env" and "lfo"; extract picks the
    // LFO half when its second argument is true.
    const auto stored = juce::JSON::parse (property (0));
    ASSERT_TRUE (stored.isObject());
    EXPECT_TRUE (stored.hasProperty ("env") && stored.hasProperty ("lfo"));
    // The first edit of an envelope fills both halves.
    EXPECT_EQ (asEditorWritesIt (ORLUNE::MsegUtils::extract (property (0), false)), shape);
    EXPECT_EQ (asEditorWritesIt (ORLUNE::MsegUtils::extract (property (0), true)), shape);
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps + 1);
    EXPECT_EQ (reported, juce::StringArray ({"0 " + shape}));

    // The same shape again: nothing written, no step, still reported.
    const auto written = property (0);
    editShape (amp, shape);
    EXPECT_EQ (property (0), written);
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps + 1);
    EXPECT_EQ (reported.size(), 2);

    // The stored text is back as soon as undo returns, and it is compared without normalising
    // because undo must restore the exact text. The notifications may still be outstanding, which
    // is why SetUp waits before the next test.
    processor->soundState().undoHistory().undo();
    EXPECT_EQ (property (0), before);
}

TEST_F (AdvancedEnvelopePanelTest, ModesFollowTheParametersWithinATick)
{
    // A new sound: amplitude and filter as shape editors, the modulation envelopes as pictures.
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE ((int)i);
        const bool mseg = i < 2;
        EXPECT_EQ (full (i).msegModeActive, mseg);
        EXPECT_EQ (full (i).display->msegMode, mseg ? 1 : 0);
        EXPECT_EQ (full (i).display->interactive, mseg);
        EXPECT_EQ (full (i).msegControls.isVisible(), mseg);
        EXPECT_EQ (full (i).dahdsrControls.isVisible(), !mseg);
    }
    // The page turn alone has to bring up MOD1's mode; AMP, the pair's first envelope, is in shape
    // mode at this point.
    paged (0).setPage (true);
    EXPECT_FALSE (paged (0).msegModeActive) << "Mod Env 1 on the synth page";

    auto& mod1 = full (2);
    setParameter ("MOD1_MODE_SWITCH", 1.0f);
    // The mode switch reaches the panel through its tick. One tick must exchange both control
    // groups and also make the display editable.
    mod1.timerCallback();
    EXPECT_TRUE (mod1.display->interactive);
    EXPECT_TRUE (mod1.msegControls.isVisible());
    EXPECT_FALSE (mod1.delayKnob->isVisible());
    EXPECT_TRUE (mod1.msegTimeKnob->isVisible());

    // The amplitude envelope's play mode goes back to Env on its next tick.
    setParameter ("AMP_MSEG_PLAY_MODE", 1.0f);
    full (0).timerCallback();
    EXPECT_EQ (valueOf ("AMP_MSEG_PLAY_MODE"), 0.0f);

    // DAHDSR colours its own button; the other one is grey.
    auto& mod2 = full (3);
    EXPECT_EQ (mod2.dahdsrModeButton.findColour (juce::ToggleButton::textColourId), juce::Colour (0xff00c2ffu));
    EXPECT_EQ (mod2.msegModeButton.findColour (juce::ToggleButton::tickColourId), juce::Colours::grey);
    EXPECT_TRUE (mod2.dahdsrModeButton.getToggleState());
    EXPECT_FALSE (mod2.msegModeButton.getToggleState());
    EXPECT_EQ (full (1).dahdsrModeButton.findColour (juce::ToggleButton::textColourId), juce::Colours::grey);
    // This asks whether the button has a colour override of its own. The active MSEG button must
    // have none, so that its text takes the colour of the look and feel.
    EXPECT_FALSE (full (1).msegModeButton.isColourSpecified (juce::ToggleButton::textColourId));
}

TEST_F (AdvancedEnvelopePanelTest, FirstLfoSwitchShowsTheDefaultLfoShapeAndSwitchingBackRestoresTheEnvelope)
{
    // The processor also announces the play-mode change; the swap is the same whichever comes
    // first, its message or the tick.
    for (const bool messageFirst : {false, true})
    {
        SCOPED_TRACE (messageFirst ? "message first" : "tick first");
        // The second pass needs a sound that has not visited an LFO mode yet. Without this reset
        // the first pass would have left an LFO half in the property, and the switch would no
        // longer be a first one.
        SetUp();
        auto& filter = full (1);
        const auto envelope = filter.display->pointsToJson();

        setParameter ("FILTER_MSEG_PLAY_MODE", 1.0f);
        if (messageFirst)
            processor->dispatchPendingMessages();
        // By the end of this tick the swap must have kept the envelope in the "env" half, shown
        // the default LFO shape and stored that shape in the "lfo" half.
        filter.timerCallback();
        EXPECT_EQ (filter.display->pointsToJson(), asEditorWritesIt (Panel::defaultLfoShape));
        EXPECT_EQ (filter.display->syncMode, 1);
        EXPECT_EQ (asEditorWritesIt (ORLUNE::MsegUtils::extract (property (1), false)), envelope);
        EXPECT_EQ (asEditorWritesIt (ORLUNE::MsegUtils::extract (property (1), true)),
                   asEditorWritesIt (Panel::defaultLfoShape));
        // In the tick-first pass the play-mode message arrives only now. It must not swap a second
        // time, which would bring the envelope back onto the display.
        processor->dispatchPendingMessages();
        EXPECT_EQ (filter.display->pointsToJson(), asEditorWritesIt (Panel::defaultLfoShape));

        setParameter ("FILTER_MSEG_PLAY_MODE", 0.0f);
        if (messageFirst)
            processor->dispatchPendingMessages();
        filter.timerCallback();
        EXPECT_EQ (filter.display->pointsToJson(), envelope);
        EXPECT_EQ (filter.display->syncMode, 0);
    }
}

TEST_F (AdvancedEnvelopePanelTest, AnEditsEchoKeepsLocalUndoWhileUndoAndRestoresClearIt)
{
    auto& filter = full (1);
    // Puts an entry on the display's local undo stack, which is separate from the processor's undo
    // history. The test then watches whether that entry survives.
    filter.display->pushUndoState();
    editShape (filter, envelopeShape (0.4));
    // Delivers the message caused by the panel's own write. Treating it as a foreign change would
    // reload the display and lose the local undo entry.
    processor->dispatchPendingMessages();
    EXPECT_FALSE (filter.display->undoStack.empty()) << "the panel's own edit";

    processor->soundState().undoHistory().undo();
    // The undo's notifications finish on the message loop, and its change message follows.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&filter] { return filter.display->undoStack.empty(); })) << "undo";
    EXPECT_EQ (filter.display->pointsToJson(), asEditorWritesIt (newSoundShapes[1]));

    // The undo above emptied the local stack, so it needs a new entry before the next outside
    // change can be seen to clear it.
    filter.display->pushUndoState();
    const auto loaded = envelopeShape (0.6);
    const auto loadedLfo = envelopeShape (0.8);
    // Both halves are replaced while the play mode is still Env, so the display takes the first
    // one, and the LFO half has to wait for a later mode switch.
    processor->getValueTreeState().state.setProperty (propertyName (1), ORLUNE::MsegUtils::pack (loaded, loadedLfo),
                                                      nullptr);
    processor->dispatchPendingMessages();
    EXPECT_TRUE (filter.display->undoStack.empty()) << "another sound";
    EXPECT_EQ (filter.display->pointsToJson(), loaded);

    // After the echo a later switch to an LFO mode still swaps, and an LFO edit leaves the
    // envelope half alone.
    const auto edited = envelopeShape (0.25);
    editShape (filter, edited);
    processor->dispatchPendingMessages();
    filter.timerCallback();
    // Value 2 is the third play mode, LFO Sync. The swap must save the peak at 0.25 as the
    // envelope half and show the sound's LFO shape with its peak at 0.8, not the default one.
    setParameter ("FILTER_MSEG_PLAY_MODE", 2.0f);
    processor->dispatchPendingMessages();
    filter.timerCallback();
    EXPECT_EQ (filter.display->pointsToJson(), loadedLfo) << "the LFO half the sound brought";
    editShape (filter, envelopeShape (0.75));
    EXPECT_EQ (asEditorWritesIt (ORLUNE::MsegUtils::extract (property (1), false)), edited);
    EXPECT_EQ (asEditorWritesIt (ORLUNE::MsegUtils::extract (property (1), true)), envelopeShape (0.75));
}

TEST_F (AdvancedEnvelopePanelTest, ARestoreSeenByTheTickBeforeItsMessageIsLoadedNotOverwritten)
{
    auto& filter = full (1);
    const auto restoredEnvelope = envelopeShape (0.35);
    const auto restoredLfo = envelopeShape (0.65);
    const auto restored = ORLUNE::MsegUtils::pack (restoredEnvelope, restoredLfo);

    // What a restore changes, before its change message is delivered.
    processor->getValueTreeState().state.setProperty (propertyName (1), restored, nullptr);
    setParameter ("FILTER_MSEG_PLAY_MODE", 1.0f);
    // To the tick this looks like a user's switch to LFO, yet the display still holds the old
    // envelope. Saving that into the "env" half, as an ordinary swap does, would destroy the
    // restored one. The tick has to notice that the stored text changed as well and load from it.
    filter.timerCallback();
    EXPECT_EQ (property (1), restored);
    EXPECT_EQ (filter.display->pointsToJson(), restoredLfo);

    // The late message describes a state the tick has already loaded, so neither the text nor the
    // display may change.
    processor->dispatchPendingMessages();
    EXPECT_EQ (property (1), restored);
    EXPECT_EQ (filter.display->pointsToJson(), restoredLfo);

    // A tick without a change, then the user's switch back swaps to the restored envelope.
    filter.timerCallback();
    setParameter ("FILTER_MSEG_PLAY_MODE", 0.0f);
    filter.timerCallback();
    EXPECT_EQ (filter.display->pointsToJson(), restoredEnvelope);
    EXPECT_EQ (asEditorWritesIt (ORLUNE::MsegUtils::extract (property (1), true)), restoredLfo);
}

TEST_F (AdvancedEnvelopePanelTest, DahdsrPictureSpansTheStagesAndAtLeastATenthOfASecond)
{
    auto& mod1 = full (2);
    // The stage times in seconds and the span expected from them. Sustain is missing because it is
    // a level and adds no time.
    struct Case
    {
        float delay, attack, hold, decay, release, span;
    };
    // The first case sums to 5 * 0.01 = 0.05 and is raised to the floor of 0.1. The second sums to
    // 0 + 0.5 + 0.25 + 0.5 + 1 = 2.25 and is used as it is.
    for (const auto& c : {Case{0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.1f}, Case{0.0f, 0.5f, 0.25f, 0.5f, 1.0f, 2.25f}})
    {
        SCOPED_TRACE (c.span);
        setParameter ("MOD1_DELAY", c.delay);
        setParameter ("MOD1_ATTACK", c.attack);
        setParameter ("MOD1_HOLD", c.hold);
        setParameter ("MOD1_DECAY", c.decay);
        setParameter ("MOD1_RELEASE", c.release);
        setParameter ("MOD1_SUSTAIN", 0.5f);
        // Called directly because a tick skips the picture while the panel is hidden, and this
        // test does not depend on the panel showing.
        mod1.updateDahdsrDisplay();
        // The sum is taken from the values read back, since a parameter's range may round what was
        // set. That permits the tight tolerance here and leaves the looser one for the nominal
        // span.
        const float sum = valueOf ("MOD1_DELAY") + valueOf ("MOD1_ATTACK") + valueOf ("MOD1_HOLD") + valueOf ("MOD1_DECAY")
                          + valueOf ("MOD1_RELEASE");
        EXPECT_NEAR (mod1.display->dahdsrSpan, juce::jmax (sum, 0.1f), 1.0e-6f);
        EXPECT_NEAR (mod1.display->dahdsrSpan, c.span, 1.0e-3f);
        EXPECT_NEAR (mod1.display->dahdsrSustain, 0.5f, 1.0e-6f);
        EXPECT_EQ (mod1.display->msegMode, 0);
    }
}

TEST_F (AdvancedEnvelopePanelTest, PlayheadFadesAndLfoModesLockTheWholeCycle)
{
    ShownPanel shown (*editor, 1, "FILTER");
    auto& panel = *shown.panel;
    ASSERT_TRUE (panel.isShowing());
    ASSERT_TRUE (panel.msegModeActive);
    auto& display = *panel.display;

    // The envelope is idle (level 0): a playhead left on fades by 0.12 a tick and is gone on
    // the ninth.
    display.playheadVisible = true;
    // After eight ticks 1 - 8 * 0.12 = 0.04 is left. The ninth would go to -0.08, so alpha is held
    // at exactly 0 and the playhead is switched off.
    display.playheadAlpha = 1.0f;
    for (int tick = 1; tick <= 8; ++tick)
    {
        panel.timerCallback();
        EXPECT_NEAR (display.playheadAlpha, 1.0f - 0.12f * (float)tick, 1.0e-5f) << tick;
        EXPECT_TRUE (display.playheadVisible) << tick;
    }
    panel.timerCallback();
    EXPECT_FALSE (display.playheadVisible);
    EXPECT_EQ (display.playheadAlpha, 0.0f);

    // Steady ticks ask for no repaint at all.
    const auto requests = shown.window.getRepaintRequests();
    for (int tick = 0; tick < 3; ++tick)
        panel.timerCallback();
    EXPECT_EQ (shown.window.getRepaintRequests(), requests);

    // An LFO play mode: locked, the lock disabled, no playhead.
    panel.viewLockButton->setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (panel.viewLockButton->getButtonText(), EnvelopeViewLockButton::unlockedText());
    // The synchronous notification has already run the button's handler, so the display is
    // unlocked without a tick. Starting unlocked is what makes the lock seen below the work of the
    // LFO mode.
    EXPECT_FALSE (display.viewLocked);
    setParameter ("FILTER_MSEG_PLAY_MODE", 1.0f);
    display.playheadVisible = true;
    // Full alpha tells an immediate cut from a fade: one fading tick would leave 0.88, whereas the
    // LFO mode must give 0.
    display.playheadAlpha = 1.0f;
    panel.timerCallback();
    EXPECT_TRUE (panel.viewLockButton->getToggleState());
    EXPECT_EQ (panel.viewLockButton->getButtonText(), EnvelopeViewLockButton::lockedText());
    EXPECT_FALSE (panel.viewLockButton->isEnabled());
    EXPECT_TRUE (display.viewLocked);
    EXPECT_FALSE (display.playheadVisible);
    EXPECT_EQ (display.playheadAlpha, 0.0f);
}

TEST_F (AdvancedEnvelopePanelTest, HiddenPanelsSkipTheDahdsrPictureUntilTheyShow)
{
    ShownPanel shown (*editor, 2, "MOD1");
    auto& panel = *shown.panel;
    ASSERT_FALSE (panel.msegModeActive);
    // Lets the picture settle before the repaint count is taken; the second tick then has nothing
    // new to draw.
    panel.timerCallback();
    const auto requests = shown.window.getRepaintRequests();
    panel.timerCallback();
    EXPECT_EQ (shown.window.getRepaintRequests(), requests) << "an unchanged picture is not repainted";

    shown.window.setVisible (false);
    setParameter ("MOD1_ATTACK", 1.5f);
    panel.timerCallback();
    // A hidden panel's tick leaves the picture with its old attack time. The parameter itself has
    // changed, so the two now differ.
    EXPECT_NE (panel.display->dahdsrAttack, valueOf ("MOD1_ATTACK"));
    shown.window.setVisible (true);
    // The tick after showing again compares with the current parameters, so the change missed
    // while hidden is caught up without another message.
    panel.timerCallback();
    EXPECT_EQ (panel.display->dahdsrAttack, valueOf ("MOD1_ATTACK"));
}

TEST_F (AdvancedEnvelopePanelTest, ModeButtonsLockThePerNoteModeWhileKeySealWrites)
{
    auto& amp = full (0);
    // Replaces the gesture adapter of the editor's service with one that records calls.
    // beginAnswer sets its reply to the start of a gesture, and with it which of the two write
    // paths the button takes.
    auto& adapter =
        orlune::test::ui::RecordingGestureAdapter::installOn (*PluginEditorTestAccess::keysealService (*editor));
    adapter.beginAnswer = KeysealGestureAdapter::Began;
    // When the adapter answers Began, the value goes to it as one begin, one write of 0 and one
    // end. The parameter must stay at 1, or the same click would be written twice.
    amp.dahdsrModeButton.onClick();
    EXPECT_EQ (valueOf ("AMP_MODE_SWITCH"), 1.0f);
    EXPECT_EQ (adapter.begun, (std::vector<std::string>{"AMP_MODE_SWITCH / Key Seal Envelope Mode"}));
    EXPECT_EQ (adapter.discreteWrites, (std::vector<std::pair<std::string, int>>{{"AMP_MODE_SWITCH", 0}}));
    EXPECT_EQ (adapter.ends, 1);

    // Key Seal not writing: the parameter changes, each click one undo step, and the panel
    // follows on its next tick.
    adapter.beginAnswer = KeysealGestureAdapter::NotHandled;
    const auto steps = processor->soundState().undoHistory().getUndoStack().size();
    amp.dahdsrModeButton.onClick();
    EXPECT_EQ (valueOf ("AMP_MODE_SWITCH"), 0.0f);
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps + 1);
    // The click changes the parameter and not the panel, which stays in shape mode until its tick
    // reads the new value.
    EXPECT_TRUE (amp.msegModeActive);
    amp.timerCallback();
    EXPECT_FALSE (amp.msegModeActive);
    EXPECT_EQ (amp.display->msegMode, 0);
    amp.msegModeButton.onClick();
    EXPECT_EQ (valueOf ("AMP_MODE_SWITCH"), 1.0f);
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps + 2);
    processor->soundState().undoHistory().undo();
    // Undo finishes on the message loop, so the parameter is read only after the load is over.
    // Just the second click is taken back, which leaves the 0 written by the first.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([] { return !processor->isStateLoadInProgress(); }));
    EXPECT_EQ (valueOf ("AMP_MODE_SWITCH"), 0.0f);
}

TEST_F (AdvancedEnvelopePanelTest, FullLookHeaderAndControlStrip)
{
    using Rect = juce::Rectangle<int>;
    auto& filter = full (1);
    filter.setSize (400, 300);
    EXPECT_EQ (filter.dahdsrModeButton.getBounds(), Rect (2, 2, 146, 21));
    EXPECT_EQ (filter.msegModeButton.getBounds(), Rect (152, 2, 146, 21));
    EXPECT_EQ (filter.viewLockButton->getX(), 378);
    EXPECT_EQ (filter.shapesToggle.getBounds(), Rect (333, 2, 41, 21));
    EXPECT_EQ (filter.lfoLabel.getX(), 302);
    EXPECT_EQ (filter.display->getBounds(), Rect (5, 30, 368, 195));
    EXPECT_EQ (filter.modSourceChip->getBounds(), Rect (377, 36, 16, 16)) << "beside the display";
    // The last point of a shape at full level sits in the display's top right corner: a press
    // there reaches the display, not the chip.
    const auto lastPointPlace = filter.display->getBounds().getTopRight() + juce::Point<int> (-3, 4);
    // The display's right edge is 5 + 368 = 373, so the point tested is (370, 34). The chip starts
    // at x = 377; moving it over the display would take presses meant for the last point.
    EXPECT_EQ (filter.getComponentAt (lastPointPlace), filter.display.get());

    // The envelope play mode's strip: time, release, play mode, rate and loop.
    ASSERT_TRUE (filter.loopToggle->isVisible());
    ASSERT_FALSE (filter.stepsCombo->isVisible());
    // Adding 4 puts back the gap left after a control, so these are slot widths; the loop toggle
    // comes last and has none. At panel width 480 the time knob is 75 wide and its slot 79.
    const auto widths = [&filter]
    {
        return std::vector<int>{filter.msegTimeKnob->getWidth() + 4, filter.msegReleaseKnob->getWidth() + 4,
                                filter.playModeCombo->getWidth() + 4, filter.rateSyncCombo->getWidth() + 4,
                                filter.loopToggle->getWidth()};
    };
    filter.setSize (480, 300);
    EXPECT_EQ (widths(), (std::vector<int>{79, 87, 108, 108, 55}));
    EXPECT_EQ (filter.msegTimeKnob->getX(), 8);
    filter.setSize (498, 300);
    EXPECT_EQ (widths(), (std::vector<int>{82, 90, 112, 112, 56}));

    // Shape buttons only in an LFO play mode with Shapes on.
    filter.shapesToggle.setToggleState (true, juce::dontSendNotification);
    // The silent toggle change runs no handler, so the layout is requested by hand. Shapes is now
    // on, but the play mode is still Env and the buttons must stay hidden.
    filter.resized();
    EXPECT_FALSE (filter.shapeButtons[0].isVisible());
    setParameter ("FILTER_MSEG_PLAY_MODE", 1.0f);
    filter.timerCallback();
    filter.resized();
    EXPECT_TRUE (filter.shapeButtons[7].isVisible());
    EXPECT_EQ (filter.shapeButtons[0].getBounds(), Rect (83, 30, 36, 24));
    // The button row starts at 30 and is 24 high; with a gap of 4 the display begins at 30 + 24 +
    // 4 = 58, instead of 30 without the row.
    EXPECT_EQ (filter.display->getY(), 58);
    EXPECT_TRUE (filter.stepsCombo->isVisible());
    EXPECT_FALSE (filter.loopToggle->isVisible());

    // A double click opens nothing on the full look.
    int opened = 0;
    filter.onOpenFullEditor = [&opened] { ++opened; };
    // The point is in the header, at a height where the compact look does open the full editor.
    filter.mouseDoubleClick (orlune::test::ui::mouseEventAt (filter, {50.0f, 10.0f}));
    EXPECT_EQ (opened, 0);
}

TEST_F (AdvancedEnvelopePanelTest, CompactLookCaptionsAndHeaderDoubleClick)
{
    auto& pair = paged (0);
    pair.setSize (270, 146);
    const auto captions = {&pair.dahdsrLabels[0], &pair.dahdsrLabels[5], &pair.curveLabel};
    for (auto* label : captions)
        EXPECT_TRUE (label->getBounds().isEmpty());
    EXPECT_EQ (pair.delayKnob->getY(), 3);
    EXPECT_EQ (pair.modSourceChip->getBounds(), juce::Rectangle<int> (252, 28, 14, 14));
    EXPECT_FALSE (pair.modSourceChip->getBounds().intersects (pair.display->getBounds())) << "beside the display";
    EXPECT_EQ (pair.getComponentAt (pair.display->getBounds().getTopRight() + juce::Point<int> (-3, 4)), pair.display.get());

    // The toggle is set silently and its handler is then called once by hand, which lays the panel
    // out again. The caption row is 12 high, so the knobs move from y = 3 to 15.
    pair.labelsToggle.setToggleState (true, juce::dontSendNotification);
    pair.labelsToggle.onClick();
    EXPECT_EQ (pair.dahdsrLabels[0].getBounds(), juce::Rectangle<int> (0, 0, 38, 12));
    EXPECT_EQ (pair.delayKnob->getY(), 15);

    int opened = 0;
    pair.onOpenFullEditor = [&opened] { ++opened; };
    // The expected counts accumulate over the loop, so the order of the cases matters: y = 19
    // opens the editor, y = 20 is just below the header and adds nothing, and y = 5 opens it a
    // second time.
    for (const auto& c : {std::pair<float, int>{19.0f, 1}, {20.0f, 1}, {5.0f, 2}})
    {
        pair.mouseDoubleClick (orlune::test::ui::mouseEventAt (pair, {120.0f, c.first}));
        EXPECT_EQ (opened, c.second) << "y " << c.first;
    }
}

TEST_F (AdvancedEnvelopePanelTest, GalleryShowsBothSynthPageEnvelopesInDarkAndLight)
{
    auto& page = *PluginEditorTestAccess::synthPanel (*editor);
    page.setBounds (0, 0, 1170, 790);
    paged (1).setPage (true); // Mod Env 2 with its DAHDSR picture under Amp Env's shape
    // The smallest rectangle of the page that holds both pairs. The pictures are cropped to it, so
    // pixel positions below are relative to its corner, not to the page.
    const auto area = paged (0).getBounds().getUnion (paged (1).getBounds());
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        editor->applyThemeByKey (key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        const auto picture = orlune::test::ui::paintToImage (page).getClippedImage (area);
        // The page titles are drawn: taking them away changes many pixels.
        for (auto* pair : {&paged (0), &paged (1)})
        {
            const auto text = pair->pageTitleLabel.getText();
            pair->pageTitleLabel.setText ({}, juce::dontSendNotification);
            const auto without = orlune::test::ui::paintToImage (page).getClippedImage (area);
            // The title goes back before the next picture is taken; otherwise it would be missing
            // from the following theme's gallery image.
            pair->pageTitleLabel.setText (text, juce::dontSendNotification);
            // Converts the label's bounds from the pair to the page and then to the cropped
            // picture. A label at (4, 2) in a pair at (600, 400), with the area starting at (600,
            // 100), lands at (4, 302).
            const auto title = pair->pageTitleLabel.getBounds() + pair->getPosition() - area.getPosition();
            // Counts the pixels inside the title that differ clearly between the two pictures. The
            // distance limit of 40 ignores faint differences, and more than 30 such pixels are
            // required, so a title drawn in nearly the background's colour fails.
            int ink = 0;
            for (int y = title.getY(); y < title.getBottom(); ++y)
                for (int x = title.getX(); x < title.getRight(); ++x)
                    ink += orlune::test::ui::colourDistance (picture.getPixelAt (x, y), without.getPixelAt (x, y)) > 40;
            EXPECT_GT (ink, 30) << text;
        }
        // The theme key containing "paper" gives "envelope-compact-light.png", the other
        // "envelope-compact.png", so the two pictures do not share a name.
        orlune::test::ui::writeToGallery (picture, juce::String ("envelope-compact")
                                                       + (juce::String (key).contains ("paper") ? "-light" : "") + ".png");
    }
}
