/*
 * Checks the synth page inside an open editor: where its parts land at several sizes, how its
 * controls and parameters move one another, which child requests reach which callbacks, and how it
 * is torn down and painted. The fixture resets the sync parameters, opens the editor and hands the
 * tests its live page. Most tests then resize that page or work its controls directly and read
 * bounds, parameter values or recorded calls back at once. The processor is shared by the suite,
 * so a test that moves a parameter should put it back. The tests of help buttons and teardown also
 * build cores, panels or whole pages of their own, with local attachment lists that must be
 * emptied before the controls they serve.
 */
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/filter/FilterPanel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/lookandfeel/HexagonalToggleLookAndFeel.h"
#include "ui/modulation/LfoHubPanel.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/PrismCoreComponent.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/DeltaCoreComponent.h"
#include "ui/synth/DeltaRoutingComponent.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The synth page of an editor over the suite's processor, as the editor builds it. Each
// test starts with sync off, mode "Off" and the filter labels shown.
class SynthPanelTest : public OpenEditorTestFixture
{
protected:
    void SetUp() override
    {
        // Both values are set before the base SetUp, so the page is built from them. SYNC_MODE
        // goes first because a change of mode can drive OSC_SYNC; in this order the explicit write
        // to OSC_SYNC has the last word.
        setParameter ("SYNC_MODE", 0.0f);
        setParameter ("OSC_SYNC", 0.0f);
        OpenEditorTestFixture::SetUp();
    }

    // The editor owns the page. The reference is good only as long as the fixture's editor lives.
    SynthPanel& page() { return *PluginEditorTestAccess::synthPanel (*editor); }
};

// Counts the value changes a parameter announces.
struct SynthPageChangeCounter : juce::AudioProcessorParameter::Listener
{
    // Registers itself with the parameter, so counting starts at construction and earlier changes
    // are not included. The parameter is held by reference and must outlive the counter.
    explicit SynthPageChangeCounter (juce::AudioProcessorParameter& p)
        : watched (p)
    {
        watched.addListener (this);
    }
    // Without this the parameter would keep a pointer to a dead listener and call it on its next
    // change.
    ~SynthPageChangeCounter() override { watched.removeListener (this); }
    // Counts notifications, not differences: a parameter told to take the value it already has
    // would still add one if it announced it. That is what lets a test tell real changes from
    // needless sends.
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& watched;
    int changes = 0;
};

// The centre column's components, which show and hide together.
std::vector<juce::Component*> synthPageCentreColumn (SynthPanel& page)
{
    // Raw pointers into the page, collected afresh on each call. The list must not be kept beyond
    // the page.
    return {page.deltaCore.get(),      page.deltaRouting.get(), &page.syncModeSelector, page.syncAmountKnob.get(),
            page.deltaLevelKnob.get(), page.mixKnob.get(),      page.panKnob.get(),     &page.syncAmountLabel,
            &page.deltaLevelLabel,     &page.mixLabel,          &page.panLabel};
}
} // namespace

