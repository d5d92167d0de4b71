#pragma once

#include "ui/editor/PlaceholderThemeTarget.h"
#include "ui/foundation/PanelBase.h"
#include "ui/panels/OscillatorPanel.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MirewhelpAudioProcessorEditor;
class FeatureHelpHotspot;

// The synth page (page 0): oscillators, filters and envelopes. For now the editor's
// placeholder of the page, with stand-ins for the parts the editor re-themes one by one: the
// two oscillators' Prism core editors and the page's two envelope panels, and the page's four
// help hotspots (placed with the sections they explain); the two oscillator panels are
// children of the page and run their own timers. Message thread.
class SynthPanel : public juce::Component
{
public:
    SynthPanel (MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&, PanelBase::SliderAttachments&,
                PanelBase::ButtonAttachments&, PanelBase::ComboBoxAttachments&);
    ~SynthPanel() override;

    void paint (juce::Graphics&) override;

    // Help mode: shows the page's help hotspots in front, or hides them.
    void setHelpModeActive (bool active);

    orlune::ui::PlaceholderThemeTarget prismCores[2]{{"synthPanel.prismCore1"}, {"synthPanel.prismCore2"}};
    OscillatorPanel oscillatorPanels[2];
    orlune::ui::PlaceholderThemeTarget envelopePanels[2]{{"synthPanel.envelopePanel1"}, {"synthPanel.envelopePanel2"}};
    // Filled by the editor. Each envelope's shape edit, as the shape's JSON text.
    std::function<void (const juce::String&)> onAmpMsegChanged, onFilterMsegChanged, onMod1MsegChanged,
        onMod2MsegChanged;
    // Opens the dual filter view over the page.
    std::function<void()> onOpenAdvancedFilter;

    bool helpModeActive = false;
    // "help.synth" on its "engines" tab, "help.prism_core", "help.filter_core", "help.envelopes".
    std::unique_ptr<FeatureHelpHotspot> synthHotspot, prismHotspot, filterHotspot, envelopeHotspot;
};
