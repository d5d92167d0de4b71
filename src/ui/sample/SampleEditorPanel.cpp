#include "ui/sample/SampleEditorPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

SampleEditorPanel::SampleEditorPanel (MirewhelpAudioProcessor& processor,
                                      juce::AudioProcessorValueTreeState& parameters)
    : bayA (processor, parameters, 1)
    , bayB (processor, parameters, 2)
{
}

void SampleEditorPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "SampleEditorPanel");
}