// Compares the bounds of the page's parts with fixed numbers at 1170 x 790, then spot-checks the
// smaller editor size. A deliberate layout change means editing this table, and the hotspot rows
// along with the panels they sit on.
TEST_F (SynthPanelTest, LaysTheWholePageOutAtTheStandaloneSize)
{
    using Rect = juce::Rectangle<int>;
    auto& p = page();
    p.setBounds (0, 0, 1170, 790);

    struct Placed
    {
        const char* name;
        juce::Component* component;
        Rect bounds;
    };
    // The numbers fit together. The oscillator panels take 271 at each end of the 686 wide frame
    // and leave 144 for the centre column, so a 140 Delta section has 2 px on both sides. In the
    // filter frame 459 - 82 = 377 is split into 188 and 189, the odd pixel going to the second
    // filter. The Prism and LFO contents sit 6 px inside their frames: 297 - 12 = 285 high.
    for (const auto& c : {
             Placed{"oscillator frame", &p.oscillatorGroup, {10, 10, 686, 458}},
             Placed{"oscillator 1", p.oscillatorPanels[0].get(), {10, 10, 271, 458}},
             Placed{"oscillator 2", p.oscillatorPanels[1].get(), {425, 10, 271, 458}},
             Placed{"Delta core", p.deltaCore.get(), {283, 54, 140, 140}},
             Placed{"Delta routing", p.deltaRouting.get(), {283, 320, 140, 140}},
             Placed{"sync selector", &p.syncModeSelector, {319, 80, 68, 18}},
             Placed{"sync amount", p.syncAmountKnob.get(), {306, 220, 34, 34}},
             Placed{"Delta level", p.deltaLevelKnob.get(), {366, 220, 34, 34}},
             Placed{"mix", p.mixKnob.get(), {318, 276, 34, 34}},
             Placed{"pan", p.panKnob.get(), {354, 276, 34, 34}},
             Placed{"filter frame", &p.filterGroup, {706, 10, 459, 458}},
             Placed{"filter 1", p.filter1Panel.get(), {706, 25, 188, 443}},
             Placed{"filter 2", p.filter2Panel.get(), {976, 25, 189, 443}},
             Placed{"Prism frame", &p.prismGroup, {290, 483, 406, 297}},
             Placed{"Prism core 1", p.prismCores[0].get(), {296, 489, 197, 285}},
             Placed{"Prism core 2", p.prismCores[1].get(), {493, 489, 197, 285}},
             Placed{"LFO frame", &p.lfoGroup, {706, 483, 459, 297}},
             Placed{"LFO hub", p.lfoHub.get(), {712, 489, 447, 285}},
             Placed{"envelopes A", p.envelopePanels[0].get(), {10, 484, 270, 146}},
             Placed{"envelopes B", p.envelopePanels[1].get(), {10, 632, 270, 147}},
             Placed{"synth help", p.synthHotspot.get(), {668, 14, 24, 24}},
             Placed{"filter help", p.filterHotspot.get(), {1137, 14, 24, 24}},
             // Left of the envelope panel's two mode buttons, 2 px above its top edge.
             Placed{"envelope help", p.envelopeHotspot.get(), {198, 482, 24, 24}},
             // Right of the second core's hexagon, above its ZOZ-flux toggle.
             Placed{"Prism help", p.prismHotspot.get(), {672, 649, 24, 24}},
         })
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.component->getBounds(), c.bounds);
    }
    for (auto* shown : synthPageCentreColumn (p))
        EXPECT_TRUE (shown->isVisible());
    // The mixer frame takes no part in this layout: it must be hidden and also have no area.
    EXPECT_FALSE (p.mixerGroup.isVisible());
    EXPECT_TRUE (p.mixerGroup.getBounds().isEmpty());

    // The captions ride above their knobs.
    EXPECT_EQ (p.mixLabel.getAttachedComponent(), p.mixKnob.get());
    // An attached label is placed by JUCE whenever its owner moves. Attached above, it shares the
    // knob's x and ends where the knob begins, which the next two checks confirm.
    EXPECT_FALSE (p.mixLabel.isAttachedOnLeft());
    EXPECT_EQ (p.mixLabel.getBottom(), p.mixKnob->getY());
    EXPECT_EQ (p.mixLabel.getX(), p.mixKnob->getX());

    // The filter row's middle column: labels switch, routing, link and balance.
    EXPECT_EQ (p.labelsToggle.getBounds(), Rect (922, 204, 25, 25));
    EXPECT_EQ (p.filterRoutingSelector.getBounds(), Rect (900, 131, 70, 20));
    EXPECT_EQ (p.filterLinkToggle.getBounds(), Rect (910, 281, 50, 20));
    EXPECT_EQ (p.filterBalanceKnob->getBounds(), Rect (913, 322, 45, 45));
    EXPECT_EQ (p.balanceLabel.getBounds(), Rect (894, 365, 82, 16));

    // In the editor, with the keyboard below, the page is 1072 x 670: the frame is 386 high,
    // so the Delta sections are 120 px.
    p.setBounds (0, 0, 1072, 670);
    // The selector stays centred on the Delta core while both move: 263 + 60 and 289 + 34 are both
    // 323. At the larger size 283 + 70 and 319 + 34 are both 353.
    EXPECT_EQ (p.deltaCore->getBounds(), Rect (263, 54, 120, 120));
    EXPECT_EQ (p.syncModeSelector.getBounds(), Rect (289, 44, 68, 18));
}

// Probes the layout on both sides of its thresholds, then at sizes too small for all the parts,
// where widths must stop at zero and not turn negative.
TEST_F (SynthPanelTest, CentreColumnAndDeltaSizeFollowTheOscillatorFrame)
{
    auto& p = page();
    struct Case
    {
        int width, height;
        int frameWidth, frameHeight;
        bool shown;
        int deltaSize;
    };
    // 867 and 869 wide give frames of 504 and 505 (a centre column of 50 and 51); 692 and
    // 694 high give frames of 399 and 400.
    for (const auto& c : {Case{867, 790, 504, 458, false, 0}, Case{869, 790, 505, 458, true, 140},
                          Case{1170, 692, 686, 399, true, 120}, Case{1170, 694, 686, 400, true, 140}})
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        p.setBounds (0, 0, c.width, c.height);
        EXPECT_EQ (p.oscillatorGroup.getWidth(), c.frameWidth);
        EXPECT_EQ (p.oscillatorGroup.getHeight(), c.frameHeight);
        for (auto* component : synthPageCentreColumn (p))
            EXPECT_EQ (component->isVisible(), c.shown);
        if (c.shown)
        {
            EXPECT_EQ (p.deltaCore->getWidth(), c.deltaSize);
            EXPECT_EQ (p.deltaRouting->getHeight(), c.deltaSize);
        }
        // The toggle and its label stay hidden whether or not the centre column is shown; the mode
        // selector is the visible control for sync.
        EXPECT_FALSE (p.syncToggle.isVisible());
        EXPECT_FALSE (p.syncLabel.isVisible());
        // The two oscillator panels and the column's gaps fill the frame exactly.
        EXPECT_EQ (p.oscillatorPanels[1]->getRight(), p.oscillatorGroup.getRight());
    }

    // A narrow page: the envelope column takes everything, the Prism and LFO frames nothing.
    p.setBounds (0, 0, 250, 400);
    EXPECT_EQ (p.envelopePanels[0]->getWidth(), 230);
    EXPECT_EQ (p.prismGroup.getWidth(), 0);
    EXPECT_EQ (p.lfoGroup.getWidth(), 0);
    EXPECT_EQ (p.prismCores[1]->getWidth(), 0);
    EXPECT_TRUE (p.prismHotspot->getBounds().isEmpty());

    // A filter frame narrower than 82: the first filter gets no width and the middle column
    // starts left of the frame.
    p.setBounds (0, 0, 210, 400);
    // An assertion, because the positions checked below hold for a frame of exactly this width.
    ASSERT_EQ (p.filterGroup.getWidth(), 75);
    EXPECT_EQ (p.filter1Panel->getWidth(), 0);
    // The column starts 3 px left of the frame and is 78 wide; the 70 px selector is centred in it
    // by taking off half its width, 35. As -3 + 78 = 75, the second filter begins right on the
    // frame's right edge.
    EXPECT_EQ (p.filterRoutingSelector.getX(), p.filterGroup.getX() - 3 + 78 / 2 - 35);
    EXPECT_EQ (p.filter2Panel->getX(), p.filterGroup.getX() - 3 + 78);
}

