#include "ui/sample/SampleEditorPanel.h"

#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PlaceholderPanelPainting.h"

SampleEditorPanel::SampleEditorPanel (MirewhelpAudioProcessor& processor,
                                      juce::AudioProcessorValueTreeState& parameters)
    : bayA (processor, parameters, 1)
    , bayB (processor, parameters, 2)
{
    addAndMakeVisible (bayA);
    addAndMakeVisible (bayB);
    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.sample", juce::String());
    addChildComponent (*helpHotspot);
    setVisible (false);
    setWantsKeyboardFocus (true);
}

SampleEditorPanel::~SampleEditorPanel() = default;

void SampleEditorPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "SampleEditorPanel (slot " + juce::String (activeSlot) + ")");
}

void SampleEditorPanel::setActiveSlot (int slot)
{
    activeSlot = juce::jlimit (1, 2, slot);
    repaint();
}

void SampleEditorPanel::open (int slot)
{
    setVisible (true);
    toFront (false);
    setActiveSlot (slot);
    startTimerHz (18);
    grabKeyboardFocus();
}
