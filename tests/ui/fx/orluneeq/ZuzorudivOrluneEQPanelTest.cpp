#include "ui/fx/rack/FxRackTestSupport.h"

#include "core/OrluneEQSchema.h"
#include "core/ZuzorudivStateIds.h"
#include "processor/state/FxRackStateTrees.h"
#include "support/MessagePump.h"
#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/orluneeq/ZuzorudivOrluneEQPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using EqPanel = Zuzorudiv::ZuzorudivOrluneEQPanel;
using EqLook = Zuzorudiv::OrluneEQVisuals;

// A dynamic EQ panel with the three attachment lists a card would own; the attachments go
// before the panel, as the card frees them.
struct EqPanelHarness
{
    EqPanelHarness (MirewhelpAudioProcessorEditor& editor, int lane)
        : panel (std::make_unique<EqPanel> (editor, PluginEditorTestAccess::audioProcessor (editor),
                                            PluginEditorTestAccess::audioProcessor (editor).getValueTreeState(), lane,
                                            sliders, combos, buttons))
    {
    }
    ~EqPanelHarness()
    {
        buttons.clear();
        combos.clear();
        sliders.clear();
        panel.reset();
    }

    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    std::unique_ptr<EqPanel> panel;
};

void setEqParameter (MirewhelpAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

std::vector<ModulatableKnob*> bandKnobsOf (EqPanel& panel)
{
    std::vector<ModulatableKnob*> knobs;
    for (auto& band : panel.bands)
        for (auto* knob : {band.freqKnob.get(), band.qKnob.get(), band.gainKnob.get(), band.dynThreshKnob.get(),
                           band.dynAmountKnob.get()})
            knobs.push_back (knob);
    return knobs;
}

class OrluneEQPanel : public orlune::test::ui::FxRackEditorSuite
{
protected:
    void SetUp() override
    {
        FxRackEditorSuite::SetUp();
        // Every test starts from the lane's defaults.
        for (const auto& field : Orlune::OrluneEQSchema::kFields)
            if (auto* parameter = processor->getValueTreeState().getParameter (
                    Orlune::OrluneEQSchema::makeLaneParamId (0, field.field)))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
};
} // namespace

// Every control binds to its lane field: the knobs with their EQ targets and display names,
// the type and slope lists, and the card's lists get every attachment but the mode's.
TEST_F (OrluneEQPanel, ControlsBindToTheLaneFields)
{
    EqPanelHarness h (*editor, 0);
    auto& panel = *h.panel;

    const auto& q = *panel.bands[3].qKnob;
    EXPECT_EQ (q.getParameterId(), "zuzorudiv_0_oeq_b4_q");
    EXPECT_EQ (q.eqSelector, 17);
    EXPECT_EQ (q.getDisplayName(), "ORLUNE EQ / B4 / Q");
    EXPECT_EQ (panel.bands[5].dynAmountKnob->eqSelector, 30);
    EXPECT_EQ (panel.bands[0].freqKnob->eqSelector, 1);
    EXPECT_EQ (panel.bands[2].dynThreshKnob->getDisplayName(), "ORLUNE EQ / B3 / THRESH");
    EXPECT_EQ (panel.outputKnob->getDisplayName(), "ORLUNE EQ / OUTPUT");
    EXPECT_EQ (panel.outputKnob->getParameterId(), "zuzorudiv_0_oeq_output");
    EXPECT_EQ (panel.outputKnob->eqSelector, 0);
    EXPECT_FALSE (panel.outputKnob->modulationEnabled);

    const juce::StringArray types{"LOW PASS", "HIGH PASS", "LOW SHELF", "HIGH SHELF", "PEAK", "NOTCH", "BAND PASS"};
    const juce::StringArray slopes{"12 dB/oct", "24 dB/oct", "36 dB/oct", "48 dB/oct"};
    const auto& typeBox = panel.bands[0].typeBox;
    const auto& slopeBox = panel.bands[0].slopeBox;
    ASSERT_EQ (typeBox.getNumItems(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (typeBox.getItemText (i), types[i]);
        EXPECT_EQ (typeBox.getItemId (i), i + 1);
    }
    ASSERT_EQ (slopeBox.getNumItems(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (slopeBox.getItemText (i), slopes[i]);
        EXPECT_EQ (slopeBox.getItemId (i), i + 1);
    }
    // The attachments show the defaults: band 1 a low shelf, band 5 a high shelf.
    EXPECT_EQ (typeBox.getText(), "LOW SHELF");
    EXPECT_EQ (panel.bands[4].typeBox.getText(), "HIGH SHELF");
    EXPECT_EQ (slopeBox.getText(), "24 dB/oct");

    EXPECT_EQ (h.sliders.size(), 31u);
    EXPECT_EQ (h.combos.size(), 12u);
    EXPECT_EQ (h.buttons.size(), 12u);
    EXPECT_NE (panel.modeAttachment, nullptr);

    struct Readout
    {
        float value;
        const char* text;
    };
    for (const auto& r : {Readout{-0.0003f, "0.00"}, Readout{-0.5f, "CUT 0.50"}, Readout{0.25f, "BOOST 0.25"}})
        EXPECT_EQ (panel.bands[1].dynAmountKnob->formatBaseValueReadout (r.value), r.text) << r.value;

    // Roles and marks the look-and-feel reads.
    const auto role = [] (const juce::Component& c) { return c.getProperties()[EqLook::roleProperty].toString(); };
    EXPECT_EQ (role (panel.bandButtons[2]), "rail");
    EXPECT_EQ ((int)panel.bandButtons[2].getProperties()[EqLook::bandProperty], 2);
    EXPECT_EQ (role (panel.previousBandButton), "arrow");
    EXPECT_EQ (role (typeBox), "type");
    EXPECT_EQ (role (slopeBox), "slope");
    EXPECT_EQ (role (panel.bands[0].dynToggle), "switch");
    EXPECT_TRUE ((bool)panel.bands[0].dynToggle.getProperties()[EqLook::notApplicableProperty]);
    EXPECT_FALSE ((bool)panel.bands[0].enableToggle.getProperties()[EqLook::notApplicableProperty]);
    EXPECT_EQ (role (panel.modeButtons[1]), "segment");
    EXPECT_EQ (role (panel.analyzerStatusButton), "status");
    EXPECT_EQ (panel.analyzerStatusButton.getName(), "ANALYZER");
    EXPECT_EQ (role (panel.bypassButton), "shell");
    EXPECT_TRUE ((bool)panel.bypassButton.getProperties()[EqLook::accentProperty]);
    EXPECT_FALSE ((bool)panel.focusButton.getProperties()[EqLook::accentProperty]);
    EXPECT_FALSE (panel.titleLabel.isVisible());
    EXPECT_EQ (panel.getIndexOfChildComponent (&panel.graph), panel.getNumChildComponents() - 1);
}

// Band selection clamps and disables the arrow at the end; the mode segments light by the
// mode rounded to even; the analyzer switch repaints the graph only when it changes.
TEST_F (OrluneEQPanel, SelectionModeAndAnalyzerSwitch)
{
    EqPanelHarness h (*editor, 0);
    auto& panel = *h.panel;
    panel.setSize (220, 320);

    panel.setSelectedBand (-3);
    EXPECT_EQ (panel.getSelectedBand(), 0);
    EXPECT_EQ (panel.graph.selectedBand, 0);
    EXPECT_FALSE (panel.previousBandButton.isEnabled());
    EXPECT_TRUE (panel.nextBandButton.isEnabled());
    EXPECT_TRUE (panel.bandButtons[0].getToggleState());
    panel.setSelectedBand (9);
    EXPECT_EQ (panel.getSelectedBand(), 5);
    EXPECT_FALSE (panel.nextBandButton.isEnabled());
    EXPECT_TRUE (panel.previousBandButton.isEnabled());
    EXPECT_TRUE (panel.bandButtons[5].getToggleState());
    EXPECT_FALSE (panel.bandButtons[0].getToggleState());
    panel.nextBandButton.onClick(); // called anyway
    EXPECT_EQ (panel.getSelectedBand(), 5);
    panel.previousBandButton.onClick();
    EXPECT_EQ (panel.getSelectedBand(), 4);
    EXPECT_TRUE (panel.bands[4].typeBox.isVisible());
    EXPECT_FALSE (panel.bands[5].typeBox.isVisible());
    panel.graph.onBandSelected (2);
    EXPECT_EQ (panel.getSelectedBand(), 2);

    int graphRepaints = 0;
    panel.graph.setCachedComponentImage (new orlune::test::ui::RepaintTally (graphRepaints)); // owned by the graph
    graphRepaints = 0;
    panel.modeChanged (1.4f);
    EXPECT_FALSE (panel.modeButtons[0].getToggleState());
    EXPECT_TRUE (panel.modeButtons[1].getToggleState());
    EXPECT_FALSE (panel.modeButtons[2].getToggleState());
    EXPECT_EQ (panel.graph.channelMode, 1);
    EXPECT_EQ (graphRepaints, 1);
    panel.modeChanged (2.5f); // halves go to even
    EXPECT_TRUE (panel.modeButtons[2].getToggleState());
    EXPECT_EQ (panel.graph.channelMode, 2);

    // A click on a segment sets the lane's mode through the parameter.
    panel.modeButtons[1].triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil (
        [&] { return processor->getValueTreeState().getRawParameterValue ("zuzorudiv_0_oeq_mode")->load() == 1.0f; }));
    EXPECT_TRUE (panel.modeButtons[1].getToggleState());

    graphRepaints = 0;
    panel.setAnalyzerEnabled (true);
    panel.setAnalyzerEnabled (true);
    EXPECT_EQ (graphRepaints, 1);
    EXPECT_TRUE (panel.isAnalyzerEnabled());
    EXPECT_TRUE (panel.graph.analyzerEnabled);
    EXPECT_TRUE (panel.analyzerStatusButton.getToggleState());
    EXPECT_TRUE (panel.analyzerOnButton.getToggleState());
    EXPECT_FALSE (panel.analyzerOffButton.getToggleState());
    panel.analyzerOffButton.onClick();
    EXPECT_FALSE (panel.isAnalyzerEnabled());
    EXPECT_TRUE (panel.analyzerOffButton.getToggleState());
    EXPECT_EQ (graphRepaints, 2);
    panel.graph.setCachedComponentImage (nullptr);
}

// What each band type uses: the rest is disabled with its reason and keeps its value.
TEST_F (OrluneEQPanel, ControlsABandTypeDoesNotUseAreDisabledWithTheirReason)
{
    EqPanelHarness h (*editor, 0);
    auto& panel = *h.panel;
    panel.setSize (1040, 520);
    panel.setExpandedView (true);
    const juce::String gainText ("Gain applies to Peak and Shelf bands. Value is kept.");
    const juce::String slopeText ("Slope applies to Low Pass and High Pass bands. Value is kept.");
    const juce::String dynamicsText ("Dynamics apply to Peak, Low Shelf and High Shelf bands. Values are kept.");
    const auto& material = panel.getActiveThemeMaterials().orluneEQ;
    auto& band = panel.bands[0];
    const auto set = [&] (const char* field, float value) { setEqParameter (*processor, panel.bandParam (0, field), value); };

    set ("type", 0); // LowPass
    set ("gain", 6.0f);
    panel.updateControlEnablement();
    EXPECT_FALSE (band.gainKnob->isEnabled());
    EXPECT_EQ (band.gainKnob->getTooltip(), gainText);
    EXPECT_FALSE (band.dynToggle.isEnabled());
    EXPECT_FALSE (band.dynToggle.isVisible()) << "selected, expanded, but no gain type";
    EXPECT_TRUE (band.slopeBox.isEnabled());
    EXPECT_EQ (band.slopeBox.getTooltip(), juce::String());
    EXPECT_EQ (band.slopeBox.findColour (juce::ComboBox::textColourId), material.labelText);
    for (auto* knob : {band.dynThreshKnob.get(), band.dynAmountKnob.get()})
    {
        EXPECT_FALSE (knob->isEnabled());
        EXPECT_EQ (knob->getTooltip(), dynamicsText);
    }
    EXPECT_FLOAT_EQ ((float)band.gainKnob->getValue(), 6.0f) << "the value is kept";
    EXPECT_TRUE (band.typeBox.isEnabled());
    EXPECT_TRUE (band.freqKnob->isEnabled());
    EXPECT_TRUE (band.qKnob->isEnabled());

    set ("type", 4); // Peak, on, dynamics on
    set ("on", 1.0f);
    set ("dyn_on", 1.0f);
    panel.updateControlEnablement();
    EXPECT_TRUE (band.dynToggle.isVisible());
    for (auto* knob : {band.gainKnob.get(), band.dynThreshKnob.get(), band.dynAmountKnob.get()})
    {
        EXPECT_TRUE (knob->isEnabled());
        EXPECT_EQ (knob->getTooltip(), juce::String());
    }
    EXPECT_FALSE (band.slopeBox.isEnabled());
    EXPECT_EQ (band.slopeBox.getTooltip(), slopeText);
    set ("on", 0.0f);
    panel.updateControlEnablement();
    for (auto* knob : {band.dynThreshKnob.get(), band.dynAmountKnob.get()})
    {
        EXPECT_FALSE (knob->isEnabled());
        EXPECT_EQ (knob->getTooltip(), juce::String()) << "the type has dynamics";
    }

    set ("type", 5); // Notch
    panel.updateControlEnablement();
    EXPECT_FALSE (band.gainKnob->isEnabled());
    EXPECT_FALSE (band.dynToggle.isEnabled());
    EXPECT_FALSE (band.slopeBox.isEnabled());
    EXPECT_EQ (band.gainKnob->getTooltip(), gainText);
    EXPECT_EQ (band.slopeBox.getTooltip(), slopeText);
    EXPECT_EQ (band.dynThreshKnob->getTooltip(), dynamicsText);
    EXPECT_EQ (band.slopeBox.findColour (juce::ComboBox::textColourId).getAlpha(), 0);
}

// Knobs author modulation only for an EQ instance, and only where their band type uses
// them; a band's ON repaints its own rail button and no other.
TEST_F (OrluneEQPanel, ModulationAuthoringAndRailMarks)
{
    EqPanelHarness h (*editor, 0);
    auto& panel = *h.panel;
    panel.setSize (220, 320);
    setEqParameter (*processor, panel.bandParam (0, "type"), 0.0f);
    panel.updateControlEnablement();
    ASSERT_TRUE (panel.instanceId.isEmpty());
    for (auto* knob : bandKnobsOf (panel))
        EXPECT_FALSE (knob->modulationEnabled) << knob->getDisplayName();

    panel.instanceId = "eq-test-instance";
    panel.updateControlEnablement();
    EXPECT_TRUE (panel.bands[0].freqKnob->modulationEnabled);
    EXPECT_TRUE (panel.bands[0].qKnob->modulationEnabled);
    EXPECT_FALSE (panel.bands[0].gainKnob->modulationEnabled);
    EXPECT_TRUE (panel.bands[1].gainKnob->modulationEnabled) << "a peak band";
    EXPECT_FALSE (panel.bands[1].dynThreshKnob->modulationEnabled) << "dynamics off";
    panel.instanceId.clear();

    EXPECT_TRUE ((bool)panel.bandButtons[2].getProperties()[EqLook::bandOnProperty]);
    EXPECT_FALSE ((bool)panel.bandButtons[5].getProperties()[EqLook::bandOnProperty]);
    std::array<int, 6> repaints{};
    for (int i = 0; i < 6; ++i) // each owned by its button
        panel.bandButtons[(size_t)i].setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints[(size_t)i]));
    repaints = {};
    setEqParameter (*processor, panel.bandParam (2, "on"), 0.0f);
    panel.updateControlEnablement();
    panel.updateControlEnablement();
    EXPECT_EQ (repaints, (std::array<int, 6>{0, 0, 1, 0, 0, 0}));
    EXPECT_FALSE ((bool)panel.bandButtons[2].getProperties()[EqLook::bandOnProperty]);
    for (auto& rail : panel.bandButtons)
        rail.setCachedComponentImage (nullptr);
}