// Follows one change counter through a fixed series of steps. The expected counts are running
// totals, so a step added or moved shifts the numbers after it.
TEST_F (SynthPanelTest, SyncModeDrivesOscSyncAndSendsOnlyRealChanges)
{
    auto& p = page();
    // Item ids start at 1, since JUCE uses 0 for "nothing selected". The parameter value is the id
    // less one: id 3 stands for SYNC_MODE 2.
    EXPECT_EQ (p.syncModeSelector.getNumItems(), 5);
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ (p.syncModeSelector.indexOfItemId (id), id - 1);
    EXPECT_EQ (p.syncModeSelector.getItemText (0), "Off");
    EXPECT_EQ (p.syncModeSelector.getItemText (2), "Hard");
    // The texts are looked up through their ids, so this ties "Ser" and "Par" to ids 1 and 2 and
    // says nothing about their order in the list.
    EXPECT_EQ (p.filterRoutingSelector.getItemText (p.filterRoutingSelector.indexOfItemId (1)), "Ser");
    EXPECT_EQ (p.filterRoutingSelector.getItemText (p.filterRoutingSelector.indexOfItemId (2)), "Par");

    // Created after the page is up, so the resets in SetUp are not counted.
    SynthPageChangeCounter sync (parameter ("OSC_SYNC"));
    // A synchronous notification runs the selector's listeners before the call returns, so the
    // parameters can be read on the next line without pumping messages.
    p.syncModeSelector.setSelectedId (3, juce::sendNotificationSync); // "Hard"
    EXPECT_EQ (valueOf ("OSC_SYNC"), 1.0f);
    EXPECT_EQ (valueOf ("SYNC_MODE"), 2.0f);
    EXPECT_TRUE (p.syncToggle.getToggleState()) << "the hidden toggle mirrors OSC_SYNC";
    EXPECT_EQ (sync.changes, 1);

    p.syncModeSelector.setSelectedId (4, juce::sendNotificationSync); // "Soft": sync is already on
    // The mode moves on from 2 to 3, but the count stays at 1: sync was already on and must not be
    // sent again.
    EXPECT_EQ (valueOf ("SYNC_MODE"), 3.0f);
    EXPECT_EQ (sync.changes, 1);

    p.syncModeSelector.setSelectedId (1, juce::sendNotificationSync); // "Off"
    EXPECT_EQ (valueOf ("OSC_SYNC"), 0.0f);
    EXPECT_EQ (sync.changes, 2);

    // A preset or automation moving SYNC_MODE reaches the selector and runs the same rule.
    setParameter ("SYNC_MODE", 4.0f);
    // The value 4 selects id 5, the same offset of one in the other direction.
    EXPECT_EQ (p.syncModeSelector.getSelectedId(), 5);
    EXPECT_EQ (valueOf ("OSC_SYNC"), 1.0f);
    setParameter ("SYNC_MODE", 0.0f);
    EXPECT_EQ (valueOf ("OSC_SYNC"), 0.0f);
    // One change for "Hard", none for "Soft", one for "Off", and one each for the two moves of
    // SYNC_MODE from outside make 4.
    EXPECT_EQ (sync.changes, 4);

    // OSC_SYNC moved alone is left alone until the mode changes again.
    setParameter ("OSC_SYNC", 1.0f);
    EXPECT_EQ (sync.changes, 5);
    // JUCE sends nothing when the id is already the selected one, so the rule that would switch
    // sync off does not run and OSC_SYNC keeps its 1.
    p.syncModeSelector.setSelectedId (1, juce::sendNotificationSync); // unchanged: nothing runs
    EXPECT_EQ (valueOf ("OSC_SYNC"), 1.0f);
    setParameter ("OSC_SYNC", 0.0f);
}

