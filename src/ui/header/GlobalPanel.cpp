#include "ui/header/GlobalPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

GlobalPanel::GlobalPanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&,
                          PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&, PanelBase::ButtonAttachments&)
{
    setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (content);
}

GlobalPanel::~GlobalPanel()
{
    setLookAndFeel (nullptr);
}

void GlobalPanel::resized()
{
    content.setBounds (getLocalBounds());
}

void GlobalPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "GlobalPanel (page 4)");
}
