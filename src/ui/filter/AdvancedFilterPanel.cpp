#include "ui/filter/AdvancedFilterPanel.h"

#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PlaceholderPanelPainting.h"

AdvancedFilterPanel::AdvancedFilterPanel (MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&)
{
    setWantsKeyboardFocus (true);
    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.filter_core", juce::String());
    addChildComponent (*helpHotspot);
    helpHotspot->setBounds (helpHotspotBounds());
}

AdvancedFilterPanel::~AdvancedFilterPanel() = default;

juce::Rectangle<int> AdvancedFilterPanel::helpHotspotBounds()
{
    const auto strip = headerStrip();
    return {378, strip.getY() + strip.getHeight() / 2 - 12, 24, 24};
}

void AdvancedFilterPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "AdvancedFilterPanel");
}
