#include "ui/modulation/LfoHubPanel.h"

#include "ui/editor/FeatureHelpHotspot.h"

LfoHubPanel::LfoHubPanel (juce::AudioProcessor&, MirewhelpAudioProcessorEditor&,
                          juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                          ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, LayoutMode mode)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , layoutMode (mode)
{
    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.lfo", juce::String());
    addChildComponent (*helpHotspot);
}

LfoHubPanel::~LfoHubPanel() = default;

void LfoHubPanel::resized()
{
    // The first module's cell starts 6 px inside the hub, below the tab strip.
    const int tabStrip = juce::jmin (getHeight(), 24);
    helpHotspot->setBounds (6 + 16, tabStrip + 6 + 11, 24, 24);
    if (helpModeActive)
        helpHotspot->toFront (false);
}

void LfoHubPanel::setHelpModeActive (bool active)
{
    helpModeActive = active;
    if (helpHotspot == nullptr)
        return;
    helpHotspot->setVisible (active);
    if (active)
        helpHotspot->toFront (false);
}
