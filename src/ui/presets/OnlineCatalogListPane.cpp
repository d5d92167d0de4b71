#include "ui/presets/OnlineCatalogListPane.h"

#include "ui/presets/BrowserPaneShell.h"

namespace orlune
{
OnlineCatalogListPane::OnlineCatalogListPane() = default;
OnlineCatalogListPane::~OnlineCatalogListPane() = default;

void OnlineCatalogListPane::paint (juce::Graphics& g)
{
    paintBrowserPaneShell (g, *this, "OnlineCatalogListPane");
}
} // namespace orlune
