#pragma once

#include "ui/foundation/widgets/PanelBase.h"
#include "ui/keyseal/OrluneKeysealDiscreteComboBox.h"
#include "ui/keyseal/OrluneKeysealDiscreteToggleButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class MirewhelpAudioProcessorEditor;
class AdvancedEnvelopePanel;
class DeltaCoreComponent;
class DeltaRoutingComponent;
class FeatureHelpHotspot;
class FilterPanel;
class HexagonalToggleLookAndFeel;
class LfoHubPanel;
class ModulatableKnob;
class OscillatorPanel;
class PrismCoreComponent;

// The synth page (page 0): the sound's main path on one screen. The top row holds the two
// oscillator panels with the Delta sections, the sync selector and the sync amount, Delta
// level, mix and pan knobs in a column between them (shown only when the oscillator frame
// is wide enough), and the two filter panels with routing, labels switch, link and balance
// between them; the bottom row the two paged envelope panels, the two Prism core editors and
// the LFO hub. The page builds the other subsystems' panels, hands each its parameter ids,
// passes their requests on through its five callbacks and lays everything out from its size
// alone. Sync is switched only through the mode selector: OSC_SYNC follows it, on for every
// mode but the first. The page's attachments go into the editor's lists. Message thread.
class SynthPanel : public PanelBase
{
public:
    SynthPanel (MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&, SliderAttachments&,
                ButtonAttachments&, ComboBoxAttachments&);
    ~SynthPanel() override;

    // Fills the page with the window background colour of its look-and-feel (black when
    // none is set), but where an oscillator's picture frame covers it with opaque pixels. The
    // page is opaque while that colour is, so a repaint inside it does not paint the editor
    // and the window under it.
    void paint (juce::Graphics&) override;
    void resized() override;
    // Takes up whether the background colour is opaque; the editor calls it after a theme
    // change.
    void followBackgroundColour();
    void lookAndFeelChanged() override;

    // Help mode: shows the page's help hotspots (and the LFO hub's) in front, or hides them.
    void setHelpModeActive (bool active);

    // Filled by the editor. Each envelope's shape edit, as the shape's JSON text.
    std::function<void (const juce::String&)> onAmpMsegChanged, onFilterMsegChanged, onMod1MsegChanged,
        onMod2MsegChanged;
    // Opens the dual filter view over the page.
    std::function<void()> onOpenAdvancedFilter;

    std::unique_ptr<HexagonalToggleLookAndFeel> hexToggleLookAndFeel; // of syncToggle and labelsToggle
    juce::GroupComponent oscillatorGroup, mixerGroup, filterGroup, lfoGroup, prismGroup;
    std::array<std::unique_ptr<OscillatorPanel>, 2> oscillatorPanels;
    std::array<std::unique_ptr<PrismCoreComponent>, 2> prismCores;
    std::unique_ptr<DeltaCoreComponent> deltaCore;
    std::unique_ptr<DeltaRoutingComponent> deltaRouting;
    juce::ToggleButton syncToggle; // mirrors OSC_SYNC; never shown
    OrluneKeysealDiscreteComboBox syncModeSelector;
    std::unique_ptr<ModulatableKnob> syncAmountKnob, deltaLevelKnob, mixKnob, panKnob;
    juce::Label syncLabel; // never shown
    juce::Label syncAmountLabel, deltaLevelLabel, mixLabel, panLabel;
    std::unique_ptr<FilterPanel> filter1Panel, filter2Panel;
    OrluneKeysealDiscreteComboBox filterRoutingSelector;
    std::unique_ptr<ModulatableKnob> filterBalanceKnob;
    juce::Label balanceLabel;
    OrluneKeysealDiscreteToggleButton filterLinkToggle{"LINK"};
    juce::ToggleButton labelsToggle; // shows or hides the filter captions and "Balance"
    bool showFilterLabels = true;
    // "Amp Env" / "Mod Env 1" and "Filter Env" / "Mod Env 2", each paged.
    std::array<std::unique_ptr<AdvancedEnvelopePanel>, 2> envelopePanels;
    std::unique_ptr<LfoHubPanel> lfoHub;
    // "help.synth" on its "engines" tab, "help.prism_core", "help.filter_core", "help.envelopes".
    std::unique_ptr<FeatureHelpHotspot> synthHotspot, prismHotspot, filterHotspot, envelopeHotspot;
    bool helpModeActive = false;

    // Where the Prism help button sits in a Prism core editor, and the envelope help button
    // in an envelope panel, in that child's own coordinates; empty when there is no room.
    static juce::Rectangle<int> prismHotspotArea (const PrismCoreComponent&);
    static juce::Rectangle<int> envelopeHotspotArea (const AdvancedEnvelopePanel&);

private:
    void addKnob (std::unique_ptr<ModulatableKnob>& knob, juce::Label& label, const juce::String& caption,
                  const juce::String& parameterId, int destinationId, const juce::String& tooltip);
    // Binds the control's Key Seal bridge to the parameter; the combo box also gets its
    // attachment and its own binding.
    void bindKeysealBridge (OrluneKeysealDiscreteControlBridge& bridge, const juce::String& parameterId);
    void attachKeysealComboBox (OrluneKeysealDiscreteComboBox& box, const juce::String& parameterId);
    void applySyncRule();
    void applyLabelsRule();
    void layOutOscillatorRow();
    void layOutFilterRow();
    void layOutBottomRow (int contentWidth, int contentHeight, int topHeight);
    void placeHotspots();
    // The controls that reach into the oscillators' pictures and the Delta glow keep their looks
    // as images, so the pictures' frames do not paint them again.
    void keepLooksUnderPictures();
    juce::Array<juce::Component::SafePointer<juce::Component>> keptLooks;

    MirewhelpAudioProcessorEditor& editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthPanel)
};
