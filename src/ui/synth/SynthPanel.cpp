#include "ui/synth/SynthPanel.h"

#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PlaceholderPanelPainting.h"
#include "ui/editor/PluginEditor.h"

SynthPanel::SynthPanel (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState&,
                        PanelBase::SliderAttachments&, PanelBase::ButtonAttachments&, PanelBase::ComboBoxAttachments&)
    : oscillatorPanels{OscillatorPanel (editor.audioProcessor, 0), OscillatorPanel (editor.audioProcessor, 1)}
{
    for (auto& oscillator : oscillatorPanels)
        addAndMakeVisible (oscillator);

    synthHotspot = std::make_unique<FeatureHelpHotspot> ("help.synth", "engines");
    prismHotspot = std::make_unique<FeatureHelpHotspot> ("help.prism_core", juce::String());
    filterHotspot = std::make_unique<FeatureHelpHotspot> ("help.filter_core", juce::String());
    envelopeHotspot = std::make_unique<FeatureHelpHotspot> ("help.envelopes", juce::String());
    for (auto* hotspot : {synthHotspot.get(), prismHotspot.get(), filterHotspot.get(), envelopeHotspot.get()})
        addChildComponent (*hotspot);
}

SynthPanel::~SynthPanel() = default;

void SynthPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "SynthPanel (page 0)");
}

void SynthPanel::setHelpModeActive (bool active)
{
    helpModeActive = active;
    for (auto* hotspot : {synthHotspot.get(), prismHotspot.get(), filterHotspot.get(), envelopeHotspot.get()})
    {
        if (hotspot == nullptr)
            continue;
        hotspot->setVisible (active);
        if (active)
            hotspot->toFront (false);
    }
}