// The compact card's fixed places; the expanded view's from the width (839 to 1040); the
// compact marks follow the view.
TEST_F (OrluneEQPanel, CompactAndExpandedLayouts)
{
    EqPanelHarness h (*editor, 0);
    auto& panel = *h.panel;
    panel.setSize (220, 320);
    using R = juce::Rectangle<int>;
    const int railX[] = {13, 46, 79, 113, 146, 179};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (panel.bandButtons[(size_t)i].getBounds(), R (railX[i], 44, 30, 14));
    const auto& band = panel.bands[0];
    EXPECT_EQ (band.freqKnob->getBounds(), R (84, 229, 40, 40));
    EXPECT_EQ (band.gainKnob->getBounds(), R (127, 229, 40, 40));
    EXPECT_EQ (band.qKnob->getBounds(), R (170, 229, 40, 40));
    EXPECT_EQ (band.typeBox.getBounds(), R (26, 248, 51, 15));
    EXPECT_EQ (band.enableToggle.getBounds(), R (45, 266, 32, 12));
    EXPECT_EQ (panel.previousBandButton.getBounds(), R (12, 225, 15, 16));
    EXPECT_EQ (panel.nextBandButton.getBounds(), R (59, 225, 15, 16));
    EXPECT_EQ (panel.analyzerOnButton.getBounds(), R (40, 288, 22, 12));
    EXPECT_EQ (panel.analyzerOffButton.getBounds(), R (62, 288, 23, 12));
    EXPECT_EQ (panel.graph.getBounds(), R (6, 61, 208, 147));
    EXPECT_EQ (panel.bypassButton.getBounds(), R (154, 19, 16, 16));
    EXPECT_EQ (panel.focusButton.getBounds(), R (174, 19, 16, 16));
    EXPECT_EQ (panel.removeButton.getBounds(), R (194, 19, 16, 16));
    EXPECT_FALSE (band.slopeBox.isVisible());
    EXPECT_FALSE (band.dynToggle.isVisible());
    EXPECT_FALSE (panel.modeButtons[0].isVisible());
    EXPECT_FALSE (panel.outputKnob->isVisible());
    EXPECT_FALSE (panel.analyzerStatusButton.isVisible());
    EXPECT_TRUE (panel.analyzerOnButton.isVisible());
    panel.setSize (400, 500); // the compact places do not follow the size
    EXPECT_EQ (band.freqKnob->getBounds(), R (84, 229, 40, 40));

    panel.setExpandedView (true);
    EXPECT_TRUE (panel.removeButton.isVisible());
    EXPECT_TRUE (band.slopeBox.isVisible());
    EXPECT_TRUE (band.dynToggle.isVisible()) << "band 1 is a low shelf";
    EXPECT_TRUE (panel.outputKnob->isVisible());
    struct Expanded
    {
        int width;
        int centres[6];
        int dynX, statusX;
    };
    for (const auto& c : {Expanded{839, {235, 321, 408, 529, 630, 760}, 632, 699},
                          Expanded{700, {235, 321, 408, 529, 630, 760}, 632, 699},
                          Expanded{1040, {250, 367, 484, 639, 776, 942}, 797, 900},
                          Expanded{1100, {250, 367, 484, 639, 776, 942}, 797, 900}})
    {
        SCOPED_TRACE (c.width);
        panel.setSize (c.width, 520);
        const ModulatableKnob* knobs[] = {band.freqKnob.get(), band.gainKnob.get(), band.qKnob.get(),
                                          band.dynThreshKnob.get(), band.dynAmountKnob.get(), panel.outputKnob.get()};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ (knobs[k]->getBounds(), R (c.centres[k] - 32, 360, 64, 64)) << k;
        EXPECT_EQ (band.dynToggle.getBounds(), R (c.dynX, 325, 50, 16));
        EXPECT_EQ (panel.analyzerStatusButton.getBounds(), R (c.statusX, 56, 124, 19));
        EXPECT_EQ (panel.graph.getWidth(), juce::jlimit (839, 1040, c.width) - 8);
    }
    panel.setSize (900, 520);
    EXPECT_EQ (panel.bypassButton.getBounds(), R (777, 15, 25, 25));
    EXPECT_EQ (panel.focusButton.getBounds(), R (818, 15, 25, 25));
    EXPECT_EQ (panel.removeButton.getBounds(), R (859, 15, 25, 25));
    EXPECT_EQ (panel.modeButtons[2].getBounds(), R (446, 56, 57, 19));
    EXPECT_EQ (panel.bandButtons[5].getBounds(), R (260, 56, 42, 19));

    std::vector<juce::Component*> marked{&panel.previousBandButton, &panel.nextBandButton,
                                         &panel.analyzerStatusButton, &panel.analyzerOnButton,
                                         &panel.analyzerOffButton, &panel.bypassButton,
                                         &panel.focusButton, &panel.removeButton};
    for (auto& rail : panel.bandButtons)
        marked.push_back (&rail);
    for (auto& b : panel.bands)
        for (juce::Component* c : {(juce::Component*)&b.typeBox, (juce::Component*)&b.slopeBox,
                                   (juce::Component*)&b.enableToggle, (juce::Component*)&b.dynToggle})
            marked.push_back (c);
    for (auto* c : marked)
        EXPECT_FALSE ((bool)c->getProperties()[EqLook::compactProperty]);
    EXPECT_FALSE (panel.graph.compact);

    int graphRepaints = 0;
    panel.graph.setCachedComponentImage (new orlune::test::ui::RepaintTally (graphRepaints)); // owned by the graph
    graphRepaints = 0;
    panel.graph.curvesDirty = false;
    panel.setExpandedView (false);
    for (auto* c : marked)
        EXPECT_TRUE ((bool)c->getProperties()[EqLook::compactProperty]);
    EXPECT_FALSE ((bool)band.freqKnob->getProperties()[EqLook::compactProperty]) << "knobs carry no mark";
    EXPECT_TRUE (panel.graph.compact);
    EXPECT_TRUE (panel.graph.curvesDirty);
    EXPECT_GE (graphRepaints, 1);
    EXPECT_TRUE (panel.removeButton.isVisible());
    EXPECT_FALSE (band.slopeBox.isVisible());
    panel.graph.setCachedComponentImage (nullptr);
}