// Walks a table of the page's own knobs, checking texts, fonts and the link to the parameter, and
// then looks at the selectors and toggles, which do not fit the table.
TEST_F (SynthPanelTest, OwnControlsCarryTheirReadoutsCaptionsAndTooltips)
{
    auto& p = page();
    struct Knob
    {
        ModulatableKnob* knob;
        juce::Label* caption;
        const char* parameterId;
        const char* readout;
        const char* captionText;
        float captionHeight;
        const char* tooltip;
    };
    // The readout name and the caption can differ: the mix knob reports "Osc Mix" while the
    // caption above it says just "Mix".
    for (const auto& c : {
             Knob{p.syncAmountKnob.get(), &p.syncAmountLabel, "SYNC_AMOUNT", "Amount", "Amount", 9.0f,
                  "Sync Frequency Amount"},
             Knob{p.deltaLevelKnob.get(), &p.deltaLevelLabel, "DELTA_LEVEL", "Delta", "Delta", 9.0f,
                  "Delta Core Level"},
             Knob{p.mixKnob.get(), &p.mixLabel, "MIX", "Osc Mix", "Mix", 10.0f, "Oscillator Mix (1 <> 2)"},
             Knob{p.panKnob.get(), &p.panLabel, "PAN", "Pan", "Pan", 10.0f, "Master Pan"},
             Knob{p.filterBalanceKnob.get(), &p.balanceLabel, "FILTER_BALANCE", "Filter Balance", "Balance", 12.0f,
                  "Filter 1/2 Balance"},
         })
    {
        SCOPED_TRACE (c.parameterId);
        EXPECT_EQ (c.knob->getParameterId(), c.parameterId);
        EXPECT_EQ (c.knob->getDisplayName(), c.readout);
        EXPECT_EQ (c.knob->getTooltip(), c.tooltip);
        EXPECT_EQ (c.knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (c.knob->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (c.caption->getText(), c.captionText);
        EXPECT_FLOAT_EQ (c.caption->getFont().getHeight(), c.captionHeight);
        // Picks out the four small captions, of 9 and 10 px. The 12 px balance caption is exempt
        // from the typeface and mouse checks.
        if (c.captionHeight < 12.0f)
        {
            EXPECT_EQ (c.caption->getFont().getTypefaceName(), "Rajdhani");
            // Both flags start as true, the opposite of what is expected, so the checks can pass
            // only if the label's own settings were written into them.
            bool self = true, children = true;
            c.caption->getInterceptsMouseClicks (self, children);
            EXPECT_FALSE (self);
            EXPECT_FALSE (children);
        }

        // The knob moves its parameter.
        c.knob->setValue (c.knob->getMaximum(), juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (parameter (c.parameterId).getValue(), 1.0f);
        c.knob->setValue (c.knob->getMinimum(), juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (parameter (c.parameterId).getValue(), 0.0f);
        // Puts the default back for the tests that follow on the same processor. Both calls use
        // the normalised scale, so no conversion is needed.
        parameter (c.parameterId).setValueNotifyingHost (parameter (c.parameterId).getDefaultValue());
    }
    // A property that was never set reads as false, so the pan knob passes whether the entry is
    // missing or switched off.
    EXPECT_TRUE ((bool)p.mixKnob->getProperties()["drawBipolar"]);
    EXPECT_TRUE ((bool)p.filterBalanceKnob->getProperties()["drawBipolar"]);
    EXPECT_FALSE ((bool)p.panKnob->getProperties()["drawBipolar"]);

    EXPECT_EQ (p.syncModeSelector.getTooltip(),
               "Select the sync algorithm. Off disables sync; any other mode engages sync automatically.");
    EXPECT_EQ (p.filterRoutingSelector.getTooltip(), "Filter routing: Ser = Serial, Par = Parallel");
    EXPECT_EQ (p.filterLinkToggle.getButtonText(), "LINK");
    EXPECT_TRUE (p.filterLinkToggle.keysealEnabled);
    EXPECT_EQ (p.filterLinkToggle.bridge.parameterId, "FILTER_LINK");
    EXPECT_EQ (p.syncModeSelector.bridge.parameterId, "SYNC_MODE");
    EXPECT_EQ (p.filterRoutingSelector.parameterId, "FILTER_ROUTING");

    // Both hexagon toggles share the page's hexagon look; the labels switch starts on.
    EXPECT_EQ (&p.labelsToggle.getLookAndFeel(), p.hexToggleLookAndFeel.get());
    EXPECT_EQ (&p.syncToggle.getLookAndFeel(), p.hexToggleLookAndFeel.get());
    EXPECT_TRUE (p.labelsToggle.getToggleState());
    // The colour is written as ARGB, so the orange has an alpha of b2, or 178 of 255, about 70
    // percent.
    EXPECT_EQ (p.labelsToggle.findColour (juce::ToggleButton::tickColourId), juce::Colour (0xb2ff8c00));

    // Ids 2 and 1 map to parameter values 1 and 0. Ending on id 1 leaves the routing at 0.
    p.filterRoutingSelector.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (valueOf ("FILTER_ROUTING"), 1.0f);
    p.filterRoutingSelector.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (valueOf ("FILTER_ROUTING"), 0.0f);
}

// Spot-checks single ids first, then gathers the ids from the children and looks each one up in
// the parameter tree, so that a misspelt id fails here and does not leave a control without a
// parameter.
TEST_F (SynthPanelTest, ChildrenGetTheirParameterIds)
{
    auto& p = page();
    auto& tree = processor->getValueTreeState();

    EXPECT_EQ (OscillatorPanelTestAccess::parameterIds (*p.oscillatorPanels[0])[1], "osc1_forge_mode");
    EXPECT_EQ (OscillatorPanelTestAccess::parameterIds (*p.oscillatorPanels[1])[1], "osc2_forge_mode");
    EXPECT_EQ (OscillatorPanelTestAccess::parameterIds (*p.oscillatorPanels[1])[12], "OSC2_UNISON_BLEND");
    EXPECT_EQ (p.oscillatorPanels[1]->oscillatorNumber(), 2);
    EXPECT_EQ (p.prismCores[0]->warpAmountParamID, "OSC1_WARP_AMOUNT");
    EXPECT_EQ (p.prismCores[1]->warpModeParamID, "OSC2_WARP_MODE");
    EXPECT_EQ (p.prismCores[1]->mutateGainParamID, "OSC2_MUTATE_SMF_GAIN");
    EXPECT_EQ (p.filter2Panel->characterSlider.parameterId, "FILTER2_CHARACTER");
    EXPECT_EQ (p.lfoHub->layoutMode, LfoHubPanel::LayoutMode::Compact);

    // Every id the page hands on names a parameter of the tree (the Dedav modes are state
    // of the oscillator panels, not parameters).
    juce::StringArray handed;
    for (auto& oscillator : p.oscillatorPanels)
        for (const auto& id : OscillatorPanelTestAccess::parameterIds (*oscillator))
            if (!id.endsWith ("_forge_mode"))
                handed.add (id);
    for (auto& core : p.prismCores)
        handed.addArray ({core->warpAmountParamID, core->warpModeParamID, core->mutateAmountParamID, core->mutateModeParamID,
                          core->mutateDensityParamID, core->mutateDecayParamID, core->mutateGainParamID});
    for (auto* filter : {p.filter1Panel.get(), p.filter2Panel.get()})
        handed.addArray ({filter->typeParameterId, filter->cutoffKnob->getParameterId(),
                          filter->resonanceKnob->getParameterId(), filter->driveKnob->getParameterId(),
                          filter->envAmountSlider.parameterId, filter->keytrackSlider.parameterId,
                          filter->characterSlider.parameterId});
    for (auto& envelope : p.envelopePanels)
        for (const auto* ids : {&envelope->paramsA, &envelope->paramsB})
        {
            handed.addArray (ids->dahdsrIds);
            handed.addArray ({ids->modeSwitchId, ids->playModeId, ids->loopEnableId, ids->rateSyncId, ids->timeScaleId,
                              ids->releaseTimeId});
        }
    // Guards the loop below, which would pass on an empty list. Two oscillator panels give 12 each
    // after the skipped mode, two Prism cores 7 each, two filters 7 each, and four envelopes 13
    // each: 7 in dahdsrIds and 6 named singly.
    EXPECT_EQ (handed.size(), 24 + 14 + 14 + 52);
    // getParameter returns null for an id the tree does not know.
    for (const auto& id : handed)
        EXPECT_NE (tree.getParameter (id), nullptr) << id;

    // The paged envelope panels: amplitude with modulation 1, filter with modulation 2.
    struct Envelope
    {
        const char* titleA;
        const char* titleB;
        int indexA, indexB;
        const char* prefixA;
        const char* prefixB;
    };
    // The indices interleave: the first panel pages between envelopes 0 and 2, the second between
    // 1 and 3. An index is therefore not the panel number, and the MSEG reports depend on it.
    const Envelope expected[] = {{"Amp Env", "Mod Env 1", 0, 2, "AMP", "MOD1"},
                                 {"Filter Env", "Mod Env 2", 1, 3, "FILTER", "MOD2"}};
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE ((int)i);
        const auto& envelope = *p.envelopePanels[i];
        EXPECT_TRUE (envelope.isPaired);
        EXPECT_EQ (envelope.displayMode, AdvancedEnvelopePanel::Compact);
        EXPECT_EQ (envelope.titleA, expected[i].titleA);
        EXPECT_EQ (envelope.titleB, expected[i].titleB);
        EXPECT_EQ (envelope.envIndexA, expected[i].indexA);
        EXPECT_EQ (envelope.envIndexB, expected[i].indexB);
        EXPECT_EQ (envelope.paramsA.modeSwitchId, juce::String (expected[i].prefixA) + "_MODE_SWITCH");
        EXPECT_EQ (envelope.paramsB.modeSwitchId, juce::String (expected[i].prefixB) + "_MODE_SWITCH");
        EXPECT_EQ (envelope.paramsA.timeScaleId, juce::String (expected[i].prefixA) + "_MSEG_TIME");
        EXPECT_EQ (envelope.paramsB.timeScaleId, juce::String (expected[i].prefixB) + "_MSEG_TIME");
        EXPECT_EQ (envelope.getName(), "synthPanel.envelopePanel" + juce::String ((int)i + 1));
    }
    // The amplitude envelope is the exception to the prefix scheme: its mode switch is
    // "AMP_MODE_SWITCH", but its attack is plain "ATTACK".
    EXPECT_EQ (p.envelopePanels[0]->paramsA.dahdsrIds[1], "ATTACK");
    EXPECT_EQ (p.envelopePanels[1]->paramsB.dahdsrIds[1], "MOD2_ATTACK");
}

// Fires the children's callbacks by hand and notes what comes out of the page. The last part uses
// a real mouse event and follows it up to the editor's page switch.
TEST_F (SynthPanelTest, ChildRequestsReachOnlyTheirOwnCallbacks)
{
    auto& p = page();
    // Every callback writes its own tag here, so a request that went to the wrong one shows up by
    // name.
    juce::StringArray calls;
    p.onAmpMsegChanged = [&] (const juce::String& json) { calls.add ("amp " + json); };
    p.onFilterMsegChanged = [&] (const juce::String& json) { calls.add ("filter " + json); };
    p.onMod1MsegChanged = [&] (const juce::String& json) { calls.add ("mod1 " + json); };
    p.onMod2MsegChanged = [&] (const juce::String& json) { calls.add ("mod2 " + json); };
    p.onOpenAdvancedFilter = [&] { calls.add ("advanced filter"); };

    // One request: the panel that sends it, the envelope index it gives, and the single entry
    // expected in the log.
    struct Report
    {
        size_t panel;
        int index;
        const char* call; // empty: nothing is called
    };
    // A panel may speak only for its own two envelopes, 0 and 2 or 1 and 3. Index 1 from the first
    // panel must be dropped and not passed to the filter callback, and so must 7, which belongs to
    // no envelope.
    for (const auto& c :
         {Report{0, 0, "amp j"}, Report{0, 2, "mod1 j"}, Report{0, 1, ""}, Report{0, 3, ""}, Report{1, 1, "filter j"},
          Report{1, 3, "mod2 j"}, Report{1, 0, ""}, Report{1, 2, ""}, Report{0, 7, ""}})
    {
        SCOPED_TRACE (juce::String ((int)c.panel) + ", index " + juce::String (c.index));
        calls.clear();
        p.envelopePanels[c.panel]->onMsegChanged (c.index, "j");
        // Joining the log catches extra calls as well: two would give a text such as "amp j|mod1
        // j", which matches no row.
        EXPECT_EQ (calls.joinIntoString ("|"), c.call);
    }

    calls.clear();
    // Both filters lead to the same callback, which carries no hint of which one was clicked.
    p.filter1Panel->onDisplayDoubleClick();
    p.filter2Panel->onDisplayDoubleClick();
    EXPECT_EQ (calls, juce::StringArray ({"advanced filter", "advanced filter"}));

    // Unset callbacks are skipped.
    p.onAmpMsegChanged = nullptr;
    p.onOpenAdvancedFilter = nullptr;
    p.envelopePanels[0]->onMsegChanged (0, "j");
    p.filter1Panel->onDisplayDoubleClick();

    // A double click on a compact envelope panel's header opens the four-envelope page.
    p.setBounds (0, 0, 1170, 790);
    auto& envelope = *p.envelopePanels[1];
    envelope.mouseDoubleClick (orlune::test::ui::mouseEventAt (envelope, {100.0f, 30.0f}));
    // The miss at y = 30 is tried before the hit at y = 10, while the editor is still on the page
    // it started with; the other way round a wrong reaction would go unnoticed.
    EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 0) << "below the header nothing happens";
    envelope.mouseDoubleClick (orlune::test::ui::mouseEventAt (envelope, {100.0f, 10.0f}));
    // The page number is used as an index next. A negative one would turn into a huge size_t, so
    // the test has to stop here.
    ASSERT_GE (PluginEditorTestAccess::currentPage (*editor), 0);
    EXPECT_EQ (PluginEditorTestAccess::pages (*editor)[(size_t)PluginEditorTestAccess::currentPage (*editor)],
               PluginEditorTestAccess::envelopePage (*editor).get());
}

// Flips the labels switch off and on, and checks both the captions that must follow and the
// controls around them that must not.
TEST_F (SynthPanelTest, LabelsSwitchHidesOnlyTheFilterCaptionsAndBalance)
{
    auto& p = page();
    p.setBounds (0, 0, 1170, 790);
    // True only if all captions are in the asked state. It is therefore not enough to negate it:
    // with half of them hidden, both captionsShown (true) and captionsShown (false) are false.
    const auto captionsShown = [&p] (bool shown)
    {
        for (auto* filter : {p.filter1Panel.get(), p.filter2Panel.get()})
            for (auto* caption : filter->captionLabels())
                if (caption->isVisible() != shown)
                    return false;
        return p.balanceLabel.isVisible() == shown;
    };
    EXPECT_TRUE (captionsShown (true));

    // The state is set silently and the handler then called by hand, so it runs once, with the new
    // state already in place as after a real click.
    p.labelsToggle.setToggleState (false, juce::dontSendNotification);
    p.labelsToggle.onClick();
    EXPECT_FALSE (p.showFilterLabels);
    EXPECT_TRUE (captionsShown (false));
    // The casts give the list one element type; pointers to different classes could not be deduced
    // into a single initializer list.
    for (juce::Component* stays : {(juce::Component*)p.filterBalanceKnob.get(), (juce::Component*)&p.filterLinkToggle,
                                   (juce::Component*)&p.filterRoutingSelector, (juce::Component*)&p.syncModeSelector,
                                   (juce::Component*)&p.mixLabel, (juce::Component*)&p.labelsToggle})
        EXPECT_TRUE (stays->isVisible());

    p.labelsToggle.setToggleState (true, juce::dontSendNotification);
    p.labelsToggle.onClick();
    EXPECT_TRUE (captionsShown (true));
}

// Checks visibility and stacking order. JUCE draws children in list order, so the last ones lie in
// front and receive clicks first.
TEST_F (SynthPanelTest, HelpModeShowsTheHotspotsInFrontAlsoAfterALayout)
{
    using Rect = juce::Rectangle<int>;
    auto& p = page();
    p.setBounds (0, 0, 1170, 790);
    // The order matters: the first four are the page's children in the sequence expected at the
    // end of its child list. The fifth belongs to the LFO hub and is checked against the hub's own
    // children.
    std::vector<juce::Component*> hotspots{p.synthHotspot.get(), p.prismHotspot.get(), p.filterHotspot.get(),
                                           p.envelopeHotspot.get(), p.lfoHub->helpHotspot.get()};
    const auto lastChildren = [&p]
    {
        const int n = p.getNumChildComponents();
        return std::vector<juce::Component*>{p.getChildComponent (n - 4), p.getChildComponent (n - 3),
                                             p.getChildComponent (n - 2), p.getChildComponent (n - 1)};
    };

    EXPECT_EQ (p.synthHotspot->helpId, "help.synth");
    EXPECT_EQ (p.synthHotspot->stateKey, "engines");
    EXPECT_EQ (p.prismHotspot->helpId, "help.prism_core");
    EXPECT_EQ (p.filterHotspot->helpId, "help.filter_core");
    EXPECT_EQ (p.envelopeHotspot->helpId, "help.envelopes");
    EXPECT_TRUE (p.envelopeHotspot->stateKey.isEmpty());
    for (auto* hotspot : hotspots)
        EXPECT_FALSE (hotspot->isVisible());

    p.setHelpModeActive (true);
    for (auto* hotspot : hotspots)
        EXPECT_TRUE (hotspot->isVisible());
    EXPECT_TRUE (p.lfoHub->helpModeActive);

    // A child brought forward is put behind the hotspots again by the next layout.
    p.deltaCore->toFront (false);
    // The size has to differ from the one before, because JUCE does not lay a component out again
    // when its size stays the same.
    p.setBounds (0, 0, 1072, 670);
    EXPECT_EQ (lastChildren(), std::vector<juce::Component*> (hotspots.begin(), hotspots.begin() + 4));
    EXPECT_EQ (p.lfoHub->getChildComponent (p.lfoHub->getNumChildComponents() - 1), hotspots[4]);
    // These bounds are relative to the LFO hub, its parent, not to the page.
    EXPECT_EQ (hotspots[4]->getBounds(), Rect (22, 41, 24, 24));

    p.setHelpModeActive (false);
    for (auto* hotspot : hotspots)
        EXPECT_FALSE (hotspot->isVisible());
    EXPECT_FALSE (p.lfoHub->helpModeActive);
}

// Calls the two placement functions directly with components of chosen sizes. Their results are
// relative to the component passed in, and the page adds its position.
TEST_F (SynthPanelTest, HelpButtonsOfPrismCoresAndEnvelopePanels)
{
    using Rect = juce::Rectangle<int>;
    auto& p = page();
    // A core of its own, outside the page, can take extreme sizes without a page layout setting it
    // back.
    PrismCoreComponent core (*processor, *editor, 2);
    struct Case
    {
        int width, height;
        Rect area;
    };
    // 98 high leaves 74 below the tab strip, 97 only 73; 8 wide leaves no room.
    for (const auto& c :
         {Case{197, 285, {179, 160, 24, 24}}, Case{197, 97, {}}, Case{8, 285, {}}, Case{197, 98, {167, 30, 24, 0}}})
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        core.setSize (c.width, c.height);
        EXPECT_EQ (SynthPanel::prismHotspotArea (core), c.area);
    }

    // A paged compact panel places the button left of its mode buttons, on the header.
    auto& paged = *p.envelopePanels[0];
    paged.setSize (270, 146);
    const auto modes = paged.dahdsrModeButton.getBounds().getUnion (paged.msegModeButton.getBounds());
    // The button's place follows from this: 212 - 24 = 188 puts it against the left mode button,
    // and the centre at y = 10 less half of 24 gives -2. With the panel at (10, 484) on the page,
    // that is (198, 482).
    EXPECT_EQ (modes, Rect (212, 2, 32, 16));
    EXPECT_EQ (SynthPanel::envelopeHotspotArea (paged), Rect (188, -2, 24, 24));
    // At 12 high the button's centre moves to y = 6, half the panel's height, so its top is at -6.
    paged.setSize (270, 12);
    EXPECT_EQ (SynthPanel::envelopeHotspotArea (paged), Rect (188, -6, 24, 24));

    // Neither a single envelope nor the full look has such a place.
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments boxes;
    PanelBase::ButtonAttachments buttons;
    auto& tree = processor->getValueTreeState();
    for (auto mode : {AdvancedEnvelopePanel::Compact, AdvancedEnvelopePanel::Full})
    {
        AdvancedEnvelopePanel single (*processor, *editor, tree, sliders, boxes, buttons, "Amp Env", 0, mode,
                                      AdvancedEnvelopePanel::parameterIdsFor ("AMP"));
        single.setSize (270, 146);
        // Shows that the panel was laid out and has a mode button, so the empty area that follows
        // comes from the kind of panel and not from a missing layout.
        EXPECT_FALSE (single.dahdsrModeButton.getBounds().isEmpty());
        EXPECT_TRUE (SynthPanel::envelopeHotspotArea (single).isEmpty());
        // The full look's attachments belong to the lists, which go before the controls.
        sliders.clear();
        boxes.clear();
        buttons.clear();
    }
    {
        AdvancedEnvelopePanel fullPair (*processor, *editor, tree, sliders, boxes, buttons, "A", "B", 0, 2,
                                        AdvancedEnvelopePanel::Full, AdvancedEnvelopePanel::parameterIdsFor ("AMP"),
                                        AdvancedEnvelopePanel::parameterIdsFor ("MOD1"));
        fullPair.setSize (270, 146);
        EXPECT_TRUE (SynthPanel::envelopeHotspotArea (fullPair).isEmpty());
        sliders.clear();
        boxes.clear();
        buttons.clear();
    }

    // A paged panel without width counts as having no place either.
    paged.setSize (0, 146);
    EXPECT_TRUE (SynthPanel::envelopeHotspotArea (paged).isEmpty());

    // A page without room for the envelopes leaves the hotspot at the panel's origin,
    // without size.
    p.setBounds (0, 0, 1170, 20);
    // The layout overrides the sizes set by hand above. The hotspot check needs the panel at this
    // exact origin with no height.
    ASSERT_EQ (paged.getBounds(), Rect (10, 21, 270, 0));
    EXPECT_EQ (p.envelopeHotspot->getBounds(), Rect (10, 21, 0, 0));
}

// Records, when the first oscillator panel starts to go, whether both panels were shut
// down by then.
struct SynthPageFirstPanelWatch : juce::ComponentListener
{
    SynthPageFirstPanelWatch (OscillatorPanel& first, OscillatorPanel& second)
        : other (&second)
    {
        first.addComponentListener (this);
    }
    void componentBeingDeleted (juce::Component& component) override
    {
        auto& first = static_cast<OscillatorPanel&> (component);
        // The second panel must still exist at this point. If it is already gone, the SafePointer
        // is null and the result is false.
        bothShutDown = OscillatorPanelTestAccess::isShutDown (first) && other != nullptr &&
                       OscillatorPanelTestAccess::isShutDown (*other);
        // Tells "never called" apart from "called, but not shut down", since bothShutDown is false
        // in both cases.
        seen = true;
    }
    // Turns null by itself when the panel is deleted, where a plain pointer would be left
    // dangling.
    juce::Component::SafePointer<OscillatorPanel> other;
    bool seen = false, bothShutDown = false;
};

// Builds pages apart from the editor's own, so they can be destroyed in the middle of the test and
// the order of events observed.
TEST_F (SynthPanelTest, TeardownShutsTheOscillatorPanelsDownFirst)
{
    // The pages built below are given these lists by name, so the lists are declared first and
    // outlive them.
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments boxes;
    PanelBase::ButtonAttachments buttons;
    const auto makePage = [&]
    {
        auto page = std::make_unique<SynthPanel> (*editor, processor->getValueTreeState(), sliders, buttons, boxes);
        page->setBounds (0, 0, 1170, 790);
        return page;
    };
    // The editor empties its attachment lists before its pages go.
    const auto destroy = [&] (std::unique_ptr<SynthPanel>& page)
    {
        // An attachment removes itself from its control when it is destroyed, so the control has
        // to be alive then. Resetting the page first would leave the lists pointing at deleted
        // controls.
        sliders.clear();
        boxes.clear();
        buttons.clear();
        page.reset();
    };

    auto page = makePage();
    EXPECT_TRUE (page->oscillatorPanels[0]->isTimerRunning());
    {
        // The inner scope keeps the watch alive across the destruction of the page it listens to
        // and ends it before the second page is made.
        SynthPageFirstPanelWatch watch (*page->oscillatorPanels[0], *page->oscillatorPanels[1]);
        destroy (page);
        EXPECT_TRUE (watch.seen);
        EXPECT_TRUE (watch.bothShutDown);
    }

    // Only the first shutdown does anything; the page's own then finds the panel done.
    page = makePage();
    auto& second = *page->oscillatorPanels[1];
    // Called twice to show that a repeated shutdown is harmless. The panel then has its timer
    // stopped, while the other one keeps running.
    second.shutdown();
    second.shutdown();
    EXPECT_TRUE (OscillatorPanelTestAccess::isShutDown (second));
    EXPECT_FALSE (second.isTimerRunning());
    EXPECT_TRUE (page->oscillatorPanels[0]->isTimerRunning());
    // The page now shuts down a panel that is already done; getting through this call is the
    // check.
    destroy (page);
}

// Paints the page in two themes and judges the pictures by counting pixels, with low minimums, so
// small differences in font rendering do not matter.
TEST_F (SynthPanelTest, PaintsTheThemeBackgroundAndItsFramesInLightAndDark)
{
    auto& p = page();
    p.setBounds (0, 0, 1170, 790);
    // Help mode is on so that the synth hotspot is in the picture for its check below.
    p.setHelpModeActive (true);
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        editor->applyThemeByKey (key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        const auto picture = orlune::test::ui::paintToImage (p);
        const auto background =
            PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId);
        // The point lies in the 10 px left margin, below the envelopes, which end at y = 779. No
        // child covers it, so the page's own background shows.
        EXPECT_TRUE (orlune::test::ui::pixelMatches (picture, 2, 780, background, 2)) << "the margin";

        // The frame titles (what changes in their strips when the titles go), the centre
        // captions and the link toggle's text are drawn.
        p.oscillatorGroup.setText ({});
        p.filterGroup.setText ({});
        const auto untitled = orlune::test::ui::paintToImage (p);
        p.oscillatorGroup.setText ("Oscillators");
        p.filterGroup.setText ("Filter");
        for (auto* group : {&p.oscillatorGroup, &p.filterGroup})
        {
            const auto strip = group->getBounds().withHeight (14);
            int ink = 0;
            for (int y = strip.getY(); y < strip.getBottom(); ++y)
                for (int x = strip.getX(); x < strip.getRight(); ++x)
                    ink +=
                        orlune::test::ui::colourDistance (picture.getPixelAt (x, y), untitled.getPixelAt (x, y)) > 40;
            EXPECT_GT (ink, 30) << group->getText() << " is drawn";
        }
        // Enough pixels must stand out from the background to show that something was drawn; what
        // was drawn is not checked.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, p.mixLabel.getBounds(), background), 5);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, p.filterLinkToggle.getBounds(), background),
                   10);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, p.synthHotspot->getBounds(), background), 20);
        // The two themes get different names, synth-page-help.png and synth-page-help-light.png,
        // so the second picture does not overwrite the first.
        orlune::test::ui::writeToGallery (picture, juce::String ("synth-page-help") +
                                                       (juce::String (key).contains ("paper") ? "-light" : "") +
                                                       ".png");
    }
}
