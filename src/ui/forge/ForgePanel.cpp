#include "ui/forge/ForgePanel.h"

#include "ui/editor/PlaceholderCallLog.h"
#include "ui/editor/PlaceholderPanelPainting.h"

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
