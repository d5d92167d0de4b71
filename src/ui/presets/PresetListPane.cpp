#include "ui/presets/PresetListPane.h"

#include "ui/presets/BrowserPaneShell.h"

namespace orlune
{
PresetListPane::PresetListPane() = default;
PresetListPane::~PresetListPane() = default;

void PresetListPane::setCompact (bool shouldBeCompact)
{
    if (compact == shouldBeCompact)
        return;
    compact = shouldBeCompact;
    resized();
    repaint();
}

void PresetListPane::paint (juce::Graphics& g)
{
    paintBrowserPaneShell (g, *this, "PresetListPane");
}
} // namespace orlune