// The panel compact and expanded on lane 0 with band 1 selected, in the first (dark) and
// the light theme: the rail, the type with its icon, the switch and the knobs, and expanded
// the mode segments and the analyzer status, in Rajdhani.
TEST_F (OrluneEQPanel, PaintsCompactAndExpandedInDarkAndLightThemes)
{
    for (const int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        SCOPED_TRACE (descriptor.key);
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        EqPanelHarness compactHarness (*editor, 0), expandedHarness (*editor, 0);
        auto& compact = *compactHarness.panel;
        auto& expanded = *expandedHarness.panel;
        compact.setSize (220, 320);
        expanded.setSize (1040, 520);
        expanded.setExpandedView (true);
        EXPECT_EQ (compact.eqLookAndFeel.materials.orluneEQ, compact.getActiveThemeMaterials().orluneEQ);

        const auto compactImage = orlune::test::ui::paintToImage (compact);
        const auto expandedImage = orlune::test::ui::paintToImage (expanded);
        juce::Image sheet (juce::Image::ARGB, 1040 + 230, 520, true);
        {
            juce::Graphics g (sheet);
            g.drawImageAt (compactImage, 0, 0);
            g.drawImageAt (expandedImage, 230, 0);
        }
        orlune::test::ui::writeToGallery (sheet, "eq-controls-" + descriptor.key + ".png");

        for (auto* panel : {&compact, &expanded})
        {
            const auto text = orlune::test::ui::recordText (panel->getWidth(), panel->getHeight(),
                                                            [panel] (juce::Graphics& g)
                                                            { panel->paintEntireComponent (g, false); });
            for (const auto* word : {"B1", "B2", "B3", "B4", "B5", "B6", "LOWSHELF", "ON", "OFF", "ANALYZER"})
                EXPECT_TRUE (text.contains (word)) << word << " in " << text.all();
            for (const auto* word : {"STEREO", "MID", "SIDE"})
                EXPECT_EQ (text.contains (word), panel == &expanded) << word;
        }

        // Lit parts stand out of the body: the selected rail button, the knob faces, the type icon.
        const auto body = compactImage.getPixelAt (110, 300);
        for (const auto area : {juce::Rectangle<int> (13, 44, 30, 14), juce::Rectangle<int> (84, 229, 40, 40),
                                juce::Rectangle<int> (28, 250, 12, 11)})
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (compactImage, area, body, 40), 10) << area.toString();
    }
    editor->applyThemeByKey (registry()[0].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
}

