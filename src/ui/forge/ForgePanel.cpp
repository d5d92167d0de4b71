#include "ui/forge/ForgePanel.h"

#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PlaceholderCallLog.h"
#include "ui/editor/PlaceholderPanelPainting.h"

ForgePanel::ForgePanel (MirewhelpAudioProcessor&)
{
    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.forge", juce::String());
    addChildComponent (*helpHotspot);
}

ForgePanel::~ForgePanel() = default;

void ForgePanel::resized()
{
    const int innerWidth = juce::jmax (getWidth() - 20, 0);
    helpHotspot->setBounds (innerWidth - 20, 10, 24, 24);
    if (helpModeActive)
        helpHotspot->toFront (false);
}

void ForgePanel::applyThemeMaterials (const OrluneUI::ThemeMaterials& newMaterials)
{
    materials = newMaterials;
    orlune::ui::PlaceholderCallLog::record ("forgePanel.applyThemeMaterials");
    repaint();
}

void ForgePanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "ForgePanel (page 5)");
}
