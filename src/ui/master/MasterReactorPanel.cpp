#include "ui/master/MasterReactorPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"
#include "ui/foundation/ThemeRegistry.h"

MasterReactorPanel::MasterReactorPanel (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState& parameters,
                                        SliderAttachments& sliders, ComboBoxAttachments& comboBoxes,
                                        ButtonAttachments& buttons)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , currentThemeKey (registry().front().key)
{
}

void MasterReactorPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "MasterReactorPanel");
}

void MasterReactorPanel::setCurrentThemeKey (const juce::String& key)
{
    currentThemeKey = key;
    repaint();
}