// The panel follows the lane's EQ instance: the first id re-targets all 30 knobs without
// touching an analyzer; the same id again changes nothing; another id releases the previous
// instance's analyzer first.
TEST (OrluneEQPanelOwner, FollowsTheLanesInstanceAndReleasesItsAnalyzer)
{
    MirewhelpAudioProcessor processor;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor (
        dynamic_cast<MirewhelpAudioProcessorEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    auto* rack = PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel.get();
    ASSERT_NE (rack, nullptr);

    EqPanelHarness h (*editor, 0);
    auto& panel = *h.panel;
    ASSERT_TRUE (panel.instanceId.isEmpty());
    for (auto* knob : bandKnobsOf (panel))
        EXPECT_TRUE (knob->eqInstanceId.isEmpty());

    rack->createModuleAt (Zuzorudiv::OrluneEQ, 0);
    ASSERT_EQ (rack->cards.size(), 1);
    ASSERT_EQ (rack->cards[0]->lane, 0);
    const auto owner = orlune::state::dynamicEqInstanceIdOnLane (processor.getValueTreeState().state, 0);
    ASSERT_TRUE (owner.isNotEmpty());

    // The lane analyses while enabled and seen; a panel that switched it would stop that.
    auto& analyzer = processor.getOrluneEQAnalyzer();
    processor.setOrluneEQAnalyzerEnabled (owner, true);
    processor.setOrluneEQAnalyzerVisibleCount (owner, 1);
    ASSERT_TRUE (analyzer.isLaneActive (0));

    panel.refreshOwnerBinding();
    EXPECT_EQ (panel.instanceId, owner);
    int selector = 1;
    for (auto* knob : bandKnobsOf (panel))
    {
        EXPECT_EQ (knob->eqInstanceId, owner);
        EXPECT_EQ (knob->eqSelector, selector++);
    }
    EXPECT_TRUE (analyzer.isLaneActive (0));
    panel.refreshOwnerBinding(); // the same id
    EXPECT_EQ (panel.instanceId, owner);
    EXPECT_TRUE (analyzer.isLaneActive (0));
    panel.updateControlEnablement();
    EXPECT_TRUE (panel.bands[0].freqKnob->modulationEnabled);

    // The lane's module now names another instance.
    auto state = processor.getValueTreeState().state;
    auto node = Orlune::OrluneEQSchema::findMatchingModuleState (state, 0);
    ASSERT_TRUE (node.isValid());
    node.setProperty ("oeqInstanceId", "another-instance", nullptr);
    for (auto slot : state.getChildWithName (orlune::state::zuzorudivChainType))
        if (slot["oeqInstanceId"].toString() == owner)
            slot.setProperty ("oeqInstanceId", "another-instance", nullptr);
    panel.refreshOwnerBinding();
    EXPECT_EQ (panel.instanceId, "another-instance");
    EXPECT_EQ (panel.bands[5].dynAmountKnob->eqInstanceId, "another-instance");
    EXPECT_FALSE (analyzer.isLaneActive (0)) << "the previous instance's analyzer is released";
}

// The captions' number formats: whole hertz below 1 kHz, kHz with 2 and then 1 decimal, and
// levels with one decimal and a sign; exact ties go to the even digit.
TEST (OrluneEQPanelText, FrequenciesAndLevelsReadInFixedDecimals)
{
    for (const auto& [hz, text] : std::vector<std::pair<double, const char*>>{{80.0, "80 Hz"},
                                                                           {999.4, "999 Hz"},
                                                                           {999.6, "1000 Hz"},
                                                                           {1000.0, "1.00 kHz"},
                                                                           {1125.0, "1.12 kHz"},
                                                                           {1126.0, "1.13 kHz"},
                                                                           {12500.0, "12.5 kHz"},
                                                                           {20000.0, "20.0 kHz"}})
        EXPECT_EQ (EqPanel::formatFrequency (hz), text) << hz;
    for (const auto& [db, text] : std::vector<std::pair<double, const char*>>{{3.0, "+3.0 dB"},
                                                                           {-12.25, "-12.2 dB"},
                                                                           {-12.26, "-12.3 dB"},
                                                                           {0.04, "0.0 dB"},
                                                                           {-0.04, "0.0 dB"},
                                                                           {0.05, "+0.1 dB"},
                                                                           {0.0, "0.0 dB"}})
        EXPECT_EQ (EqPanel::formatDb (db), text) << db;
}

// The knob captions of the selected band: Q with 2 decimals below 1, the amount's direction
// in its caption and its size in the value.
TEST_F (OrluneEQPanel, KnobCaptionsReadTheSelectedBand)
{
    EqPanelHarness harness (*editor, 0);
    auto& panel = *harness.panel;
    panel.setSelectedBand (2);
    for (const auto& [q, text] : {std::pair (0.707f, "0.71"), std::pair (1.0f, "1.0"), std::pair (18.0f, "18.0")})
    {
        setEqParameter (*processor, "zuzorudiv_0_oeq_b3_q", q);
        EXPECT_EQ (panel.knobCaptions().q, text) << q;
    }
    struct AmountCase
    {
        float amount;
        const char *caption, *value;
    };
    for (const auto& c : {AmountCase{0.0004f, "AMOUNT", "0.00"}, AmountCase{-0.3f, "AMOUNT (CUT)", "0.30"},
                          AmountCase{0.3f, "AMOUNT (BOOST)", "0.30"}})
    {
        setEqParameter (*processor, "zuzorudiv_0_oeq_b3_dyn_amt", c.amount);
        EXPECT_EQ (panel.knobCaptions().amountCaption, c.caption) << c.amount;
        EXPECT_EQ (panel.knobCaptions().amount, c.value) << c.amount;
    }
    setEqParameter (*processor, "zuzorudiv_0_oeq_b3_type", 5.0f); // Notch
    EXPECT_EQ (panel.knobCaptions().gain, "N/A");
    setEqParameter (*processor, "zuzorudiv_0_oeq_b3_type", 4.0f);
    setEqParameter (*processor, "zuzorudiv_0_oeq_b3_gain", -12.25f);
    EXPECT_EQ (panel.knobCaptions().gain, "-12.2 dB");
    EXPECT_EQ (panel.knobCaptions().output, "0.0 dB");
}

// What the deck paints follows the selected band's type: a notch has no gain, slope or
// dynamics to show; a peak without DYN dims its dynamics' captions only. The focused
// view carries its subtitle, section titles and the footer legend; the compact one its
// fixed range legend with 24 dB lit.
TEST_F (OrluneEQPanel, TheDeckPaintsWhatTheBandUses)
{
    EqPanelHarness compactHarness (*editor, 0), expandedHarness (*editor, 0);
    auto& compact = *compactHarness.panel;
    auto& expanded = *expandedHarness.panel;
    compact.setSize (220, 320);
    expanded.setSize (1040, 520);
    expanded.setExpandedView (true);
    const auto& m = expanded.getActiveThemeMaterials().orluneEQ;
    const auto textOf = [] (EqPanel& panel)
    {
        return orlune::test::ui::recordText (panel.getWidth(), panel.getHeight(), [&panel] (juce::Graphics& g)
                                             { panel.paintEntireComponent (g, false); });
    };
    const auto colourOf = [] (const orlune::test::ui::RecordedText& text, const char* word)
    {
        const auto* glyph = text.find (word);
        return glyph != nullptr ? glyph->colour : juce::Colour();
    };

    auto text = textOf (expanded);
    for (const auto* word : {"SPECTRALDYNAMICPROCESSOR", "BAND", "PARAMETERS", "DYNAMICS", "OUTPUT", "TYPE",
                             "ENABLE", "SLOPE", "FREQ", "GAIN", "THRESHOLD", "AMOUNT", "80Hz", "0.71", "-12.0dB",
                             "B1", "RANGE", "24dB", "SPECTRUM", "PRE", "POST", "EQRESPONSE", "EFFECTIVE", "BASE"})
        EXPECT_TRUE (text.contains (word)) << word << " in " << text.all();

    setEqParameter (*processor, "zuzorudiv_0_oeq_b1_type", 5.0f); // Notch
    text = textOf (expanded);
    EXPECT_TRUE (text.contains ("N/A"));
    EXPECT_EQ (colourOf (text, "N/A"), m.disabledInk);
    EXPECT_EQ (colourOf (text, "SLOPE"), m.disabledInk);
    EXPECT_EQ (colourOf (text, "DYNAMICS"), m.disabledInk);
    EXPECT_TRUE (text.contains ("PEAK/SHELFONLY"));
    EXPECT_EQ (colourOf (textOf (compact), "N/A"), m.disabledInk) << "compact too";

    setEqParameter (*processor, "zuzorudiv_0_oeq_b1_type", 4.0f); // Peak, DYN off
    text = textOf (expanded);
    EXPECT_FALSE (text.contains ("PEAK/SHELFONLY"));
    EXPECT_EQ (colourOf (text, "DYNAMICS"), m.segmentText);
    EXPECT_EQ (colourOf (text, "THRESHOLD"), m.disabledInk);
    EXPECT_EQ (colourOf (text, "AMOUNT"), m.disabledInk);
    EXPECT_EQ (colourOf (text, "GAIN"), m.captionText);
    setEqParameter (*processor, "zuzorudiv_0_oeq_b1_dyn_on", 1.0f);
    setEqParameter (*processor, "zuzorudiv_0_oeq_b1_on", 0.0f); // the captions ignore "on"
    text = textOf (expanded);
    EXPECT_EQ (colourOf (text, "THRESHOLD"), m.captionText);

    // The selector and the BAND dot follow the selection.
    for (const int band : {3, 1})
    {
        expanded.setSelectedBand (band);
        const auto image = orlune::test::ui::paintToImage (expanded);
        const auto selector = orlune::test::ui::recordText (200, 400, [&] (juce::Graphics& g)
                                                            { expanded.paintBandSelector (g, m, {16, 345, 152, 22}, 30, 17); });
        EXPECT_EQ (selector.all(), "B" + juce::String (band + 1));
        EXPECT_EQ (image.getPixelAt (22, 333), m.bandColours[band]) << band;
    }

    const auto compactText = textOf (compact);
    for (const auto* word : {"BAND", "PARAMETERS", "TYPE", "ENABLE", "ANALYZER", "RANGE", "12dB", "48dB"})
        EXPECT_TRUE (compactText.contains (word)) << word << " in " << compactText.all();
    EXPECT_EQ (colourOf (compactText, "24dB"), m.selectedText);
    EXPECT_EQ (colourOf (compactText, "12dB"), m.segmentText);
}

// The focused view paints at 839 px below that width and at 1040 above it.
TEST_F (OrluneEQPanel, FocusedWidthsPaintWithinTheirLimits)
{
    const auto paintedAt = [this] (int width)
    {
        EqPanelHarness harness (*editor, 0);
        harness.panel->setSize (width, 520);
        harness.panel->setExpandedView (true);
        return orlune::test::ui::paintToImage (*harness.panel);
    };
    const auto samePixels = [] (const juce::Image& a, const juce::Image& b, int width)
    {
        for (int y = 0; y < 520; y += 3)
            for (int x = 0; x < width; x += 3)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE (samePixels (paintedAt (800), paintedAt (839), 790));
    EXPECT_TRUE (samePixels (paintedAt (1100), paintedAt (1040), 1030));
    EXPECT_FALSE (samePixels (paintedAt (900), paintedAt (1040), 890)) << "in between it follows the width";
}
